/*
 * Unpacks a zlib stream held in memory into a byte vector that can't grow past the caller's limit.
 * InflateZlib checks the header, has an Inflater run the deflate blocks, then compares the four
 * bytes that follow with the Adler-32 of the output. The blocks share one BitReader; BuildCode
 * turns code lengths into a table and DecodeSymbol walks it bit by bit. The output is also the
 * window that back references copy from, so it stays whole until the end. Failures travel up as
 * false or -1 and become nullopt.
 */
#include "platform/inflate.h"

#include <array>

#include "shared/hash/checksums.h"

namespace platform {
namespace {

constexpr int kMaxCodeLength = 15;
constexpr int kLiteralCodes = 288;  // 286 used, two more in the fixed code
constexpr int kDistanceCodes = 30;
constexpr int kEndOfBlock = 256;

// Indexed by symbol minus 257: a match length is the base plus the value of as many bits as
// kLengthExtra gives. Symbol 265 is entry 8, so 11 plus one bit, 11 or 12.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of the code-length code.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// Bits taken least significant first, as deflate packs them. Reading past the end fails.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Loads a byte only while too few bits are held, so at most 7 are left over afterwards. A count
  // of 0 reads nothing and gives 0, which the table entries without extra bits rely on.
  bool Bits(int count, std::uint32_t& value) {
    while (bitCount_ < count) {
      if (position_ >= bytes_.size()) {
        return false;
      }
      buffer_ |= static_cast<std::uint32_t>(bytes_[position_++]) << bitCount_;
      bitCount_ += 8;
    }
    value = buffer_ & ((std::uint32_t{1} << count) - 1);
    buffer_ >>= count;
    bitCount_ -= count;
    return true;
  }
  // Drops the bits left of the current byte (before a stored block and the check sum).
  void AlignToByte() {
    buffer_ = 0;
    bitCount_ = 0;
  }
  // Ignores bits still in the buffer, so AlignToByte has to come first; the same goes for Left,
  // Here and Skip.
  bool Byte(std::uint8_t& value) {
    if (position_ >= bytes_.size()) {
      return false;
    }
    value = bytes_[position_++];
    return true;
  }
  std::size_t Left() const { return bytes_.size() - position_; }
  const std::uint8_t* Here() const { return bytes_.data() + position_; }
  void Skip(std::size_t count) { position_ += count; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  std::uint32_t buffer_ = 0;
  int bitCount_ = 0;
};

// A canonical Huffman code: how many codes there are of each length, and the symbols in
// code order.
struct HuffmanCode {
  std::array<std::uint16_t, kMaxCodeLength + 1> counts{};
  std::vector<std::uint16_t> symbols;
};

// False for lengths that give more codes than the bits can tell apart. A code with
// unused room is allowed (as one distance code alone is); reading a code that is not
// there fails.
bool BuildCode(HuffmanCode& code, std::span<const std::uint8_t> lengths) {
  code.counts.fill(0);
  for (std::uint8_t length : lengths) {
    ++code.counts[length];
  }
  // Codes still free at this length; each splits in two with one more bit. The fixed literal code
  // has 24, 152 and 112 codes of 7, 8 and 9 bits: 128 - 24 = 104, 208 - 152 = 56, 112 - 112 = 0,
  // exactly full.
  int left = 1;
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    left = 2 * left - code.counts[length];
    if (left < 0) {
      return false;
    }
  }
  std::array<std::uint16_t, kMaxCodeLength + 2> offsets{};
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    offsets[length + 1] = static_cast<std::uint16_t>(offsets[length] + code.counts[length]);
  }
  code.symbols.assign(offsets[kMaxCodeLength + 1], 0);
  // Going up by symbol keeps those of equal length in rising order, as the canonical code needs.
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    if (lengths[symbol] != 0) {
      code.symbols[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    }
  }
  return true;
}

