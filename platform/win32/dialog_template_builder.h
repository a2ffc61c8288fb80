// A DialogTemplate as the dialog manager reads one: a DLGTEMPLATEEX with its
// DLGITEMTEMPLATEEX rows built in memory, so that the system lays the dialog out in its
// own dialog units from the template's font, as a dialog resource would be.
#pragma once

#include <vector>

#include "platform/win32/windows_api.h"

#include "platform/dialog_template.h"

namespace platform::win32 {

// The bytes of the template, aligned as DWORDs (the dialog manager's requirement).
std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& dialogTemplate);

// The window style a control of `kind` gets from its style flags.
DWORD ControlStyle(const ControlTemplate& control);

}  // namespace platform::win32
