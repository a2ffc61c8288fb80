// Checks of the user guide as it ships: one page per wizard step under the step's own
// title, pages that a simple HTML viewer shows without network access (no scripts, no
// outside resources, every internal link and anchor present, tags properly closed), and
// a build copy that matches the sources.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build must define both macros as string literals. The tests read the guide from the source
// folder; the build folder is used just for the comparison of the copies.
const fs::path kSourceFiles = fs::path(HREFWISE_GUIDE_SOURCE_DIR) / "Files";
const fs::path kBuildFiles = fs::path(HREFWISE_GUIDE_BUILD_DIR) / "Files";

// Binary mode keeps line endings as they are, so two files compare byte for byte. A file that
// cannot be opened gives an empty string, so tests that name a file check that it exists first.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can have.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct Tag {
  std::string name;  // lower case, without the "/" of an end tag
  bool isEnd = false;
  std::map<std::string, std::string> attributes;  // names in lower case
  size_t offset = 0;
};

// Start and end tags share one list in text order, which lets the nesting check replay them with a
// stack.
struct ParsedPage {
  std::vector<Tag> tags;
  std::vector<std::string> problems;
};

// A small reader for the HTML subset the guide is written in; it reports what a strict
// reader would stumble over instead of guessing.
ParsedPage ParsePage(const std::string& text) {
  ParsedPage page;
  size_t i = 0;
  // Every branch either moves i forward or leaves the loop, so the reader ends on any input.
  while (i < text.size()) {
    const char c = text[i];
    if (c == '&') {
      // The entity is what stands between '&' and the next ';': "&lt;" gives "lt". In "Fish &
      // chips" no ';' follows, the entity is empty and the '&' is reported.
      const size_t end = text.find(';', i);
      const std::string entity = end == std::string::npos ? "" : text.substr(i + 1, end - i - 1);
      const bool named = !entity.empty() && entity.size() < 10 &&
                         std::all_of(entity.begin(), entity.end(),
                                     [](unsigned char e) { return std::isalnum(e); });
      // "&#62;" gives "#62", which fails the letters-and-digits test because of its '#' and is
      // accepted here.
      const bool numeric = entity.size() > 1 && entity[0] == '#';
      if (!named && !numeric) {
        page.problems.push_back("bare '&' at offset " + std::to_string(i));
      }
      // Just the '&' is stepped over; the rest of the entity then passes as plain text.
      ++i;
      continue;
    }
    if (c == '>') {
      page.problems.push_back("bare '>' at offset " + std::to_string(i));
      ++i;
      continue;
    }
    if (c != '<') {
      ++i;
      continue;
    }
    // Tested before the general "<!" case, since a comment begins the same way but may hold '>'
    // characters before its "-->".
    if (text.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i + 4);
      if (end == std::string::npos) {
        page.problems.push_back("unterminated comment");
        break;
      }
      i = end + 3;
      continue;
    }
    // A declaration such as the doctype yields no tag; reading goes on after its '>'.
    if (text.compare(i, 2, "<!") == 0) {
      i = text.find('>', i);
      i = i == std::string::npos ? text.size() : i + 1;
      continue;
    }
    Tag tag;
    tag.offset = i;
    size_t j = i + 1;
    if (j < text.size() && text[j] == '/') {
      tag.isEnd = true;
      ++j;
    }
    const size_t nameStart = j;
    while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j])))
      ++j;
    tag.name = Lower(text.substr(nameStart, j - nameStart));
    // No letter or digit follows the '<', as in "a < b". One character is skipped and reading goes
    // on, so later problems are still found.
    if (tag.name.empty()) {
      page.problems.push_back("bare '<' at offset " + std::to_string(i));
      ++i;
      continue;
    }
    // Set at the tag's '>' and nowhere else, so each early exit from the loop below ends in the
    // "unterminated tag" report.
    bool closed = false;
    while (j < text.size()) {
      while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])))
        ++j;
      if (j < text.size() && text[j] == '>') {
        closed = true;
        ++j;
        break;
      }
      const size_t attrStart = j;
      while (j < text.size() && text[j] != '=' && text[j] != '>' &&
             !std::isspace(static_cast<unsigned char>(text[j])))
        ++j;
      const std::string attr = Lower(text.substr(attrStart, j - attrStart));
      // Stays empty for an attribute without '='. The slash of "<br/>" is also read this way, as
      // an attribute named "/".
      std::string value;
      if (j < text.size() && text[j] == '=') {
        ++j;
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) {
          const char quote = text[j];
          const size_t end = text.find(quote, j + 1);
          // Without a closing quote the value has no end; leaving the loop here reports the tag as
          // unterminated.
          if (end == std::string::npos)
            break;
          value = text.substr(j + 1, end - j - 1);
          j = end + 1;
        } else {
          const size_t valueStart = j;
          while (j < text.size() && text[j] != '>' &&
                 !std::isspace(static_cast<unsigned char>(text[j])))
            ++j;
          value = text.substr(valueStart, j - valueStart);
        }
      }
      // The name is empty at the end of the text or before a stray '='. At the end of the text j
      // can no longer advance, so the loop has to stop.
      if (attr.empty())
        break;
      tag.attributes[attr] = value;
    }
    // For "<p class=\"x\"" the text ends after the value, so closed is still false. There is no
    // sure place to resume, hence the reader stops.
    if (!closed) {
      page.problems.push_back("unterminated tag <" + tag.name + ">");
      break;
    }
    page.tags.push_back(tag);
    i = j;
  }
  return page;
}

