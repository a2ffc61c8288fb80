// The application object over Win32: the common controls and COM (for the shell's folder
// browser) are readied once for the program.
#include "platform/win32/windows_api.h"

#include <commctrl.h>
#include <objbase.h>

#include <filesystem>

#include "platform/process_info.h"
#include "platform/ui.h"
#include "platform/win32/win32_text.h"

namespace platform {

struct Application::Impl {
  bool comReady = false;
};

Application::Application(int& /*argc*/, char** /*argv*/) : impl_(std::make_unique<Impl>()) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  impl_->comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Application::~Application() {
  if (impl_->comReady) {
    CoUninitialize();
  }
}

std::string Application::ProgramDirectory() {
  const std::string program = ProgramFilePath();
  const std::size_t separator = program.find_last_of("\\/");
  if (separator == std::string::npos) {
    return {};
  }
  // "C:\" keeps its separator: the root of a drive.
  return program.substr(0, separator == 2 && program[1] == ':' ? 3 : separator);
}

}  // namespace platform
