/*
 * Copies a window's pixels into a Capture: pending drawing is finished first, then the window's
 * device context is blitted into a 32-bit bitmap whose memory is read directly.
 */
#include "platform/win32/win32_capture.h"

#include "platform/win32/held_list_drawing.h"

namespace platform::testing {

std::optional<Capture> CaptureWindow(HWND window) {
  RECT box{};
  if (window == nullptr || GetWindowRect(window, &box) == 0) {
    return std::nullopt;
  }
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  if (width <= 0 || height <= 0) {
    return std::nullopt;
  }
  // As the screen shows it once the program has painted: its lists' changes drawn.
  win32::ReleaseListDrawing();
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC source = GetWindowDC(window);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::optional<Capture> capture;
  // A failure here or in the blit leaves `capture` empty, and the cleanup below still runs.
  if (memory != nullptr && bitmap != nullptr && bits != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0) {
      // GDI may batch the blit, so it has to be finished before the bitmap's memory is read.
      GdiFlush();
      capture.emplace();
      capture->width = width;
      capture->height = height;
      const auto* pixels = static_cast<const std::uint32_t*>(bits);
      capture->pixels.reserve(static_cast<std::size_t>(width) * height);
      // Rows of 32-bit pixels have no padding, so one index runs through the whole picture.
      for (int i = 0; i < width * height; ++i) {
        const std::uint32_t bgra = pixels[i];  // 0x00RRGGBB in memory order B, G, R
        // For example, 0x00FF8000 gives red 255, green 128, blue 0.
        capture->pixels.push_back(Rgb((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
      }
    }
    // A bitmap still selected into a device context cannot be deleted.
    SelectObject(memory, old);
  }
  if (bitmap != nullptr) {
    DeleteObject(bitmap);
  }
  if (memory != nullptr) {
    DeleteDC(memory);
  }
  ReleaseDC(window, source);
  return capture;
}

}  // namespace platform::testing
