// What URL classification works out again and again for one page and keeps while it
// scans that page: the page's folder, and the relative paths from the page to the files
// its URLs lead to. The file list does not change while a scan runs, so every kept answer
// is the one working it out afresh would give. It also keeps the texts that every URL
// is worked out in, so that their room is made once, not again for every URL, and the
// page's votes for its former folder until its proposals are settled.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "hrefwise/scan/kept_links.h"
#include "hrefwise/scan/namesake_ranking.h"
#include "hrefwise/scan/url_parts.h"

namespace hrefwise::scan {

struct ClassifyCache {
  std::int32_t folderOf = -1;  // the file whose folder `folder` is
  std::string folder;          // that file's folder with a separator after it

  std::int32_t relativeFrom = -1;                          // the page of `relative`
  std::unordered_map<std::int32_t, std::string> relative;  // target -> URL-form path
  std::string relativePage;  // the path of `relativeFrom`, escaped as a link holds it

  // The file paths and file list entries of the relative links of pages of one folder
  // (`linksFolder`), by the link as written (decoded); kept across the pages of that
  // folder, up to KeptLinks::kMaxKept links. Every worker keeps its own.
  std::string linksFolder;
  KeptLinks links;

  // Working texts of one URL; what they hold matters only while that URL is classified.
  UrlParts parts;               // the value as taken from the document, taken apart
  std::string fileSystemValue;  // a UTF-16 page's value in UTF-8 (FileSystemValue)
  std::string path;             // the file path that the URL names
  std::string codePageLookup;   // a path of bytes outside UTF-8 read as Windows-1252
  std::string codePagePath;     // the file path that reading names
  std::string linkText;         // a relative link in file-path form
  std::string lookup;           // a text looked up among the saved-from addresses
  std::string foundText;        // the record's found text
  std::string newText;          // the record's proposal
  std::string pathText;         // the path part of a proposal, escaped for its value
  NamesakeChoice choice;        // the namesakes of the URL's target

  PageVotes votes;  // of the page being scanned, until SettlePageProposals
};

}  // namespace hrefwise::scan
