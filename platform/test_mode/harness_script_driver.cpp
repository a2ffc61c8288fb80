/*
 * Turns the script's steps into calls of the page-test API, so a script and a page test act on a
 * dialog by the same code. Clicking, typing and selecting first check that a user could reach the
 * control and answer false if not, which the runner reports as a failed step. Keys, the front
 * window and pictures go to the backend's functions instead.
 */
#include "platform/test_mode/harness_script_driver.h"

#include "platform/dialog.h"
#include "platform/test_mode/backend.h"
#include "platform/testing/test_harness.h"

namespace platform::test_mode {
namespace {

testing::Key HarnessKey(ScriptKey key) {
  switch (key) {
    case ScriptKey::Enter:
      return testing::Key::Enter;
    case ScriptKey::Escape:
      return testing::Key::Escape;
    case ScriptKey::F1:
      return testing::Key::F1;
    case ScriptKey::Tab:
      return testing::Key::Tab;
    case ScriptKey::Space:
      return testing::Key::Space;
    case ScriptKey::Up:
      return testing::Key::Up;
    case ScriptKey::Down:
      return testing::Key::Down;
    case ScriptKey::Left:
      return testing::Key::Left;
    case ScriptKey::Right:
      return testing::Key::Right;
  }
  // Reached only by a value outside the enumerators, since every case above returns.
  return testing::Key::Enter;
}

// A control a user can reach: there, shown and enabled.
bool Usable(Dialog& dialog, int id) {
  // The order matters: HasControl comes first, so the enabled and visible queries run only for a
  // control that exists.
  return dialog.HasControl(id) && dialog.IsControlEnabled(id) &&
         testing::ViewControl(dialog, id).visible;
}

class HarnessScriptDriver final : public ScriptDriver {
 public:
  Dialog* FindDialog(int templateId) override { return testing::FindDialog(templateId); }

  bool Click(Dialog& dialog, int id) override {
    if (!Usable(dialog, id)) {
      return false;
    }
    testing::Click(dialog, id);
    return true;
  }

  bool TypeText(Dialog& dialog, int id, std::string_view text) override {
    if (!Usable(dialog, id)) {
      return false;
    }
    testing::TypeText(dialog, id, text);
    return true;
  }

  bool SelectListItem(Dialog& dialog, int id, int row) override {
    // Valid rows run from 0 to ListCount - 1, so an empty list refuses every row.
    if (!Usable(dialog, id) || row < 0 || row >= dialog.ListCount(id)) {
      return false;
    }
    testing::UserSelectListItems(dialog, id, {row});
    return true;
  }

  bool PressKey(Dialog& dialog, ScriptKey key) override {
    return PressKeyAsKeyboard(dialog, HarnessKey(key));
  }

  void RequestClose(Dialog& dialog) override { testing::RequestClose(dialog); }
  bool IsInFront(Dialog& dialog) override { return IsDialogInFront(dialog); }
  // The test_mode:: qualifier is needed: the bare name would find this member and call itself
  // without end.
  std::string FrontWindowTitle() override { return test_mode::FrontWindowTitle(); }
  bool SaveScreen(const std::string& path) override { return SaveScreenPicture(path); }
};

}  // namespace

std::unique_ptr<ScriptDriver> MakeHarnessScriptDriver() {
  return std::make_unique<HarnessScriptDriver>();
}

}  // namespace platform::test_mode
