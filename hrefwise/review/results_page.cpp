/*
 * Drives a page that lists groups of link records and stores a new proposal for the records of the
 * selected group. A message reaches ResultsPageProc, which records the run and then fills the
 * list, loads the edit box from the selected group or applies the box to it. One static PageState
 * ties these steps together, so Init must come first: the fill, the display and the apply do
 * nothing until a page is recorded. A fill rebuilds the group-to-records lists that the other
 * steps index through the item data of the list lines.
 */
#include "hrefwise/review/results_page.h"

#include <string>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/results_dialog.h"
#include "hrefwise/review/new_text.h"
#include "hrefwise/review/replacement_text.h"
#include "hrefwise/review/result_groups.h"
#include "hrefwise/shell/html_file_filters.h"
#include "hrefwise/shell/list_extent.h"
#include "hrefwise/shell/refresh_pacer.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"
#include "platform/dialog_folders.h"
#include "platform/prompts.h"
#include "platform/ui.h"
#include "shared/text/path_style.h"

namespace hrefwise::review {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kBrowseTitle = "Replace";
// The controls that edit the selected group, usable only while the list has lines.
constexpr int kEditingControls[] = {kBrowseButton, kDoNotChangeButton, kReplacementEdit,
                                    kApplyButton, kUseRelativePathBox};

// Init replaces the whole state, so nothing from an earlier page carries over. The group vectors
// describe the list as last filled and stay unchanged when a proposal is applied.
struct PageState {
  platform::Dialog* page = nullptr;
  scan::RunModel* run = nullptr;  // the frame's, given with every message
  std::vector<std::int32_t> recordGroup;
  // The records of each listed group, in table order.
  std::vector<std::vector<std::int32_t>> groupRecords;
  bool hideDelete = false;
  bool hideReplace = false;
  std::int32_t widestExtent = 0;
  // The edit box holds text of the user's interface, which cannot carry every byte a
  // document may hold. What the page put there last is remembered with the form the box
  // shows it in, so that an unchanged box gives back the exact bytes.
  std::string editBytes;
  std::string editShown;
};

PageState& State() {
  static PageState state;
  return state;
}

// Usable only after ResultsPageProc has stored the run, since the pointer is followed without a
// check.
const scan::LinkTable& Table() {
  return State().run->table();
}

scan::LinkTable& EditTable() {
  return State().run->EditTable();
}

// Empty text means reset, not an empty line: it clears the remembered width and the list's own
// extent together. Other text goes to WidenListExtent along with the width remembered so far.
void UpdateResultsExtent(platform::Dialog& page, std::string_view text) {
  PageState& state = State();
  if (text.empty()) {
    state.widestExtent = 0;
    page.ListSetHorizontalExtent(kResultsList, 0);
    return;
  }
  shell::WidenListExtent(page, kResultsList, text, state.widestExtent);
}

// The text is read back after it is set because the control may show it in another form. Both
// forms are kept so that EditText can tell an untouched box from an edited one.
void SetEditText(platform::Dialog& page, std::string_view text) {
  PageState& state = State();
  page.SetControlText(kReplacementEdit, text);
  state.editBytes = std::string(text);
  state.editShown = page.ControlText(kReplacementEdit);
}

// With the byte text caf\xE9.htm put in the box and not edited, the control still returns what was
// remembered as shown, so the original bytes are returned and not the converted text.
std::string EditText(const platform::Dialog& page) {
  const PageState& state = State();
  std::string shown = page.ControlText(kReplacementEdit);
  return shown == state.editShown ? state.editBytes : shown;
}

// The group of the selected line, or -1 when no listed group is selected.
std::int32_t SelectedGroup(const platform::Dialog& page) {
  const int line = page.ListSelection(kResultsList);
  if (line < 0) {
    return -1;
  }
  // The group number is taken from the item data, and the range check keeps it a valid index into
  // groupRecords.
  const std::int64_t group = page.ListItemData(kResultsList, line);
  if (group < 0 || group >= static_cast<std::int64_t>(State().groupRecords.size())) {
    return -1;
  }
  return static_cast<std::int32_t>(group);
}

void Browse(platform::Dialog& page) {
  platform::OpenFileRequest request;
  request.title = kBrowseTitle;
  request.filters = shell::HtmlRelatedFileFilters();
  request.multipleSelection = false;
  request.startFolder = platform::DialogStartFolder(kBrowseTitle);
  const std::optional<platform::FileSelection> picked = platform::OpenFileDialog(&page, request);
  if (!picked || picked->names.empty()) {
    return;
  }
  // The folder is remembered under the same key that DialogStartFolder was given above, so the
  // next browse can start there. A cancelled dialog returns before this and leaves the folder, the
  // box and the proposals alone.
  platform::RememberDialogFolder(kBrowseTitle, picked->folder);
  SetEditText(page, BrowsedFileText(picked->Paths().front(), shared::text::NativePathStyle()));
  // ApplyReplacement reads both the edit box and the tick, so both must be set before it runs.
  page.CheckButton(kUseRelativePathBox, 1);
  ApplyReplacement();
}

void DoNotChange(platform::Dialog& page) {
  const std::int32_t group = SelectedGroup(page);
  if (group < 0 || State().groupRecords[static_cast<std::size_t>(group)].empty()) {
    return;
  }
  const std::int32_t first = State().groupRecords[static_cast<std::size_t>(group)].front();
  SetEditText(page, Table().record(first).foundText());
  ApplyReplacement();
}

}  // namespace

