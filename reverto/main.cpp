// Reverto: restores or deletes the backups that Hrefwise leaves beside the files it
// rewrites. The command line is ignored. HREFWISE_TEST_SCRIPT switches on the test mode
// (platform/test_mode/test_mode.h).
#include "platform/test_mode/test_mode.h"
#include "platform/ui.h"
#include "reverto/main_window.h"
#include "shared/fs/file_system.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  const auto testMode = platform::test_mode::StartTestModeFromEnvironment();
  return reverto::RunReverto(shared::fs::RealFileSystem());
}
