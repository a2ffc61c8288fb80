#include "hrefwise/scan/classify_url.h"

#include <gtest/gtest.h>

#include "hrefwise/scan/scan_test_support.h"
#include "shared/text/document_search.h"

namespace hrefwise::scan {
namespace {

using testing::Encoding;
using testing::Expect;
using testing::Made;
using testing::Scene;

const std::vector<std::string> kSite = {
    "/site/index.htm",        // 0: the page holding the links
    "/site/img/logo.gif",     // 1
    "/site/other/moved.htm",  // 2
    "/site/a b.gif",          // 3
    "/site/saved.htm",        // 4: saved from http://www.example.com/page.htm
    "/site/sub/page.htm",     // 5
};

// Classifies the first attribute value of `html` (an A tag's href, or a style argument).
std::vector<Made> Classify(Scene& scene, const std::string& html, std::int32_t fileIndex = 0,
                           int expectedReturn = -1) {
  ClearLinkTable(scene.table);
  AddSavedFromEntry(scene.table, "http://www.example.com/page.htm", 4);
  AddSavedFromEntry(scene.table, "https://secure.example.com/", 4);
  const auto document = testing::MakeDocument(html, Encoding::Ansi);
  std::int64_t valuePos = 0;
  EXPECT_GT(shared::text::FindAttribute(document, "href", 0, nullptr, &valuePos), 0) << html;
  const int made =
      ClassifyUrl(scene.context, document, fileIndex, 0, static_cast<std::uint32_t>(valuePos));
  EXPECT_EQ(made, scene.table.recordCount());
  if (expectedReturn >= 0) {
    EXPECT_EQ(made, expectedReturn);
  }
  std::vector<Made> records;
  for (const LinkRecord& record : scene.table.records()) {
    EXPECT_EQ(record.valuePos, static_cast<std::uint32_t>(valuePos));
    records.push_back({std::string(record.newText()), std::string(record.foundText())});
  }
  return records;
}

TEST(ClassifyUrl, DefaultOptions) {
  Scene scene(kSite);
  struct Case {
    std::string html;
    std::vector<Made> records;
  };
  const std::vector<Case> cases = {
      // Sound relative links make no record; fragments and fragment-only values neither.
      {"<a href=\"img/logo.gif\">", {}},
      {"<a href=\"IMG/LOGO.GIF#top\">", {}},
      {"<a href=\"#top\">", {}},
      {"<a href=\"\">", {}},
      // Broken: the same name in another folder, the fragment kept in both texts.
      {"<a href=\"moved.htm#part\">", {{"other/moved.htm#part", "moved.htm#part"}}},
      {"<a href='pics\\logo.gif'>", {{"img/logo.gif", "pics\\logo.gif"}}},
      // No such name anywhere: empty, or two quotes for an unquoted value.
      {"<a href=\"gone.htm\">", {{"", "gone.htm"}}},
      {"<a href=gone.htm>", {{"\"\"", "gone.htm"}}},
      // Decoding: %20 is a space, and the target with a space gets quotes when unquoted.
      {"<a href=\"a%20b.gif\">", {}},
      {"<a href=nope/a%20b.gif>", {{"\"a b.gif\"", "nope/a b.gif"}}},
      {"<a href='nope/a%20b.gif'>", {{"a b.gif", "nope/a b.gif"}}},
      // Web URLs: saved-from match (case aside, fragment kept), else the same-name search.
      {"<a href=\"HTTP://WWW.EXAMPLE.COM/page.htm#x\">",
       {{"saved.htm#x", "HTTP://WWW.EXAMPLE.COM/page.htm#x"}}},
      // https is a web scheme: compared whole with the saved addresses (no match with
      // the http one), then the same-name search.
      {"<a href=\"https://www.example.com/page.htm\">",
       {{"sub/page.htm", "https://www.example.com/page.htm"}}},
      {"<a href=\"HTTPS://secure.example.com/\">", {{"saved.htm", "HTTPS://secure.example.com/"}}},
      {"<a href=\"ftp://host/dir/moved.htm\">", {{"other/moved.htm", "ftp://host/dir/moved.htm"}}},
      {"<a href=\"gopher://host/\">", {{"", "gopher://host/"}}},
      {"<a href=\"https://host/none.htm\">", {{"", "https://host/none.htm"}}},
      // file:// links: listed ones are made relative, unlisted ones searched by name.
      {"<a href=\"file:///site/img/logo.gif\">", {{"img/logo.gif", "file:///site/img/logo.gif"}}},
      {"<a href=\"file:///old/logo.gif\">", {{"img/logo.gif", "file:///old/logo.gif"}}},
      // www. addresses: the "http://" record first, then the resolving one.
      {"<a href=\"www.example.com/page.htm\">",
       {{"http://www.example.com/page.htm", "www.example.com/page.htm"},
        {"saved.htm", "www.example.com/page.htm"}}},
      {"<a href=www.host.org/x.htm#f>",
       {{"http://www.host.org/x.htm#f", "www.host.org/x.htm#f"}, {"\"\"", "www.host.org/x.htm#f"}}},
      // mailto: and other schemes make no record; bare e-mail addresses get "mailto:".
      {"<a href=\"mailto:me@host.org\">", {}},
      {"<a href=\"javascript:go('x.htm')\">", {}},
      {"<a href=\"data:image/gif;base64,R0lG\">", {}},
      {"<a href=\"tel:+1-555\">", {}},
      {"<a href=\"news:comp.lang\">", {}},
      {"<a href=\"me@host.org\">", {{"mailto:me@host.org", "me@host.org"}}},
      {"<a href=\"first.last@host.org\">", {{"", "first.last@host.org"}}},
      // One letter and ':' is a drive, not a scheme: a relative path that is not listed.
      {"<a href=\"C:\\site\\logo.gif\">", {{"img/logo.gif", "C:\\site\\logo.gif"}}},
      {"<a href=\"C|/x/none.gif\">", {{"", "C|/x/none.gif"}}},
  };
  for (const Case& c : cases) {
    Expect(Classify(scene, c.html), c.records, c.html);
  }
}

// The query is not part of the path that is looked up, and every proposal keeps it as
// written between the new path and the fragment.
TEST(ClassifyUrl, QueryStrings) {
  struct Case {
    void (*set)(ScanOptions&);
    std::string html;
    std::vector<Made> records;
  };
  const auto defaults = [](ScanOptions&) {};
  const std::vector<Case> cases = {
      // Sound with a query, with or without a fragment, and with a "?" inside the fragment.
      {defaults, "<a href=\"img/logo.gif?x=1\">", {}},
      {defaults, "<a href=\"img/logo.gif?x=1#top\">", {}},
      {defaults, "<a href=\"img/logo.gif#a?b\">", {}},
      {defaults, "<a href=img/LOGO.gif?>", {}},
      // "." elements name the folder they stand in.
      {defaults, "<a href=\"./img/logo.gif\">", {}},
      {defaults, "<a href=\"img/././logo.gif?x#y\">", {}},
      {defaults, "<a href=\"./moved.htm?v\">", {{"other/moved.htm?v", "./moved.htm?v"}}},
      // A value without a path is the page itself.
      {defaults, "<a href=\"?page=2\">", {}},
      {defaults, "<a href=\"?page=2#x\">", {}},
      // Broken: the query stays after the new path, before the fragment.
      {defaults, "<a href=\"moved.htm?v=2\">", {{"other/moved.htm?v=2", "moved.htm?v=2"}}},
      {defaults,
       "<a href=\"moved.htm?v=2&amp;w=%41#part\">",
       {{"other/moved.htm?v=2&amp;w=%41#part", "moved.htm?v=2&amp;w=%41#part"}}},
      {defaults, "<a href=\"moved.htm#p?v=2\">", {{"other/moved.htm#p?v=2", "moved.htm#p?v=2"}}},
      {defaults, "<a href=\"gone.htm?x=1\">", {{"", "gone.htm?x=1"}}},
      {defaults, "<a href=nope/a%20b.gif?s=%20>", {{"\"a b.gif?s=%20\"", "nope/a b.gif?s=%20"}}},
      // file:// and web URLs, and "www." addresses.
      {defaults,
       "<a href=\"file:///site/img/logo.gif?v=1\">",
       {{"img/logo.gif?v=1", "file:///site/img/logo.gif?v=1"}}},
      {defaults,
       "<a href=\"file:///old/logo.gif?v=1#t\">",
       {{"img/logo.gif?v=1#t", "file:///old/logo.gif?v=1#t"}}},
      {defaults,
       "<a href=\"ftp://host/dir/moved.htm?x\">",
       {{"other/moved.htm?x", "ftp://host/dir/moved.htm?x"}}},
      {defaults,
       "<a href=\"www.host.org/moved.htm?x#f\">",
       {{"http://www.host.org/moved.htm?x#f", "www.host.org/moved.htm?x#f"},
        {"other/moved.htm?x#f", "www.host.org/moved.htm?x#f"}}},
      {defaults,
       "<a href=\"me@host.org?subject=hi\">",
       {{"mailto:me@host.org?subject=hi", "me@host.org?subject=hi"}}},
      // Absolute proposals keep the query as written too.
      {[](ScanOptions& o) { o.relativePaths = false; },
       "<a href=\"img/logo.gif?x=a:b\\c#f\\g\">",
       {{"file:///site/img/logo.gif?x=a:b\\c#f/g", "img/logo.gif?x=a:b\\c#f\\g"}}},
      {[](ScanOptions& o) { o.relativePaths = false; },
       "<a href=\"file:///site/img/logo.gif?x=1\">",
       {}},
  };
  for (const Case& c : cases) {
    Scene scene(kSite);
    c.set(scene.options);
    Expect(Classify(scene, c.html), c.records, c.html);
  }
}

// Saved pages may differ by their query alone; the saved-from comparison keeps it.
TEST(ClassifyUrl, SavedFromMatchKeepsTheQuery) {
  Scene scene(kSite);
  const auto classify = [&](const std::string& html) {
    ClearLinkTable(scene.table);
    AddSavedFromEntry(scene.table, "http://e.com/show?id=1", 4);
    AddSavedFromEntry(scene.table, "http://e.com/show?id=2 3", 5);
    const auto document = testing::MakeDocument(html, Encoding::Ansi);
    std::int64_t valuePos = 0;
    shared::text::FindAttribute(document, "href", 0, nullptr, &valuePos);
    ClassifyUrl(scene.context, document, 0, 0, static_cast<std::uint32_t>(valuePos));
    return scene.table.recordCount() == 0 ? std::string("(none)")
                                          : std::string(scene.table.records().back().newText());
  };
  EXPECT_EQ(classify("<a href=\"http://e.com/show?id=1\">"), "saved.htm?id=1");
  EXPECT_EQ(classify("<a href=\"HTTP://E.COM/show?id=2%203#t\">"), "sub/page.htm?id=2%203#t");
  EXPECT_EQ(classify("<a href=\"http://e.com/show?id=3\">"), "");
  EXPECT_EQ(classify("<a href=\"www.e.com/x\">"), "");
}

// One scan classifies for page after page and keeps what it worked out for the page at
// hand (its folder, its relative paths): going back and forth between pages of different
// folders must give what a fresh scan gives for each page.
TEST(ClassifyUrl, PagesInTurnGiveWhatEachGivesAlone) {
  const std::string links[] = {"<a href=\"moved.htm\">", "<a href=\"logo.gif#t\">",
                               "<a href=\"../img/logo.gif\">", "<a href=\"page.htm\">"};
  const std::int32_t pages[] = {0, 5, 5, 2, 0, 2, 5, 0};
  Scene shared(kSite);
  for (const std::int32_t page : pages) {
    for (const std::string& link : links) {
      Scene fresh(kSite);
      Expect(Classify(shared, link, page), Classify(fresh, link, page),
             link + " from file " + std::to_string(page));
    }
  }
}

TEST(ClassifyUrl, OptionsChangeTheProposals) {
  struct Case {
    void (*set)(ScanOptions&);
    std::string html;
    std::int32_t fileIndex;
    std::vector<Made> records;
  };
  const std::vector<Case> cases = {
      // Absolute paths: sound relative links get a record, sound file:// links none.
      {[](ScanOptions& o) { o.relativePaths = false; },
       "<a href=\"img/logo.gif\">",
       0,
       {{"file:///site/img/logo.gif", "img/logo.gif"}}},
      {[](ScanOptions& o) { o.relativePaths = false; },
       "<a href=\"file:///site/img/logo.gif\">",
       0,
       {}},
      {[](ScanOptions& o) { o.relativePaths = false; },
       "<a href=x/a%20b.gif>",
       0,
       {{"\"file:///site/a b.gif\"", "x/a b.gif"}}},
      // Relative from a page in a subfolder.
      {[](ScanOptions&) {}, "<a href=\"logo.gif\">", 5, {{"../img/logo.gif", "logo.gif"}}},
      // No same-name search for unrecognised web URLs; local links still get it.
      {[](ScanOptions& o) { o.findReplacements = false; },
       "<a href=\"http://h/moved.htm\">",
       0,
       {{"", "http://h/moved.htm"}}},
      {[](ScanOptions& o) { o.findReplacements = false; },
       "<a href=\"x/moved.htm\">",
       0,
       {{"other/moved.htm", "x/moved.htm"}}},
      // No decoding: %20 stays and names no file.
      {[](ScanOptions& o) { o.decode = false; }, "<a href=\"a%20b.gif\">", 0, {{"", "a%20b.gif"}}},
      // Without addHttp a www. address is a relative path.
      {[](ScanOptions& o) { o.addHttp = false; },
       "<a href=\"www.h.org/moved.htm\">",
       0,
       {{"other/moved.htm", "www.h.org/moved.htm"}}},
      // Without addMailto an e-mail address is a relative path.
      {[](ScanOptions& o) { o.addMailto = false; },
       "<a href=\"me@host.org\">",
       0,
       {{"", "me@host.org"}}},
  };
  for (const Case& c : cases) {
    Scene scene(kSite);
    c.set(scene.options);
    Expect(Classify(scene, c.html, c.fileIndex), c.records, c.html);
  }
}

TEST(ClassifyUrl, RecordsCarryLengthQuoteWidthAndPositionInEveryEncoding) {
  struct Case {
    std::string text;
    std::int64_t valueIndex;  // character index of the value
    std::int32_t tagPos;
    std::int32_t valueLength;
    std::int32_t quoteWidth;
    std::string newText;
    std::string foundText;
  };
  const std::vector<Case> cases = {
      {"<a href=\"gone.htm\">", 8, 0, 10, 1, "", "gone.htm"},
      {"<a href=gone.htm >", 8, 0, 8, 0, "\"\"", "gone.htm"},
      {"x url(gone.gif) y", 5, kStyleUrlTag, 10, 1, "\"\"", "gone.gif"},
      {"x url(\"gone.gif\") y", 5, kStyleUrlTag, 12, 1, "\"\"", "\"gone.gif\""},
      {"s=\\\"http://h/x\\\";", 2, kScriptStringTag, 14, 2, "", "http://h/x"},
      {"<a href=\"go\nne.htm\">", 8, 0, 11, 1, "", "gone.htm"},
      {"<a href=\"gone.htm?x=1#f\">", 8, 0, 16, 1, "", "gone.htm?x=1#f"},
      {"<a href=moved.htm?v=2 >", 8, 0, 13, 0, "other/moved.htm?v=2", "moved.htm?v=2"},
      {"x url(moved.htm?v#f) y", 5, kStyleUrlTag, 15, 1, "other/moved.htm?v#f", "moved.htm?v#f"},
  };
  for (Encoding encoding : testing::kEncodings) {
    for (const Case& c : cases) {
      Scene scene(kSite);
      const auto document = testing::MakeDocument(c.text, encoding);
      const auto valuePos = static_cast<std::uint32_t>(testing::Offset(c.valueIndex, encoding));
      ASSERT_EQ(ClassifyUrl(scene.context, document, 0, c.tagPos, valuePos), 1) << c.text;
      const LinkRecord& record = scene.table.record(0);
      EXPECT_EQ(record.newText(), c.newText) << c.text;
      EXPECT_EQ(record.foundText(), c.foundText) << c.text;
      EXPECT_EQ(record.fileIndex, 0);
      EXPECT_EQ(record.tagPos, c.tagPos);
      EXPECT_EQ(record.valuePos, valuePos);
      EXPECT_EQ(record.valueLength, c.valueLength) << c.text;
      EXPECT_EQ(record.quoteWidth, c.quoteWidth) << c.text;
    }
  }
}

TEST(ClassifyUrl, UnterminatedValuesMakeNoRecord) {
  Scene scene(kSite);
  const auto document = testing::MakeDocument("<a href=\"gone.htm", Encoding::Ansi);
  EXPECT_EQ(ClassifyUrl(scene.context, document, 0, 0, 8), 0);
  EXPECT_EQ(ClassifyUrl(scene.context, document, 0, 0, 1000), 0);
  EXPECT_EQ(scene.table.recordCount(), 0);
}

TEST(FindByFileName, FirstMatchFromTheGivenIndexLetterCaseAside) {
  setup::FileList files;
  for (const char* path : {"/a/x.htm", "/b/X.HTM", "/c/y.htm"}) {
    files.Append(path);
  }
  EXPECT_EQ(FindByFileName(files, "http://h/dir/x.htm", 0), 0);
  EXPECT_EQ(FindByFileName(files, "x.htm", 1), 1);
  EXPECT_EQ(FindByFileName(files, "q\\Y.htm", 0), 2);
  EXPECT_EQ(FindByFileName(files, "http://h/dir/", 0), -1);
  EXPECT_EQ(FindByFileName(files, "z.htm", 0), -1);
}

// With relative paths off a proposal is an absolute file URL: in the Posix style a
// standard one whose '%', '#' and '?' are escapes (the fragment stays a fragment); in the
// Windows style the designed notation, letter for letter.
TEST(ClassifyUrl, AbsoluteProposalsAreFileUrlsOfTheStyle) {
  struct Case {
    shared::text::PathStyle style;
    std::vector<std::string> files;
    std::string html;
    Made record;
  };
  const std::vector<Case> cases = {
      {shared::text::PathStyle::Posix,
       {"/site/index.htm", "/site/100%/a#1?/c.gif"},
       "<a href=\"old/c.gif\">",
       {"file:///site/100%25/a%231%3F/c.gif", "old/c.gif"}},
      {shared::text::PathStyle::Posix,
       {"/site/index.htm", "/site/pics/b.gif"},
       "<a href=\"b.gif#top\">",
       {"file:///site/pics/b.gif#top", "b.gif#top"}},
      {shared::text::PathStyle::Windows,
       {"C:\\site\\index.htm", "C:\\site\\pics\\b.gif"},
       "<a href=\"b.gif#top\">",
       {"file://C|\\site\\pics\\b.gif#top", "b.gif#top"}},
  };
  for (const Case& c : cases) {
    Scene scene(c.files);
    scene.context.style = c.style;
    scene.options.relativePaths = false;
    Expect(Classify(scene, c.html), {c.record}, c.html);
  }
}

}  // namespace
}  // namespace hrefwise::scan
