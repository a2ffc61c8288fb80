/*
 * Looks up resources built into the test program and others registered while it runs, to show that
 * type and number together pick an entry.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

std::string Text(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The resources of this test program come from testdata/ through hrefwise_add_resources.
TEST(Resources, CompiledInFilesAreFoundByTypeAndNumber) {
  const auto gif = FindResource(kGifResourceType, 136);
  ASSERT_TRUE(gif.has_value());
  EXPECT_EQ(Text(*gif), "GIF89a");
  const auto cursor = FindResource("cursor", 115);  // letter case of the type ignored
  ASSERT_TRUE(cursor.has_value());
  EXPECT_EQ(cursor->size(), 30u);
  // An empty file is still found: the optional holds a span of length 0.
  const auto empty = FindResource(kBitmapResourceType, 104);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(Resources, MissingTypeOrNumberIsNotFound) {
  EXPECT_FALSE(FindResource(kGifResourceType, 150).has_value());
  EXPECT_FALSE(FindResource(kIconResourceType, 136).has_value());
  EXPECT_FALSE(FindResource("", 136).has_value());
}

TEST(Resources, ALaterRegistrationReplacesAnEarlierOne) {
  // Static because the table keeps spans over these bytes, not copies.
  static const std::uint8_t first[] = {1};
  static const std::uint8_t second[] = {2, 3};
  RegisterResource("TESTDATA", 7, first);
  // Both spellings fold to TESTDATA, so this takes over the entry with 7.
  RegisterResource("testdata", 7, second);
  const auto found = FindResource("TestData", 7);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 2u);
}

}  // namespace
}  // namespace platform
