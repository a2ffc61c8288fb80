// The search results page in the running wizard, offscreen, over link tables made for
// each test: the lines and labels, the hide boxes, Apply, Browse, Do not change, the
// relative-path box and Esc during the fill.
#include "hrefwise/review/results_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/results_dialog.h"
#include "hrefwise/scan/scan_page.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace hrefwise::review {
namespace {

using namespace hrefwise::resources;
using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using platform::testing::TypeText;
using platform::testing::ViewControl;
using shell::StepPageWindow;
using shell::testing::ListLines;
using shell::testing::RunWizardWith;
using shell::testing::TempFolder;

struct Proposal {
  const char* found;
  const char* proposed;
};

class ResultsPageTest : public ::testing::Test {
 protected:
  ResultsPageTest() {
    shell::testing::UseSettingsFolder(settings_.Path().string());
    site_.WriteFile("a.htm", "<a href=\"gone.htm\">x</a>");
  }

  // Runs `body` on the results page after a real scan and fill; the table is then
  // replaced by `records` and the list filled again from it.
  void OnResultsPage(
      const std::vector<Proposal>& records,
      const std::function<void(platform::Dialog& frame, platform::Dialog& page)>& body) {
    RunWizardWith(settings_.Path().string(), [&](platform::Dialog& frame) -> bool {
      Click(frame, kFrameNextButton);
      prompts_.folderAnswers.push_back(site_.Path().string());
      Click(*StepPageWindow(shell::kFileListStep), kAddFoldersButton);
      Click(frame, kFrameNextButton);
      Click(frame, kFrameNextButton);
      platform::PumpMessages();  // the scan
      Click(frame, kFrameNextButton);
      EXPECT_EQ(shell::CurrentStep(), shell::kResultsStep);
      platform::PumpMessages();  // the fill
      EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
      scan::LinkTable& table = shell::WizardRun()->EditTable();
      scan::ClearLinkTable(table);
      for (const Proposal& record : records) {
        scan::AddLinkRecord(table, record.proposed, record.found, 0, 0, 0, 1, 0);
      }
      platform::Dialog& page = *StepPageWindow(shell::kResultsStep);
      FillResultsList();
      ShowSelectedGroup();
      body(frame, page);
      return false;
    });
  }

  static std::vector<std::string> Lines(platform::Dialog& page) {
    return ListLines(page, kResultsList);
  }
  static std::string NewText(int record) {
    return std::string(shell::WizardRun()->table().record(record).newText());
  }
  static void Select(platform::Dialog& page, int line) {
    platform::testing::UserSelectListItems(page, kResultsList, {line});
  }
  // A mouse click on a line of the results list: it becomes the current line and the
  // selected one.
  static void ClickLine(platform::Dialog& page, int line) {
    ASSERT_TRUE(platform::testing::ClickListLine(page, kResultsList, line));
  }
  static bool EditingEnabled(platform::Dialog& page) {
    const int ids[] = {kBrowseButton, kDoNotChangeButton, kReplacementEdit, kApplyButton,
                       kUseRelativePathBox};
    const bool first = page.IsControlEnabled(ids[0]);
    for (const int id : ids) {
      EXPECT_EQ(page.IsControlEnabled(id), first) << id;
    }
    return first;
  }

