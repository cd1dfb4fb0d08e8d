#include "halvex/browser/window/shell_private_space.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"

namespace halvex {

bool IsPrivateBrowser(const Browser* browser) {
  return browser && browser->profile() && browser->profile()->IsOffTheRecord();
}

}  // namespace halvex
