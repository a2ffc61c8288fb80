// What the window tests share: a work folder of their own with a copy of the example
// site, the scripts of tests/window/scripts/ with their {names} filled in, the programs
// run on them until they end by themselves, and the command line for the results they
// are held to. Each program writes its report beside its script; the pictures it takes
// are copied to HREFWISE_SHOTS when that names a folder.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/file_tree.h"
#include "tests/window/program_run.h"

namespace window_test {

namespace fs = std::filesystem;
using Tree = test_support::FileTree;
using test_support::ReadFileTree;
using test_support::ReadWholeFile;
using test_support::WriteFileTree;

// A program run gets the script's own limit and this much more before it is ended.
constexpr int kScriptSeconds = 150;
constexpr int kMarginSeconds = 30;

inline std::string Program(const char* folder, const char* name) {
  return WindowsPath(std::string(folder)) + "\\" + name;
}

inline std::string Hrefwise() {
  return Program(HREFWISE_PROGRAM_DIR, "Hrefwise.exe");
}

inline std::string Reverto() {
  return Program(REVERTO_PROGRAM_DIR, "Reverto.exe");
}

// A path as the results page's Browse button proposes it: "file://", the drive's colon
// as '|', backslashes (C:\site becomes file://C|\site).
inline std::string FileUrlOf(const std::string& path) {
  std::string converted = path;
  if (converted.size() >= 2 && converted[1] == ':') {
    converted[1] = '|';
  }
  for (char& c : converted) {
    c = c == '/' ? '\\' : c;
  }
  return "file://" + converted;
}

// The lines of a report's "list D C" block: the entries of the list as the step saw them.
inline std::vector<std::string> ListedEntries(const std::string& report, const std::string& list) {
  std::vector<std::string> entries;
  const std::size_t header = report.find("\nlist " + list + ": ");
  if (header == std::string::npos) {
    return entries;
  }
  std::size_t at = report.find('\n', header + 1);
  while (at != std::string::npos && report.compare(at + 1, 2, "| ") == 0) {
    const std::size_t end = report.find('\n', at + 1);
    entries.push_back(report.substr(at + 3, end - at - 3));
    at = end;
  }
  return entries;
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest()
      : work_(fs::temp_directory_path() / ("hw" + std::to_string(GetCurrentProcessId()))),
        site_(work_ / "site") {
    fs::remove_all(work_);
    fs::create_directories(work_);
    fs::copy(WindowsPath(HREFWISE_SOURCE_DIR "/examples/site"), site_, fs::copy_options::recursive);
    original_ = ReadFileTree(site_);
    names_["{site}"] = site_.string();
  }
  ~WindowTest() override { fs::remove_all(work_); }

  // A script of tests/window/scripts/.
  static std::string Script(const std::string& name) {
    return ReadWholeFile(WindowsPath(HREFWISE_SOURCE_DIR "/tests/window/scripts/" + name + ".txt"));
  }

  // The script with its {names} replaced ({site} and those the test gave), written beside
  // the others of this test.
  std::string WriteScript(const std::string& name, std::string script) const {
    for (const auto& [placeholder, value] : names_) {
      for (std::size_t at = script.find(placeholder); at != std::string::npos;
           at = script.find(placeholder, at + value.size())) {
        script.replace(at, placeholder.size(), value);
      }
    }
    const fs::path path = work_ / (name + ".txt");
    std::ofstream(path, std::ios::binary) << script;
    return path.string();
  }

  std::string ReportOf(const std::string& scriptPath) const {
    return ReadWholeFile(scriptPath + ".report");
  }

  // Copies the pictures taken so far to HREFWISE_SHOTS, when it names a folder.
  void KeepShots() const {
    const char* shots = std::getenv("HREFWISE_SHOTS");
    if (shots == nullptr || *shots == '\0') {
      return;
    }
    const fs::path target = WindowsPath(shots);
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(work_)) {
      if (entry.path().extension() == ".png") {
        fs::copy_file(entry.path(), target / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
      }
    }
  }

  // Runs Hrefwise.exe (or Reverto.exe) on the script, which must pass, the program
  // ending by itself with status 0 within `seconds` (the script's own limit) and the
  // margin; gives its report.
  std::string RunScript(const std::string& program, const std::string& name,
                        const std::string& script, int seconds = kScriptSeconds) {
    const std::string path = WriteScript(name, script);
    const int status = RunProgram(program, {}, path, seconds + kMarginSeconds);
    KeepShots();
    const std::string report = ReportOf(path);
    EXPECT_EQ(status, 0) << report;
    EXPECT_TRUE(report.ends_with("passed\n")) << report;
    return report;
  }

  int RunCli(const std::vector<std::string>& arguments, const std::string& output) {
    return RunProgram(Program(HREFWISE_PROGRAM_DIR, "hrefwise-cli.exe"), arguments, {}, 120,
                      output);
  }

  // What hrefwise-cli.exe fix makes of `before` at `root`, with the scan's own proposals
  // (the tree is left so at `root`).
  Tree FixedByTheCommandLine(const fs::path& root, const Tree& before) {
    WriteFileTree(root, before);
    const int status = RunCli({"fix", "--quiet", root.string()}, (work_ / "fix.out").string());
    EXPECT_TRUE(status == 0 || status == 1) << status;
    return ReadFileTree(root);
  }

  fs::path work_;
  fs::path site_;
  Tree original_;
  std::map<std::string, std::string> names_;
};

}  // namespace window_test
