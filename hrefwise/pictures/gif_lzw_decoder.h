// The LZW decoder of GIF image data: from the initial code size byte and its chain of
// data sub-blocks to one colour index per pixel.
//
// A decoder object holds the code tables and the read state of one decode at a time;
// there is no process-wide state, so separate decoders may run side by side. Decoding a
// code allocates nothing; a decode allocates the index image and one row buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hrefwise/pictures/gif_picture.h"

namespace hrefwise::pictures {

class GifLzwDecoder {
 public:
  // ReadLzwCode's answer when the data end before a code is complete: the input is
  // used up, or a zero-size sub-block closed the chain.
  static constexpr int kEndOfData = -1;
  // Row decoder results.
  static constexpr int kDecoded = 0;
  static constexpr int kNoRowMemory = -10;
  static constexpr int kBadCodeSize = -20;

  // Decodes `data` (the code size byte, then the sub-blocks) into width * height
  // indices, rows top to bottom in the order the data deliver them. Returns std::nullopt
  // when the code size is outside 2..9, when any code lay above the next free table
  // slot, or when the index image cannot be had (more than kMaxBitmapBytes indices).
  // Data that end before the end code keep what was delivered so far; rows beyond
  // `height` are dropped.
  std::optional<GifIndexImage> DecodeGifImageData(std::span<const std::uint8_t> data,
                                                  std::int32_t width, std::int32_t height);

  // Starts reading sub-blocks at the start of `data` with codes of `codeWidth` bits
  // (1..12); DecodeGifImageData does this itself after the code size byte.
  void StartCodes(std::span<const std::uint8_t> data, int codeWidth);

  // The next code of the current width, least significant bit first across sub-blocks,
  // or kEndOfData. Never reads past the data or past the current sub-block.
  int ReadLzwCode();

  // Codes met in the last decode that were greater than the next free slot.
  int BadCodeCount() const { return badCodeCount_; }

 private:
  static constexpr int kTableSize = 4096;

  bool NextBlockByte(std::uint8_t& byte);
  int NextInputByte();
  int DecodeRows(std::int32_t lineWidth);
  void WriteRowByte(std::uint8_t byte);
  void StoreRow(std::size_t count);

  // Input.
  std::span<const std::uint8_t> input_;
  std::size_t readPos_ = 0;
  bool dataEnded_ = false;

  // Code reading.
  int codeSize_ = 0;
  int codeWidth_ = 0;
  int clearCode_ = 0;
  int endCode_ = 0;
  int firstFree_ = 0;
  int nextFree_ = 0;
  int topSlot_ = 0;
  std::array<std::uint8_t, 256> block_{};
  std::size_t blockPos_ = 0;
  std::size_t blockLeft_ = 0;
  std::uint8_t currentByte_ = 0;
  int bitsLeft_ = 0;

  // String table.
  std::array<std::uint16_t, kTableSize> prefix_{};
  std::array<std::uint8_t, kTableSize> suffix_{};
  std::array<std::uint8_t, kTableSize> stack_{};
  std::size_t stackTop_ = 0;
  int badCodeCount_ = 0;

  // Output.
  GifIndexImage* image_ = nullptr;
  std::size_t imageWidth_ = 0;
  std::size_t imageHeight_ = 0;
  std::size_t rowsStored_ = 0;
  std::vector<std::uint8_t> row_;
  std::size_t rowFill_ = 0;
};

}  // namespace hrefwise::pictures
