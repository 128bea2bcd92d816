/*
 * Converts twips to pixels with the DPI of each axis, asked of the screen anew at every call.
 */
#include "forms/Twips.h"

#include <windows.h>

#include "host/win32/UniqueHandle.h"

namespace forms {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kFallbackDpi = 96;

int ScreenDpi(int axis) {
  const host::win32::WindowDc screen;
  if (!screen) return kFallbackDpi;
  int dpi = ::GetDeviceCaps(screen.get(), axis);
  return dpi > 0 ? dpi : kFallbackDpi;
}

}  // namespace

// MulDiv rounds to the nearest pixel: at 96 DPI, 100 twips are 6.67 and give 7.
int TwipsToPixelsX(int twips) { return ::MulDiv(twips, ScreenDpi(LOGPIXELSX), kTwipsPerInch); }
int TwipsToPixelsY(int twips) { return ::MulDiv(twips, ScreenDpi(LOGPIXELSY), kTwipsPerInch); }
int ScreenDpiY() { return ScreenDpi(LOGPIXELSY); }

}  // namespace forms
