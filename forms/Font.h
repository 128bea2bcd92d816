// A control's font. The defaults are the form's font, which every control without a
// font of its own uses. The system maps a face it lacks to the nearest it has (Windows
// turns "MS Sans Serif" into its bitmap or "Microsoft Sans Serif" font; Wine has its
// own bitmap "MS Sans Serif").
#pragma once

#include "host/Text.h"
#include "host/win32/UniqueHandle.h"

namespace forms {

struct FontSettings {
  host::Text faceName = u"MS Sans Serif";
  double points = 8.0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;  // ANSI_CHARSET
};

// The font for the screen's resolution: the face asked for, unless the system has it
// only as a bitmap font without that size (Wine's "MS Sans Serif" has 13, 16, 20 and
// 40 pixels, so 13.5 points comes out no larger than 8 points at 144 DPI). Then it is
// the first scalable face of the ones Windows itself substitutes for the classic dialog
// fonts: "Microsoft Sans Serif", Tahoma, Arial. A null owner when the system cannot
// make any.
host::win32::UniqueFont CreateScreenFont(const FontSettings& settings);

}  // namespace forms
