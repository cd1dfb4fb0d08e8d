/*
 * Builds a new Bookmarks menu on each call, its one item carrying the profile's path so that the
 * item names its profile.
 */
#include "chrome/browser/ui/cocoa/bookmarks/bookmark_menu_bridge.h"

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"

mac::Strong<NSMenu> BookmarkMenuBridge::BuildMenu() const {
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"Bookmarks");
  NSMenuItem* manager =
      menu->addItemWithTitle(u"Bookmark Manager", IDC_SHOW_BOOKMARK_MANAGER);
  manager->setRepresentedObject(profile_->GetPath().value());
  return menu;
}
