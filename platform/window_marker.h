// How one program finds the window of another by its title and a 32-bit marker, standing
// in for looking up a top-level window by title and reading its user-data slot.
//
// The owner announces its window under a title; a knocker with the same title (and the
// same user) asks each announced window of that title for its marker. Each running copy
// of the owner answers separately; the first found is the one knocked on.
//
// The backend's duty: define AnnounceWindow and KnockWindow (platform/qt/window_marker.cpp
// over local sockets, answered while the owner pumps messages;
// platform/win32/window_marker.cpp over the window's user-data slot and FindWindowExW,
// read by the knocker itself).
//
// Threads: both calls, and the announcement's life, on the user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

class Dialog;

// Keeps `window` findable under `title` while this object lives: knocks are answered
// with `marker`, and a knocker whose marker matches brings `window` to the front.
class WindowAnnouncement {
 public:
  virtual ~WindowAnnouncement() = default;
  // False when the window could not be made findable (then no knock finds it).
  virtual bool IsListening() const = 0;
};

std::unique_ptr<WindowAnnouncement> AnnounceWindow(Dialog& window, std::string_view title,
                                                   std::uint32_t marker);

enum class KnockResult {
  NoWindow,        // no window of that title: the caller may start the program
  OtherMarker,     // a window of that title carries another marker: nothing was done
  BroughtToFront,  // the marker matched and the window was asked to come to the front
};

// Looks for the first announced window of `title` and compares its marker. Waits at most
// about a second for an answer; a window that does not answer counts as not there.
KnockResult KnockWindow(std::string_view title, std::uint32_t marker);

}  // namespace platform
