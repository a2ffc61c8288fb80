/*
 * Checks the remembered folders against a HOME set by the test, and the climb to an existing
 * folder against a small tree made under the temporary folder.
 */
#include "platform/dialog_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The map outlives a test, so the first expectation needs "first dialog" to have no entry yet.
// HOME also stays changed for whatever runs later in this process.
TEST(DialogFoldersTest, EachDialogRemembersItsOwnLastFolderElseHome) {
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(HomeFolder(), "/home/someone");
  EXPECT_EQ(DialogStartFolder("first dialog"), "/home/someone");
  RememberDialogFolder("first dialog", "/srv/site");
  RememberDialogFolder("second dialog", "/srv/other");
  RememberDialogFolder("second dialog", "");  // nothing picked: the last pick stays
  EXPECT_EQ(DialogStartFolder("first dialog"), "/srv/site");
  EXPECT_EQ(DialogStartFolder("second dialog"), "/srv/other");
  EXPECT_EQ(DialogStartFolder("third dialog"), "/home/someone");
}

TEST(DialogFoldersTest, TheNearestExistingFolderOfAPath) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // tree.
  const fs::path root = fs::temp_directory_path() / ("dialog_folders_" + std::to_string(getpid()));
  fs::create_directories(root / "site" / "img");
  std::ofstream(root / "site" / "index.htm") << "x";
  const std::string site = (root / "site").string();
  EXPECT_EQ(NearestExistingFolder(site), site);
  EXPECT_EQ(NearestExistingFolder(site + "/"), site);
  EXPECT_EQ(NearestExistingFolder(site + "/img"), site + "/img");
  EXPECT_EQ(NearestExistingFolder(site + "/typo/deeper"), site);
  EXPECT_EQ(NearestExistingFolder(site + "/index.htm"), site);  // a file: its folder
  EXPECT_EQ(NearestExistingFolder(site + "/img/../img"), site + "/img");
  // Neither part exists, so the climb goes on to the root, which keeps its separator.
  EXPECT_EQ(NearestExistingFolder("/no-such-top-folder/x"), "/");
  EXPECT_EQ(NearestExistingFolder(""), "");
  fs::remove_all(root);
}

}  // namespace
}  // namespace platform
