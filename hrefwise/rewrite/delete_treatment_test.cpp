/*
 * Checks the choice of treatment with two tables of cases, one for the text link option and one
 * for the image and background options. Each row gives a tag and its options, and a loop compares
 * the function's answer with the expected treatment. Rows mix upper and lower case and include
 * names that belong to no group.
 */
#include "hrefwise/rewrite/delete_treatment.h"

#include <gtest/gtest.h>

namespace hrefwise::rewrite {
namespace {

using T = DeleteTreatment;

// Image and background options keep their default, Leave, so a result other than None in the first
// table must come from the text link choice.
DeletionOptions WithText(TextLinkTreatment text) {
  DeletionOptions options;
  options.textLinks = text;
  return options;
}

// The same choice gives different results by tag: under MakeEmpty "<A" yields WriteHash, "<iframe"
// MakeEmpty and "<FRAME" None, as that last name is in no list.
TEST(DeleteTreatmentTest, TextLinkGroupSteersLinksAreasAndEmbeddedElements) {
  struct Case {
    const char* tag;
    TextLinkTreatment choice;
    T expected;
  };
  const Case cases[] = {
      {"<A", TextLinkTreatment::Leave, T::None},
      {"<a", TextLinkTreatment::ConvertToText, T::ConvertToText},
      {"<A", TextLinkTreatment::MakeEmpty, T::WriteHash},
      {"<A", TextLinkTreatment::None, T::None},
      {"<AREA", TextLinkTreatment::ConvertToText, T::WriteHash},
      {"<link", TextLinkTreatment::MakeEmpty, T::WriteHash},
      {"<AREA", TextLinkTreatment::Leave, T::None},
      {"<SCRIPT", TextLinkTreatment::ConvertToText, T::RemoveTags},
      {"<iframe", TextLinkTreatment::MakeEmpty, T::MakeEmpty},
      {"<BGSOUND", TextLinkTreatment::Leave, T::None},
      {"<Embed", TextLinkTreatment::ConvertToText, T::RemoveTags},
      {"<APPLET", TextLinkTreatment::MakeEmpty, T::MakeEmpty},
      {"<STYLE", TextLinkTreatment::ConvertToText, T::RemoveTags},
      {"<STYLE", TextLinkTreatment::MakeEmpty, T::WriteHash},
      {"<STYLE", TextLinkTreatment::Leave, T::None},
      // Names match whole: a longer or shorter name is another tag.
      {"<ABBR", TextLinkTreatment::ConvertToText, T::None},
      {"<SCRIPTX", TextLinkTreatment::ConvertToText, T::None},
      {"<FRAME", TextLinkTreatment::MakeEmpty, T::None},
      {"", TextLinkTreatment::MakeEmpty, T::None},
  };
  for (const Case& c : cases) {
    // The message prints the choice as its enum number, so 2 is ConvertToText and 3 is MakeEmpty.
    EXPECT_EQ(ChooseDeleteTreatment(c.tag, WithText(c.choice)), c.expected)
        << c.tag << " choice " << static_cast<int>(c.choice);
  }
}

// Rows set the two options to different values, so reading the wrong one shows up: "<BODY" with
// image Replace and background Leave must give None. "<TH" is in no list and stays None although
// "<TD" and "<TR" are in one.
TEST(DeleteTreatmentTest, ImageAndBackgroundGroupsSteerTheirOwnTags) {
  struct Case {
    const char* tag;
    UrlTreatment image;
    UrlTreatment background;
    T expected;
  };
  const Case cases[] = {
      {"<IMG", UrlTreatment::Leave, UrlTreatment::Replace, T::None},
      {"<img", UrlTreatment::MakeEmpty, UrlTreatment::Leave, T::MakeEmpty},
      {"<IMG", UrlTreatment::Replace, UrlTreatment::Leave, T::ReplaceImage},
      {"<IMG", UrlTreatment::None, UrlTreatment::Leave, T::None},
      {"<BODY", UrlTreatment::Replace, UrlTreatment::Leave, T::None},
      {"<body", UrlTreatment::Leave, UrlTreatment::MakeEmpty, T::MakeEmpty},
      {"<TD", UrlTreatment::Leave, UrlTreatment::Replace, T::ReplaceBackground},
      {"<TR", UrlTreatment::Leave, UrlTreatment::Replace, T::ReplaceBackground},
      {"<TABLE", UrlTreatment::Leave, UrlTreatment::Replace, T::ReplaceBackground},
      {"<INPUT", UrlTreatment::Leave, UrlTreatment::MakeEmpty, T::MakeEmpty},
      {"<TH", UrlTreatment::Leave, UrlTreatment::MakeEmpty, T::None},
  };
  for (const Case& c : cases) {
    // Built anew for each row, so no choice carries over from the row before.
    DeletionOptions options;
    options.textLinks = TextLinkTreatment::MakeEmpty;  // must not matter for these tags
    options.imageUrls = c.image;
    options.backgroundUrls = c.background;
    EXPECT_EQ(ChooseDeleteTreatment(c.tag, options), c.expected) << c.tag;
  }
}

}  // namespace
}  // namespace hrefwise::rewrite