  TempFolder settings_{"results_settings"};
  TempFolder site_{"results_site"};
  ScriptedPrompts prompts_;
};

const std::vector<Proposal> kMixed = {
    {"same.htm", "same.htm"},             // 0: do not change
    {"gone.htm", ""},                     // 1: delete
    {"Img/Logo.gif", "img/logo.gif"},     // 2: replace
    {"img/logo.GIF", "IMG/LOGO.gif"},     // 3: joins 2, letter case aside
    {"x y.gif", "\"\""},                  // 4: delete, quoted
    {"a.gif", "???file://\\srv\\a.gif"},  // 5: replace with relative path
    {"q.gif", "\"q.gif\""},               // 6: quoted, so never do not change
};

TEST_F(ResultsPageTest, TheListShowsOneLinePerGroupWithItsCategoryAndCount) {
  OnResultsPage(kMixed, [&](platform::Dialog& frame, platform::Dialog& page) {
    EXPECT_EQ(Lines(page), (std::vector<std::string>{
                               "DO NOT CHANGE (1 URL(s)): \"same.htm\"",
                               "DELETE (1 URL(s)): \"gone.htm\"",
                               "REPLACE (2 URL(s)): \"Img/Logo.gif\" with \"img/logo.gif\"",
                               "DELETE (1 URL(s)): \"x y.gif\"",
                               "REPLACE (relative path, 1 URL(s)): \"a.gif\" with "
                               "\"file://\\srv\\a.gif\"",
                               "REPLACE (1 URL(s)): \"q.gif\" with \"q.gif\"",
                           }));
    EXPECT_EQ(ViewControl(page, kResultsLabel).shownText, "URLs found: 6");
    EXPECT_EQ(RecordGroups(), (std::vector<std::int32_t>{0, 1, 2, 2, 3, 4, 5}));
    for (int line = 0; line < page.ListCount(kResultsList); ++line) {
      EXPECT_EQ(page.ListItemData(kResultsList, line), line);
    }
    EXPECT_EQ(page.ListSelection(kResultsList), 0);
    EXPECT_EQ(page.ControlText(kReplacementEdit), "same.htm");
    EXPECT_TRUE(EditingEnabled(page));
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_FALSE(platform::testing::IsWaitCursorShown());

    Select(page, 4);  // the value without marker, and the box ticked for it
    EXPECT_EQ(page.ControlText(kReplacementEdit), "file://\\srv\\a.gif");
    EXPECT_EQ(page.IsButtonChecked(kUseRelativePathBox), 1);
    Select(page, 5);
    EXPECT_EQ(page.ControlText(kReplacementEdit), "q.gif");
    EXPECT_EQ(page.IsButtonChecked(kUseRelativePathBox), 0);

    int widest = 0;
    for (const std::string& line : Lines(page)) {
      widest = std::max(widest, page.TextWidth(line));
    }
    EXPECT_EQ(ResultsExtent(), widest + 180);
    EXPECT_EQ(page.ListHorizontalExtent(kResultsList), widest + 180);
  });
}

// The editing controls fit: each button's text inside its border, the relative path box
// clear of the buttons above it and of the group box's bottom line below it.
TEST_F(ResultsPageTest, TheEditingControlsStandClearOfEachOther) {
  OnResultsPage(kMixed, [&](platform::Dialog&, platform::Dialog& page) {
    for (const int id : {kApplyButton, kBrowseButton, kDoNotChangeButton}) {
      const platform::Rect button = page.ControlRect(id);
      const std::string text = ViewControl(page, id).shownText;
      std::string shown;
      for (const char c : text) {
        if (c != '&') {
          shown += c;
        }
      }
      EXPECT_LE(page.TextWidth(shown) + 12, button.width) << shown;
    }
    const platform::Rect buttons = page.ControlRect(kApplyButton);
    const platform::Rect box = page.ControlRect(kUseRelativePathBox);
    const platform::Rect groupDu = [] {
      for (const platform::ControlTemplate& control : resources::ResultsDialog().controls) {
        if (control.kind == platform::ControlKind::GroupBox) {
          return platform::Rect{control.x, control.y, control.cx, control.cy};
        }
      }
      return platform::Rect{};
    }();
    const platform::Rect group = page.MapDialogRect(groupDu);
    const int gap = page.MapDialogRect({0, 0, 0, 3}).height;
    EXPECT_GE(box.y, buttons.y + buttons.height + gap);
    EXPECT_LE(box.y + box.height + gap, group.y + group.height);
  });
}

TEST_F(ResultsPageTest, HideBoxesFilterTheGroups) {
  struct Case {
    bool hideDelete, hideReplace;
    std::vector<std::int32_t> groups;
  };
  const Case cases[] = {
      {true, false, {0, -1, 1, 1, -1, 2, 3}},
      {false, true, {-1, 0, -1, -1, 1, -1, -1}},
      {true, true, {-1, -1, -1, -1, -1, -1, -1}},
  };
  OnResultsPage(kMixed, [&](platform::Dialog&, platform::Dialog& page) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.hideDelete) + std::to_string(c.hideReplace));
      if (page.IsButtonChecked(kHideDeleteBox) != static_cast<int>(c.hideDelete)) {
        Click(page, kHideDeleteBox);
      }
      if (page.IsButtonChecked(kHideReplaceBox) != static_cast<int>(c.hideReplace)) {
        Click(page, kHideReplaceBox);
      }
      EXPECT_EQ(RecordGroups(), c.groups);
      const auto listed =
          std::count_if(c.groups.begin(), c.groups.end(), [](std::int32_t g) { return g >= 0; });
      const int lines = page.ListCount(kResultsList);
      EXPECT_EQ(ViewControl(page, kResultsLabel).shownText, "URLs found: " + std::to_string(lines));
      EXPECT_EQ(EditingEnabled(page), listed > 0);
    }
    // The busy state of the fills left the editing controls as the fill set them.
    EXPECT_TRUE(page.IsControlEnabled(kHideDeleteBox));
  });
}

