/*
 * Fills nine check boxes from the current settings when the page initialises, and turns their live
 * states into scan options on request. Init also records the window that the reader later asks.
 * The settings must be loaded before Init, because they are copied into the boxes only then; later
 * ticks reach the scan options, and nothing here writes them back to the settings.
 */
#include "hrefwise/setup/search_options_page.h"

#include <array>
#include <cstdint>

#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/search_options_dialog.h"
#include "hrefwise/shell/current_settings.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"

namespace hrefwise::setup {
namespace {

using namespace hrefwise::resources;

// Returned by reference so that Init can assign the pointer.
platform::Dialog*& PageWindow() {
  static platform::Dialog* page = nullptr;
  return page;
}

// The pointer to member lets one loop fill every box. A new box needs a row in the table and its
// own line in ReadSearchOptions.
struct BoxSetting {
  int id;
  std::uint32_t shell::Settings::*field;
};

// In the order the boxes get their stored values.
constexpr std::array<BoxSetting, 9> kBoxes = {{
    {kTagsInScriptsBox, &shell::Settings::step3Chk1},
    {kProtocolNamesInScriptsBox, &shell::Settings::step3Chk2},
    {kSavedFromCommentBox, &shell::Settings::step3Chk3},
    {kRelativePathsBox, &shell::Settings::step3Chk4},
    {kFindReplacementsBox, &shell::Settings::step3Chk5},
    {kDecodeCharactersBox, &shell::Settings::step3Chk6},
    {kAddWebSchemeBox, &shell::Settings::step3Chk7},
    {kAddMailSchemeBox, &shell::Settings::step3Chk8},
    {kModernLinksBox, &shell::Settings::step3Chk9},
}};

}  // namespace

bool SearchOptionsPageProc(platform::Dialog& page, const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageKind::Init: {
      PageWindow() = &page;
      const shell::Settings& settings = shell::CurrentSettings();
      for (const BoxSetting& box : kBoxes) {
        page.CheckButton(box.id, static_cast<int>(settings.*box.field));
      }
      return true;
    }
    case platform::MessageKind::Show:
      if (message.shown) {
        if (platform::Dialog* frame = page.Parent()) {
          frame->EnableControl(kFrameNextButton, true);
          frame->EnableControl(kFramePreviousButton, true);
        }
        page.Update();
        shell::PumpMessages();
      }
      return true;
    default:
      return false;
  }
}

platform::Dialog* SearchOptionsPageWindow() {
  return PageWindow();
}

scan::ScanOptions ReadSearchOptions() {
  scan::ScanOptions options;
  const platform::Dialog* page = PageWindow();
  // Before Init there are no boxes to read, so the defaults of ScanOptions stand.
  if (page == nullptr) {
    return options;
  }
  // Any nonzero button state counts as ticked.
  const auto ticked = [page](int id) { return page->IsButtonChecked(id) != 0; };
  options.tagsInScripts = ticked(kTagsInScriptsBox);
  options.scriptUrls = ticked(kProtocolNamesInScriptsBox);
  options.savedFrom = ticked(kSavedFromCommentBox);
  options.relativePaths = ticked(kRelativePathsBox);
  options.findReplacements = ticked(kFindReplacementsBox);
  options.decode = ticked(kDecodeCharactersBox);
  options.addHttp = ticked(kAddWebSchemeBox);
  options.addMailto = ticked(kAddMailSchemeBox);
  options.modernLinks = ticked(kModernLinksBox);
  return options;
}

}  // namespace hrefwise::setup
