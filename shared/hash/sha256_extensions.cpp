/*
 * Compresses SHA-256 blocks with the processor's SHA instructions in x86-64 builds by GCC or
 * Clang, and reports them as unusable in other builds. ShaExtensionsUsable has to be asked first,
 * since CompressWithShaExtensions makes no check itself. The state is rearranged once on entry and
 * once on exit, so a run of many blocks pays for that only once.
 */
#include "shared/hash/sha256_extensions.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define HREFWISE_SHA_EXTENSIONS 1
#endif

namespace shared::hash::detail {

#if defined(HREFWISE_SHA_EXTENSIONS)

namespace {

bool AskProcessor() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  const bool ssse3 = (ecx & (1u << 9)) != 0;
  const bool sse41 = (ecx & (1u << 19)) != 0;
  // This query overwrites ecx, so the SSSE3 and SSE4.1 bits of leaf 1 have to be taken out before
  // it.
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
    return false;
  }
  const bool sha = (ebx & (1u << 29)) != 0;
  return ssse3 && sse41 && sha;
}

}  // namespace

bool ShaExtensionsUsable() {
  static const bool usable = AskProcessor();
  return usable;
}

// The instructions work on the state split as ABEF and CDGH; each sha256rnds2 does two
// rounds, so a group of four message words takes two of them.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithShaExtensions(
    std::uint32_t* state, const std::uint32_t* rounds, const std::uint8_t* data,
    std::size_t blocks) {
  // Reverses the bytes within each 32-bit lane, as message words are big-endian: 61 62 63 80 in
  // memory become the word 0x61626380.
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  // The names list lanes from highest to lowest: dcba holds a in lane 0, and abef holds f there.
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (std::size_t block = 0; block < blocks; ++block, data += 64) {
    const __m128i abefBefore = abef;
    const __m128i cdghBefore = cdgh;
    // The last four groups of message words, w[t-16..t-1]; held in registers (a loop
    // unrolled whole, the names rotating) instead of a table the rounds wait on.
    __m128i w0 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), byteSwap);
    __m128i w1 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16)), byteSwap);
    __m128i w2 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32)), byteSwap);
    __m128i w3 =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 48)), byteSwap);
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
      __m128i words = w0;
      if (i >= 4) {
        // w[t] = w[t-16] + s0(w[t-15]) + w[t-7] + s1(w[t-2]), four at a time.
        const __m128i partial =
            _mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4));
        // Adds the s1 terms. For i = 4 this gives w[16..19]; w[18] and w[19] depend on w[16] and
        // w[17], which the instruction works out on the way.
        words = _mm_sha256msg2_epu32(partial, w3);
        w0 = w1;
        w1 = w2;
        w2 = w3;
        w3 = words;
      } else if (i == 3) {
        words = w3;
      } else if (i == 2) {
        words = w2;
      } else if (i == 1) {
        words = w1;
      }
      __m128i message =
          _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(rounds + 4 * i)));
      // The result is the new ABEF and the old abef becomes the new CDGH, so the two names are
      // crossed until the second call sets them right.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
      // The instruction reads only the low two lanes, so the upper two words move down for the
      // next two rounds.
      message = _mm_shuffle_epi32(message, 0x0E);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    }
    abef = _mm_add_epi32(abef, abefBefore);
    cdgh = _mm_add_epi32(cdgh, cdghBefore);
  }

  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

#else

bool ShaExtensionsUsable() {
  return false;
}

// Leaves the state untouched; ShaExtensionsUsable above answers false, so callers keep to the
// plain code.
void CompressWithShaExtensions(std::uint32_t*, const std::uint32_t*, const std::uint8_t*,
                               std::size_t) {}

#endif

}  // namespace shared::hash::detail
