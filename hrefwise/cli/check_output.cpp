/*
 * Writes a finished check report to a stdio stream in one of three forms. The text and GitHub
 * forms share LineWriter: pieces of a line are appended to its buffer, EndLine makes the line
 * printable, and full chunks go to the stream, with the rest following when the writer is
 * destroyed. Both put the findings first, then the web links if asked for, then the summary. The
 * JSON form goes through JsonWriter instead and gives paths as the file list holds them, not
 * shortened to the working folder. File indexes in the report refer to the file list passed along,
 * so the two must belong together.
 */
#include "hrefwise/cli/check_output.h"

#include <charconv>

#include "hrefwise/cli/json_writer.h"
#include "shared/text/path_style.h"
#include "shared/text/printable_text.h"

namespace hrefwise::cli {
namespace {

using check::CheckReport;
using check::Finding;
using check::FindingKind;

void Put(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

// The index must be a valid one: a negative value would turn into a huge one in the cast.
const std::string& PathOf(const setup::FileList& files, std::int32_t index) {
  return files.Entry(static_cast<std::size_t>(index));
}

// Lines collected in one buffer and written in large pieces: a tree with many findings
// has hundreds of thousands of them. Each line is made printable when it ends: its names
// and links may hold control characters.
class LineWriter {
 public:
  // Keeps references to the file list and the options, so both must outlive the writer.
  LineWriter(std::FILE* out, const setup::FileList& files, const CheckOutputOptions& options)
      : out_(out), files_(files), options_(options) {}
  // Writes the lines still held below kChunk; the functions that use the writer rely on this and
  // do not flush themselves.
  ~LineWriter() { Flush(); }

  // Callers append to the end of this buffer and then call EndLine; text before the current line
  // is already in its final form.
  std::string& text() { return text_; }
  // The shown path of file `fileIndex`, worked out once for its findings in a row.
  const std::string& Shown(std::int32_t fileIndex) {
    // shownOf_ starts at -1, which is no file's index, so the first call works out a path. The
    // returned reference holds that text until another file is asked for.
    if (fileIndex != shownOf_) {
      shown_ = ShownPath(PathOf(files_, fileIndex), options_.workingFolder);
      shownOf_ = fileIndex;
    }
    return shown_;
  }
  // "PATH:LINE:COLUMN: " (or "PATH: " without a place).
  void Prefix(std::int32_t fileIndex, const std::optional<check::LineColumn>& at) {
    text_ += Shown(fileIndex);
    if (at) {
      text_ += ':';
      AppendNumber(at->line);
      text_ += ':';
      AppendNumber(at->column);
    }
    text_ += ": ";
  }
  void AppendNumber(std::int64_t number) {
    // Room for any 64-bit number: the longest, -9223372036854775808, has 20 characters, so
    // to_chars cannot run out of space.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text_.append(digits, end);
  }
  void EndLine() {
    // Looks at the current line alone, and before the line break is added, so that the break
    // itself is not treated as a control character.
    const std::string_view line = std::string_view(text_).substr(lineStart_);
    if (!shared::text::IsPlainPrintable(line)) {
      shownLine_.clear();
      shared::text::AppendPrintable(shownLine_, line);
      text_.replace(lineStart_, std::string::npos, shownLine_);
    }
    text_ += '\n';
    lineStart_ = text_.size();
    // Tested at line ends, so a chunk holds whole lines: with 65530 bytes waiting, a line of 40
    // more brings it to 65570 and all of it is written, since kChunk is 65536.
    if (text_.size() >= kChunk) {
      Flush();
    }
  }
  // lineStart_ must go back to 0 with the cleared buffer, or the next EndLine would take its line
  // from a place past the end. Called in the middle of a line, this would write that part without
  // making it printable.
  void Flush() {
    Put(out_, text_);
    text_.clear();
    lineStart_ = 0;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  std::FILE* out_;
  const setup::FileList& files_;
  const CheckOutputOptions& options_;
  std::string text_;
  std::size_t lineStart_ = 0;
  std::string shownLine_;
  std::int32_t shownOf_ = -1;
  std::string shown_;
};

// Shared by the text and GitHub forms; in the latter these are plain lines, not annotations.
void WriteExternalLines(LineWriter& lines, const CheckReport& report,
                        const CheckOutputOptions& options) {
  if (!options.external) {
    return;
  }
  for (const check::ExternalLink& link : report.external) {
    lines.Prefix(link.fileIndex, link.at);
    lines.text() += "external: ";
    lines.text() += link.url;
    lines.EndLine();
  }
}

// The results are the level names of GitHub's workflow commands. The switch has no default, so a
// compiler can warn when a new kind is missing; the return after it covers a value outside the
// enum.
std::string_view AnnotationLevel(FindingKind kind) {
  switch (kind) {
    case FindingKind::Broken:
    case FindingKind::Outside:
      return "error";
    case FindingKind::Case:
    case FindingKind::Anchor:
      return "warning";
    case FindingKind::Orphan:
      return "notice";
  }
  return "error";
}

// The key is written even without a value, as null, so that every finding has the same keys.
void OptionalString(JsonWriter& json, std::string_view key,
                    const std::optional<std::string_view>& text) {
  json.Key(key);
  if (text) {
    json.String(*text);
  } else {
    json.Null();
  }
}

}  // namespace

// The folder must end at a separator: below "/w/site", "/w/site/a.htm" becomes "a.htm", but
// "/w/site2/a.htm" stays whole because the character after the match is '2'. A folder that ends in
// a separator, such as "/", has none left to skip. The comparison respects letter case, and a path
// equal to the folder is returned unchanged.
std::string ShownPath(std::string_view path, std::string_view folder) {
  if (!folder.empty() && path.size() > folder.size() && path.starts_with(folder) &&
      (shared::text::IsSeparator(folder.back()) ||
       shared::text::IsSeparator(path[folder.size()]))) {
    return std::string(
        path.substr(folder.size() + (shared::text::IsSeparator(folder.back()) ? 0 : 1)));
  }
  return std::string(path);
}

// One pass over the input, so the '%' of an escape is not escaped again. As a property, "a:b,50%"
// becomes "a%3Ab%2C50%25"; as a message it becomes "a:b,50%25". A bare ',' or ':' in a property
// could be taken for the end of its value.
std::string EscapeAnnotation(std::string_view text, bool property) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '%':
        escaped += "%25";
        break;
      case '\r':
        escaped += "%0D";
        break;
      case '\n':
        escaped += "%0A";
        break;
      case ':':
        escaped += property ? "%3A" : ":";
        break;
      case ',':
        escaped += property ? "%2C" : ",";
        break;
      default:
        escaped.push_back(ch);
    }
  }
  return escaped;
}

