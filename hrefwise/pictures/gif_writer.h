// A small GIF writer: the program's pictures are made with it (the art generator) and
// the reader's tests build their GIF files with it.
//
// It writes one image per file with LZW codes of growing width, optionally interlaced,
// with a global and/or a local colour table and extension blocks before the image. For
// tests that need streams no sound encoder makes, the code packing and the sub-block
// wrapping are available on their own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hrefwise::pictures {

// One LZW code and the number of bits it takes in the stream.
struct GifCode {
  int code = 0;
  int width = 0;
};

// Packs codes least significant bit first into bytes (the last byte padded with zeros).
std::vector<std::uint8_t> PackGifCodes(std::span<const GifCode> codes);

// Splits bytes into sub-blocks of at most `blockSize` (1..255) bytes each and appends
// the zero-size terminator.
std::vector<std::uint8_t> WrapSubBlocks(std::span<const std::uint8_t> bytes,
                                        std::size_t blockSize = 255);

struct LzwOptions {
  int codeSize = 8;           // initial code size, 2..9; every index must be below 2^codeSize
  bool clearFirst = true;     // start the stream with a clear code
  bool clearWhenFull = true;  // a clear code when the table is full; else keep it full
};

// The code stream for `indices` under `options`, from the first clear code (if any)
// to the end code, each code with the width a reader uses for it.
std::vector<GifCode> EncodeLzwCodes(std::span<const std::uint8_t> indices,
                                    const LzwOptions& options);

// The image data of a GIF image: the code size byte, the packed codes in sub-blocks of
// `blockSize` bytes, the terminator.
std::vector<std::uint8_t> EncodeGifImageData(std::span<const std::uint8_t> indices,
                                             const LzwOptions& options,
                                             std::size_t blockSize = 255);

struct GifExtension {
  std::uint8_t label = 0;
  std::vector<std::uint8_t> data;  // written as sub-blocks of up to 255 bytes
};

struct GifImage {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> indices;     // width * height, top row first
  std::vector<std::uint8_t> localTable;  // red, green, blue per entry; empty for none
  bool interlaced = false;               // the rows are then written in the four passes
  LzwOptions lzw;
};

struct GifFile {
  std::string signature = "GIF89a";
  std::vector<std::uint8_t> globalTable;  // red, green, blue per entry; empty for none
  std::vector<GifExtension> extensions;   // written before the image, in this order
  GifImage image;
};

// A Graphic Control Extension; with `transparentIndex` set, its transparency bit is on.
GifExtension GraphicControlExtension(std::optional<std::uint8_t> transparentIndex);

// The whole file: header, logical screen of the image's size, tables, extensions,
// image, trailer. A colour table of n entries is padded with black to the next power of
// two from 2 to 256 entries.
std::vector<std::uint8_t> WriteGif(const GifFile& file);

}  // namespace hrefwise::pictures
