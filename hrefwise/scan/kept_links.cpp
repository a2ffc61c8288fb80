/*
 * Implements a hash table with linear probing over three flat stores: a slot names an answer by
 * number, and the answer holds the offset of its link in one text buffer, with the path right
 * behind it. Find and Keep both reach their slot through SlotOf. Clear empties the three stores
 * together, since a slot means nothing without its answer and texts.
 */
#include "hrefwise/scan/kept_links.h"

#include <algorithm>
#include <cstring>

namespace hrefwise::scan {
namespace {

std::uint64_t HashOf(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  // The length seeds the hash because the tail below is padded with zero bytes; without it "a" and
  // "a" plus a zero byte would hash alike.
  std::uint64_t hash = text.size() * kMultiplier;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  if (at < text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, text.size() - at);
    hash = (hash ^ word) * kMultiplier;
  }
  // Both halves are used (the slot from the low one, the tag from the high one).
  hash ^= hash >> 32;
  hash *= kMultiplier;
  return hash ^ (hash >> 29);
}

}  // namespace

std::size_t KeptLinks::SlotOf(std::string_view link, std::uint64_t hash) const {
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  // The loop ends because Keep never lets the answers pass 1024, so half of the 2048 slots stay
  // empty. The mask wraps slot 2047 round to 0.
  for (std::size_t at = hash & (kSlots - 1);; at = (at + 1) & (kSlots - 1)) {
    const Slot& slot = slots_[at];
    if (slot.answer == 0 || (slot.tag == tag && LinkOf(answers_[slot.answer - 1]) == link)) {
      return at;
    }
  }
}

bool KeptLinks::Find(std::string_view link, std::string& path, std::int32_t& listed) const {
  // Before the first Keep there are no slots at all, and SlotOf would read from an empty vector.
  if (answers_.empty()) {
    return false;
  }
  const Slot& slot = slots_[SlotOf(link, HashOf(link))];
  if (slot.answer == 0) {
    return false;
  }
  const Answer& answer = answers_[slot.answer - 1];
  path.assign(texts_, answer.link + answer.linkSize, answer.pathSize);
  listed = answer.listed;
  return true;
}

void KeptLinks::Keep(std::string_view link, std::string_view path, std::int32_t listed) {
  if (answers_.size() >= kMaxKept) {
    Clear();
  }
  if (slots_.empty()) {
    slots_.assign(kSlots, Slot{});
  }
  const std::uint64_t hash = HashOf(link);
  const std::size_t at = SlotOf(link, hash);
  Answer answer;
  answer.link = static_cast<std::uint32_t>(texts_.size());
  answer.linkSize = static_cast<std::uint32_t>(link.size());
  answer.pathSize = static_cast<std::uint32_t>(path.size());
  answer.listed = listed;
  texts_.append(link);
  texts_.append(path);
  answers_.push_back(answer);
  slots_[at] =
      Slot{static_cast<std::uint32_t>(answers_.size()), static_cast<std::uint32_t>(hash >> 32)};
}

void KeptLinks::Clear() {
  if (answers_.empty()) {
    return;
  }
  // The texts' room stays for the next folder, unless a few huge links made it large.
  if (texts_.capacity() > kMaxKept * 256) {
    // clear() would keep the capacity, so a buffer above 262144 bytes is replaced by a new string.
    texts_ = std::string();
  } else {
    texts_.clear();
  }
  answers_.clear();
  std::fill(slots_.begin(), slots_.end(), Slot{});
}

}  // namespace hrefwise::scan
