/*
 * Moves the link deletion choices between the stored settings, the page's controls and the options
 * the rewriting uses. Once the page is initialised, its controls hold the current choices: nothing
 * here writes them back to the settings, and each read asks the buttons and boxes again. The
 * message procedure passes the init message to Initialise, which applies the settings and then
 * records the page in a shared pointer. The other functions reach the page through that pointer,
 * so before initialisation they do nothing or return defaults.
 */
#include "hrefwise/setup/deletion_options_page.h"

#include <array>
#include <cstdint>
#include <string>

#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/shell/current_settings.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"
#include "platform/dialog_folders.h"
#include "platform/prompts.h"
#include "shared/text/url_text.h"

namespace hrefwise::setup {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kBrowseTitle = "Replace";

// Returns a reference so that Initialise can assign the pointer through it. The pointer does not
// own the page.
platform::Dialog*& PageWindow() {
  static platform::Dialog* page = nullptr;
  return page;
}

// Ties one radio button to its stored flag. `groupFirst` and `groupLast` bound the id range handed
// to CheckRadioButton, so the ids of a group must lie together and in order.
struct RadioSetting {
  int id;
  int groupFirst;
  int groupLast;
  // A pointer to member lets one loop read flags that are separate fields of Settings.
  std::uint32_t shell::Settings::*field;
};

// In the order the stored values are applied: the last 1 of a group wins.
constexpr std::array<RadioSetting, 11> kRadios = {{
    {kTextLeaveRadio, kTextLeaveRadio, kTextEmptyRadio, &shell::Settings::step6Rad1Btn1},
    {kTextConvertRadio, kTextLeaveRadio, kTextEmptyRadio, &shell::Settings::step6Rad1Btn2},
    {kTextEmptyRadio, kTextLeaveRadio, kTextEmptyRadio, &shell::Settings::step6Rad1Btn3},
    {kImageLeaveRadio, kImageLeaveRadio, kImageReplaceRadio, &shell::Settings::step6Rad2Btn1},
    {kImageEmptyRadio, kImageLeaveRadio, kImageReplaceRadio, &shell::Settings::step6Rad2Btn2},
    {kImageReplaceRadio, kImageLeaveRadio, kImageReplaceRadio, &shell::Settings::step6Rad2Btn3},
    {kBackgroundLeaveRadio, kBackgroundLeaveRadio, kBackgroundReplaceRadio,
     &shell::Settings::step6Rad3Btn1},
    {kBackgroundEmptyRadio, kBackgroundLeaveRadio, kBackgroundReplaceRadio,
     &shell::Settings::step6Rad3Btn2},
    {kBackgroundReplaceRadio, kBackgroundLeaveRadio, kBackgroundReplaceRadio,
     &shell::Settings::step6Rad3Btn3},
    {kOtherLeaveRadio, kOtherLeaveRadio, kOtherEmptyRadio, &shell::Settings::step6Rad4Btn1},
    {kOtherEmptyRadio, kOtherLeaveRadio, kOtherEmptyRadio, &shell::Settings::step6Rad4Btn2},
}};

const std::vector<platform::FileFilter>& ImageFilters() {
  static const std::vector<platform::FileFilter> filters = {
      {"Image Files (*.gif, *.jpg, *.png, *.bmp)", "*.gif;*.jpg;*.png"},
      {"All Files (*.*)", "*.*"},
  };
  return filters;
}

// Applies the flags in table order. If step6Rad2Btn1 and step6Rad2Btn3 are both 1, the image group
// first selects "leave" and then "replace", which stays. A group in which no flag is 1 gets no
// selection here.
void Initialise(platform::Dialog& page) {
  const shell::Settings& settings = shell::CurrentSettings();
  for (const RadioSetting& radio : kRadios) {
    if (settings.*radio.field == 1) {
      page.CheckRadioButton(radio.groupFirst, radio.groupLast, radio.id);
    }
  }
  page.CheckButton(kRelativeReplacementsBox, static_cast<int>(settings.step6Chk1));
  page.CheckButton(kMakeBackupsBox, static_cast<int>(settings.step6Chk2));
  const bool image = settings.step6Rad2Btn3 != 0;
  page.EnableControl(kImageUrlEdit, image);
  page.EnableControl(kImageBrowseButton, image);
  const bool background = settings.step6Rad3Btn3 != 0;
  page.EnableControl(kBackgroundUrlEdit, background);
  page.EnableControl(kBackgroundBrowseButton, background);
  // Until this first runs, RefreshReplacementFields and the other users of the pointer return
  // early, even if a command arrives while the controls are being set.
  PageWindow() = &page;
}

// Asks the three buttons in turn and the first checked one decides; with none checked the result
// is `None`, which stays distinct from `Leave`.
rewrite::UrlTreatment ReadUrlGroup(const platform::Dialog& page, int leave, int empty,
                                   int replace) {
  if (page.IsButtonChecked(leave)) {
    return rewrite::UrlTreatment::Leave;
  }
  if (page.IsButtonChecked(empty)) {
    return rewrite::UrlTreatment::MakeEmpty;
  }
  if (page.IsButtonChecked(replace)) {
    return rewrite::UrlTreatment::Replace;
  }
  return rewrite::UrlTreatment::None;
}

}  // namespace

