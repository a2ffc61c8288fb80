#include "hrefwise/scan/text_arena.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace hrefwise::scan {
namespace {

constexpr std::size_t kFirstBlock = std::size_t{16} << 10;
constexpr std::size_t kLargestBlock = std::size_t{1} << 20;
constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);

std::size_t HashOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

}  // namespace

const char* TextArena::Store(std::string_view text) {
  if (text.empty()) {
    return kEmptyStoredText;
  }
  if (text.size() > UINT32_MAX) {
    throw std::length_error("a link text longer than 4 GB");
  }
  return sharing_ == Sharing::EqualTextsOnce ? Shared(text) : Append(text);
}

const char* TextArena::Append(std::string_view text) {
  const std::size_t need = kLengthBytes + text.size();
  if (need > room_) {
    // A text that would waste most of a block gets a block of its own, and the block
    // being filled stays the one to fill.
    const bool alone = need > kLargestBlock / 4;
    std::size_t size = need;
    if (!alone) {
      nextBlock_ = std::clamp(nextBlock_ * 2, kFirstBlock, kLargestBlock);
      size = std::max(nextBlock_, need);
    }
    auto block = std::make_unique<char[]>(size);
    char* start = block.get();
    reserved_ += size;
    if (alone) {
      // Kept before the block being filled, so that the last block stays that one.
      blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(block));
      const auto length = static_cast<std::uint32_t>(text.size());
      std::memcpy(start, &length, kLengthBytes);
      std::memcpy(start + kLengthBytes, text.data(), text.size());
      return start;
    }
    blocks_.push_back(std::move(block));
    free_ = start;
    room_ = size;
  }
  char* stored = free_;
  const auto length = static_cast<std::uint32_t>(text.size());
  std::memcpy(stored, &length, kLengthBytes);
  // The text may lie in this arena; it never overlaps the free room.
  std::memcpy(stored + kLengthBytes, text.data(), text.size());
  free_ += need;
  room_ -= need;
  return stored;
}

const char* TextArena::Shared(std::string_view text) {
  if ((used_ + 1) * 8 > slots_.size() * 5) {
    GrowSlots();
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = HashOf(text) & mask;; slot = (slot + 1) & mask) {
    const char* stored = slots_[slot];
    if (stored == nullptr) {
      stored = Append(text);
      slots_[slot] = stored;
      ++used_;
      return stored;
    }
    if (StoredText(stored) == text) {
      return stored;
    }
  }
}

void TextArena::GrowSlots() {
  std::vector<const char*> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, nullptr);
  const std::size_t mask = slots_.size() - 1;
  for (const char* stored : old) {
    if (stored == nullptr) {
      continue;
    }
    std::size_t slot = HashOf(StoredText(stored)) & mask;
    while (slots_[slot] != nullptr) {
      slot = (slot + 1) & mask;
    }
    slots_[slot] = stored;
  }
}

void TextArena::Clear() {
  slots_.clear();
  used_ = 0;
  if (sharing_ == Sharing::Plain && free_ != nullptr) {
    // The last block is the one being filled: start it again.
    std::unique_ptr<char[]> last = std::move(blocks_.back());
    const std::size_t size = static_cast<std::size_t>(free_ - last.get()) + room_;
    blocks_.clear();
    free_ = last.get();
    room_ = size;
    reserved_ = size;
    blocks_.push_back(std::move(last));
    return;
  }
  blocks_.clear();
  free_ = nullptr;
  room_ = 0;
  nextBlock_ = 0;
  reserved_ = 0;
}

}  // namespace hrefwise::scan
