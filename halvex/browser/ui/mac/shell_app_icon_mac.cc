#include "halvex/browser/ui/mac/shell_app_icon_mac.h"

namespace halvex {

void StartAppIconUpdates() {}

}  // namespace halvex
