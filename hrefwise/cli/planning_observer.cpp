#include "hrefwise/cli/planning_observer.h"

#include <algorithm>
#include <array>

#include "hrefwise/cli/sha256.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::cli {

std::string FileSha256Hex(const shared::text::DocumentBuffer& document) {
  if (!document.swapped) {
    return Sha256Hex(document.bytes);
  }
  // Swapped back piece by piece: no copy of the whole file.
  Sha256 hash;
  std::array<char, 4096> piece;
  const std::string& bytes = document.bytes;
  for (std::size_t at = 0; at < bytes.size(); at += piece.size()) {
    const std::size_t length = std::min(piece.size(), bytes.size() - at);
    std::copy_n(bytes.data() + at, length, piece.data());
    shared::text::SwapByteOrder(piece.data(), length);  // pieces are even, so pairs stay whole
    hash.Update(std::string_view(piece.data(), length));
  }
  return HexOf(hash.Finish());
}

void PlanningObserver::DocumentRead(std::int32_t fileIndex,
                                    const shared::text::DocumentBuffer& document) {
  if (!wanted_) {
    return;
  }
  PlanEntry& entry = entries_[static_cast<std::size_t>(fileIndex)];
  entry.size = static_cast<std::int64_t>(document.bytes.size());
  entry.sha256 = FileSha256Hex(document);
}

std::vector<PlanEntry> PlanningObserver::Plan(const std::vector<std::string>& files,
                                              shared::fs::FileSystem& fs) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    PlanEntry& entry = entries_[i];
    entry.path = files[i];
    if (entry.size >= 0) {
      continue;
    }
    std::string bytes;
    if (fs.ReadFile(entry.path, bytes, scan::kMaxScannedFileSize) == shared::fs::ReadStatus::Ok) {
      entry.size = static_cast<std::int64_t>(bytes.size());
      entry.sha256 = Sha256Hex(bytes);
    }
  }
  return entries_;
}

}  // namespace hrefwise::cli
