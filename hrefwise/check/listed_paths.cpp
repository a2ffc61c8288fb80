#include "hrefwise/check/listed_paths.h"

#include <cstring>

#include "shared/text/document_buffer.h"

namespace hrefwise::check {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;

// The eight bytes of `word` with ASCII A-Z made a-z, every other byte as it is: a byte's
// high bit after adding (0x80 - 'A') tells it is at least 'A', after adding
// (0x80 - 'Z' - 1) that it is above 'Z'; seven-bit sums carry into no other byte.
std::uint64_t FoldWord(std::uint64_t word) {
  const std::uint64_t low = word & ~kHighBits;
  const std::uint64_t atLeastA = low + kOnes * (0x80 - 'A');
  const std::uint64_t aboveZ = low + kOnes * (0x80 - 'Z' - 1);
  const std::uint64_t capitals = atLeastA & ~aboveZ & ~word & kHighBits;
  return word | (capitals >> 2);  // 0x80 >> 2 is the 0x20 between 'A' and 'a'
}

std::uint64_t Stir(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * kMix;
  return h ^ (h >> 29);
}

}  // namespace

std::uint64_t FoldedDigest(std::string_view text) {
  std::uint64_t h = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    h = Stir(h, FoldWord(word));
  }
  if (at < text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, text.size() - at);
    h = Stir(h, FoldWord(word));
  }
  h ^= text.size();
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

ListedPaths::ListedPaths(const setup::FileList& files) : files_(files) {
  const std::size_t count = files.Count();
  std::size_t size = 16;
  while (size < 2 * count) {
    size *= 2;
  }
  slots_.assign(size, 0);
  digests_.resize(count);
  const std::size_t mask = size - 1;
  for (std::size_t file = 0; file < count; ++file) {
    const std::uint64_t digest = FoldedDigest(files.Entry(file));
    digests_[file] = digest;
    std::size_t slot = digest & mask;
    while (slots_[slot] != 0) {
      slot = (slot + 1) & mask;
    }
    slots_[slot] = static_cast<std::uint32_t>(file + 1);
  }
}

void ListedPaths::FindListed(std::string_view path, std::int32_t& listed,
                             std::int32_t& caseListed) const {
  listed = -1;
  caseListed = -1;
  const std::uint64_t digest = FoldedDigest(path);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = digest & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t file = slots_[slot] - 1;
    if (digests_[file] != digest) {
      continue;
    }
    const std::string& entry = files_.Entry(file);
    if (entry == path) {
      listed = static_cast<std::int32_t>(file);
      caseListed = -1;
      return;
    }
    if (caseListed < 0 && shared::text::EqualsNoCase(entry, path)) {
      caseListed = static_cast<std::int32_t>(file);
    }
  }
}

}  // namespace hrefwise::check
