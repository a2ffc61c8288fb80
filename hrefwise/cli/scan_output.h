// The output of a scan on standard output: the text form (log lines, one line per result
// group, the status line) and the JSON object (file list, saved-from entries, records,
// log, status and the plan naming every file with its size and SHA-256).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/scan/link_table.h"
#include "hrefwise/setup/file_list.h"

namespace hrefwise::cli {

struct PlanEntry {
  std::string path;
  std::int64_t size = -1;  // -1: the file could not be read at scan time
  std::string sha256;      // empty when size is -1
};

// The scan's refusal of too many files as one line of standard error; a plan is held to
// the same limit with the same line.
std::string TooManyFilesLine();

// The log lines, the group lines of the results (both hide boxes off) and the status, each
// made printable (shared/text/printable_text.h): names may hold control characters.
std::string ScanText(const std::vector<std::string>& log, const scan::LinkTable& table,
                     const std::string& status);
// The same text written to `out` as it is made (write errors show in ferror(out)).
void WriteScanText(std::FILE* out, const std::vector<std::string>& log,
                   const scan::LinkTable& table, const std::string& status);

// Writes `line`, made printable, and a line break.
void WriteTextLine(std::FILE* out, std::string_view line);

// Writes the members of the scan's JSON object (without the braces' own object calls,
// so that a caller can add members after them).
class JsonWriter;
void WriteScanMembers(JsonWriter& json, const setup::FileList& files, const scan::LinkTable& table,
                      const std::vector<std::string>& log, const std::string& status,
                      const std::vector<PlanEntry>& plan);

// The whole JSON object of `scan --json`.
std::string ScanJson(const setup::FileList& files, const scan::LinkTable& table,
                     const std::vector<std::string>& log, const std::string& status,
                     const std::vector<PlanEntry>& plan);
// The same object written to `out` in chunks as it is made, never whole in memory.
void WriteScanJson(std::FILE* out, const setup::FileList& files, const scan::LinkTable& table,
                   const std::vector<std::string>& log, const std::string& status,
                   const std::vector<PlanEntry>& plan);

}  // namespace hrefwise::cli
