/*
 * Converts twips, 1440 to the inch, to pixels at the screen's DPI, read anew at each call.
 */
#include "host/win32/forms/Twips.h"

#include <windows.h>

namespace host::win32::forms {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kFallbackDpi = 96;

int ScreenDpi(int axis) {
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return kFallbackDpi;
  int dpi = ::GetDeviceCaps(screen, axis);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kFallbackDpi;
}

}  // namespace

// MulDiv rounds to nearest through a 64-bit product: at 96 DPI, 100 twips are 6.67, giving 7
// pixels.
int TwipsToPixelsX(int twips) { return ::MulDiv(twips, ScreenDpi(LOGPIXELSX), kTwipsPerInch); }
int TwipsToPixelsY(int twips) { return ::MulDiv(twips, ScreenDpi(LOGPIXELSY), kTwipsPerInch); }
int ScreenDpiY() { return ScreenDpi(LOGPIXELSY); }

}  // namespace host::win32::forms
