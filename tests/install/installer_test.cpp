// The Windows package's installer (scripts/package-windows makes it) run as a user runs
// it: silently (/S), for this user and without administrator rights, into the user's
// own program folder; then the programs it installed, and the uninstaller it left. The
// test needs an account where Hrefwise is not installed (the fresh Wine prefix of
// scripts/test-windows); where it is, the test stops rather than replace that
// installation.

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/install/job_run.h"
#include "tests/install/windows_places.h"
#include "tests/window/program_run.h"

namespace {

namespace fs = std::filesystem;
using install_test::FilesBelow;
using install_test::KnownFolder;
using install_test::RunAsJob;
using install_test::UserRegistryKeyExists;
using install_test::UserRegistryText;

const std::wstring kUninstallKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Hrefwise";

fs::path HostPath(const char* path) {
  return fs::u8path(window_test::WindowsPath(path));
}

const fs::path kSetup = HostPath(HREFWISE_SETUP_EXE);
const fs::path kStage = HostPath(HREFWISE_PACKAGE_STAGE);

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring Quoted(const fs::path& path) {
  return L"\"" + path.wstring() + L"\"";
}

// Where the installer puts the programs and their Start-menu entries, by default.
fs::path InstallRoot() {
  fs::path programs = KnownFolder(FOLDERID_UserProgramFiles);
  if (programs.empty()) {  // Wine names no such folder; Windows puts it here
    programs = KnownFolder(FOLDERID_LocalAppData) / L"Programs";
  }
  return programs / L"Hrefwise";
}
fs::path MenuFolder() {
  return KnownFolder(FOLDERID_Programs) / L"Hrefwise";
}

const std::vector<std::wstring> kProgramFiles = {
    L"Hrefwise\\Hrefwise.exe", L"Hrefwise\\UserGuide.chm",  L"Hrefwise\\hrefwise-cli.exe",
    L"Reverto\\Reverto.exe",   L"Reverto\\reverto-cli.exe",
};

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(fs::exists(kSetup)) << kSetup << " is missing: scripts/package-windows makes it";
    if (fs::exists(InstallRoot()) || UserRegistryKeyExists(kUninstallKey)) {
      GTEST_SKIP() << "Hrefwise is installed for this user; the test would replace it";
    }
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    work_ = fs::path(temp) / (L"hrefwise-installer-test-" + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(work_);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!work_.empty()) {
      fs::remove_all(work_, ignored);
    }
    CoUninitialize();
  }

  void Install() {
    const install_test::JobResult run = RunAsJob(Quoted(kSetup) + L" /S", 120);
    ASSERT_TRUE(run.ended) << "the installer did not end. " << run.failure;
    ASSERT_EQ(run.exitStatus, 0);
  }
  void Uninstall(const fs::path& root) {
    // The uninstaller hands over to a copy of itself and ends; the job waits for both.
    const install_test::JobResult run = RunAsJob(Quoted(root / L"Uninstall.exe") + L" /S", 120);
    ASSERT_TRUE(run.ended) << "the uninstaller did not end. " << run.failure;
    ASSERT_EQ(run.exitStatus, 0);
  }
  // Runs an installed program and gives its exit status and everything it wrote.
  std::pair<int, std::string> RunInstalled(const fs::path& program, const std::wstring& arguments) {
    const fs::path output = work_ / L"output.txt";
    const install_test::JobResult run =
        RunAsJob(Quoted(program) + L" " + arguments, 60, output.wstring());
    return {run.ended ? run.exitStatus : -1, run.failure + ReadWhole(output)};
  }

  fs::path work_;
};

// A program that asks for no more rights than the user has, built for the 64-bit system.
TEST_F(InstallerTest, IsA64BitProgramThatAsksForNoAdministratorRights) {
  const std::string image = ReadWhole(kSetup);
  ASSERT_GT(image.size(), 0x40u);
  const std::uint32_t header =
      static_cast<unsigned char>(image[0x3C]) | static_cast<unsigned char>(image[0x3D]) << 8;
  ASSERT_GT(image.size(), header + 6);
  EXPECT_EQ(image.substr(header, 4), std::string("PE\0\0", 4));
  EXPECT_EQ(static_cast<unsigned char>(image[header + 4]) |
                static_cast<unsigned char>(image[header + 5]) << 8,
            IMAGE_FILE_MACHINE_AMD64);
  const std::string manifest = install_test::ProgramManifest(kSetup);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
  EXPECT_EQ(manifest.find("requireAdministrator"), std::string::npos) << manifest;
}

