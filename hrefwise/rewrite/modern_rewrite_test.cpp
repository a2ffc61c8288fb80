// The modern link kinds from scan to rewritten text: what a repair writes, and what the
// " Other URLs and Links " choice does with the links that stay broken.
#include <gtest/gtest.h>

#include "hrefwise/rewrite/rewrite_document.h"
#include "hrefwise/rewrite/rewrite_fixtures.h"
#include "hrefwise/scan/scan_test_support.h"
#include "hrefwise/scan/scanners.h"

namespace hrefwise::rewrite {
namespace {

using testing::Width;

// Reads a rewritten UTF-16 text of ASCII characters (after its mark) as 8-bit text. The
// rewriter writes the bytes as held, a big-endian file's already swapped.
std::string Narrow(const std::string& bytes, Width width) {
  if (width == Width::Narrow) {
    return bytes;
  }
  std::string out;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    out.push_back(bytes[i]);
  }
  return out;
}

// Scans `page` (at /s/p.htm beside a few listed files) with the modern links on and
// rewrites it with the given choice for other URLs.
std::string ScanAndRewrite(const std::string& page, Width width, OtherUrlTreatment other,
                           bool isStyleSheet = false) {
  const std::string path = isStyleSheet ? "/s/p.css" : "/s/p.htm";
  scan::testing::Scene scene({path, "/s/img/a.gif", "/s/img/b c.gif", "/s/x.css"});
  scene.options.modernLinks = true;
  const auto document = testing::Document(page, width);
  if (isStyleSheet) {
    scan::ScanStyleSheet(scene.context, document, path, 0);
  } else {
    scan::ScanPage(scene.context, document, path, 0);
  }
  DeletionOptions options;
  options.otherUrls = other;
  std::string out;
  StringSink sink(out);
  EXPECT_TRUE(
      RewriteDocument(document, sink, 0, path, scene.table, options, shared::text::PathStyle::Posix)
          .has_value());
  return Narrow(out, width);
}

TEST(ModernRewrite, RepairsLeavesAndEmptiesEachKind) {
  struct Case {
    const char* what;
    std::string page;
    std::string repairedAndLeft;  // with 1049 "Leave as are"
    std::string emptied;          // with 1050 "Make empty or delete"
  };
  const std::vector<Case> cases = {
      {"a srcset of three with one broken (in the middle)",
       "<img srcset=\"a.gif 1x, gone.gif 2x, img/a.gif 3x\">",
       "<img srcset=\"img/a.gif 1x, gone.gif 2x, img/a.gif 3x\">",
       "<img srcset=\"img/a.gif 1x, img/a.gif 3x\">"},
      {"the broken candidate last: the comma before it goes",
       "<img srcset=\"img/a.gif 1x, gone.gif 2x\" src=img/a.gif>",
       "<img srcset=\"img/a.gif 1x, gone.gif 2x\" src=img/a.gif>",
       "<img srcset=\"img/a.gif 1x\" src=img/a.gif>"},
      {"every candidate broken: an empty srcset",
       "<source srcset=\" x.gif 1x,y.gif , z.gif 100w \">",
       "<source srcset=\" x.gif 1x,y.gif , z.gif 100w \">", "<source srcset=\"\">"},
      {"a moved name with a space, written with %20", "<img srcset='b%20c.gif 2x'>",
       "<img srcset='img/b%20c.gif 2x'>", "<img srcset='img/b%20c.gif 2x'>"},
      {"attributes: emptied with their quotes or with added ones",
       "<video poster=gone.jpg src=\"gone.mp4\"></video><form action='a.gif'>",
       "<video poster=gone.jpg src=\"gone.mp4\"></video><form action='img/a.gif'>",
       "<video poster=\"\" src=\"\"></video><form action='img/a.gif'>"},
      {"style attributes: quoted and unquoted arguments",
       "<div style=\"a:url( 'gone.gif' ); b:url(a.gif); c:url(gone.png)\">",
       "<div style=\"a:url( 'gone.gif' ); b:url(img/a.gif); c:url(gone.png)\">",
       "<div style=\"a:url( '' ); b:url(img/a.gif); c:url()\">"},
      {"a refresh tag: repaired, or removed whole",
       "<head><meta http-equiv=refresh content=\"0; url=gone.htm\"><meta http-equiv=refresh "
       "content=\"5;URL='a.gif'\"></head>",
       "<head><meta http-equiv=refresh content=\"0; url=gone.htm\"><meta http-equiv=refresh "
       "content=\"5;URL='img/a.gif'\"></head>",
       "<head><meta http-equiv=refresh content=\"5;URL='img/a.gif'\"></head>"},
      {"@import strings of a STYLE block",
       "<style>@import \"gone.css\"; @import 'sub/x.css';</style>",
       "<style>@import \"gone.css\"; @import 'x.css';</style>",
       "<style>@import \"\"; @import 'x.css';</style>"},
      {"classic records keep their own treatment", "<a href=gone.htm>x</a><img src=\"gone.gif\">",
       "<a href=gone.htm>x</a><img src=\"gone.gif\">",
       "<a href=gone.htm>x</a><img src=\"gone.gif\">"},
  };
  for (Width width : {Width::Narrow, Width::WideLittleEndian, Width::WideBigEndian}) {
    for (const Case& c : cases) {
      EXPECT_EQ(ScanAndRewrite(c.page, width, OtherUrlTreatment::Leave), c.repairedAndLeft)
          << c.what;
      EXPECT_EQ(ScanAndRewrite(c.page, width, OtherUrlTreatment::None), c.repairedAndLeft)
          << c.what;
      EXPECT_EQ(ScanAndRewrite(c.page, width, OtherUrlTreatment::MakeEmptyOrDelete), c.emptied)
          << c.what;
    }
  }
}

TEST(ModernRewrite, StyleSheetImports) {
  const std::string sheet = "@import 'gone.css';\n@import \"sub/x.css\";\na{b:url(\"gone.gif\")}";
  EXPECT_EQ(ScanAndRewrite(sheet, Width::Narrow, OtherUrlTreatment::MakeEmptyOrDelete, true),
            "@import '';\n@import \"x.css\";\na{b:url(\"gone.gif\")}");
}

TEST(ModernRewrite, AKindThatDoesNotFitTheBytesIsLeft) {
  // A refresh record placed by hand in a tag that is no refresh tag: nothing is removed.
  const std::string page = "<meta name=x content=\"0; url=gone.htm\">";
  scan::LinkTable table;
  scan::AddLinkRecord(table, "", "gone.htm", 0, 0, static_cast<std::uint32_t>(page.find("gone")), 8,
                      0, scan::LinkKind::Refresh);
  DeletionOptions options;
  options.otherUrls = OtherUrlTreatment::MakeEmptyOrDelete;
  std::string out;
  StringSink sink(out);
  RewriteDocument(testing::Document(page, Width::Narrow), sink, 0, "/s/p.htm", table, options,
                  shared::text::PathStyle::Posix);
  EXPECT_EQ(out, page);
}

}  // namespace
}  // namespace hrefwise::rewrite
