/*
 * Checks that a loaded document and the raw bytes of its file give the same fingerprint, whichever
 * byte order the file has, and that digests survive the trip through hexadecimal text.
 */
#include "shared/hash/file_fingerprint.h"

#include <gtest/gtest.h>

#include "shared/hash/sha256.h"

namespace shared::hash {
namespace {

TEST(FileFingerprintTest, ADocumentIsFingerprintedInItsFilesOwnByteOrder) {
  // The lengths are explicit because the texts hold zero bytes, at which a plain literal would be
  // cut.
  for (const std::string& file : {std::string("\xFE\xFF\0<\0a\0>", 8),
                                 std::string("\xFF\xFE<\0a\0>\0", 8), std::string("<a>")}) {
    const std::optional<text::DocumentBuffer> document = text::DocumentFromBytes(file);
    ASSERT_TRUE(document);
    EXPECT_EQ(FingerprintOfDocument(*document), FingerprintOf(file));
    EXPECT_EQ(FingerprintOf(file).size, static_cast<std::int64_t>(file.size()));
  }
  // A big-endian text longer than one piece of the swapping.
  std::string big = "\xFE\xFF";
  // Makes 10,002 bytes with the mark, so the swapping goes through pieces of 4096, 4096 and 1810
  // bytes.
  for (int i = 0; i < 5000; ++i) {
    big += std::string("\0x", 2);
  }
  EXPECT_EQ(FingerprintOfDocument(*text::DocumentFromBytes(big)), FingerprintOf(big));
  EXPECT_NE(FingerprintOf("<a>"), FingerprintOf("<b>"));
  EXPECT_FALSE(FileFingerprint{}.Known());
}

TEST(FileFingerprintTest, DigestsReadBackFromTheirHexadecimalForm) {
  const std::string hex = Sha256Hex("abc");
  const auto digest = DigestOfHex(hex);
  ASSERT_TRUE(digest);
  EXPECT_EQ(HexOf(*digest), hex);
  // Capital digits are read too, although HexOf writes small ones.
  EXPECT_EQ(DigestOfHex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"), digest);
  // Refused are no digits, 63, 65, and the right count with a letter that is no digit.
  for (const std::string& bad : {std::string(), hex.substr(1), hex + "0", "g" + hex.substr(1)}) {
    EXPECT_EQ(DigestOfHex(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace shared::hash
