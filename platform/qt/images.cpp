/*
 * Copies platform pictures pixel by pixel into new QImages, so the results share no memory with
 * their sources. The resource functions look up bytes by number, decode them and stop at the first
 * step that fails. Icons and cursors pass through QPixmap, which needs the application object to
 * exist first.
 */
#include "platform/qt/images.h"

#include <QBitmap>
#include <QPixmap>

#include "platform/png_file.h"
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
      // Source bytes run blue, green, red: 10, 20, 30 becomes red 30, green 20, blue 10, with qRgb
      // making it opaque.
      target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
    }
  }
  return image;
}

QCursor ToQCursor(const CursorImage& cursor) {
  QImage image(cursor.width, cursor.height, QImage::Format_ARGB32);
  for (int y = 0; y < cursor.height; ++y) {
    for (int x = 0; x < cursor.width; ++x) {
      // Any value other than black or white stays fully transparent.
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
  const std::optional<RgbaImage> picture = DecodePngFile(*bytes);
  if (!picture) {
    return std::nullopt;
  }
  QImage image(picture->width, picture->height, QImage::Format_ARGB32);
  const std::uint8_t* pixel = picture->pixels.data();
  for (int y = 0; y < picture->height; ++y) {
    auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The pointer runs on across rows, so pixels must be packed without row padding: at width 256,
    // row 1 starts at byte 1024.
    for (int x = 0; x < picture->width; ++x, pixel += 4) {
      target[x] = qRgba(pixel[0], pixel[1], pixel[2], pixel[3]);
    }
  }
  return QIcon(QPixmap::fromImage(image));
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
