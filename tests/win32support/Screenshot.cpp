/*
 * Copies a screen rectangle into an off-screen bitmap, reads that back as 24-bit rows and writes
 * them behind the two BMP headers. The size and row layout asked of GetDIBits must match what
 * WriteBmp puts in its header, since the pixels pass between them as bare bytes. A failed capture
 * or write gives false, and the device contexts, bitmap and file are released by their owners'
 * destructors.
 */
#include "tests/win32support/Screenshot.h"

#include <vector>

#include "host/win32/UniqueHandle.h"

namespace win32_test {
namespace {

// Expects rows already padded to four bytes. CREATE_ALWAYS replaces an existing file, and a write
// that fails midway leaves the partial file behind.
bool WriteBmp(const std::wstring& path, int width, int height, const std::vector<BYTE>& pixels) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;  // bottom-up, as GetDIBits gave them
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels start right after both headers, at 14 + 40 = 54 bytes, as 24-bit colour needs no
  // palette.
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());

  const host::win32::UniqueFileHandle out(::CreateFileW(
      path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return false;
  DWORD written = 0;
  return ::WriteFile(out.get(), &file, sizeof(file), &written, nullptr) &&
         ::WriteFile(out.get(), &info, sizeof(info), &written, nullptr) &&
         ::WriteFile(out.get(), pixels.data(), static_cast<DWORD>(pixels.size()), &written,
                     nullptr);
}

}  // namespace

bool SaveScreenshot(const RECT& area, const std::wstring& bmpPath) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return false;
  const host::win32::WindowDc screen;
  if (!screen) return false;
  const host::win32::UniqueDc memory(::CreateCompatibleDC(screen.get()));
  const host::win32::UniqueBitmap bitmap(::CreateCompatibleBitmap(screen.get(), width, height));
  if (!memory || !bitmap) return false;
  {
    // GetDIBits below wants the bitmap out of every context.
    const host::win32::SelectedObject selected(memory.get(), bitmap.get());
    if (!selected ||
        !::BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY)) {
      return false;
    }
  }

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // DIB rows are padded to a multiple of four bytes: width 5 takes 15 bytes, and (15 + 3) & ~3
  // gives 16.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  std::vector<BYTE> pixels(rowBytes * static_cast<std::size_t>(height));
  if (::GetDIBits(memory.get(), bitmap.get(), 0, static_cast<UINT>(height), pixels.data(), &info,
                  DIB_RGB_COLORS) != height) {
    return false;
  }
  return WriteBmp(bmpPath, width, height, pixels);
}

RECT AreaAround(std::initializer_list<HWND> windows) {
  // Stays all zero when no window qualifies, which SaveScreenshot refuses as an empty area.
  RECT area{};
  bool any = false;
  for (HWND window : windows) {
    RECT place{};
    if (window == nullptr || !::IsWindowVisible(window) || !::GetWindowRect(window, &place))
      continue;
    if (!any) {
      area = place;
      any = true;
    } else {
      ::UnionRect(&area, &area, &place);
    }
  }
  return area;
}

}  // namespace win32_test
