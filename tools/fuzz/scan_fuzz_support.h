// What the fuzz targets that run the scan share: the check that names a broken promise,
// an observer that takes every report and never stops, and the search options from the
// bits of one input byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hrefwise/scan/scan_driver.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::fuzz {

// Ends the run with the broken promise named, so that a crash report says which.
inline void Check(bool condition, const char* promise) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
  }
}

class QuietObserver final : public scan::ScanObserver {
 public:
  void AddLogLine(const std::string&) override {}
  void SetFileProgress(std::int32_t, std::int32_t) override {}
  void SetStepProgress(std::int32_t, std::int32_t) override {}
  bool PollEscape() override { return false; }
};

// Each bit of `bits` turns one search option away from its default.
inline scan::ScanOptions ScanOptionsOf(unsigned char bits) {
  scan::ScanOptions options;
  options.tagsInScripts = (bits & 1) != 0;
  options.scriptUrls = (bits & 2) == 0;
  options.savedFrom = (bits & 4) == 0;
  options.relativePaths = (bits & 8) == 0;
  options.findReplacements = (bits & 16) == 0;
  options.decode = (bits & 32) == 0;
  options.addHttp = (bits & 64) == 0;
  options.addMailto = (bits & 128) == 0;
  return options;
}

// The bytes as UTF-16 of either byte order, one unit per byte, with its byte-order mark.
inline std::string Utf16(std::string_view bytes, bool bigEndian) {
  std::string wide = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (char ch : bytes) {
    wide.push_back(bigEndian ? '\0' : ch);
    wide.push_back(bigEndian ? ch : '\0');
  }
  return wide;
}

}  // namespace hrefwise::fuzz
