/*
 * Reduces rendered pixels to indexed pictures and packs pictures into GIF, BMP and PNG bytes built
 * in memory. Quantize and CoverageMask produce the IndexedImage that EncodeGif and EncodeBmp take,
 * while EncodePng works straight from the float pixels and keeps their alpha. PNG data runs
 * through this file's own deflate coder, then is wrapped in a zlib stream and in chunks with
 * checksums. The encoders touch no files; WriteFile is the one step that reaches the disk. Sorted
 * maps, stable sorts and fixed tie rules make the same image give the same palette and indices.
 */
#include "hrefwise/resources/art/image_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "hrefwise/pictures/gif_writer.h"
#include "shared/hash/checksums.h"

namespace hrefwise::art {
namespace {

using Rgb8 = std::array<std::uint8_t, 3>;

// Rounds before clamping, so 254.6 becomes 255 and -3 becomes 0 instead of wrapping round in the
// cast.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// One distinct colour and the number of pixels that have it, so that common colours weigh more in
// the cut.
struct Entry {
  Rgb8 colour;
  std::uint64_t count;
};

// Median cut: split the box with the widest weighted channel range at its weighted
// median until there are `limit` boxes.
std::vector<Rgb8> MedianCut(std::vector<Entry> entries, std::size_t limit) {
  // A half-open range of `entries`. The boxes never overlap and together cover the whole list, so
  // sorting inside one box leaves the others intact.
  struct Box {
    std::size_t begin, end;
  };
  std::vector<Box> boxes{{0, entries.size()}};
  // Returns the widest spread among the three channels and stores which one it was. `best` starts
  // at -1 so that `channel` is set even when the spread is 0; on a tie the earlier channel wins.
  auto range = [&](const Box& box, int& channel) {
    int best = -1;
    for (int c = 0; c < 3; ++c) {
      int lo = 255, hi = 0;
      for (std::size_t i = box.begin; i < box.end; ++i) {
        lo = std::min<int>(lo, entries[i].colour[c]);
        hi = std::max<int>(hi, entries[i].colour[c]);
      }
      if (hi - lo > best) {
        best = hi - lo;
        channel = c;
      }
    }
    return best;
  };
  while (boxes.size() < limit) {
    std::size_t pick = boxes.size();
    double pickScore = 0;
    int pickChannel = 0;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      // A box with a single colour cannot be divided.
      if (boxes[b].end - boxes[b].begin < 2) {
        continue;
      }
      int channel = 0;
      const int spread = range(boxes[b], channel);
      std::uint64_t weight = 0;
      for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
        weight += entries[i].count;
      }
      // The square root damps the pixel count, so a small but varied area still gets colours. A
      // spread of 100 over 64 pixels scores 800, a spread of 10 over 10000 pixels scores 1000.
      const double score = spread * std::sqrt(static_cast<double>(weight));
      if (spread > 0 && score > pickScore) {
        pick = b, pickScore = score, pickChannel = channel;
      }
    }
    // No box has two differing colours left, so the palette ends up smaller than `limit`.
    if (pick == boxes.size()) {
      break;
    }
    Box box = boxes[pick];
    // Stable, so colours equal in this channel keep their earlier order and the result does not
    // depend on the library's sort.
    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                     entries.begin() + static_cast<std::ptrdiff_t>(box.end),
                     [&](const Entry& a, const Entry& b) {
                       return a.colour[pickChannel] < b.colour[pickChannel];
                     });
    std::uint64_t total = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      total += entries[i].count;
    }
    std::uint64_t running = 0;
    // The split falls after the entry that brings the running count to half the total. Stopping
    // before the last entry keeps both halves non-empty: counts 1, 1, 6 split into {1, 1} and {6},
    // although half is not reached by then.
    std::size_t split = box.begin + 1;
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
      running += entries[i].count;
      split = i + 1;
      if (running * 2 >= total) {
        break;
      }
    }
    boxes[pick] = {box.begin, split};
    boxes.push_back({split, box.end});
  }
  std::vector<Rgb8> palette;
  for (const Box& box : boxes) {
    // A box's palette colour is the mean of its colours weighted by pixel count.
    double sum[3] = {0, 0, 0};
    double weight = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) {
        sum[c] += entries[i].colour[c] * static_cast<double>(entries[i].count);
      }
      weight += static_cast<double>(entries[i].count);
    }
    palette.push_back({Channel(static_cast<float>(sum[0] / weight)),
                       Channel(static_cast<float>(sum[1] / weight)),
                       Channel(static_cast<float>(sum[2] / weight))});
  }
  // Means of different boxes can round to the same colour. Sorting brings such twins together for
  // `unique` and also fixes the palette order.
  std::sort(palette.begin(), palette.end());
  palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
  return palette;
}

