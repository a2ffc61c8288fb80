// What identifies the bytes of a file as they were read: their count and SHA-256.
//
// The scan notes each file's fingerprint; processing rewrites a file only when the bytes
// it reads under its lock have the same one, so that a rewrite never applies positions
// found in other bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shared/text/document_buffer.h"

namespace shared::hash {

struct FileFingerprint {
  std::int64_t size = -1;  // -1: the file was not read
  std::array<std::uint8_t, 32> sha256{};

  bool Known() const { return size >= 0; }
  bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of a file's bytes as they are on disk.
FileFingerprint FingerprintOf(std::string_view bytes);

// The fingerprint of the file a document was loaded from: a byte-swapped UTF-16 document
// is hashed in the file's own byte order again.
FileFingerprint FingerprintOfDocument(const shared::text::DocumentBuffer& document);

}  // namespace shared::hash
