// The choices of the link deletion options page, as the rewriter and the processing loop
// read them. The page fills this from its controls at the moment processing starts; the
// command line fills it from its options. Defaults are those of a first run.
#pragma once

#include <string>

namespace hrefwise::rewrite {

// " Broken Text Links " (1040, 1041, 1042). `None` stands for a group without a selected
// button, which the rewriter treats as leaving the links as they are.
enum class TextLinkTreatment { None, Leave, ConvertToText, MakeEmpty };

// " Broken Image URLs " (1043, 1044, 1045) and " Broken Background Image URLs "
// (1046, 1047, 1048); `None` as above.
enum class UrlTreatment { None, Leave, MakeEmpty, Replace };

// " Other URLs and Links " (1049, 1050): what becomes of the links of the modern kinds
// that stay broken (the classic ones follow the three groups above).
enum class OtherUrlTreatment { None, Leave, MakeEmptyOrDelete };

struct DeletionOptions {
  TextLinkTreatment textLinks = TextLinkTreatment::Leave;
  UrlTreatment imageUrls = UrlTreatment::Leave;
  std::string imageUrl;  // the text of edit box 1069
  UrlTreatment backgroundUrls = UrlTreatment::Leave;
  std::string backgroundUrl;  // the text of edit box 1071
  OtherUrlTreatment otherUrls = OtherUrlTreatment::Leave;
  bool useRelativePaths = true;  // 1075, for the replacement URLs
  bool makeBackups = true;       // 1055
};

}  // namespace hrefwise::rewrite
