#include "hrefwise/setup/folded_text_index.h"

#include <cstring>

namespace hrefwise::setup {
namespace {

// Eight bytes at a time: every byte A-Z of `word` folded to a-z, the others as they are.
std::uint64_t FoldWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  // The low seven bits of each byte plus a constant carry into the byte's high bit
  // exactly when they are at least 'A' (at least 'Z' + 1); no sum leaves its byte.
  const std::uint64_t low = word & ~kHigh;
  const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
  const std::uint64_t aboveZ = low + (0x80 - 'Z' - 1) * kOnes;
  const std::uint64_t upper = atLeastA & ~aboveZ & ~word & kHigh;
  return word | (upper >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

// Bytes `at` to `at` + `count` (at most 8) of `text` as a word, zeros after them.
std::uint64_t LoadWord(std::string_view text, std::size_t at, std::size_t count) {
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, count);
  return word;
}

}  // namespace

std::uint64_t FoldedTextHash(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t hash = text.size() * kMultiplier;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    hash = (hash ^ FoldWord(LoadWord(text, at, 8))) * kMultiplier;
    hash ^= hash >> 29;
  }
  if (at < text.size()) {
    hash = (hash ^ FoldWord(LoadWord(text, at, text.size() - at))) * kMultiplier;
  }
  // Both halves are used (the slot from the low one, the tag from the high one): the
  // last multiplication's high bits are mixed into the low ones.
  hash ^= hash >> 32;
  hash *= kMultiplier;
  return hash ^ (hash >> 29);
}

bool FoldedTextEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  std::size_t at = 0;
  for (; at + 8 <= a.size(); at += 8) {
    if (FoldWord(LoadWord(a, at, 8)) != FoldWord(LoadWord(b, at, 8))) {
      return false;
    }
  }
  const std::size_t rest = a.size() - at;
  return rest == 0 || FoldWord(LoadWord(a, at, rest)) == FoldWord(LoadWord(b, at, rest));
}

void FoldedTextIndex::Clear() {
  slots_.clear();
  mask_ = 0;
  count_ = 0;
}

}  // namespace hrefwise::setup
