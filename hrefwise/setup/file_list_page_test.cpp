/*
 * Drives the file list page inside the wizard frame with scripted dialogs, and checks that the
 * list box, count label, buttons, focus and scroll extent follow the run's list. Tests work inside
 * RunOnPage: they queue the answer a prompt will get, click the button that opens it, and read the
 * page afterwards. Shown also compares the box with the run's list whenever it reads the entries.
 * Folder adds list real files below the site folder, through a wrapping file system where a test
 * must act in the middle of a walk or choose the order of a listing.
 */
#include "hrefwise/setup/file_list_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/setup/setup_page_test_support.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"
#include "shared/fs/file_system.h"

namespace hrefwise::setup {
namespace {

using namespace hrefwise::resources;
using platform::FileSelection;
using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using platform::testing::UserSelectListItems;
using shell::testing::ListLines;

constexpr int kExtentMargin = 180;

// Folder adds list folders relative to the site folder, which the test makes the working
// folder, and file selections come from a short made-up folder: the list then shows
// short paths, as the picked files need not exist for the page.
class FileListPageTest : public testing::SetupPageTest {
 protected:
  // The old working folder is saved in the initialiser, before the body changes it.
  FileListPageTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(site_.Path());
  }
  // Runs before the base class is destroyed, so the process has left the site folder by then;
  // Windows does not delete a folder that is some process's working folder. The working folder
  // belongs to the whole process, so the next test would otherwise start in the wrong place.
  ~FileListPageTest() override { std::filesystem::current_path(previous_); }

  // Runs `body` on step 1 with the page.
  void RunOnPage(const std::function<void(platform::Dialog& frame, platform::Dialog& page)>& body) {
    RunOnStep(shell::kFileListStep, [&](platform::Dialog& frame) {
      body(frame, *shell::StepPageWindow(shell::kFileListStep));
    });
  }

  // The answer must be queued before the click, because the click opens the dialog and takes the
  // answer at once.
  void AddFiles(platform::Dialog& page, FileSelection selection) {
    prompts_.fileAnswers.push_back(std::move(selection));
    Click(page, kAddFilesButton);
  }

  void AddFolder(platform::Dialog& page, const std::string& folder, bool subfolders) {
    // A click toggles the box, so it is clicked only when its state differs from the wanted one.
    if ((page.IsButtonChecked(kIncludeSubfoldersBox) != 0) != subfolders) {
      Click(page, kIncludeSubfoldersBox);
    }
    prompts_.folderAnswers.push_back(folder);
    Click(page, kAddFoldersButton);
  }

  // The list box's entries, which must be the list's own.
  static std::vector<std::string> Shown(platform::Dialog& page) {
    // EXPECT rather than ASSERT, since a googletest ASSERT can only stand in a function that
    // returns void. A mismatch is reported and the box's entries are still returned.
    std::vector<std::string> entries = ListLines(page, kFileListBox);
    EXPECT_EQ(entries, shell::WizardRun()->files().Entries());
    return entries;
  }

  // A path written with '/' in the system's own form.
  static std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', kSeparator);
    return path;
  }
  // A file or folder of the site, as the folder adds name it.
  static std::string Site(const std::string& relative) { return Native(relative); }
  // A file picked in the made-up folder kPicked.
  static std::string Picked(const std::string& name) {
    // On a POSIX system "a.htm" becomes "/d/a.htm", on Windows "\d\a.htm".
    return std::string(kPicked) + kSeparator + name;
  }
  static constexpr char kSeparator = shared::fs::kNativeSeparators[0];
  static constexpr const char* kPicked = kSeparator == '/' ? "/d" : "\\d";
  static constexpr const char* kRoot = kSeparator == '/' ? "/" : "\\";

 private:
  std::filesystem::path previous_;
};

