/*
 * Describes the search options page as a constant table of two group boxes and their check boxes,
 * from which StepPageTemplate builds the dialog template at compile time. Tab order follows the
 * table, while the place on the page follows the coordinates, and the two differ for
 * kModernLinksBox: it is drawn at y 79 inside the upper box, which ends at 90, but is listed among
 * the controls of the lower one. The other check boxes keep a pitch of 16 units, from 18 and from
 * 116. The captions use the access keys U, T, R, S, E, A, D, M and C, so a new one needs a letter
 * outside these.
 */
#include "hrefwise/resources/dialogs/search_options_dialog.h"

#include <array>

#include "hrefwise/resources/dialogs/frame_dialog.h"

namespace hrefwise::resources {
namespace {

using platform::ControlKind;
using platform::kNoId;
namespace st = platform::style;

// In tab order.
constexpr std::array kControls = {
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Search for URLs ", 0, 0, 231, 90},
    platform::ControlTemplate{kSavedFromCommentBox, ControlKind::CheckBox,
                              "&Use Microsoft Internet Explorer's \"saved from url\" comment", 15,
                              18, 201, 10, st::kGroupStart},
    platform::ControlTemplate{kFindReplacementsBox, ControlKind::CheckBox,
                              "&Try to find replacements for unrecognized URLs", 15, 34, 166, 10},
    platform::ControlTemplate{kProtocolNamesInScriptsBox, ControlKind::CheckBox,
                              "T&reat strings with protocol names as URLs inside scripts", 15, 50,
                              191, 10},
    platform::ControlTemplate{kTagsInScriptsBox, ControlKind::CheckBox,
                              "Treat &strings with tags as actual tags inside scripts", 15, 66, 173,
                              10},
    platform::ControlTemplate{kNoId, ControlKind::GroupBox, " Additional Processing ", 0, 100, 231,
                              85},
    platform::ControlTemplate{kRelativePathsBox, ControlKind::CheckBox,
                              "Us&e relative paths instead of absolute", 15, 116, 135, 10,
                              st::kGroupStart},
    platform::ControlTemplate{kAddWebSchemeBox, ControlKind::CheckBox,
                              "&Add \"http://\" to Web URLs", 15, 132, 103, 10},
    platform::ControlTemplate{kAddMailSchemeBox, ControlKind::CheckBox,
                              "A&dd \"mailto:\" to e-mail addresses", 15, 148, 119, 10},
    // The one free row of the page is the last of the upper group; the box follows 1077
    // in tab order all the same.
    platform::ControlTemplate{kModernLinksBox, ControlKind::CheckBox,
                              "Also find &modern links (srcset, media, forms, style attributes)",
                              15, 79, 212, 10},
    platform::ControlTemplate{kDecodeCharactersBox, ControlKind::CheckBox,
                              "&Convert coded characters in URLs", 15, 164, 125, 10},
};

// The id and the table are fixed here together; code that looks up a control by its id does not
// depend on the table's order.
constexpr platform::DialogTemplate kDialog = StepPageTemplate(kSearchOptionsDialogId, kControls);

}  // namespace

// The reference is to a constant with static storage, so callers may keep it.
const platform::DialogTemplate& SearchOptionsDialog() {
  return kDialog;
}

}  // namespace hrefwise::resources
