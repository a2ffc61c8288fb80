#include "hrefwise/scan/kept_links.h"

#include <cstring>

namespace hrefwise::scan {
namespace {

std::uint64_t HashOf(std::string_view text) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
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
  return hash ^ (hash >> 32);
}

}  // namespace

std::size_t KeptLinks::SlotOf(std::string_view link) const {
  for (std::size_t at = HashOf(link) & (kSlots - 1);; at = (at + 1) & (kSlots - 1)) {
    const std::uint32_t slot = slots_[at];
    if (slot == kEmpty || LinkOf(answers_[slot - 1]) == link) {
      return at;
    }
  }
}

bool KeptLinks::Find(std::string_view link, std::string& path, std::int32_t& listed) const {
  if (answers_.empty()) {
    return false;
  }
  const std::uint32_t slot = slots_[SlotOf(link)];
  if (slot == kEmpty) {
    return false;
  }
  const Answer& answer = answers_[slot - 1];
  path.assign(texts_, answer.link + answer.linkSize, answer.pathSize);
  listed = answer.listed;
  return true;
}

void KeptLinks::Keep(std::string_view link, std::string_view path, std::int32_t listed) {
  if (answers_.size() >= kMaxKept) {
    Clear();
  }
  if (slots_.empty()) {
    slots_.assign(kSlots, kEmpty);
  }
  const std::size_t at = SlotOf(link);
  Answer answer;
  answer.link = static_cast<std::uint32_t>(texts_.size());
  answer.linkSize = static_cast<std::uint32_t>(link.size());
  answer.pathSize = static_cast<std::uint32_t>(path.size());
  answer.listed = listed;
  texts_.append(link);
  texts_.append(path);
  answers_.push_back(answer);
  slots_[at] = static_cast<std::uint32_t>(answers_.size());
}

void KeptLinks::Clear() {
  if (answers_.empty()) {
    return;
  }
  // The texts' room stays for the next folder, unless a few huge links made it large.
  if (texts_.capacity() > kMaxKept * 256) {
    texts_ = std::string();
  } else {
    texts_.clear();
  }
  answers_.clear();
  std::fill(slots_.begin(), slots_.end(), kEmpty);
}

}  // namespace hrefwise::scan
