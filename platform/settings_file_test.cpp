/*
 * Runs SettingsFile against real files in a folder made for each fixture test. Where a test needs
 * a file, WriteAll plants its bytes, a store opens it, and the outcome is checked through Read, a
 * second store or the bytes on disk. Names lists a folder after a save, which is how a leftover
 * temporary file shows. The failure cases put a file or folder in the way, and the default path is
 * worked out without touching the disk.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep test programs running at once out of each other's folders. An
    // id can come round again, so a folder left by an earlier run is removed first.
    folder_ = fs::temp_directory_path() /
              ("platform-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void WriteAll(const fs::path& path, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // a store opens it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // The files in the folder, to see that no temporary file is left behind.
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path folder_;
};

TEST(SettingsFileLocation, FollowsTheXdgRules) {
  EXPECT_EQ(SettingsFile::DefaultPath("/x/config", "/home/u"),
            fs::path("/x/config/Hrefwise/settings.ini"));
  EXPECT_EQ(SettingsFile::DefaultPath(nullptr, "/home/u"),
            fs::path("/home/u/.config/Hrefwise/settings.ini"));
  EXPECT_EQ(SettingsFile::DefaultPath("", "/home/u"),
            fs::path("/home/u/.config/Hrefwise/settings.ini"));
  // A relative folder is not a valid XDG value and is ignored.
  EXPECT_EQ(SettingsFile::DefaultPath("relative/cfg", "/home/u"),
            fs::path("/home/u/.config/Hrefwise/settings.ini"));
  EXPECT_EQ(SettingsFile::DefaultPath(nullptr, nullptr), fs::path());
}

TEST_F(SettingsFileTest, NoFileCreatesTheFolderAndReportsEveryValueMissing) {
  SettingsFile settings(folder_ / "Hrefwise" / "settings.ini");
  ASSERT_EQ(settings.Open(), SettingsResult::Ok);
  EXPECT_TRUE(fs::is_directory(folder_ / "Hrefwise"));
  EXPECT_FALSE(fs::exists(folder_ / "Hrefwise" / "settings.ini"));  // loading writes nothing
  EXPECT_EQ(settings.Read("Step2Chk1"), std::nullopt);
}

TEST_F(SettingsFileTest, SavedValuesReadBackInTheirOrder) {
  const fs::path path = folder_ / "Hrefwise" / "settings.ini";
  {
    SettingsFile settings(path);
    ASSERT_EQ(settings.Open(), SettingsResult::Ok);
    settings.Set("Step2Chk1", 1);
    settings.Set("Step3Chk1", 0);
    settings.Set("Step6Chk2", 4294967295u);
    settings.Set("Step3Chk1", 1);  // a second set replaces the value in place
    ASSERT_EQ(settings.Save(), SettingsResult::Ok);
  }
  // Step3Chk1 was set to 0 and then to 1, and keeps the second place it got first.
  EXPECT_EQ(ReadAll(path), "Step2Chk1=1\nStep3Chk1=1\nStep6Chk2=4294967295\n");
  // With settings.ini alone in the folder, the temporary file must have been renamed, not copied.
  EXPECT_EQ(Names(path.parent_path()), std::vector<std::string>{"settings.ini"});
  SettingsFile again(path);
  ASSERT_EQ(again.Open(), SettingsResult::Ok);
  EXPECT_EQ(again.Read("Step2Chk1"), 1u);
  EXPECT_EQ(again.Read("Step3Chk1"), 1u);
  EXPECT_EQ(again.Read("Step6Chk2"), 4294967295u);
}

TEST_F(SettingsFileTest, BadValuesReadAsMissing) {
  const fs::path path = folder_ / "settings.ini";
  // TooBig is one past the largest 32-bit value, Hex gives 0 and then stops at the x, and =5 has
  // an empty name, so that asking for "" must not find it. The last name is made of bytes outside
  // printable ASCII, which must not upset the other lines.
  WriteAll(path,
           "Negative=-1\nTooBig=4294967296\nWord=yes\nEmpty=\nHex=0x10\nTrailing=1x\n"
           "Plus=+1\nNoEquals\n=5\nSpaced = 7 \r\nCrLf=3\r\nLast=1\nLast=0\n\x01\xff=2\n");
  SettingsFile settings(path);
  ASSERT_EQ(settings.Open(), SettingsResult::Ok);
  for (const char* name : {"Negative", "TooBig", "Word", "Empty", "Hex", "Trailing", "Plus",
                           "NoEquals", "", "Missing"}) {
    EXPECT_EQ(settings.Read(name), std::nullopt) << name;
  }
  // The carriage return goes first, then the blanks around name and number, so "Spaced = 7 " is
  // kept under Spaced and gives 7.
  EXPECT_EQ(settings.Read("Spaced"), 7u);
  EXPECT_EQ(settings.Read("CrLf"), 3u);
  EXPECT_EQ(settings.Read("Last"), 0u);  // with several lines of one name the last counts
  EXPECT_EQ(settings.Read("spaced"), std::nullopt);  // names keep their case
}

TEST_F(SettingsFileTest, SavingKeepsLinesThatAreNotOurs) {
  const fs::path path = folder_ / "settings.ini";
  WriteAll(path, "# written by hand\nStep2Chk1=abc\nOther=5\n");
  SettingsFile settings(path);
  ASSERT_EQ(settings.Open(), SettingsResult::Ok);
  // abc is no number, but the line still has the name Step2Chk1, so Set rewrites it where it
  // stands. Step3Chk1 has no line and goes to the end.
  settings.Set("Step2Chk1", 0);
  settings.Set("Step3Chk1", 1);
  ASSERT_EQ(settings.Save(), SettingsResult::Ok);
  EXPECT_EQ(ReadAll(path), "# written by hand\nStep2Chk1=0\nOther=5\nStep3Chk1=1\n");
}

// Settings kept with a user's other dotfiles are often a symbolic link into that collection:
// saving writes the file the link names and leaves the link in place.
TEST_F(SettingsFileTest, SavingThroughASymbolicLinkKeepsTheLink) {
  const fs::path dotfiles = folder_ / "dotfiles";
  fs::create_directories(dotfiles / "hrefwise");
  fs::create_directories(folder_ / "config" / "Hrefwise");
  struct Case {
    const char* what;
    fs::path target;   // what the link says
    fs::path written;  // the file that gets the text
  };
  // The relative target climbs from config/Hrefwise through config to folder_, so it names the
  // same file as the absolute one. In the last case the link points to nothing until Save makes
  // the file.
  const Case cases[] = {
      {"absolute", dotfiles / "hrefwise" / "settings.ini", dotfiles / "hrefwise" / "settings.ini"},
      {"relative", "../../dotfiles/hrefwise/settings.ini", dotfiles / "hrefwise" / "settings.ini"},
      {"to a file not made yet", dotfiles / "new.ini", dotfiles / "new.ini"},
  };
  const fs::path path = folder_ / "config" / "Hrefwise" / "settings.ini";
  for (const Case& c : cases) {
    fs::remove(path);
    fs::remove(c.written);
    if (std::string(c.what) != "to a file not made yet") {
      WriteAll(c.written, "Other=5\n");
    }
    fs::create_symlink(c.target, path);
    SettingsFile settings(path);
    ASSERT_EQ(settings.Open(), SettingsResult::Ok) << c.what;
    settings.Set("Step2Chk1", 1);
    ASSERT_EQ(settings.Save(), SettingsResult::Ok) << c.what;
    EXPECT_TRUE(fs::is_symlink(path)) << c.what;
    EXPECT_EQ(fs::read_symlink(path), c.target) << c.what;
    EXPECT_EQ(ReadAll(c.written),
              std::string(c.written.filename() == "new.ini" ? "" : "Other=5\n") + "Step2Chk1=1\n")
        << c.what;
    EXPECT_EQ(Names(path.parent_path()), std::vector<std::string>{"settings.ini"}) << c.what;
    // The temporary file is made beside the link's target, so that folder is searched too. The
    // dotfiles folder also holds hrefwise, which rules out comparing with a list of one name.
    for (const std::string& name : Names(c.written.parent_path())) {
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.what << ": " << name;
    }
  }
}

// A user who made the settings private (mode 600) keeps them private after a save.
TEST_F(SettingsFileTest, SavingKeepsTheFilesPermissionBits) {
  const fs::path path = folder_ / "settings.ini";
  WriteAll(path, "Step2Chk1=1\n");
  // Save opens its temporary file with 0666 less the umask, so a result of 600 under a usual umask
  // of 022 shows that the old bits were copied.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  SettingsFile settings(path);
  ASSERT_EQ(settings.Open(), SettingsResult::Ok);
  settings.Set("Step2Chk1", 0);
  ASSERT_EQ(settings.Save(), SettingsResult::Ok);
  EXPECT_EQ(ReadAll(path), "Step2Chk1=0\n");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeMadeIsReported) {
  WriteAll(folder_ / "file", "x");
  SettingsFile settings(folder_ / "file" / "Hrefwise" / "settings.ini");
  EXPECT_EQ(settings.Open(), SettingsResult::FolderFailed);
  EXPECT_EQ(settings.FailureReason(), "Not a directory");
  // Save makes the folder itself and does not rely on Open, so it fails in the same way.
  EXPECT_EQ(settings.Save(), SettingsResult::FolderFailed);
  EXPECT_EQ(settings.FailureReason(), "Not a directory");
  SettingsFile nowhere{fs::path()};
  EXPECT_EQ(nowhere.Open(), SettingsResult::FolderFailed);
  EXPECT_EQ(nowhere.FailureReason(), "neither XDG_CONFIG_HOME nor HOME names a folder");
}

TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileReadsAsMissingAndFailsToSave) {
  // A folder where the file should be: nothing to read, and the rename into place fails.
  const fs::path path = folder_ / "settings.ini";
  fs::create_directories(path / "inside");
  SettingsFile settings(path);
  // Opening a folder for reading works, but ReadWhole takes regular files only, so Open succeeds
  // with no values.
  ASSERT_EQ(settings.Open(), SettingsResult::Ok);
  EXPECT_EQ(settings.Read("Step2Chk1"), std::nullopt);
  settings.Set("Step2Chk1", 1);
  EXPECT_EQ(settings.Save(), SettingsResult::FileFailed);
  EXPECT_FALSE(settings.FailureReason().empty());
  EXPECT_TRUE(fs::is_directory(path / "inside"));
  // Only the folder is left: Save removed its temporary file after the failed rename.
  EXPECT_EQ(Names(folder_), std::vector<std::string>{"settings.ini"});
}

TEST_F(SettingsFileTest, AnUnreadableFileLeavesTheValuesMissing) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "permissions do not stop the superuser";
  }
  const fs::path path = folder_ / "settings.ini";
  WriteAll(path, "Step2Chk1=0\n");
  // Only access to the file's contents is barred; TearDown can still delete it, as that depends on
  // the folder's permissions.
  fs::permissions(path, fs::perms::none);
  SettingsFile settings(path);
  EXPECT_EQ(settings.Open(), SettingsResult::Ok);
  EXPECT_EQ(settings.Read("Step2Chk1"), std::nullopt);
}

}  // namespace
}  // namespace platform
