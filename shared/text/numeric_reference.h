// Numeric character references ("&#45;", "&#x2D;") in attribute values, as an HTML reader
// reads them: an attribute's text is decoded before it is read as a URL, so the '#' of a
// reference never begins a fragment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace shared::text {

// The numeric reference that begins at text[at] ("&#"): its code point in `code` (a value
// of 0, a surrogate or one above U+10FFFF gives U+FFFD, as HTML reads them) and its
// length up to and with its ';' in `length`. False when there is none there: no "&#", no
// digits, or no ';' after them.
bool ReadNumericReference(std::string_view text, std::size_t at, std::uint32_t& code,
                          std::size_t& length);

// The place of the '#' that begins the fragment of `url` at or after `from`: the first
// '#' that is not the second character of a numeric reference; npos when there is none.
std::size_t FindFragmentMark(std::string_view url, std::size_t from = 0);

// The place of the first '?' or fragment mark of `url`: where its path ends.
std::size_t FindPathEnd(std::string_view url);

}  // namespace shared::text
