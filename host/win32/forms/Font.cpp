#include "host/win32/forms/Font.h"

#include <windows.h>

#include <cmath>

#include "host/win32/WideText.h"
#include "host/win32/forms/Twips.h"

namespace host::win32::forms {

UniqueFont CreateScreenFont(const FontSpec& spec) {
  // A negative height asks for the character height, which is what points measure.
  int height = -static_cast<int>(std::lround(spec.points * ScreenDpiY() / 72.0));
  std::wstring face = ToWide(spec.faceName);
  return UniqueFont(::CreateFontW(height, 0, 0, 0, spec.weight, spec.italic, spec.underline,
                                  spec.strikeOut, static_cast<DWORD>(spec.charSet),
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

}  // namespace host::win32::forms
