// The platform's own main menu of the Mac: the application, File, Edit,
// View, History, Bookmarks, Profiles, Tab, Window and Help menus. The
// application controller finds its parts by their tags.
#ifndef CHROME_BROWSER_UI_COCOA_MAIN_MENU_BUILDER_H_
#define CHROME_BROWSER_UI_COCOA_MAIN_MENU_BUILDER_H_

#include "mac/appkit/ns_menu.h"

namespace chrome {

// The Edit menu's item, and the dictation item in its Speech submenu.
inline constexpr int kEditMenuTag = 0xDFFF;
inline constexpr int kStartDictationTag = 39002;

mac::Strong<NSMenu> BuildMainMenu();

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_COCOA_MAIN_MENU_BUILDER_H_
