/*
 * Decodes the LZW-packed pixels of one GIF image into a flat array of colour indices. Bytes travel
 * from the input through NextBlockByte, which strips the sub-block framing, to ReadLzwCode, which
 * cuts them into codes of varying width; DecodeRows expands the codes, and WriteRowByte and
 * StoreRow gather the result into rows. All of them share the member state that DecodeGifImageData
 * and StartCodes reset, so one decoder handles one image at a time. Data that ends early still
 * gives an image, whereas any bad code makes the whole decode fail.
 */
#include "hrefwise/pictures/gif_lzw_decoder.h"

#include <algorithm>
#include <new>

namespace hrefwise::pictures {
namespace {

// GIF codes are at most 12 bits wide, which limits the table to 4096 codes.
constexpr int kMaxCodeWidth = 12;

constexpr std::uint32_t CodeMask(int width) {
  return (std::uint32_t{1} << width) - 1;
}

}  // namespace

int GifLzwDecoder::NextInputByte() {
  if (readPos_ >= input_.size()) {
    return kEndOfData;
  }
  return input_[readPos_++];
}

bool GifLzwDecoder::NextBlockByte(std::uint8_t& byte) {
  if (blockLeft_ == 0) {
    if (dataEnded_) {
      return false;
    }
    const int size = NextInputByte();
    // A zero-size sub-block or the end of the input closes the chain for good.
    const std::size_t available = input_.size() - readPos_;
    // A sub-block cut off by the end of the input is used as far as it goes: with size 200 and 50
    // bytes left, 50 are taken.
    const std::size_t count = size > 0 ? std::min<std::size_t>(size, available) : 0;
    if (count == 0) {
      dataEnded_ = true;
      return false;
    }
    std::copy_n(input_.begin() + static_cast<std::ptrdiff_t>(readPos_), count, block_.begin());
    readPos_ += count;
    blockPos_ = 0;
    blockLeft_ = count;
  }
  byte = block_[blockPos_++];
  --blockLeft_;
  return true;
}

void GifLzwDecoder::StartCodes(std::span<const std::uint8_t> data, int codeWidth) {
  input_ = data;
  readPos_ = 0;
  dataEnded_ = false;
  codeWidth_ = std::clamp(codeWidth, 1, kMaxCodeWidth);
  blockPos_ = 0;
  blockLeft_ = 0;
  bitsLeft_ = 0;
}

// Codes are packed from the lowest bit up and may span up to three bytes. With 3 bits left and a
// width of 12, extra is (12 - 3 - 1) / 8 + 1 = 2; the two bytes are added at bits 3 and 11, and 19
// - 12 = 7 bits stay for the next code.
int GifLzwDecoder::ReadLzwCode() {
  if (bitsLeft_ == 0) {
    if (!NextBlockByte(currentByte_)) {
      return kEndOfData;
    }
    bitsLeft_ = 8;
  }
  std::uint32_t code = currentByte_ >> (8 - bitsLeft_);
  if (codeWidth_ > bitsLeft_) {
    const int extra = ((codeWidth_ - bitsLeft_ - 1) / 8) + 1;
    int gathered = bitsLeft_;
    for (int i = 0; i < extra; ++i) {
      if (!NextBlockByte(currentByte_)) {
        return kEndOfData;
      }
      code |= std::uint32_t{currentByte_} << gathered;
      gathered += 8;
      bitsLeft_ += 8;
    }
  }
  bitsLeft_ -= codeWidth_;
  return static_cast<int>(code & CodeMask(codeWidth_));
}

void GifLzwDecoder::StoreRow(std::size_t count) {
  if (rowsStored_ >= imageHeight_) {
    return;  // rows past the height are never stored
  }
  std::copy_n(row_.begin(), count,
              image_->indices.begin() + static_cast<std::ptrdiff_t>(rowsStored_ * imageWidth_));
  // For a short last row this counts only the pixels present: width 10, two full rows and 4 pixels
  // give 24.
  image_->delivered = rowsStored_ * imageWidth_ + count;
}

void GifLzwDecoder::WriteRowByte(std::uint8_t byte) {
  if (imageWidth_ == 0) {
    return;  // an image without columns has nowhere to put a pixel
  }
  row_[rowFill_++] = byte;
  if (rowFill_ == imageWidth_) {
    StoreRow(rowFill_);
    // Stops at the height, so that StoreRow goes on dropping surplus rows.
    if (rowsStored_ < imageHeight_) {
      ++rowsStored_;
    }
    rowFill_ = 0;
  }
}

int GifLzwDecoder::DecodeRows(std::int32_t lineWidth) {
  const int size = NextInputByte();
  if (size < 2 || size > 9) {
    return kBadCodeSize;
  }
  codeSize_ = size;
  StartCodes(input_.subspan(readPos_), codeSize_ + 1);
  // With a code size of 2, codes start 3 bits wide, 4 clears the table, 5 ends the data, 6 is the
  // first free entry and topSlot_ is 8.
  topSlot_ = 1 << codeWidth_;
  clearCode_ = 1 << codeSize_;
  endCode_ = clearCode_ + 1;
  firstFree_ = nextFree_ = clearCode_ + 2;

  int previous = 0;
  std::uint8_t firstByte = 0;
  try {
    row_.assign(static_cast<std::size_t>(lineWidth) + 1, 0);
  } catch (const std::bad_alloc&) {
    return kNoRowMemory;
  }
  rowFill_ = 0;
  stackTop_ = 0;

  for (;;) {
    int c = ReadLzwCode();
    if (c == kEndOfData || c == endCode_) {
      break;
    }
    if (c == clearCode_) {
      codeWidth_ = codeSize_ + 1;
      nextFree_ = firstFree_;
      topSlot_ = 1 << codeWidth_;
      // Repeated clear codes count as one. The code after them has no predecessor, so it is
      // written directly and adds no table entry.
      do {
        c = ReadLzwCode();
      } while (c == clearCode_);
      if (c == kEndOfData || c == endCode_) {
        break;
      }
      if (c >= nextFree_) {
        c = 0;
      }
      previous = c;
      firstByte = static_cast<std::uint8_t>(c);
      WriteRowByte(static_cast<std::uint8_t>(c));
      continue;
    }

    int code = c;
    // A code equal to nextFree_ names the entry about to be made: the previous string followed by
    // its own first byte. That byte is pushed first because the stack empties backwards. With code
    // size 2, the codes 4, 1, 6 give the pixels 1, 1, 1.
    if (code >= nextFree_) {
      if (code > nextFree_) {
        ++badCodeCount_;
      }
      code = previous;
      stack_[stackTop_++] = firstByte;
    }
    // Follows the prefixes from the last byte of the string to its first, and keeps one stack
    // place free for the push after the loop.
    while (code >= firstFree_) {
      if (stackTop_ + 1 >= stack_.size()) {
        // Only a table corrupted by a bad code chains this long; the image fails.
        ++badCodeCount_;
        break;
      }
      stack_[stackTop_++] = suffix_[code];
      code = prefix_[code];
    }
    stack_[stackTop_++] = static_cast<std::uint8_t>(code);
    // `code` is now the first byte of the current string; added to the previous string it forms
    // the new entry. A full table stays as it is until the next clear code.
    if (nextFree_ < topSlot_) {
      suffix_[nextFree_] = static_cast<std::uint8_t>(code);
      firstByte = static_cast<std::uint8_t>(code);
      prefix_[nextFree_] = static_cast<std::uint16_t>(previous);
      ++nextFree_;
      previous = c;
    }
    // Codes widen as soon as the last slot is filled: storing entry 7 makes nextFree_ 8, so 4-bit
    // codes follow.
    if (nextFree_ >= topSlot_ && codeWidth_ < kMaxCodeWidth) {
      topSlot_ <<= 1;
      ++codeWidth_;
    }
    while (stackTop_ > 0) {
      WriteRowByte(stack_[--stackTop_]);
    }
  }

  if (rowFill_ > 0) {
    StoreRow(rowFill_);
  }
  row_.clear();
  row_.shrink_to_fit();
  return kDecoded;
}

std::optional<GifIndexImage> GifLzwDecoder::DecodeGifImageData(std::span<const std::uint8_t> data,
                                                               std::int32_t width,
                                                               std::int32_t height) {
  input_ = data;
  readPos_ = 0;
  rowsStored_ = 0;
  badCodeCount_ = 0;
  if (width < 0 || height < 0) {
    return std::nullopt;
  }
  imageWidth_ = static_cast<std::size_t>(width);
  imageHeight_ = static_cast<std::size_t>(height);
  // Tested before the allocation, so that a huge size in the header costs no memory.
  if (imageWidth_ * imageHeight_ > kMaxBitmapBytes) {
    return std::nullopt;
  }
  GifIndexImage image;
  try {
    // Pixels that the data never reaches keep index 0; `delivered` tells how far the decoded ones
    // go.
    image.indices.assign(imageWidth_ * imageHeight_, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // Points at a local, so it is valid only during DecodeRows and is cleared straight after.
  image_ = &image;
  const int result = DecodeRows(width);
  image_ = nullptr;
  if (result != kDecoded || badCodeCount_ > 0) {
    return std::nullopt;
  }
  return image;
}

}  // namespace hrefwise::pictures
