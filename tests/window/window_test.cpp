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
#include "tests/window/program_run.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;  // relative path -> bytes

// A program run gets the script's own limit and this much more before it is ended.
constexpr int kScriptSeconds = 150;
constexpr int kMarginSeconds = 30;

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

Tree ReadTree(const fs::path& root) {
  Tree tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      tree[fs::relative(entry.path(), root).generic_string()] = ReadAll(entry.path());
    }
  }
  return tree;
}

void WriteTree(const fs::path& root, const Tree& tree) {
  fs::remove_all(root);
  for (const auto& [name, bytes] : tree) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
}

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
    original_ = ReadTree(site_);
  }
  ~WindowTest() override { fs::remove_all(work_); }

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
    return ReadAll(scriptPath + ".report");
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
      RunScript(Program(HREFWISE_PROGRAM_DIR, "Hrefwise.exe"), "navigation", R"(timeout 150
wait shown 102
expect title 101 "Hrefwise - Welcome to Hrefwise!"
expect disabled 101 1013
expect enabled 101 1014
key 101 enter
wait shown 103
expect title 101 "Hrefwise - Add files for processing"
expect hidden 102
expect disabled 101 1014
expect count 103 1019 0
key 101 escape
pause 300
expect shown 103
expect title 101 "Hrefwise - Add files for processing"
click 101 1013
wait shown 102
expect title 101 "Hrefwise - Welcome to Hrefwise!"
expect hidden 103
key 101 f1
pause 300
click 101 1016
wait shown 108
expect title 108 "About Hrefwise"
shot hrefwise_about
click 108 1
wait hidden 108
expect title 101 "Hrefwise - Welcome to Hrefwise!"
click 101 1015
)");
  // F1 asked for the welcome step's page in the help file beside the program.
  EXPECT_NE(report.find("UserGuide.chm::/Files/step1.htm>MainWnd\""), std::string::npos) << report;
}

TEST_F(WindowTest, AWholeJobWritesWhatTheCommandLineWritesFromAPlanOfTheSameDecisions) {
  RunScript(Program(HREFWISE_PROGRAM_DIR, "Hrefwise.exe"), "job", R"(timeout 150
wait shown 102
shot hrefwise_step0_welcome
click 101 1014
wait shown 103
folder "{site}"
click 103 1021
expect count 103 1019 8
expect entry 103 1019 "{site}\index.htm"
shot hrefwise_step1_files
click 101 1014
wait shown 104
expect title 101 "Hrefwise - Search properties"
shot hrefwise_step2_search
click 101 1014
wait shown 105
wait text-begins 105 1035 "Done ("
wait enabled 101 1014
shot hrefwise_step3_scan
click 101 1014
wait shown 106
wait entry 106 1036 "DELETE (1 URL(s)): \"img/banner.gif\""
select 106 1036 "DELETE (1 URL(s)): \"img/banner.gif\""
type 106 1037 "img/logo.gif"
click 106 1078
wait entry 106 1036 "REPLACE (1 URL(s)): \"img/banner.gif\" with \"img/logo.gif\""
shot hrefwise_step4_results
click 101 1014
wait shown 119
expect title 101 "Hrefwise - Link deletion properties"
shot hrefwise_step5_deletion
answer yes
click 101 1014
wait shown 107
wait text-begins 107 1035 "Done ("
wait enabled 101 1015
expect asked 1
shot hrefwise_step6_processing
click 101 1015
)");
  const Tree rewritten = ReadTree(site_);
  EXPECT_NE(rewritten.at("index.htm"), original_.at("index.htm"));
  EXPECT_EQ(rewritten.at("index.htm.bak"), original_.at("index.htm"));

  // The same decision in a plan of the command line's scan, written on the original site.
  WriteTree(site_, original_);
  const std::string planPath = (work_ / "plan.json").string();
  EXPECT_EQ(RunCli({"scan", "--json", site_.string()}, planPath), 1);
  std::string error;
  std::optional<hrefwise::cli::JsonValue> plan =
      hrefwise::cli::ParseJson(ReadAll(planPath), &error);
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
  EXPECT_EQ(ReadTree(site_), rewritten);
}

TEST_F(WindowTest, TheRevertoButtonFindsTheRunningRevertoWhichRestoresTheBackups) {
  ASSERT_EQ(RunCli({"fix", "--quiet", site_.string()}, (work_ / "fix.out").string()), 0);
  const Tree fixed = ReadTree(site_);
  ASSERT_EQ(fixed.count("index.htm.bak"), 1u);

  // Reverto waits behind the wizard until the wizard's button brings it to the front.
  const std::string revertoScript = WriteScript("reverto", R"(timeout 150
wait shown 101
expect title 101 "Reverto"
expect checked 101 1004
shot reverto_alone
wait behind 101
wait front 101
pause 1500
click 101 1007
wait shown 102
shot reverto_about
click 102 1
wait hidden 102
type 101 1000 "{site}"
answer yes
answer ok
click 101 1003
expect asked 2
shot reverto_restored
click 101 1008
)");
  RunningProgram reverto(Program(REVERTO_PROGRAM_DIR, "Reverto.exe"), {}, revertoScript);
  ASSERT_TRUE(reverto.Started());
  ASSERT_TRUE(WaitForDialogWindow("Reverto", 60));
  RunScript(Program(HREFWISE_PROGRAM_DIR, "Hrefwise.exe"), "button", R"(timeout 150
wait shown 102
wait front 101
pause 1000
shot hrefwise_before_button
click 101 1079
expect started 0
wait behind 101
shot reverto_from_button
click 101 1015
)");
  const int status = reverto.Wait(kScriptSeconds + kMarginSeconds);
  KeepShots();
  const std::string report = ReportOf(revertoScript);
  EXPECT_EQ(status, 0) << report;
  EXPECT_TRUE(report.ends_with("passed\n")) << report;
  EXPECT_NE(report.find(" backup file(s) processed successfully"), std::string::npos) << report;
  EXPECT_EQ(ReadTree(site_), original_);
}

}  // namespace
}  // namespace window_test