// --- deflate with the fixed Huffman codes and a hash-chain match finder ---

class BitWriter {
 public:
  // Fills each byte from its lowest bit upwards, as deflate requires. Put(1, 1) followed by Put(1,
  // 2) leaves the bits 011, which is 3.
  void Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      bits_ |= ((value >> i) & 1u) << fill_;
      if (++fill_ == 8) {
        out_.push_back(static_cast<std::uint8_t>(bits_));
        bits_ = 0;
        fill_ = 0;
      }
    }
  }
  // Huffman codes go most significant bit first.
  void PutCode(std::uint32_t code, int count) {
    // Sends the bits singly from the top, because Put on the whole code would reverse it.
    for (int i = count - 1; i >= 0; --i) {
      Put((code >> i) & 1u, 1);
    }
  }
  // Pads the last byte with zero bits and moves the buffer out, so a writer is finished once and
  // then dropped.
  std::vector<std::uint8_t> Finish() {
    if (fill_ > 0) {
      out_.push_back(static_cast<std::uint8_t>(bits_));
    }
    return std::move(out_);
  }

 private:
  std::vector<std::uint8_t> out_;
  // Bits waiting for a full byte; `fill_` says how many and is 0..7 between calls.
  std::uint32_t bits_ = 0;
  int fill_ = 0;
};

// Writes a symbol of the fixed literal and length code: 0..255 are bytes, 256 ends the block,
// higher values announce a match length. The code's width depends on the range, so 200 goes out as
// 0x1C8 in 9 bits and 256 as seven zero bits.
void PutLiteral(BitWriter& out, int value) {
  if (value < 144) {
    out.PutCode(0x30 + value, 8);
  } else if (value < 256) {
    out.PutCode(0x190 + value - 144, 9);
  } else if (value < 280) {
    out.PutCode(value - 256, 7);
  } else {
    out.PutCode(0xC0 + value - 280, 8);
  }
}

