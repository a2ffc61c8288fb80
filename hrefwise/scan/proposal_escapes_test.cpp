// How a link's value is read and how a proposal is written where the names of the files
// hold characters that a URL or a value gives a meaning of their own ('#', '?', '%',
// quotes), and where a UTF-16 page names files whose names are UTF-8.
#include <gtest/gtest.h>

#include "hrefwise/scan/classify_url.h"
#include "hrefwise/scan/scan_test_support.h"
#include "shared/text/document_search.h"
#include "shared/text/wide_text.h"

namespace hrefwise::scan {
namespace {

using shared::text::PathStyle;
using testing::Encoding;
using testing::Expect;
using testing::Made;
using testing::Scene;

// The first value of `html` (an href, or the "url(" argument of a style text) classified
// as the scan classifies it; `document` is the page as its file holds it.
std::vector<Made> ClassifyFirst(Scene& scene, const shared::text::DocumentBuffer& document) {
  ClearLinkTable(scene.table);
  std::int64_t valuePos = 0;
  auto tagPos = static_cast<std::int32_t>(shared::text::FindTag(document, "a", 0));
  if (tagPos < 0 ||
      shared::text::FindAttribute(document, "href", tagPos, nullptr, &valuePos) == 0) {
    valuePos = shared::text::FindInBlock(document, "url(", 0, shared::text::StopRule::NoStop);
    EXPECT_GE(valuePos, 0);
    valuePos += 3 * document.Width();
    if (shared::text::CharAt(document, valuePos + document.Width()) == '\'' ||
        shared::text::CharAt(document, valuePos + document.Width()) == '"') {
      valuePos += document.Width();  // the quote of a quoted argument
    }
    tagPos = kStyleUrlTag;
  }
  ClassifyUrl(scene.context, document, 0, tagPos, static_cast<std::uint32_t>(valuePos));
  std::vector<Made> made;
  for (const LinkRecord& record : scene.table.records()) {
    made.push_back({std::string(record.newText()), std::string(record.foundText())});
  }
  return made;
}

struct Case {
  void (*set)(ScanOptions&);
  std::string html;
  std::vector<Made> records;
};

void Defaults(ScanOptions&) {}
void Absolute(ScanOptions& options) {
  options.relativePaths = false;
}
void NoDecoding(ScanOptions& options) {
  options.decode = false;
}

void RunCases(const std::vector<std::string>& files, PathStyle style,
              const std::vector<Case>& cases) {
  for (Encoding encoding : testing::kEncodings) {
    for (const Case& c : cases) {
      Scene scene(files);
      scene.context.style = style;
      c.set(scene.options);
      Expect(ClassifyFirst(scene, testing::MakeDocument(c.html, encoding)), c.records,
             c.html + " in encoding " + std::to_string(static_cast<int>(encoding)));
    }
  }
}

// The fragment and the query are split off the value as written, and only the path is
// decoded: "%23" and "%3F" are characters of the file's name.
TEST(ProposalEscapes, AnEscapedHashOrQuestionMarkBelongsToThePath) {
  const std::vector<std::string> files = {"/site/index.htm", "/site/h#sh.htm", "/site/qu?e.htm",
                                          "/site/moved/m#v.htm", "/site/other/o.htm"};
  RunCases(files, PathStyle::Posix,
           {
               {Defaults, "<a href=\"h%23sh.htm\">", {}},
               {Defaults, "<a href=h%23sh.htm#top>", {}},
               {Defaults, "<a href=\"H%23SH.htm?v=1#t\">", {}},
               {Defaults, "<a href=\"qu%3Fe.htm?x\">", {}},
               {Defaults,
                "<a href=\"file:///site/h%23sh.htm\">",
                {{"h%23sh.htm", "file:///site/h#sh.htm"}}},
               // A moved file: looked up by its whole name, written back escaped.
               {Defaults, "<a href=\"m%23v.htm?q#f\">", {{"moved/m%23v.htm?q#f", "m#v.htm?q#f"}}},
               // The fragment stays as written in both texts.
               {Defaults, "<a href=\"o.htm#a%20b\">", {{"other/o.htm#a%20b", "o.htm#a%20b"}}},
               // Without decoding "%23" is three characters of a name no file has.
               {NoDecoding, "<a href=\"h%23sh.htm\">", {{"", "h%23sh.htm"}}},
               // An unescaped "#" still opens the fragment.
               {Defaults, "<a href=\"h#sh.htm\">", {{"", "h#sh.htm"}}},
           });
}

// A proposal built from a listed file's path writes as escapes what would change the
// URL's meaning ('%', '#', '?'; Posix style) and what would end the value where it
// stands (its closing quote, ")" of an unquoted style argument, "<" and ">"; both
// styles). A space keeps its rule: quotes around an unquoted tag value, as it is in a
// quoted one.
TEST(ProposalEscapes, ProposalsEscapeWhatTheValueCannotHold) {
  const std::vector<std::string> files = {
      "/site/index.htm",         "/site/moved/qu?e.htm",     "/site/moved/pc%41.htm",
      "/site/moved/q\"uote.htm", "/site/moved/sp ace.htm",   "/site/moved/it's.htm",
      "/site/moved/a(1).gif",    "/site/moved/h#sh.htm",     "/site/moved/l<g>.htm",
      "/site/moved/a{b}.gif",    "/site/moved/new\nline.htm"};
  RunCases(
      files, PathStyle::Posix,
      {
          {Defaults, "<a href=\"qu%3Fe.htm\">", {{"moved/qu%3Fe.htm", "qu?e.htm"}}},
          {Defaults, "<a href=\"pc%2541.htm\">", {{"moved/pc%2541.htm", "pc%41.htm"}}},
          {Defaults, "<a href=\"h%23sh.htm\">", {{"moved/h%23sh.htm", "h#sh.htm"}}},
          {Defaults, "<a href=\"l%3Cg%3E.htm\">", {{"moved/l%3Cg%3E.htm", "l<g>.htm"}}},
          {Defaults, "<a href=\"q%22uote.htm\">", {{"moved/q%22uote.htm", "q\"uote.htm"}}},
          {Defaults, "<a href='q%22uote.htm'>", {{"moved/q\"uote.htm", "q\"uote.htm"}}},
          {Defaults, "<a href=q%22uote.htm>", {{"moved/q%22uote.htm", "q\"uote.htm"}}},
          {Defaults, "<a href='it%27s.htm'>", {{"moved/it%27s.htm", "it's.htm"}}},
          {Defaults, "<a href=\"it%27s.htm\">", {{"moved/it's.htm", "it's.htm"}}},
          {Defaults, "<a href=it%27s.htm>", {{"moved/it%27s.htm", "it's.htm"}}},
          {Defaults, "<a href=sp%20ace.htm>", {{"\"moved/sp ace.htm\"", "sp ace.htm"}}},
          {Defaults, "<a href=\"sp%20ace.htm\">", {{"moved/sp ace.htm", "sp ace.htm"}}},
          {Defaults, "x{background:url(a%281%29.gif)}", {{"moved/a%281%29.gif", "a(1).gif"}}},
          {Defaults, "x{background:url(\"a%281%29.gif\")}", {{"moved/a(1).gif", "a(1).gif"}}},
          // Braces end a style argument however it is quoted, not a tag's value.
          {Defaults, "x{background:url(a%7Bb%7D.gif)}", {{"moved/a%7Bb%7D.gif", "a{b}.gif"}}},
          {Defaults, "x{background:url('a%7Bb%7D.gif')}", {{"moved/a%7Bb%7D.gif", "a{b}.gif"}}},
          {Defaults, "<a href=\"a%7Bb%7D.gif\">", {{"moved/a{b}.gif", "a{b}.gif"}}},
          // A reader passes over control characters inside a value.
          {Defaults, "<a href=\"new%0Aline.htm\">", {{"moved/new%0Aline.htm", "new\nline.htm"}}},
          // Absolute proposals: the same escapes in the file URL.
          {Absolute,
           "<a href=\"qu%3Fe.htm?x\">",
           {{"file:///site/moved/qu%3Fe.htm?x", "qu?e.htm?x"}}},
          {Absolute,
           "<a href=\"q%22uote.htm\">",
           {{"file:///site/moved/q%22uote.htm", "q\"uote.htm"}}},
          {Absolute,
           "<a href='it%27s.htm#f'>",
           {{"file:///site/moved/it%27s.htm#f", "it's.htm#f"}}},
          {Absolute,
           "<a href=sp%20ace.htm>",
           {{"\"file:///site/moved/sp ace.htm\"", "sp ace.htm"}}},
      });
}

// Characters that a link gives a meaning of its own are escapes in the Windows style
// too: '%' (an escape), '#' (a fragment) and '&' (a character reference) can all be in a
// Windows name. A quote that would end the value is written as an escape there too.
TEST(ProposalEscapes, TheWindowsStyleEscapesWhatItsNamesCanHold) {
  const std::vector<std::string> files = {
      "C:\\site\\index.htm",         "C:\\site\\moved\\pc%41.htm",
      "C:\\site\\moved\\h#sh.htm",   "C:\\site\\moved\\it's.htm",
      "C:\\site\\moved\\logo.gif",   "C:\\site\\moved\\amp&amp.htm",
      "C:\\site\\100% #1\\x.htm"};
  RunCases(
      files, PathStyle::Windows,
      {
          {Defaults, "<a href=\"logo.gif\">", {{"moved/logo.gif", "logo.gif"}}},
          {Defaults, "<a href=\"pc%2541.htm\">", {{"moved/pc%2541.htm", "pc%41.htm"}}},
          {Defaults, "<a href=\"h%23sh.htm\">", {{"moved/h%23sh.htm", "h#sh.htm"}}},
          {Defaults, "<a href=\"amp%26amp.htm\">", {{"moved/amp%26amp.htm", "amp&amp.htm"}}},
          {Defaults, "<a href=\"it%27s.htm\">", {{"moved/it's.htm", "it's.htm"}}},
          {Defaults, "<a href='it%27s.htm'>", {{"moved/it%27s.htm", "it's.htm"}}},
          // A folder's name is escaped as a file's is.
          {Defaults, "<a href=\"x.htm#f\">", {{"100%25 %231/x.htm#f", "x.htm#f"}}},
          {Absolute, "<a href='it%27s.htm'>", {{"file://C|\\site\\moved\\it%27s.htm", "it's.htm"}}},
          {Absolute,
           "<a href=\"h%23sh.htm\">",
           {{"file://C|\\site\\moved\\h%23sh.htm", "h#sh.htm"}}},
          {Absolute,
           "<a href=\"pc%2541.htm\">",
           {{"file://C|\\site\\moved\\pc%2541.htm", "pc%41.htm"}}},
          // Sound links keep their text.
          {Defaults, "<a href=\"moved/h%23sh.htm\">", {}},
          {Defaults, "<a href=\"moved\\pc%2541.htm\">", {}},
      });
}

// In the Posix style a name may hold what a link reads as a separator ('\\'), a drive's
// colon ('|'), a scheme's colon (':') or a character reference ('&'), and bytes that no
// character stands for; each is written as its escape in every page encoding, and read
// back as the character of the name: only a separator written as it is separates.
TEST(ProposalEscapes, PosixNamesKeepWhatALinkWouldReadAsSeparatorsOrReferences) {
  const std::vector<std::string> files = {
      "/site/index.htm",      "/site/moved/back\\slash.htm", "/site/moved/amp&amp.htm",
      "/site/moved/c:d.htm",  "/site/moved/p|pe.htm",         "/site/moved/bad\xFF\xFE.htm",
      "/site/moved/Q&A.htm"};
  RunCases(
      files, PathStyle::Posix,
      {
          {Defaults, "<a href=\"back%5Cslash.htm\">", {{"moved/back%5Cslash.htm", "back\\slash.htm"}}},
          {Defaults, "<a href=\"amp%26amp.htm\">", {{"moved/amp%26amp.htm", "amp&amp.htm"}}},
          {Defaults, "<a href=\"Q&amp;A.htm\">", {{"moved/Q%26A.htm", "Q&A.htm"}}},
          {Defaults, "<a href=\"old/c%3Ad.htm\">", {{"moved/c%3Ad.htm", "old/c:d.htm"}}},
          {Defaults, "<a href=\"p%7Cpe.htm\">", {{"moved/p%7Cpe.htm", "p|pe.htm"}}},
          {Defaults, "<a href=\"bad%FF%FE.htm\">", {{"moved/bad%FF%FE.htm", "bad\xFF\xFE.htm"}}},
          {Absolute,
           "<a href=\"back%5Cslash.htm\">",
           {{"file:///site/moved/back%5Cslash.htm", "back\\slash.htm"}}},
          {Absolute,
           "<a href=\"bad%FF%FE.htm\">",
           {{"file:///site/moved/bad%FF%FE.htm", "bad\xFF\xFE.htm"}}},
          // What the repairs write leads to the files.
          {Defaults, "<a href=\"moved/back%5Cslash.htm\">", {}},
          {Defaults, "<a href=\"moved/p%7Cpe.htm\">", {}},
          {Defaults, "<a href=\"moved/c%3Ad.htm\">", {}},
          {Defaults, "<a href=\"file:///site/moved/back%5Cslash.htm\">", {{"moved/back%5Cslash.htm", "file:///site/moved/back\\slash.htm"}}},
          // A separator written as it is still separates, in a file URL too.
          {Defaults, "<a href=\"moved\\amp%26amp.htm\">", {}},
          {Absolute, "<a href=\"file:///site\\moved\\amp%26amp.htm\">", {}},
      });
  // A page in a folder whose name holds a '\\' links to its neighbours as to any.
  RunCases({"/site/we\\ird/index.htm", "/site/we\\ird/a.htm", "/site/we\\ird/sub/b.htm"},
           PathStyle::Posix,
           {
               {Defaults, "<a href=\"a.htm\">", {}},
               {Defaults, "<a href=\"sub/b.htm\">", {}},
               {Defaults,
                "<a href=\"file:///site/we%5Cird/sub/b.htm\">",
                {{"sub/b.htm", "file:///site/we\\ird/sub/b.htm"}}},
               {Absolute, "<a href=\"a.htm\">", {{"file:///site/we%5Cird/a.htm", "a.htm"}}},
           });
}

// The text of a UTF-16 page as the searches see it: each character one Windows-1252
// byte. `Wide` builds such a page from UTF-8 text.
shared::text::DocumentBuffer WidePage(std::string_view utf8, bool bigEndian) {
  const std::u16string units = shared::text::WidenName(utf8);
  std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
  for (const char16_t unit : units) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return *shared::text::DocumentFromBytes(bytes);
}

// A UTF-16 page is seen through Windows-1252 while the names on disk are UTF-8: its links
// are looked up in UTF-8, and its proposals name the files in UTF-8, as every text of
// the program does (the writer writes their characters as units). A byte of a name that
// no character stands for is written as its percent escape, which leads to the file.
// An 8-bit page keeps its bytes.
TEST(ProposalEscapes, AUtf16PageFindsAndNamesUtf8Files) {
  const std::vector<std::string> files = {"/site/index.htm",
                                          "/site/caf\xC3\xA9.htm",
                                          "/site/moved/na\xC3\xAFve.htm",
                                          "/site/moved/\xE6\x97\xA5.htm",
                                          "/site/moved/\xE2\x82\xAC.htm",
                                          "/site/\xE6\x97\xA5\xE6\x9C\xAC.htm",
                                          "/site/moved/\xF0\x9F\x98\x80.htm",
                                          "/site/moved/bad\xFF.htm"};
  struct WideCase {
    void (*set)(ScanOptions&);
    std::string html;           // UTF-8; the page is UTF-16
    std::vector<Made> records;  // found texts as the scan sees the page (Windows-1252)
  };
  const std::vector<WideCase> cases = {
      {Defaults, "<a href=\"caf\xC3\xA9.htm\">", {}},
      {Defaults, "<a href=\"CAF\xC3\xA9.htm#\xC3\xA9\">", {}},
      {Defaults, "<a href=\"caf&eacute;.htm\">", {}},
      {Defaults, "<a href=\"caf%C3%A9.htm?q=\xC3\xA9\">", {}},
      {Defaults,
       "<a href=\"old/na\xC3\xAFve.htm\">",
       {{"moved/na\xC3\xAFve.htm", "old/na\xEFve.htm"}}},
      {Defaults, "<a href=\"old/\xE2\x82\xAC.htm\">", {{"moved/\xE2\x82\xAC.htm", "old/\x80.htm"}}},
      {Defaults,
       "<a href=\"old/%E6%97%A5.htm\">",
       {{"moved/\xE6\x97\xA5.htm", "old/\xE6\x97\xA5.htm"}}},
      {Absolute, "<a href=\"caf\xC3\xA9.htm\">", {{"file:///site/caf\xC3\xA9.htm", "caf\xE9.htm"}}},
      {NoDecoding, "<a href=\"caf\xC3\xA9.htm\">", {}},
      // Characters that Windows-1252 lacks are seen as '_' but looked up as they are.
      {Defaults, "<a href=\"\xE6\x97\xA5\xE6\x9C\xAC.htm\">", {}},
      {Defaults, "x{background:url('\xE6\x97\xA5\xE6\x9C\xAC.htm')}", {}},
      {Defaults, "x{background:url(\xE6\x97\xA5\n\xE6\x9C\xAC.htm)}", {}},
      {Defaults, "<a href=\"old/\xE6\x97\xA5.htm\">", {{"moved/\xE6\x97\xA5.htm", "old/_.htm"}}},
      {Defaults,
       "<a href=\"old/\xF0\x9F\x98\x80.htm\">",
       {{"moved/\xF0\x9F\x98\x80.htm", "old/__.htm"}}},
      {Defaults, "<a href=\"old/bad%FF.htm\">", {{"moved/bad%FF.htm", "old/bad\xFF.htm"}}},
      // The query and the fragment ride along in UTF-8 too, whatever their characters.
      {Defaults,
       "<a href=\"old/na\xC3\xAFve.htm?q=\xE6\x97\xA5#\xC3\xA9\">",
       {{"moved/na\xC3\xAFve.htm?q=\xE6\x97\xA5#\xC3\xA9", "old/na\xEFve.htm?q=_#\xE9"}}},
      {Defaults,
       "<a href=\"www.caf\xC3\xA9.com/\xE6\x97\xA5#\xE6\x97\xA5\">",
       {{"http://www.caf\xC3\xA9.com/\xE6\x97\xA5#\xE6\x97\xA5", "www.caf\xE9.com/_#_"},
        {"", "www.caf\xE9.com/_#_"}}},
  };
  for (const bool bigEndian : {false, true}) {
    for (const WideCase& c : cases) {
      Scene scene(files);
      c.set(scene.options);
      Expect(ClassifyFirst(scene, WidePage(c.html, bigEndian)), c.records, c.html);
    }
  }
  // The same links in an 8-bit page: its bytes are the names' bytes already.
  Scene scene(files);
  Expect(
      ClassifyFirst(scene, testing::MakeDocument("<a href=\"caf\xC3\xA9.htm\">", Encoding::Ansi)),
      {}, "8-bit UTF-8");
  Expect(ClassifyFirst(scene,
                       testing::MakeDocument("<a href=\"old/na\xC3\xAFve.htm\">", Encoding::Ansi)),
         {{"moved/na\xC3\xAFve.htm", "old/na\xC3\xAFve.htm"}}, "8-bit moved");
  // Bytes outside UTF-8 that lead nowhere as they stand are read as Windows-1252: the
  // link works in a browser, which reads the page so, and on Windows, whose ANSI names
  // they are.
  Expect(ClassifyFirst(scene, testing::MakeDocument("<a href=\"caf\xE9.htm\">", Encoding::Ansi)),
         {}, "8-bit Windows-1252 read as such");
  Expect(ClassifyFirst(scene,
                       testing::MakeDocument("<a href=\"old/na\xEFve.htm\">", Encoding::Ansi)),
         {{"moved/na\xC3\xAFve.htm", "old/na\xEFve.htm"}}, "8-bit Windows-1252 moved");
  Expect(ClassifyFirst(scene, testing::MakeDocument("<a href=\"caf\xE9.gif\">", Encoding::Ansi)),
         {{"", "caf\xE9.gif"}}, "8-bit Windows-1252 to no file");
  Expect(ClassifyFirst(scene, testing::MakeDocument("<a href=\"old/bad%FF.htm\">", Encoding::Ansi)),
         {{"moved/bad%FF.htm", "old/bad\xFF.htm"}}, "8-bit bytes outside UTF-8");
  // Where the bytes as they stand name a file, that file is the one.
  // (An absolute proposal for the sound link names the file found.)
  Scene latin({"/site/index.htm", "/site/caf\xE9.htm", "/site/caf\xC3\xA9.htm"});
  Absolute(latin.options);
  const std::vector<Made> exact =
      ClassifyFirst(latin, testing::MakeDocument("<a href=\"caf\xE9.htm\">", Encoding::Ansi));
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ(exact[0].newText.find("caf\xC3\xA9"), std::string::npos) << exact[0].newText;
}

}  // namespace
}  // namespace hrefwise::scan
