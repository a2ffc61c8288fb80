// The scan page (step 3, dialog 105): each time it is shown it empties the run's link
// table and scans every file of the run's file list, showing a log, two progress bars and a
// status line, and stops when the user presses Esc. Afterwards Previous is usable, and
// Next when the scan ran to its end and made records.
//
// The scan runs inside the handler of a command that the page posts to itself when it is
// shown, so that the page is painted first; the log and progress calls repaint the page
// and pump messages (once an interval of shell::kRefreshInterval, however often they
// come), and each pass is bracketed by SetWizardBusy.
#pragma once

#include <cstdint>
#include <string_view>

#include "hrefwise/scan/link_table.h"
#include "hrefwise/scan/run_model.h"
#include "hrefwise/scan/scan_options.h"

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::scan {

// The notification code of the command that starts the scan (control id 0).
inline constexpr int kStartScanCode = 0xFFFF;

// The page scans `run`'s file list into its link table, which it empties whenever it is
// shown; `run` must outlive the page.
bool ScanPageProc(platform::Dialog& page, const platform::Message& message, RunModel& run);

// The search options page's boxes as the scan reads them (its defaults when the page
// does not exist).
ScanOptions ReadScanOptions();

// ---- the page's display, which the scan reports to

// Appends a line to the log and widens the sideways scroll range to the line's width +
// 180 pixels when that is more than LogExtent; when the refresh interval has passed, it
// scrolls the last line into view (the caret line), repaints the page and pumps messages.
// The scan brings the last line into view when each pass ends.
void AddLogLine(platform::Dialog& page, std::string_view text);
// The overall bar: range 0..count, position index + 1; repaints and pumps when due.
void SetFileProgress(platform::Dialog& page, std::int32_t index, std::int32_t count);
// The per-file bar: range 0..steps - 1, position step; repaints and pumps when due.
void SetStepProgress(platform::Dialog& page, std::int32_t step, std::int32_t steps);
// 0 "Press ESC to stop", 1 "Done (...)" over the run's table and file list, 2 "Stopped";
// other modes change nothing.
void SetScanStatus(platform::Dialog& page, int mode);
// The widest log line seen since the page was last shown, in pixels plus the margin.
std::int32_t LogExtent();

}  // namespace hrefwise::scan
