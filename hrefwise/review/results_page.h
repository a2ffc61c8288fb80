// The search results page (step 4, dialog 106): the run's link records listed one line
// per group of equal records, two boxes that hide groups by kind, and the controls with
// which the user sets what the rewriter writes for every record of the selected group.
//
// The list is built by a command the page posts to itself when shown, so that the page
// appears first; the fill is bracketed by SetWizardBusy, repaints as lines come (at most
// once an interval of shell::kRefreshInterval) and stops when Esc is pressed. The only
// thing the page changes outside itself is the proposals of records (SetNewText).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "hrefwise/scan/run_model.h"

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::review {

// The notification code of the command that starts the fill (control id 0).
inline constexpr int kStartFillCode = 0xFFFE;

inline constexpr std::string_view kResultsBusyLabel = "Press ESC to stop";
inline constexpr std::string_view kResultsStoppedLabel = "Stopped";
inline constexpr std::string_view kResultsCountLabel = "URLs found: ";

// The page lists and edits the records of `run`'s link table; `run` must outlive the page.
bool ResultsPageProc(platform::Dialog& page, const platform::Message& message, scan::RunModel& run);

// The page window recorded at its initialisation (nullptr before).
platform::Dialog* ResultsPageWindow();

// Rebuilds the list from the link table with the hide boxes' flags.
void FillResultsList();
// Puts the value of the selected group's first record into the edit box and ticks
// "&Use relative path" when its proposal carries the marker.
void ShowSelectedGroup();
// Stores the edit text as the proposal of every record of the selected group.
void ApplyReplacement();

// Per record: the list line of its group, or -1 when it is not listed (hidden, or the
// fill was stopped before it).
const std::vector<std::int32_t>& RecordGroups();
// The widest sideways extent given to the list since its last reset.
std::int32_t ResultsExtent();

}  // namespace hrefwise::review
