#include "shared/hash/file_fingerprint.h"

#include <algorithm>

#include "shared/hash/sha256.h"

namespace shared::hash {

FileFingerprint FingerprintOf(std::string_view bytes) {
  Sha256 hash;
  hash.Update(bytes);
  return FileFingerprint{static_cast<std::int64_t>(bytes.size()), hash.Finish()};
}

FileFingerprint FingerprintOfDocument(const shared::text::DocumentBuffer& document) {
  const std::string& bytes = document.bytes;
  if (!document.swapped) {
    return FingerprintOf(bytes);
  }
  // Swapped back piece by piece: no copy of the whole file.
  Sha256 hash;
  std::array<char, 4096> piece;
  for (std::size_t at = 0; at < bytes.size(); at += piece.size()) {
    const std::size_t length = std::min(piece.size(), bytes.size() - at);
    std::copy_n(bytes.data() + at, length, piece.data());
    shared::text::SwapByteOrder(piece.data(), length);  // pieces are even, so pairs stay whole
    hash.Update(std::string_view(piece.data(), length));
  }
  return FileFingerprint{static_cast<std::int64_t>(bytes.size()), hash.Finish()};
}

}  // namespace shared::hash
