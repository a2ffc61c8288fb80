// Installs the build into a temporary prefix, as a user or a packager would, and checks
// the installed tree from the outside: the program folders with the user guide, the links
// in bin/ (and that a program started through one sees its real folder), the menu
// entries, icons and manual pages, and the command-line programs repairing a copy of the
// example site and restoring it byte for byte; with the windowed programs, the wizard of
// this build run from the installed program folder shows the installed user guide.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/install/process_runner.h"

#if HREFWISE_WIZARD_IN_TEST
#include <chrono>
#include <thread>

#include "hrefwise/resources/dialogs/file_list_dialog.h"
#include "hrefwise/resources/dialogs/frame_dialog.h"
#include "hrefwise/shell/step_table.h"
#include "hrefwise/shell/wizard_frame.h"
#include "hrefwise/shell/wizard_test_support.h"
#include "platform/testing/test_harness.h"
#include "platform/ui.h"
#endif

namespace {

namespace fs = std::filesystem;
using install_test::ProcessResult;
using install_test::RunProcess;

struct Program {
  const char* name;
  const char* folder;
  bool built;
};

const Program kPrograms[] = {
    {"hrefwise", "Hrefwise", HREFWISE_HAVE_WIZARD},
    {"hrefwise-cli", "Hrefwise", HREFWISE_HAVE_HREFWISE_CLI},
    {"reverto", "Reverto", HREFWISE_HAVE_REVERTO},
    {"reverto-cli", "Reverto", HREFWISE_HAVE_REVERTO_CLI},
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file below root by its path relative to root, with its bytes.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).string()] = ReadWhole(entry.path());
    }
  }
  return files;
}

fs::path MakeTempDir(const std::string& stem) {
  std::string name = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
  if (mkdtemp(name.data()) == nullptr)
    return {};
  return name;
}

std::string LastLine(const std::string& text) {
  std::string trimmed = text;
  while (!trimmed.empty() && trimmed.back() == '\n')
    trimmed.pop_back();
  const size_t newline = trimmed.rfind('\n');
  return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

std::optional<std::string> DesktopValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + "=", 0) == 0)
      return line.substr(key.size() + 1);
  }
  return std::nullopt;
}

std::optional<fs::path> FindOnSystemPath(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const fs::path candidate = fs::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return std::nullopt;
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = MakeTempDir("hrefwise-install-test");
    prefix_ = root_ / "prefix";
    install_ = RunProcess(
        {HREFWISE_CMAKE_COMMAND, "--install", HREFWISE_BUILD_DIR, "--prefix", prefix_.string()},
        {"PATH=/usr/bin:/bin"}, "");
  }

  static void TearDownTestSuite() {
    std::error_code ignored;
    if (!root_.empty())
      fs::remove_all(root_, ignored);
  }

  void SetUp() override {
    ASSERT_FALSE(root_.empty()) << "no temporary folder";
    ASSERT_EQ(install_.exitCode, 0) << "cmake --install failed:\n" << install_.out << install_.err;
  }

  static fs::path ProgramFolder(const char* folder) {
    return prefix_ / HREFWISE_INSTALL_LIBDIR / folder;
  }

  // The environment of a user whose PATH holds the installed bin/ and nothing of the build.
  static std::vector<std::string> UserEnvironment() {
    return {"PATH=" + (prefix_ / "bin").string() + ":/usr/bin:/bin", "HOME=" + root_.string(),
            "XDG_CONFIG_HOME=" + (root_ / "config").string(), "LC_ALL=C",
            "QT_QPA_PLATFORM=offscreen"};
  }

  static inline fs::path root_;
  static inline fs::path prefix_;
  static inline ProcessResult install_;
};

TEST_F(Installed, UserGuideLiesBesideTheWizard) {
  const fs::path built = fs::path(HREFWISE_BUILD_DIR) / "Hrefwise" / "UserGuide";
  const fs::path installed = ProgramFolder("Hrefwise") / "UserGuide";
  const auto builtFiles = ReadTree(built);
  EXPECT_EQ(ReadTree(installed), builtFiles);
  for (const char* page :
       {"Files/index.htm", "Files/step1.htm", "Files/step2.htm", "Files/step3.htm",
        "Files/step4.htm", "Files/step5.htm", "Files/step6.htm", "Files/step7.htm"}) {
    EXPECT_TRUE(builtFiles.count(page)) << page;
  }
}

