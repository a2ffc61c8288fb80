// The named character references that the URL decoder replaces.
//
// 100 fixed entries: 0-95 are the references HTML 4 names for the characters 160-255 of
// ISO 8859-1, in order of character code ("&nbsp;" = 160 ... "&yuml;" = 255); 96-99 are
// "&quot;", "&amp;", "&lt;" and "&gt;". Names are matched exactly, with case.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace shared::text {

struct EntityEntry {
  std::string_view text;  // from '&' to ';' inclusive
  unsigned char byte;     // the byte that replaces it
};

inline constexpr std::size_t kEntityCount = 100;

extern const std::array<EntityEntry, kEntityCount> EntityTable;

// The entry whose text begins `text` (exactly, with case), or null. No entry is a prefix
// of another, so at most one can match.
const EntityEntry* MatchEntity(std::string_view text);

}  // namespace shared::text