void WriteCheckText(std::FILE* out, const setup::FileList& files, const CheckReport& report,
                    const CheckOutputOptions& options) {
  LineWriter lines(out, files, options);
  for (const Finding& finding : report.findings) {
    lines.Prefix(finding.fileIndex, finding.at);
    lines.text() += check::FindingKindName(finding.kind);
    lines.text() += ": ";
    check::AppendFindingMessage(lines.text(), finding, report.indexNames);
    lines.EndLine();
  }
  WriteExternalLines(lines, report, options);
  lines.text() += check::SummaryLine(report, options.orphans);
  lines.EndLine();
}

void WriteCheckGithub(std::FILE* out, const setup::FileList& files, const CheckReport& report,
                      const CheckOutputOptions& options) {
  LineWriter lines(out, files, options);
  // The message is built apart from the line, since escaping applies to it alone and must not
  // touch the "::" marks; the string is reused for each finding.
  std::string message;
  for (const Finding& finding : report.findings) {
    lines.text() += "::";
    lines.text() += AnnotationLevel(finding.kind);
    lines.text() += " file=";
    lines.text() += EscapeAnnotation(lines.Shown(finding.fileIndex), /*property=*/true);
    // A finding without a place gets an annotation for the file as a whole.
    if (finding.at) {
      lines.text() += ",line=";
      lines.AppendNumber(finding.at->line);
      lines.text() += ",col=";
      lines.AppendNumber(finding.at->column);
    }
    message.clear();
    check::AppendFindingMessage(message, finding, report.indexNames);
    lines.text() += "::";
    lines.text() += EscapeAnnotation(message, /*property=*/false);
    lines.EndLine();
  }
  WriteExternalLines(lines, report, options);
  lines.text() += check::SummaryLine(report, options.orphans);
  lines.EndLine();
}

void WriteCheckJson(std::FILE* out, const setup::FileList& files, const CheckReport& report,
                    const CheckOutputOptions& options) {
  std::string buffer;
  JsonWriter json(buffer, out);
  json.BeginObject();
  json.Key("files");
  // Written in full because the fileIndex values below refer to this list, including the files
  // without findings.
  json.StringArray(files.Entries());
  json.Key("findings");
  json.BeginArray();
  std::string target;  // room for a target made of its parts
  for (const Finding& finding : report.findings) {
    json.BeginInlineObject();
    json.Key("kind");
    json.String(check::FindingKindName(finding.kind));
    json.Key("fileIndex");
    json.Number(finding.fileIndex);
    json.Key("path");
    json.String(PathOf(files, finding.fileIndex));
    json.Key("line");
    finding.at ? json.Number(finding.at->line) : json.Null();
    json.Key("column");
    finding.at ? json.Number(finding.at->column) : json.Null();
    OptionalString(json, "url", finding.url);
    json.Key("target");
    // A target may come in two parts; they are joined in the reused string, and a target without a
    // head is written directly.
    if (finding.targetHead.empty()) {
      json.String(finding.target);
    } else {
      target.assign(finding.targetHead);
      target += finding.target;
      json.String(target);
    }
    OptionalString(json, "suggestion", finding.suggestion);
    json.Key("message");
    json.String(check::FindingMessage(finding, report.indexNames));
    json.EndInlineObject();
  }
  json.EndArray();
  json.Key("counts");
  json.BeginObject();
  // The kinds are listed by hand, so a new FindingKind has to be added here to be counted in the
  // output.
  for (FindingKind kind : {FindingKind::Broken, FindingKind::Case, FindingKind::Anchor,
                           FindingKind::Outside, FindingKind::Orphan}) {
    // Without --orphans the key is absent rather than 0, so a reader can tell "not asked for" from
    // "none found". The "external" key below follows the same rule.
    if (kind == FindingKind::Orphan && !options.orphans) {
      continue;
    }
    json.Key(check::FindingKindName(kind));
    json.Number(report.Count(kind));
  }
  json.EndObject();
  json.Key("linksChecked");
  json.Number(report.linksChecked);
  if (options.external) {
    json.Key("external");
    json.BeginArray();
    for (const check::ExternalLink& link : report.external) {
      json.BeginInlineObject();
      json.Key("fileIndex");
      json.Number(link.fileIndex);
      json.Key("path");
      json.String(PathOf(files, link.fileIndex));
      json.Key("line");
      json.Number(link.at.line);
      json.Key("column");
      json.Number(link.at.column);
      json.Key("url");
      json.String(link.url);
      json.EndInlineObject();
    }
    json.EndArray();
  }
  json.EndObject();
  // The closing line break has to enter the buffer before the final Flush, which writes what is
  // still held.
  buffer += '\n';
  json.Flush();
}

}  // namespace hrefwise::cli