// Needs a length of 3..258 and a distance of 1..32768. Each is sent as the largest base not above
// it plus the remainder in extra bits. Length 20 is base 19, symbol 269, with remainder 1 in 2
// bits; distance 100 is base 97, code 13, with remainder 3 in 5 bits.
void PutMatch(BitWriter& out, int length, int distance) {
  static constexpr int kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr int kDistanceBase[] = {
      1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  // Searching down from the top gives length 258 its own symbol without extra bits, instead of 227
  // plus 31.
  int l = 28;
  while (kLengthBase[l] > length) {
    --l;
  }
  PutLiteral(out, 257 + l);
  out.Put(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) {
    --d;
  }
  out.PutCode(static_cast<std::uint32_t>(d), 5);
  out.Put(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// Greedy compression into a single block: at each position the longest match found is taken at
// once, otherwise one literal is written. Empty input gives just the block header and the end
// symbol.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data) {
  constexpr int kWindow = 32768;
  constexpr int kMaxLength = 258;
  constexpr int kChain = 48;
  BitWriter out;
  out.Put(1, 1);  // final block
  out.Put(1, 2);  // fixed Huffman codes
  // `head` holds the latest position for each hash, and `previous` links a position to the one
  // before it with the same hash; -1 ends a chain.
  std::vector<int> head(1 << 15, -1);
  std::vector<int> previous(data.size(), -1);
  // Reads three bytes, so callers check that i + 2 is in range. The mask keeps the result within
  // the 1 << 15 slots of `head`.
  auto hash = [&](std::size_t i) {
    return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & 0x7FFF;
  };
  auto insert = [&](std::size_t i) {
    if (i + 2 < data.size()) {
      const int h = hash(i);
      previous[i] = head[h];
      head[h] = static_cast<int>(i);
    }
  };
  std::size_t i = 0;
  while (i < data.size()) {
    int bestLength = 0, bestDistance = 0;
    if (i + 2 < data.size()) {
      // Position i is not inserted yet, so a candidate lies before it and the distance is at least
      // 1.
      int candidate = head[hash(i)];
      for (int tries = 0; candidate >= 0 && tries < kChain; ++tries) {
        const int distance = static_cast<int>(i) - candidate;
        // Chains run from newest to oldest, so everything further along is out of the window too.
        if (distance > kWindow) {
          break;
        }
        int length = 0;
        const int limit = static_cast<int>(std::min<std::size_t>(kMaxLength, data.size() - i));
        // The match may run past i into the bytes it is itself producing. Ten zeros become one
        // literal and a match of length 9 at distance 1.
        while (length < limit && data[candidate + length] == data[i + length]) {
          ++length;
        }
        // A strict comparison keeps the nearest of equally long matches, which needs no more extra
        // bits than a farther one.
        if (length > bestLength) {
          bestLength = length, bestDistance = distance;
        }
        candidate = previous[candidate];
      }
    }
    // Different bytes can share a hash, so the best match may be shorter than the 3 bytes the
    // format allows.
    if (bestLength >= 3) {
      PutMatch(out, bestLength, bestDistance);
      // The skipped positions are entered as well, so later data can match inside this run.
      for (int k = 0; k < bestLength; ++k) {
        insert(i + k);
      }
      i += bestLength;
    } else {
      PutLiteral(out, data[i]);
      insert(i);
      ++i;
    }
  }
  PutLiteral(out, 256);
  return out.Finish();
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

// `type` must have four characters. The checksum covers type and data but not the length, which is
// why `start` is taken after the length is written.
void PutChunk(std::vector<std::uint8_t>& png, const char* type,
              const std::vector<std::uint8_t>& data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, shared::hash::Crc32(std::span(png).subspan(start)));
}

}  // namespace

// Blends each pixel over `background`, whose own alpha is ignored, then counts the distinct
// results. Black at alpha 0.5 over 255 gives 127.5, stored as 128.
IndexedImage Quantize(const Image& image, Colour background) {
  std::vector<Rgb8> flat;
  flat.reserve(image.pixels.size());
  std::map<Rgb8, std::uint64_t> counts;
  for (const Colour& c : image.pixels) {
    const Rgb8 rgb = {Channel(c.r * c.a + background.r * (1 - c.a)),
                      Channel(c.g * c.a + background.g * (1 - c.a)),
                      Channel(c.b * c.a + background.b * (1 - c.a))};
    flat.push_back(rgb);
    ++counts[rgb];
  }
  std::vector<Entry> entries;
  for (const auto& [colour, count] : counts) {
    entries.push_back({colour, count});
  }
  const std::vector<Rgb8> palette = MedianCut(entries, 256);
  std::map<Rgb8, std::uint8_t> nearest;
  // Searches once per distinct colour instead of once per pixel. Equal distances go to the lower
  // palette index.
  for (const auto& [colour, count] : counts) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t p = 0; p < palette.size(); ++p) {
      int distance = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = colour[c] - palette[p][c];
        distance += d * d;
      }
      if (distance < bestDistance) {
        bestDistance = distance, best = static_cast<int>(p);
      }
    }
    nearest[colour] = static_cast<std::uint8_t>(best);
  }
  IndexedImage out;
  out.width = image.width;
  out.height = image.height;
  for (const Rgb8& p : palette) {
    out.palette.insert(out.palette.end(), p.begin(), p.end());
  }
  // Fills up with black only after the search, so no pixel is mapped to a padding entry.
  out.palette.resize(256 * 3, 0);
  for (const Rgb8& rgb : flat) {
    out.indices.push_back(nearest[rgb]);
  }
  return out;
}

