/*
 * Maps a key and its digest to a link target by way of a slot table, a list of answers and one
 * buffer that holds their strings. Find probes from the digest's low bits up to an empty slot;
 * Keep appends the strings and the answer, and Place enters it in the table. The table stays at
 * most half full, so a probe always ends, and its size stays a power of two, as the masks need.
 */
#include "hrefwise/check/target_cache.h"

namespace hrefwise::check {
namespace {

std::uint32_t HighHalf(std::uint64_t digest) {
  return static_cast<std::uint32_t>(digest >> 32);
}

}  // namespace

void TargetCache::Clear() {
  for (const Kept& kept : kept_) {
    // Only the slots in use are emptied, through the place each answer recorded, and the table
    // keeps its grown size.
    slots_[kept.slot] = Slot{};
  }
  kept_.clear();
  text_.clear();
}

LinkTarget TargetCache::TargetOf(const Kept& kept) const {
  LinkTarget target;
  target.kind = kept.kind;
  target.path = std::string_view(text_).substr(kept.pathStart, kept.pathLength);
  target.leavesSite = kept.leavesSite;
  target.folderLink = kept.folderLink;
  target.listed = kept.listed;
  target.caseListed = kept.caseListed;
  return target;
}

bool TargetCache::Find(std::string_view key, std::uint64_t digest, LinkTarget& target) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t high = HighHalf(digest);
  for (std::size_t at = digest & mask; slots_[at].kept != 0; at = (at + 1) & mask) {
    if (slots_[at].digestHigh != high) {
      continue;
    }
    const Kept& kept = kept_[slots_[at].kept - 1];
    if (kept.digest == digest &&
        std::string_view(text_).substr(kept.keyStart, kept.keyLength) == key) {
      target = TargetOf(kept);
      return true;
    }
  }
  return false;
}

void TargetCache::Place(std::size_t index) {
  Kept& kept = kept_[index];
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = kept.digest & mask;
  while (slots_[at].kept != 0) {
    at = (at + 1) & mask;
  }
  slots_[at] = Slot{HighHalf(kept.digest), static_cast<std::uint32_t>(index + 1)};
  kept.slot = static_cast<std::uint32_t>(at);
}

// Does not look for the key first: a key kept twice fills two slots, and Find returns the older
// answer.
void TargetCache::Keep(std::string_view key, std::uint64_t digest, const LinkTarget& target) {
  if (kept_.size() >= kMaxKept) {
    Clear();
  }
  // With 64 slots the 33rd answer needs 66, so the table grows to 128 and the answers are placed
  // anew under the wider mask.
  if ((kept_.size() + 1) * 2 > slots_.size()) {
    // Twice the room, the answers kept put in again.
    slots_.assign(slots_.size() * 2, Slot{});
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      Place(i);
    }
  }
  Kept kept{digest,
            static_cast<std::uint32_t>(text_.size()),
            static_cast<std::uint32_t>(key.size()),
            0,
            static_cast<std::uint32_t>(target.path.size()),
            target.listed,
            target.caseListed,
            0,
            target.kind,
            target.leavesSite,
            target.folderLink};
  text_.append(key);
  kept.pathStart = static_cast<std::uint32_t>(text_.size());
  text_.append(target.path);
  kept_.push_back(kept);
  Place(kept_.size() - 1);
}

}  // namespace hrefwise::check
