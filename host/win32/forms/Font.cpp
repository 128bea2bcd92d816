#include "host/win32/forms/Font.h"

#include <windows.h>

#include <cmath>

#include "host/win32/WideText.h"
#include "host/win32/forms/Twips.h"

namespace host::win32::forms {

UniqueFont CreateScreenFont(const FontSettings& settings) {
  // A negative height asks for the character height, which is what points measure.
  int height = -static_cast<int>(std::lround(settings.points * ScreenDpiY() / 72.0));
  std::wstring face = ToWide(settings.faceName);
  return UniqueFont(::CreateFontW(
      height, 0, 0, 0, settings.weight, settings.italic, settings.underline, settings.strikeOut,
      static_cast<DWORD>(settings.charSet), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
      DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

}  // namespace host::win32::forms
