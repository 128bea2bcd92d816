#include "forms/CallbackGuard.h"

#include <new>

#include "host/Host.h"
#include "host/RuntimeError.h"

namespace forms {
namespace {

// Through the installed host, so that the box carries the program's title and the owner
// that the program gives its boxes, like every other box.
void ShowRunTimeErrorBox(const host::RuntimeError& error) {
  host::Text prompt =
      u"Run-time error '" + host::DecimalText(error.Number()) + u"':\r\n\r\n" + error.Description();
  host::Current().ShowMessageBox(prompt, host::msgbox::kOkOnly, std::nullopt);
}

}  // namespace

void ReportUnhandledException(std::exception_ptr failure) noexcept {
  try {
    try {
      std::rethrow_exception(failure);
    } catch (const host::RuntimeError& error) {
      ShowRunTimeErrorBox(error);
    } catch (const std::bad_alloc&) {
      ShowRunTimeErrorBox(host::StandardRuntimeError(host::run_error::kOutOfMemory));
    } catch (...) {
      ShowRunTimeErrorBox(host::StandardRuntimeError(host::run_error::kInternalError));
    }
  } catch (...) {
    // Nothing is left to report with (no host installed, or the box itself failed).
  }
}

}  // namespace forms
