#include "hrefwise/check/findings.h"

namespace hrefwise::check {
namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace

std::string_view FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::Outside:
      return "outside";
    case FindingKind::Broken:
      return "broken";
    case FindingKind::Case:
      return "case";
    case FindingKind::Anchor:
      return "anchor";
    case FindingKind::Orphan:
      return "orphan";
  }
  return "";
}

std::string BrokenMessage(std::string_view url, const std::optional<std::string>& suggestion,
                          const std::vector<std::string>* missingIndexNames) {
  std::string message = "broken link " + Quoted(url) + " (";
  if (missingIndexNames != nullptr) {
    message += "no ";
    for (std::size_t i = 0; i < missingIndexNames->size(); ++i) {
      if (i > 0) {
        message += " or ";
      }
      message += (*missingIndexNames)[i];
    }
    message += " in the folder";
  } else {
    message += "no such file";
  }
  if (suggestion) {
    message += "; did you mean " + Quoted(*suggestion) + "?";
  }
  message += ')';
  return message;
}

std::string CaseMessage(std::string_view written, std::string_view listed) {
  return "link " + Quoted(written) + " differs from the file name " + Quoted(listed) +
         " in letter case";
}

std::string AnchorMessage(std::string_view fragment, std::string_view page) {
  return "no anchor " + Quoted(fragment) + " in " + Quoted(page);
}

std::string OutsideMessage(std::string_view url) {
  return "link " + Quoted(url) + " leaves the site";
}

std::string OrphanMessage(std::string_view path) {
  return "nothing links to " + Quoted(path);
}

std::string SummaryLine(const CheckReport& report, bool withOrphans) {
  std::string line = std::to_string(report.Count(FindingKind::Broken)) + " broken, " +
                     std::to_string(report.Count(FindingKind::Case)) + " case, " +
                     std::to_string(report.Count(FindingKind::Anchor)) + " anchor, " +
                     std::to_string(report.Count(FindingKind::Outside)) + " outside";
  if (withOrphans) {
    line += ", " + std::to_string(report.Count(FindingKind::Orphan)) + " orphan";
  }
  line += " in " + std::to_string(report.filesWithFindings) + " file(s); " +
          std::to_string(report.linksChecked) + " links checked";
  return line;
}

}  // namespace hrefwise::check
