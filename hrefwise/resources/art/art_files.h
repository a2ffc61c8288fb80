// Every art file of the two programs, rendered from the designs: the names under which
// they are written and their bytes. The generator writes them; the tests compare the
// committed files with a fresh rendering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hrefwise::art {

struct ArtFile {
  std::string folder;  // "pictures" (hrefwise/resources/pictures) or "out" (art/out)
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The nine GIF pictures (resources 136 to 144), named by resource number.
std::vector<ArtFile> RenderPictures();
// The icons (PNG sizes and SVG), Reverto's banner (BMP) and the hand cursor (PNG and its
// hot spot as text).
std::vector<ArtFile> RenderOtherArt();

}  // namespace hrefwise::art