// The states that follow from the number of entries alone.
void ExpectCountStates(platform::Dialog& frame, platform::Dialog& page, int count) {
  // A count of 0 must disable Next, Remove and Remove all, and any higher count must enable them.
  // Previous and the add controls are expected enabled at every count, so the helper holds only
  // while no add is running.
  EXPECT_EQ(page.ControlText(kFilesAddedLabel), "File(s) added: " + std::to_string(count));
  EXPECT_EQ(frame.IsControlEnabled(kFrameNextButton), count > 0);
  EXPECT_EQ(page.IsControlEnabled(kRemoveButton), count > 0);
  EXPECT_EQ(page.IsControlEnabled(kRemoveAllButton), count > 0);
  EXPECT_TRUE(frame.IsControlEnabled(kFramePreviousButton));
  EXPECT_TRUE(page.IsControlEnabled(kAddFilesButton));
  EXPECT_TRUE(page.IsControlEnabled(kAddFoldersButton));
  EXPECT_TRUE(page.IsControlEnabled(kIncludeSubfoldersBox));
}

TEST_F(FileListPageTest, AnEmptyListShownLeavesOnlyTheAddButtonsAndPrevious) {
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    ExpectCountStates(frame, page, 0);
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), 0);
    // The box takes its first state from the settings when the page is initialised.
    EXPECT_EQ(page.IsButtonChecked(kIncludeSubfoldersBox), 1);  // "Step2Chk1" defaults to 1
  });
}

TEST_F(FileListPageTest, AddFilesAsksWithItsTitleAndFiltersAndAddsTheSelectionInOrder) {
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    // The names are deliberately out of alphabetical order, so a list that sorted them would fail
    // the check below.
    AddFiles(page, {kPicked, {"b.htm", "a.css", "x", "c.js"}});
    ASSERT_EQ(prompts_.fileDialogs.size(), 1u);
    // Used only before the next dialog is recorded, since growing the container could move its
    // elements.
    const ScriptedPrompts::FileDialogCall& call = prompts_.fileDialogs[0];
    EXPECT_EQ(call.ownerTemplateId, kFileListDialogId);
    EXPECT_EQ(call.title, "Add File(s)");
    EXPECT_TRUE(call.multipleSelection);
    const std::vector<std::pair<std::string, std::string>> filters = {
        {"All HTML-related Files (*.htm, *.html, *.shtml, *.gif, *.jpg, *.png, *.css, *.js)",
         "*.htm;*.html;*.shtml;*.gif;*.jpg;*.png;*.css;*.js"},
        {"HTML Files (*.htm, *.html, *.shtml)", "*.htm;*.html;*.shtml"},
        {"Image Files (*.gif, *.jpg, *.png, *.bmp)", "*.gif;*.jpg;*.png"},
        {"Style Sheets (*.css)", "*.css"},
        {"JavaScript Files (*.js)", "*.js"},
        {"All Files (*.*)", "*.*"},
    };
    EXPECT_EQ(call.filters, filters);

    // In the order the dialog gave them, one-letter names included; not sorted.
    EXPECT_EQ(Shown(page), (std::vector<std::string>{Picked("b.htm"), Picked("a.css"), Picked("x"),
                                                     Picked("c.js")}));
    ExpectCountStates(frame, page, 4);
    EXPECT_EQ(page.FocusedControl(), kAddFilesButton);
    EXPECT_FALSE(platform::testing::IsWaitCursorShown());

    // The same files in another letter case, and one climbing back through "..", are
    // already there; only the new one is added.
    AddFiles(page, {kPicked, {"B.HTM", "new.htm", Native("../d/x")}});
    EXPECT_EQ(Shown(page).size(), 5u);
    EXPECT_EQ(shell::WizardRun()->files().Entry(4), Picked("new.htm"));
    AddFiles(page, {kPicked, {"A.css"}});  // a single file: the full path alone
    EXPECT_EQ(Shown(page).size(), 5u);
    ExpectCountStates(frame, page, 5);

    // An answer of nullopt stands for a dialog closed without a choice, which leaves the page
    // before it turns busy.
    prompts_.fileAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    Click(page, kAddFilesButton);
    EXPECT_EQ(Shown(page).size(), 5u);
  });
}

