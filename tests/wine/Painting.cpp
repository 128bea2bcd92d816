/*
 * Has windows paint into a bitmap in memory and compares the results pixel by pixel. Pixels owns
 * the drawing surface, Painted fills one from a window, and Differing finds where two such
 * paintings part. PaintFocusedButton changes one thing at a time between paintings, so each
 * difference has a single cause.
 */
#include "tests/wine/Painting.h"

#include <algorithm>

namespace wine_test {
namespace {

// 32 bits a pixel, top row first, its pixels at `bits`.
HBITMAP TopDownBitmap(HDC dc, int width, int height, void*& bits) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory; a positive one would store the picture
  // bottom up.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  return ::CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
}

}  // namespace

// Members are initialized in the order they are declared. bits_ has to stay ahead of bitmap_, or
// its nullptr initializer would wipe out the address that TopDownBitmap stores there.
Pixels::Pixels(int width, int height)
    : width_(width),
      height_(height),
      bitmap_(TopDownBitmap(dc_.get(), width, height, bits_)),
      selected_(dc_.get(), bitmap_.get()) {
  RECT all{0, 0, width, height};
  ::FillRect(dc_.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
}

// GDI may batch its drawing, so it is flushed before the memory is read. Rows of 32-bit pixels
// have no padding: with a width of 10, the pixel at 3,2 is element 23. The mask drops the unused
// top byte, which could otherwise make equal colours differ.
DWORD Pixels::At(int x, int y) const {
  ::GdiFlush();
  return static_cast<const DWORD*>(bits_)[y * width_ + x] & 0xFFFFFF;
}

std::vector<DWORD> Pixels::All() const {
  std::vector<DWORD> all;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) all.push_back(At(x, y));
  }
  return all;
}

std::vector<DWORD> Painted(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  Pixels pixels(client.right, client.bottom);
  ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pixels.Dc()),
                 PRF_CLIENT | PRF_ERASEBKGND);
  return pixels.All();
}

// Both paintings must have been made at the window's present size, because its client width turns
// x and y into an index.
Difference Differing(HWND window, const std::vector<DWORD>& one, const std::vector<DWORD>& other) {
  RECT client{};
  ::GetClientRect(window, &client);
  Difference difference;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * client.right + x;
      if (at >= one.size() || at >= other.size() || one[at] == other[at]) continue;
      if (difference.pixels.empty()) {
        difference.bounds = {x, y, x + 1, y + 1};
      } else {
        // Rows are visited from the top, so the first difference already fixes bounds.top. Right
        // and bottom are exclusive: differences at 3,2 and 1,5 give left 1, top 2, right 4, bottom
        // 6.
        difference.bounds.left = (std::min)(difference.bounds.left, static_cast<LONG>(x));
        difference.bounds.right = (std::max)(difference.bounds.right, static_cast<LONG>(x + 1));
        difference.bounds.bottom = y + 1;
      }
      difference.pixels.push_back(POINT{x, y});
    }
  }
  return difference;
}

FocusedButtonPaint PaintFocusedButton(HWND button, HWND form) {
  FocusedButtonPaint paint;
  ::SetFocus(form);
  // Only the type bits are replaced, and this happens after the focus has left the button, so the
  // first two paintings show a default button without focus.
  const LONG style = ::GetWindowLongW(button, GWL_STYLE);
  ::SendMessageW(button, BM_SETSTYLE, LOWORD((style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON), FALSE);
  paint.asDefault = Painted(button);
  wchar_t caption[256] = {};
  ::GetWindowTextW(button, caption, 256);
  ::SetWindowTextW(button, L"");
  paint.blank = Painted(button);
  ::SetWindowTextW(button, caption);
  ::SetFocus(button);
  paint.focused = Painted(button);
  paint.focusRectangle = Differing(button, paint.asDefault, paint.focused);
  paint.caption = Differing(button, paint.blank, paint.asDefault);
  return paint;
}

}  // namespace wine_test
