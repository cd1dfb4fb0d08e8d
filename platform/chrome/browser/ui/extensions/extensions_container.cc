/*
 * Looks up the container in the browser's user data, answering null for a null browser.
 */
#include "chrome/browser/ui/extensions/extensions_container.h"

#include "chrome/browser/ui/browser.h"

// static
ExtensionsContainer* ExtensionsContainer::From(Browser* browser) {
  return browser ? ui::ScopedUnownedUserData<ExtensionsContainer>::Get(
                       browser->GetUnownedUserDataHost())
                 : nullptr;
}