TEST_F(InstallerTest, InstallsTheProgramFoldersWithStartMenuEntriesAndAnUninstallEntry) {
  ASSERT_NO_FATAL_FAILURE(Install());
  const fs::path root = InstallRoot();

  std::vector<std::wstring> expected = kProgramFiles;
  expected.push_back(L"Uninstall.exe");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesBelow(root), expected) << root;
  for (const std::wstring& file : kProgramFiles) {
    EXPECT_TRUE(ReadWhole(root / file) == ReadWhole(kStage / file)) << fs::path(file);
  }

  const std::pair<const wchar_t*, fs::path> shortcuts[] = {
      {L"Hrefwise.lnk", root / L"Hrefwise\\Hrefwise.exe"},
      {L"Reverto.lnk", root / L"Reverto\\Reverto.exe"},
      {L"Uninstall Hrefwise.lnk", root / L"Uninstall.exe"},
  };
  EXPECT_EQ(FilesBelow(MenuFolder()).size(), std::size(shortcuts));
  for (const auto& [name, target] : shortcuts) {
    const std::optional<fs::path> found = install_test::ShortcutTarget(MenuFolder() / name);
    ASSERT_TRUE(found.has_value()) << fs::path(name);
    EXPECT_TRUE(fs::equivalent(*found, target)) << *found;
  }

  EXPECT_EQ(UserRegistryText(kUninstallKey, L"DisplayName"), L"Hrefwise and Reverto");
  EXPECT_EQ(UserRegistryText(kUninstallKey, L"DisplayVersion"), L"" HREFWISE_VERSION);
  EXPECT_EQ(UserRegistryText(kUninstallKey, L"InstallLocation"), root.wstring());
  EXPECT_EQ(UserRegistryText(kUninstallKey, L"UninstallString"), Quoted(root / L"Uninstall.exe"));

  // The installed command line runs from its folder: the version, and a scan of a small
  // site (one link to nowhere, one that leads to its file in another letter case).
  const auto [versionStatus, version] =
      RunInstalled(root / L"Hrefwise\\hrefwise-cli.exe", L"--version");
  EXPECT_EQ(versionStatus, 0) << version;
  EXPECT_NE(version.find("hrefwise-cli (Hrefwise)"), std::string::npos) << version;
  const fs::path site = work_ / L"site";
  fs::create_directories(site);
  std::ofstream(site / L"index.htm") << "<a href=\"missing.htm\">a</a><a href=\"Other.htm\">b</a>";
  std::ofstream(site / L"other.htm") << "b";
  const auto [scanStatus, scan] =
      RunInstalled(root / L"Hrefwise\\hrefwise-cli.exe", L"scan " + Quoted(site));
  EXPECT_EQ(scanStatus, 1) << scan;
  EXPECT_NE(scan.find("DELETE (1 URL(s)): \"missing.htm\""), std::string::npos) << scan;
  EXPECT_NE(scan.find("Done (1 change(s) in 2 file(s))"), std::string::npos) << scan;

  ASSERT_NO_FATAL_FAILURE(Uninstall(root));
  EXPECT_FALSE(fs::exists(root));
  EXPECT_FALSE(fs::exists(MenuFolder()));
  EXPECT_FALSE(UserRegistryKeyExists(kUninstallKey));
}

// A file the user put among the programs is theirs: the uninstaller removes what it
// installed around it and keeps that file and the folders that hold it.
TEST_F(InstallerTest, UninstallKeepsTheFilesTheUserPutAmongThePrograms) {
  const std::wstring userFiles[] = {L"Hrefwise\\my notes.txt", L"Reverto\\backups\\list.txt",
                                    L"readme.txt"};
  for (const std::wstring& userFile : userFiles) {
    SCOPED_TRACE(fs::path(userFile));
    ASSERT_NO_FATAL_FAILURE(Install());
    const fs::path root = InstallRoot();
    fs::create_directories((root / userFile).parent_path());
    std::ofstream(root / userFile) << "keep me";

    ASSERT_NO_FATAL_FAILURE(Uninstall(root));
    EXPECT_EQ(FilesBelow(root), std::vector<std::wstring>{userFile});
    EXPECT_EQ(ReadWhole(root / userFile), "keep me");
    EXPECT_FALSE(fs::exists(MenuFolder()));
    EXPECT_FALSE(UserRegistryKeyExists(kUninstallKey));
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
}

}  // namespace
