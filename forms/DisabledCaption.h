// A disabled caption of the classic look (no theme) for the button-class controls whose
// caption the system places by its own rules: a frame's, an option button's. The system
// embosses it in the 3-D colours, which a high-contrast scheme makes the text's own, so
// disabled and enabled look alike; ours is in the scheme's disabled-text colour, in the
// same place.
#pragma once

#include <windows.h>

namespace forms {

enum class CaptionLayout { GroupBox, OptionButton };

// Disabled, with no theme: the system would emboss the caption.
bool SystemEmbossesCaption(HWND window);

// Over what the system painted: the caption's place filled with the background its
// container gives (WM_CTLCOLORSTATIC), and the caption in COLOR_GRAYTEXT.
void RedrawDisabledCaption(HWND window, HDC dc, CaptionLayout layout);

}  // namespace forms
