// The Windows API for the backend's files. It is included through here, so that the API's
// A/W name macros that collide with the platform's own names (Prompts::MessageBox,
// platform::FindResource) are taken back once.
#pragma once

#include <windows.h>

#undef MessageBox
#undef FindResource
