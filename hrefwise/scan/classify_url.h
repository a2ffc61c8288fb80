// URL classification and resolution: every URL value that the scanners find comes here.
// The value is taken out of the document, its kind decided, it is resolved against the
// file list and the saved-from addresses, and the records proposing what to write in its
// place are made.
//
// A link is sound only when it leads to a file of the list. Kinds, in the order decided:
//   1. web URL ("http://", "https://", "ftp://", "gopher://"): a saved-from match (query
//      kept) points the link at that page; else, with findReplacements, the best listed
//      file of the same name; else an empty proposal;
//   2. "file://" URL: sound when listed (a record only to make it relative); else the
//      same-name search;
//   3. "www." address with addHttp: a record proposing "http://" before it, then the
//      resolving record, as for a web URL of "http://" and the whole value;
//   4. "mailto:" and any other URI scheme ("javascript:", "data:", "tel:", ...): none;
//   5. e-mail address with addMailto: a record proposing "mailto:" before it;
//   6. anything else, a path relative to the page: sound when listed (a record only to
//      make it absolute); else the same-name search.
// The query ("?" up to any "#") and the fragment are not part of the path that is looked
// up; every proposal keeps both after its new path. A value without a path ("#top",
// "?page=2") makes no record. Among several listed files of the same name the best
// namesake is chosen (namesake_ranking.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hrefwise/scan/scan_options.h"
#include "shared/text/document_buffer.h"

namespace hrefwise::scan {

// Classifies the value at `valuePos` of file `fileIndex`; `tagPos` is the tag's "<", or
// kScriptStringTag, or kStyleUrlTag (the value is then taken as a "url(" argument).
// Returns the number of records made: 0, 1 or 2.
int ClassifyUrl(const ScanContext& context, const shared::text::DocumentBuffer& document,
                std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos);

// A value whose place its finder has worked out itself (a srcset candidate, the URL of a
// refresh content, ...): where it stands, what it holds as taken from the document
// (control characters dropped, not decoded) and what kind of record it makes.
struct FoundValue {
  std::uint32_t valuePos = 0;
  std::int32_t valueLength = 0;
  std::int32_t quoteWidth = 0;
  std::string_view text;
  LinkKind kind = LinkKind::Tag;
};

// Classifies a value that its finder has taken; the same rules as ClassifyUrl.
int ClassifyFoundValue(const ScanContext& context, const shared::text::DocumentBuffer& document,
                       std::int32_t fileIndex, std::int32_t tagPos, const FoundValue& found);

// True for the kinds whose values stand inside a quoted attribute value of their own
// (srcset candidates, style attribute arguments, refresh URLs): no quotes can be added
// there, so an empty proposal is the empty text and a space of a proposed path is "%20".
bool StandsInsideAttributeValue(LinkKind kind);

// How the value at `valuePos`, of a record of `kind` in the tag at `tagPos`
// (kStyleUrlTag: a "url(" argument of style text), opens.
ValueOpening OpeningAt(const shared::text::DocumentBuffer& document, std::uint32_t valuePos,
                       std::int32_t tagPos, LinkKind kind);

// Into `newText`, the proposal for a value of file `fileIndex` that is to lead to file
// list entry `target` (its query and fragment kept after the new path), or to be made
// empty when `target` is -1.
void ProposalText(const ScanContext& context, std::int32_t fileIndex, std::int32_t target,
                  const ValueOpening& opening, std::string_view query, std::string_view fragment,
                  std::string& newText);

// Makes one record whose proposal points at file list entry `target`, or proposes an
// empty value when `target` is -1. Its found text is the URL text (`parts.path`), the
// query as written and the fragment; the proposal keeps the query and the fragment in
// the program's encoding (UrlParts::ProposalQuery).
void MakeLinkRecord(const ScanContext& context, const shared::text::DocumentBuffer& document,
                    std::int32_t fileIndex, std::int32_t tagPos, std::uint32_t valuePos,
                    std::int32_t valueLength, std::int32_t quoteWidth, std::int32_t target,
                    const UrlParts& parts, LinkKind kind = LinkKind::Tag);

// Settles the proposals of file `fileIndex` that wait for the votes of all its links (the
// best namesake, rule 2): called when the file's scan has ended, stopped or not.
void SettlePageProposals(const ScanContext& context, std::int32_t fileIndex);

// The first file list entry from `first` on whose file name equals that of `text` (a
// path or URL) without regard to ASCII letter case, or -1; an empty name matches nothing.
std::int32_t FindByFileName(const setup::FileList& files, std::string_view text,
                            std::int32_t first);

}  // namespace hrefwise::scan
