// Help addresses in the form the programs build them for compiled HTML help,
// "<folder>\UserGuide.chm::/Files/step3.htm>MainWnd", mapped to the HTML pages that
// stand in for the compiled file: "<folder>/UserGuide/Files/step3.htm".
//
// Backend-neutral (help_address.cpp): the Qt backend's ShowHelp maps addresses with it,
// the Win32 backend hands them to HTML Help as they are. Callable from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct HelpLocation {
  std::string page;    // the HTML file to show
  std::string window;  // the window name after '>', empty when none
};

// The folder of the help file is the file's path without its ".chm" extension (any
// letter case); the topic path is taken below it. Both '\' and '/' separate path parts.
// nullopt when the address has no "::" topic, no ".chm" file, an empty topic, or a topic
// that climbs out of the help folder with "..".
std::optional<HelpLocation> MapHelpAddress(std::string_view address);

}  // namespace platform
