// The texts that processing shows: the status line and the log line of each file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hrefwise::rewrite {

inline constexpr std::string_view kProcessingRunning = "Press ESC to stop";
inline constexpr std::string_view kProcessingStopped = "Stopped";
inline constexpr std::string_view kProcessingDoneStart = "Done (";
inline constexpr std::string_view kProcessingDoneOf = " of ";
inline constexpr std::string_view kProcessingDoneEnd = " URL(s) processed successfully)";

inline constexpr std::string_view kProcessingLogStart = "Processing \"";
inline constexpr std::string_view kProcessingLogSize = "\" (";
inline constexpr std::string_view kProcessingLogBytes = " bytes)";
inline constexpr std::string_view kProcessingLogWide = " Unicode)";
inline constexpr std::string_view kProcessingLogNarrow = " ASCII";

// The fatal message of a failed write while rewriting.
inline constexpr std::string_view kDiskWritingError = "Step7: Disk writing error!";

// The status line for `mode`: 0 running, 1 done (`count` of `recordCount` URLs), 2
// stopped; std::nullopt for any other mode, which leaves the line as it is.
std::optional<std::string> ProcessingStatusText(int mode, std::int64_t count = 0,
                                                std::int64_t recordCount = 0);

// The log line of a file about to be rewritten: its path, its size in bytes and whether
// it is UTF-16 text.
std::string ProcessingLogLine(std::string_view path, std::uint64_t size, bool isWide);

}  // namespace hrefwise::rewrite
