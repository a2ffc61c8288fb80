// The program's own details that the welcome page and the About box show and open: the
// addresses, the ownership notice and the credits, kept here in one place.
//
// The project has no web site or mailbox of its own, so every address lies in the
// reserved ".example" domain: a click never leads anybody to a stranger's site.
#pragma once

#include <string_view>

namespace hrefwise::resources {

// The welcome page's link line, "Visit <shown address> for some magical music!".
inline constexpr std::string_view kMusicShownAddress = "www.music.hrefwise.example";
inline constexpr std::string_view kMusicAddress = "http://www.music.hrefwise.example/";

// The About box.
inline constexpr std::string_view kOwnershipNotice =
    "Copyright \u00A9 2026 the Hrefwise developers";
// One name per line, beside "Programming:", "Additional Programming:" and
// "Graphics and design:".
inline constexpr std::string_view kCredits =
    "The Hrefwise developers\nThe platform team\nThe art team";
inline constexpr std::string_view kMakerShownWebAddress = "www.hrefwise.example";
inline constexpr std::string_view kMakerWebAddress = "http://www.hrefwise.example/";
// Shown as it stands; a click hands the shell "mailto:" followed by it.
inline constexpr std::string_view kMakerMailAddress = "info@hrefwise.example";

}  // namespace hrefwise::resources
