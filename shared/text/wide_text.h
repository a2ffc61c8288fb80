// Names at the edge of a system whose file and program names are UTF-16 (Windows): the
// program keeps every text as bytes (UTF-8 where it is text), the system's wide-character
// calls take and give UTF-16.
//
// Widening reads valid UTF-8 as UTF-8. Bytes that are not valid UTF-8 are read as
// Windows-1252 (the code page of the design's Windows programs; its five undefined bytes
// as the control characters of their value), so that a page written
// in that code page names its files as the system knows them ("caf\xE9.htm" finds
// "café.htm"). Narrowing writes UTF-8; a lone surrogate (Windows names may hold one) is
// written as its three-byte form, which widening reads back to the same unit, so every
// name the system gives survives the round trip.
#pragma once

#include <string>
#include <string_view>

namespace shared::text {

std::u16string WidenName(std::string_view bytes);
std::string NarrowName(std::u16string_view units);

// Whether `bytes` is UTF-8 as WidenName reads it (lone surrogates in three-byte form
// included).
bool IsNameUtf8(std::string_view bytes);

}  // namespace shared::text
