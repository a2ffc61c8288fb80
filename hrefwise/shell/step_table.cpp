/*
 * Builds the window title, help address and Reverto path by joining fixed parts to a step's table
 * row or to the program folder. Nothing is looked up on disk and no state is kept. The folder
 * should come without a trailing separator, because one is added in both styles.
 */
#include "hrefwise/shell/step_table.h"

namespace hrefwise::shell {
namespace {

constexpr std::string_view kTitleSeparator = " - ";
constexpr std::string_view kHelpFile = "UserGuide.chm";
constexpr std::string_view kHelpTopicFolder = "::/Files/";
constexpr std::string_view kHelpWindow = ">MainWnd";
constexpr std::string_view kWindowsRevertoPath = "\\..\\Reverto\\Reverto.exe";
constexpr std::string_view kPosixRevertoPath = "/../Reverto/reverto";

}  // namespace

std::string WindowTitle(int step) {
  std::string title(kProgramName);
  title += kTitleSeparator;
  // at() throws for a step outside 0 to 6. Step 2 gives "Hrefwise - Search properties".
  title += kStepTable.at(static_cast<std::size_t>(step)).title;
  return title;
}

std::string HelpAddress(std::string_view programDirectory, int step,
                        shared::text::PathStyle style) {
  std::string address(programDirectory);
  address += shared::text::FileSeparator(style);
  address += kHelpFile;
  address += kHelpTopicFolder;
  address += kStepTable.at(static_cast<std::size_t>(step)).helpTopic;
  address += kHelpWindow;
  return address;
}

std::string RevertoPath(std::string_view programDirectory, shared::text::PathStyle style) {
  std::string path(programDirectory);
  path += style == shared::text::PathStyle::Windows ? kWindowsRevertoPath : kPosixRevertoPath;
  return path;
}

}  // namespace hrefwise::shell
