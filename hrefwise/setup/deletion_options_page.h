// The link deletion options page (step 5, dialog 119): how links that stay broken are
// treated, per kind of tag, two replacement URLs, relative replacement paths and
// backups. The rewriting reads the live choices through ReadDeletionOptions.
#pragma once

namespace platform {
class Dialog;
struct Message;
}  // namespace platform

#include "hrefwise/rewrite/deletion_options.h"

namespace hrefwise::setup {

bool DeletionOptionsPageProc(platform::Dialog& page, const platform::Message& message);

// The page window recorded at its initialisation (nullptr before).
platform::Dialog* DeletionOptionsPageWindow();

// Enables the image URL box and its Browse button exactly while "Re&place with URL:" of
// the image group is selected, then the same for the background group.
void RefreshReplacementFields();

// Lets the user pick a picture file and puts its "file://" URL into edit box `editId`;
// a cancelled dialog leaves the box as it was.
void BrowseReplacementImage(int editId);

// Empties both replacement URL boxes (the frame's restart after the last step).
void EmptyReplacementUrls();

// The choices as they stand now; a group without a selected button reads as `None`.
rewrite::DeletionOptions ReadDeletionOptions();

}  // namespace hrefwise::setup
