/*
 * Compares FindBytePair with a plain walk over random texts, both for the full list of matches and
 * for stopping at a chosen one. Texts up to 70 bytes cover the sixteen-byte chunks, the tail after
 * them and the seams between.
 */
#include "shared/text/byte_pair_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace shared::text {
namespace {

// Every position a byte-at-a-time walk finds, in order, from every start of random texts
// of every length up to a few chunks; letters match in either case where asked.
TEST(FindBytePair, FindsWhatAWalkFindsFromEveryStart) {
  // So few characters make pairs frequent; the bytes 0x80 and 0xFF would show up a mistake with
  // signed char.
  const std::string alphabet = "<!-/aAbB*\x80\xff\x20";
  std::mt19937 random(7);
  BytePair slashes{'/', '/'};
  BytePair comment{'<', '!'};
  BytePair letters;
  SetPairByte('A', letters.first, letters.firstMask);
  SetPairByte('b', letters.second, letters.secondMask);
  // With SSE2 a chunk needs 17 bytes, so shorter texts use the tail loop alone; 70 bytes from 0
  // take four chunks, then a tail from 64.
  for (int length = 0; length <= 70; ++length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
      text.push_back(alphabet[random() % alphabet.size()]);
    }
    for (const BytePair& pair : {slashes, comment, letters}) {
      const auto walked = [&](std::int64_t from) {
        std::vector<std::int64_t> all;
        for (std::int64_t p = from < 0 ? 0 : from; p + 1 < length; ++p) {
          const auto folded = [&](char c, bool fold) {
            return fold && c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
          };
          if (folded(text[p], pair.firstMask != 0) == static_cast<char>(pair.first) &&
              folded(text[p + 1], pair.secondMask != 0) == static_cast<char>(pair.second)) {
            all.push_back(p);
          }
        }
        return all;
      };
      // A start of -1 must act as 0, and a start at the end must find nothing.
      for (std::int64_t from = -1; from <= length; ++from) {
        std::vector<std::int64_t> seen;
        const std::int64_t last =
            FindBytePair(text.data(), from, length, pair, [&](std::int64_t p) {
              seen.push_back(p);
              // Refusing each match makes the search go on to the end and return -1.
              return false;
            });
        EXPECT_EQ(last, -1);
        EXPECT_EQ(seen, walked(from)) << text << " from " << from;
        const std::vector<std::int64_t> all = walked(from);
        if (!all.empty()) {
          EXPECT_EQ(FindBytePair(text.data(), from, length, pair,
                                 [&](std::int64_t p) { return p == all.back(); }),
                    all.back());
        }
      }
    }
  }
}

}  // namespace
}  // namespace shared::text