bool ResultsPageProc(platform::Dialog& page, const platform::Message& message,
                     scan::RunModel& run) {
  PageState& state = State();
  state.run = &run;
  switch (message.kind) {
    case platform::MessageKind::Init:
      state = PageState();
      state.page = &page;
      // The reset above also cleared the run stored on entry, so it has to be set again.
      state.run = &run;
      return true;
    case platform::MessageKind::Show:
      if (message.shown) {
        page.Update();
        shell::PumpMessages();
        page.PostCommand(0, kStartFillCode);
      }
      return true;
    case platform::MessageKind::Command:
      if (message.id == 0 && message.code == kStartFillCode) {
        shell::PumpMessages();
        // Init cleared both flags, so they are read from the boxes before the first fill, and
        // again whenever the page is shown.
        state.hideDelete = page.IsButtonChecked(kHideDeleteBox) != 0;
        state.hideReplace = page.IsButtonChecked(kHideReplaceBox) != 0;
        FillResultsList();
        ShowSelectedGroup();
        if (platform::Dialog* frame = page.Parent()) {
          frame->EnableControl(kFrameNextButton, true);
        }
        return true;
      }
      switch (message.id) {
        case kHideDeleteBox:
          state.hideDelete = page.IsButtonChecked(kHideDeleteBox) != 0;
          FillResultsList();
          ShowSelectedGroup();
          break;
        case kHideReplaceBox:
          state.hideReplace = page.IsButtonChecked(kHideReplaceBox) != 0;
          FillResultsList();
          ShowSelectedGroup();
          break;
        case kResultsList:
          if (message.code == platform::kSelChange) {
            ShowSelectedGroup();
          }
          break;
        case kBrowseButton:
          Browse(page);
          break;
        case kDoNotChangeButton:
          DoNotChange(page);
          break;
        // A click on the box applies at once, with the edit text as it stands and the new state of
        // the tick.
        case kUseRelativePathBox:
        case kApplyButton:
          ApplyReplacement();
          break;
        default:
          break;
      }
      return true;
    default:
      return false;
  }
}

platform::Dialog* ResultsPageWindow() {
  return State().page;
}

void FillResultsList() {
  PageState& state = State();
  if (state.page == nullptr) {
    return;
  }
  platform::Dialog& page = *state.page;
  platform::SetCursorShape(platform::CursorShape::Wait);
  shell::SetWizardBusy(0);
  bool stopped = false;
  page.SetControlText(kResultsLabel, kResultsBusyLabel);
  page.ListReset(kResultsList);
  UpdateResultsExtent(page, "");
  page.Update();

  // The grouping itself is quick; the lines are what the user waits for and may stop.
  // A big scan gives a hundred thousand lines and more: the list is repainted and Esc
  // (whose poll paints what changed) is looked for once an interval, the first time
  // after the first line.
  ResultGrouping grouping = GroupResults(Table(), state.hideDelete, state.hideReplace);
  shell::RefreshPacer repaint;
  shell::RefreshPacer escapePoll;
  std::size_t lines = 0;
  for (const ResultGroup& group : grouping.groups) {
    const int index = page.ListAdd(kResultsList, group.line);
    // Groups are added in order from 0, so the running line count is also the group number.
    page.ListSetItemData(kResultsList, index, static_cast<std::int64_t>(lines));
    UpdateResultsExtent(page, group.line);
    if (repaint.Due()) {
      page.Update();
    }
    // Counted before the poll, so a stop keeps the line just added and its records.
    ++lines;
    if (escapePoll.Due() && shell::PollEscape() == 1) {
      stopped = true;
      shell::PollEscape();
      break;
    }
  }
  // Records of the groups that were never listed are not listed themselves.
  state.groupRecords.assign(lines, {});
  state.recordGroup = std::move(grouping.recordGroup);
  // Cuts the grouping down to the lines really added. If Esc stops the fill after one line, groups
  // {0, 1, 2, 2} become {0, -1, -1, -1} and only record 0 is kept. Records are appended in rising
  // order, so front() is the group's first record.
  for (std::size_t i = 0; i < state.recordGroup.size(); ++i) {
    std::int32_t& group = state.recordGroup[i];
    if (group >= static_cast<std::int32_t>(lines)) {
      group = -1;
    } else if (group >= 0) {
      state.groupRecords[static_cast<std::size_t>(group)].push_back(static_cast<std::int32_t>(i));
    }
  }

  // The callers in this page follow with ShowSelectedGroup, which loads the edit box for this
  // line.
  page.ListSetSelection(kResultsList, 0);
  page.SetControlText(kResultsLabel, stopped
                                         ? std::string(kResultsStoppedLabel)
                                         : std::string(kResultsCountLabel) + std::to_string(lines));
  shell::SetWizardBusy(1);
  // Set after the busy state has ended, so that the content of the list decides whether the
  // editing controls are usable.
  const bool any = page.ListCount(kResultsList) > 0;
  for (const int id : kEditingControls) {
    page.EnableControl(id, any);
  }
  platform::SetCursorShape(platform::CursorShape::Arrow);
}

