// The windowed programs under Wine, driven by their own test mode (HREFWISE_TEST_SCRIPT):
// the frame's navigation and titles, a whole job on a copy of the example site whose
// rewritten files and backups must be byte for byte what hrefwise-cli.exe fix --plan
// writes for the same decisions, and Reverto found by the wizard's button through its
// window marker, then restoring the backups. Each program writes its report beside its
// script; the pictures it takes are copied to HREFWISE_SHOTS when that names a folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "hrefwise/cli/json_reader.h"
#include "hrefwise/cli/json_writer.h"
#include "tests/support/file_tree.h"
#include "tests/window/program_run.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using Tree = test_support::FileTree;
using test_support::ReadFileTree;
using test_support::ReadWholeFile;
using test_support::WriteFileTree;

// A program run gets the script's own limit and this much more before it is ended.
constexpr int kScriptSeconds = 150;
constexpr int kMarginSeconds = 30;

std::string Program(const char* folder, const char* name) {
  return WindowsPath(std::string(folder)) + "\\" + name;
}

// Writes a JSON value back as text (the plan after its edit).
void AppendJson(const hrefwise::cli::JsonValue& value, std::string& out) {
  using Kind = hrefwise::cli::JsonValue::Kind;
  switch (value.kind) {
    case Kind::Null:
      out += "null";
      break;
    case Kind::Bool:
      out += value.boolean ? "true" : "false";
      break;
    case Kind::Number:
      out += std::to_string(value.number);
      break;
    case Kind::String:
      hrefwise::cli::AppendJsonString(out, value.text);
      break;
    case Kind::Array:
      out += '[';
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        out += i == 0 ? "" : ",";
        AppendJson(value.items[i], out);
      }
      out += ']';
      break;
    case Kind::Object:
      out += '{';
      for (std::size_t i = 0; i < value.members.size(); ++i) {
        out += i == 0 ? "" : ",";
        hrefwise::cli::AppendJsonString(out, value.members[i].name);
        out += ':';
        AppendJson(value.members[i].value, out);
      }
      out += '}';
      break;
  }
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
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
  }
  ~WindowTest() override { fs::remove_all(work_); }

  // A script of tests/window/scripts/.
  static std::string Script(const std::string& name) {
    return ReadWholeFile(WindowsPath(HREFWISE_SOURCE_DIR "/tests/window/scripts/" + name + ".txt"));
  }

  // The script with {site} replaced, written beside the others of this test.
  std::string WriteScript(const std::string& name, std::string script) const {
    for (std::size_t at = script.find("{site}"); at != std::string::npos;
         at = script.find("{site}", at)) {
      script.replace(at, 6, site_.string());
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
  // ending by itself with status 0; gives its report.
  std::string RunScript(const std::string& program, const std::string& name,
                        const std::string& script) {
    const std::string path = WriteScript(name, script);
    const int status = RunProgram(program, {}, path, kScriptSeconds + kMarginSeconds);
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

  fs::path work_;
  fs::path site_;
  Tree original_;
};

TEST_F(WindowTest, TheFrameMovesBetweenTheStepsWithTheirTitlesAndShowsItsAboutBox) {
  const std::string report =
      RunScript(Program(HREFWISE_PROGRAM_DIR, "Hrefwise.exe"), "navigation", Script("navigation"));
  // F1 asked for the welcome step's page in the help file beside the program.
  EXPECT_NE(report.find("UserGuide.chm::/Files/step1.htm>MainWnd\""), std::string::npos) << report;
}

TEST_F(WindowTest, AWholeJobWritesWhatTheCommandLineWritesFromAPlanOfTheSameDecisions) {
  RunScript(Program(HREFWISE_PROGRAM_DIR, "Hrefwise.exe"), "job", Script("job"));
  const Tree rewritten = ReadFileTree(site_);
  EXPECT_NE(rewritten.at("index.htm"), original_.at("index.htm"));
  EXPECT_EQ(rewritten.at("index.htm.bak"), original_.at("index.htm"));

  // The same decision in a plan of the command line's scan, written on the original site.
  WriteFileTree(site_, original_);
  const std::string planPath = (work_ / "plan.json").string();
  EXPECT_EQ(RunCli({"scan", "--json", site_.string()}, planPath), 1);
  std::string error;
  std::optional<hrefwise::cli::JsonValue> plan =
      hrefwise::cli::ParseJson(ReadWholeFile(planPath), &error);
  ASSERT_TRUE(plan) << error;
  int changed = 0;
  for (hrefwise::cli::JsonMember& member : plan->members) {
    if (member.name != "records") {
      continue;
    }
    for (hrefwise::cli::JsonValue& record : member.value.items) {
      for (hrefwise::cli::JsonMember& field : record.members) {
        if (field.name == "newText" && field.value.text.empty() &&
            SameLetters(record.Find("foundText")->text, "img/banner.gif")) {
          field.value.text = "img/logo.gif";
          ++changed;
        }
      }
    }
  }
  EXPECT_EQ(changed, 1);
  std::string edited;
  AppendJson(*plan, edited);
  std::ofstream(planPath, std::ios::binary | std::ios::trunc) << edited;
  const int fixed = RunCli({"fix", "--quiet", "--plan=" + planPath, site_.string()},
                           (work_ / "fix.out").string());
  EXPECT_TRUE(fixed == 0 || fixed == 1) << fixed;
  EXPECT_EQ(ReadFileTree(site_), rewritten);
}

TEST_F(WindowTest, TheRevertoButtonFindsTheRunningRevertoWhichRestoresTheBackups) {
  ASSERT_EQ(RunCli({"fix", "--quiet", site_.string()}, (work_ / "fix.out").string()), 0);
  const Tree fixed = ReadFileTree(site_);
  ASSERT_EQ(fixed.count("index.htm.bak"), 1u);

  // Reverto waits behind the wizard until the wizard's button brings it to the front.
  const std::string revertoScript = WriteScript("reverto", Script("reverto"));
  RunningProgram reverto(Program(REVERTO_PROGRAM_DIR, "Reverto.exe"), {}, revertoScript);
  ASSERT_TRUE(reverto.Started());
  ASSERT_TRUE(WaitForDialogWindow("Reverto", 60));
  RunScript(Program(HREFWISE_PROGRAM_DIR, "Hrefwise.exe"), "button", Script("reverto_button"));
  const int status = reverto.Wait(kScriptSeconds + kMarginSeconds);
  KeepShots();
  const std::string report = ReportOf(revertoScript);
  EXPECT_EQ(status, 0) << report;
  EXPECT_TRUE(report.ends_with("passed\n")) << report;
  EXPECT_NE(report.find(" backup file(s) processed successfully"), std::string::npos) << report;
  EXPECT_EQ(ReadFileTree(site_), original_);
}

}  // namespace
}  // namespace window_test
