#include "hrefwise/scan/scan_driver.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "hrefwise/scan/saved_from.h"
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
  scene.context.style = shared::text::NativePathStyle();  // the tree's paths are native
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
  EXPECT_EQ(scene.table.record(0).newText(), "a.htm");
  EXPECT_EQ(scene.table.record(1).newText(), "\"\"");
  EXPECT_EQ(ScanStatusText(ScanStatus::Done, 2, 4), "Done (2 change(s) in 4 file(s))");
  // Every file advances the overall bar in both passes, read or not.
  EXPECT_EQ(scene.observer.fileProgress.size(), 8u);
}

TEST(FindSavedFromUrls, TakesTheAddressOfTheFirstCommentThatCarriesIt) {
  const std::string address = "http://www.e.com/a.htm";
  struct Case {
    std::string page;
    bool decode;
    const char* entry;  // nullptr: no entry
  };
  const Case cases[] = {
      {"<!-- saved from url=(0022)" + address + " -->", true, "http://www.e.com/a.htm"},
      {"<!-- SAVED FROM URL=(0022)HTTP://WWW.E.COM/A.HTM -->", true, "HTTP://WWW.E.COM/A.HTM"},
      {"<!-- saved from url =(0022)" + address + " -->", true, nullptr},
      {"<!-- saved from url=(0024)http://e.com/a%20b.htm -->", true, "http://e.com/a b.htm"},
      {"<!-- saved from url=(0024)http://e.com/a%20b.htm -->", false, "http://e.com/a%20b.htm"},
      // Comments without the attribute are passed by; the first one with it decides.
      {"<!-- x --><p><!-- saved from url=(0011)http://a/1 --><!-- saved from url=(0011)http://a/2 "
       "-->",
       true, "http://a/1"},
      // A length without its ")" holds no address: that comment counts as not carrying one.
      {"<!-- saved from url=(0011http://a/1 --><!-- saved from url=http://a/2 -->", true,
       "http://a/2"},
      {"<!-- saved from url=\"http://a/3\" -->", true, "\"http://a/3"},
      {"<p>no comment</p>", true, nullptr},
  };
  for (const Case& c : cases) {
    shared::fs::TempTree tree;
    ASSERT_TRUE(tree.Write("p.htm", c.page));
    Scene scene({tree.Path("p.htm")});
    scene.options.decode = c.decode;
    ASSERT_EQ(FindSavedFromUrls(scene.context), kPassDone) << c.page;
    ASSERT_EQ(scene.observer.log.size(), 2u) << c.page;
    const std::string start =
        tree.Path("p.htm") + " (" + std::to_string(c.page.size()) + " bytes): ASCII";
    if (c.entry == nullptr) {
      EXPECT_EQ(scene.table.savedFromCount(), 0) << c.page;
      EXPECT_EQ(scene.observer.log[1], start + ", no \"saved from url\" was found");
    } else {
      ASSERT_EQ(scene.table.savedFromCount(), 1) << c.page;
      EXPECT_EQ(scene.table.savedFrom(0).url, c.entry);
      EXPECT_EQ(scene.table.savedFrom(0).fileIndex, 0);
      EXPECT_EQ(scene.observer.log[1], start + ", saved from \"" + c.entry + "\"");
    }
  }
}

TEST(FindSavedFromUrls, AMissingPageIsSilentButStillPollsEscAndAdvances) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("b.htm", "<!-- saved from url=(0009)http://b/ -->"));
  ASSERT_TRUE(tree.Write("c.css", "url(x)"));
  Scene scene({tree.Path("gone.htm"), tree.Path("c.css"), tree.Path("b.htm")});
  EXPECT_EQ(FindSavedFromUrls(scene.context), kPassDone);
  EXPECT_EQ(scene.observer.log.size(), 2u);  // the header and b.htm
  EXPECT_EQ(scene.observer.polls, 3);        // before each file's result is taken
  EXPECT_EQ(scene.observer.fileProgress,
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 3}, {1, 3}, {2, 3}}));

  // Esc after the missing page stops the pass there, before anything is logged.
  Scene stopped({tree.Path("gone.htm"), tree.Path("b.htm")});
  stopped.observer.escapeAtPoll = 1;
  EXPECT_EQ(FindSavedFromUrls(stopped.context), kPassStopped);
  EXPECT_EQ(stopped.observer.log.size(), 1u);
  EXPECT_TRUE(stopped.observer.fileProgress.empty());
  EXPECT_EQ(stopped.table.savedFromCount(), 0);
}

