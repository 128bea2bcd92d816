// A program that the Win32 backend started: its handle, its job when it has one, and
// the pipes of its captured or fed streams.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "host/win32/ProcessTree.h"
#include "host/win32/UniqueHandle.h"
#include "run/System.h"
#include "run/win32/PipeTransfer.h"

namespace runheld::win32 {

class Win32Program final : public detail::StartedProgram {
 public:
  Win32Program(host::win32::UniqueHandle process, DWORD processId,
               std::unique_ptr<host::win32::ProcessTree> tree, bool waitForTree,
               std::vector<PipeTransfer> transfers, int outputTransfer, int errorTransfer);
  ~Win32Program() override;
  Win32Program(const Win32Program&) = delete;
  Win32Program& operator=(const Win32Program&) = delete;

  std::uint32_t ProcessId() const override { return processId_; }
  detail::WaitEnd Wait(std::uint32_t milliseconds, bool wakeOnMessages, bool newOnly) override;
  bool Ended() override;
  bool End(bool tree) override;
  std::optional<std::uint32_t> ExitCode() override;
  void Finish(std::string& output, std::string& error) override;

 private:
  HANDLE Waitable() const { return waitForTree_ ? tree_->Ended() : process_.get(); }
  bool TransfersDone() const;
  // Once the program has ended, nothing reads what is still to be fed to it.
  void StopWriters();

  host::win32::UniqueHandle process_;
  DWORD processId_;
  std::unique_ptr<host::win32::ProcessTree> tree_;  // its job, when it has one
  bool waitForTree_;
  bool ended_ = false;
  std::vector<PipeTransfer> transfers_;
  int outputTransfer_;
  int errorTransfer_;
};

}  // namespace runheld::win32
