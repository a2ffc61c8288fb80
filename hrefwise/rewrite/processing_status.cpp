/*
 * Joins the header's fixed text pieces with the numbers and path given, touching no window, so the
 * page and its tests can share the wording.
 */
#include "hrefwise/rewrite/processing_status.h"

namespace hrefwise::rewrite {

std::optional<std::string> ProcessingStatusText(int mode, std::int64_t count,
                                                std::int64_t recordCount) {
  switch (mode) {
    case 0:
      return std::string(kProcessingRunning);
    // Counts matter only here: 3 of 5 gives "Done (3 of 5 URL(s) processed successfully)".
    case 1: {
      std::string text(kProcessingDoneStart);
      text += std::to_string(count);
      text += kProcessingDoneOf;
      text += std::to_string(recordCount);
      text += kProcessingDoneEnd;
      return text;
    }
    case 2:
      return std::string(kProcessingStopped);
    default:
      return std::nullopt;
  }
}

// A narrow a.htm of 24 bytes gives: Processing "a.htm" (24 bytes) ASCII.
std::string ProcessingLogLine(std::string_view path, std::uint64_t size, bool isWide) {
  std::string line(kProcessingLogStart);
  line += path;
  line += kProcessingLogSize;
  line += std::to_string(size);
  line += kProcessingLogBytes;
  line += isWide ? kProcessingLogWide : kProcessingLogNarrow;
  return line;
}

}  // namespace hrefwise::rewrite
