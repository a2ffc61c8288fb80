#include "hrefwise/pictures/welcome_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "hrefwise/pictures/gif_resource.h"
#include "hrefwise/pictures/welcome_logo.h"
#include "hrefwise/resources/about_settings.h"
#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/welcome_dialog.h"
#include "hrefwise/setup/file_list_page.h"
#include "platform/dialog.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"

namespace hrefwise::pictures {
namespace {

using namespace hrefwise::resources;
namespace pt = platform::testing;

// A frame with the file list page and the welcome page in it, as the wizard makes them.
struct WelcomeFixture {
  scan::RunModel run;  // before the pages, which work on it
  std::unique_ptr<platform::Dialog> frame;
  platform::Dialog* fileList = nullptr;
  platform::Dialog* welcome = nullptr;

  WelcomeFixture() {
    pt::EnsureApplication();
    frame = pt::BuildDialog(FrameDialog(),
                            [](platform::Dialog&, const platform::Message&) { return false; });
    fileList = platform::CreateChildDialog(
        FileListDialog(),
        [this](platform::Dialog& page, const platform::Message& message) {
          return setup::FileListPageProc(page, message, run);
        },
        *frame);
    welcome = platform::CreateChildDialog(WelcomeDialog(), &WelcomePageProc, *frame);
  }
};

TEST(WelcomePage, ShowsTheGreetingAndTheLinkInTheirOwnColours) {
  WelcomeFixture f;
  ASSERT_NE(f.welcome, nullptr);
  f.frame->Show(true);
  f.welcome->Show(true);
  const pt::ControlView greeting = pt::ViewControl(*f.welcome, kWelcomeGreeting);
  EXPECT_EQ(greeting.shownText, "Have fun and a pesky job done!");
  EXPECT_EQ(greeting.textColour, platform::Rgb(0, 0, 0));
  EXPECT_FALSE(greeting.clickable);
  EXPECT_FALSE(greeting.hasCursor);
  const pt::ControlView link = pt::ViewControl(*f.welcome, kWelcomeLink);
  EXPECT_EQ(link.shownText,
            "Visit " + std::string(kMusicShownAddress) + " for some magical music!");
  EXPECT_EQ(link.textColour, platform::Rgb(31, 0, 191));
  EXPECT_TRUE(link.clickable);
  EXPECT_TRUE(link.hasCursor);
  EXPECT_TRUE(link.visible);
}

TEST(WelcomePage, OnlyTheLinkLineOpensItsAddressOnce) {
  WelcomeFixture f;
  ASSERT_NE(f.welcome, nullptr);
  f.frame->Show(true);
  f.welcome->Show(true);
  pt::ScriptedPrompts prompts;
  prompts.shellOpenSucceeds = false;  // no browser: passed over without a message
  pt::Click(*f.welcome, kWelcomeGreeting);
  pt::Click(*f.welcome, kWelcomeLogo);
  EXPECT_TRUE(prompts.shellOpens.empty());
  pt::Click(*f.welcome, kWelcomeLink);
  ASSERT_EQ(prompts.shellOpens.size(), 1u);
  EXPECT_EQ(prompts.shellOpens[0], kMusicAddress);
  EXPECT_TRUE(prompts.messageBoxes.empty());
}

// Back from the last step: the caption, the buttons and the file list's sideways range
// are those of the first step again, every time the page is shown.
TEST(WelcomePage, BeingShownResetsTheFrameButtonsAndTheListExtent) {
  WelcomeFixture f;
  ASSERT_NE(f.fileList, nullptr);
  ASSERT_NE(f.welcome, nullptr);
  f.frame->Show(true);
  for (int round = 0; round < 2; ++round) {
    f.welcome->Show(false);
    f.frame->SetControlText(kFrameNextButton, "&Start over");
    f.frame->EnableControl(kFrameNextButton, false);
    f.frame->EnableControl(kFramePreviousButton, true);
    setup::UpdateListExtent(std::string(300, 'W'));
    ASSERT_GT(f.fileList->ListHorizontalExtent(kFileListBox), 180);

    f.welcome->Show(true);
    EXPECT_EQ(f.frame->ControlText(kFrameNextButton), "&Next >>");
    EXPECT_TRUE(f.frame->IsControlEnabled(kFrameNextButton));
    EXPECT_FALSE(f.frame->IsControlEnabled(kFramePreviousButton));
    EXPECT_EQ(f.fileList->ListHorizontalExtent(kFileListBox), 0);
    // The remembered widest width went too: a short line now sets a short range.
    setup::UpdateListExtent("a");
    EXPECT_EQ(f.fileList->ListHorizontalExtent(kFileListBox), f.fileList->TextWidth("a") + 180);
  }
}

TEST(WelcomePage, HidingChangesNothing) {
  WelcomeFixture f;
  ASSERT_NE(f.welcome, nullptr);
  f.welcome->Show(true);
  f.frame->SetControlText(kFrameNextButton, "&Start over");
  f.frame->EnableControl(kFramePreviousButton, true);
  f.welcome->Show(false);
  EXPECT_EQ(f.frame->ControlText(kFrameNextButton), "&Start over");
  EXPECT_TRUE(f.frame->IsControlEnabled(kFramePreviousButton));
}

// The logo as drawn: where the mask is black it is exactly the face colour of the
// desktop, where it is white exactly the colour picture, and in between the blend. The
// two halves are gone once the page is made.
TEST(WelcomePage, LogoIsBlendedIntoTheFaceColour) {
  const std::size_t before = LiveBitmapCount();
  WelcomeFixture f;
  ASSERT_NE(f.welcome, nullptr);
  EXPECT_EQ(LiveBitmapCount(), before);
  ASSERT_TRUE(f.welcome->HasImage(kWelcomeLogo));
  f.frame->Show(true);
  f.welcome->Show(true);

  GifPicture mask;
  GifPicture picture;
  ASSERT_TRUE(LoadGifResource(mask, *f.welcome, kLogoMaskResource, 0));
  ASSERT_TRUE(LoadGifResource(picture, *f.welcome, kLogoPictureResource, 0));
  const platform::Colour face = platform::GetSystemColour(platform::SystemColour::Face);
  const auto logo = BuildWelcomeLogo(mask, picture, face);
  ASSERT_TRUE(logo.has_value());

  const std::optional<pt::Capture> shown = pt::CaptureControl(*f.welcome, kWelcomeLogo);
  ASSERT_TRUE(shown.has_value());
  const int width = std::min(kLogoWidth, shown->width);
  const int height = std::min(kLogoHeight, shown->height);

  int faceSeen = 0, pictureSeen = 0, blendSeen = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t memoryRow = static_cast<std::size_t>(kLogoHeight - 1 - y);
      const std::size_t source = memoryRow * 3 * kLogoWidth + 3 * x;
      const std::size_t target = memoryRow * 4 * kLogoWidth + 4 * x;
      const platform::Colour pixel = shown->At(x, y);
      ASSERT_EQ(pixel, platform::Rgb(logo->pixels[target + 2], logo->pixels[target + 1],
                                     logo->pixels[target]))
          << x << "," << y;
      const std::uint8_t a = mask.pixels[source];
      if (a == 0) {
        ASSERT_EQ(pixel, face);
        ++faceSeen;
      } else if (a == 255) {
        ASSERT_EQ((pixel >> 16) & 0xFF, picture.pixels[source]);
        ++pictureSeen;
      } else {
        ++blendSeen;
      }
    }
  }
  // The art has all three kinds of pixel in the part the control shows.
  EXPECT_GT(faceSeen, 0);
  EXPECT_GT(pictureSeen, 0);
  EXPECT_GT(blendSeen, 0);
}

}  // namespace
}  // namespace hrefwise::pictures
