// Window markers as the programs were designed to find each other: the marker in the
// window's user-data slot (GWLP_USERDATA), and a top-level window of the dialog class
// "#32770" with exactly the title looked up by FindWindowExW.
#include "platform/win32/windows_api.h"

#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_text.h"
#include "platform/window_marker.h"

namespace platform {
namespace {

class UserDataAnnouncement final : public WindowAnnouncement {
 public:
  UserDataAnnouncement(HWND window, std::uint32_t marker) : window_(window) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, static_cast<LONG_PTR>(marker));
  }
  ~UserDataAnnouncement() override {
    if (IsWindow(window_)) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
  }
  bool IsListening() const override { return IsWindow(window_) != 0; }

 private:
  HWND window_;
};

}  // namespace

std::unique_ptr<WindowAnnouncement> AnnounceWindow(Dialog& window, std::string_view /*title*/,
                                                   std::uint32_t marker) {
  auto* dialog = dynamic_cast<win32::Win32Dialog*>(&window);
  if (dialog == nullptr) {
    return nullptr;
  }
  // The window is found by its own title, which the program sets; the marker is ours.
  return std::make_unique<UserDataAnnouncement>(GetAncestor(dialog->Window(), GA_ROOT), marker);
}

KnockResult KnockWindow(std::string_view title, std::uint32_t marker) {
  HWND found = FindWindowExW(nullptr, nullptr, L"#32770", win32::Wide(title).c_str());
  if (found == nullptr) {
    return KnockResult::NoWindow;
  }
  if (static_cast<std::uint32_t>(GetWindowLongPtrW(found, GWLP_USERDATA)) != marker) {
    return KnockResult::OtherMarker;
  }
  if (IsIconic(found)) {
    ShowWindow(found, SW_RESTORE);
  }
  SetForegroundWindow(found);
  // Under Wine the window becomes the foreground one but stays drawn below ours until
  // it is raised as well; on Windows the raise is part of SetForegroundWindow.
  SetWindowPos(found, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return KnockResult::BroughtToFront;
}

}  // namespace platform
