/*
 * Turns the command line of the check command into settings for the link check, in two steps.
 * ParseCheckArguments reads the arguments without touching the disk: the shared ParseArguments
 * takes the common options and the paths and hands the options it does not know to a callback
 * here. MakeCheckSettings then needs those arguments with at least one path; it makes the paths
 * absolute, asks the file system which are folders, and derives the trees, root, start pages and
 * ignore patterns. Both return nullopt on success or a message for the user, and after an error
 * the output object may be partly filled.
 */
#include "hrefwise/cli/check_options.h"

#include <algorithm>

#include "hrefwise/cli/file_list_builder.h"
#include "shared/text/split_path.h"

namespace hrefwise::cli {
namespace {

// Kept apart from indexNames: --index changes the index files of a folder link, not which pages
// are start pages by default.
constexpr std::string_view kDefaultStartPages[] = {"index.htm", "index.html"};
// An ignore file is a short list written by hand.
constexpr std::uint64_t kMaxIgnoreFileSize = 16u << 20;

// The value of "--name=VALUE" when `argument` is that option.
std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view name) {
  // The size test comes first so that argument[name.size()] is in range. The '=' must follow the
  // name at once, which keeps "--ignore-file=x" from being read as --ignore: the character at that
  // place is '-'. "--root=" gives an empty value, not nullopt.
  if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
    return argument.substr(name.size() + 1);
  }
  return std::nullopt;
}

// Empty items are dropped: "a.htm,,b.htm," gives a.htm and b.htm, while "" and "," give an empty
// list, which --index refuses. Spaces stay part of a name.
std::vector<std::string> SplitList(std::string_view list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) {
      end = list.size();
    }
    if (end > start) {
      items.emplace_back(list.substr(start, end - start));
    }
    // After the last item, end is list.size(), so start becomes one more than the size and the
    // loop ends.
    start = end + 1;
  }
  return items;
}

// A link to a folder counts as a folder. A path that cannot be examined does not, so callers
// handle a missing path as they do a file.
bool IsFolder(shared::fs::FileSystem& fs, const std::string& path) {
  const auto info = fs.Examine(path);
  return info && (info->kind == shared::fs::EntryKind::Folder ||
                  info->kind == shared::fs::EntryKind::FolderLink);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return setup::CompareFileNames(a, b) == 0;
}

// On a disk that names folders without regard to letter case (Windows), `--root` may be
// spelt otherwise than the PATH it lies in or holds; the links' paths are built from the
// PATHs' spelling, so the root takes the PATH's spelling for the part they share.
void SpellRootLikeItsTree(std::string& root, const std::vector<std::string>& trees) {
  if (shared::text::NativePathStyle() != shared::text::PathStyle::Windows) {
    return;
  }
  const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
  for (const std::string& tree : trees) {
    // The shorter length is the part the two may share, so the root may lie above the tree or
    // below it. That part must end at a whole folder name: "c:/site" and "C:/Site2" have 7
    // characters to compare, but the next one is '2', so they do not match. The last test admits a
    // root that ends in its own separator, such as "c:/".
    const std::size_t shared = std::min(root.size(), tree.size());
    const bool atBoundary = root.size() == tree.size() ||
                            isSeparator((root.size() > tree.size() ? root : tree)[shared]) ||
                            (shared > 0 && isSeparator(root[shared - 1]));
    if (shared > 0 && atBoundary &&
        setup::CompareFileNames(std::string_view(root).substr(0, shared),
                                std::string_view(tree).substr(0, shared)) == 0) {
      // Just the shared part is rewritten: root "c:/site/docs" with tree "C:/Site" becomes
      // "C:/Site/docs". The first tree that matches decides.
      root.replace(0, shared, tree, 0, shared);
      return;
    }
  }
}

}  // namespace

// The header's extern declaration gives this constant external linkage, which a const at namespace
// scope would otherwise lack. The defaults named in the text are set in CheckArguments,
// kDefaultStartPages and MakeCheckSettings and have to change together with it.
const char* const kCheckHelp =
    "\nhrefwise-cli check [OPTIONS] PATH...\n"
    "Checks the links of the same file list with the same search, writing nothing:\n"
    "broken (leads to no listed file), case (only without regard to letter case),\n"
    "anchor (no such id or A name in the listed page), outside (leaves the PATHs'\n"
    "folders), orphan (with --orphans). Web links are counted, never fetched.\n"
    "Search options as above; modern links are on.\n"
    "  --classic-links         only the links of the fifteen classic tag kinds\n"
    "  --root=DIR              where root-relative links (/x/y.htm) start (default:\n"
    "                          the first folder PATH)\n"
    "  --index=NAME,...        the index files of a folder link (default:\n"
    "                          index.html,index.htm)\n"
    "  --ignore=PATTERN        pass over URLs (as written, fragment included) that\n"
    "                          match the shell-style PATTERN ('*' matches '/' too)\n"
    "  --ignore-file=FILE      patterns one a line ('#' starts a comment line)\n"
    "  --orphans               also report listed files that nothing links to\n"
    "  --start=FILE            a start page, never an orphan (default: each top-level\n"
    "                          index.htm and index.html)\n"
    "  --external              list the web links after the findings\n"
    "  --format=text|json|github  the output: PATH:LINE:COLUMN: KIND: MESSAGE lines and\n"
    "                          a summary (text), one JSON object (json), or GitHub\n"
    "                          Actions annotations and the summary (github)\n"
    "Exit status: 0 no finding, 1 findings or a file that could not be read, 2 usage error,\n"
    "130 stopped.\n";

