#include "hrefwise/check/target_cache.h"

namespace hrefwise::check {

void TargetCache::Clear() {
  kept_.clear();
  text_.clear();
  if (++generation_ == 0) {
    slots_.assign(slots_.size(), Slot{});
    generation_ = 1;
  }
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
  for (std::size_t at = digest & mask; slots_[at].generation == generation_; at = (at + 1) & mask) {
    const Kept& kept = kept_[slots_[at].kept];
    if (kept.digest == digest &&
        std::string_view(text_).substr(kept.keyStart, kept.keyLength) == key) {
      target = TargetOf(kept);
      return true;
    }
  }
  return false;
}

void TargetCache::Keep(std::string_view key, std::uint64_t digest, const LinkTarget& target) {
  if (kept_.size() >= kMaxKept) {
    Clear();
  }
  if ((kept_.size() + 1) * 2 > slots_.size()) {
    // Twice the room, the answers kept put in again under a fresh generation.
    slots_.assign(slots_.size() * 2, Slot{});
    generation_ = 1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      std::size_t at = kept_[i].digest & mask;
      while (slots_[at].generation == generation_) {
        at = (at + 1) & mask;
      }
      slots_[at] = Slot{generation_, static_cast<std::uint32_t>(i)};
    }
  }
  Kept kept{digest,
            static_cast<std::uint32_t>(text_.size()),
            static_cast<std::uint32_t>(key.size()),
            0,
            static_cast<std::uint32_t>(target.path.size()),
            target.listed,
            target.caseListed,
            target.kind,
            target.leavesSite,
            target.folderLink};
  text_.append(key);
  kept.pathStart = static_cast<std::uint32_t>(text_.size());
  text_.append(target.path);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = digest & mask;
  while (slots_[at].generation == generation_) {
    at = (at + 1) & mask;
  }
  slots_[at] = Slot{generation_, static_cast<std::uint32_t>(kept_.size())};
  kept_.push_back(kept);
}

}  // namespace hrefwise::check
