// The design of the test form: its window and every control, in one table that the
// Win32 shell builds the form from and that the tests check the real window against.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace app {

enum class ControlKind { Label, TextBox, Frame, OptionButton, CommandButton };

struct FontDesign {
  const char16_t* faceName;
  double points;
  int weight;
  bool italic;
  bool underline;
  bool strikeOut;
  int charSet;
};

struct ControlDesign {
  const char16_t* name;
  ControlKind kind;
  const char16_t* container;  // the frame that holds it; nullptr: the form itself
  const char16_t* text;       // the caption, or the text box's text
  // Twips, from the top-left corner of the container (the form's client area or the frame).
  int left;
  int top;
  int width;
  int height;
  int tabIndex;
  bool enabled = true;
  bool selected = false;                          // option buttons: the selected one of its frame
  std::optional<FontDesign> font = std::nullopt;  // none: the form's default font
};

struct FormDesign {
  const char16_t* name;
  const char16_t* caption;
  int clientWidth;  // twips
  int clientHeight;
};

inline constexpr FormDesign kFrmTestForm{u"frmTest", u"Test Runhold To Notepad", 4770, 5505};

inline constexpr FontDesign kStatusFont{u"MS Sans Serif", 13.5, 400, false, false, false, 0};

// Top to bottom, as the form shows them. Laid out by hand: a row a control reads
// better than a line a field.
// clang-format off
inline constexpr std::array<ControlDesign, 11> kFrmTestControls{{
    {.name = u"lblStatus", .kind = ControlKind::Label, .container = nullptr,
     .text = u"Test Form For Runhold", .left = 360, .top = 120, .width = 4095, .height = 615,
     .tabIndex = 8, .font = kStatusFont},
    {.name = u"Label1", .kind = ControlKind::Label, .container = nullptr,
     .text = u"With RunholldEnhanced, messages will be displayed in the text box below.",
     .left = 240, .top = 840, .width = 4215, .height = 375, .tabIndex = 10},
    {.name = u"Text1", .kind = ControlKind::TextBox, .container = nullptr, .text = u"Text1",
     .left = 240, .top = 1320, .width = 4215, .height = 375, .tabIndex = 0},
    {.name = u"fraType", .kind = ControlKind::Frame, .container = nullptr,
     .text = u"Runhold Function", .left = 240, .top = 1920, .width = 4335, .height = 1215,
     .tabIndex = 9},
    {.name = u"optSimple", .kind = ControlKind::OptionButton, .container = u"fraType",
     .text = u"RunholdSimple", .left = 240, .top = 360, .width = 3735, .height = 375,
     .tabIndex = 1, .selected = true},
    {.name = u"optEnhanced", .kind = ControlKind::OptionButton, .container = u"fraType",
     .text = u"RunholdEnhanced", .left = 240, .top = 720, .width = 3735, .height = 375,
     .tabIndex = 2},
    {.name = u"fraPassByOptions", .kind = ControlKind::Frame, .container = nullptr,
     .text = u"Specify Message Display Control", .left = 240, .top = 3240, .width = 4335,
     .height = 1215, .tabIndex = 7, .enabled = false},
    {.name = u"optDisplayByControl", .kind = ControlKind::OptionButton,
     .container = u"fraPassByOptions", .text = u"By Reference To Control", .left = 240,
     .top = 240, .width = 2895, .height = 375, .tabIndex = 3, .enabled = false,
     .selected = true},
    {.name = u"optDisplayByHWnd", .kind = ControlKind::OptionButton,
     .container = u"fraPassByOptions", .text = u"By HWnd Of Control", .left = 240, .top = 600,
     .width = 2295, .height = 375, .tabIndex = 4, .enabled = false},
    {.name = u"btnShellToNotepad", .kind = ControlKind::CommandButton, .container = nullptr,
     .text = u"Shell To Notepad", .left = 960, .top = 4560, .width = 1335, .height = 735,
     .tabIndex = 5},
    {.name = u"btnClose", .kind = ControlKind::CommandButton, .container = nullptr,
     .text = u"Close", .left = 2520, .top = 4560, .width = 1335, .height = 735, .tabIndex = 6},
}};
// clang-format on

// The child-window id of a control, so that tools outside the program find it with
// GetDlgItem on its container's window. Ids 1 and 2 (IDOK, IDCANCEL) stay free.
constexpr int ControlWindowId(const ControlDesign& control) { return 1000 + control.tabIndex; }

}  // namespace app
