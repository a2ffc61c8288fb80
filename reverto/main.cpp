// Reverto: restores or deletes the backups that Hrefwise leaves beside the files it
// rewrites. The command line is ignored.
#include "platform/ui.h"
#include "reverto/main_window.h"
#include "shared/fs/file_system.h"

int main(int argc, char** argv) {
  platform::Application application(argc, argv);
  return reverto::RunReverto(shared::fs::RealFileSystem());
}