TEST_F(Installed, EveryProgramIsLinkedFromBinWithItsManualPage) {
  int built = 0;
  for (const Program& program : kPrograms) {
    if (!program.built)
      continue;
    ++built;
    SCOPED_TRACE(program.name);
    const fs::path link = prefix_ / "bin" / program.name;
    const fs::path target = ProgramFolder(program.folder) / program.name;
    ASSERT_TRUE(fs::is_symlink(link));
    // A relative link keeps working when the whole prefix is moved or staged elsewhere.
    EXPECT_TRUE(fs::read_symlink(link).is_relative()) << fs::read_symlink(link);
    EXPECT_EQ(fs::canonical(link), fs::canonical(target));
    EXPECT_EQ(access(link.c_str(), X_OK), 0);
    EXPECT_TRUE(fs::is_regular_file(prefix_ / HREFWISE_INSTALL_MANDIR / "man1" /
                                    (std::string(program.name) + ".1")));
  }
  if (built == 0)
    GTEST_SKIP() << "this build makes none of the four programs yet";
  if (HREFWISE_HAVE_WIZARD && HREFWISE_HAVE_REVERTO) {
    // The wizard starts Reverto as its own folder followed by /../Reverto/reverto.
    const fs::path wizardFolder = fs::canonical(prefix_ / "bin" / "hrefwise").parent_path();
    EXPECT_EQ(access((wizardFolder / ".." / "Reverto" / "reverto").c_str(), X_OK), 0);
    EXPECT_TRUE(fs::is_regular_file(wizardFolder / "UserGuide" / "Files" / "step1.htm"));
  }
}

#if HREFWISE_WIZARD_IN_TEST
// Answers every prompt from a script, except help, which goes to the platform's own help
// window as in the program.
class ScriptedButRealHelp final : public platform::Prompts {
 public:
  ScriptedButRealHelp() : backend_(BackendPrompts()) { platform::InstallPrompts(this); }
  ~ScriptedButRealHelp() override { platform::InstallPrompts(&scripted); }
  ScriptedButRealHelp(const ScriptedButRealHelp&) = delete;
  ScriptedButRealHelp& operator=(const ScriptedButRealHelp&) = delete;

  platform::Answer MessageBox(platform::Dialog* owner,
                              const platform::MessageBoxRequest& request) override {
    return scripted.MessageBox(owner, request);
  }
  std::optional<platform::FileSelection> OpenFile(
      platform::Dialog* owner, const platform::OpenFileRequest& request) override {
    return scripted.OpenFile(owner, request);
  }
  std::optional<std::string> BrowseForFolder(platform::Dialog* owner, std::string_view title,
                                             std::string_view startFolder) override {
    return scripted.BrowseForFolder(owner, title, startFolder);
  }
  bool ShellOpen(platform::Dialog* owner, std::string_view target) override {
    return scripted.ShellOpen(owner, target);
  }
  bool StartProgram(std::string_view path) override { return scripted.StartProgram(path); }
  void ShowHelp(std::string_view address) override {
    helpRequests.emplace_back(address);
    backend_.ShowHelp(address);
  }

  platform::testing::ScriptedPrompts scripted;
  std::vector<std::string> helpRequests;

 private:
  static platform::Prompts& BackendPrompts() {
    platform::InstallPrompts(nullptr);
    return platform::CurrentPrompts();
  }
  platform::Prompts& backend_;
};

