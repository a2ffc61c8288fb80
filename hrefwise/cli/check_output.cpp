#include "hrefwise/cli/check_output.h"

#include "hrefwise/cli/json_writer.h"

namespace hrefwise::cli {
namespace {

using check::CheckReport;
using check::Finding;
using check::FindingKind;

void Put(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
}

const std::string& PathOf(const setup::FileList& files, std::int32_t index) {
  return files.Entry(static_cast<std::size_t>(index));
}

// "PATH:LINE:COLUMN: " (or "PATH: " without a place).
std::string LinePrefix(const setup::FileList& files, std::int32_t fileIndex,
                       const std::optional<check::LineColumn>& at,
                       const CheckOutputOptions& options) {
  std::string line = ShownPath(PathOf(files, fileIndex), options.workingFolder);
  if (at) {
    line += ':' + std::to_string(at->line) + ':' + std::to_string(at->column);
  }
  line += ": ";
  return line;
}

void WriteExternalLines(std::FILE* out, const setup::FileList& files, const CheckReport& report,
                        const CheckOutputOptions& options) {
  if (!options.external) {
    return;
  }
  for (const check::ExternalLink& link : report.external) {
    Put(out, LinePrefix(files, link.fileIndex, link.at, options) + "external: " + link.url + "\n");
  }
}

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

void OptionalString(JsonWriter& json, std::string_view key,
                    const std::optional<std::string>& text) {
  json.Key(key);
  if (text) {
    json.String(*text);
  } else {
    json.Null();
  }
}

}  // namespace

std::string ShownPath(std::string_view path, std::string_view folder) {
  if (!folder.empty() && path.size() > folder.size() && path.starts_with(folder) &&
      (folder.back() == '/' || path[folder.size()] == '/')) {
    return std::string(path.substr(folder.size() + (folder.back() == '/' ? 0 : 1)));
  }
  return std::string(path);
}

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
  for (const Finding& finding : report.findings) {
    Put(out, LinePrefix(files, finding.fileIndex, finding.at, options) +
                 std::string(check::FindingKindName(finding.kind)) + ": " +
                 check::FindingMessage(finding, report.indexNames) + "\n");
  }
  WriteExternalLines(out, files, report, options);
  Put(out, check::SummaryLine(report, options.orphans) + "\n");
}

void WriteCheckGithub(std::FILE* out, const setup::FileList& files, const CheckReport& report,
                      const CheckOutputOptions& options) {
  for (const Finding& finding : report.findings) {
    std::string line = "::";
    line += AnnotationLevel(finding.kind);
    line += " file=" +
            EscapeAnnotation(ShownPath(PathOf(files, finding.fileIndex), options.workingFolder),
                             /*property=*/true);
    if (finding.at) {
      line += ",line=" + std::to_string(finding.at->line) +
              ",col=" + std::to_string(finding.at->column);
    }
    line +=
        "::" +
        EscapeAnnotation(check::FindingMessage(finding, report.indexNames), /*property=*/false) +
        "\n";
    Put(out, line);
  }
  WriteExternalLines(out, files, report, options);
  Put(out, check::SummaryLine(report, options.orphans) + "\n");
}

void WriteCheckJson(std::FILE* out, const setup::FileList& files, const CheckReport& report,
                    const CheckOutputOptions& options) {
  std::string buffer;
  JsonWriter json(buffer, out);
  json.BeginObject();
  json.Key("files");
  json.StringArray(files.Entries());
  json.Key("findings");
  json.BeginArray();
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
    json.String(finding.target);
    OptionalString(json, "suggestion", finding.suggestion);
    json.Key("message");
    json.String(check::FindingMessage(finding, report.indexNames));
    json.EndInlineObject();
  }
  json.EndArray();
  json.Key("counts");
  json.BeginObject();
  for (FindingKind kind : {FindingKind::Broken, FindingKind::Case, FindingKind::Anchor,
                           FindingKind::Outside, FindingKind::Orphan}) {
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
  buffer += '\n';
  json.Flush();
}

}  // namespace hrefwise::cli
