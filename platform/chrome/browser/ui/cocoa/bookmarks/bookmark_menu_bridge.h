// Keeps a Bookmarks menu for one profile; the application controller shows
// the last profile's as the main menu's Bookmarks menu.
#ifndef CHROME_BROWSER_UI_COCOA_BOOKMARKS_BOOKMARK_MENU_BRIDGE_H_
#define CHROME_BROWSER_UI_COCOA_BOOKMARKS_BOOKMARK_MENU_BRIDGE_H_

#include "mac/appkit/ns_menu.h"

class Profile;

class BookmarkMenuBridge {
 public:
  explicit BookmarkMenuBridge(Profile* profile) : profile_(profile) {}
  BookmarkMenuBridge(const BookmarkMenuBridge&) = delete;
  BookmarkMenuBridge& operator=(const BookmarkMenuBridge&) = delete;
  ~BookmarkMenuBridge() = default;

  Profile* profile() const { return profile_; }
  // A Bookmarks menu of the profile, for the main menu's Bookmarks item.
  mac::Strong<NSMenu> BuildMenu() const;

 private:
  Profile* const profile_;
};

#endif  // CHROME_BROWSER_UI_COCOA_BOOKMARKS_BOOKMARK_MENU_BRIDGE_H_
