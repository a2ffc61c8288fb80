// Pass one of the scan: the "saved from url" comments that browsers write into pages they
// save. The address of the first such comment of every HTML page of the file list
// becomes a saved-from entry of the link table, so that absolute links to those pages can
// be turned into links to the local copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/scan/file_kind.h"
#include "hrefwise/scan/scan_options.h"

namespace hrefwise::scan {

inline constexpr std::string_view kSavedFromHeader = ">> Searching for \"saved from url\"...";
inline constexpr std::string_view kSavedFromFound = ", saved from \"";
inline constexpr std::string_view kSavedFromMissing = ", no \"saved from url\" was found";
inline constexpr std::string_view kSavedFromAttribute = "saved from url";

inline constexpr int kPassDone = 0;
inline constexpr int kPassStopped = 255;

// The address of the first "saved from url" comment of `document` (decoded with the
// decode option), or false when it has none.
bool SavedFromAddressOf(const shared::text::DocumentBuffer& document, const ScanOptions& options,
                        std::string& address);

// Examines every page of the file list in order (on context.jobs workers), logging one
// line per page that could be read. Returns kPassDone, or kPassStopped when Esc was
// reported: the entries and lines of the files before the one the pass had come to stay.
int FindSavedFromUrls(const ScanContext& context);

}  // namespace hrefwise::scan
