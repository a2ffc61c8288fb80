// A small stroke font for the wordmarks of the logo and the banner: each letter is a few
// polylines drawn with round caps, so that it scales and anti-aliases like the rest of
// the art. It knows the letters of "Hrefwise" and "Reverto".
#pragma once

#include <string_view>

#include "hrefwise/resources/art/scene.h"

namespace hrefwise::art {

// Adds `text` to the scene with its baseline at `baseline`, starting at `left`, capital
// letters `capHeight` tall, strokes `stroke` wide. Returns the x where the text ends.
float AddText(Scene& scene, std::string_view text, float left, float baseline, float capHeight,
              float stroke, Paint paint);

// The width AddText would take.
float TextWidth(std::string_view text, float capHeight, float stroke);

}  // namespace hrefwise::art
