/*
 * Turns the program's own picture types into GDI bitmaps, icons and cursors. Bitmap rows are
 * copied into a DIB section with their padding adjusted; an icon is built by averaging the source
 * down pixel by pixel, and a cursor by setting bits in two monochrome planes. Each function hands
 * a new system handle to the caller, who then owns it, and a null handle reports failure.
 */
#include "platform/win32/win32_images.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::win32 {
namespace {

// One pixel of `picture` shrunk to `size`: the average of the block of pixels it covers,
// each colour weighted by its coverage, as blue, green, red, alpha.
void AveragePixel(const RgbaImage& picture, int size, int x, int y, std::uint8_t* out) {
  // The integer bounds make neighbouring blocks meet without gap or overlap when shrinking: width
  // 10 to size 4 gives columns 0-1, 2-4, 5-6 and 7-9. When the picture is smaller than the icon,
  // the max keeps each block at least one pixel wide, so count is never zero.
  const int left = x * picture.width / size;
  const int right = std::max(left + 1, (x + 1) * picture.width / size);
  const int top = y * picture.height / size;
  const int bottom = std::max(top + 1, (y + 1) * picture.height / size);
  std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
  for (int sy = top; sy < bottom && sy < picture.height; ++sy) {
    for (int sx = left; sx < right && sx < picture.width; ++sx) {
      const std::uint8_t* p =
          picture.pixels.data() + 4 * (static_cast<std::size_t>(sy) * picture.width + sx);
      red += std::uint64_t{p[0]} * p[3];
      green += std::uint64_t{p[1]} * p[3];
      blue += std::uint64_t{p[2]} * p[3];
      alpha += p[3];
    }
  }
  // Colour is divided by the summed alpha but alpha by the pixel count, so transparent pixels thin
  // the result without darkening it. One opaque red pixel among four otherwise clear ones gives
  // red 255 and alpha 63.
  const std::uint64_t count = static_cast<std::uint64_t>(right - left) * (bottom - top);
  out[0] = alpha == 0 ? 0 : static_cast<std::uint8_t>(blue / alpha);
  out[1] = alpha == 0 ? 0 : static_cast<std::uint8_t>(green / alpha);
  out[2] = alpha == 0 ? 0 : static_cast<std::uint8_t>(red / alpha);
  out[3] = static_cast<std::uint8_t>(alpha / count);
}

}  // namespace

HBITMAP BitmapHandle(const Bitmap& bitmap) {
  if (!bitmap.IsValid()) {
    return nullptr;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = bitmap.width;
  info.bmiHeader.biHeight = bitmap.height;  // bottom-up, as the bitmap's rows are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bitmap.bitsPerPixel);
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (handle == nullptr || bits == nullptr) {
    return nullptr;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width) * (bitmap.bitsPerPixel / 8);
  // DIB rows are padded to four bytes: 3 pixels at 24 bits take 9 bytes and step by 12. The source
  // steps by its own stride, so rows are copied one at a time.
  const std::size_t dibStride = (rowBytes + 3) & ~static_cast<std::size_t>(3);
  for (int row = 0; row < bitmap.height; ++row) {
    std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(row) * dibStride,
                bitmap.pixels.data() + static_cast<std::size_t>(row) * bitmap.stride, rowBytes);
  }
  return handle;
}

HICON IconFromPicture(const RgbaImage& picture, int size) {
  if (picture.width <= 0 || picture.height <= 0 || size <= 0) {
    return nullptr;
  }
  // A top-down 32-bit colour bitmap whose alpha the system draws by, and an empty mask.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  // A negative height puts the top row first in memory, which lets the loop below advance one
  // pointer straight through the pixels.
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr || bits == nullptr) {
    return nullptr;
  }
  auto* pixel = static_cast<std::uint8_t*>(bits);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x, pixel += 4) {
      AveragePixel(picture, size, x, y, pixel);
    }
  }
  // CreateBitmap expects rows padded to 16 bits: size 20 needs 4 bytes a row, 80 in all.
  const std::vector<std::uint8_t> noMask(static_cast<std::size_t>((size + 15) / 16) * 2 * size, 0);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, noMask.data());
  ICONINFO parts{};
  parts.fIcon = TRUE;
  parts.hbmMask = mask;
  parts.hbmColor = colour;
  HICON icon = mask == nullptr ? nullptr : CreateIconIndirect(&parts);
  // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not the icon was
  // made.
  DeleteObject(colour);
  if (mask != nullptr) {
    DeleteObject(mask);
  }
  return icon;
}

HCURSOR CursorFromImage(const CursorImage& image) {
  // Monochrome planes, rows padded to 16 bits: AND 1 keeps the screen (transparent);
  // with AND 0, XOR 0 is black and XOR 1 white.
  const int rowBytes = ((image.width + 15) / 16) * 2;
  // Every pixel starts transparent, so the loop only has to touch black and white ones.
  std::vector<BYTE> andPlane(static_cast<std::size_t>(rowBytes) * image.height, 0xFF);
  std::vector<BYTE> xorPlane(static_cast<std::size_t>(rowBytes) * image.height, 0x00);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * rowBytes + x / 8;
      // The leftmost pixel is the highest bit: x = 10 lands in byte 1 with bit 0x20.
      const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      switch (image.At(x, y)) {
        case CursorImage::kBlack:
          andPlane[at] &= static_cast<BYTE>(~bit);
          break;
        case CursorImage::kWhite:
          andPlane[at] &= static_cast<BYTE>(~bit);
          xorPlane[at] |= bit;
          break;
        default:
          break;
      }
    }
  }
  return CreateCursor(GetModuleHandleW(nullptr), image.hotX, image.hotY, image.width, image.height,
                      andPlane.data(), xorPlane.data());
}

}  // namespace platform::win32
