// throw_across.exe: exits with 0 when both exceptions that the enhanced unit throws to
// its caller, one of the C++ run time's and one of our own types, reach this program's
// handlers. Built by another compiler than the libraries were, it fails where the two
// disagree on how exceptions unwind: 32-bit clang without GCC's crtbegin.o, which
// registers the DWARF-2 unwind tables, ended every throw in abort().
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "host/Host.h"
#include "host/RuntimeError.h"
#include "host/win32/Win32Host.h"
#include "launchers/modRunholdEnhanced.h"

namespace {

// One call with a cycle time whose period does not fit 32 bits (the unit raises
// run-time error 6 before it starts anything), to a visible window of ours.
host::Boolean CallWithOverflowingCycle(std::int32_t window) {
  std::int32_t errorNumber = 0;
  host::Text errorText;
  const host::Variant texts = host::Variant::FromArray(
      host::VariantArray::OfElements(0, {host::Variant::FromString(u"Waiting.")}, u"String"));
  return modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      u"\"C:\\windows\\system32\\notepad.exe\"", host::ObjectRef{}, window,
      std::numeric_limits<std::int32_t>::max(), texts, 500, errorNumber, errorText, u"");
}

}  // namespace

int main() {
  HWND window = ::CreateWindowExW(0, L"STATIC", L"throw_across", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  0, 0, 200, 80, nullptr, nullptr, nullptr, nullptr);
  const auto windowNumber = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window));
  int failures = 0;
  try {
    CallWithOverflowingCycle(windowNumber);  // no host installed yet
    std::puts("no std::logic_error without a host");
    ++failures;
  } catch (const std::logic_error&) {
  }

  {
    host::win32::Win32Host win32Host;
    host::ScopedCurrentHost installed(win32Host);
    try {
      CallWithOverflowingCycle(windowNumber);
      std::puts("no host::RuntimeError for the cycle time");
      ++failures;
    } catch (const host::RuntimeError& error) {
      if (error.Number() != 6) {
        std::printf("host::RuntimeError %d, not 6\n", static_cast<int>(error.Number()));
        ++failures;
      }
    }
  }
  ::DestroyWindow(window);
  std::puts(failures == 0 ? "both exceptions reached the caller" : "FAILED");
  return failures == 0 ? 0 : 1;
}