// Lets the page of the step that was just entered finish its posted work (the scan, the
// results) until it enables Next, for at most a minute.
bool WaitForNext(platform::Dialog& frame) {
  for (int i = 0; i < 6000 && !frame.IsControlEnabled(hrefwise::resources::kFrameNextButton); ++i) {
    platform::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return frame.IsControlEnabled(hrefwise::resources::kFrameNextButton);
}

// The wizard of this build, run from the installed program folder, shows the installed
// user guide: on each step the Help button opens that step's page in the help window.
TEST_F(Installed, TheWizardsHelpShowsTheInstalledGuidePageOfTheStep) {
  namespace resources = hrefwise::resources;
  namespace shell = hrefwise::shell;
  const fs::path folder = ProgramFolder("Hrefwise");
  // A short site path: the lists of the wizard then show short lines.
  const fs::path site = MakeTempDir("hw");
  ASSERT_FALSE(site.empty());
  std::ofstream(site / "i.htm") << "<a href=\"g.htm\">a page that is not there</a>\n";
  shell::testing::UseSettingsFolder((root_ / "wizard-config").string());

  ScriptedButRealHelp prompts;
  const auto expectHelpShows = [&](int step, const std::string& heading) {
    SCOPED_TRACE("step " + std::to_string(step));
    const fs::path page =
        folder / "UserGuide" / "Files" / std::string(shell::kStepTable[step].helpTopic);
    ASSERT_TRUE(fs::is_regular_file(page));
    prompts.helpRequests.clear();
    platform::testing::Click(*shell::FrameWindow(), resources::kFrameHelpButton);
    EXPECT_EQ(prompts.helpRequests, std::vector<std::string>{shell::HelpAddress(
                                        folder.string(), step, shared::text::NativePathStyle())});
    EXPECT_TRUE(platform::testing::IsHelpWindowShown());
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(platform::testing::HelpWindowPage(), page, error))
        << platform::testing::HelpWindowPage() << " instead of " << page;
    EXPECT_NE(platform::testing::HelpWindowText().find(heading), std::string::npos)
        << platform::testing::HelpWindowText();
  };

  shell::testing::RunWizardWith(folder.string(), [&](platform::Dialog& frame) {
    platform::testing::Click(frame, resources::kFrameNextButton);
    EXPECT_EQ(shell::CurrentStep(), shell::kFileListStep);
    expectHelpShows(shell::kFileListStep, "Add files for processing");

    prompts.scripted.fileAnswers.push_back(platform::FileSelection{site.string(), {"i.htm"}});
    platform::testing::Click(*shell::StepPageWindow(shell::kFileListStep),
                             resources::kAddFilesButton);
    for (int step = shell::kSearchOptionsStep; step <= shell::kResultsStep; ++step) {
      EXPECT_TRUE(WaitForNext(frame)) << "Next stays off on step " << shell::CurrentStep();
      platform::testing::Click(frame, resources::kFrameNextButton);
    }
    EXPECT_EQ(shell::CurrentStep(), shell::kResultsStep);
    if (shell::CurrentStep() == shell::kResultsStep) {
      WaitForNext(frame);  // the results page fills its list first
      expectHelpShows(shell::kResultsStep, "Search results");
    }
    return false;
  });
  std::error_code ignored;
  fs::remove_all(site, ignored);
}
#endif

// The programs take their folder from /proc/self/exe. Started through a relative link in
// bin/, through a chain of links, or found on PATH, the kernel must still name the real
// file, or the wizard would look for Reverto and its guide beside the link.
TEST(ExeLink, ProcSelfExeNamesTheRealProgramBehindLinks) {
  const fs::path root = MakeTempDir("hrefwise-exe-link");
  ASSERT_FALSE(root.empty());
  const fs::path folder = root / "lib" / "hrefwise" / "Probe";
  fs::create_directories(folder);
  fs::create_directories(root / "bin");
  fs::create_directories(root / "other");
  const fs::path program = folder / "probe";
  fs::copy_file(HREFWISE_EXE_PROBE, program);
  fs::create_symlink("../lib/hrefwise/Probe/probe", root / "bin" / "probe");
  fs::create_symlink("../bin/probe", root / "other" / "probe-chain");
  const std::string expected = fs::canonical(program).string() + "\n";

  const struct {
    const char* how;
    std::string command;
    std::string path;
    fs::path workDir;
  } starts[] = {
      {"absolute link", (root / "bin" / "probe").string(), "/usr/bin:/bin", "/"},
      {"link found on PATH", "probe", (root / "bin").string() + ":/usr/bin:/bin", "/"},
      {"relative link path", "./probe", "/usr/bin:/bin", root / "bin"},
      {"chain of links", (root / "other" / "probe-chain").string(), "/usr/bin:/bin", "/"},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.how);
    const ProcessResult run = RunProcess({start.command}, {"PATH=" + start.path}, start.workDir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, expected);
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

TEST_F(Installed, MenuEntriesStartTheInstalledPrograms) {
  const auto validator = FindOnSystemPath("desktop-file-validate");
  int entries = 0;
  for (const Program& program : kPrograms) {
    const std::string name = program.name;
    if (!program.built || name.find("-cli") != std::string::npos)
      continue;
    ++entries;
    SCOPED_TRACE(name);
    const fs::path share = prefix_ / HREFWISE_INSTALL_DATADIR;
    const fs::path entryPath = share / "applications" / (name + ".desktop");
    ASSERT_TRUE(fs::is_regular_file(entryPath));
    const std::string entry = ReadWhole(entryPath);
    const std::string binary = (prefix_ / "bin" / name).string();
    EXPECT_EQ(DesktopValue(entry, "TryExec"), binary);
    EXPECT_EQ(DesktopValue(entry, "Exec"), binary);
    EXPECT_EQ(DesktopValue(entry, "Icon"), name);
    if (validator) {
      const ProcessResult check =
          RunProcess({validator->string(), entryPath.string()}, {"PATH=/usr/bin:/bin"}, "");
      EXPECT_EQ(check.exitCode, 0);
      EXPECT_EQ(check.out + check.err, "");
    }
    // Every icon size that was drawn for the program is installed under the theme.
    const fs::path icons = HREFWISE_ICON_DIR;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
      const std::string sized = std::to_string(size) + "x" + std::to_string(size);
      if (fs::exists(icons / (name + "_icon_" + std::to_string(size) + ".png"))) {
        EXPECT_TRUE(
            fs::is_regular_file(share / "icons" / "hicolor" / sized / "apps" / (name + ".png")))
            << sized;
      }
    }
    if (fs::exists(icons / (name + "_icon.svg"))) {
      EXPECT_TRUE(
          fs::is_regular_file(share / "icons" / "hicolor" / "scalable" / "apps" / (name + ".svg")));
    }
  }
  if (entries == 0)
    GTEST_SKIP() << "this build makes no windowed program (no Qt 6?)";
}

