// The search options page (step 2, dialog 104): nine check boxes whose live states the
// scan reads when it runs.
#pragma once

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

namespace hrefwise::setup {

bool SearchOptionsPageProc(platform::Dialog& page, const platform::Message& message);

// The page window recorded at its initialisation (nullptr before).
platform::Dialog* SearchOptionsPageWindow();

// The boxes as they stand now.
struct SearchOptions {
  bool tagsInScripts = false;          // 1028
  bool protocolNamesInScripts = true;  // 1029
  bool savedFromComment = true;        // 1030
  bool relativePaths = true;           // 1031
  bool findReplacements = true;        // 1032
  bool decodeCharacters = true;        // 1033
  bool addWebScheme = true;            // 1076
  bool addMailScheme = true;           // 1077
  bool modernLinks = false;            // 1080
};
SearchOptions ReadSearchOptions();

}  // namespace hrefwise::setup