// Returns true for the kinds it handles, including a hide, for which it does nothing else, and
// false for the rest.
bool DeletionOptionsPageProc(platform::Dialog& page, const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageKind::Init:
      Initialise(page);
      return true;
    case platform::MessageKind::Show:
      if (message.shown) {
        page.Update();
        shell::PumpMessages();
      }
      return true;
    case platform::MessageKind::Command:
      // Runs for every command whatever its id, so a click on any radio button updates the boxes
      // without a case of its own.
      RefreshReplacementFields();
      if (message.id == kImageBrowseButton) {
        BrowseReplacementImage(kImageUrlEdit);
      } else if (message.id == kBackgroundBrowseButton) {
        BrowseReplacementImage(kBackgroundUrlEdit);
      }
      return true;
    default:
      return false;
  }
}

platform::Dialog* DeletionOptionsPageWindow() {
  return PageWindow();
}

void RefreshReplacementFields() {
  platform::Dialog* page = PageWindow();
  if (page == nullptr) {
    return;
  }
  const bool image = page->IsButtonChecked(kImageReplaceRadio) != 0;
  page->EnableControl(kImageUrlEdit, image);
  page->EnableControl(kImageBrowseButton, image);
  const bool background = page->IsButtonChecked(kBackgroundReplaceRadio) != 0;
  page->EnableControl(kBackgroundUrlEdit, background);
  page->EnableControl(kBackgroundBrowseButton, background);
}

// `editId` is both the box that receives the URL and part of the key for the remembered folder.
void BrowseReplacementImage(int editId) {
  platform::Dialog* page = PageWindow();
  if (page == nullptr) {
    return;
  }
  platform::OpenFileRequest request;
  request.title = kBrowseTitle;
  request.filters = ImageFilters();
  request.multipleSelection = false;
  // Each of the two Browse buttons remembers its own folder (the results page's Browse,
  // also titled "Replace", its own again).
  const std::string folderKey = "Replace " + std::to_string(editId);
  // The key contains the control's number, so renumbering an edit box makes it look up a different
  // folder.
  request.startFolder = platform::DialogStartFolder(folderKey);
  const std::optional<platform::FileSelection> picked = platform::OpenFileDialog(page, request);
  // Leaving here, before anything is stored, keeps both the remembered folder and the box
  // unchanged.
  if (!picked || picked->names.empty()) {
    return;
  }
  platform::RememberDialogFolder(folderKey, picked->folder);
  page->SetControlText(editId, shared::text::FileUrlOfPath(picked->Paths().front()));
}

// Clears the texts only; the selected buttons and the enabled state of the boxes stay as they are.
void EmptyReplacementUrls() {
  if (platform::Dialog* page = PageWindow()) {
    page->SetControlText(kImageUrlEdit, "");
    page->SetControlText(kBackgroundUrlEdit, "");
  }
}

// Without a page the default-constructed options come back. The URL texts are read whichever
// button is selected: with "leave" checked and text still in the disabled box, `imageUrls` is
// `Leave` while `imageUrl` holds that text, so a caller must go by the treatment first.
rewrite::DeletionOptions ReadDeletionOptions() {
  rewrite::DeletionOptions options;
  const platform::Dialog* page = PageWindow();
  if (page == nullptr) {
    return options;
  }
  if (page->IsButtonChecked(kTextLeaveRadio)) {
    options.textLinks = rewrite::TextLinkTreatment::Leave;
  } else if (page->IsButtonChecked(kTextConvertRadio)) {
    options.textLinks = rewrite::TextLinkTreatment::ConvertToText;
  } else if (page->IsButtonChecked(kTextEmptyRadio)) {
    options.textLinks = rewrite::TextLinkTreatment::MakeEmpty;
  } else {
    options.textLinks = rewrite::TextLinkTreatment::None;
  }
  options.imageUrls = ReadUrlGroup(*page, kImageLeaveRadio, kImageEmptyRadio, kImageReplaceRadio);
  options.imageUrl = page->ControlText(kImageUrlEdit);
  options.backgroundUrls =
      ReadUrlGroup(*page, kBackgroundLeaveRadio, kBackgroundEmptyRadio, kBackgroundReplaceRadio);
  options.backgroundUrl = page->ControlText(kBackgroundUrlEdit);
  if (page->IsButtonChecked(kOtherLeaveRadio)) {
    options.otherUrls = rewrite::OtherUrlTreatment::Leave;
  } else if (page->IsButtonChecked(kOtherEmptyRadio)) {
    options.otherUrls = rewrite::OtherUrlTreatment::MakeEmptyOrDelete;
  } else {
    options.otherUrls = rewrite::OtherUrlTreatment::None;
  }
  options.useRelativePaths = page->IsButtonChecked(kRelativeReplacementsBox) != 0;
  options.makeBackups = page->IsButtonChecked(kMakeBackupsBox) != 0;
  return options;
}

}  // namespace hrefwise::setup