void ShowSelectedGroup() {
  PageState& state = State();
  if (state.page == nullptr) {
    return;
  }
  const std::int32_t group = SelectedGroup(*state.page);
  if (group < 0 || state.groupRecords[static_cast<std::size_t>(group)].empty()) {
    return;
  }
  const scan::LinkRecord& first =
      Table().record(state.groupRecords[static_cast<std::size_t>(group)].front());
  const NewTextParts parts = ParseNewText(first.newText());
  SetEditText(*state.page, parts.value);
  state.page->CheckButton(kUseRelativePathBox, parts.marker ? 1 : 0);
}

void ApplyReplacement() {
  PageState& state = State();
  if (state.page == nullptr) {
    return;
  }
  platform::Dialog& page = *state.page;
  platform::SetCursorShape(platform::CursorShape::Wait);
  const int line = page.ListSelection(kResultsList);
  const std::int32_t group = SelectedGroup(page);
  if (group < 0) {
    // Without a selected line there is no group to change (and never the unlisted one).
    platform::SetCursorShape(platform::CursorShape::Arrow);
    return;
  }
  // Read once before the loop, so each member is given the same text.
  const std::string editText = EditText(page);
  const shared::text::PathStyle style = shared::text::NativePathStyle();
  const std::vector<std::int32_t>& members = state.groupRecords[static_cast<std::size_t>(group)];
  for (const std::int32_t record : members) {
    const bool relativeWanted = page.IsButtonChecked(kUseRelativePathBox) != 0;
    if (!(relativeWanted && TakesRelativeMarker(editText, style))) {
      page.CheckButton(kUseRelativePathBox, 0);
    }
    // Each record's old proposal is passed in because its quotes carry over: "" given img/a.gif
    // becomes "img/a.gif" with the quotes, and clearing the text gives "" again.
    SetNewText(EditTable(), record,
               ReplacementNewText(Table().record(record).newText(), editText, relativeWanted, style));
  }
  if (members.empty()) {
    platform::SetCursorShape(platform::CursorShape::Arrow);
    return;
  }

  const int top = page.ListTopIndex(kResultsList);
  // Built from the last member, so the found text may change its letter case: a group of
  // Img/Logo.gif and img/logo.GIF now shows the second spelling.
  const std::string text =
      GroupLineText(Table().record(members.back()), static_cast<std::int32_t>(members.size()));
  page.ListDelete(kResultsList, line);
  page.ListInsert(kResultsList, line, text);
  // The inserted line is a new item, so the group number must be attached again or SelectedGroup
  // could not find the group. The scroll position and selection are then put back, so the user
  // stays on the same line.
  page.ListSetItemData(kResultsList, line, group);
  page.ListSetTopIndex(kResultsList, top);
  page.ListSetSelection(kResultsList, line);

  // The remembered width only grows while lines are added, so after a replacement it is reset and
  // measured over the whole list, in case the old line was the widest.
  UpdateResultsExtent(page, "");
  const int count = page.ListCount(kResultsList);
  for (int i = 0; i < count; ++i) {
    UpdateResultsExtent(page, page.ListText(kResultsList, i));
  }
  platform::SetCursorShape(platform::CursorShape::Arrow);
}

// Empty until the first fill. The reference is to the page's own vector, whose content the next
// fill or Init replaces.
const std::vector<std::int32_t>& RecordGroups() {
  return State().recordGroup;
}

std::int32_t ResultsExtent() {
  return State().widestExtent;
}

}  // namespace hrefwise::review
