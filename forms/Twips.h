// Places and sizes of forms and controls are given in twips (1/1440 inch) and turned
// into pixels with the screen's real resolution: 15 twips to a pixel at 96 DPI.
#pragma once

namespace forms {

// Relative to the top-left corner of what holds the control: the form's client area,
// or the frame itself for a control inside a frame.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
// The screen's vertical resolution, which font heights in points are scaled by.
int ScreenDpiY();

}  // namespace forms
