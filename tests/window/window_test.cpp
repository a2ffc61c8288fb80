// The windowed programs under Wine, driven by their own test mode (HREFWISE_TEST_SCRIPT):
// the frame's navigation and titles, a whole job on a copy of the example site whose
// rewritten files and backups must be byte for byte what hrefwise-cli.exe fix --plan
// writes for the same decisions, and Reverto found by the wizard's button through its
// window marker, then restoring the backups.
#include <algorithm>
#include <cctype>
#include <string>

#include "hrefwise/cli/json_reader.h"
#include "hrefwise/cli/json_writer.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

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

TEST_F(WindowTest, TheFrameMovesBetweenTheStepsWithTheirTitlesAndShowsItsAboutBox) {
  const std::string report = RunScript(Hrefwise(), "navigation", Script("navigation"));
  // F1 asked for the welcome step's page in the help file beside the program.
  EXPECT_NE(report.find("UserGuide.chm::/Files/step1.htm>MainWnd\""), std::string::npos) << report;
}

TEST_F(WindowTest, AWholeJobWritesWhatTheCommandLineWritesFromAPlanOfTheSameDecisions) {
  RunScript(Hrefwise(), "job", Script("job"));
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
  RunningProgram reverto(Reverto(), {}, revertoScript);
  ASSERT_TRUE(reverto.Started());
  ASSERT_TRUE(WaitForDialogWindow("Reverto", 60));
  RunScript(Hrefwise(), "button", Script("reverto_button"));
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