// These have no end tag, so the nesting check must not put them on its stack of open elements.
const std::set<std::string> kVoidElements = {"meta", "link", "br", "hr", "img", "input"};

// The elements a page may use: what the help window renders well.
const std::set<std::string> kAllowedElements = {
    "html", "head",  "meta", "title", "link", "body", "h1",  "h2",  "h3",
    "p",    "a",     "span", "em",    "b",    "code", "pre", "ul",  "ol",
    "li",   "table", "tr",   "th",    "td",   "br",   "hr",  "img", "div"};

// Takes the ".htm" files directly in the folder. The order of a directory iterator is unspecified;
// sorting makes it the same on every machine.
std::vector<fs::path> GuidePages() {
  std::vector<fs::path> pages;
  for (const auto& entry : fs::directory_iterator(kSourceFiles)) {
    if (entry.path().extension() == ".htm")
      pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// Any element's id is a link target, but a name counts on "a" alone: the name of a meta element is
// no anchor.
std::set<std::string> AnchorsOf(const ParsedPage& page) {
  std::set<std::string> anchors;
  for (const Tag& tag : page.tags) {
    if (auto it = tag.attributes.find("id"); it != tag.attributes.end())
      anchors.insert(it->second);
    if (tag.name == "a") {
      if (auto it = tag.attributes.find("name"); it != tag.attributes.end())
        anchors.insert(it->second);
    }
  }
  return anchors;
}

TEST(UserGuide, EveryStepHasItsPageUnderTheStepTitle) {
  // The help button asks for step<N>.htm with N = step index + 1.
  const struct {
    const char* page;
    const char* title;
  } steps[] = {
      {"step1.htm", "Welcome to Hrefwise!"},   {"step2.htm", "Add files for processing"},
      {"step3.htm", "Search properties"},      {"step4.htm", "Searching for broken URLs"},
      {"step5.htm", "Search results"},         {"step6.htm", "Link deletion properties"},
      {"step7.htm", "Processing broken URLs"},
  };
  // Counts along with the table, so the rows must stay in step order: the fifth row's page has to
  // contain "Step 5 of 7".
  int number = 1;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.page);
    const fs::path path = kSourceFiles / step.page;
    ASSERT_TRUE(fs::is_regular_file(path));
    const std::string text = ReadWhole(path);
    EXPECT_NE(text.find(std::string("<h1>") + step.title + "</h1>"), std::string::npos);
    EXPECT_NE(text.find(std::string("<title>Hrefwise Help: ") + step.title + "</title>"),
              std::string::npos);
    EXPECT_NE(text.find("Step " + std::to_string(number) + " of 7"), std::string::npos);
    ++number;
  }
  EXPECT_TRUE(fs::is_regular_file(kSourceFiles / "index.htm"));
}

