// The settings that check's options give for the paths as a user spells them.
#include "hrefwise/cli/check_options.h"

#include <gtest/gtest.h>

#include <cctype>

#include "shared/fs/file_system.h"
#include "shared/fs/temp_tree.h"

namespace hrefwise::cli {
namespace {

std::string Lowered(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

// Where folders are named without regard to letter case, a --root spelt otherwise than
// its PATH (the PATH's folder or one above it) is spelt as the PATH is, as the links'
// paths are; elsewhere it is taken as given.
TEST(CheckOptionsTest, TheRootTakesThePathsSpellingWhereLetterCaseNamesNoOtherFolder) {
  shared::fs::TempTree tree;
  ASSERT_TRUE(tree.Write("Site/Docs/a.htm", "<a href=\"/Docs/a.htm\">"));
  shared::fs::FileSystem& fs = shared::fs::RealFileSystem();
  for (const std::string& given : {tree.Path("Site"), tree.Root()}) {
    CheckArguments arguments;
    arguments.common.paths = {tree.Path("Site")};
    const bool foldsCase = fs.Examine(Lowered(given)).has_value();
    arguments.root = foldsCase ? Lowered(given) : given;
    check::CheckSettings settings;
    ASSERT_EQ(MakeCheckSettings(arguments, fs, settings), std::nullopt) << given;
    EXPECT_EQ(settings.site.root, given);
  }
}

}  // namespace
}  // namespace hrefwise::cli
