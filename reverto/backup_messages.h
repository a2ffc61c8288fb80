// The texts by which Reverto reports a run, shared by its window and reverto-cli.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reverto/backup_walk.h"

namespace reverto {

// Follows the count of handled backups, written in decimal: "3 backup file(s) ...".
inline constexpr std::string_view kProcessedSuffix = " backup file(s) processed successfully";
inline constexpr std::string_view kSeriousErrorText =
    "There was a serious error during processing! Please check Your disk for errors!";

// Follows the number of failures, in decimal, before their paths.
inline constexpr std::string_view kFailuresSuffix = " failure(s):";
// The window names this many failed paths at most; the count tells how many there were.
inline constexpr std::size_t kFailuresShown = 10;

inline std::string ProcessedMessage(std::int32_t count) {
  return std::to_string(count) + std::string(kProcessedSuffix);
}

// What the window shows after a failed run: the error text, a blank line, the number of
// failures and the first kFailuresShown of their paths, one a line.
inline std::string FailedRunMessage(const BackupWalkResult& run) {
  std::string text(kSeriousErrorText);
  if (run.failures.empty()) {
    return text;
  }
  text += "\n\n";
  text += std::to_string(run.failures.size());
  text += kFailuresSuffix;
  for (std::size_t i = 0; i < run.failures.size() && i < kFailuresShown; ++i) {
    text += '\n';
    text += run.failures[i].path;
  }
  return text;
}

}  // namespace reverto
