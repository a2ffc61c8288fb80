/*
 * Turns colour indices and tables into the bytes of a GIF file with one image. WriteGif lays out
 * the blocks in file order and hands the indices to EncodeGifImageData, which runs them through
 * EncodeLzwCodes, PackGifCodes and WrapSubBlocks in that order. Code widths are settled in the
 * first of these steps, so the packing needs no knowledge of LZW. No state is kept between calls,
 * and the caller must supply indices that fit the image size and the code size.
 */
#include "hrefwise/pictures/gif_writer.h"

#include <algorithm>

namespace hrefwise::pictures {
namespace {

// Codes of at most 12 bits give 2^12 = 4096 table places, so this and the width limit must change
// together.
constexpr int kMaxCodes = 4096;
constexpr int kMaxWidth = 12;

// The size field of a colour table (entries = 2^(field + 1)) that holds `entries`.
std::uint8_t TableSizeField(std::size_t entries) {
  std::uint8_t field = 0;
  // For 5 entries the sizes 2 and 4 are too small, so the field becomes 2, meaning 8 entries. It
  // stops at 7, or 256 entries, because the packed byte has three bits for it.
  while ((std::size_t{2} << field) < entries && field < 7) {
    ++field;
  }
  return field;
}

// Writes exactly the size announced by TableSizeField, because the reader finds the next block by
// that size. Three entries are 9 bytes and get 3 zero bytes to fill 4 entries; anything beyond 256
// entries is left out.
void AppendTable(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& table) {
  const std::size_t entries = std::size_t{2} << TableSizeField(table.size() / 3);
  out.insert(out.end(), table.begin(),
             table.begin() + static_cast<std::ptrdiff_t>(std::min(table.size(), entries * 3)));
  out.resize(out.size() + entries * 3 - std::min(table.size(), entries * 3), 0);
}

// Low byte first, as GIF stores its words: 299 becomes 0x2B, 0x01.
void AppendWord(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Reorders the rows into the four passes, taking each row once: five rows come out as 0, 4, 2, 1,
// 3. The indices must hold width * height entries, since rows are copied without a check.
std::vector<std::uint8_t> InterlacedOrder(const GifImage& image) {
  std::vector<std::uint8_t> out;
  out.reserve(image.indices.size());
  static constexpr int kStarts[] = {0, 4, 2, 1};
  static constexpr int kSteps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int row = kStarts[pass]; row < image.height; row += kSteps[pass]) {
      const auto begin = image.indices.begin() + static_cast<std::ptrdiff_t>(row) * image.width;
      out.insert(out.end(), begin, begin + image.width);
    }
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> PackGifCodes(std::span<const GifCode> codes) {
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const GifCode& code : codes) {
    // Fewer than 8 bits are left over from the code before, so with codes of up to 12 bits the
    // buffer holds at most 19 of its 32. Codes 4 and 1 of 3 bits each give 4 + (1 << 3) = 0x0C.
    bits |= (static_cast<std::uint32_t>(code.code) & ((1u << code.width) - 1)) << count;
    count += code.width;
    while (count >= 8) {
      out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) {
    out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
  }
  return out;
}

std::vector<std::uint8_t> WrapSubBlocks(std::span<const std::uint8_t> bytes,
                                        std::size_t blockSize) {
  // A size of 0 would keep the loop from advancing, and more than 255 does not fit the size byte.
  blockSize = std::clamp<std::size_t>(blockSize, 1, 255);
  std::vector<std::uint8_t> out;
  for (std::size_t pos = 0; pos < bytes.size(); pos += blockSize) {
    const std::size_t size = std::min(blockSize, bytes.size() - pos);
    out.push_back(static_cast<std::uint8_t>(size));
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos),
               bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
  }
  out.push_back(0);
  return out;
}

std::vector<GifCode> EncodeLzwCodes(std::span<const std::uint8_t> indices,
                                    const LzwOptions& options) {
  // Code size 3 leaves 0..7 for single indices, 8 for clear, 9 for end and 10 for the first
  // string.
  const int clear = 1 << options.codeSize;
  const int end = clear + 1;
  const int firstFree = clear + 2;
  // dictionary[prefix * 256 + byte]: the code of that string, or 0 when not in the table.
  std::vector<std::uint16_t> dictionary(std::size_t{kMaxCodes} * 256, 0);
  int width = options.codeSize + 1;
  int next = firstFree;
  std::vector<GifCode> codes;

  // Writes no clear code itself; the caller has to add it beforehand, while the old width still
  // holds.
  auto reset = [&] {
    std::fill(dictionary.begin(), dictionary.end(), 0);
    width = options.codeSize + 1;
    next = firstFree;
  };
  // After each code a reader adds the entry that the writer added one code earlier, so
  // the reader's width grows once the writer's count before this code's entry reaches
  // the top of the current width.
  auto emit = [&](int code) {
    codes.push_back({code, width});
    // With code size 2 the count is 6, 7 and 8 as the first three codes go out, so the third still
    // takes 3 bits and the fourth takes 4. The test must run before the caller adds the entry for
    // this code.
    if (next >= (1 << width) && width < kMaxWidth) {
      ++width;
    }
  };

  if (options.clearFirst) {
    codes.push_back({clear, width});
  }
  if (!indices.empty()) {
    int current = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
      const std::uint8_t byte = indices[i];
      const std::size_t key = static_cast<std::size_t>(current) * 256 + byte;
      // Zero can mean absent because stored codes start at firstFree, which is above it. A known
      // string just grows, and nothing is written until a byte makes it unknown.
      if (dictionary[key] != 0) {
        current = dictionary[key];
        continue;
      }
      emit(current);
      if (next < kMaxCodes) {
        dictionary[key] = static_cast<std::uint16_t>(next++);
      }
      if (next == kMaxCodes && options.clearWhenFull) {
        // The reader resets only after reading the clear code, so this code still takes the full
        // width. It bypasses emit because it stands for no string and adds no entry.
        codes.push_back({clear, width});
        reset();
      }
      current = byte;
    }
    // The last string has no following byte and adds no entry, but emit may still widen the codes,
    // which the end code must follow.
    emit(current);
  }
  codes.push_back({end, width});
  return codes;
}

std::vector<std::uint8_t> EncodeGifImageData(std::span<const std::uint8_t> indices,
                                             const LzwOptions& options, std::size_t blockSize) {
  const std::vector<GifCode> codes = EncodeLzwCodes(indices, options);
  const std::vector<std::uint8_t> packed = PackGifCodes(codes);
  // The code size byte stands in front of the sub-blocks and is not counted in them.
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(options.codeSize)};
  const std::vector<std::uint8_t> blocks = WrapSubBlocks(packed, blockSize);
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

GifExtension GraphicControlExtension(std::optional<std::uint8_t> transparentIndex) {
  // The four bytes are the flags, a delay of zero in two bytes and the index. Without a
  // transparent index the last byte is 0 as well, so only the flag tells it from a real index 0.
  return {
      0xF9,
      {static_cast<std::uint8_t>(transparentIndex ? 1 : 0), 0, 0, transparentIndex.value_or(0)}};
}

std::vector<std::uint8_t> WriteGif(const GifFile& file) {
  std::vector<std::uint8_t> out(file.signature.begin(), file.signature.end());
  const GifImage& image = file.image;
  AppendWord(out, image.width);
  AppendWord(out, image.height);
  std::uint8_t screenPacked = 0x70;  // 8 bits of colour resolution
  if (!file.globalTable.empty()) {
    // The top bit announces the table and the low three bits hold its size field: 8 entries give
    // 0x70 | 0x80 | 2 = 0xF2.
    screenPacked |= 0x80 | TableSizeField(file.globalTable.size() / 3);
  }
  out.push_back(screenPacked);
  out.push_back(0);  // background colour index
  out.push_back(0);  // no aspect ratio
  if (!file.globalTable.empty()) {
    AppendTable(out, file.globalTable);
  }
  for (const GifExtension& extension : file.extensions) {
    out.push_back(0x21);
    out.push_back(extension.label);
    const std::vector<std::uint8_t> blocks = WrapSubBlocks(extension.data);
    out.insert(out.end(), blocks.begin(), blocks.end());
  }
  out.push_back(0x2C);
  AppendWord(out, 0);
  AppendWord(out, 0);
  AppendWord(out, image.width);
  AppendWord(out, image.height);
  std::uint8_t packed = image.interlaced ? 0x40 : 0;
  if (!image.localTable.empty()) {
    packed |= 0x80 | TableSizeField(image.localTable.size() / 3);
  }
  out.push_back(packed);
  if (!image.localTable.empty()) {
    AppendTable(out, image.localTable);
  }
  // Only the order of the rows differs for an interlaced image; the 0x40 bit set above tells the
  // reader to undo it.
  const std::vector<std::uint8_t> data = image.interlaced
                                             ? EncodeGifImageData(InterlacedOrder(image), image.lzw)
                                             : EncodeGifImageData(image.indices, image.lzw);
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0x3B);
  return out;
}

}  // namespace hrefwise::pictures
