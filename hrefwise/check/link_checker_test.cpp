// The check over a real scan of small sites held in memory: each finding kind and each
// option on a fixture of a few pages.
#include "hrefwise/check/link_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "hrefwise/check/checking_observer.h"
#include "hrefwise/scan/scan_driver.h"
#include "shared/fs/memory_file_system.h"

namespace hrefwise::check {
namespace {

// A page's place in the vector is also its file index in the scan, which is how Lines gets from a
// finding back to the path.
struct Page {
  std::string path;  // below /site
  std::string bytes;
};

// Stands in for a user interface: it drops all log and progress calls, so that a test sees nothing
// but the report.
class QuietObserver : public scan::ScanObserver {
 public:
  void AddLogLine(const std::string&) override {}
  void SetFileProgress(std::int32_t, std::int32_t) override {}
  void SetStepProgress(std::int32_t, std::int32_t) override {}
  // Never asks the scan to stop, since Check expects every scan to run to its end.
  bool PollEscape() override { return false; }
};

using Tweak = std::function<void(CheckSettings&, scan::ScanOptions&)>;

// Scans the pages (listed in the order given) and checks them as the site /site; with
// `workers`, on that many workers with the anchors read there. In the Windows style the
// site is C:\site, the pages' '/' made '\'.
CheckReport Check(const std::vector<Page>& pages, const Tweak& tweak = {}, unsigned workers = 0,
                  shared::text::PathStyle style = shared::text::PathStyle::Posix) {
  const bool windows = style == shared::text::PathStyle::Windows;
  const std::string site = windows ? "C:\\site" : "/site";
  const std::string separator = windows ? "\\" : "/";
  shared::fs::MemoryFileSystem fs;
  setup::FileList files;
  for (const Page& page : pages) {
    std::string path = site + separator + page.path;
    // Changes the whole path, so "C:\site\sub/b.htm" becomes "C:\site\sub\b.htm". In the POSIX
    // style '/' is replaced by itself and the path stays as it was.
    std::replace(path.begin(), path.end(), '/', separator[0]);
    fs.AddFile(path, page.bytes);
    files.Append(path);
  }
  scan::ScanOptions options;
  // Switched on for every test, so that values such as those of srcset are judged unless a tweak
  // turns them off again.
  options.modernLinks = true;
  CheckSettings settings;
  settings.site.trees = {site};
  settings.site.root = site;
  settings.site.indexNames = {"index.html", "index.htm"};
  // Both names are given although a site mostly lists just one; AddOrphans passes over a start
  // page that is not listed.
  settings.startPages = {site + separator + "index.htm", site + separator + "index.html"};
  // The tweak runs after the defaults are set, so it can override each of them, and before the
  // checker is built, because the settings are moved into it there.
  if (tweak) {
    tweak(settings, options);
  }
  // The checker keeps references to the table, the file list and the file system, so all three are
  // declared before it and outlive it.
  scan::LinkTable table;
  LinkChecker checker(files, options, table, std::move(settings), fs, style);
  CheckingObserver<QuietObserver> observer(checker);
  scan::ScanContext context{files, table, options, observer, fs, style};
  // With no workers the checker is not made the context's study, and the files are judged through
  // the observer's calls. With workers, StudyIn has them judged through Study, StudyUrl and
  // Studied.
  if (workers > 0) {
    context.jobs = workers;
    checker.StudyIn(context);
  }
  // Finish needs a scan that is over, so any other outcome is reported as a failure of the test at
  // this point.
  EXPECT_EQ(scan::RunScan(context), scan::ScanOutcome::Done);
  // The pages, file list and table of this function end here. The report can be returned because
  // it carries the target paths and texts it shows.
  return checker.Finish();
}

// "FILE:LINE:COLUMN: KIND: MESSAGE" for each finding, FILE below /site.
std::vector<std::string> Lines(const CheckReport& report, const std::vector<Page>& pages) {
  std::vector<std::string> lines;
  for (const Finding& finding : report.findings) {
    std::string line = pages[static_cast<std::size_t>(finding.fileIndex)].path;
    // A finding without a place, such as an orphan, leaves line and column out: "old/c.htm: orphan
    // kind: message" has the file alone in front.
    if (finding.at) {
      line += ":" + std::to_string(finding.at->line) + ":" + std::to_string(finding.at->column);
    }
    line += ": " + std::string(FindingKindName(finding.kind)) + ": " +
            FindingMessage(finding, report.indexNames);
    lines.push_back(line);
  }
  return lines;
}

// Puts the byte-order mark FF FE in front and a zero byte after each character, so 'A' becomes 41
// 00. This holds for ASCII input only; a byte above 7F would be taken for a character of its own.
std::string Utf16Le(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// `expected` holds the lines in the order of the report, and an empty list means that the site
// must give no findings at all. The default tweak lets a case leave out its last member.
struct CheckCase {
  const char* name;
  std::vector<Page> pages;
  std::vector<std::string> expected;
  Tweak tweak = {};
};

// Each row is a whole small site. Rows are independent, since Check builds a new file system, file
// list and checker for every call.
TEST(LinkCheckerTest, FindsEachKindOnSmallSites) {
  const std::string gif = "GIF89a";
  // The column is that of the first character of the value, counted from 1. In the second line of
  // the "broken" case, two spaces and "<img src=" with its quote take 12 columns, so "x.gif"
  // stands at 13. In the UTF-16 case the tab counts as one column, and a character as one although
  // it takes two bytes.
  const CheckCase cases[] = {
      {"sound links give nothing",
       {{"index.htm", "<a href=\"a.htm\">a</a> <img src='img/x.gif'>"},
        {"a.htm", "<a href=index.htm>back</a>"},
        {"img/x.gif", gif}},
       {}},
      {"broken, with the scan's proposal when it has one",
       {{"index.htm", "<a href=\"gone.htm\">a</a>\n  <img src=\"x.gif\">"}, {"img/x.gif", gif}},
       {"index.htm:1:10: broken: broken link \"gone.htm\" (no such file)",
        "index.htm:2:13: broken: broken link \"x.gif\" (no such file; did you mean "
        "\"img/x.gif\"?)"}},
      {"letter case",
       {{"index.htm", "<img src=\"IMG/X.gif\"> <a href=\"Sub/\">s</a>"},
        {"img/x.gif", gif},
        {"sub/index.html", ""}},
       {"index.htm:1:11: case: link \"IMG/X.gif\" differs from the file name \"img/x.gif\" in "
        "letter case",
        "index.htm:1:32: case: link \"Sub/\" differs from the file name \"sub/\" in letter case"}},
      {"pages whose names differ in letter case alone are two pages",
       {{"index.htm",
         "<a href=\"A.htm#x\">1</a><a href=\"a.htm#y\">2</a><a href=\"A.htm#y\">3</a>"
         "<a href=\"a.htm#x\">4</a>"},
        {"A.htm", "<p id=\"x\">big</p><a href=\"a.htm\">to small</a>"},
        {"a.htm", "<p id=\"y\">small</p><a href=\"A.htm\">to big</a>"}},
       {"index.htm:1:56: anchor: no anchor \"y\" in \"A.htm\"",
        "index.htm:1:79: anchor: no anchor \"x\" in \"a.htm\""}},
      {"anchors by id and by A name, on the page itself and another",
       {{"index.htm",
         "<h1 id=\"top-1\">t</h1><a href=\"#top-1\">1</a> <a href=\"#missing\">2</a>\n"
         "<a href=\"a.htm#sec\">3</a> <a href=\"a.htm#n1\">4</a> <a href=\"a.htm#img\">5</a>"},
        {"a.htm", "<h2 ID=sec>s</h2><a name=\"n1\"></a><img name=\"img\">"}},
       {"index.htm:1:54: anchor: no anchor \"missing\" in \"index.htm\"",
        "index.htm:2:61: anchor: no anchor \"img\" in \"a.htm\""}},
      {"#, #top and percent-encoded fragments",
       {{"index.htm",
         "<a href=\"#\">1</a><a href=\"#TOP\">2</a><a href=\"a.htm#caf%C3%A9\">3</a>"
         "<a href=\"a.htm#a%20b\">4</a><a href=\"a.htm#caf%C3%A8\">5</a>"},
        {"a.htm", "<p id=\"caf\xC3\xA9\"><p id=\"a b\">"}},
       {"index.htm:1:105: anchor: no anchor \"caf\xC3\xA8\" in \"a.htm\""}},
      {"a fragment on a target that is no HTML page is not checked",
       {{"index.htm", "<a href=\"doc.pdf#page=3\">p</a> <a href=\"s.css#x\">c</a>"},
        {"doc.pdf", "%PDF"},
        {"s.css", "p{}"}},
       {}},
      {"ids in comments and scripts do not count",
       {{"index.htm", "<a href=\"a.htm#c\">1</a> <a href=\"a.htm#s\">2</a>"},
        {"a.htm", "<!-- <p id=\"c\"> --><script>x='<p id=\"s\">'</script>"}},
       {"index.htm:1:10: anchor: no anchor \"c\" in \"a.htm\"",
        "index.htm:1:34: anchor: no anchor \"s\" in \"a.htm\""}},
      {"outside: climbing above the tree and file:// links elsewhere",
       {{"index.htm",
         "<a href=\"../other/x.htm\">1</a> <a href=\"file:///etc/passwd\">2</a> "
         "<a href=\"file:///site/a.htm\">3</a> <a href=\"../../../../x\">4</a>"},
        {"a.htm", ""}},
       {"index.htm:1:10: outside: link \"../other/x.htm\" leaves the site",
        "index.htm:1:41: outside: link \"file:///etc/passwd\" leaves the site",
        "index.htm:1:111: outside: link \"../../../../x\" leaves the site"}},
      {"outside comes before broken and case",
       {{"sub/index.htm", "<a href=\"../../Site/a.htm\">1</a>"}, {"a.htm", ""}},
       {"sub/index.htm:1:10: outside: link \"../../Site/a.htm\" leaves the site"}},
      {"root-relative links start at the root",
       {{"sub/page.htm", "<a href=\"/a.htm\">1</a> <a href=\"/sub/gone.htm\">2</a>"},
        {"a.htm", ""}},
       {"sub/page.htm:1:33: broken: broken link \"/sub/gone.htm\" (no such file)"}},
      {"folder links lead to the index file; a bare folder name is broken",
       {{"index.htm",
         "<a href=\"docs/\">1</a> <a href=\"docs\">2</a> <a href=\"empty/\">3</a> "
         "<a href=\".\">4</a> <a href=\"docs/..\">5</a> <a href=\"?page=2\">6</a>"},
        {"docs/index.htm", "<a href=\"..\">up</a> <a href=\"./\">self</a>"},
        {"empty/x.gif", gif}},
       {"index.htm:1:32: broken: broken link \"docs\" (no such file)",
        "index.htm:1:53: broken: broken link \"empty/\" (no index.html or index.htm in the "
        "folder)"}},
      {"query strings are not part of the path",
       {{"index.htm", "<a href=\"a.htm?v=2#x\">1</a> <link href=\"s.css?2022\">"},
        {"a.htm", "<p id=x>"},
        {"s.css", ""}},
       {}},
      {"web links are counted, never followed; other schemes are passed over",
       {{"index.htm",
         "<a href=\"http://example.com/x\">1</a> <a href=\"https://a.b/\">2</a> "
         "<a href=\"mailto:a@b.c\">3</a> <a href=\"javascript:go()\">4</a> "
         "<a href=\"//cdn.example.com/x.js\">5</a> <a href=\"data:,x\">6</a>"}},
       {}},
      {"a saved page is found by its web address and its anchors checked",
       {{"index.htm",
         "<a href=\"http://www.example.com/p.htm#s1\">1</a> "
         "<a href=\"http://www.example.com/p.htm#s2\">2</a>"},
        {"saved/p.htm", "<!-- saved from url=(0029)http://www.example.com/p.htm --><p id=s1>"}},
       {"index.htm:1:58: anchor: no anchor \"s2\" in \"http://www.example.com/p.htm\""}},
      {"UTF-16 pages give lines and columns of their characters",
       {{"index.htm", Utf16Le("<p>\r\n\t<a href=\"gone.htm\">x</a>")}},
       {"index.htm:2:11: broken: broken link \"gone.htm\" (no such file)"}},
      {"a value that two tag searches reach is one finding",
       {{"index.htm", "<map><area href=\"gone.htm\"></map>"}},
       {"index.htm:1:18: broken: broken link \"gone.htm\" (no such file)"}},
      {"modern links are checked",
       {{"index.htm", "<img srcset=\"a.png 1x, b.png 2x\" src=\"a.png\">"}, {"a.png", gif}},
       {"index.htm:1:24: broken: broken link \"b.png\" (no such file)"}},
  };
  for (const CheckCase& c : cases) {
    // The same expectation is checked on both ways through the checker, first by the observer's
    // calls and then by the workers. A difference between the two runs points to the order in
    // which verdicts are taken up or to state shared between files.
    EXPECT_EQ(Lines(Check(c.pages, c.tweak), c.pages), c.expected) << c.name;
    EXPECT_EQ(Lines(Check(c.pages, c.tweak, 3), c.pages), c.expected) << c.name << " (3 workers)";
  }
}

TEST(LinkCheckerTest, WindowsPathsLeadWhereTheirLinksSay) {
  // The site C:\site in the Windows style: drives, '\' and the "file://C|\" form.
  const std::vector<Page> pages = {
      {"index.htm",
       "<a href=\"a.htm\">1</a> <a href=\"sub\\b.htm\">2</a> <a href=\"/sub/b.htm#s\">3</a> "
       "<a href=\"file:///C:/site/a.htm\">4</a> <a href=\"file://C|\\site\\a.htm\">5</a> "
       "<a href=\"file://localhost/c:/site/a.htm\">6</a> <a href=\"sub/\">7</a> "
       "<a href=\"A.HTM\">8</a> <a href=\"gone.htm\">9</a> <a href=\"..\\x.htm\">10</a> "
       "<a href=\"file:///D:/site/a.htm\">11</a> <a href=\"file://server/share/a.htm\">12</a> "
       "<a href=\"sub/b.htm#nope\">13</a>"},
      {"a.htm", "<a href=\"index.htm\">back</a>"},
      {"sub/b.htm", "<p id=s><a href=\"../a.htm\">up</a> <a href=\"..\">home</a>"},
      {"sub/index.html", ""}};
  const std::vector<std::string> expected = {
      "index.htm:1:230: case: link \"A.HTM\" differs from the file name \"a.htm\" in letter "
      "case",
      "index.htm:1:252: broken: broken link \"gone.htm\" (no such file)",
      "index.htm:1:277: outside: link \"..\\x.htm\" leaves the site",
      "index.htm:1:303: outside: link \"file:///D:/site/a.htm\" leaves the site",
      "index.htm:1:342: outside: link \"file://server/share/a.htm\" leaves the site",
      "index.htm:1:385: anchor: no anchor \"nope\" in \"sub/b.htm\""};
  for (unsigned workers : {0u, 3u}) {
    const CheckReport report = Check(pages, {}, workers, shared::text::PathStyle::Windows);
    EXPECT_EQ(Lines(report, pages), expected) << workers << " workers";
  }
  // Orphans are named below their tree.
  const CheckReport report = Check(
      {{"index.htm", ""}, {"old/c.htm", ""}},
      [](CheckSettings& s, scan::ScanOptions&) { s.orphans = true; }, 0,
      shared::text::PathStyle::Windows);
  // An ASSERT, because the next line reads the first finding, which an empty list does not have.
  ASSERT_EQ(report.findings.size(), 1u);
  // Finish skips the tree "C:\site" and one separator, 7 + 1 = 8 characters, of
  // "C:\site\old\c.htm". "index.htm" is not reported, being a start page.
  EXPECT_EQ(FindingMessage(*report.findings.begin(), {}), "nothing links to \"old\\c.htm\"");
}

TEST(LinkCheckerTest, IgnorePatternsPassOverUrlsAsWrittenFragmentIncluded) {
  const std::vector<Page> pages = {
      {"index.htm",
       "<a href=\"gone.htm\">1</a> <a href=\"old/x.htm\">2</a> <a href=\"a.htm#gone\">3</a> "
       "<a href=\"a%20b.htm\">4</a>"},
      {"a.htm", ""}};
  // The three patterns take out one link each, by folder, by fragment and by an escape. The last
  // is matched before decoding: the pattern has "%20" just as the page does.
  const CheckReport report = Check(pages, [](CheckSettings& settings, scan::ScanOptions&) {
    settings.ignore.Add("old/*");
    settings.ignore.Add("*#gone");
    settings.ignore.Add("a%20b.htm");
  });
  EXPECT_EQ(Lines(report, pages),
            (std::vector<std::string>{"index.htm:1:10: broken: broken link \"gone.htm\" (no such "
                                      "file)"}));
  // Only "gone.htm" is left to count, so a URL that is passed over is not counted as checked
  // either.
  EXPECT_EQ(report.linksChecked, 1);
}

TEST(LinkCheckerTest, CountsDistinctLocalAndWebValues) {
  const std::vector<Page> pages = {
      {"index.htm",
       "<area href=\"a.htm\"> <a href=\"http://x.org/\">w</a> <a href=\"mailto:a@b.c\">m</a> "
       "<a href=\"www.example.org\">www</a>"},
      {"a.htm", ""}};
  const CheckReport report = Check(pages);
  EXPECT_TRUE(report.findings.empty());
  EXPECT_EQ(report.linksChecked, 3);
  EXPECT_EQ(report.filesWithFindings, 0);
}

TEST(LinkCheckerTest, BrokenLinksNameThePathsTheyLeadTo) {
  // Paths that are the page's folder and the URL as written, and paths that are not.
  const std::vector<Page> pages = {
      {"index.htm",
       "<a href=\"gone.htm\">1</a> <a href=\"sub/gone.htm\">2</a> <a href=\"./dot.htm\">3</a> "
       "<a href=\"x/../up.htm\">4</a> <a href=\"g%6Fne.htm\">5</a> <a href=\"q.htm?a=b\">6</a> "
       "<a href=\"/root.htm\">7</a> <a href=\"a\\b.htm\">8</a> <a href=\"none/\">9</a>"},
      {"sub/p.htm",
       "<a href=\"gone.htm\">1</a> <a href=\"../gone.htm\">2</a> "
       "<a href=\"more.htm\">3</a>"},
      {"sub/index.htm", ""}};
  // The first nine are from index.htm and the last three from sub/p.htm. "g%6Fne.htm" gives
  // "gone.htm", as 6 * 16 + 15 = 111 is 'o'; "x/../up.htm" loses "x" though no such folder exists;
  // the query of "q.htm?a=b" is dropped; and the backslash of "a\b.htm" is taken for a separator.
  const std::vector<std::string> expected = {
      "/site/gone.htm", "/site/sub/gone.htm", "/site/dot.htm",  "/site/up.htm",
      "/site/gone.htm", "/site/q.htm",        "/site/root.htm", "/site/a/b.htm",
      "/site/none/",    "/site/sub/gone.htm", "/site/gone.htm", "/site/sub/more.htm"};
  for (unsigned workers : {0u, 3u}) {
    std::vector<std::string> targets;
    // Naming a member of the returned report in the loop's head keeps the whole report alive until
    // the loop ends.
    for (const Finding& finding : Check(pages, {}, workers).findings) {
      if (finding.kind == FindingKind::Broken) {
        // The path is kept in two parts, which only together give the full target.
        targets.push_back(std::string(finding.targetHead) + std::string(finding.target));
      }
    }
    EXPECT_EQ(targets, expected) << workers << " workers";
  }
}

TEST(LinkCheckerTest, ListsWebLinksOnRequest) {
  const std::vector<Page> pages = {
      {"index.htm", "<a href=\"http://x.org/\">w</a>\n<a href=\"www.example.org\">www</a>"}};
  const CheckReport report =
      Check(pages, [](CheckSettings& settings, scan::ScanOptions&) { settings.external = true; });
  // An ASSERT, since the elements are read by index below. Finish sorts the links by file and
  // position, so the one on the first line is element 0.
  ASSERT_EQ(report.external.size(), 2u);
  EXPECT_EQ(report.external[0].url, "http://x.org/");
  EXPECT_EQ(report.external[0].at.line, 1);
  EXPECT_EQ(report.external[0].at.column, 10);
  EXPECT_EQ(report.external[1].url, "www.example.org");
  EXPECT_EQ(report.external[1].at.line, 2);
}

TEST(LinkCheckerTest, OrphansAreFilesNoOtherPageLinksTo) {
  const std::vector<Page> pages = {{"index.htm", "<a href=\"a.htm\">a</a> <img src=\"Logo.gif\">"},
                                   {"a.htm", "<a href=\"#x\">self</a> <a href=\"b.htm\">b</a>"},
                                   {"b.htm", "<a href=\"b.htm\">itself</a>"},
                                   {"old/c.htm", ""},
                                   {"logo.gif", "GIF89a"}};
  // Runs the site with the given tweak and keeps only the orphan messages, so that findings of
  // other kinds, such as the letter case of "Logo.gif" or the missing anchor "x", do not matter
  // here.
  const auto orphans = [&](const Tweak& tweak) {
    std::vector<std::string> found;
    for (const Finding& finding : Check(pages, tweak).findings) {
      if (finding.kind == FindingKind::Orphan) {
        found.push_back(FindingMessage(finding, {}));
      }
    }
    return found;
  };
  // A link that matches only without regard to case still leads to the file.
  EXPECT_EQ(orphans([](CheckSettings& s, scan::ScanOptions&) { s.orphans = true; }),
            (std::vector<std::string>{"nothing links to \"old/c.htm\""}));
  // The tweak replaces the default start pages, so "index.htm", to which no page links, is now the
  // orphan, while "old/c.htm" is spared. The pages that index.htm leads to stay linked, for links
  // count whether or not their own page is an orphan.
  EXPECT_EQ(orphans([](CheckSettings& s, scan::ScanOptions&) {
              s.orphans = true;
              s.startPages = {"/site/old/c.htm"};
            }),
            (std::vector<std::string>{"nothing links to \"index.htm\""}));
  // With no tweak `orphans` stays false, so Finish does not look for them although "old/c.htm" is
  // still unlinked.
  EXPECT_TRUE(orphans({}).empty());
}

TEST(LinkCheckerTest, OtherIndexNamesAndRoots) {
  const std::vector<Page> pages = {
      {"index.htm", "<a href=\"docs/\">1</a> <a href=\"/x.htm\">2</a>"},
      {"docs/default.htm", ""},
      {"docs/x.htm", ""}};
  // Both links depend on the changed settings: "docs/" leads to a page only because "default.htm"
  // is an index name, and "/x.htm" only because the root is "/site/docs". Under the defaults both
  // would be broken.
  const CheckReport report = Check(pages, [](CheckSettings& s, scan::ScanOptions&) {
    s.site.indexNames = {"default.htm"};
    s.site.root = "/site/docs";
  });
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(report.findings.empty()) << Lines(report, pages).front();
}

TEST(LinkResolutionTest, MakesPathsNormalAndRefusesClimbingAboveTheRoot) {
  using shared::text::PathStyle;
  struct Case {
    PathStyle style;
    const char* given;
    const char* normal;  // nullptr: not absolute, or climbing above its root
  };
  // Dots are resolved part by part from the left, and a ".." with nothing left to remove refuses
  // the path: in "/a/b/../../../c" the third one does. In the Windows style the root is the drive
  // with its separator or the server with its share, so neither "C:a.htm" nor "\\server" is
  // absolute; '/' becomes '\', and the drive letter keeps its case.
  const Case cases[] = {
      {PathStyle::Posix, "/a/b/c.htm", "/a/b/c.htm"},
      {PathStyle::Posix, "/a//b/./c.htm", "/a/b/c.htm"},
      {PathStyle::Posix, "/a/b/../c.htm", "/a/c.htm"},
      {PathStyle::Posix, "/a\\b\\..\\c", "/a\\b\\..\\c"},  // one name: '\\' is a character there
      {PathStyle::Posix, "/a\\b/../c", "/c"},
      {PathStyle::Posix, "/a/b/", "/a/b"},
      {PathStyle::Posix, "/a/..", "/"},
      {PathStyle::Posix, "/", "/"},
      {PathStyle::Posix, "/a/b/../../c/./d/..", "/c"},
      {PathStyle::Posix, "/.a/..b/c.", "/.a/..b/c."},  // names that only begin with dots
      {PathStyle::Posix, "/a/.", "/a"},
      {PathStyle::Posix, "/a/b/..", "/a"},
      {PathStyle::Posix, "//a", "/a"},
      {PathStyle::Posix, "/a//", "/a"},
      {PathStyle::Posix, "/..", nullptr},
      {PathStyle::Posix, "/a/../..", nullptr},
      {PathStyle::Posix, "/a/b/../../../c", nullptr},
      {PathStyle::Posix, "a/b", nullptr},
      {PathStyle::Posix, "C:\\a", nullptr},
      {PathStyle::Windows, "C:\\site\\d0\\..\\a.htm", "C:\\site\\a.htm"},
      {PathStyle::Windows, "c:/site//./img/", "c:\\site\\img"},
      {PathStyle::Windows, "C:\\a\\..", "C:\\"},
      {PathStyle::Windows, "C:", "C:\\"},
      {PathStyle::Windows, "C:\\..", nullptr},
      {PathStyle::Windows, "C:a.htm", nullptr},
      {PathStyle::Windows, "\\a.htm", nullptr},
      {PathStyle::Windows, "a\\b.htm", nullptr},
      {PathStyle::Windows, "\\\\server\\share\\x\\..\\y.htm", "\\\\server\\share\\y.htm"},
      {PathStyle::Windows, "//server/share/y.htm", "\\\\server\\share\\y.htm"},
      {PathStyle::Windows, "\\\\server\\share\\..", nullptr},
      {PathStyle::Windows, "\\\\server", nullptr},
  };
  for (const Case& c : cases) {
    std::string path = c.given;
    // MakeNormal works on the string in place, hence the copy. When it refuses a path, what the
    // string then holds is left open and is not compared.
    EXPECT_EQ(MakeNormal(path, c.style), c.normal != nullptr) << c.given;
    if (c.normal != nullptr) {
      EXPECT_EQ(path, c.normal) << c.given;
    }
  }
}

TEST(LinkResolutionTest, FindsTheTreeOfAPathInEitherStyle) {
  using shared::text::PathStyle;
  const std::vector<std::string> posix = {"/site", "/"};
  // TreeOf returns a pointer to an element of the list it is given, so these lines compare
  // addresses. Here both trees contain the path, and "/site" is the one expected.
  EXPECT_EQ(TreeOf(posix, "/site/a.htm", PathStyle::Posix), &posix[0]);
  EXPECT_EQ(TreeOf(posix, "/site", PathStyle::Posix), &posix[0]);
  // "/sites" begins with the letters of "/site" but is another folder: a tree matches only up to a
  // separator or the end of the path. That leaves "/" to hold it.
  EXPECT_EQ(TreeOf(posix, "/sites/a.htm", PathStyle::Posix), &posix[1]);
  // The list is a temporary, which is fine only because the result is compared with null and not
  // read.
  EXPECT_EQ(TreeOf({"/site"}, "/Site/a.htm", PathStyle::Posix), nullptr);
  const std::vector<std::string> windows = {"C:\\site", "D:\\"};
  EXPECT_EQ(TreeOf(windows, "C:\\site\\a.htm", PathStyle::Windows), &windows[0]);
  // The case of the drive letter does not matter, whereas the next line shows that the case of a
  // folder name does.
  EXPECT_EQ(TreeOf(windows, "c:\\site\\a.htm", PathStyle::Windows), &windows[0]);
  EXPECT_EQ(TreeOf(windows, "C:\\Site\\a.htm", PathStyle::Windows), nullptr);
  EXPECT_EQ(TreeOf(windows, "C:\\sites\\a.htm", PathStyle::Windows), nullptr);
  // This tree ends in its own separator, so the match must not ask for another one after it.
  EXPECT_EQ(TreeOf(windows, "D:\\x\\a.htm", PathStyle::Windows), &windows[1]);
}

TEST(LinkCheckerTest, ClassicLinksLeaveModernKindsUnchecked) {
  const std::vector<Page> pages = {{"index.htm", "<img srcset=\"gone.png 2x\">"}};
  // The default settings of Check report the missing srcset file, which shows that the empty
  // result below comes from the option and not from the page.
  EXPECT_EQ(Check(pages).findings.size(), 1u);
  EXPECT_TRUE(Check(pages, [](CheckSettings&, scan::ScanOptions& o) {
                o.modernLinks = false;
              }).findings.empty());
}

TEST(LinkCheckerTest, RawBytesOfALinkAreReadInThePagesDeclaredCharset) {
  // Each page links to "m/naïve.htm" as raw UTF-8 (line 2), as a raw Windows-1252 byte
  // (line 3) and percent-escaped (line 4). A browser reads the raw bytes in the page's
  // declared character set; the escapes are bytes of the URL whatever the page declares.
  // The pages share one folder, so that one value is resolved for several readings.
  const std::string links =
      "\n<a href=\"m/na\xC3\xAFve.htm\">1</a>\n<a href=\"m/na\xEFve.htm\">2</a>\n"
      "<a href=\"m/na%C3%AFve.htm\">3</a>";
  // The byte EF followed by a zero is the unit U+00EF. Its length is given because the string
  // would otherwise end at the zero, and substr(2) drops the second byte-order mark that Utf16Le
  // adds. The charset named in this page does not fit its bytes, and the link is still expected to
  // find its file.
  const std::string wideLink = Utf16Le("<meta charset=\"iso-8859-1\">\n<a href=\"m/na") +
                               std::string("\xEF\0", 2) + Utf16Le("ve.htm\">1</a>").substr(2);
  const std::vector<Page> pages = {
      {"none.htm", "<title>x</title>" + links},
      {"latin1.htm", "<meta charset=\"ISO-8859-1\">" + links},
      {"cp1252.htm",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">" + links},
      {"ascii.htm", "<meta charset=us-ascii>" + links},
      {"utf8.htm", "<meta charset=\"utf-8\">" + links},
      {"bom.htm", "\xEF\xBB\xBF" + links},
      {"other.htm", "<meta charset=\"iso-8859-2\">" + links},
      {"wide.htm", wideLink},
      {"m/na\xC3\xAFve.htm", ""}};
  const std::string rawUtf8 = ": broken: broken link \"m/na\xC3\xAFve.htm\" (no such file)";
  const std::string rawLatin1 = ": broken: broken link \"m/na\xEFve.htm\" (no such file)";
  // Pages that declare Latin-1, Windows-1252 or ASCII fail on the raw UTF-8 link, whose two bytes
  // they read as two characters; the UTF-8 pages fail on the lone byte EF. No page fails on the
  // escaped link. The page without a charset and the ISO 8859-2 one are expected to give nothing
  // for either raw form.
  const std::vector<std::string> expected = {
      "latin1.htm:2:10" + rawUtf8, "cp1252.htm:2:10" + rawUtf8, "ascii.htm:2:10" + rawUtf8,
      "utf8.htm:3:10" + rawLatin1, "bom.htm:3:10" + rawLatin1};
  // The pages share one folder and so the same URL values; running them on several workers as well
  // checks that the reading made for one page is not handed to another.
  for (unsigned workers : {0u, 3u}) {
    EXPECT_EQ(Lines(Check(pages, {}, workers), pages), expected) << workers << " workers";
  }
}

}  // namespace
}  // namespace hrefwise::check
