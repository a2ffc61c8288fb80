// gifcat IN.gif OUT.ppm: decodes the first image of a GIF file with the program's own
// reader and writes it top row first as a binary PPM (P6). Exit 0 on success, 1 with a
// one-line message when the file cannot be read or the reader refuses it, 2 on wrong
// use or when the output cannot be written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "hrefwise/pictures/gif_reader.h"

namespace {

constexpr const char* kUsage = "usage: gifcat IN.gif OUT.ppm";

bool WritePpm(const hrefwise::pictures::GifPicture& picture, const std::string& path) {
  // Written to a temporary name and renamed, so a failed run leaves no half-written file.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      return false;
    }
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    std::vector<char> row(static_cast<std::size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
      // Memory holds the bottom row first, each pixel blue, green, red.
      const std::uint8_t* source =
          picture.pixels.data() +
          static_cast<std::size_t>(picture.height - 1 - y) * picture.rowStride;
      for (int x = 0; x < picture.width; ++x) {
        row[3 * x] = static_cast<char>(source[3 * x + 2]);
        row[3 * x + 1] = static_cast<char>(source[3 * x + 1]);
        row[3 * x + 2] = static_cast<char>(source[3 * x]);
      }
      out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  const std::string in = argv[1];
  const std::string out = argv[2];
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::cerr << "gifcat: cannot open " << in << "\n";
    return 1;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  if (file.bad()) {
    std::cerr << "gifcat: cannot read " << in << "\n";
    return 1;
  }
  hrefwise::pictures::GifPicture picture;
  if (!hrefwise::pictures::DecodeGif(picture, bytes, 0)) {
    std::cerr << "gifcat: " << in << ": not a GIF picture that the reader accepts\n";
    return 1;
  }
  if (!WritePpm(picture, out)) {
    std::cerr << "gifcat: cannot write " << out << "\n";
    return 2;
  }
  return 0;
}
