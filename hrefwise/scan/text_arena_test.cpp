/*
 * Checks the promises of TextArena that its users build on: addresses that stay valid, one address
 * per distinct text when sharing, and what Clear keeps or gives back.
 */
#include "hrefwise/scan/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hrefwise::scan {
namespace {

// Enough texts of many sizes to fill several blocks (700 distinct ones), one larger than
// a block, and a text with a zero byte.
std::vector<std::string> ManyTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 20000; ++i) {
    // 70 divides 700, so i % 700 alone fixes the number of x's: i = 5 and i = 705 both give
    // "t5xxxxx", and the loop makes exactly 700 distinct texts.
    texts.push_back("t" + std::to_string(i % 700) +
                    std::string(static_cast<std::size_t>(i % 70), 'x'));
  }
  texts.push_back(std::string(3u << 20, 'b'));
  // The explicit length keeps the bytes after the zero, where a plain literal would end.
  texts.push_back(std::string("a\0b", 3));
  texts.push_back("");
  return texts;
}

TEST(TextArena, EveryAddressKeepsItsTextWhileTheArenaGrows) {
  for (const TextArena::Sharing sharing :
       {TextArena::Sharing::Plain, TextArena::Sharing::EqualTextsOnce}) {
    TextArena arena(sharing);
    const std::vector<std::string> texts = ManyTexts();
    std::vector<const char*> stored;
    for (const std::string& text : texts) {
      stored.push_back(arena.Store(text));
    }
    // Compared only after the last Store, so that a block moved or overwritten along the way would
    // show.
    for (std::size_t i = 0; i < texts.size(); ++i) {
      ASSERT_EQ(StoredText(stored[i]), texts[i]) << i;
    }
  }
}

TEST(TextArena, ASharingArenaStoresEqualTextsOnceAndAPlainOneAppends) {
  TextArena shared(TextArena::Sharing::EqualTextsOnce);
  TextArena plain(TextArena::Sharing::Plain);
  const std::vector<std::string> texts = ManyTexts();
  for (const std::string& text : texts) {
    shared.Store(text);
    plain.Store(text);
  }
  EXPECT_EQ(shared.Store("t5xxxxx"), shared.Store(std::string("t5") + "xxxxx"));
  EXPECT_NE(shared.Store("t5xxxxx"), shared.Store("t5xxxx"));
  // Pointers are compared here, not characters: equal texts must lie at two addresses.
  EXPECT_NE(plain.Store("same"), plain.Store("same"));
  EXPECT_LT(shared.BytesReserved(), plain.BytesReserved());
  // A text may be stored from a view into the arena itself.
  const char* at = shared.Store("inside");
  EXPECT_EQ(shared.Store(StoredText(at)), at);
  EXPECT_EQ(StoredText(plain.Store(StoredText(at))), "inside");
  EXPECT_EQ(shared.Store(""), kEmptyStoredText);
}

TEST(TextArena, ClearingForgetsTheTextsAndAPlainArenaKeepsItsRoom) {
  TextArena plain(TextArena::Sharing::Plain);
  plain.Store("first");
  const std::size_t room = plain.BytesReserved();
  plain.Clear();
  // The 9 bytes of "first" and the room left after them must add up to the whole block again.
  EXPECT_EQ(plain.BytesReserved(), room);
  EXPECT_EQ(StoredText(plain.Store("again")), "again");
  TextArena shared(TextArena::Sharing::EqualTextsOnce);
  shared.Store("first");
  shared.Clear();
  EXPECT_EQ(shared.BytesReserved(), 0u);
  // A slot surviving Clear would hand out an address in a freed block.
  EXPECT_EQ(StoredText(shared.Store("first")), "first");
}

}  // namespace
}  // namespace hrefwise::scan
