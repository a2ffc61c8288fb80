// A document in memory: a file's bytes, 8-bit or UTF-16, and how one character is read.
//
// Positions everywhere are byte offsets from the start of `bytes`; a character is one
// byte in an 8-bit document and one 16-bit unit (low byte first, at the position) in a
// UTF-16 one. The searches see every character as one 8-bit value: the byte itself, or
// the unit through the Windows-1252 table (code_page.h). 8-bit documents are bytes: UTF-8
// pages pass through untouched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/fs/file_system.h"
#include "shared/text/code_page.h"

namespace shared::text {

// The largest document loaded. Link records hold tag positions as signed 32-bit numbers
// whose negative values mark script strings and style values, so a document of 2 GiB or
// more is refused rather than given positions that would read as those marks.
inline constexpr std::uint64_t kMaxDocumentSize = 0x7FFFFFFFull;

struct DocumentBuffer {
  // The file's bytes as read; a byte-order mark stays at the start. A big-endian UTF-16
  // file is held after the byte swap, that is in little-endian order.
  std::string bytes;
  // Number of bytes read; always bytes.size() for a buffer made by LoadDocument or
  // DocumentFromBytes. The searches never look beyond either of the two.
  std::uint32_t size = 0;
  // false: 8-bit text; true: UTF-16, little-endian in memory.
  bool isWide = false;
  // true when the file began with FE FF and its bytes were swapped on loading; whoever
  // writes it back swaps again to restore the file's order.
  bool swapped = false;

  // The character width w: 1 or 2 bytes.
  int Width() const { return isWide ? 2 : 1; }
};

// The end of the searchable text: `size` (bounded by the bytes actually held), rounded
// down to whole units in a UTF-16 document. An odd last byte of a UTF-16 file is kept in
// `bytes` (and written back) but no search sees it.
inline std::int64_t SearchLimit(const DocumentBuffer& document) {
  std::int64_t limit = document.size < document.bytes.size()
                           ? static_cast<std::int64_t>(document.size)
                           : static_cast<std::int64_t>(document.bytes.size());
  if (document.isWide) {
    limit &= ~std::int64_t{1};
  }
  return limit;
}

// The character at `position` as the searches see it; '\0' for a position outside the
// searchable text (negative, or at or beyond SearchLimit).
inline char CharAt(const DocumentBuffer& document, std::int64_t position) {
  if (position < 0) {
    return '\0';
  }
  const auto* data = reinterpret_cast<const unsigned char*>(document.bytes.data());
  if (!document.isWide) {
    if (position >= SearchLimit(document)) {
      return '\0';
    }
    return static_cast<char>(data[position]);
  }
  if (position + 2 > SearchLimit(document)) {
    return '\0';
  }
  const auto unit = static_cast<std::uint16_t>(data[position] | (data[position + 1] << 8));
  return UnitToCodePage(unit);
}

// ASCII a-z mapped onto A-Z, every other byte to itself: a table, so that the comparison
// costs no branch on the letter in the searches' inner loops.
inline constexpr auto kUpperAscii = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[c] = static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 32 : c);
  }
  return table;
}();

// True when the two characters are equal once ASCII a-z are mapped onto A-Z; every other
// byte must match exactly.
inline bool SameCharNoCase(char a, char b) {
  return kUpperAscii[static_cast<unsigned char>(a)] == kUpperAscii[static_cast<unsigned char>(b)];
}

// True when `text` begins with `prefix`, characters compared by SameCharNoCase.
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!SameCharNoCase(text[i], prefix[i])) {
      return false;
    }
  }
  return true;
}

// True when the texts are equal, characters compared by SameCharNoCase.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && StartsWithNoCase(a, b);
}

// Exchanges the two bytes of every pair (0,1), (2,3), ... in place; an odd last byte stays
// where it is.
void SwapByteOrder(char* bytes, std::size_t count);
inline void SwapByteOrder(std::string& bytes) {
  SwapByteOrder(bytes.data(), bytes.size());
}

// Why a document could not be loaded.
enum class LoadFailure {
  NotFound,    // nothing at the path
  NotAFile,    // a folder, a device or anything else that is not a regular file
  TooLarge,    // 2 GiB or more: positions are signed 32-bit
  Unreadable,  // could not be opened or read
};

// Makes a document of bytes already in memory and decides its width: FF FE at the start
// is UTF-16 little-endian; FE FF is UTF-16 big-endian, whose bytes are swapped
// (`swapped` is set); anything else, and every text of fewer than two bytes, is 8-bit.
// Fails only with TooLarge.
std::optional<DocumentBuffer> DocumentFromBytes(std::string bytes, LoadFailure* failure = nullptr);

// Reads the file at `path` whole through `files` and makes a document of it as
// DocumentFromBytes does. On failure returns std::nullopt and, when `failure` is given,
// stores why; nothing is shown. An empty file gives an empty 8-bit document.
std::optional<DocumentBuffer> LoadDocument(shared::fs::FileSystem& files, const std::string& path,
                                           LoadFailure* failure = nullptr);
// As LoadDocument, reading into `room` (the bytes of a document no longer needed), so that
// one file after another is read into the same memory instead of a new buffer each.
std::optional<DocumentBuffer> LoadDocumentReusing(shared::fs::FileSystem& files,
                                                  const std::string& path, std::string room,
                                                  LoadFailure* failure = nullptr);

// Into `out`, the text `seen` as UTF-8: `seen` is a text taken from the UTF-16
// `document` from `start` on, one character per unit as the searches see it (control
// characters skipped), and is made UTF-8 from the units it was seen in, so that a
// character that Windows-1252 lacks (seen as '_') keeps what it is. A text that does not
// stand there is converted as it was seen.
void SeenTextAsUtf8(const DocumentBuffer& document, std::int64_t start, std::string_view seen,
                    std::string& out);

}  // namespace shared::text