// The next symbol, or -1 when the input ends or holds a code that is not there.
int DecodeSymbol(BitReader& in, const HuffmanCode& code) {
  int value = 0;  // the bits read so far, first bit most significant
  int first = 0;  // the first code of the current length
  int index = 0;  // where the symbols of the current length start
  for (int length = 1; length <= kMaxCodeLength; ++length) {
    std::uint32_t bit = 0;
    if (!in.Bits(1, bit)) {
      return -1;
    }
    value |= static_cast<int>(bit);
    const int count = code.counts[length];
    // value is never below first, as a smaller one would have matched a shorter length. In the
    // fixed code 0x91 (145) misses at 7 bits, where count is 24; at 8 bits first is 48 and index
    // 24, so it finds symbols[24 + 97], which is 97, 'a'.
    if (value - first < count) {
      return code.symbols[index + value - first];
    }
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  return -1;
}

class Inflater {
 public:
  Inflater(std::span<const std::uint8_t> data, std::size_t maxSize) : in_(data), max_(maxSize) {}

  bool Run() {
    std::uint32_t last = 0;
    do {
      std::uint32_t type = 0;
      if (!in_.Bits(1, last) || !in_.Bits(2, type)) {
        return false;
      }
      // Stays false for block type 3, which no branch takes.
      bool ok = false;
      if (type == 0) {
        ok = Stored();
      } else if (type == 1) {
        ok = Fixed();
      } else if (type == 2) {
        ok = Dynamic();
      }
      if (!ok) {
        return false;
      }
    } while (last == 0);
    in_.AlignToByte();
    return true;
  }
  BitReader& Input() { return in_; }
  std::vector<std::uint8_t>& Output() { return out_; }

 private:
  bool Stored() {
    in_.AlignToByte();
    if (in_.Left() < 4) {
      return false;
    }
    const std::uint8_t* header = in_.Here();
    const unsigned length = header[0] | (header[1] << 8);
    const unsigned complement = header[2] | (header[3] << 8);
    in_.Skip(4);
    // The second pair of bytes is the first with its bits flipped: length 5 needs 0xFFFA. out_
    // never grows past max_, so the subtraction can't wrap.
    if ((length ^ 0xFFFFu) != complement || length > in_.Left() || length > max_ - out_.size()) {
      return false;
    }
    out_.insert(out_.end(), in_.Here(), in_.Here() + length);
    in_.Skip(length);
    return true;
  }

  // Only 30 of the 32 five-bit distance codes are filled; the other two match at none of the 15
  // lengths, so DecodeSymbol gives -1.
  bool Fixed() {
    std::array<std::uint8_t, kLiteralCodes + kDistanceCodes> lengths{};
    for (int symbol = 0; symbol < kLiteralCodes; ++symbol) {
      lengths[symbol] = symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8;
    }
    for (int symbol = 0; symbol < kDistanceCodes; ++symbol) {
      lengths[kLiteralCodes + symbol] = 5;
    }
    return BuildCode(literals_, std::span(lengths).first(kLiteralCodes)) &&
           BuildCode(distances_, std::span(lengths).subspan(kLiteralCodes)) && Codes();
  }

  bool Dynamic() {
    std::uint32_t literalCount = 0, distanceCount = 0, lengthCount = 0;
    if (!in_.Bits(5, literalCount) || !in_.Bits(5, distanceCount) || !in_.Bits(4, lengthCount)) {
      return false;
    }
    // The fields hold counts less their minimum. Five bits can reach 288 and 32, more than the
    // lengths array below has room for, hence the limits.
    literalCount += 257;
    distanceCount += 1;
    lengthCount += 4;
    if (literalCount > 286 || distanceCount > kDistanceCodes) {
      return false;
    }
    std::array<std::uint8_t, 19> codeLengths{};
    for (std::uint32_t i = 0; i < lengthCount; ++i) {
      std::uint32_t length = 0;
      if (!in_.Bits(3, length)) {
        return false;
      }
      codeLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(length);
    }
    HuffmanCode lengthCode;
    if (!BuildCode(lengthCode, codeLengths)) {
      return false;
    }
    std::array<std::uint8_t, 286 + kDistanceCodes> lengths{};
    // Both codes' lengths form one run, so a repeat may cross from the literals into the
    // distances.
    const std::uint32_t total = literalCount + distanceCount;
    std::uint32_t filled = 0;
    while (filled < total) {
      const int symbol = DecodeSymbol(in_, lengthCode);
      if (symbol < 0) {
        return false;
      }
      if (symbol < 16) {
        lengths[filled++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      std::uint8_t repeated = 0;
      std::uint32_t times = 0;
      if (symbol == 16) {
        // 16 repeats the length before it 3 to 6 times, so it can't come first; 17 gives 3 to 10
        // zeros and 18 gives 11 to 138.
        if (filled == 0 || !in_.Bits(2, times)) {
          return false;
        }
        repeated = lengths[filled - 1];
        times += 3;
      } else if (symbol == 17) {
        if (!in_.Bits(3, times)) {
          return false;
        }
        times += 3;
      } else {
        if (!in_.Bits(7, times)) {
          return false;
        }
        times += 11;
      }
      if (times > total - filled) {
        return false;
      }
      while (times-- > 0) {
        lengths[filled++] = repeated;
      }
    }
    if (lengths[kEndOfBlock] == 0) {
      return false;  // a block that could never end
    }
    // A distance code with no symbols passes too: a block of literals alone works, and a back
    // reference in it fails.
    return BuildCode(literals_, std::span(lengths).first(literalCount)) &&
           BuildCode(distances_, std::span(lengths).subspan(literalCount, distanceCount)) &&
           Codes();
  }

  // The literals and back references of a Huffman block, to its end code.
  bool Codes() {
    for (;;) {
      const int symbol = DecodeSymbol(in_, literals_);
      if (symbol < 0) {
        return false;
      }
      if (symbol == kEndOfBlock) {
        return true;
      }
      // Comes after the test for the end code, so a block may still end when the output is exactly
      // full.
      if (out_.size() >= max_) {
        return false;
      }
      if (symbol < kEndOfBlock) {
        out_.push_back(static_cast<std::uint8_t>(symbol));
        continue;
      }
      const int lengthIndex = symbol - 257;
      // Symbols 286 and 287 of the fixed code end here; a dynamic code stops at 285.
      if (lengthIndex >= static_cast<int>(kLengthBase.size())) {
        return false;
      }
      std::uint32_t extra = 0;
      if (!in_.Bits(kLengthExtra[lengthIndex], extra)) {
        return false;
      }
      const std::size_t length = kLengthBase[lengthIndex] + extra;
      const int distanceIndex = DecodeSymbol(in_, distances_);
      if (distanceIndex < 0 || distanceIndex >= kDistanceCodes ||
          !in_.Bits(kDistanceExtra[distanceIndex], extra)) {
        return false;
      }
      const std::size_t distance = kDistanceBase[distanceIndex] + extra;
      if (distance > out_.size() || length > max_ - out_.size()) {
        return false;
      }
      // One byte at a time: a copy may overlap what it writes.
      for (std::size_t i = 0; i < length; ++i) {
        // The source is counted back from an end that moves with each byte: distance 1 and length
        // 5 repeat the last byte five times.
        out_.push_back(out_[out_.size() - distance]);
      }
    }
  }

  BitReader in_;
  std::size_t max_;
  std::vector<std::uint8_t> out_;
  HuffmanCode literals_;
  HuffmanCode distances_;
};

}  // namespace

// The two header bytes, read as one number with the first byte high, must divide by 31: 0x7801 is
// 30721 = 31 * 991.
std::optional<std::vector<std::uint8_t>> InflateZlib(std::span<const std::uint8_t> stream,
                                                     std::size_t maxSize) {
  // Method 8 (deflate) with a window of at most 32 KB, no preset dictionary.
  if (stream.size() < 2 || (stream[0] & 0x0F) != 8 || (stream[0] >> 4) > 7 ||
      ((stream[0] << 8) | stream[1]) % 31 != 0 || (stream[1] & 0x20) != 0) {
    return std::nullopt;
  }
  Inflater inflater(stream.subspan(2), maxSize);
  if (!inflater.Run()) {
    return std::nullopt;
  }
  // Stored most significant byte first, unlike the numbers inside deflate; Run has already aligned
  // the reader.
  std::uint32_t expected = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint8_t byte = 0;
    if (!inflater.Input().Byte(byte)) {
      return std::nullopt;
    }
    expected = (expected << 8) | byte;
  }
  if (shared::hash::Adler32(inflater.Output()) != expected) {
    return std::nullopt;
  }
  return std::move(inflater.Output());
}

}  // namespace platform
