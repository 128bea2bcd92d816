#include "forms/Font.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "forms/Twips.h"
#include "host/win32/WideText.h"

namespace forms {
namespace {

// Where the system has the asked face only as a bitmap a pixel or more off the size
// (Wine's "MS Sans Serif" comes in 13, 16, 20 and 40 px), the first of these that it has
// stands in, so the heading is as large as asked for; the body text keeps the bitmap.
const wchar_t* const kScalableSubstitutes[] = {L"Microsoft Sans Serif", L"Tahoma", L"Arial"};

// Points turn into whole pixels; a bitmap size one pixel off is the same size.
constexpr int kHeightTolerance = 1;

host::win32::UniqueFont MakeFont(const FontSettings& settings, int characterHeight,
                                 const wchar_t* face) {
  // A negative height asks for the character height, which is what points measure.
  return host::win32::UniqueFont(
      ::CreateFontW(-characterHeight, 0, 0, 0, settings.weight, settings.italic, settings.underline,
                    settings.strikeOut, static_cast<DWORD>(settings.charSet), OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

// What the system made of a font: whether it scales, its character height, its face.
struct RealizedFont {
  bool scalable = false;
  int characterHeight = 0;
  wchar_t face[LF_FACESIZE] = {};
};

bool Realize(HFONT font, RealizedFont& realized) {
  const host::win32::WindowDc screen;
  if (!screen) return false;
  const host::win32::SelectedObject selected(screen.get(), font);
  TEXTMETRICW metrics{};
  bool measured = ::GetTextMetricsW(screen.get(), &metrics) != FALSE &&
                  ::GetTextFaceW(screen.get(), LF_FACESIZE, realized.face) > 0;
  // TMPF_VECTOR: outline and vector fonts (TrueType among them), never bitmap ones.
  realized.scalable = (metrics.tmPitchAndFamily & TMPF_VECTOR) != 0;
  realized.characterHeight = metrics.tmHeight - metrics.tmInternalLeading;
  return measured;
}

bool GivesHeight(HFONT font, int characterHeight) {
  RealizedFont realized;
  if (!Realize(font, realized)) return true;  // nothing known against it
  return realized.scalable ||
         std::abs(realized.characterHeight - characterHeight) <= kHeightTolerance;
}

// The system answers a face it lacks with another one; a substitute counts only when
// it is there under its own name, and scales.
bool IsScalableFace(HFONT font, const wchar_t* face) {
  RealizedFont realized;
  return Realize(font, realized) && realized.scalable && ::lstrcmpiW(realized.face, face) == 0;
}

}  // namespace

host::win32::UniqueFont CreateScreenFont(const FontSettings& settings) {
  const int characterHeight = static_cast<int>(std::lround(settings.points * ScreenDpiY() / 72.0));
  std::wstring face = host::win32::ToWide(settings.faceName);
  host::win32::UniqueFont asked = MakeFont(settings, characterHeight, face.c_str());
  if (!asked || GivesHeight(asked.get(), characterHeight)) return asked;
  for (const wchar_t* substitute : kScalableSubstitutes) {
    host::win32::UniqueFont font = MakeFont(settings, characterHeight, substitute);
    if (font && IsScalableFace(font.get(), substitute)) return font;
  }
  return asked;
}

}  // namespace forms
