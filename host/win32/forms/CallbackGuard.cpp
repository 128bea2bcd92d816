#include "host/win32/forms/CallbackGuard.h"

#include <windows.h>

#include <new>

#include "host/RuntimeError.h"
#include "host/win32/AppTitle.h"
#include "host/win32/WideText.h"
#include "host/win32/forms/ModalMessageBox.h"

namespace host::win32::forms {
namespace {

constexpr std::int32_t kOutOfMemory = 7;
constexpr std::int32_t kInternalError = 51;

void ShowRunTimeErrorBox(std::int32_t number, const Text& description) {
  Text prompt = u"Run-time error '" + DecimalText(number) + u"':\r\n\r\n" + description;
  ShowModalMessageBox(WidePointer(prompt), kAppTitle, MB_OK);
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
    // Nothing is left to report with.
  }
}

}  // namespace host::win32::forms