std::optional<std::string> ParseCheckArguments(const std::vector<std::string>& argv,
                                               CheckArguments& arguments) {
  // Set before parsing so that --classic-links can turn it off; between that option and
  // --modern-links the last one given wins.
  arguments.common.scanOptions.modernLinks = true;
  // The callback can only answer whether it knows an option, so a known option with a bad value is
  // noted here and reported after parsing. An error from ParseArguments goes first, and a later
  // bad value replaces an earlier one.
  std::optional<std::string> bad;
  const auto extra = [&](std::string_view argument) {
    if (argument == "--classic-links") {
      arguments.common.scanOptions.modernLinks = false;
    } else if (argument == "--orphans") {
      arguments.orphans = true;
    } else if (argument == "--external") {
      arguments.external = true;
    } else if (auto start = ValueOf(argument, "--start")) {
      arguments.startPages.emplace_back(*start);
    } else if (auto root = ValueOf(argument, "--root")) {
      arguments.root = std::string(*root);
    } else if (auto index = ValueOf(argument, "--index")) {
      // The given names replace the default ones instead of adding to them.
      arguments.indexNames = SplitList(*index);
      if (arguments.indexNames.empty()) {
        bad = "--index needs at least one file name";
      }
    } else if (auto pattern = ValueOf(argument, "--ignore")) {
      arguments.ignorePatterns.emplace_back(*pattern);
    } else if (auto file = ValueOf(argument, "--ignore-file")) {
      arguments.ignoreFiles.emplace_back(*file);
    } else if (auto format = ValueOf(argument, "--format")) {
      if (*format == "text") {
        arguments.format = CheckFormat::Text;
      } else if (*format == "json") {
        arguments.format = CheckFormat::Json;
      } else if (*format == "github") {
        arguments.format = CheckFormat::Github;
      } else {
        bad = "unknown format: " + std::string(*format) + " (text, json or github)";
      }
    } else {
      return false;
    }
    return true;
  };
  if (auto error = ParseArguments(argv, arguments.common, /*needPaths=*/true, extra)) {
    return error;
  }
  // Applied after parsing, so --json wins over --format in either order: "--json --format=text"
  // still gives Json.
  if (arguments.common.json) {
    arguments.format = CheckFormat::Json;
  }
  return bad;
}

std::optional<std::string> MakeCheckSettings(const CheckArguments& arguments,
                                             shared::fs::FileSystem& fs,
                                             check::CheckSettings& settings) {
  check::Site& site = settings.site;
  // Folders are also listed apart from the trees because the default root prefers them: for
  // "a/x.htm b", with b a folder, the trees are a and b but the root is b.
  std::vector<std::string> folderPaths;
  for (const std::string& given : arguments.common.paths) {
    const std::string path = AbsoluteNormalPath(given);
    if (IsFolder(fs, path)) {
      folderPaths.push_back(path);
      site.trees.push_back(path);
    } else {
      // Whatever is not a folder, a missing path included, is treated as a file and adds the
      // folder part of its path. Two files of one folder add that folder twice.
      site.trees.push_back(shared::text::SplitPath(path).dir);
      if (site.trees.back().empty()) {
        site.trees.back() = "/";
      }
    }
  }
  if (arguments.root) {
    site.root = AbsoluteNormalPath(*arguments.root);
    if (!IsFolder(fs, site.root)) {
      return "no such folder: " + *arguments.root;
    }
    SpellRootLikeItsTree(site.root, site.trees);
  } else {
    // front() relies on there being at least one path, which ParseCheckArguments demands.
    site.root = folderPaths.empty() ? site.trees.front() : folderPaths.front();
  }
  if (site.root == "/") {
    site.root.clear();  // joined with '/' before a root-relative path
  }
  site.indexNames = arguments.indexNames;

  if (!arguments.startPages.empty()) {
    for (const std::string& page : arguments.startPages) {
      // A mistyped start page would otherwise leave the real ones reported as orphans.
      const std::string path = AbsoluteNormalPath(page);
      const auto info = fs.Examine(path);
      if (!info || info->kind != shared::fs::EntryKind::File) {
        return "no such file: " + page;
      }
      settings.startPages.push_back(path);
    }
  } else {
    for (const std::string& given : arguments.common.paths) {
      const std::string path = AbsoluteNormalPath(given);
      if (IsFolder(fs, path)) {
        // Both names are added without asking the file system, so a start page from here may name
        // a file that does not exist.
        for (std::string_view name : kDefaultStartPages) {
          settings.startPages.push_back(path + "/" + std::string(name));
        }
      } else {
        const std::string name = shared::text::SplitPath(path).name;
        for (std::string_view start : kDefaultStartPages) {
          if (EqualsNoCase(name, start)) {
            settings.startPages.push_back(path);
          }
        }
      }
    }
  }

  for (const std::string& pattern : arguments.ignorePatterns) {
    settings.ignore.Add(pattern);
  }
  for (const std::string& file : arguments.ignoreFiles) {
    std::string text;
    // The limit passed is 16 * 2^20 = 16777216 bytes. Any status but Ok is an error, so an
    // unreadable file is not mistaken for an empty list of patterns.
    if (fs.ReadFile(AbsoluteNormalPath(file), text, kMaxIgnoreFileSize) !=
        shared::fs::ReadStatus::Ok) {
      return "cannot read the ignore file " + file;
    }
    // The returned list lives until the loop ends, so its strings can be moved out.
    for (std::string& pattern : check::ParseIgnoreFile(text)) {
      settings.ignore.Add(std::move(pattern));
    }
  }
  settings.orphans = arguments.orphans;
  settings.external = arguments.external;
  return std::nullopt;
}

}  // namespace hrefwise::cli
