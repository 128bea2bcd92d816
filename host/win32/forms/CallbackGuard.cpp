#include "host/win32/forms/CallbackGuard.h"

#include <new>

#include "host/Host.h"
#include "host/RuntimeError.h"

namespace host::win32::forms {
namespace {

// Through the installed host, so that the box carries the program's title and the owner
// that the program gives its boxes, like every other box.
void ShowRunTimeErrorBox(const RuntimeError& error) {
  Text prompt =
      u"Run-time error '" + DecimalText(error.Number()) + u"':\r\n\r\n" + error.Description();
  host::Current().ShowMessageBox(prompt, msgbox::kOkOnly, std::nullopt);
}

}  // namespace

void ReportUnhandledException(std::exception_ptr failure) noexcept {
  try {
    try {
      std::rethrow_exception(failure);
    } catch (const RuntimeError& error) {
      ShowRunTimeErrorBox(error);
    } catch (const std::bad_alloc&) {
      ShowRunTimeErrorBox(StandardRuntimeError(run_error::kOutOfMemory));
    } catch (...) {
      ShowRunTimeErrorBox(StandardRuntimeError(run_error::kInternalError));
    }
  } catch (...) {
    // Nothing is left to report with (no host installed, or the box itself failed).
  }
}

}  // namespace host::win32::forms
