// An index from texts compared with ASCII A-Z folded to a-z to small numbers, for the
// file list's lookups by path and by file name, which the scan makes for nearly every
// link it takes.
//
// The texts are not kept here: each number stands for a text that its owner gives back
// on demand (`textOf(number)`), so the index holds eight bytes per text, in one flat
// table probed in place, with each text's hash beside its number. A lookup hashes the
// text it is given once, looks at consecutive slots of the table and compares a text
// only where the hashes agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hrefwise::setup {

// The hash of `text` as folded (ASCII A-Z as a-z), eight bytes at a time, without a
// folded copy.
std::uint64_t FoldedTextHash(std::string_view text);

// True when the texts are equal once ASCII A-Z are folded to a-z.
bool FoldedTextEqual(std::string_view a, std::string_view b);

class FoldedTextIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // The number of the text equal to `text`, or kNone.
  template <typename TextOf>
  std::uint32_t Find(std::string_view text, const TextOf& textOf) const {
    if (count_ == 0) {
      return kNone;
    }
    const std::uint64_t hash = FoldedTextHash(text);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      const Slot& slot = slots_[at];
      if (slot.number == kNone) {
        return kNone;
      }
      if (slot.tag == tag && FoldedTextEqual(textOf(slot.number), text)) {
        return slot.number;
      }
    }
  }

  // Files `number` under `text` unless an equal text is in the index already; returns the
  // number the text is filed under (the earlier one, or `number`).
  template <typename TextOf>
  std::uint32_t Insert(std::string_view text, std::uint32_t number, const TextOf& textOf) {
    if (2 * (count_ + 1) > slots_.size()) {
      Grow(textOf);
    }
    const std::uint64_t hash = FoldedTextHash(text);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
      Slot& slot = slots_[at];
      if (slot.number == kNone) {
        slot = Slot{tag, number};
        ++count_;
        return number;
      }
      if (slot.tag == tag && FoldedTextEqual(textOf(slot.number), text)) {
        return slot.number;
      }
    }
  }

  void Clear();

 private:
  struct Slot {
    std::uint32_t tag = 0;  // the high half of the text's hash
    std::uint32_t number = kNone;
  };

  // Doubles the table; each text is hashed again to place it (a table grows only while
  // its owner fills it, so that costs as much as the inserts did).
  template <typename TextOf>
  void Grow(const TextOf& textOf) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.number == kNone) {
        continue;
      }
      std::size_t at = FoldedTextHash(textOf(slot.number)) & mask_;
      while (slots_[at].number != kNone) {
        at = (at + 1) & mask_;
      }
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace hrefwise::setup
