// Plans: the JSON that `scan --json` prints, read back so that `fix --plan` rewrites from
// its records (edited or not) instead of scanning again.
//
// A plan is outside input: reading checks everything that could make the rewriting go
// wrong before anything is written: the shape and types of the members, absolute normal
// paths, a `plan` entry for every file (size at least -1, a SHA-256 of 64 hex digits or
// none exactly for size -1), and records whose places fit their files as a scan of the
// same bytes could have found them (value_place.h): `fileIndex` inside the list, `tagPos`
// -1, -2 or a "<" before the value, the value on a character boundary and inside the
// file, at least one character longer than its opening, whose width it matches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/scan/link_table.h"
#include "shared/fs/file_system.h"

namespace hrefwise::cli {

// A file of the plan as it was at scan time; size -1 and an empty digest when it could
// not be read then.
struct PlanFile {
  std::string path;
  std::int64_t size = -1;
  std::string sha256;  // lower-case hexadecimal
};

struct Plan {
  std::vector<std::string> files;
  scan::LinkTable table;  // the records and saved-from entries, in the plan's order
  std::string status;
  std::vector<PlanFile> entries;  // one per file, in the same order
};

// Reads a plan. On failure returns std::nullopt and says why in `error`.
std::optional<Plan> ReadPlan(std::string_view json, std::string& error);

// True when `bytes` are the file as the plan saw it: the same size and SHA-256.
bool MatchesPlan(const PlanFile& entry, std::string_view bytes);

// Checks the records against the bytes of the files that are still as the plan saw them
// (RecordFitsDocument): character boundaries and widths, the "<" of each tag, the opening
// of each value, and its end where a reading of the value ends it; and that no two records
// of a file share a character. Files that changed are left to be passed over when they are
// processed. Returns an error naming the file of the first record that does not fit, or of
// two that overlap.
std::optional<std::string> CheckRecordsFitFiles(const Plan& plan, shared::fs::FileSystem& files);

}  // namespace hrefwise::cli