TEST_F(Installed, CommandLineProgramsRepairAndRestoreTheExampleSite) {
  if (!HREFWISE_HAVE_HREFWISE_CLI || !HREFWISE_HAVE_REVERTO_CLI) {
    GTEST_SKIP() << "hrefwise-cli or reverto-cli is not built yet";
  }
  const fs::path examples = HREFWISE_EXAMPLES_SITE;
  if (!fs::is_directory(examples))
    GTEST_SKIP() << "no example site at " << examples;

  const fs::path work = root_ / "work";
  const fs::path site = work / "site";
  fs::create_directories(work);
  fs::copy(examples, site, fs::copy_options::recursive);
  const auto original = ReadTree(site);
  const auto env = UserEnvironment();

  for (const char* cli : {"hrefwise-cli", "reverto-cli"}) {
    const ProcessResult version = RunProcess({cli, "--version"}, env, work);
    EXPECT_EQ(version.exitCode, 0) << cli << ": " << version.err;
    EXPECT_FALSE(version.out.empty()) << cli;
  }

  // Run from the work folder with a relative PATH, as a user would.
  const ProcessResult scan = RunProcess({"hrefwise-cli", "scan", "--quiet", "site"}, env, work);
  ASSERT_TRUE(scan.exitCode == 0 || scan.exitCode == 1) << scan.exitCode << "\n" << scan.err;
  const std::string scanStatus = LastLine(scan.out);
  EXPECT_EQ(scanStatus.rfind("Done (", 0), 0u) << scanStatus;
  EXPECT_EQ(ReadTree(site), original) << "scan must not write";

  // The repair half waits for the fix command while the program is still growing it.
  const ProcessResult help = RunProcess({"hrefwise-cli", "--help"}, env, work);
  if (help.out.find("hrefwise-cli fix") == std::string::npos) {
    GTEST_SKIP() << "this hrefwise-cli has no fix command yet: repair and restore not run";
  }
  const ProcessResult fix = RunProcess({"hrefwise-cli", "fix", "--quiet", "site"}, env, work);
  ASSERT_TRUE(fix.exitCode == 0 || fix.exitCode == 1) << fix.exitCode << "\n" << fix.err;
  const std::string fixStatus = LastLine(fix.out);
  EXPECT_EQ(fixStatus.rfind("Done (", 0), 0u) << fixStatus;
  EXPECT_NE(fixStatus.find(" URL(s) processed successfully)"), std::string::npos) << fixStatus;

  size_t backups = 0;
  for (const auto& [path, bytes] : ReadTree(site)) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bak") == 0) {
      const auto before = original.find(path.substr(0, path.size() - 4));
      if (original.count(path) || before == original.end())
        continue;  // the site's own
      ++backups;
      EXPECT_EQ(bytes, before->second) << path;
    }
  }
  EXPECT_GT(backups, 0u) << "fix made no backup";

  const ProcessResult restore = RunProcess({"reverto-cli", "site"}, env, work);
  EXPECT_EQ(restore.exitCode, 0) << restore.err;
  EXPECT_EQ(restore.out, std::to_string(backups) + " backup file(s) processed successfully\n");
  EXPECT_EQ(ReadTree(site), original) << "restoring must bring back every original byte";
}

}  // namespace