// Every finder hands its values to the same resolution: the query is never part of the
// path, sound with it, and kept as written in the proposal, in every encoding.
TEST(RunScan, QueriesStayOutOfThePathInEveryFinder) {
  const std::string page =
      "<link rel=stylesheet href=\"s.css?2022.1\"><img src=\"old/logo.gif?v=1#a\">\n"
      "<img srcset=\"old/logo.gif?v=2 2x, img/logo.gif?v=3 3x\">\n"
      "<p style=\"background: url('old/logo.gif?v=4')\">\n"
      "<style>.a { background: url( \"old/logo.gif?v=5#b\" ) } .b { background: "
      "url(img/logo.gif?v=6) }</style>\n"
      "<a href=\"?page=2\">next</a> <a href=\"#x?y\">here</a>\n";
  const std::string sheet = ".c { background: url('../old/logo.gif?v=7') }";
  for (Encoding encoding : testing::kEncodings) {
    shared::fs::TempTree tree;
    ASSERT_TRUE(tree.Write("site/p.htm", testing::EncodeText(page, encoding)));
    ASSERT_TRUE(tree.Write("site/s.css", testing::EncodeText(".d { }", encoding)));
    ASSERT_TRUE(tree.Write("site/css/t.css", testing::EncodeText(sheet, encoding)));
    Scene scene({tree.Path("site/p.htm"), tree.Path("site/s.css"), tree.Path("site/css/t.css"),
                 tree.Path("site/img/logo.gif")});
    scene.options.modernLinks = true;
    // The tree's paths are the system's own, so the links are read in its path style.
    scene.context.style = shared::text::NativePathStyle();
    ASSERT_EQ(RunScan(scene.context), ScanOutcome::Done);
    std::vector<std::string> proposals;
    for (const LinkRecord& record : scene.table.records()) {
      proposals.push_back(std::string(record.foundText()) + " -> " + std::string(record.newText()));
    }
    std::sort(proposals.begin(), proposals.end());
    const std::vector<std::string> expected = {
        "../old/logo.gif?v=7 -> ../img/logo.gif?v=7", "old/logo.gif?v=1#a -> img/logo.gif?v=1#a",
        "old/logo.gif?v=2 -> img/logo.gif?v=2",       "old/logo.gif?v=4 -> img/logo.gif?v=4",
        "old/logo.gif?v=5#b -> img/logo.gif?v=5#b",
    };
    EXPECT_EQ(proposals, expected);
  }
}

TEST(RunScan, EscInPassOneStopsBeforePassTwo) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("a.htm", "<a href=x.htm>"));
  Scene scene({tree.Path("a.htm")});
  scene.observer.escapeAtPoll = 2;  // the first poll is the one that clears old presses
  EXPECT_EQ(RunScan(scene.context), ScanOutcome::Stopped);
  // The pass stops at the file it had come to: a.htm gives no line.
  EXPECT_EQ(scene.observer.log.size(), 1u);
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

  // One file fewer is scanned; without the saved-from pass the log opens with pass two.
  paths.pop_back();
  Scene largest(paths);
  largest.options.savedFrom = false;
  EXPECT_EQ(RunScan(largest.context), ScanOutcome::Done);
  EXPECT_EQ(largest.observer.log, std::vector<std::string>{">> Searching for broken links..."});
  EXPECT_EQ(largest.observer.fileProgress.size(), paths.size());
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
