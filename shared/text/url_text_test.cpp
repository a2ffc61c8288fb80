#include "shared/text/url_text.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/text/entity_table.h"

namespace shared::text {
namespace {

constexpr PathForm kFile = PathForm::FilePathForm;
constexpr PathForm kUrl = PathForm::UrlForm;

struct ConvertCase {
  PathStyle style;
  PathForm form;
  const char* text;
  const char* expected;
};

TEST(ConvertSeparatorsTest, Table) {
  const ConvertCase cases[] = {
      {PathStyle::Windows, kFile, "C|/web/a.htm", "C:\\web\\a.htm"},
      {PathStyle::Windows, kUrl, "C:\\web\\a.htm", "C|/web/a.htm"},
      // Behind "://" one rule holds whatever the form.
      {PathStyle::Windows, kFile, "file://C:\\web/a.htm", "file://C|\\web\\a.htm"},
      {PathStyle::Windows, kUrl, "file://C:\\web/a.htm", "file://C|\\web\\a.htm"},
      {PathStyle::Windows, kUrl, "ftp://h:21/a/b", "ftp://h|21\\a\\b"},
      // Only the first "://" counts: the text before it is untouched.
      {PathStyle::Windows, kUrl, "a:b\\c://d:/e://f", "a:b\\c://d|\\e|\\\\f"},
      {PathStyle::Windows, kFile, "", ""},
      {PathStyle::Posix, kFile, "C|/web\\a.htm", "C:/web/a.htm"},
      {PathStyle::Posix, kFile, "\\web\\sub/a.htm", "/web/sub/a.htm"},
      {PathStyle::Posix, kUrl, "/web\\a:b.htm", "/web/a|b.htm"},
      // Behind "://" a standard URL: backslashes become slashes and ':' stays.
      {PathStyle::Posix, kUrl, "file:///web/a.htm", "file:///web/a.htm"},
      {PathStyle::Posix, kFile, "file://\\web\\a.htm", "file:///web/a.htm"},
      {PathStyle::Posix, kUrl, "file://C:\\web/a.htm", "file://C:/web/a.htm"},
      {PathStyle::Posix, kFile, "ftp://h:21/a/b", "ftp://h:21/a/b"},
      {PathStyle::Posix, kUrl, "a:b\\c://d:/e:\\f", "a:b\\c://d:/e:/f"},
      {PathStyle::Posix, kFile, "", ""},
  };
  for (const ConvertCase& c : cases) {
    std::string text = c.text;
    ConvertSeparators(text, c.form, c.style);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(FileUrlOfPathTest, PosixGivesAStandardFileUrlWithItsSpecialCharactersEscaped) {
  const struct {
    const char* path;
    const char* url;
  } cases[] = {
      {"/home/me/site/img/a.gif", "file:///home/me/site/img/a.gif"},
      {"/home/me/a b.gif", "file:///home/me/a b.gif"},
      {"/home/me/100%/a#1?.gif", "file:///home/me/100%25/a%231%3F.gif"},
      {"/home/me/c:d\\e|f&g.gif", "file:///home/me/c%3Ad%5Ce%7Cf%26g.gif"},
      {"/home/me/x\xFF\xC3\xA9.gif", "file:///home/me/x%FF\xC3\xA9.gif"},
      {"/", "file:///"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileUrlOfPath(c.path, PathStyle::Posix), c.url) << c.path;
  }
}

TEST(FileUrlOfPathTest, WindowsKeepsTheDesignedNotationAndEscapesWhatANameMayHold) {
  EXPECT_EQ(FileUrlOfPath("D:\\web\\img\\a.gif", PathStyle::Windows), "file://D|\\web\\img\\a.gif");
  EXPECT_EQ(FileUrlOfPath("D:\\100%\\a#1&b.gif", PathStyle::Windows),
            "file://D|\\100%25\\a%231%26b.gif");
}

// The characters of a file's path that a link would read as something else than the
// name, by style: the Windows style's separators and drive colon are its notation.
TEST(EscapeFileUrlPathTest, EscapesWhatALinkGivesAMeaningOfItsOwn) {
  const struct {
    PathStyle style;
    const char* path;
    const char* escaped;
  } cases[] = {
      {PathStyle::Windows, "C:\\a/b.htm", "C:\\a/b.htm"},
      {PathStyle::Windows, "C:\\a%b#c&d.htm", "C:\\a%25b%23c%26d.htm"},
      {PathStyle::Windows, "C:\\caf\xC3\xA9 x;y+z=w.htm", "C:\\caf\xC3\xA9 x;y+z=w.htm"},
      {PathStyle::Posix, "/a/b.htm", "/a/b.htm"},
      {PathStyle::Posix, "/a%b#c?d&e.htm", "/a%25b%23c%3Fd%26e.htm"},
      {PathStyle::Posix, "/a\\b|c:d.htm", "/a%5Cb%7Cc%3Ad.htm"},
      {PathStyle::Posix, "/bad\xFF\xFE\xC3\xA9.htm", "/bad%FF%FE\xC3\xA9.htm"},
      {PathStyle::Windows, "C:\\bad\xFF.htm", "C:\\bad%FF.htm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeFileUrlPath(c.path, c.style), c.escaped) << c.path;
  }
}

// A name's bytes that are not UTF-8 are escaped; its characters stay as they are.
TEST(EscapeBytesOutsideUtf8Test, EscapesOnlyBytesThatNoCharacterStandsFor) {
  const struct {
    const char* name;
    const char* written;
  } cases[] = {
      {"a/b.htm", "a/b.htm"},
      {"caf\xC3\xA9.htm", "caf\xC3\xA9.htm"},
      {"\xE6\x97\xA5\xF0\x9F\x98\x80", "\xE6\x97\xA5\xF0\x9F\x98\x80"},
      {"x\xE9y", "x%E9y"},
      {"\xC3", "%C3"},
      {"\xED\xA0\x80", "%ED%A0%80"},  // a surrogate is no character
      {"\xC3\xA9\xFF\xC3\xA9", "\xC3\xA9%FF\xC3\xA9"},
  };
  for (const auto& c : cases) {
    std::string text = c.name;
    EscapeBytesOutsideUtf8(text);
    EXPECT_EQ(text, c.written) << c.name;
  }
}

TEST(PercentEscapeControlsTest, EscapesTheControlCharacters) {
  std::string text = "a\tb\nc\x1B\x1F d\x7F";
  text += '\0';
  text += "e\x01";
  PercentEscapeControls(text);
  EXPECT_EQ(text, "a%09b%0Ac%1B%1F d\x7F%00e%01");
}

TEST(PercentEscapeCharsTest, EscapesOnlyTheGivenCharacters) {
  std::string text = "a\"b'c%d";
  PercentEscapeChars(text, "\"'");
  EXPECT_EQ(text, "a%22b%27c%d");
  PercentEscapeChars(text, "");
  EXPECT_EQ(text, "a%22b%27c%d");
}

struct RelativeCase {
  const char* document;
  const char* target;
  PathForm form;
  const char* expected;
};

void ExpectRelative(PathStyle style, const RelativeCase& c) {
  EXPECT_EQ(MakeRelativePath(c.document, c.target, c.form, style), c.expected)
      << c.document << " -> " << c.target;
}

TEST(MakeRelativePathTest, WindowsStyle) {
  const char* index = "C:\\site\\index.htm";
  const RelativeCase cases[] = {
      {index, "file://C:/site/img/a.gif", kUrl, "img/a.gif"},
      {"C:\\site\\sub\\page.htm", "file://C:/site/img/a.gif", kUrl, "../img/a.gif"},
      {index, "file://C|\\site2\\x.htm", kUrl, "../site2/x.htm"},
      {index, "C:\\site\\a.gif", kFile, "a.gif"},
      {"C:\\Site\\Sub\\index.htm", "c:\\site\\x.htm", kFile, "..\\x.htm"},
      {index, "\"C:\\site\\a b.gif\"", kFile, "\"a b.gif\""},
      {index, "\"file://C:/site/a b.gif\"", kUrl, "\"a b.gif\""},
      {index, "file://D:/pics/a.gif", kUrl, "file://D|\\pics\\a.gif"},
      {index, "D:\\pics\\a.gif", kFile, "D:\\pics\\a.gif"},
      {index, "\"D:/pics/a.gif\"", kFile, "\"D:\\pics\\a.gif\""},
      {index, "ftp://host/x.gif", kUrl, "ftp://host/x.gif"},
      {index, "ftp://host/x.gif", kFile, "ftp://host/x.gif"},
      {index, "FILE://C:/site/a.gif", kUrl, "FILE://C:/site/a.gif"},
      {index, "file://x.gif", kUrl, "file://x.gif"},
      // A document at a drive root.
      {"C:\\index.htm", "file://C:/img/a.gif", kUrl, "img/a.gif"},
      {"C:\\index.htm", "C:\\a.gif", kFile, "a.gif"},
      // A quote at one end only stays part of the text, and the URL is not passed through.
      {index, "\"http://host/a.gif", kUrl, "file://\"http|\\\\host\\a.gif"},
      // Deeper document than target, sharing only the drive.
      {"C:\\a\\b\\c\\d.htm", "C:\\x\\y.htm", kFile, "..\\..\\..\\x\\y.htm"},
  };
  for (const RelativeCase& c : cases) {
    ExpectRelative(PathStyle::Windows, c);
  }
}

TEST(MakeRelativePathTest, PosixStyle) {
  const char* index = "/site/index.htm";
  const RelativeCase cases[] = {
      {index, "file:///site/img/a.gif", kUrl, "img/a.gif"},
      {"/site/sub/page.htm", "file:///site/img/a.gif", kUrl, "../img/a.gif"},
      {index, "file://\\site2\\x.htm", kUrl, "../site2/x.htm"},
      {index, "/site/a.gif", kFile, "a.gif"},
      {"/Site/Sub/index.htm", "/site/x.htm", kFile, "../x.htm"},
      {index, "\"/site/a b.gif\"", kFile, "\"a b.gif\""},
      // Every absolute path shares the root, so another folder is reached relatively.
      {index, "file:///pics/a.gif", kUrl, "../pics/a.gif"},
      {index, "/pics/a.gif", kFile, "../pics/a.gif"},
      {index, "ftp://host/x.gif", kUrl, "ftp://host/x.gif"},
      {index, "FILE:///site/a.gif", kUrl, "FILE:///site/a.gif"},
      {index, "file://x.gif", kUrl, "file://x.gif"},
      {"/index.htm", "file:///img/a.gif", kUrl, "img/a.gif"},
      // A relative document folder shares nothing with an absolute target.
      {"site/index.htm", "/pics/a.gif", kUrl, "file:///pics/a.gif"},
      {"site/index.htm", "\\pics\\a.gif", kUrl, "file:///pics/a.gif"},
      {"site/index.htm", "\\pics\\a.gif", kFile, "/pics/a.gif"},
      {"site/index.htm", "\"/pics/a.gif\"", kFile, "\"/pics/a.gif\""},
      {index, "\"file:///site/a b.gif\"", kUrl, "\"a b.gif\""},
      {index, "ftp://host/x.gif", kFile, "ftp://host/x.gif"},
      {"/index.htm", "/a.gif", kFile, "a.gif"},
      // A quote at one end only stays part of the text, and the URL is not passed through.
      {index, "\"http://host/a.gif", kUrl, "file://\"http://host/a.gif"},
      {"/a/b/c/d.htm", "/x/y.htm", kFile, "../../../x/y.htm"},
  };
  for (const RelativeCase& c : cases) {
    ExpectRelative(PathStyle::Posix, c);
  }
}

TEST(SplitFragmentTest, SplitsAtTheFirstHash) {
  struct {
    const char* url;
    const char* before;
    const char* fragment;
  } cases[] = {
      {"a.htm#top", "a.htm", "#top"},
      {"a.htm", "a.htm", ""},
      {"#top", "", "#top"},
      {"a#b#c", "a", "#b#c"},
      {"", "", ""},
      // The '#' of a numeric reference begins no fragment.
      {"a&#45;b.htm#x&#45;", "a&#45;b.htm", "#x&#45;"},
      {"&#35;", "&#35;", ""},
      {"a&#b", "a&", "#b"},
  };
  for (const auto& c : cases) {
    std::string before = "stale";
    std::string fragment = "stale";
    SplitFragment(c.url, &before, &fragment);
    EXPECT_EQ(before, c.before) << c.url;
    EXPECT_EQ(fragment, c.fragment) << c.url;
  }
  std::string only;
  SplitFragment("x#y", nullptr, &only);
  EXPECT_EQ(only, "#y");
}

TEST(DecodeUrlTextTest, Table) {
  struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"caf&eacute;%21", "caf\xE9!"},
      {"&AMP;", "&AMP;"},
      {"&amp", "&amp"},
      {"&amp;amp;", "&amp;"},
      {"&amp;lt;", "&lt;"},
      {"&Agrave;&agrave;", "\xC0\xE0"},
      {"&nbsp;&yuml;&quot;&lt;&gt;", "\xA0\xFF\"<>"},
      {"&#233;&bogus;", "\xE9&bogus;"},
      // Numeric references as HTML reads them; those of a character that would change how
      // the text is read, or of none, stay.
      {"git-web&#45;&#45;browse&#x2e;html", "git-web--browse.html"},
      {"&#8364;&#X20AC;", "\xE2\x82\xAC\xE2\x82\xAC"},
      {"&#38;amp;", "&amp;"},
      {"&#35;&#63;&#37;41&#9;&#0;&#xD800;&#1114112;",
       "&#35;&#63;&#37;41&#9;&#0;&#xD800;&#1114112;"},
      {"&#45&#;&#x;&#-1;", "&#45&#;&#x;&#-1;"},
      {"a&&amp;b", "a&&b"},
      {"%20", " "},
      {"%25"
       "41",
       "%41"},
      {"a%41%42c", "aABc"},
      // "%x" rules: white space and a sign before the digits, reading stops at a non-digit.
      {"% 9", "\x09"},
      {"%+f", "\x0F"},
      {"%-1", "\xFF"},
      {"%4g", "\x04"},
      // No number, or too few characters: the '%' and what follows stay.
      {"%zz", "%zz"},
      {"% z", "% z"},
      {"%+-", "%+-"},
      {"%4", "%4"},
      {"%", "%"},
      {"100%", "100%"},
      {"%%41", "%A"},
      // A NUL ends the text.
      {"ab%00cd", "ab"},
      // References first, then escapes over their result.
      {"&amp;%20", "& "},
      {"%26amp;", "&amp;"},
  };
  for (auto& c : cases) {
    std::string text = c.text;
    DecodeUrlText(text);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(EntityTableTest, HoldsTheLatin1NamesInOrderAndFourMore) {
  ASSERT_EQ(EntityTable.size(), 100u);
  for (std::size_t i = 0; i < 96; ++i) {
    EXPECT_EQ(EntityTable[i].byte, 160 + i) << EntityTable[i].text;
  }
  EXPECT_EQ(EntityTable[0].text, "&nbsp;");
  EXPECT_EQ(EntityTable[1].text, "&iexcl;");
  EXPECT_EQ(EntityTable[95].text, "&yuml;");
  EXPECT_EQ(EntityTable[96].text, "&quot;");
  EXPECT_EQ(EntityTable[99].byte, 62);
  for (const EntityEntry& entry : EntityTable) {
    EXPECT_EQ(entry.text.front(), '&');
    EXPECT_EQ(entry.text.find(';'), entry.text.size() - 1) << entry.text;
    const EntityEntry* found = MatchEntity(std::string(entry.text) + "tail");
    ASSERT_NE(found, nullptr) << entry.text;
    EXPECT_EQ(found, &entry);
  }
  EXPECT_EQ(MatchEntity("&Amp;"), nullptr);
  EXPECT_EQ(MatchEntity("&amp"), nullptr);
  EXPECT_EQ(MatchEntity("amp;"), nullptr);
}

}  // namespace
}  // namespace shared::text