TEST_F(ResultsPageTest, ApplyStoresTheEditTextForEveryRecordOfTheGroup) {
  struct Case {
    int line;
    const char* edit;
    bool relative;
    std::vector<int> records;
    const char* stored;
    int boxAfter;
    const char* lineAfter;
  };
  const Case cases[] = {
      {2,
       "pics/logo.gif",
       false,
       {2, 3},
       "pics/logo.gif",
       0,
       "REPLACE (2 URL(s)): \"img/logo.GIF\" with \"pics/logo.gif\""},
      {2, "", false, {2, 3}, "", 0, "DELETE (2 URL(s)): \"img/logo.GIF\""},
      {3,
       "img/a.gif",
       false,
       {4},
       "\"img/a.gif\"",
       0,
       "REPLACE (1 URL(s)): \"x y.gif\" with \"img/a.gif\""},
      {3, "", false, {4}, "\"\"", 0, "DELETE (1 URL(s)): \"x y.gif\""},
      {1,
       "ftp://host/a.gif",
       true,
       {1},
       "ftp://host/a.gif",
       0,
       "REPLACE (1 URL(s)): \"gone.htm\" with \"ftp://host/a.gif\""},
      {1,
       "mailto:me@example.com",
       true,
       {1},
       "mailto:me@example.com",
       0,
       "REPLACE (1 URL(s)): \"gone.htm\" with \"mailto:me@example.com\""},
      {1,
       "/srv/web/a.gif",
       true,
       {1},
       "???"
       "/srv/web/a.gif",
       1,
       "REPLACE (relative path, 1 URL(s)): \"gone.htm\" with \"/srv/web/a.gif\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    OnResultsPage(kMixed, [&](platform::Dialog&, platform::Dialog& page) {
      Select(page, c.line);
      TypeText(page, kReplacementEdit, c.edit);
      if (page.IsButtonChecked(kUseRelativePathBox) != static_cast<int>(c.relative)) {
        page.CheckButton(kUseRelativePathBox, c.relative ? 1 : 0);
      }
      Click(page, kApplyButton);
      platform::PumpMessages();  // whatever the list posts itself on the way
      for (const int record : c.records) {
        EXPECT_EQ(NewText(record), c.stored) << record;
      }
      EXPECT_EQ(page.IsButtonChecked(kUseRelativePathBox), c.boxAfter);
      EXPECT_EQ(page.ListText(kResultsList, c.line), c.lineAfter);
      EXPECT_EQ(page.ListSelection(kResultsList), c.line);
      EXPECT_EQ(page.ListItemData(kResultsList, c.line), c.line);
      // The box still shows what was applied, not the value of a neighbouring group.
      EXPECT_EQ(page.ControlText(kReplacementEdit), c.edit);
      EXPECT_EQ(page.ListCount(kResultsList), 6);  // groups are not merged by Apply
      EXPECT_EQ(NewText(0), "same.htm");           // other groups keep theirs
    });
  }
}

// A click on a line makes it the list's current line as well as the selected one; the
// Apply that then puts the group's new line in place of the old must not be taken for the
// user choosing the neighbouring line, or the box would show (and a second Apply store)
// that line's value.
TEST_F(ResultsPageTest, ApplyOnAClickedLineKeepsTheBoxOnThatGroup) {
  OnResultsPage(kMixed, [&](platform::Dialog&, platform::Dialog& page) {
    ClickLine(page, 2);
    TypeText(page, kReplacementEdit, "pics/logo.gif");
    Click(page, kApplyButton);
    platform::PumpMessages();
    EXPECT_EQ(page.ListSelection(kResultsList), 2);
    EXPECT_EQ(page.ControlText(kReplacementEdit), "pics/logo.gif");
    Click(page, kApplyButton);  // applied once more: the same text, the same group
    EXPECT_EQ(NewText(2), "pics/logo.gif");
    EXPECT_EQ(NewText(4), "\"\"");  // the next group keeps its proposal
    EXPECT_EQ(page.ListText(kResultsList, 2),
              "REPLACE (2 URL(s)): \"img/logo.GIF\" with \"pics/logo.gif\"");
    EXPECT_EQ(page.ListText(kResultsList, 3), "DELETE (1 URL(s)): \"x y.gif\"");

    ClickLine(page, 3);  // a later click on another line still shows that line's group
    EXPECT_EQ(page.ControlText(kReplacementEdit), "");
  });
}

TEST_F(ResultsPageTest, TheRelativeBoxAppliesAtOnceAndAnApplyDoesNotMergeGroups) {
  OnResultsPage(kMixed, [&](platform::Dialog&, platform::Dialog& page) {
    Select(page, 1);
    TypeText(page, kReplacementEdit, "file://\\srv\\b.htm");
    Click(page, kUseRelativePathBox);  // ticking it applies the text
    EXPECT_EQ(NewText(1), "???file://\\srv\\b.htm");
    Click(page, kUseRelativePathBox);
    EXPECT_EQ(NewText(1), "file://\\srv\\b.htm");

    // Group 1 now proposes what group 4 does apart from the marker; make it equal.
    TypeText(page, kReplacementEdit, "file://\\srv\\a.gif");
    Click(page, kUseRelativePathBox);
    EXPECT_EQ(page.ListCount(kResultsList), 6);
    Click(page, kHideReplaceBox);  // a new fill
    Click(page, kHideReplaceBox);
    EXPECT_EQ(page.ListCount(kResultsList), 6);  // found texts differ: still apart
  });
}

