// Pass one of the scan: the "saved from url" comments that browsers write into pages they
// save. The address of the first such comment of every HTML page of the file list
// becomes a saved-from entry of the link table, so that absolute links to those pages can
// be turned into links to the local copies.
#pragma once

#include <cstdint>
#include <string_view>

#include "hrefwise/scan/scan_options.h"

namespace hrefwise::scan {

inline constexpr std::string_view kSavedFromHeader = ">> Searching for \"saved from url\"...";
inline constexpr std::string_view kSavedFromFound = ", saved from \"";
inline constexpr std::string_view kSavedFromMissing = ", no \"saved from url\" was found";
inline constexpr std::string_view kSavedFromAttribute = "saved from url";

inline constexpr int kPassDone = 0;
inline constexpr int kPassStopped = 255;

// True for the extensions of HTML pages ("htm", "html", "shtml", any ASCII case).
bool IsPageExtension(std::string_view ext);

// Examines every page of the file list in order, logging one line per page that could
// be read. Returns kPassDone, or kPassStopped when Esc was reported after a page (the
// entries made so far stay).
int FindSavedFromUrls(const ScanContext& context);

}  // namespace hrefwise::scan
