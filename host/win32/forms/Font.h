// A font of a control's own; without one a control uses the default GUI font.
#pragma once

#include "host/Text.h"
#include "host/win32/UniqueHandle.h"

namespace host::win32::forms {

struct FontSettings {
  Text faceName = u"MS Sans Serif";
  double points = 8.0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;  // ANSI_CHARSET
};

// The font for the screen's resolution; a null owner when the system cannot make it.
UniqueFont CreateScreenFont(const FontSettings& settings);

}  // namespace host::win32::forms
