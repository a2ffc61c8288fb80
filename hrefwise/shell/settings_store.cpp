/*
 * Moves the option values between the user's settings storage, the CurrentSettings record and the
 * controls of the setup pages. Loading opens the storage, reads the fields of kSettingFields over
 * the defaults and replaces CurrentSettings. Saving starts from CurrentSettings, lays the controls
 * of the existing pages over it, hands the fields to the storage and finishes with one Save call.
 * A storage that fails to open or to save ends the program, so callers get no error to handle.
 */
#include "hrefwise/shell/settings_store.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/search_options_dialog.h"
#include "hrefwise/setup/deletion_options_page.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/setup/search_options_page.h"
#include "hrefwise/shell/current_settings.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/dialog.h"
#include "platform/settings_storage.h"

namespace hrefwise::shell {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kOpenKeyFailed = "Main - Unable to open a needed registry key!";
constexpr std::string_view kSetValueFailed = "Main - Unable to set a needed registry value!";

// The fatal box names no store (its texts are the designed ones), so the store and the
// system's reason go to standard error for whoever has to mend it.
[[noreturn]] void FailWith(const platform::SettingsStorage& store, std::string_view text) {
  std::fprintf(stderr, "hrefwise: %s: %s\n", store.Location().c_str(),
               store.FailureReason().c_str());
  // FatalError ends the process at once, so the line is flushed here rather than left to a normal
  // exit.
  std::fflush(stderr);
  FatalError(text);
}

void OpenOrDie(platform::SettingsStorage& store) {
  if (store.Open() != platform::SettingsResult::Ok) {
    FailWith(store, kOpenKeyFailed);
  }
}

}  // namespace

// Starts from the defaults in Settings, so a value the store cannot give keeps its own: an
// unreadable Step3Chk8 stays 1, an unreadable Step3Chk9 stays 0.
Settings ReadSettings(const platform::SettingsStorage& store) {
  Settings settings;
  for (const SettingField& field : kSettingFields) {
    if (const std::optional<std::uint32_t> value = store.Read(field.name)) {
      // The dot binds tighter than .*, so this reads settings.*(field.field), the member that the
      // table row points to.
      settings.*field.field = *value;
    }
  }
  return settings;
}

// Has to run while the page windows still exist. Once the three getters answer null the result is
// just `fallback`, and choices made on the pages since the last load or save are lost.
Settings LiveSettings(const Settings& fallback) {
  Settings settings = fallback;
  if (const platform::Dialog* page = setup::FileListPageWindow()) {
    settings.step2Chk1 = static_cast<std::uint32_t>(page->IsButtonChecked(kIncludeSubfoldersBox));
  }
  if (const platform::Dialog* page = setup::SearchOptionsPageWindow()) {
    const auto box = [page](int id) {
      return static_cast<std::uint32_t>(page->IsButtonChecked(id));
    };
    settings.step3Chk1 = box(kTagsInScriptsBox);
    settings.step3Chk2 = box(kProtocolNamesInScriptsBox);
    settings.step3Chk3 = box(kSavedFromCommentBox);
    settings.step3Chk4 = box(kRelativePathsBox);
    settings.step3Chk5 = box(kFindReplacementsBox);
    settings.step3Chk6 = box(kDecodeCharactersBox);
    settings.step3Chk7 = box(kAddWebSchemeBox);
    settings.step3Chk8 = box(kAddMailSchemeBox);
    settings.step3Chk9 = box(kModernLinksBox);
  }
  if (const platform::Dialog* page = setup::DeletionOptionsPageWindow()) {
    // Folds every nonzero check state to 1, while the check boxes keep the number that
    // IsButtonChecked gives.
    const auto radio = [page](int id) -> std::uint32_t {
      return page->IsButtonChecked(id) != 0 ? 1 : 0;
    };
    settings.step6Rad1Btn1 = radio(kTextLeaveRadio);
    settings.step6Rad1Btn2 = radio(kTextConvertRadio);
    settings.step6Rad1Btn3 = radio(kTextEmptyRadio);
    settings.step6Rad2Btn1 = radio(kImageLeaveRadio);
    settings.step6Rad2Btn2 = radio(kImageEmptyRadio);
    settings.step6Rad2Btn3 = radio(kImageReplaceRadio);
    settings.step6Rad3Btn1 = radio(kBackgroundLeaveRadio);
    settings.step6Rad3Btn2 = radio(kBackgroundEmptyRadio);
    settings.step6Rad3Btn3 = radio(kBackgroundReplaceRadio);
    settings.step6Rad4Btn1 = radio(kOtherLeaveRadio);
    settings.step6Rad4Btn2 = radio(kOtherEmptyRadio);
    settings.step6Chk1 =
        static_cast<std::uint32_t>(page->IsButtonChecked(kRelativeReplacementsBox));
    settings.step6Chk2 = static_cast<std::uint32_t>(page->IsButtonChecked(kMakeBackupsBox));
  }
  return settings;
}

void LoadSettings() {
  const std::unique_ptr<platform::SettingsStorage> store = platform::UserSettingsStorage();
  OpenOrDie(*store);
  CurrentSettings() = ReadSettings(*store);
}

void SaveSettings() {
  const Settings settings = LiveSettings(CurrentSettings());
  const std::unique_ptr<platform::SettingsStorage> store = platform::UserSettingsStorage();
  OpenOrDie(*store);
  for (const SettingField& field : kSettingFields) {
    store->Set(field.name, settings.*field.field);
  }
  // A failure to write shows up only here, not at the Set calls above. FailWith does not return,
  // so the two failure cases need no break.
  switch (store->Save()) {
    case platform::SettingsResult::Ok:
      break;
    case platform::SettingsResult::FolderFailed:
      FailWith(*store, kOpenKeyFailed);
    case platform::SettingsResult::FileFailed:
      FailWith(*store, kSetValueFailed);
  }
  // Reached only after a successful save, so the record in memory is not changed before the
  // storage has taken the values.
  CurrentSettings() = settings;
}

}  // namespace hrefwise::shell
