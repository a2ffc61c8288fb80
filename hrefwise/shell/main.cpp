// Hrefwise: finds and repairs broken links in web pages saved on disk. The command line
// is ignored.
#include "hrefwise/shell/wizard_frame.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  return hrefwise::shell::RunWizard(platform::Application::ProgramDirectory());
}
