/*
 * Turns the text of a test script into a TestScript, or into the first error with its line number.
 * ParseTestScript goes line by line: Tokenize splits the line, a LineReader hands out the tokens
 * after the command word, and ReadStep picks the operands that the command takes, with
 * ReadCondition doing so for wait and expect. Each reading method returns false on a fault and
 * leaves its message in the reader, where ParseTestScript fetches it. Dialogs and controls are not
 * looked up here, so an id that does not exist passes as long as it is in range.
 */
#include "platform/test_mode/test_script.h"

#include <array>
#include <charconv>
#include <utility>

namespace platform::test_mode {
namespace {

struct Token {
  std::string text;
  // Kept because quotes carry meaning: "cancel" in quotes is a folder's name, while the bare word
  // is the command to cancel.
  bool quoted = false;
};

// Splits a line into words and quoted texts; a '#' outside quotes ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& fault) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      return true;
    } else if (c == '"') {
      Token token{{}, true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d != '\\') {
          token.text += d;
          continue;
        }
        // A backslash as the last character cannot be followed by a closing quote, so the text is
        // left open and reported as such.
        if (i == line.size()) {
          break;
        }
        // Only \" and \\ are escapes: Windows paths keep their other backslashes.
        const char e = line[i];
        if (e == '"' || e == '\\') {
          ++i;
        } else {
          // The backslash is kept and the character after it is left for the next round: "C:\temp"
          // stays as it is, and "C:\\temp" gives the same text. A text that ends in a backslash
          // needs it doubled, or the closing quote would be taken as escaped.
          token.text += '\\';
          continue;
        }
        token.text += e;
      }
      if (!closed) {
        fault = "a quoted text is not closed";
        return false;
      }
      tokens.push_back(std::move(token));
    } else {
      Token token;
      // A quote or '#' ends a word even without a space before it, so a"b" gives the word a and
      // the quoted text b.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '"' && line[i] != '#') {
        token.text += line[i++];
      }
      tokens.push_back(std::move(token));
    }
  }
  return true;
}

// Reads the tokens of one line after its command word.
class LineReader {
 public:
  explicit LineReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // Returns false so that callers can write return Fail(...). The first message wins, which keeps
  // the most precise one when a caller adds its own afterwards.
  bool Fail(std::string message) {
    if (fault_.empty()) {
      fault_ = std::move(message);
    }
    return false;
  }
  const std::string& Fault() const { return fault_; }
  bool AtEnd() const { return next_ == tokens_.size(); }

  bool Word(std::string& out, std::string_view what) {
    if (AtEnd() || tokens_[next_].quoted) {
      return Fail("expected " + std::string(what));
    }
    out = tokens_[next_++].text;
    return true;
  }
  bool Quoted(std::string& out, std::string_view what) {
    if (AtEnd() || !tokens_[next_].quoted) {
      return Fail("expected " + std::string(what) + " in double quotes");
    }
    out = tokens_[next_++].text;
    return true;
  }
  // The whole word must be a number within low and high, both included: "12x" stops before its
  // end, "+5" is not accepted by from_chars, and a value too large for 64 bits comes back as an
  // error. out is written on success alone.
  bool Number(std::int64_t& out, std::int64_t low, std::int64_t high, std::string_view what) {
    std::string word;
    if (!Word(word, what)) {
      return false;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
      return Fail(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not \"" + word + "\"");
    }
    out = value;
    return true;
  }
  // The upper bound of 65535 makes the conversion to int lossless.
  bool Id(int& out, std::string_view what) {
    std::int64_t value = 0;
    if (!Number(value, 0, 65535, what)) {
      return false;
    }
    out = static_cast<int>(value);
    return true;
  }
  bool PeekWord(std::string_view word) const {
    return !AtEnd() && !tokens_[next_].quoted && tokens_[next_].text == word;
  }
  // Has no check for the end of the line, so call it after PeekWord has returned true.
  void Skip() { ++next_; }
  // Stops at the first token that is not quoted and returns what came before it. The caller must
  // look at the result, as the fault is merely recorded here.
  std::vector<std::string> RestQuoted(std::string_view what) {
    std::vector<std::string> out;
    while (!AtEnd()) {
      std::string text;
      if (!Quoted(text, what)) {
        break;
      }
      out.push_back(std::move(text));
    }
    return out;
  }

 private:
  std::vector<Token> tokens_;
  std::size_t next_ = 1;  // the command word is read by the caller
  std::string fault_;
};

constexpr std::array<std::pair<std::string_view, Answer>, 4> kAnswers{
    {{"ok", Answer::Ok}, {"cancel", Answer::Cancel}, {"yes", Answer::Yes}, {"no", Answer::No}}};

