// The search for two bytes side by side in 8-bit text, sixteen positions at a time, on
// which the searches for "<!", "//" and a keyword's first two letters are built: most
// bytes of a page are neither, and a byte-at-a-time search stops at every one of the
// first.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace shared::text {

// Two bytes to look for, each compared after OR-ing its mask into the text's byte: a
// mask 0x20 with a lower-case letter matches both cases of that letter (they differ in
// that bit alone); a mask 0 asks for the byte itself.
struct BytePair {
  unsigned char first = 0;
  unsigned char second = 0;
  unsigned char firstMask = 0;
  unsigned char secondMask = 0;

  bool At(const char* data, std::int64_t p) const {
    return (static_cast<unsigned char>(data[p]) | firstMask) == first &&
           (static_cast<unsigned char>(data[p + 1]) | secondMask) == second;
  }
};

// The pair for a letter or another character: a letter A-Z or a-z matches in either case.
inline void SetPairByte(unsigned char c, unsigned char& byte, unsigned char& mask) {
  const unsigned char lower = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
  const bool letter = lower >= 'a' && lower <= 'z';
  byte = lower;
  mask = letter ? 0x20 : 0;
}

// Calls `found(p)` for each position p >= from, in order, where `pair` stands at p and p + 1
// below `limit`, until it answers true; returns that p, or -1 when none did.
template <typename Found>
std::int64_t FindBytePair(const char* data, std::int64_t from, std::int64_t limit,
                          const BytePair& pair, Found&& found) {
  std::int64_t p = from < 0 ? 0 : from;
#if defined(__SSE2__)
  const __m128i firstMask = _mm_set1_epi8(static_cast<char>(pair.firstMask));
  const __m128i first = _mm_set1_epi8(static_cast<char>(pair.first));
  const __m128i secondMask = _mm_set1_epi8(static_cast<char>(pair.secondMask));
  const __m128i second = _mm_set1_epi8(static_cast<char>(pair.second));
  for (; p + 17 <= limit; p += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + 1));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(here, firstMask), first),
                                        _mm_cmpeq_epi8(_mm_or_si128(after, secondMask), second))));
    while (mask != 0) {
      const std::int64_t at = p + __builtin_ctz(mask);
      if (found(at)) {
        return at;
      }
      mask &= mask - 1;
    }
  }
#endif
  for (; p + 1 < limit; ++p) {
    if (pair.At(data, p) && found(p)) {
      return p;
    }
  }
  return -1;
}

}  // namespace shared::text
