#include "halvex/browser/ui/mac/shell_updater_mac.h"

namespace halvex {

void StartShellUpdater() {}

}  // namespace halvex
