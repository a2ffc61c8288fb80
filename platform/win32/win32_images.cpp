#include "platform/win32/win32_images.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/little_endian.h"

namespace platform::win32 {
namespace {

bool IsPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

HICON IconFromEntry(std::span<const std::uint8_t> entry, int size) {
  return CreateIconFromResourceEx(const_cast<PBYTE>(entry.data()), static_cast<DWORD>(entry.size()),
                                  TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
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
  const std::size_t dibStride = (rowBytes + 3) & ~static_cast<std::size_t>(3);
  for (int row = 0; row < bitmap.height; ++row) {
    std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(row) * dibStride,
                bitmap.pixels.data() + static_cast<std::size_t>(row) * bitmap.stride, rowBytes);
  }
  return handle;
}

HICON IconFromImageFile(std::span<const std::uint8_t> bytes, int size) {
  if (IsPng(bytes)) {
    return IconFromEntry(bytes, size);
  }
  // An .ico file: reserved 0, type 1, the count, then 16-byte entries.
  if (bytes.size() < 6 || ReadLittle16(bytes, 0) != 0 || ReadLittle16(bytes, 2) != 1) {
    return nullptr;
  }
  const std::size_t count = ReadLittle16(bytes, 4);
  std::size_t best = count;
  int bestDistance = 1 << 30;
  for (std::size_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
    const std::size_t at = 6 + 16 * i;
    const int width = bytes[at] == 0 ? 256 : bytes[at];
    const int distance = std::abs(width - size);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best == count) {
    return nullptr;
  }
  const std::size_t at = 6 + 16 * best;
  const std::uint32_t length = ReadLittle32(bytes, at + 8);
  const std::uint32_t offset = ReadLittle32(bytes, at + 12);
  if (offset > bytes.size() || length > bytes.size() - offset) {
    return nullptr;
  }
  return IconFromEntry(bytes.subspan(offset, length), size);
}

HCURSOR CursorFromImage(const CursorImage& image) {
  // Monochrome planes, rows padded to 16 bits: AND 1 keeps the screen (transparent);
  // with AND 0, XOR 0 is black and XOR 1 white.
  const int rowBytes = ((image.width + 15) / 16) * 2;
  std::vector<BYTE> andPlane(static_cast<std::size_t>(rowBytes) * image.height, 0xFF);
  std::vector<BYTE> xorPlane(static_cast<std::size_t>(rowBytes) * image.height, 0x00);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * rowBytes + x / 8;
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
