// The texts of a link table, kept in a few large blocks instead of one heap string per
// text: each text is stored as a 32-bit length followed by its bytes, and is named by the
// address of that length. Blocks are never moved or shrunk, so an address stays valid
// until the arena is cleared or destroyed, however much is stored after it.
//
// A sharing arena stores each distinct text once (the proposals and the found values of a
// site repeat a lot) and hands out the same address for equal texts. A plain arena only
// appends, which is all a short-lived table of one file needs.
//
// Not thread-safe: one thread stores at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace hrefwise::scan {

// The stored form of the empty text, which every arena hands out without storing it.
inline constexpr char kEmptyStoredText[sizeof(std::uint32_t)] = {};

// The text stored at `stored` (an address an arena handed out, or kEmptyStoredText).
inline std::string_view StoredText(const char* stored) {
  std::uint32_t length = 0;
  std::memcpy(&length, stored, sizeof length);
  return {stored + sizeof length, length};
}

class TextArena {
 public:
  enum class Sharing { Plain, EqualTextsOnce };

  explicit TextArena(Sharing sharing = Sharing::Plain) : sharing_(sharing) {}
  TextArena(TextArena&&) = default;
  TextArena& operator=(TextArena&&) = default;

  // The address of a stored copy of `text` (which may itself lie in this arena).
  const char* Store(std::string_view text);

  // Forgets every text. A plain arena keeps its last block for the texts to come.
  void Clear();

  Sharing sharing() const { return sharing_; }

  // Bytes held in blocks, used or not (for the benchmarks' accounting).
  std::size_t BytesReserved() const { return reserved_; }

 private:
  const char* Append(std::string_view text);
  const char* Shared(std::string_view text);
  void GrowSlots();

  Sharing sharing_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;       // the free end of the last block
  std::size_t room_ = 0;       // bytes left there
  std::size_t nextBlock_ = 0;  // the size of the next block
  std::size_t reserved_ = 0;
  // Sharing: an open-addressed set of the stored texts (null = empty slot), its size a
  // power of two, at most 5/8 full.
  std::vector<const char*> slots_;
  std::size_t used_ = 0;
};

}  // namespace hrefwise::scan
