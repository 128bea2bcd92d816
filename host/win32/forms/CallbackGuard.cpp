#include "host/win32/forms/CallbackGuard.h"

#include <new>

#include "host/Host.h"
#include "host/RuntimeError.h"

namespace host::win32::forms {
namespace {

constexpr std::int32_t kOutOfMemory = 7;
constexpr std::int32_t kInternalError = 51;

// Through the installed host, so that the box carries the program's title and the owner
// that the program gives its boxes, like every other box.
void ShowRunTimeErrorBox(std::int32_t number, const Text& description) {
  Text prompt = u"Run-time error '" + DecimalText(number) + u"':\r\n\r\n" + description;
  host::Current().ShowMessageBox(prompt, msgbox::kOkOnly, std::nullopt);
}

}  // namespace

void ReportUnhandledException(std::exception_ptr failure) noexcept {
  try {
    try {
      std::rethrow_exception(failure);
    } catch (const RuntimeError& error) {
      ShowRunTimeErrorBox(error.Number(), error.Description());
    } catch (const std::bad_alloc&) {
      ShowRunTimeErrorBox(kOutOfMemory, u"Out of memory");
    } catch (...) {
      ShowRunTimeErrorBox(kInternalError, u"Internal error");
    }
  } catch (...) {
    // Nothing is left to report with (no host installed, or the box itself failed).
  }
}

}  // namespace host::win32::forms
