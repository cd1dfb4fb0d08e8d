#include "chrome/browser/ui/cocoa/bookmarks/bookmark_menu_bridge.h"

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "mac/appkit/ns_menu.h"

std::unique_ptr<NSMenu> BookmarkMenuBridge::BuildMenu() const {
  auto menu = std::make_unique<NSMenu>(u"Bookmarks");
  NSMenuItem* manager =
      menu->addItemWithTitle(u"Bookmark Manager", IDC_SHOW_BOOKMARK_MANAGER);
  manager->setRepresentedObject(profile_->GetPath().value());
  return menu;
}
