/*
 * Links the program's resources to the GIF reader and the decoded picture to the controls that
 * show it. The two functions share nothing but the GifPicture, which is filled by the first and
 * read by the second.
 */
#include "hrefwise/pictures/gif_resource.h"

#include <span>

#include "hrefwise/pictures/gif_reader.h"
#include "platform/resources.h"

namespace hrefwise::pictures {

bool LoadGifResource(GifPicture& picture, platform::Dialog& /*window*/, int resource,
                     std::uint32_t transparentColour) {
  picture.DeleteBitmap();
  const std::optional<std::span<const std::uint8_t>> bytes =
      platform::FindResource(platform::kGifResourceType, resource);
  // A missing resource reads as an empty block, which the reader refuses.
  return DecodeGif(picture, bytes.value_or(std::span<const std::uint8_t>()), transparentColour);
}

std::optional<platform::Bitmap> PictureBitmap(const GifPicture& picture) {
  if (!picture.hasBitmap) {
    return std::nullopt;
  }
  platform::Bitmap bitmap;
  bitmap.width = picture.width;
  bitmap.height = picture.height;
  bitmap.bitsPerPixel = 24;
  bitmap.stride = picture.rowStride;
  bitmap.pixels = picture.pixels;
  // Callers get a bitmap that passed the platform's own check or nullopt, so has_value is all they
  // need to test.
  if (!bitmap.IsValid()) {
    return std::nullopt;
  }
  return bitmap;
}

}  // namespace hrefwise::pictures
