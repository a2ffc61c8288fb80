/*
 * Holds the table of named references and finds the entry that a text begins with. MatchEntity
 * cuts a candidate off the text, from its "&" to the first ";", and looks it up by binary search
 * in an index of pointers into the table. The index is built on the first lookup that needs it and
 * then shared by all later calls. The table itself stays in its own order, which the lookup does
 * not depend on.
 */
#include "shared/text/entity_table.h"

#include <algorithm>

namespace shared::text {

// The number of rows has to equal kEntityCount: too many do not compile, while missing ones would
// silently become entries with an empty text and byte 0.
const std::array<EntityEntry, kEntityCount> EntityTable = {{
    {"&nbsp;", 160},   {"&iexcl;", 161},  {"&cent;", 162},   {"&pound;", 163},  {"&curren;", 164},
    {"&yen;", 165},    {"&brvbar;", 166}, {"&sect;", 167},   {"&uml;", 168},    {"&copy;", 169},
    {"&ordf;", 170},   {"&laquo;", 171},  {"&not;", 172},    {"&shy;", 173},    {"&reg;", 174},
    {"&macr;", 175},   {"&deg;", 176},    {"&plusmn;", 177}, {"&sup2;", 178},   {"&sup3;", 179},
    {"&acute;", 180},  {"&micro;", 181},  {"&para;", 182},   {"&middot;", 183}, {"&cedil;", 184},
    {"&sup1;", 185},   {"&ordm;", 186},   {"&raquo;", 187},  {"&frac14;", 188}, {"&frac12;", 189},
    {"&frac34;", 190}, {"&iquest;", 191}, {"&Agrave;", 192}, {"&Aacute;", 193}, {"&Acirc;", 194},
    {"&Atilde;", 195}, {"&Auml;", 196},   {"&Aring;", 197},  {"&AElig;", 198},  {"&Ccedil;", 199},
    {"&Egrave;", 200}, {"&Eacute;", 201}, {"&Ecirc;", 202},  {"&Euml;", 203},   {"&Igrave;", 204},
    {"&Iacute;", 205}, {"&Icirc;", 206},  {"&Iuml;", 207},   {"&ETH;", 208},    {"&Ntilde;", 209},
    {"&Ograve;", 210}, {"&Oacute;", 211}, {"&Ocirc;", 212},  {"&Otilde;", 213}, {"&Ouml;", 214},
    {"&times;", 215},  {"&Oslash;", 216}, {"&Ugrave;", 217}, {"&Uacute;", 218}, {"&Ucirc;", 219},
    {"&Uuml;", 220},   {"&Yacute;", 221}, {"&THORN;", 222},  {"&szlig;", 223},  {"&agrave;", 224},
    {"&aacute;", 225}, {"&acirc;", 226},  {"&atilde;", 227}, {"&auml;", 228},   {"&aring;", 229},
    {"&aelig;", 230},  {"&ccedil;", 231}, {"&egrave;", 232}, {"&eacute;", 233}, {"&ecirc;", 234},
    {"&euml;", 235},   {"&igrave;", 236}, {"&iacute;", 237}, {"&icirc;", 238},  {"&iuml;", 239},
    {"&eth;", 240},    {"&ntilde;", 241}, {"&ograve;", 242}, {"&oacute;", 243}, {"&ocirc;", 244},
    {"&otilde;", 245}, {"&ouml;", 246},   {"&divide;", 247}, {"&oslash;", 248}, {"&ugrave;", 249},
    {"&uacute;", 250}, {"&ucirc;", 251},  {"&uuml;", 252},   {"&yacute;", 253}, {"&thorn;", 254},
    {"&yuml;", 255},   {"&quot;", 34},    {"&amp;", 38},     {"&lt;", 60},      {"&gt;", 62},
}};

namespace {

// The entries ordered by text, for a binary search in place of trying all 100 names.
struct SortedEntities {
  // Pointers to the table's own entries, so that a match can be returned as the address of an
  // EntityTable element, valid for the whole run.
  std::array<const EntityEntry*, kEntityCount> entries{};
  // Length of the longest name with its "&" and ";", here 8 as in "&frac14;"; it limits how far
  // MatchEntity looks for the ";".
  std::size_t longest = 0;

  SortedEntities() {
    for (std::size_t i = 0; i < kEntityCount; ++i) {
      entries[i] = &EntityTable[i];
      longest = std::max(longest, EntityTable[i].text.size());
    }
    // This order must be the one the lower_bound in MatchEntity uses. It goes by character code,
    // so capitals come before small letters.
    std::sort(entries.begin(), entries.end(),
              [](const EntityEntry* a, const EntityEntry* b) { return a->text < b->text; });
  }
};

const SortedEntities& Sorted() {
  // A local static is built once, at the first call, even when several threads arrive together.
  static const SortedEntities sorted;
  return sorted;
}

}  // namespace

const EntityEntry* MatchEntity(std::string_view text) {
  if (text.empty() || text.front() != '&') {
    return nullptr;
  }
  const SortedEntities& sorted = Sorted();
  // Every name ends at its only ';', so the candidate is the text up to the first ';'.
  const std::size_t semicolon = text.substr(0, sorted.longest).find(';');
  // No ";" within the longest name's length means no name can match, so a long text after a lone
  // "&" is not scanned to its end.
  if (semicolon == std::string_view::npos) {
    return nullptr;
  }
  const std::string_view candidate = text.substr(0, semicolon + 1);
  auto it = std::lower_bound(sorted.entries.begin(), sorted.entries.end(), candidate,
                             [](const EntityEntry* e, std::string_view t) { return e->text < t; });
  // lower_bound gives the first entry not less than the candidate, which need not be equal:
  // "&AMP;" lands on "&Aacute;" and is refused here, and "&zz;" lands at the end.
  if (it != sorted.entries.end() && (*it)->text == candidate) {
    return *it;
  }
  return nullptr;
}

}  // namespace shared::text
