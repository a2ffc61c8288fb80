// hrefwise_art PICTURES_DIR OUT_DIR: renders the program's art and writes the nine GIF
// pictures into PICTURES_DIR and the icons, banner and cursor into OUT_DIR. The same
// inputs always give the same bytes.
#include <iostream>
#include <string>

#include "hrefwise/resources/art/art_files.h"
#include "hrefwise/resources/art/image_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: hrefwise_art PICTURES_DIR OUT_DIR\n";
    return 2;
  }
  int failures = 0;
  auto write = [&](const std::vector<hrefwise::art::ArtFile>& files) {
    for (const auto& file : files) {
      const std::string path =
          std::string(file.folder == "pictures" ? argv[1] : argv[2]) + "/" + file.name;
      if (!hrefwise::art::WriteFile(path, file.bytes)) {
        std::cerr << "hrefwise_art: cannot write " << path << "\n";
        ++failures;
      }
    }
  };
  write(hrefwise::art::RenderPictures());
  write(hrefwise::art::RenderOtherArt());
  return failures == 0 ? 0 : 1;
}
