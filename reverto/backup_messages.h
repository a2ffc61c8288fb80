// The texts by which Reverto reports a run, shared by its window and reverto-cli.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reverto {

// Follows the count of handled backups, written in decimal: "3 backup file(s) ...".
inline constexpr std::string_view kProcessedSuffix = " backup file(s) processed successfully";
inline constexpr std::string_view kSeriousErrorText =
    "There was a serious error during processing! Please check Your disk for errors!";

inline std::string ProcessedMessage(std::int32_t count) {
  return std::to_string(count) + std::string(kProcessedSuffix);
}

}  // namespace reverto
