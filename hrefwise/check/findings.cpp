/*
 * Turns the compact records a check keeps into findings that can be shown, and these into messages
 * and a summary line. A FindingList owns the texts, and At cuts views out of them when an iterator
 * is read, copying none. AppendFindingMessage then builds the wording from such a finding. The
 * views must therefore not outlive the list they came from.
 */
#include "hrefwise/check/findings.h"

#include "hrefwise/check/html_text.h"
#include "hrefwise/check/link_resolution.h"
#include "hrefwise/setup/file_list.h"
#include "shared/text/numeric_reference.h"

namespace hrefwise::check {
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
  // Reached only by a value that is none of the enumerators.
  return "";
}

// Adds to the end of `out` and never clears it, so a caller can gather several messages in one
// string.
void AppendFindingMessage(std::string& out, const Finding& finding,
                          const std::vector<std::string>& indexNames) {
  const std::string_view url = finding.url ? std::string_view(*finding.url) : std::string_view();
  // Case and anchor messages quote only this leading part of the URL, broken and outside ones the
  // whole of it. An orphan has no URL, which leaves both texts empty.
  const std::string_view written = url.substr(0, shared::text::FindPathEnd(url));
  const auto quoted = [&](std::string_view text) {
    out += '"';
    out += text;
    out += '"';
  };
  switch (finding.kind) {
    case FindingKind::Broken:
      out += "broken link ";
      quoted(url);
      out += " (";
      if (finding.folderLink) {
        out += "no ";
        // With the names a.htm and b.htm this reads "no a.htm or b.htm in the folder".
        for (std::size_t i = 0; i < indexNames.size(); ++i) {
          out += i > 0 ? " or " : "";
          out += indexNames[i];
        }
        out += " in the folder";
      } else {
        out += "no such file";
      }
      if (finding.suggestion) {
        out += "; did you mean ";
        quoted(*finding.suggestion);
        out += '?';
      }
      out += ')';
      break;
    case FindingKind::Case:
      out += "link ";
      quoted(written);
      out += " differs from the file name ";
      quoted(SpelledAsListed(written, finding.target, finding.folderLink));
      out += " in letter case";
      break;
    case FindingKind::Anchor: {
      std::string room;
      const std::size_t hash = shared::text::FindFragmentMark(url);
      out += "no anchor ";
      // The name is what follows the mark: "#n1" has it at 0 and gives "n1". A URL without a mark
      // gives an empty name.
      quoted(DecodeFragment(hash == std::string_view::npos ? "" : url.substr(hash + 1), room));
      out += " in ";
      // The target as the link names it, or by its name for "#name".
      quoted(written.empty() ? setup::FileNameOfPath(finding.target) : written);
      break;
    }
    case FindingKind::Outside:
      out += "link ";
      quoted(url);
      out += " leaves the site";
      break;
    case FindingKind::Orphan:
      out += "nothing links to ";
      quoted(finding.shownPath);
      break;
  }
}

std::string FindingMessage(const Finding& finding, const std::vector<std::string>& indexNames) {
  std::string message;
  AppendFindingMessage(message, finding, indexNames);
  return message;
}

std::string SummaryLine(const CheckReport& report, bool withOrphans) {
  // Counts of zero are written too; only the orphan part can be left out.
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

FindingList::FindingList(std::vector<FileFindings> files, std::string paths)
    : paths_(std::move(paths)) {
  for (FileFindings& file : files) {
    // Files without findings are dropped, because the iterator reads the first finding of a file
    // without asking whether there is one. The order of the others is kept.
    if (!file.found.empty()) {
      size_ += file.found.size();
      files_.push_back(std::move(file));
    }
  }
}

// Builds the finding anew at each call. `file` must be one of this list's own, as its offsets
// count in its own texts or in the list's paths.
Finding FindingList::At(const FileFindings& file, std::size_t index) const {
  const KeptFinding& kept = file.found[index];
  const std::string_view own(file.texts);
  const std::string_view paths(paths_);
  Finding finding;
  finding.kind = kept.kind;
  finding.fileIndex = kept.fileIndex;
  // A finding that was not placed leaves `at` unset, so its line and column are not mistaken for
  // real ones.
  if (kept.placed) {
    finding.at = kept.at;
  }
  finding.position = kept.position;
  finding.folderLink = kept.folderLink;
  // The same two fields serve both kinds: for an orphan they point into the paths, for a link into
  // its file's texts.
  if (kept.kind == FindingKind::Orphan) {
    finding.shownPath = paths.substr(kept.urlStart, kept.urlLength);
  } else if (kept.hasUrl) {
    finding.url = own.substr(kept.urlStart, kept.urlLength);
  }
  // The stored target is only the folder here and the URL supplies the rest: head "docs/" and URL
  // "img/a.gif" stand for "docs/img/a.gif", with the URL's text kept once.
  if (kept.targetEndsInUrl) {
    finding.targetHead = own.substr(kept.targetStart, kept.targetLength);
    finding.target = own.substr(kept.urlStart, kept.urlLength);
  } else {
    finding.target =
        (kept.targetFile >= 0 ? paths : own).substr(kept.targetStart, kept.targetLength);
  }
  // The number serves only as a yes or no here; the text comes from the start and length beside
  // it.
  if (kept.suggestionRecord >= 0) {
    finding.suggestion = own.substr(kept.suggestionStart, kept.suggestionLength);
  }
  return finding;
}

}  // namespace hrefwise::check