TEST_F(FileListPageTest, ASelectionInTheRootGetsNoDoubledSeparator) {
  RunOnPage([&](platform::Dialog&, platform::Dialog& page) {
    // The root already ends in a separator, so joining it with "a.htm" must give "/a.htm" and not
    // "//a.htm".
    AddFiles(page, {kRoot, {"a.htm", "b.htm"}});
    EXPECT_EQ(Shown(page), (std::vector<std::string>{Native("/a.htm"), Native("/b.htm")}));
  });
}

TEST_F(FileListPageTest, TheExtentIsTheWidestLinePlus180AndGrowsOnlyUntilReset) {
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    const std::string shortPath = Picked("s.htm");
    const std::string longPath = Picked("the-longest-one.htm");
    const std::string middlePath = Picked("middle-one.htm");
    const auto width = [&page](const std::string& text) {
      return page.TextWidth(text) + kExtentMargin;
    };
    // The widths depend on the font, so their order is made certain first; with equal widths the
    // checks below could not tell which line set the extent.
    ASSERT_LT(width(shortPath), width(middlePath));
    ASSERT_LT(width(middlePath), width(longPath));

    AddFiles(page, {kPicked, {"s.htm"}});
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), width(shortPath));
    // The longest name comes before the middle one, so the extent would end too small if the last
    // entry added simply replaced it.
    AddFiles(page, {kPicked, {"the-longest-one.htm", "middle-one.htm"}});
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), width(longPath));  // a shorter one later

    // Remove fits the extent to the widest entry that is left.
    UserSelectListItems(page, kFileListBox, {1});
    Click(page, kRemoveButton);
    EXPECT_EQ(Shown(page), (std::vector<std::string>{shortPath, middlePath}));
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), width(middlePath));

    // Back on the welcome step the extent is reset, so a narrower entry sets it again.
    Click(frame, kFramePreviousButton);
    // Without this reset the extent would stay at the middle path's width, because an add can only
    // widen it.
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), 0);
    Click(frame, kFrameNextButton);
    AddFiles(page, {kPicked, {"s.htm", "t.htm"}});
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), width(Picked("t.htm")));
  });
}

TEST_F(FileListPageTest, RemoveDeletesTheSelectedEntriesOrNothing) {
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    AddFiles(page, {kPicked, {"a.htm", "b.htm", "c.htm", "d.htm"}});
    const int extent = page.ListHorizontalExtent(kFileListBox);

    // RemoveSelected returns at once on an empty selection, before it resets or measures the
    // extent.
    Click(page, kRemoveButton);  // nothing selected
    EXPECT_EQ(Shown(page).size(), 4u);
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), extent);

    // Selected from the back to the front on purpose: whatever order the box reports, entries 1
    // and 3 (b and d) must go and a and c stay.
    UserSelectListItems(page, kFileListBox, {3, 1});
    Click(page, kRemoveButton);
    EXPECT_EQ(Shown(page), (std::vector<std::string>{Picked("a.htm"), Picked("c.htm")}));
    ExpectCountStates(frame, page, 2);

    // Emptying the list takes the focus from Remove to "&Add file(s)..." before Remove
    // is disabled.
    page.SetFocus(kRemoveButton);
    // Makes sure that the focus really starts on Remove, so that the check after the click shows a
    // move.
    ASSERT_EQ(page.FocusedControl(), kRemoveButton);
    UserSelectListItems(page, kFileListBox, {0, 1});
    Click(page, kRemoveButton);
    EXPECT_TRUE(Shown(page).empty());
    ExpectCountStates(frame, page, 0);
    EXPECT_EQ(page.FocusedControl(), kAddFilesButton);
    // With no entries left nothing widens the extent again after RemoveSelected has reset it.
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), 0);
  });
}

TEST_F(FileListPageTest, FocusOnNextMovesToAddFilesWhenTheListEmpties) {
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    AddFiles(page, {kPicked, {"a.htm"}});
    // Here the focus starts in the frame and not in the page, so UpdateNextButton has to hand it
    // over before it disables Next.
    frame.SetFocus(kFrameNextButton);
    ASSERT_EQ(frame.FocusedControl(), kFrameNextButton);
    UserSelectListItems(page, kFileListBox, {0});
    Click(page, kRemoveButton);
    EXPECT_FALSE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_EQ(page.FocusedControl(), kAddFilesButton);
  });
}

