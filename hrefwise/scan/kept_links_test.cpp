/*
 * Checks that a lookup answers only for exactly the link that was kept, and that a full store
 * starts over with the next answer.
 */
#include "hrefwise/scan/kept_links.h"

#include <gtest/gtest.h>

#include <string>

namespace hrefwise::scan {
namespace {

TEST(KeptLinks, FindsWhatWasKeptByTheExactLink) {
  KeptLinks kept;
  std::string path = "untouched";
  std::int32_t listed = 7;
  EXPECT_FALSE(kept.Find("a.htm", path, listed));
  kept.Keep("a.htm", "/site/a.htm", 3);
  kept.Keep("A.htm", "/site/A.htm", -1);  // links differ by case: answers of their own
  kept.Keep("", "/site/", 0);
  // The explicit length keeps the zero byte inside the link. A plain literal would end there as
  // "x", a link that the lookup further down must not find.
  kept.Keep(std::string_view("x\0y", 3), "/site/x", 5);
  ASSERT_TRUE(kept.Find("a.htm", path, listed));
  EXPECT_EQ(path, "/site/a.htm");
  EXPECT_EQ(listed, 3);
  ASSERT_TRUE(kept.Find("A.htm", path, listed));
  EXPECT_EQ(path, "/site/A.htm");
  EXPECT_EQ(listed, -1);
  ASSERT_TRUE(kept.Find("", path, listed));
  EXPECT_EQ(path, "/site/");
  ASSERT_TRUE(kept.Find(std::string_view("x\0y", 3), path, listed));
  EXPECT_EQ(listed, 5);
  EXPECT_FALSE(kept.Find("x", path, listed));
  EXPECT_FALSE(kept.Find("a.htm ", path, listed));
  kept.Clear();
  EXPECT_FALSE(kept.Find("a.htm", path, listed));
  EXPECT_EQ(kept.size(), 0u);
}

TEST(KeptLinks, ForgetsAllWhenFullAndKeepsAnswersRightThroughManyCollisions) {
  KeptLinks kept;
  const auto linkOf = [](std::size_t i) { return "page" + std::to_string(i) + ".htm"; };
  // Fills the store exactly to its limit, so nothing is forgotten yet. With 1024 links in 2048
  // slots some are bound in practice to start at the same slot, which puts the probing to work.
  for (std::size_t i = 0; i < KeptLinks::kMaxKept; ++i) {
    kept.Keep(linkOf(i), "/p/" + linkOf(i), static_cast<std::int32_t>(i));
  }
  std::string path;
  std::int32_t listed = -1;
  for (std::size_t i = 0; i < KeptLinks::kMaxKept; ++i) {
    ASSERT_TRUE(kept.Find(linkOf(i), path, listed)) << i;
    ASSERT_EQ(path, "/p/" + linkOf(i));
    ASSERT_EQ(listed, static_cast<std::int32_t>(i));
  }
  // Answer 1025 clears the store before it goes in, so the size is 1 afterwards.
  kept.Keep("one more", "/p/more", 1);
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_FALSE(kept.Find(linkOf(0), path, listed));
  EXPECT_TRUE(kept.Find("one more", path, listed));
}

}  // namespace
}  // namespace hrefwise::scan