TEST_F(ResultsPageTest, BrowseProposesTheChosenFileAsARelativeFileUrl) {
  OnResultsPage(kMixed, [&](platform::Dialog&, platform::Dialog& page) {
    Select(page, 3);
    prompts_.fileAnswers.push_back(std::nullopt);  // cancelled: nothing changes
    Click(page, kBrowseButton);
    EXPECT_EQ(NewText(4), "\"\"");
    ASSERT_EQ(prompts_.fileDialogs.size(), 1u);
    const ScriptedPrompts::FileDialogCall& dialog = prompts_.fileDialogs[0];
    EXPECT_EQ(dialog.title, "Replace");
    EXPECT_EQ(dialog.ownerTemplateId, kResultsDialogId);
    EXPECT_FALSE(dialog.multipleSelection);
    ASSERT_EQ(dialog.filters.size(), 6u);
    EXPECT_EQ(dialog.filters[2],
              (std::pair<std::string, std::string>{"Image Files (*.gif, *.jpg, *.png, *.bmp)",
                                                   "*.gif;*.jpg;*.png"}));
    EXPECT_EQ(dialog.filters[5], (std::pair<std::string, std::string>{"All Files (*.*)", "*.*"}));

    prompts_.fileAnswers.push_back(platform::FileSelection{"/srv/web/img", {"a b.gif"}});
    Click(page, kBrowseButton);
    EXPECT_EQ(page.ControlText(kReplacementEdit), "file:///srv/web/img/a b.gif");
    EXPECT_EQ(page.IsButtonChecked(kUseRelativePathBox), 1);
    EXPECT_EQ(NewText(4), "???\"file:///srv/web/img/a b.gif\"");  // kept its quotes
  });
}

TEST_F(ResultsPageTest, DoNotChangeProposesTheFoundTextByteForByte) {
  const std::vector<Proposal> records = {
      {"caf\xE9.htm", ""},  // a Windows-1252 name, not UTF-8
      {"file://\\srv\\x.htm", ""},
  };
  OnResultsPage(records, [&](platform::Dialog&, platform::Dialog& page) {
    Click(page, kDoNotChangeButton);
    EXPECT_EQ(NewText(0), "caf\xE9.htm");
    EXPECT_EQ(page.ListText(kResultsList, 0), "DO NOT CHANGE (1 URL(s)): \"caf\xE9.htm\"");
    // Shown again and applied unchanged, the bytes stay.
    ShowSelectedGroup();
    Click(page, kApplyButton);
    EXPECT_EQ(NewText(0), "caf\xE9.htm");

    // With the box ticked a file URL gets the marker although its line reads DO NOT CHANGE.
    Select(page, 1);
    page.CheckButton(kUseRelativePathBox, 1);
    Click(page, kDoNotChangeButton);
    EXPECT_EQ(NewText(1), "???file://\\srv\\x.htm");
    EXPECT_EQ(page.ListText(kResultsList, 1), "DO NOT CHANGE (1 URL(s)): \"file://\\srv\\x.htm\"");
  });
}

TEST_F(ResultsPageTest, EscDuringTheFillStopsAfterTheFirstLine) {
  OnResultsPage(kMixed, [&](platform::Dialog& frame, platform::Dialog& page) {
    platform::testing::InjectEscape();
    Click(page, kHideDeleteBox);  // fills again; the Esc waits for its first poll
    EXPECT_EQ(ViewControl(page, kResultsLabel).shownText, "Stopped");
    EXPECT_EQ(Lines(page), std::vector<std::string>{"DO NOT CHANGE (1 URL(s)): \"same.htm\""});
    EXPECT_EQ(RecordGroups(), (std::vector<std::int32_t>{0, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(EditingEnabled(page));
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_TRUE(page.IsControlEnabled(kHideDeleteBox));
    EXPECT_EQ(NewText(2), "img/logo.gif");  // unlisted records keep their proposals
    Click(page, kHideDeleteBox);            // the Esc was used up: a full fill
    EXPECT_EQ(page.ListCount(kResultsList), 6);
  });
}

TEST_F(ResultsPageTest, AnEmptyTableGivesAnEmptyListAndNoEditing) {
  OnResultsPage({}, [&](platform::Dialog&, platform::Dialog& page) {
    EXPECT_EQ(page.ListCount(kResultsList), 0);
    EXPECT_EQ(ViewControl(page, kResultsLabel).shownText, "URLs found: 0");
    EXPECT_FALSE(EditingEnabled(page));
  });
}

}  // namespace
}  // namespace hrefwise::review
