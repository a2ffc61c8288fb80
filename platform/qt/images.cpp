#include "platform/qt/images.h"

#include <QBitmap>
#include <QPixmap>

#include <cstddef>
#include <limits>

#include "platform/resources.h"

namespace platform::qt {

QImage ToQImage(const Bitmap& bitmap) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  const int bytesPerPixel = bitmap.bitsPerPixel / 8;
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* source = bitmap.TopDownRow(y);
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint8_t* pixel = source + x * bytesPerPixel;
      target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
    }
  }
  return image;
}

QCursor ToQCursor(const CursorImage& cursor) {
  QImage image(cursor.width, cursor.height, QImage::Format_ARGB32);
  for (int y = 0; y < cursor.height; ++y) {
    for (int x = 0; x < cursor.width; ++x) {
      QRgb colour = qRgba(0, 0, 0, 0);
      if (cursor.At(x, y) == CursorImage::kBlack) {
        colour = qRgba(0, 0, 0, 255);
      } else if (cursor.At(x, y) == CursorImage::kWhite) {
        colour = qRgba(255, 255, 255, 255);
      }
      image.setPixel(x, y, colour);
    }
  }
  return QCursor(QPixmap::fromImage(image), cursor.hotX, cursor.hotY);
}

std::optional<QIcon> IconResource(int number) {
  const auto bytes = FindResource(kIconResourceType, number);
  if (!bytes) {
    return std::nullopt;
  }
  QPixmap pixmap;
  if (!pixmap.loadFromData(bytes->data(), static_cast<uint>(bytes->size()))) {
    return std::nullopt;
  }
  return QIcon(pixmap);
}

std::optional<QCursor> CursorResource(int number) {
  const auto bytes = FindResource(kCursorResourceType, number);
  if (!bytes) {
    return std::nullopt;
  }
  const std::optional<CursorImage> image = ParseCursorData(*bytes);
  if (!image) {
    return std::nullopt;
  }
  return ToQCursor(*image);
}

}  // namespace platform::qt

// Declared in platform/bitmap.h, the backend-neutral interface: defined here, outside the
// Qt namespace, because the backend's image readers do the decoding.
namespace platform {

std::optional<Bitmap> DecodeImageFile(std::span<const std::uint8_t> bytes) {
  // Qt takes the length as an int; no picture file of the programs comes near that.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || image.isNull()) {
    return std::nullopt;
  }
  image = image.convertToFormat(QImage::Format_RGB32);
  std::optional<Bitmap> bitmap = Bitmap::Create(image.width(), image.height(), 24);
  if (!bitmap) {
    return std::nullopt;
  }
  for (int y = 0; y < image.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    std::uint8_t* target = bitmap->TopDownRow(y);
    for (int x = 0; x < image.width(); ++x) {
      target[3 * x] = static_cast<std::uint8_t>(qBlue(source[x]));
      target[3 * x + 1] = static_cast<std::uint8_t>(qGreen(source[x]));
      target[3 * x + 2] = static_cast<std::uint8_t>(qRed(source[x]));
    }
  }
  return bitmap;
}

}  // namespace platform
