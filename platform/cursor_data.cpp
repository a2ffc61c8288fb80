/*
 * Turns the bytes of a small text picture into a CursorImage, giving up at the first rule they
 * break. ParseCursorData moves a view over the caller's bytes: NextLine cuts off the header and
 * then one row per pass, and NextNumber takes the header's numbers from its front, so the order of
 * calls decides which number is which.
 */
#include "platform/cursor_data.h"

#include <charconv>
#include <string_view>

namespace platform {
namespace {

constexpr int kMaxCursorSize = 64;
constexpr std::string_view kMagic = "HWCURSOR";

// Takes the next line off `rest` without its line end.
std::string_view NextLine(std::string_view& rest) {
  const auto end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  // Without a line feed the line is all that was left, and `rest` becomes empty.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line;
}

bool NextNumber(std::string_view& text, int& value) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  // from_chars skips no spaces, hence the loop above; it accepts a minus sign, so -1 is only
  // refused by the caller's range check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) {
    return false;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

std::optional<CursorImage> ParseCursorData(std::span<const std::uint8_t> bytes) {
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string_view header = NextLine(rest);
  if (!header.starts_with(kMagic)) {
    return std::nullopt;
  }
  header.remove_prefix(kMagic.size());
  CursorImage image;
  if (!NextNumber(header, image.width) || !NextNumber(header, image.height) ||
      !NextNumber(header, image.hotX) || !NextNumber(header, image.hotY)) {
    return std::nullopt;
  }
  if (header.find_first_not_of(' ') != std::string_view::npos) {
    return std::nullopt;
  }
  // Must come before the allocation: it keeps the product at 64 * 64 = 4096 or less.
  if (image.width < 1 || image.width > kMaxCursorSize || image.height < 1 ||
      image.height > kMaxCursorSize || image.hotX < 0 || image.hotX >= image.width ||
      image.hotY < 0 || image.hotY >= image.height) {
    return std::nullopt;
  }
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height),
                      CursorImage::kTransparent);
  for (int y = 0; y < image.height; ++y) {
    // A blank line still has its line feed in `rest`, so it counts as a transparent row; only
    // exhausted data is refused.
    if (rest.empty()) {
      return std::nullopt;  // fewer rows than the height
    }
    const std::string_view row = NextLine(rest);
    if (static_cast<int>(row.size()) > image.width) {
      return std::nullopt;
    }
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      std::uint8_t pixel = CursorImage::kTransparent;
      switch (row[static_cast<std::size_t>(x)]) {
        case '.':
        case ' ':
          break;
        case 'X':
          pixel = CursorImage::kBlack;
          break;
        case 'o':
          pixel = CursorImage::kWhite;
          break;
        default:
          return std::nullopt;
      }
      image.pixels[static_cast<std::size_t>(y * image.width + x)] = pixel;
    }
  }
  return image;
}

}  // namespace platform
