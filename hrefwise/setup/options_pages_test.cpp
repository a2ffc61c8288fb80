// The search options page (step 2) and the link deletion options page (step 5) in the
// real wizard, offscreen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hrefwise/resources/dialogs/deletion_options_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/search_options_dialog.h"
#include "hrefwise/setup/deletion_options_page.h"
#include "hrefwise/setup/search_options_page.h"
#include "hrefwise/setup/setup_page_test_support.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "platform/testing/test_harness.h"

namespace hrefwise::setup {
namespace {

using namespace hrefwise::resources;
using platform::testing::Click;
using platform::testing::ScriptedPrompts;
using platform::testing::TypeText;

using SearchOptionsPageTest = testing::SetupPageTest;

// The checks before the first click pin the defaults that the page copied from the settings. They
// can be relied on because the fixture gives each test a settings folder of its own, so no choice
// saved elsewhere reaches the boxes.
TEST_F(SearchOptionsPageTest, FirstRunTicksEveryBoxButTagsInScriptsAndTheScanReadsThemLive) {
  RunOnStep(shell::kSearchOptionsStep, [&](platform::Dialog& frame) {
    platform::Dialog& page = *shell::StepPageWindow(shell::kSearchOptionsStep);
    ASSERT_EQ(SearchOptionsPageWindow(), &page);
    // These seven boxes start ticked. The two that start clear are checked after the loop, which
    // completes the nine boxes of the page.
    for (const int id :
         {kProtocolNamesInScriptsBox, kSavedFromCommentBox, kRelativePathsBox, kFindReplacementsBox,
          kDecodeCharactersBox, kAddWebSchemeBox, kAddMailSchemeBox}) {
      EXPECT_EQ(page.IsButtonChecked(id), 1) << id;
      EXPECT_TRUE(page.IsControlEnabled(id)) << id;
    }
    EXPECT_EQ(page.IsButtonChecked(kTagsInScriptsBox), 0);
    EXPECT_EQ(page.IsButtonChecked(kModernLinksBox), 0);
    EXPECT_TRUE(page.IsControlEnabled(kModernLinksBox));
    EXPECT_EQ(page.ControlText(kModernLinksBox),
              "Also find &modern links (srcset, media, forms, style attributes)");

    // Each box toggles alone, and what the scan reads is the state of now.
    Click(page, kTagsInScriptsBox);
    Click(page, kSavedFromCommentBox);
    Click(page, kAddMailSchemeBox);
    Click(page, kModernLinksBox);
    // Four clicks were made: two tick a clear box (tags in scripts, modern links) and two clear a
    // ticked one (saved-from comment, mail scheme). The five boxes left alone must still read
    // true, so a box wired to the wrong option shows up here.
    const scan::ScanOptions options = ReadSearchOptions();
    EXPECT_TRUE(options.modernLinks);
    EXPECT_TRUE(options.tagsInScripts);
    EXPECT_TRUE(options.scriptUrls);
    EXPECT_FALSE(options.savedFrom);
    EXPECT_TRUE(options.relativePaths);
    EXPECT_TRUE(options.findReplacements);
    EXPECT_TRUE(options.decode);
    EXPECT_TRUE(options.addHttp);
    EXPECT_FALSE(options.addMailto);

    // Shown again (back from a scan that left Next off), the page opens both ways.
    frame.EnableControl(kFrameNextButton, false);
    frame.EnableControl(kFramePreviousButton, false);
    page.Show(false);
    page.Show(true);
    EXPECT_TRUE(frame.IsControlEnabled(kFrameNextButton));
    EXPECT_TRUE(frame.IsControlEnabled(kFramePreviousButton));
  });
}

class DeletionOptionsPageTest : public testing::SetupPageTest {
 protected:
  // The page exists from the start of the wizard; its tests drive it from step 0.
  void RunOnPage(const std::function<void(platform::Dialog& page)>& body) {
    // RunOnStep refuses any step after the search options, so this page cannot be reached through
    // it by clicking Next. On the welcome step its loop makes no click at all, and no file has to
    // be listed first.
    RunOnStep(shell::kWelcomeStep, [&](platform::Dialog&) {
      platform::Dialog* page = shell::StepPageWindow(shell::kDeletionOptionsStep);
      // A failed ASSERT leaves only this lambda, which is enough to keep `body` from running on a
      // null page.
      ASSERT_NE(page, nullptr);
      ASSERT_EQ(DeletionOptionsPageWindow(), page);
      body(*page);
    });
  }
};

// One row for each radio group, in the order text, image, background, other, which is also the
// order of the results of Selected. The last group has two buttons, so a 0 fills its row.
constexpr int kGroups[4][3] = {
    {kTextLeaveRadio, kTextConvertRadio, kTextEmptyRadio},
    {kImageLeaveRadio, kImageEmptyRadio, kImageReplaceRadio},
    {kBackgroundLeaveRadio, kBackgroundEmptyRadio, kBackgroundReplaceRadio},
    {kOtherLeaveRadio, kOtherEmptyRadio, 0},
};

// The selected button of each group (0 for none).
std::vector<int> Selected(platform::Dialog& page) {
  std::vector<int> selected;
  for (const auto& group : kGroups) {
    int chosen = 0;
    for (const int id : group) {
      // The 0 that pads the last row is no control id and must not be asked about.
      if (id != 0 && page.IsButtonChecked(id) == 1) {
        // A second checked button in a group is reported as a failure here, and the loop goes on
        // with the later one as the choice.
        EXPECT_EQ(chosen, 0) << "two buttons of one group: " << chosen << " and " << id;
        chosen = id;
      }
    }
    selected.push_back(chosen);
  }
  return selected;
}

// Whether the URL box of each replaceable group is enabled; Fields fills it in.
struct FieldStates {
  bool image;
  bool background;
};
FieldStates Fields(platform::Dialog& page) {
  const bool image = page.IsControlEnabled(kImageUrlEdit);
  // Each Browse button has to be enabled exactly when its URL box is. Checking that here lets the
  // callers compare one flag for a pair of controls.
  EXPECT_EQ(page.IsControlEnabled(kImageBrowseButton), image);
  const bool background = page.IsControlEnabled(kBackgroundUrlEdit);
  EXPECT_EQ(page.IsControlEnabled(kBackgroundBrowseButton), background);
  return {image, background};
}

// With "leave" selected in all four groups no replacement is needed, so both URL boxes are off,
// and they are empty as well. The two check boxes start ticked.
TEST_F(DeletionOptionsPageTest, FirstRunLeavesEverythingAsItIsWithBothFieldsOff) {
  RunOnPage([&](platform::Dialog& page) {
    EXPECT_EQ(Selected(page), (std::vector<int>{kTextLeaveRadio, kImageLeaveRadio,
                                                kBackgroundLeaveRadio, kOtherLeaveRadio}));
    const FieldStates fields = Fields(page);
    EXPECT_FALSE(fields.image);
    EXPECT_FALSE(fields.background);
    EXPECT_EQ(page.IsButtonChecked(kRelativeReplacementsBox), 1);
    EXPECT_EQ(page.IsButtonChecked(kMakeBackupsBox), 1);
    EXPECT_EQ(page.ControlText(kImageUrlEdit), "");
    EXPECT_EQ(page.ControlText(kBackgroundUrlEdit), "");
  });
}

TEST_F(DeletionOptionsPageTest, EachGroupSelectsOneButtonAndTheReplaceButtonsOpenTheirField) {
  RunOnPage([&](platform::Dialog& page) {
    // One click and the whole state expected after it, so that a click which disturbs another
    // group is noticed too.
    struct Case {
      int click;
      std::vector<int> selected;  // text, image, background, other
      bool imageField;
      bool backgroundField;
    };
    // The rows build on each other and cannot be reordered alone: each click meets the page as the
    // row before left it. For example, the row that clicks kImageEmptyRadio expects
    // kOtherEmptyRadio because the previous row selected it, and its background field is still
    // open from the third row.
    const Case cases[] = {
        {kTextConvertRadio,
         {kTextConvertRadio, kImageLeaveRadio, kBackgroundLeaveRadio, kOtherLeaveRadio},
         false,
         false},
        {kImageReplaceRadio,
         {kTextConvertRadio, kImageReplaceRadio, kBackgroundLeaveRadio, kOtherLeaveRadio},
         true,
         false},
        {kBackgroundReplaceRadio,
         {kTextConvertRadio, kImageReplaceRadio, kBackgroundReplaceRadio, kOtherLeaveRadio},
         true,
         true},
        {kTextEmptyRadio,
         {kTextEmptyRadio, kImageReplaceRadio, kBackgroundReplaceRadio, kOtherLeaveRadio},
         true,
         true},
        {kOtherEmptyRadio,
         {kTextEmptyRadio, kImageReplaceRadio, kBackgroundReplaceRadio, kOtherEmptyRadio},
         true,
         true},
        {kImageEmptyRadio,
         {kTextEmptyRadio, kImageEmptyRadio, kBackgroundReplaceRadio, kOtherEmptyRadio},
         false,
         true},
        {kBackgroundLeaveRadio,
         {kTextEmptyRadio, kImageEmptyRadio, kBackgroundLeaveRadio, kOtherEmptyRadio},
         false,
         false},
        {kImageReplaceRadio,
         {kTextEmptyRadio, kImageReplaceRadio, kBackgroundLeaveRadio, kOtherEmptyRadio},
         true,
         false},
        {kImageLeaveRadio,
         {kTextEmptyRadio, kImageLeaveRadio, kBackgroundLeaveRadio, kOtherEmptyRadio},
         false,
         false},
    };
    for (const Case& c : cases) {
      // Names the clicked control id in any failure, as the assertions below are the same lines
      // for all rows.
      SCOPED_TRACE(c.click);
      Click(page, c.click);
      EXPECT_EQ(Selected(page), c.selected);
      const FieldStates fields = Fields(page);
      EXPECT_EQ(fields.image, c.imageField);
      EXPECT_EQ(fields.background, c.backgroundField);
      // Types once, in the second row, where the image field first opens; later rows find the text
      // already there. The last row ends with the field off, so the check after the loop reads the
      // text from a disabled box.
      if (fields.image && page.ControlText(kImageUrlEdit).empty()) {
        TypeText(page, kImageUrlEdit, "file://typed.gif");
      }
    }
    // A field switched off keeps what was typed into it.
    EXPECT_EQ(page.ControlText(kImageUrlEdit), "file://typed.gif");
    // The check boxes are independent of the groups.
    Click(page, kMakeBackupsBox);
    EXPECT_EQ(page.IsButtonChecked(kMakeBackupsBox), 0);
    EXPECT_EQ(page.IsButtonChecked(kRelativeReplacementsBox), 1);
  });
}

// ReadDeletionOptions is called twice on the same page with clicks in between, to show that it
// reads the controls anew and keeps nothing from the first call.
TEST_F(DeletionOptionsPageTest, TheRewritingReadsTheChoicesOfNow) {
  RunOnPage([&](platform::Dialog& page) {
    Click(page, kTextConvertRadio);
    Click(page, kImageReplaceRadio);
    // The backslashes are doubled only for C++. The text typed has single ones, and it must come
    // back as typed, with no slash turned.
    TypeText(page, kImageUrlEdit, "file://\\pics\\gone.gif");
    Click(page, kBackgroundEmptyRadio);
    Click(page, kOtherEmptyRadio);
    Click(page, kRelativeReplacementsBox);
    rewrite::DeletionOptions options = ReadDeletionOptions();
    EXPECT_EQ(options.textLinks, rewrite::TextLinkTreatment::ConvertToText);
    EXPECT_EQ(options.imageUrls, rewrite::UrlTreatment::Replace);
    EXPECT_EQ(options.imageUrl, "file://\\pics\\gone.gif");
    EXPECT_EQ(options.backgroundUrls, rewrite::UrlTreatment::MakeEmpty);
    // Nothing was typed into the background box, so its URL is empty.
    EXPECT_EQ(options.backgroundUrl, "");
    EXPECT_EQ(options.otherUrls, rewrite::OtherUrlTreatment::MakeEmptyOrDelete);
    // This box starts ticked, so the single click above cleared it; the backups box was not
    // touched and stays true.
    EXPECT_FALSE(options.useRelativePaths);
    EXPECT_TRUE(options.makeBackups);

    Click(page, kTextEmptyRadio);
    Click(page, kImageLeaveRadio);  // the typed URL stays, but is not the choice any more
    // The options are a copy of the page's state at the call, so the new choices are seen only
    // after another read.
    options = ReadDeletionOptions();
    EXPECT_EQ(options.textLinks, rewrite::TextLinkTreatment::MakeEmpty);
    EXPECT_EQ(options.imageUrls, rewrite::UrlTreatment::Leave);
    // The URL is filled in even when the treatment is Leave. Code that uses these options has to
    // decide by `imageUrls`, not by whether `imageUrl` is empty.
    EXPECT_EQ(options.imageUrl, "file://\\pics\\gone.gif");
  });
}

// Each answer is queued before the click that uses it, since the scripted prompt replies while the
// click is being handled.
TEST_F(DeletionOptionsPageTest, BrowsePutsTheFileUrlOfThePickedPictureInItsOwnBox) {
  RunOnPage([&](platform::Dialog& page) {
    Click(page, kImageBrowseButton);  // disabled while "Leave as are" is selected
    EXPECT_TRUE(prompts_.fileDialogs.empty());

    Click(page, kImageReplaceRadio);
    Click(page, kBackgroundReplaceRadio);
    // Marks the image box, so that a picked file landing in the wrong box would be seen below.
    TypeText(page, kImageUrlEdit, "kept.gif");
    prompts_.fileAnswers.push_back(platform::FileSelection{"/home/me/pics", {"new logo.gif"}});
    Click(page, kBackgroundBrowseButton);
    // An ASSERT, because the next line reads the first recorded call and needs it to exist.
    ASSERT_EQ(prompts_.fileDialogs.size(), 1u);
    const ScriptedPrompts::FileDialogCall& call = prompts_.fileDialogs[0];
    EXPECT_EQ(call.ownerTemplateId, kDeletionOptionsDialogId);
    EXPECT_EQ(call.title, "Replace");
    EXPECT_FALSE(call.multipleSelection);
    EXPECT_EQ(call.filters, (std::vector<std::pair<std::string, std::string>>{
                                {"Image Files (*.gif, *.jpg, *.png, *.bmp)", "*.gif;*.jpg;*.png"},
                                {"All Files (*.*)", "*.*"}}));
    // A standard file URL, which URL parsers read with an empty host and the whole path.
    EXPECT_EQ(page.ControlText(kBackgroundUrlEdit), "file:///home/me/pics/new logo.gif");
    EXPECT_EQ(page.ControlText(kImageUrlEdit), "kept.gif");
    EXPECT_EQ(Selected(page)[2], kBackgroundReplaceRadio);  // picking changes no choice

    prompts_.fileAnswers.push_back(platform::FileSelection{"/a:b#1", {"c.png"}});
    Click(page, kImageBrowseButton);
    EXPECT_EQ(page.ControlText(kImageUrlEdit), "file:///a%3Ab%231/c.png");

    prompts_.fileAnswers.push_back(std::nullopt);  // cancelled: the box keeps its text
    Click(page, kImageBrowseButton);
    // The third recorded dialog proves that the click did open one, so the unchanged text comes
    // from the cancelling and not from a click that was ignored.
    EXPECT_EQ(prompts_.fileDialogs.size(), 3u);
    EXPECT_EQ(page.ControlText(kImageUrlEdit), "file:///a%3Ab%231/c.png");
  });
}

}  // namespace
}  // namespace hrefwise::setup