constexpr std::array<std::pair<std::string_view, ScriptKey>, 9> kKeys{
    {{"enter", ScriptKey::Enter},
     {"escape", ScriptKey::Escape},
     {"f1", ScriptKey::F1},
     {"tab", ScriptKey::Tab},
     {"space", ScriptKey::Space},
     {"up", ScriptKey::Up},
     {"down", ScriptKey::Down},
     {"left", ScriptKey::Left},
     {"right", ScriptKey::Right}}};

// Finds a word by exact, case-sensitive comparison; out keeps its old value when the word is not
// in the table.
template <typename T, std::size_t N>
bool Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view word,
            T& out) {
  for (const auto& [name, value] : table) {
    if (name == word) {
      out = value;
      return true;
    }
  }
  return false;
}

// What a condition reads after its name: D, D C, D "t", D C "t", D C N or N.
enum class Operands {
  Dialog,
  DialogControl,
  DialogText,
  DialogControlText,
  DialogControlNumber,
  Number
};

struct ConditionName {
  std::string_view name;
  ConditionKind kind;
  Operands operands;
};

// Ties each condition's name to its kind and to the operands ReadCondition reads for it. A new
// condition that fits an existing operand shape needs a row here and a larger array size; a new
// shape also needs a case in the switch.
constexpr std::array<ConditionName, 17> kConditions{{
    {"shown", ConditionKind::Shown, Operands::Dialog},
    {"hidden", ConditionKind::Hidden, Operands::Dialog},
    {"front", ConditionKind::Front, Operands::Dialog},
    {"behind", ConditionKind::Behind, Operands::Dialog},
    {"title", ConditionKind::Title, Operands::DialogText},
    {"text", ConditionKind::Text, Operands::DialogControlText},
    {"text-begins", ConditionKind::TextBegins, Operands::DialogControlText},
    {"enabled", ConditionKind::Enabled, Operands::DialogControl},
    {"disabled", ConditionKind::Disabled, Operands::DialogControl},
    {"checked", ConditionKind::Checked, Operands::DialogControl},
    {"count", ConditionKind::Count, Operands::DialogControlNumber},
    {"count-above", ConditionKind::CountAbove, Operands::DialogControlNumber},
    {"count-below", ConditionKind::CountBelow, Operands::DialogControlNumber},
    {"entry", ConditionKind::Entry, Operands::DialogControlText},
    {"last", ConditionKind::LastEntry, Operands::DialogControlText},
    {"started", ConditionKind::Started, Operands::Number},
    {"asked", ConditionKind::Asked, Operands::Number},
}};

bool ReadCondition(LineReader& reader, Condition& condition) {
  std::string name;
  if (!reader.Word(name, "a condition")) {
    return false;
  }
  // The operand readers are joined with &&, so reading stops at the first bad one and its message
  // is the one reported. Operands a condition does not take keep their defaults.
  for (const ConditionName& entry : kConditions) {
    if (entry.name != name) {
      continue;
    }
    condition.kind = entry.kind;
    switch (entry.operands) {
      case Operands::Dialog:
        return reader.Id(condition.dialog, "a dialog id");
      case Operands::DialogControl:
        return reader.Id(condition.dialog, "a dialog id") &&
               reader.Id(condition.control, "a control id");
      case Operands::DialogText:
        return reader.Id(condition.dialog, "a dialog id") &&
               reader.Quoted(condition.text, "a text");
      case Operands::DialogControlText:
        return reader.Id(condition.dialog, "a dialog id") &&
               reader.Id(condition.control, "a control id") &&
               reader.Quoted(condition.text, "a text");
      case Operands::DialogControlNumber:
        return reader.Id(condition.dialog, "a dialog id") &&
               reader.Id(condition.control, "a control id") &&
               reader.Number(condition.number, 0, 1000000, "a count");
      case Operands::Number:
        return reader.Number(condition.number, 0, 1000000, "a count");
    }
  }
  return reader.Fail("unknown condition \"" + name + "\"");
}