TEST_F(FileListPageTest, RemoveAllAsksAndEmptiesOnlyOnYes) {
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    AddFiles(page, {kPicked, {"a.htm", "b.htm"}});
    // The focus is on one of the controls that lose their use when the list empties, so after a
    // Yes it must end on the add button.
    page.SetFocus(kRemoveAllButton);

    prompts_.messageBoxAnswers = {platform::Answer::No};
    Click(page, kRemoveAllButton);
    // The call is read by index next, so the test must stop here if no question was asked.
    ASSERT_EQ(prompts_.messageBoxes.size(), 1u);
    const ScriptedPrompts::MessageBoxCall& question = prompts_.messageBoxes[0];
    EXPECT_EQ(question.text, "Do you really want to clear the list?");
    EXPECT_EQ(question.caption, "Remove All");
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(question.icon, platform::MessageIcon::Question);
    EXPECT_EQ(question.ownerTemplateId, kFileListDialogId);
    // After a No both entries are still there and the controls still show a count of 2.
    EXPECT_EQ(Shown(page).size(), 2u);
    ExpectCountStates(frame, page, 2);

    prompts_.messageBoxAnswers = {platform::Answer::Yes};
    Click(page, kRemoveAllButton);
    EXPECT_EQ(prompts_.messageBoxes.size(), 2u);
    EXPECT_TRUE(Shown(page).empty());
    ExpectCountStates(frame, page, 0);
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), 0);
    EXPECT_EQ(page.FocusedControl(), kAddFilesButton);
    // Both questions had a scripted answer, so no further box may have appeared.
    EXPECT_EQ(prompts_.unscriptedMessageBoxes, 0);
  });
}

// A real question box is a window of its own: while it is up the page's window has no
// focus, and right after it closes the window may not have it back yet.
TEST_F(FileListPageTest, RemoveAllMovesTheFocusToAddFilesAlsoWhenTheQuestionTookIt) {
  // Static storage keeps the controls alive for as long as the template built from them.
  static constexpr std::array kBoxControls = {
      platform::ControlTemplate{1, platform::ControlKind::PushButton, "&Yes", 5, 5, 40, 14},
  };
  static constexpr platform::DialogTemplate kBox{
      .id = 900, .caption = "Remove All", .cx = 60, .cy = 30, .controls = kBoxControls};
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    // Remove all pressed with the mouse holds the focus; pressed by its mnemonic it leaves
    // the focus where it was.
    for (const int focus : {kRemoveAllButton, kRemoveButton, kFrameNextButton}) {
      // Adds the id of the focused control to any failure, as the same checks run for three of
      // them.
      SCOPED_TRACE(focus);
      frame.BringToFront();
      platform::PumpMessages();
      // Each pass ends with an empty list, so each needs an entry of its own to remove.
      AddFiles(page, {kPicked, {"a.htm"}});
      // Next is a control of the frame, the two Remove buttons are controls of the page; the focus
      // must be set and read through the window that owns the control.
      platform::Dialog& holder = focus == kFrameNextButton ? frame : page;
      holder.SetFocus(focus);
      ASSERT_EQ(holder.FocusedControl(), focus);
      // Runs while the page waits for its answer. It opens a real window, gives it the focus and
      // destroys it on return, so RemoveAll carries on at a moment when the page's window may be
      // without focus. That is why RemoveAll has to note the focus before it asks.
      prompts_.onMessageBox = [](const ScriptedPrompts::MessageBoxCall&) {
        const std::unique_ptr<platform::Dialog> box = platform::testing::BuildDialog(
            kBox, [](platform::Dialog&, const platform::Message&) { return false; });
        box->Show(true);
        box->SetFocus(1);
        platform::PumpMessages();
      };
      prompts_.messageBoxAnswers = {platform::Answer::Yes};
      Click(page, kRemoveAllButton);
      // The hook serves this one question only; the next pass sets it anew after its own add.
      prompts_.onMessageBox = nullptr;
      ExpectCountStates(frame, page, 0);
      // Until the window has the focus again none of its controls reports it, so the check of the
      // add button has to wait for this.
      frame.BringToFront();  // the window gets its focus back
      platform::PumpMessages();
      EXPECT_EQ(page.FocusedControl(), kAddFilesButton)
          << "the frame's control " << frame.FocusedControl() << " has it";
    }
  });
}

