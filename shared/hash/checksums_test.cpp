#include "shared/hash/checksums.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace shared::hash {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The check values the formats' own descriptions give.
TEST(Checksums, GiveTheKnownValues) {
  EXPECT_EQ(Crc32(Bytes("")), 0u);
  EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc32(Bytes("IEND")), 0xAE426082u);  // the last chunk of every PNG file
  EXPECT_EQ(Adler32(Bytes("")), 1u);
  EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
}

TEST(Checksums, CrcContinuesAndAdlerHoldsPastItsRuns) {
  EXPECT_EQ(Crc32(Bytes("6789"), Crc32(Bytes("12345"))), 0xCBF43926u);
  // 0xFF bytes make the sums grow fastest; a million of them cross many runs of 5552.
  const std::vector<std::uint8_t> ones(1'000'000, 0xFF);
  std::uint64_t a = 1, b = 0;
  for (std::uint8_t byte : ones) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(Adler32(ones), static_cast<std::uint32_t>((b << 16) | a));
}

}  // namespace
}  // namespace shared::hash
