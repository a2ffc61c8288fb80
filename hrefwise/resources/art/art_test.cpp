/*
 * Compares the art files in the source tree with a fresh rendering, then examines the GIF pictures
 * on their own. The committed bytes are read from disk each time, so a changed design fails here
 * until its files are regenerated. The later tests look at header bytes and at decoded pixels,
 * where the logo mask must keep to its grey levels and leave its side margins empty.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "hrefwise/pictures/gif_reader.h"
#include "hrefwise/resources/art/art_files.h"

namespace hrefwise::art {
namespace {

std::vector<std::uint8_t> ReadCommitted(const ArtFile& file) {
  const std::string path = std::string(HREFWISE_SOURCE_DIR) +
                           (file.folder == "pictures" ? "/hrefwise/resources/pictures/"
                                                      : "/hrefwise/resources/art/out/") +
                           file.name;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which then fails the comparison or the
  // size check of the caller.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Art, CommittedFilesAreWhatTheGeneratorMakes) {
  std::vector<ArtFile> files = RenderPictures();
  std::vector<ArtFile> other = RenderOtherArt();
  files.insert(files.end(), other.begin(), other.end());
  for (const ArtFile& file : files) {
    // Comparing inside EXPECT_TRUE keeps the bytes out of the failure message, and the loop goes
    // on to name every file that differs.
    EXPECT_TRUE(ReadCommitted(file) == file.bytes)
        << file.name << " differs: rebuild the target hrefwise_art_files and commit";
  }
}

TEST(Art, PicturesHaveTheSizesAndFormOfTheResources) {
  const struct {
    const char* name;
    int width, height;
  } cases[] = {
      {"136_step0_welcome.gif", 141, 299},
      {"137_logo_mask.gif", 280, 115},
      {"138_step1_file_list.gif", 141, 299},
      {"139_step2_search_options.gif", 141, 299},
      {"140_step3_scan.gif", 141, 299},
      {"141_step4_search_results.gif", 141, 299},
      {"142_step5_deletion_options.gif", 141, 299},
      {"143_step6_processing.gif", 141, 299},
      {"144_logo.gif", 280, 115},
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes = ReadCommitted({"pictures", c.name, {}});
    // 13 bytes of header and screen descriptor, 256 * 3 = 768 of colour table, 10 of image
    // descriptor and 1 for the code size: this must hold before the fixed offsets below, up to
    // 791, may be read.
    ASSERT_GT(bytes.size(), 13u + 768u + 11u) << c.name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a") << c.name;
    // Bit 0x80 says that the table is present; the low three bits, 7, give its size as 2 to the
    // power 7 + 1.
    EXPECT_EQ(bytes[10] & 0x87, 0x87) << c.name;         // global table of 256 entries
    EXPECT_EQ(bytes[13 + 768], 0x2C) << c.name;          // no extension before the image
    EXPECT_EQ(bytes[13 + 768 + 9] & 0xC0, 0) << c.name;  // no local table, not interlaced
    EXPECT_EQ(bytes[13 + 768 + 10], 8) << c.name;        // LZW code size 8
    pictures::GifPicture picture;
    ASSERT_TRUE(pictures::DecodeGif(picture, bytes, 0)) << c.name;
    EXPECT_EQ(picture.width, c.width) << c.name;
    EXPECT_EQ(picture.height, c.height) << c.name;
  }
}

TEST(Art, LogoMaskHasThirtyTwoGreyLevelsAndCoversTheLogo) {
  pictures::GifPicture mask;
  ASSERT_TRUE(pictures::DecodeGif(mask, ReadCommitted({"pictures", "137_logo_mask.gif", {}}), 0));
  std::vector<int> levels(256, 0);
  // Stepping by three through the whole buffer needs rows without padding, which 280 * 3 = 840, a
  // multiple of four, allows.
  for (std::size_t i = 0; i < mask.pixels.size(); i += 3) {
    ASSERT_EQ(mask.pixels[i], mask.pixels[i + 1]);
    ASSERT_EQ(mask.pixels[i], mask.pixels[i + 2]);
    ++levels[mask.pixels[i]];
  }
  int used = 0;
  for (int level = 0; level < 256; ++level) {
    if (levels[level] > 0) {
      ++used;
      // Rounds up to the step k and converts it back, which returns only true levels unchanged: 8
      // gives k = 1 and 8 again, while 9 gives k = 2 and 16.
      EXPECT_EQ((level * 31 + 254) / 255 * 255 / 31, level) << level;  // k * 255 / 31
    }
  }
  // The art need not hit every one of the 32 steps, but more than half must occur, so that the
  // edges are really soft.
  EXPECT_GT(used, 16);
  EXPECT_LE(used, 32);
  EXPECT_GT(levels[0], 0);
  EXPECT_GT(levels[255], 0);
}

// Nothing of the logo touches the picture's left or right edge: no letter is cut off.
TEST(Art, TheLogoEndsInsideItsPicture) {
  pictures::GifPicture mask;
  ASSERT_TRUE(pictures::DecodeGif(mask, ReadCommitted({"pictures", "137_logo_mask.gif", {}}), 0));
  const int width = mask.width;
  const auto stride = static_cast<std::size_t>(mask.rowStride);
  for (int y = 0; y < mask.height; ++y) {
    // A margin of three columns on each side; as every row is checked alike, the bottom-up order
    // does not matter.
    for (const int x : {0, 1, 2, width - 3, width - 2, width - 1}) {
      EXPECT_EQ(mask.pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3],
                0)
          << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace hrefwise::art
