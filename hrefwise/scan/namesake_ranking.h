// Choosing among the listed files that share the name of a broken link's target (its
// namesakes). One namesake is taken as it is. Among several:
//   1. the one whose folders, counted from the innermost, have the longest common run
//      with the folders of the path the link names (folders compared without regard to
//      ASCII letter case);
//   2. for a relative link, when rule 1 leaves a tie: the page's former folder F, guessed
//      from the page's other broken relative links, each of which names exactly one file
//      whose path is some folder followed by the link; the folder most of them name wins
//      (ties to the one named first), and among the tied namesakes the one at F followed
//      by the link text is taken;
//   3. the first in list order, except that a namesake whose name has the link's very letter
//      case goes before the others (the folders and the votes fold case; a case-sensitive
//      disk serves only that one).
// Rule 2 needs every link of the page, so its choices are settled when the page's scan
// ends (SettlePageProposals); until then a tied record proposes the rule 3 choice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hrefwise/scan/url_parts.h"
#include "hrefwise/setup/file_list.h"
#include "shared/text/path_style.h"

namespace hrefwise::scan {

// The folder elements of a path, outermost first: split at '\\' and '/', the last element
// (the file name) dropped, empty and "." elements dropped, ".." removing the element
// before it. The views point into `path`.
void FolderElements(std::string_view path, std::vector<std::string_view>& folders);

// How many folders, counted from the innermost, the two lists share.
std::size_t CommonFolderSuffix(const std::vector<std::string_view>& a,
                               const std::vector<std::string_view>& b);

struct NamesakeChoice {
  std::int32_t target = -1;        // the choice of rules 1 and 3; -1 without namesakes
  std::size_t namesakes = 0;       // how many listed files have the name
  std::vector<std::int32_t> tied;  // two or more namesakes that rule 1 left tied, else empty
};

// Ranks the namesakes of the file name of `nameOf` into `choice`; rule 1 compares their
// folders with those of `namedPath`, the path that the link names ("." and ".." resolved
// as text; for a web URL its path after the host).
void RankNamesakes(const setup::FileList& files, std::string_view nameOf,
                   std::string_view namedPath, NamesakeChoice& choice);

// A relative link whose text (file-path form, "." elements dropped) may cast a vote of
// rule 2: it has no ".." element and no leading separator.
bool MayVote(std::string_view linkText);

// The folder that the broken link `linkText` votes for: the F of the one namesake whose
// path is F followed by the link's elements; empty when none or several are.
std::string_view VotedFolder(const setup::FileList& files, std::string_view linkText);

// `linkText` without its empty and "." elements, joined by the style's separator.
std::string WithoutDotElements(std::string_view linkText, shared::text::PathStyle style);

// The votes and the tied records of the page being scanned.
struct PageVotes {
  struct Vote {
    std::string folder;
    std::int32_t count = 0;
  };
  struct Pending {
    std::int32_t record = 0;
    std::vector<std::int32_t> tied;
    std::string linkText;  // the link's path relative to the page, "." elements dropped
    ValueOpening opening;
    std::string query;
    std::string fragment;
  };
  std::int32_t fileIndex = -1;
  std::vector<Vote> votes;  // in the order of each folder's first vote
  std::vector<Pending> pending;

  // Forgets what another page left when `page` is not the page of the votes.
  void StartPage(std::int32_t page);
  void AddVote(std::string_view folder);
  // The folder with most votes, the first voted among equals; nullptr without votes.
  const std::string* WinningFolder() const;
};

}  // namespace hrefwise::scan
