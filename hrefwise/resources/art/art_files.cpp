#include "hrefwise/resources/art/art_files.h"

#include "hrefwise/resources/art/designs.h"
#include "hrefwise/resources/art/image_files.h"

namespace hrefwise::art {
namespace {

constexpr const char* kStepNames[kStepCount] = {
    "136_step0_welcome.gif",   "138_step1_file_list.gif",      "139_step2_search_options.gif",
    "140_step3_scan.gif",      "141_step4_search_results.gif", "142_step5_deletion_options.gif",
    "143_step6_processing.gif"};

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// The hand cursor's hot spot: the tip of the finger.
constexpr int kHotX = 5;
constexpr int kHotY = 1;

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::size_t value) {
  Put16(out, static_cast<unsigned>(value & 0xFFFF));
  Put16(out, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

struct PngEntry {
  int size;
  std::vector<std::uint8_t> png;
};

// An icon (type 1) or cursor (type 2) file of PNG images, as Windows' resource compiler
// takes them: the directory, then each image. A cursor's entries carry its hot spot
// where an icon's carry planes and bit depth.
std::vector<std::uint8_t> IconContainer(const std::vector<PngEntry>& entries, unsigned type,
                                        int hotX = 0, int hotY = 0) {
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, type);
  Put16(out, static_cast<unsigned>(entries.size()));
  std::size_t offset = 6 + 16 * entries.size();
  for (const PngEntry& entry : entries) {
    out.push_back(static_cast<std::uint8_t>(entry.size >= 256 ? 0 : entry.size));
    out.push_back(static_cast<std::uint8_t>(entry.size >= 256 ? 0 : entry.size));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, type == 1 ? 1u : static_cast<unsigned>(hotX));
    Put16(out, type == 1 ? 32u : static_cast<unsigned>(hotY));
    Put32(out, entry.png.size());
    Put32(out, offset);
    offset += entry.png.size();
  }
  for (const PngEntry& entry : entries) {
    out.insert(out.end(), entry.png.begin(), entry.png.end());
  }
  return out;
}

void AddIcon(std::vector<ArtFile>& files, const std::string& name, const Scene& scene) {
  std::vector<PngEntry> iconEntries;
  for (int size : kIconSizes) {
    // Small sizes get more samples per pixel so that thin strokes stay even.
    const int samples = size <= 32 ? 16 : 6;
    std::vector<std::uint8_t> png = EncodePng(Render(scene, size, size, samples));
    if (size == 16 || size == 32 || size == 48 || size == 256) {
      iconEntries.push_back({size, png});
    }
    files.push_back({"out", name + "_" + std::to_string(size) + ".png", std::move(png)});
  }
  // The icon file of the Windows programs' resources.
  files.push_back({"out", name + ".ico", IconContainer(iconEntries, 1)});
  const std::string svg = ToSvg(scene);
  files.push_back({"out", name + ".svg", std::vector<std::uint8_t>(svg.begin(), svg.end())});
}

}  // namespace

std::vector<ArtFile> RenderPictures() {
  std::vector<ArtFile> files;
  for (int step = 0; step < kStepCount; ++step) {
    const Image image = Render(StepPicture(step), kStepWidth, kStepHeight);
    files.push_back({"pictures", kStepNames[step], EncodeGif(Quantize(image, Rgb(0, 0, 0)))});
  }
  // The logo: the colour picture carries the full colour of every covered pixel; the
  // mask carries the coverage in 32 levels.
  Image logo = Render(WelcomeLogo(), 280, 115, 8);
  files.push_back({"pictures", "137_logo_mask.gif", EncodeGif(CoverageMask(logo, 32))});
  for (Colour& c : logo.pixels) {
    c.a = c.a > 0 ? 1.0f : 0.0f;
  }
  files.push_back({"pictures", "144_logo.gif", EncodeGif(Quantize(logo, Rgb(0, 0, 0)))});
  return files;
}

std::vector<ArtFile> RenderOtherArt() {
  std::vector<ArtFile> files;
  AddIcon(files, "hrefwise_icon", HrefwiseIcon());
  AddIcon(files, "reverto_icon", RevertoIcon());
  files.push_back({"out", "reverto_banner.bmp",
                   EncodeBmp(Quantize(Render(RevertoBanner(), 338, 49), Rgb(0, 0, 0)))});
  const Image cursor = Render(HandCursor(), 32, 32, 12);
  files.push_back({"out", "hand_cursor.png", EncodePng(cursor)});
  files.push_back({"out", "hand_cursor.cur", IconContainer({{32, EncodePng(cursor)}}, 2, kHotX, kHotY)});
  // The same hand in the platform's text cursor format: '.' clear, 'X' black, 'o' white.
  std::string text =
      "HWCURSOR 32 32 " + std::to_string(kHotX) + " " + std::to_string(kHotY) + "\n";
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Colour& c = cursor.At(x, y);
      text += c.a < 0.5f ? '.' : (c.r + c.g + c.b < 3 * 128 ? 'X' : 'o');
    }
    text += '\n';
  }
  files.push_back(
      {"out", "hand_cursor.hwcursor", std::vector<std::uint8_t>(text.begin(), text.end())});
  const std::string hotSpot = std::to_string(kHotX) + " " + std::to_string(kHotY) + "\n";
  files.push_back({"out", "hand_cursor_hotspot.txt",
                   std::vector<std::uint8_t>(hotSpot.begin(), hotSpot.end())});
  return files;
}

}  // namespace hrefwise::art
