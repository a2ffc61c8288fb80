/*
 * Holds one Settings object, built on first call and shared.
 */
#include "hrefwise/shell/current_settings.h"

namespace hrefwise::shell {

Settings& CurrentSettings() {
  static Settings settings;
  return settings;
}

}  // namespace hrefwise::shell