// The name becomes part of a file name, so dots and separators are refused: a shot cannot name
// another folder or bring its own extension.
bool IsShotName(std::string_view name) {
  if (name.empty() || name.size() > 64) {
    return false;
  }
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

// Reads one step after its command word; false with the reader's fault.
bool ReadStep(const std::string& command, LineReader& reader, ScriptStep& step, TestScript& script,
              bool& isStatement) {
  // step and script are filled in as reading goes on, so after false they may be half written and
  // must be dropped, as ParseTestScript does. Tokens left over are not noticed here.
  isStatement = false;
  if (command == "timeout") {
    std::int64_t seconds = 0;
    // A timeout sets a property of the script and is no step, so it may stand on any line and does
    // not count towards the step limit; a later one replaces an earlier one.
    isStatement = true;
    if (!reader.Number(seconds, 1, 3600, "the timeout in seconds")) {
      return false;
    }
    script.timeoutSeconds = static_cast<int>(seconds);
    return true;
  }
  if (command == "answer") {
    step.kind = StepKind::Answer;
    std::string word;
    return reader.Word(word, "an answer") &&
           (Lookup(kAnswers, word, step.answer) ||
            reader.Fail("unknown answer \"" + word + "\" (ok, cancel, yes, no)"));
  }
  if (command == "folder" || command == "file") {
    step.kind = command == "folder" ? StepKind::Folder : StepKind::Files;
    // Tested before Quoted, which would refuse the bare word.
    if (reader.PeekWord("cancel")) {
      reader.Skip();
      step.cancel = true;
      return true;
    }
    if (!reader.Quoted(step.text, "a folder")) {
      return false;
    }
    if (step.kind == StepKind::Files) {
      step.names = reader.RestQuoted("a file name");
      // For file "/site" b the fault is already set by RestQuoted, which expected a quoted name,
      // and the message below does not replace it. With no further token at all, this message is
      // the one reported.
      if (step.names.empty()) {
        return reader.Fail("expected at least one file name in double quotes");
      }
    }
    return true;
  }
  if (command == "click" || command == "type" || command == "select" || command == "list") {
    step.kind = command == "click"  ? StepKind::Click
                : command == "type" ? StepKind::Type
                : command == "list" ? StepKind::List
                                    : StepKind::Select;
    if (!reader.Id(step.dialog, "a dialog id") || !reader.Id(step.control, "a control id")) {
      return false;
    }
    // click and list are complete after the two ids; type and select also need their text.
    return step.kind == StepKind::Click || step.kind == StepKind::List ||
           reader.Quoted(step.text, "a text");
  }
  if (command == "key") {
    step.kind = StepKind::Key;
    std::string word;
    return reader.Id(step.dialog, "a dialog id") && reader.Word(word, "a key") &&
           (Lookup(kKeys, word, step.key) || reader.Fail("unknown key \"" + word + "\""));
  }
  if (command == "close") {
    step.kind = StepKind::Close;
    return reader.Id(step.dialog, "a dialog id");
  }
  if (command == "wait" || command == "expect") {
    step.kind = command == "wait" ? StepKind::Wait : StepKind::Expect;
    return ReadCondition(reader, step.condition);
  }
  if (command == "shot") {
    step.kind = StepKind::Shot;
    return reader.Word(step.text, "a picture name") &&
           (IsShotName(step.text) ||
            reader.Fail("a picture name is 1 to 64 letters, digits, '-' or '_'"));
  }
  if (command == "pause") {
    step.kind = StepKind::Pause;
    return reader.Number(step.number, 0, 60000, "the pause in milliseconds");
  }
  return reader.Fail("unknown command \"" + command + "\"");
}

// Gives an empty view for a blank text; testing for that first keeps npos out of the length
// computed below.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<TestScript> ParseTestScript(std::string_view text, ScriptError* error) {
  const auto fail = [error](int line, std::string message) -> std::optional<TestScript> {
    if (error != nullptr) {
      *error = ScriptError{line, std::move(message)};
    }
    return std::nullopt;
  };
  if (text.size() > kMaxScriptBytes) {
    return fail(0, "the script is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
  }
  if (text.find('\0') != std::string_view::npos) {
    return fail(0, "the script holds a zero byte");
  }
  TestScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  // With <= the text after the last line break is read too, even when it is empty. At the end of
  // the text end equals its size, so start becomes size + 1 and the loop ends.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    std::vector<Token> tokens;
    std::string fault;
    if (!Tokenize(line, tokens, fault)) {
      return fail(lineNumber, fault);
    }
    if (tokens.empty()) {
      continue;
    }
    if (tokens.front().quoted) {
      return fail(lineNumber, "a line begins with its command, not with a quoted text");
    }
    // Copied before the tokens are moved into the reader, because the messages below still need
    // it.
    const std::string command = tokens.front().text;
    ScriptStep step;
    step.line = lineNumber;
    LineReader reader(std::move(tokens));
    bool isStatement = false;
    if (!ReadStep(command, reader, step, script, isStatement)) {
      return fail(lineNumber, reader.Fault());
    }
    if (!reader.AtEnd()) {
      return fail(lineNumber, "more than \"" + command + "\" takes");
    }
    if (isStatement) {
      continue;
    }
    // Tested before the push, so exactly kMaxScriptSteps steps are allowed and the next one is
    // refused.
    if (script.steps.size() == kMaxScriptSteps) {
      return fail(lineNumber, "more than " + std::to_string(kMaxScriptSteps) + " steps");
    }
    // The line as written, without the blanks around it but with a trailing comment if it has one;
    // the report quotes a step this way.
    step.source = std::string(Trimmed(line));
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace platform::test_mode