// `levels` must be 2..256, since the step is 255 / (levels - 1). With 5 levels, alpha 0.6 gives
// level 2 and the value 2 * 255 / 4 = 127.
IndexedImage CoverageMask(const Image& image, int levels) {
  IndexedImage out;
  out.width = image.width;
  out.height = image.height;
  // Entry i is grey i, so an index is also its brightness.
  for (int i = 0; i < 256; ++i) {
    out.palette.insert(out.palette.end(), 3, static_cast<std::uint8_t>(i));
  }
  for (const Colour& c : image.pixels) {
    const long level = std::lround(std::clamp(c.a, 0.0f, 1.0f) * (levels - 1));
    out.indices.push_back(static_cast<std::uint8_t>(level * 255 / (levels - 1)));
  }
  return out;
}

std::vector<std::uint8_t> EncodeGif(const IndexedImage& image) {
  pictures::GifFile file;
  file.globalTable = image.palette;
  // Both the table size and the code size below assume exactly 256 entries.
  file.globalTable.resize(256 * 3, 0);
  file.image.width = static_cast<std::uint16_t>(image.width);
  file.image.height = static_cast<std::uint16_t>(image.height);
  file.image.indices = image.indices;
  file.image.lzw.codeSize = 8;
  return pictures::WriteGif(file);
}

std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 141 takes 144.
  const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) + 3) / 4 * 4;
  const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(image.height);
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  std::vector<std::uint8_t> out{'B', 'M'};
  PutLittle(out, offset + pixelBytes, 4);
  PutLittle(out, 0, 4);
  PutLittle(out, offset, 4);
  PutLittle(out, 40, 4);
  PutLittle(out, static_cast<std::uint32_t>(image.width), 4);
  PutLittle(out, static_cast<std::uint32_t>(image.height), 4);  // positive: bottom-up
  PutLittle(out, 1, 2);
  PutLittle(out, 8, 2);
  PutLittle(out, 0, 4);  // BI_RGB
  PutLittle(out, pixelBytes, 4);
  PutLittle(out, 2835, 4);  // 72 dots per inch
  PutLittle(out, 2835, 4);
  PutLittle(out, 256, 4);
  PutLittle(out, 0, 4);
  // Entries are stored blue, green, red, zero. The loop reads all 768 palette bytes, so the
  // palette must already be full here, whereas EncodeGif pads it.
  for (int i = 0; i < 256; ++i) {
    out.push_back(image.palette[3 * i + 2]);
    out.push_back(image.palette[3 * i + 1]);
    out.push_back(image.palette[3 * i]);
    out.push_back(0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    const auto row = image.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    out.insert(out.end(), row, row + image.width);
    out.resize(out.size() + stride - static_cast<std::uint32_t>(image.width), 0);
  }
  return out;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(image.height) * (1 + 4 * image.width));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) {
      const Colour& c = image.At(x, y);
      // Fully transparent pixels are written as four zeros, whatever colour they hold, which also
      // gives the compressor longer runs.
      const bool clear = c.a <= 0;
      raw.push_back(clear ? 0 : Channel(c.r));
      raw.push_back(clear ? 0 : Channel(c.g));
      raw.push_back(clear ? 0 : Channel(c.b));
      raw.push_back(Channel(c.a * 255));
    }
  }
  std::vector<std::uint8_t> zlib{0x78, 0x01};
  const std::vector<std::uint8_t> deflated = Deflate(raw);
  zlib.insert(zlib.end(), deflated.begin(), deflated.end());
  // The zlib checksum is taken over the uncompressed rows, filter bytes included.
  PutBig32(zlib, shared::hash::Adler32(raw));

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(image.width));
  PutBig32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", {});
  return png;
}

// The bytes go to a neighbouring name first, so `path` gets the new file only once it has been
// written in full.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test after it also catches late write errors, as well as
    // a failed open.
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

}  // namespace hrefwise::art
