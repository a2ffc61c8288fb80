/*
 * Runs tables of addresses through MapHelpAddress: one with the exact page and window expected,
 * one of addresses that must give nothing.
 */
#include "platform/help_address.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HelpAddress, MapsTheCompiledHelpAddressToThePageBesideTheProgram) {
  struct Case {
    const char* address;
    const char* page;
    const char* window;
  };
  // Between them the rows cover mixed separators, an upper-case extension, dot parts, and a final
  // '>' that names no window.
  const Case cases[] = {
      // The form the wizard builds: program folder, a backslash, the file and the topic.
      {"/opt/hw/Hrefwise\\UserGuide.chm::/Files/step3.htm>MainWnd",
       "/opt/hw/Hrefwise/UserGuide/Files/step3.htm", "MainWnd"},
      {"/opt/hw/Hrefwise/UserGuide.chm::/Files/step1.htm",
       "/opt/hw/Hrefwise/UserGuide/Files/step1.htm", ""},
      {"C:\\Program Files\\Hrefwise\\UserGuide.CHM::\\Files\\step7.htm>MainWnd",
       "C:/Program Files/Hrefwise/UserGuide/Files/step7.htm", "MainWnd"},
      {"/a/UserGuide.chm::/Files/./sub/../step2.htm>", "/a/UserGuide/Files/step2.htm", ""},
  };
  for (const Case& c : cases) {
    const auto location = MapHelpAddress(c.address);
    ASSERT_TRUE(location.has_value()) << c.address;
    EXPECT_EQ(location->page, c.page) << c.address;
    EXPECT_EQ(location->window, c.window) << c.address;
  }
}

// "::/>MainWnd" fails because only "/" is left once the window is cut, which yields no parts.
// "/../../etc/passwd" fails at its first "..", before any name is read.
TEST(HelpAddress, RefusesAddressesWithoutAPageInsideTheHelpFolder) {
  for (const char* address : {"", "/a/UserGuide.chm", "/a/UserGuide.htm::/Files/step1.htm",
                              "/a/UserGuide.chm::", "/a/UserGuide.chm::/>MainWnd",
                              "/a/UserGuide.chm::/../../etc/passwd", ".chm::/a.htm"}) {
    EXPECT_FALSE(MapHelpAddress(address).has_value()) << address;
  }
}

}  // namespace
}  // namespace platform
