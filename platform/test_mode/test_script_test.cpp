/*
 * Feeds literal scripts to ParseTestScript and checks the steps, or the error, that come back; no
 * dialog opens and no step is run. Accepted scripts go through Parse, which reports a refusal as a
 * test failure and still hands back a TestScript to compare. Refused ones call ParseTestScript
 * directly, because there the line number and the message are what is checked. The two tables hold
 * one short script per row, and the checks in their loops print that script, so a failing row can
 * be told from the others.
 */
#include "platform/test_mode/test_script.h"

#include <gtest/gtest.h>

namespace platform::test_mode {
namespace {

// A refused script becomes a recorded failure with its line and reason, then an empty script with
// the default timeout. The test carries on after that, so callers check steps.size() with
// ASSERT_EQ before they index.
TestScript Parse(std::string_view text) {
  ScriptError error;
  std::optional<TestScript> script = ParseTestScript(text, &error);
  EXPECT_TRUE(script) << "line " << error.line << ": " << error.message;
  return script.value_or(TestScript{});
}

TEST(TestScript, ReadsEveryCommandWithItsOperands) {
  // C++ escapes are resolved before the parser sees the text: four backslashes here reach it as
  // two, and two followed by a t as one backslash and a t.
  const TestScript script = Parse(
      "# a job\n"
      "timeout 300\n"
      "\n"
      "answer yes\n"
      "folder \"Z:\\tmp\\\\site\"   # the site\n"
      "folder cancel\n"
      "file \"Z:\\\\img\" \"a.gif\" \"b c.gif\"\n"
      "file cancel\n"
      "click 101 1014\n"
      "\ttype 106 1037 \"img/\\\"x\\\".gif\"\n"
      "select 106 1036 \"DELETE (1 URL(s)): \\\"img/banner.gif\\\"\"\n"
      "key 101 escape\n"
      "close 102\n"
      "shot step-1_a\n"
      "pause 250\r\n"
      "list 107 1027\n");
  EXPECT_EQ(script.timeoutSeconds, 300);
  // The timeout fills a field of the script and, like the comment and the blank line, adds no
  // step, so index 0 is the answer command.
  ASSERT_EQ(script.steps.size(), 13u);
  EXPECT_EQ(script.steps[0].kind, StepKind::Answer);
  EXPECT_EQ(script.steps[0].answer, Answer::Yes);
  EXPECT_EQ(script.steps[0].line, 4);
  EXPECT_EQ(script.steps[1].kind, StepKind::Folder);
  // The parser gets Z:\tmp\\site: the backslash before the t stays a backslash and makes no tab,
  // while the doubled one becomes single.
  EXPECT_EQ(script.steps[1].text, "Z:\\tmp\\site");
  EXPECT_EQ(script.steps[1].source, "folder \"Z:\\tmp\\\\site\"   # the site");
  EXPECT_TRUE(script.steps[2].cancel);
  EXPECT_EQ(script.steps[3].kind, StepKind::Files);
  EXPECT_EQ(script.steps[3].text, "Z:\\img");
  EXPECT_EQ(script.steps[3].names, (std::vector<std::string>{"a.gif", "b c.gif"}));
  EXPECT_TRUE(script.steps[4].cancel);
  EXPECT_EQ(script.steps[5].kind, StepKind::Click);
  EXPECT_EQ(script.steps[5].dialog, 101);
  EXPECT_EQ(script.steps[5].control, 1014);
  EXPECT_EQ(script.steps[6].kind, StepKind::Type);
  EXPECT_EQ(script.steps[6].text, "img/\"x\".gif");
  EXPECT_EQ(script.steps[7].kind, StepKind::Select);
  EXPECT_EQ(script.steps[7].text, "DELETE (1 URL(s)): \"img/banner.gif\"");
  EXPECT_EQ(script.steps[8].key, ScriptKey::Escape);
  EXPECT_EQ(script.steps[9].kind, StepKind::Close);
  EXPECT_EQ(script.steps[9].dialog, 102);
  EXPECT_EQ(script.steps[10].text, "step-1_a");
  EXPECT_EQ(script.steps[11].number, 250);
  // The script ends this line with \r\n; the carriage return must not stay in the source.
  EXPECT_EQ(script.steps[11].source, "pause 250");
  EXPECT_EQ(script.steps[12].kind, StepKind::List);
  EXPECT_EQ(script.steps[12].dialog, 107);
  EXPECT_EQ(script.steps[12].control, 1027);
}

TEST(TestScript, ReadsEveryCondition) {
  struct Case {
    std::string_view line;
    ConditionKind kind;
    int dialog, control;
    std::string_view text;
    std::int64_t number;
  };
  // Operands that a condition does not take are expected to keep the defaults of Condition: 0 for
  // the ids and the number, an empty text.
  const Case cases[] = {
      {"wait shown 102", ConditionKind::Shown, 102, 0, "", 0},
      {"wait hidden 102", ConditionKind::Hidden, 102, 0, "", 0},
      {"expect front 101", ConditionKind::Front, 101, 0, "", 0},
      {"wait behind 101", ConditionKind::Behind, 101, 0, "", 0},
      {"expect title 101 \"Hrefwise - Step 1\"", ConditionKind::Title, 101, 0, "Hrefwise - Step 1",
       0},
      {"wait text 105 1035 \"Done\"", ConditionKind::Text, 105, 1035, "Done", 0},
      {"wait text-begins 105 1035 \"Done (\"", ConditionKind::TextBegins, 105, 1035, "Done (", 0},
      {"wait enabled 101 1014", ConditionKind::Enabled, 101, 1014, "", 0},
      {"expect disabled 101 1013", ConditionKind::Disabled, 101, 1013, "", 0},
      {"expect checked 103 1034", ConditionKind::Checked, 103, 1034, "", 0},
      {"expect count 103 1019 6", ConditionKind::Count, 103, 1019, "", 6},
      {"wait count-above 107 1027 100", ConditionKind::CountAbove, 107, 1027, "", 100},
      {"expect count-below 107 1027 4001", ConditionKind::CountBelow, 107, 1027, "", 4001},
      {"wait entry 106 1036 \"DELETE (\"", ConditionKind::Entry, 106, 1036, "DELETE (", 0},
      {"expect last 107 1027 \"Processing\"", ConditionKind::LastEntry, 107, 1027, "Processing", 0},
      {"expect started 0", ConditionKind::Started, 0, 0, "", 0},
      {"expect asked 2", ConditionKind::Asked, 0, 0, "", 2},
  };
  for (const Case& c : cases) {
    const TestScript script = Parse(c.line);
    ASSERT_EQ(script.steps.size(), 1u) << c.line;
    const Condition& condition = script.steps[0].condition;
    EXPECT_EQ(condition.kind, c.kind) << c.line;
    EXPECT_EQ(condition.dialog, c.dialog) << c.line;
    EXPECT_EQ(condition.control, c.control) << c.line;
    EXPECT_EQ(condition.text, c.text) << c.line;
    EXPECT_EQ(condition.number, c.number) << c.line;
  }
}

TEST(TestScript, RefusesWhatItCannotReadWithTheLineAndTheReason) {
  struct Case {
    std::string_view text;
    int line;
    std::string_view reason;  // a part of the message
  };
  // The last row gives its length, 10, because a string_view made from the bare literal would end
  // at the zero byte and hold only "click 1".
  const Case cases[] = {
      {"click 101", 1, "a control id"},
      {"click 101 1014 1015", 1, "more than \"click\" takes"},
      {"click 101 abc", 1, "not \"abc\""},
      {"click 70000 1", 1, "from 0 to 65535"},
      {"click -1 1", 1, "from 0 to 65535"},
      {"\n\nrun \"cmd.exe\"", 3, "unknown command \"run\""},
      {"type 106 1037 img.gif", 1, "in double quotes"},
      {"type 106 1037 \"open", 1, "not closed"},
      {"answer maybe", 1, "unknown answer"},
      {"key 101 f13", 1, "unknown key"},
      {"wait 101", 1, "unknown condition"},
      {"wait text 105 1035", 1, "a text in double quotes"},
      {"wait count-above 107 1027", 1, "expected a count"},
      {"list 107", 1, "a control id"},
      {"list 107 1027 \"x\"", 1, "more than \"list\" takes"},
      {"shot ../../windows/x", 1, "picture name"},
      {"shot C:\\x", 1, "picture name"},
      {"shot", 1, "a picture name"},
      {"pause 60001", 1, "from 0 to 60000"},
      {"timeout 0", 1, "from 1 to 3600"},
      {"file \"Z:\\\\img\"", 1, "at least one file name"},
      {"\"click\" 101 1", 1, "begins with its command"},
      {std::string_view("click 1\0 2", 10), 0, "zero byte"},
  };
  for (const Case& c : cases) {
    ScriptError error;
    EXPECT_FALSE(ParseTestScript(c.text, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.message.find(c.reason), std::string::npos) << c.text << ": " << error.message;
  }
}

TEST(TestScript, KeepsItsSizeAndLengthWithinTheLimits) {
  ScriptError error;
  // One byte over the limit, 65537 in all. Made of '#' only, the text would otherwise be a
  // harmless comment, so its size is the sole reason to refuse it.
  EXPECT_FALSE(ParseTestScript(std::string(kMaxScriptBytes + 1, '#'), &error));
  EXPECT_EQ(error.line, 0);
  std::string many;
  // The <= makes 2001 steps, one too many, and the error belongs to the line of the first step
  // over the limit. At 8 bytes a line the text is 16008 bytes, well below the size limit, so that
  // check cannot answer first.
  for (std::size_t i = 0; i <= kMaxScriptSteps; ++i) {
    many += "pause 1\n";
  }
  EXPECT_FALSE(ParseTestScript(many, &error));
  EXPECT_EQ(error.line, static_cast<int>(kMaxScriptSteps) + 1);
  // A script without steps is valid, whether it is empty or holds only comments and blank lines.
  EXPECT_TRUE(ParseTestScript("", &error));
  EXPECT_TRUE(ParseTestScript("# nothing to do\n\n", &error));
}

}  // namespace
}  // namespace platform::test_mode