TEST_F(FileListPageTest, AddFolderWithAndWithoutSubfolders) {
  // The files are created out of name order and in mixed letter case, so the order in the list
  // must come from the add and not from the order of creation.
  site_.WriteFile("root/b.htm", "");
  site_.WriteFile("root/A.css", "");
  site_.WriteFile("root/c", "");
  site_.WriteFile("root/sub2/z.htm", "");
  site_.WriteFile("root/Sub1/y.htm", "");
  site_.WriteFile("root/Sub1/deeper/x.htm", "");
  // A folder without files adds no entry, neither for itself nor in the count.
  std::filesystem::create_directories(site_.Path() / "root" / "empty");
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    // Without subfolders only the three files directly in "root" are taken.
    AddFolder(page, Site("root"), false);
    ASSERT_EQ(prompts_.folderDialogs.size(), 1u);
    EXPECT_EQ(prompts_.folderDialogs[0].title, "Add Folder(s)");
    EXPECT_EQ(prompts_.folderDialogs[0].ownerTemplateId, kFileListDialogId);
    // The folder's own files only, sorted without regard to ASCII letter case.
    EXPECT_EQ(Shown(page),
              (std::vector<std::string>{Site("root/A.css"), Site("root/b.htm"), Site("root/c")}));
    ExpectCountStates(frame, page, 3);
    EXPECT_EQ(page.FocusedControl(), kAddFoldersButton);

    // Again with subfolders: the present files stay where they are; each folder's new
    // files follow depth first, subfolders in name order.
    AddFolder(page, Site("root"), true);
    EXPECT_EQ(Shown(page),
              (std::vector<std::string>{Site("root/A.css"), Site("root/b.htm"), Site("root/c"),
                                        Site("root/Sub1/y.htm"), Site("root/Sub1/deeper/x.htm"),
                                        Site("root/sub2/z.htm")}));
    ExpectCountStates(frame, page, 6);
  });
}

TEST_F(FileListPageTest, AFolderPartlyPresentAddsTheRestAsOneSortedBlock) {
  for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm", "e.htm"}) {
    site_.WriteFile(std::string("dir/") + name, "");
  }
  site_.WriteFile("other.htm", "");
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    // The disk has "d.htm", yet the entry keeps the spelling that was picked. The folder add must
    // still see it as the same file and not list it a second time.
    AddFiles(page, {Site("dir"), {"D.HTM"}});
    // An empty folder leaves the name as it is, a path relative to the working folder.
    AddFiles(page, {"", {Site("other.htm")}});
    AddFiles(page, {Site("dir"), {"b.htm"}});
    // Of the five files b and d are present, so a, c and e follow as one block behind the three
    // older entries, which keep their places.
    AddFolder(page, Site("dir"), false);
    EXPECT_EQ(Shown(page),
              (std::vector<std::string>{Site("dir/D.HTM"), Site("other.htm"), Site("dir/b.htm"),
                                        Site("dir/a.htm"), Site("dir/c.htm"), Site("dir/e.htm")}));
    ExpectCountStates(frame, page, 6);
  });
}

