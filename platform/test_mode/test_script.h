// The script of the programs' test mode (test_mode.h): a small line-based language
// naming what a user does (clicks, typing, keys, answers to the prompts) and what the
// test waits for or expects to see, read in full before anything runs.
//
//   # a comment; blank lines are ignored
//   timeout 120                      whole-script limit in seconds (1..3600, default 120)
//   answer yes                       queues a message-box answer: ok, cancel, yes or no
//   folder "Z:\site"                 queues the folder browser's answer ("folder cancel")
//   file "Z:\site\img" "a.gif" ...   queues the open-file dialog's answer ("file cancel")
//   click 101 1014                   dialog template id, control id
//   type 106 1037 "img/logo.gif"     replaces an edit box's text as typing would
//   select 106 1036 "DELETE (1"      selects the list entry whose text begins so
//   key 101 enter                    enter, escape, f1, tab, space, up, down, left, right
//   close 101                        the close box
//   wait <condition>                 until it holds (a limit of 30 seconds)
//   expect <condition>               now, or the script fails
//   shot step1                       a picture of the screen, step1.png (letters, digits,
//                                    '-' and '_' only: the name never leaves the folder)
//   list 107 1027                    writes a list box's entries into the report, for the
//                                    test to compare with what the program did
//   pause 500                        milliseconds (0..60000)
//
// Conditions: shown D, hidden D, front D (the foreground window), behind D, title D "t",
// text D C "t", text-begins D C "t", enabled D C, disabled D C, checked D C,
// count D C N (list entries), count-above D C N and count-below D C N (more or fewer
// entries than N, for a list that a long job fills), entry D C "t" (a list entry begins
// with t), last D C "t" (the last entry begins with t), started N (programs the test mode
// was asked to start), asked N (message boxes shown so far).
//
// Dialogs are named by template id: the shown one of that id when there is one. Quoted
// texts are UTF-8; \" and \\ stand for '"' and '\', any other backslash for itself
// (so "Z:\site\new" is a Windows path). Nothing in a script runs a command or
// names a file to write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompts.h"

namespace platform::test_mode {

enum class ScriptKey { Enter, Escape, F1, Tab, Space, Up, Down, Left, Right };

enum class ConditionKind {
  Shown,
  Hidden,
  Front,
  Behind,
  Title,
  Text,
  TextBegins,
  Enabled,
  Disabled,
  Checked,
  Count,
  CountAbove,
  CountBelow,
  Entry,
  LastEntry,
  Started,
  Asked,
};

struct Condition {
  ConditionKind kind = ConditionKind::Shown;
  int dialog = 0;
  int control = 0;
  std::string text;
  std::int64_t number = 0;
};

enum class StepKind {
  Answer,
  Folder,
  Files,
  Click,
  Type,
  Select,
  Key,
  Close,
  Wait,
  Expect,
  Shot,
  List,
  Pause
};

struct ScriptStep {
  StepKind kind = StepKind::Pause;
  int line = 0;        // in the script file, from 1
  std::string source;  // the line as written, comment and outer blanks left out
  int dialog = 0;
  int control = 0;
  std::string text;                // Type, Select, Shot (the name), Folder
  std::vector<std::string> names;  // Files: the names chosen in `text`'s folder
  bool cancel = false;             // Folder, Files: the dialog is cancelled
  Answer answer = Answer::Ok;
  ScriptKey key = ScriptKey::Enter;
  std::int64_t number = 0;  // Pause: milliseconds
  Condition condition;      // Wait, Expect
};

struct TestScript {
  int timeoutSeconds = 120;
  std::vector<ScriptStep> steps;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Limits that keep a script small and its effects bounded.
inline constexpr std::size_t kMaxScriptBytes = 64 * 1024;
inline constexpr std::size_t kMaxScriptSteps = 2000;

// Reads a whole script; the first fault found, with its line, when it is not one.
std::optional<TestScript> ParseTestScript(std::string_view text, ScriptError* error);

}  // namespace platform::test_mode
