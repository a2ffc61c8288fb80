/*
 * Loads the picture of a step through a replaceable loader and hands it to the frame's picture
 * control. The loader and the one picture live in function-local statics, so they last from one
 * step change to the next. Each load goes into that same picture.
 */
#include "hrefwise/shell/step_picture.h"

#include <optional>
#include <span>

#include "hrefwise/pictures/gif_resource.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/shell/step_table.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"

namespace hrefwise::shell {
namespace {

GifResourceLoader& Loader() {
  static GifResourceLoader loader = &pictures::LoadGifResource;
  return loader;
}

pictures::GifPicture& Picture() {
  static pictures::GifPicture picture;
  return picture;
}

}  // namespace

void SetGifResourceLoader(GifResourceLoader loader) {
  // Null brings the default loader back, so ShowStepPicture never calls a null pointer.
  Loader() = loader != nullptr ? loader : &pictures::LoadGifResource;
}

void ShowStepPicture(platform::Dialog& frame, int step) {
  constexpr std::uint32_t kTransparentBlack = 0;
  pictures::GifPicture& picture = Picture();
  // at() throws std::out_of_range for a step outside 0 to 6; -1 becomes a huge index in the cast
  // and is caught too.
  Loader()(picture, frame, kStepTable.at(static_cast<std::size_t>(step)).picture,
           kTransparentBlack);
  if (!picture.hasBitmap) {
    frame.SetImage(resources::kFramePicture, nullptr);
    return;
  }
  platform::Bitmap bitmap;
  bitmap.width = picture.width;
  bitmap.height = picture.height;
  bitmap.bitsPerPixel = 24;
  bitmap.stride = picture.rowStride;
  bitmap.pixels = picture.pixels;
  frame.SetImage(resources::kFramePicture, &bitmap);
}

const pictures::GifPicture& FramePicture() {
  return Picture();
}

}  // namespace hrefwise::shell