TEST_F(FileListPageTest, AnEmptyFolderOrACancelledBrowserAddsNothing) {
  // Holds a subfolder but no file at any depth.
  std::filesystem::create_directories(site_.Path() / "nothing" / "inside");
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    AddFiles(page, {kPicked, {"a.htm"}});
    const int extent = page.ListHorizontalExtent(kFileListBox);
    AddFolder(page, Site("nothing"), true);
    // This folder was never created, so the add meets a listing that fails rather than one that is
    // empty.
    AddFolder(page, Site("missing"), true);
    prompts_.folderAnswers.push_back(std::nullopt);
    Click(page, kAddFoldersButton);
    // The browser opened all three times; the third answer, a cancel, ended the command before any
    // add began.
    EXPECT_EQ(prompts_.folderDialogs.size(), 3u);
    EXPECT_EQ(Shown(page).size(), 1u);
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), extent);
    ExpectCountStates(frame, page, 1);
  });
}

// Passes every call on to the machine's file system and runs a hook after each folder
// listing, while the add is in progress.
class ListingHook final : public shared::fs::FileSystem {
 public:
  std::function<void(const std::string& folder)> afterListing;
  // Puts the entries of a listing in an order of the test's choosing.
  std::function<void(std::vector<shared::fs::FolderEntry>&)> reorder;
  // Every folder asked for, in the order of the walk, including those whose listing failed.
  std::vector<std::string> listed;

  std::optional<std::vector<shared::fs::FolderEntry>> ListFolder(
      const std::string& folder) override {
    auto entries = shared::fs::RealFileSystem().ListFolder(folder);
    // A failed listing has no entries to reorder and is passed on as it is.
    if (entries && reorder) {
      reorder(*entries);
    }
    // Recorded before the hook runs, and the hook runs before the caller gets the entries. An Esc
    // sent from the hook thus arrives before any file of that folder is in the list.
    listed.push_back(folder);
    if (afterListing) {
      afterListing(folder);
    }
    return entries;
  }
  std::optional<shared::fs::FileInfo> Examine(const std::string& path) override {
    return shared::fs::RealFileSystem().Examine(path);
  }
  shared::fs::ReadStatus ReadFile(const std::string& path, std::string& bytes,
                                  std::uint64_t maxSize) override {
    return shared::fs::RealFileSystem().ReadFile(path, bytes, maxSize);
  }
  bool WriteNewFile(const std::string& path, std::string_view bytes, std::uint32_t mode) override {
    return shared::fs::RealFileSystem().WriteNewFile(path, bytes, mode);
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return shared::fs::RealFileSystem().Rename(from, to);
  }
  bool Delete(const std::string& path) override {
    return shared::fs::RealFileSystem().Delete(path);
  }
};

// Puts the hook in place for the length of a scope. It must be declared after the hook, so that it
// is destroyed first and the page never keeps a pointer to a hook that is gone. Copying is ruled
// out because the end of a copy would take the hook away too early.
class HookedFolderAdds {
 public:
  explicit HookedFolderAdds(ListingHook& hook) { UseFolderFileSystem(&hook); }
  ~HookedFolderAdds() { UseFolderFileSystem(nullptr); }
  HookedFolderAdds(const HookedFolderAdds&) = delete;
  HookedFolderAdds& operator=(const HookedFolderAdds&) = delete;
};

