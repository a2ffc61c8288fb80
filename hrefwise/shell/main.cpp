// Hrefwise: finds and repairs broken links in web pages saved on disk. The command line
// is ignored. HREFWISE_TEST_SCRIPT switches on the test mode (platform/test_mode/test_mode.h).
#include "hrefwise/shell/wizard_frame.h"
#include "platform/test_mode/test_mode.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  const auto testMode = platform::test_mode::StartTestModeFromEnvironment();
  return hrefwise::shell::RunWizard(platform::Application::ProgramDirectory());
}
