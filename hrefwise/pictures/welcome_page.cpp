#include "hrefwise/pictures/welcome_page.h"

#include <optional>
#include <string>
#include <utility>

#include "hrefwise/pictures/gif_resource.h"
#include "hrefwise/pictures/welcome_logo.h"
#include "hrefwise/resources/about_settings.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/resources/dialogs/welcome_dialog.h"
#include "hrefwise/setup/file_list_page.h"
#include "hrefwise/shell/shell_routines.h"
#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/prompts.h"
#include "platform/ui.h"

namespace hrefwise::pictures {
namespace {

using namespace hrefwise::resources;

constexpr std::string_view kNextCaption = "&Next >>";
constexpr std::string_view kLinkBefore = "Visit ";
constexpr std::string_view kLinkAfter = " for some magical music!";
constexpr platform::Colour kGreetingColour = platform::Rgb(0, 0, 0);
constexpr platform::Colour kLinkColour = platform::Rgb(31, 0, 191);
constexpr std::uint32_t kTransparentBlack = 0;

std::string LinkLine() {
  std::string line(kLinkBefore);
  line += kMusicShownAddress;
  line += kLinkAfter;
  return line;
}

void Initialise(platform::Dialog& page) {
  BuildWelcomeLogo(page);
  page.SetClickable(kWelcomeLink, true);
  page.SetControlCursor(kWelcomeLink, kHandCursor);
  page.SetControlText(kWelcomeGreeting, kGreeting);
  page.SetControlText(kWelcomeLink, LinkLine());
  // Fixed text colours whatever the desktop's text colour; the background stays the face
  // colour.
  page.SetTextColour(kWelcomeGreeting, kGreetingColour);
  page.SetTextColour(kWelcomeLink, kLinkColour);
}

void Shown(platform::Dialog& page) {
  if (platform::Dialog* frame = page.Parent()) {
    frame->SetControlText(kFrameNextButton, kNextCaption);
    frame->EnableControl(kFrameNextButton, true);
    frame->EnableControl(kFramePreviousButton, false);
  }
  // Back from the last step the frame has emptied the file list: its sideways range
  // starts again from nothing.
  setup::UpdateListExtent("");
  page.Update();
  shell::PumpMessages();
}

}  // namespace

bool BuildWelcomeLogo(platform::Dialog& page) {
  std::optional<WelcomeLogo> logo;
  {
    GifPicture mask;
    GifPicture picture;
    LoadGifResource(mask, page, kLogoMaskResource, kTransparentBlack);
    LoadGifResource(picture, page, kLogoPictureResource, kTransparentBlack);
    logo = BuildWelcomeLogo(mask, picture, platform::GetSystemColour(platform::SystemColour::Face));
  }  // the two halves are deleted here; the composite goes to the control
  if (!logo) {
    page.SetImage(kWelcomeLogo, nullptr);
    return false;
  }
  platform::Bitmap bitmap;
  bitmap.width = logo->width;
  bitmap.height = logo->height;
  bitmap.bitsPerPixel = 32;
  bitmap.stride = 4 * logo->width;
  bitmap.pixels = std::move(logo->pixels);
  return page.SetImage(kWelcomeLogo, &bitmap);
}

bool WelcomePageProc(platform::Dialog& page, const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageKind::Init:
      Initialise(page);
      return true;
    case platform::MessageKind::Show:
      if (message.shown) {
        Shown(page);
      }
      return true;
    case platform::MessageKind::Command:
      // Only the control number counts; a link that cannot be opened is passed over.
      if (message.id == kWelcomeLink) {
        platform::ShellOpen(&page, kMusicAddress);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace hrefwise::pictures