TEST_F(FileListPageTest, EscDuringAFolderAddStopsAfterTheFolderBeingListed) {
  // The walk would visit tree, one, one/inner and two in this order. A stop during "one" therefore
  // leaves both a deeper folder and a later sibling unvisited.
  site_.WriteFile("tree/a.htm", "");
  site_.WriteFile("tree/one/b.htm", "");
  site_.WriteFile("tree/one/inner/c.htm", "");
  site_.WriteFile("tree/two/d.htm", "");
  ListingHook hook;
  HookedFolderAdds hooked(hook);
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    // An Esc pressed before the add does not stop it.
    platform::testing::InjectEscape();
    bool busySeen = false;
    hook.afterListing = [&](const std::string& folder) {
      // Acts on one folder only: the walk has then begun, and there is still something left to
      // stop.
      if (folder != Site("tree/one")) {
        return;
      }
      // While the add runs the page is busy.
      busySeen = page.ControlText(kFilesAddedLabel) == "Press ESC to stop" &&
                 platform::testing::IsWaitCursorShown() &&
                 !page.IsControlEnabled(kAddFilesButton) &&
                 !page.IsControlEnabled(kAddFoldersButton) &&
                 !page.IsControlEnabled(kIncludeSubfoldersBox) &&
                 !frame.IsControlEnabled(kFrameNextButton) &&
                 !frame.IsControlEnabled(kFramePreviousButton);
      // The folder being listed is still finished, so "one/b.htm" gets into the list, while
      // "one/inner" and "two" are not even opened.
      platform::testing::InjectEscape();  // a brief press while "one" is being listed
    };
    AddFolder(page, Site("tree"), true);
    EXPECT_TRUE(busySeen);
    // Proves that the walk itself ended, and not merely that later files were left out of the
    // list.
    EXPECT_EQ(hook.listed, (std::vector<std::string>{Site("tree"), Site("tree/one")}));
    EXPECT_EQ(Shown(page), (std::vector<std::string>{Site("tree/a.htm"), Site("tree/one/b.htm")}));
    ExpectCountStates(frame, page, 2);
    EXPECT_FALSE(platform::testing::IsWaitCursorShown());
    EXPECT_EQ(page.FocusedControl(), kAddFoldersButton);

    // The next add starts afresh and walks the whole tree.
    hook.afterListing = nullptr;
    // The two present files stay in front, and the two that the stop left out are appended in the
    // order of the walk.
    AddFolder(page, Site("tree"), true);
    EXPECT_EQ(Shown(page),
              (std::vector<std::string>{Site("tree/a.htm"), Site("tree/one/b.htm"),
                                        Site("tree/one/inner/c.htm"), Site("tree/two/d.htm")}));
  });
}

TEST_F(FileListPageTest, TheExtentOfAFolderAddFollowsTheLastFileListedAddedOrNot) {
  const std::string wideName = "a-wider-name.htm";
  site_.WriteFile("dir/" + wideName, "");
  site_.WriteFile("dir/n.htm", "");
  ListingHook hook;
  HookedFolderAdds hooked(hook);
  // Moves the entry with the wide name behind all others and keeps the order of the rest, so the
  // last file listed is known whatever order the disk gives.
  const auto wideLast = [&wideName](std::vector<shared::fs::FolderEntry>& entries) {
    std::stable_partition(entries.begin(), entries.end(),
                          [&wideName](const auto& entry) { return entry.name != wideName; });
  };
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    const auto width = [&page](const std::string& text) {
      return page.TextWidth(text) + kExtentMargin;
    };
    ASSERT_LT(width(Site("dir/n.htm")), width(Site("dir/" + wideName)));
    // The wide file is in the list before the folder is added, so the add finds it present and
    // appends only "n.htm".
    AddFiles(page, {Site("dir"), {wideName}});
    Click(frame, kFramePreviousButton);  // the welcome step resets the extent
    Click(frame, kFrameNextButton);
    ASSERT_EQ(page.ListHorizontalExtent(kFileListBox), 0);

    hook.reorder = wideLast;
    AddFolder(page, Site("dir"), false);
    EXPECT_EQ(Shown(page), (std::vector<std::string>{Site("dir/" + wideName), Site("dir/n.htm")}));
    // The wide file was listed last but not added, and still sets the extent through lastKeptPath.
    // Were only added files measured, the extent would be the smaller width of "n.htm".
    EXPECT_EQ(page.ListHorizontalExtent(kFileListBox), width(Site("dir/" + wideName)));
  });
}

TEST_F(FileListPageTest, AnEscPressedBeforeAnAddDoesNotStopIt) {
  RunOnPage([&](platform::Dialog& frame, platform::Dialog& page) {
    // The same rule as for folders, here for picked files: the press is used up before the add, so
    // all three names arrive.
    platform::testing::InjectEscape();
    AddFiles(page, {kPicked, {"a.htm", "b.htm", "c.htm"}});
    EXPECT_EQ(Shown(page).size(), 3u);
    ExpectCountStates(frame, page, 3);
  });
}

}  // namespace
}  // namespace hrefwise::setup
