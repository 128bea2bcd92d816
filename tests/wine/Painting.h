// What windows paint, read back as pixels: for the tests that look at the form as the
// user sees it.
#pragma once

#include <windows.h>

#include <vector>

#include "host/win32/UniqueHandle.h"

namespace wine_test {

// The pixels of a drawing of `width` x `height`, white at first, while it lives; its
// device context draws into them.
class Pixels {
 public:
  Pixels(int width, int height);
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

  HDC Dc() const { return dc_.get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // 0x00RRGGBB.
  DWORD At(int x, int y) const;
  // Row by row, top first.
  std::vector<DWORD> All() const;

 private:
  int width_;
  int height_;
  void* bits_ = nullptr;
  const host::win32::UniqueDc dc_{::CreateCompatibleDC(nullptr)};
  const host::win32::UniqueBitmap bitmap_;
  const host::win32::SelectedObject selected_;
};

// What the window paints of its client area, as the system has it paint for printing;
// row by row, top first.
std::vector<DWORD> Painted(HWND window);

// The pixels where two paintings of a window's client area differ, and the smallest
// rectangle that holds them all (empty when none do).
struct Difference {
  std::vector<POINT> pixels;
  RECT bounds{};
};
Difference Differing(HWND window, const std::vector<DWORD>& one, const std::vector<DWORD>& other);

// What the user sees of a focused command button, which is the default one: its focus
// rectangle is what the focus adds to the default button's painting (an outline), its
// caption what the text adds. Where the system puts either is measured, not assumed.
// Leaves the focus on the button.
struct FocusedButtonPaint {
  std::vector<DWORD> blank;  // as the default button, without its caption
  std::vector<DWORD> asDefault;
  std::vector<DWORD> focused;
  Difference focusRectangle;
  Difference caption;
};
FocusedButtonPaint PaintFocusedButton(HWND button, HWND form);

}  // namespace wine_test
