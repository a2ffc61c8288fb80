/*
 * Checks the digests against published vectors, the two engines against each other, and piecewise
 * hashing against hashing in one call. The vectors anchor the results to the standard; the other
 * two tests compare the code with itself over many more lengths.
 */
#include "shared/hash/sha256.h"

#include <gtest/gtest.h>

namespace shared::hash {
namespace {

TEST(Sha256, GivesTheStandardTestVectors) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
       "mnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // ShaExtensions falls back to Plain where the processor lacks the instructions, so all three
  // rounds can run on any machine.
  for (Sha256Engine engine :
       {Sha256Engine::Best, Sha256Engine::Plain, Sha256Engine::ShaExtensions}) {
    for (const Case& c : cases) {
      EXPECT_EQ(Sha256Hex(c.input, engine), c.digest)
          << c.input.size() << " bytes, engine " << static_cast<int>(engine);
    }
  }
  EXPECT_EQ(Sha256Hex("abc"), cases[1].digest);
}

TEST(Sha256, TheProcessorsInstructionsAgreeWithThePlainCode) {
  // Without this the fallback would compare the plain code with itself and pass while proving
  // nothing.
  if (!ShaExtensionsAvailable()) {
    GTEST_SKIP() << "this processor has no SHA instructions";
  }
  // Every length up to a few blocks, and one long text, with bytes of every value.
  std::string text;
  std::uint32_t seed = 12345;
  for (int i = 0; i < 70000; ++i) {
    // The fixed seed gives the same text on every run, and unsigned overflow simply wraps. The top
    // byte is taken because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    text.push_back(static_cast<char>(seed >> 24));
  }
  for (std::size_t length = 0; length <= 300; ++length) {
    const std::string_view piece = std::string_view(text).substr(0, length);
    ASSERT_EQ(Sha256Hex(piece, Sha256Engine::ShaExtensions), Sha256Hex(piece, Sha256Engine::Plain))
        << length;
  }
  EXPECT_EQ(Sha256Hex(text, Sha256Engine::ShaExtensions), Sha256Hex(text, Sha256Engine::Plain));
}

// Padding adds at least 9 bytes: 55 + 9 fills one block exactly, while 56 spills into a second;
// 119 and 120 do the same around two blocks.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  // Lengths around the 55/56/64-byte padding edges, fed in uneven pieces.
  for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      text.push_back(static_cast<char>(i * 7 + 3));
    }
    Sha256 hash;
    // 13 does not divide 64, so pieces straddle block edges. The last piece is cut by substr: for
    // length 55 it starts at 52 and has 3 bytes.
    for (std::size_t at = 0; at < length; at += 13) {
      hash.Update(std::string_view(text).substr(at, 13));
    }
    std::string hex;
    for (std::uint8_t byte : hash.Finish()) {
      static constexpr char kHex[] = "0123456789abcdef";
      hex.push_back(kHex[byte >> 4]);
      hex.push_back(kHex[byte & 15]);
    }
    EXPECT_EQ(hex, Sha256Hex(text)) << length;
  }
}

}  // namespace
}  // namespace shared::hash
