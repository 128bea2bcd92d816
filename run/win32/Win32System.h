// The run's seam on the real system.
#pragma once

#include "run/System.h"

namespace runheld::win32 {

class Win32System final : public detail::System {
 public:
  std::vector<std::wstring> OwnEnvironment() override;
  bool SameVariableName(const std::wstring& a, const std::wstring& b) override;
  std::uint32_t CheckFolder(const std::wstring& path) override;
  std::unique_ptr<detail::StartedProgram> Start(const detail::StartRequest& request,
                                                detail::StartFailure& failure) override;
  host::PumpEnd PumpMessages(const RunOptions& options) override;
  std::uint64_t Now() override;
  // The calling thread's: the run asks right after the call that failed.
  std::uint32_t LastError() override;
  std::wstring ErrorText(std::uint32_t code) override;
  std::string ToAnsi(const std::wstring& text) override;
};

}  // namespace runheld::win32
