// UTF-8 sequences: how long the valid one at a place of a text is, and a code point
// written as one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shared::text {

// Length of the valid UTF-8 sequence at text[i] (1 to 4), or 0 when the byte there does
// not start one (ASCII bytes included: callers take those one by one; overlong forms,
// surrogates and values above U+10FFFF are invalid).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// The code point of the valid UTF-8 sequence of `length` bytes at text[i]
// (Utf8SequenceLength).
std::uint32_t Utf8CodePoint(std::string_view text, std::size_t i, std::size_t length);

// Appends code point `code` (at most U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t code);

}  // namespace shared::text
