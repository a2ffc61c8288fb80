// Dialog 102: Reverto's About box, with the version, the ownership notice and the three
// clickable lines that lead to the maker, and the maker's addresses that those lines show
// and open.
#pragma once

#include <string_view>

#include "platform/dialog_template.h"

namespace reverto::resources {

inline constexpr int kAboutDialogId = 102;
inline constexpr int kAboutVersionText = 1009;
inline constexpr int kAboutNoticeText = 1010;
inline constexpr int kAboutVisitLink = 1011;  // the web address under "Visit"
inline constexpr int kAboutWebLink = 1013;    // the web address beside "WWW:"
inline constexpr int kAboutMailLink = 1015;
inline constexpr int kAboutOkButton = 1;

// The pointing hand shown over the three link lines (hot spot 5,1).
inline constexpr int kHandCursor = 103;

// The maker's addresses. The project has no web site or mailbox of its own, so they lie
// in the reserved ".example" domain: a click never leads anybody to a stranger's site.
inline constexpr std::string_view kShownWebAddress = "www.hrefwise.example";
inline constexpr std::string_view kWebAddress = "http://www.hrefwise.example/";
inline constexpr std::string_view kMailAddress = "info@hrefwise.example";

const platform::DialogTemplate& AboutDialog();

}  // namespace reverto::resources