TEST(UserGuide, PagesAreWellFormedAndNeedNoNetwork) {
  const std::vector<fs::path> pages = GuidePages();
  // Eight are the seven step pages and index.htm; the check also keeps an empty folder from
  // passing.
  ASSERT_GE(pages.size(), 8u);
  std::map<std::string, std::set<std::string>> anchors;
  std::map<std::string, ParsedPage> parsed;
  // All pages are read before the first is checked, because a link may lead to a page or anchor
  // that comes later in the order.
  for (const fs::path& path : pages) {
    parsed[path.filename().string()] = ParsePage(ReadWhole(path));
    anchors[path.filename().string()] = AnchorsOf(parsed[path.filename().string()]);
  }
  for (const auto& [name, page] : parsed) {
    SCOPED_TRACE(name);
    for (const std::string& problem : page.problems)
      ADD_FAILURE() << problem;
    // A stack of element names: a start tag pushes, the matching end tag pops. In "<p><a>x</p>"
    // the top is "a" when "/p" arrives, which is a failure.
    std::vector<std::string> open;
    bool hasStyleSheet = false;
    for (const Tag& tag : page.tags) {
      SCOPED_TRACE("<" + std::string(tag.isEnd ? "/" : "") + tag.name + "> at offset " +
                   std::to_string(tag.offset));
      EXPECT_TRUE(kAllowedElements.count(tag.name)) << "element outside the guide's subset";
      for (const auto& [attr, value] : tag.attributes) {
        // rfind with position 0 tests for a prefix: "onclick" gives 0 and fails, while "content"
        // gives npos.
        EXPECT_NE(attr.rfind("on", 0), 0u) << "event handler attribute " << attr;
        EXPECT_EQ(Lower(value).find("javascript:"), std::string::npos);
      }
      if (tag.isEnd) {
        if (open.empty() || open.back() != tag.name) {
          ADD_FAILURE() << "end tag does not close the innermost open element";
        } else {
          open.pop_back();
        }
        continue;
      }
      if (!kVoidElements.count(tag.name))
        open.push_back(tag.name);
      for (const char* linkAttr : {"href", "src"}) {
        auto it = tag.attributes.find(linkAttr);
        if (it == tag.attributes.end())
          continue;
        const std::string& target = it->second;
        // An outside address is fine on "a", where it is just a link to follow; on an image or
        // style sheet it would have to be fetched to show the page.
        if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0) {
          EXPECT_EQ(tag.name, "a") << "outside resource " << target;
          continue;
        }
        const size_t hash = target.find('#');
        // "step2.htm#x" splits into the page and "x". A target such as "#top" has no file part and
        // means the page being checked.
        const std::string file = hash == std::string::npos ? target : target.substr(0, hash);
        const std::string fragment = hash == std::string::npos ? "" : target.substr(hash + 1);
        const std::string targetPage = file.empty() ? name : file;
        // Style sheets are not in the anchors map, which holds pages, so their file is looked up
        // on disk instead.
        if (tag.name == "link") {
          hasStyleSheet = true;
          EXPECT_TRUE(fs::is_regular_file(kSourceFiles / file)) << "missing style sheet " << file;
          continue;
        }
        ASSERT_TRUE(anchors.count(targetPage)) << "link to a missing page " << target;
        if (!fragment.empty()) {
          EXPECT_TRUE(anchors[targetPage].count(fragment)) << "link to a missing anchor " << target;
        }
      }
    }
    // The message is evaluated only when the check fails, that is when open has an element, so
    // back() is valid.
    EXPECT_TRUE(open.empty()) << "elements left open, innermost " << open.back();
    EXPECT_TRUE(hasStyleSheet);
  }
}

// Runs the reader on small faulty texts, so that a clean result for the guide's pages means
// something.
TEST(UserGuide, ReaderFlagsTheFaultsItGuardsAgainst) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"<p>Fish & chips</p>", "bare '&'"},
      {"<p>a < b</p>", "bare '<'"},
      {"<p>a > b</p>", "bare '>'"},
      {"<p><a href=\"x.htm\">x</p>", ""},  // caught by the nesting check, not the reader
      {"<p class=\"x\"", "unterminated tag"},
      {"<!-- open", "unterminated comment"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedPage page = ParsePage(c.text);
    if (*c.problem == '\0') {
      EXPECT_TRUE(page.problems.empty());
    } else {
      // An assertion rather than an expectation, since the next line reads the first element.
      ASSERT_EQ(page.problems.size(), 1u);
      // Compares the beginning only, as an offset may follow: the first case reports "bare '&' at
      // offset 8".
      EXPECT_EQ(page.problems[0].rfind(c.problem, 0), 0u) << page.problems[0];
    }
  }
  // Sound input in the less common forms: a single-quoted value, an unquoted one, and a named and
  // a numeric entity.
  const ParsedPage page = ParsePage("<a href='x.htm#top' id=one>&lt;&#62;</a>");
  ASSERT_EQ(page.tags.size(), 2u);
  EXPECT_EQ(page.tags[0].attributes.at("href"), "x.htm#top");
  EXPECT_EQ(page.tags[0].attributes.at("id"), "one");
  EXPECT_TRUE(page.tags[1].isEnd);
  EXPECT_TRUE(page.problems.empty());
}

// Goes through the source files and asks for a copy of the same name and the same bytes; even a
// changed line ending fails.
TEST(UserGuide, BuildCopyMatchesTheSources) {
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(kSourceFiles)) {
    SCOPED_TRACE(entry.path().filename().string());
    const fs::path copy = kBuildFiles / entry.path().filename();
    ASSERT_TRUE(fs::is_regular_file(copy));
    EXPECT_EQ(ReadWhole(copy), ReadWhole(entry.path()));
    ++files;
  }
  // The eight pages and at least one more file, such as the style sheet that each page must link.
  EXPECT_GE(files, 9u);
}

}  // namespace
