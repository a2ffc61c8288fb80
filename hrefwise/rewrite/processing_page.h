// The processing page (step 6, dialog 107): when shown it rewrites every listed document
// from the run's link table and the link deletion options, keeping backups when asked,
// with a log line per file rewritten, a progress bar and a status line. Esc asks whether
// to cancel. Afterwards the frame's Next button, captioned "&Start over", leads back to
// the first step.
//
// The run starts from a command the page posts to itself when shown, so that the page
// is painted first. Files are rewritten by workers side by side (process_files.h) while
// the page, on its own thread, takes their results in file order: it repaints after a
// log line and polls Esc after a file (each at most once an interval of
// shell::kRefreshInterval, so that thousands of small files are not slowed down by the
// window), and while it waits for a file it repaints and pumps messages every 25 ms, so
// that the window answers even behind one huge page. While the cancel question is open
// no new file is started; on Yes the files being written are finished, and the workers
// have ended before the busy state (SetWizardBusy) does or a fatal error is shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "hrefwise/scan/run_model.h"

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::rewrite {

// The notification code of the command that starts the run (control id 0).
inline constexpr int kStartProcessingCode = 0xFFFD;

inline constexpr std::string_view kStartOverCaption = "&Start over";
inline constexpr std::string_view kCancelQuestion =
    "There are still some files to be processed, are you sure you want to cancel?";

// The page rewrites the files of `run`'s list from its link table; `run` must outlive
// the page.
bool ProcessingPageProc(platform::Dialog& page, const platform::Message& message,
                        scan::RunModel& run);

// 0 "Press ESC to stop", 1 "Done (<count> of <records> URL(s) processed successfully)",
// 2 "Stopped"; other modes change nothing.
void SetProcessingStatus(platform::Dialog& page, int mode, std::int64_t count = 0);
// The bar: range 0..count, position index + 1.
void SetProcessingProgress(platform::Dialog& page, std::int32_t index, std::int32_t count);
// Appends a log line, scrolls it into view and widens the sideways scroll range to the
// line's width + 180 pixels when that is more than any before.
void AddProcessingLog(platform::Dialog& page, std::string_view text);

}  // namespace hrefwise::rewrite
