// No C++ exception may cross a Win32 frame. Window procedures run their handlers
// through GuardCallback, which stops every exception there and reports it to the user
// the way the run time reports an error nobody trapped.
#pragma once

#include <exception>
#include <utility>

namespace forms {

// Shows the run-time error box for the exception being handled. Never throws.
void ReportUnhandledException(std::exception_ptr failure) noexcept;

template <typename Result, typename Handler>
Result GuardCallback(Result resultOnFailure, Handler&& handler) noexcept {
  try {
    return std::forward<Handler>(handler)();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
    return resultOnFailure;
  }
}

}  // namespace forms
