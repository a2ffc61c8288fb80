// The picture beside the current step: one picture for the whole run, reloaded from the
// step's "GIFBITMAP" resource at every change of step and handed to control 1017.
#pragma once

#include <cstdint>

#include "hrefwise/pictures/gif_picture.h"

namespace platform {
class Dialog;
}

namespace hrefwise::shell {

// Loads a numbered "GIFBITMAP" resource into `picture`; true when it now has a bitmap.
using GifResourceLoader = bool (*)(pictures::GifPicture& picture, platform::Dialog& window,
                                   int resource, std::uint32_t transparentColour);

// The loader the frame uses. By default it decodes the resource compiled into the
// program; a missing or broken resource leaves the picture without a bitmap.
void SetGifResourceLoader(GifResourceLoader loader);

// Loads the picture of `step` (transparent colour black) and shows it in the frame's
// picture control, which is emptied when the load fails. The answer of the load is not
// looked at.
void ShowStepPicture(platform::Dialog& frame, int step);

// The frame's picture (for tests).
const pictures::GifPicture& FramePicture();

}  // namespace hrefwise::shell
