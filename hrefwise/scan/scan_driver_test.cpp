#include "hrefwise/scan/scan_driver.h"

#include <gtest/gtest.h>

#include "hrefwise/scan/scan_test_support.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::scan {
namespace {

using testing::Encoding;
using testing::Scene;

TEST(RunScan, BothPassesLogAndResolveSavedPages) {
  shared::fs::TempTree tree;
  const std::string url = "http://www.example.com/a.htm";
  ASSERT_TRUE(tree.Write("a.htm", testing::EncodeText("<!-- saved from url=(0028)" + url + " -->",
                                                      Encoding::Utf16Be)));
  ASSERT_TRUE(tree.Write("b.htm", "<a href=\"HTTP://WWW.EXAMPLE.COM/a.htm\"><img src=x.gif>"));
  ASSERT_TRUE(tree.Write("logo.gif", "GIF89a"));
  Scene scene(
      {tree.Path("a.htm"), tree.Path("b.htm"), tree.Path("logo.gif"), tree.Path("gone.css")});
  ASSERT_EQ(RunScan(scene.context), ScanOutcome::Done);
  const std::vector<std::string> log = {
      ">> Searching for \"saved from url\"...",
      tree.Path("a.htm") + " (" + std::to_string(2 + 2 * (26 + 28 + 4)) +
          " bytes): Unicode, saved from \"" + url + "\"",
      tree.Path("b.htm") + " (54 bytes): ASCII, no \"saved from url\" was found",
      ">> Searching for broken links...",
      tree.Path("a.htm") + " (118 bytes): Unicode, 0 broken URL(s) found",
      tree.Path("b.htm") + " (54 bytes): ASCII, 2 broken URL(s) found",
  };
  EXPECT_EQ(scene.observer.log, log);
  ASSERT_EQ(scene.table.recordCount(), 2);
  EXPECT_EQ(scene.table.record(0).newText, "a.htm");
  EXPECT_EQ(scene.table.record(1).newText, "\"\"");
  EXPECT_EQ(ScanStatusText(ScanStatus::Done, 2, 4), "Done (2 change(s) in 4 file(s))");
  // Every file advances the overall bar in both passes, read or not.
  EXPECT_EQ(scene.observer.fileProgress.size(), 8u);
}

TEST(RunScan, EscInPassOneStopsBeforePassTwo) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("a.htm", "<a href=x.htm>"));
  Scene scene({tree.Path("a.htm")});
  scene.observer.escapeAtPoll = 2;  // the first poll is the one that clears old presses
  EXPECT_EQ(RunScan(scene.context), ScanOutcome::Stopped);
  EXPECT_EQ(scene.observer.log.size(), 2u);
  EXPECT_EQ(ScanStatusText(ScanStatus::Stopped, 0, 1), "Stopped");
}

TEST(RunScan, RefusesMoreThan65535Files) {
  std::vector<std::string> paths;
  for (int i = 0; i < 65536; ++i) {
    paths.push_back("/none/" + std::to_string(i) + ".htm");
  }
  Scene scene(paths);
  EXPECT_EQ(RunScan(scene.context), ScanOutcome::TooManyFiles);
  EXPECT_TRUE(scene.observer.log.empty());
}

TEST(RunScan, BadInputFinishesWithoutHarm) {
  shared::fs::TempTree tree;
  std::string binary;
  for (int i = 0; i < 200000; ++i) {
    binary.push_back(static_cast<char>((i * 7919) % 256));
  }
  ASSERT_TRUE(tree.Write("binary.htm", binary));
  ASSERT_TRUE(tree.Write("image.htm", "GIF89a\x01\x00\x01\x00<\xff\xfe"));
  ASSERT_TRUE(tree.Write("odd.htm", "\xff\xfe<\0a\0 \0h"));  // UTF-16 with an odd last byte
  std::string hugeTag = "<a title=\"";
  hugeTag.append(1 << 20, 'x');
  ASSERT_TRUE(tree.Write("huge.htm", hugeTag + "<img src=\"" + std::string(1 << 20, 'y')));
  ASSERT_TRUE(tree.Write("open.htm", "<script><a href='x.htm><style>url(\"a<!--"));
  ASSERT_TRUE(tree.Write("open.js", "a='http://x/" + std::string(100000, 'q')));
  ASSERT_TRUE(tree.Write("open.css", "url(url(url(url(\"x"));
  ASSERT_TRUE(tree.Write("empty.htm", ""));
  std::string big;
  const std::string chunk =
      "<p><a href=\"missing/page.htm\">x</a><img "
      "src='img/a.gif'><script>s=\"http://h/\"</script>\n";
  while (big.size() < 50u * 1024 * 1024) {
    big += chunk;
  }
  ASSERT_TRUE(tree.Write("big.htm", big));
  Scene scene({tree.Path("binary.htm"), tree.Path("image.htm"), tree.Path("odd.htm"),
               tree.Path("huge.htm"), tree.Path("open.htm"), tree.Path("open.js"),
               tree.Path("open.css"), tree.Path("empty.htm"), tree.Path("big.htm")});
  ASSERT_EQ(RunScan(scene.context), ScanOutcome::Done);
  // The header, then one line per file of pass one, the header and one line per file.
  EXPECT_EQ(scene.observer.log.size(), 1u + 7u + 1u + 9u);
  const std::size_t chunks = (big.size() / chunk.size());
  EXPECT_EQ(scene.observer.log.back(), tree.Path("big.htm") + " (" + std::to_string(big.size()) +
                                           " bytes): ASCII, " + std::to_string(3 * chunks) +
                                           " broken URL(s) found");
}

}  // namespace
}  // namespace hrefwise::scan
