/*
 * Builds the whole main menu in one pass and hands it to the caller. Each top menu goes through
 * one helper that turns a table of titles and tags into a submenu. BuildMainMenu then finds some
 * finished menus again, by index, title or tag, to add what a table cannot express. A menu must
 * therefore be added before it is looked up, and the application menu must come first because it
 * is fetched as item 0.
 */
#include "chrome/browser/ui/cocoa/main_menu_builder.h"

#include <string>
#include <utility>
#include <vector>

#include "chrome/app/chrome_command_ids.h"
#include "mac/appkit/ns_application.h"
#include "ui/base/cocoa/command_dispatcher.h"

namespace chrome {

namespace {

// One row of a menu table. A null title makes a separator; a zero tag makes an item that gets no
// command dispatch action.
struct Item {
  const char16_t* title;
  int tag;
};

// Items that go to the key window as browser commands; the separators
// around it keep the confirm-to-quit item in a group of its own.
constexpr char16_t kConfirmToQuitTitle[] = u"Warn Before Quitting";

void AddTopMenu(NSMenu* menu_bar,
                std::u16string title,
                int tag,
                const std::vector<Item>& items) {
  // The title is used here before the next step moves it into the submenu; in the other order the
  // bar item would get a moved-from string.
  NSMenuItem* top = menu_bar->addItemWithTitle(title, tag);
  mac::Strong<NSMenu> submenu = mac::Make<NSMenu>(std::move(title));
  for (const Item& item : items) {
    if (!item.title) {
      submenu->addItem(NSMenuItem::separatorItem());
    } else {
      NSMenuItem* added = submenu->addItemWithTitle(item.title, item.tag);
      if (item.tag) {
        added->setActionSelector(ui::CommandDispatchSelector());
      }
    }
  }
  top->setSubmenu(std::move(submenu));
}

}  // namespace

mac::Strong<NSMenu> BuildMainMenu() {
  mac::Strong<NSMenu> menu_bar = mac::Make<NSMenu>(u"");
  AddTopMenu(menu_bar.get(), u"", 0,
             {{u"Settings…", IDC_OPTIONS},
              {nullptr, 0},
              {kConfirmToQuitTitle, 0},
              {nullptr, 0},
              {u"Quit", IDC_EXIT}});
  // The system's Services menu hangs in the application menu.
  NSMenu* app_menu = menu_bar->itemAtIndex(0)->submenu();
  // Index 1 is the place right after Settings, so Services becomes the second item of the
  // application menu.
  app_menu->insertItem(mac::Make<NSMenuItem>(u"Services"), 1)
      ->setSubmenu(mac::Strong<NSMenu>(NSApp->servicesMenu()));
  app_menu->insertItem(NSMenuItem::separatorItem(), 2);
  // The platform's own toggle of its quit confirmation panel.
  menu_bar->itemAtIndex(0)
      ->submenu()
      ->itemWithTitle(kConfirmToQuitTitle)
      ->setActionSelector(SEL("toggleConfirmToQuit:"));
  AddTopMenu(menu_bar.get(), u"File", 0,
             {{u"New Tab", IDC_NEW_TAB},
              {u"New Window", IDC_NEW_WINDOW},
              {u"New Incognito Window", IDC_NEW_INCOGNITO_WINDOW},
              {u"New Guest Window", IDC_NEW_GUEST_WINDOW},
              {nullptr, 0},
              {u"Close Window", IDC_CLOSE_WINDOW},
              {u"Close Tab", IDC_CLOSE_TAB}});
  // The lookup below needs this distinct tag: the menus added with tag 0 share it and cannot be
  // told apart that way.
  AddTopMenu(menu_bar.get(), u"Edit", kEditMenuTag, {{u"Find…", IDC_FIND}});
  // The Speech submenu starts with the item the system's dictation
  // replaces, followed by its separator.
  NSMenu* edit = menu_bar->itemWithTag(kEditMenuTag)->submenu();
  mac::Strong<NSMenu> speech = mac::Make<NSMenu>(u"Speech");
  speech->addItemWithTitle(u"Start Dictation…", kStartDictationTag);
  speech->addItem(NSMenuItem::separatorItem());
  speech->addItemWithTitle(u"Start Speaking");
  speech->addItemWithTitle(u"Stop Speaking");
  edit->addItemWithTitle(u"Speech")->setSubmenu(std::move(speech));
  AddTopMenu(menu_bar.get(), u"View", 0,
             {{u"Always Show Bookmarks Bar", IDC_SHOW_BOOKMARK_BAR},
              {u"Enter Full Screen", IDC_FULLSCREEN}});
  AddTopMenu(menu_bar.get(), u"History", IDC_HISTORY_MENU,
             {{u"Show Full History", IDC_SHOW_HISTORY}});
  AddTopMenu(menu_bar.get(), u"Bookmarks", IDC_BOOKMARKS_MENU,
             {{u"Bookmark Manager", IDC_SHOW_BOOKMARK_MANAGER}});
  AddTopMenu(menu_bar.get(), u"Profiles", IDC_PROFILE_MAIN_MENU, {});
  // The Profiles menu shows once its controller fills it.
  menu_bar->itemWithTag(IDC_PROFILE_MAIN_MENU)->setHidden(true);
  // The trailing separator divides these commands from the tab items that TabMenuBridge appends. A
  // bridge made on this menu as built counts 3 own items: two commands and the separator.
  AddTopMenu(menu_bar.get(), u"Tab", IDC_TAB_MENU,
             {{u"Select Next Tab", IDC_SELECT_NEXT_TAB},
              {u"Select Previous Tab", IDC_SELECT_PREVIOUS_TAB},
              {nullptr, 0}});
  AddTopMenu(menu_bar.get(), u"Window", IDC_WINDOW_MENU,
             {{u"Downloads", IDC_SHOW_DOWNLOADS}});
  AddTopMenu(menu_bar.get(), u"Help", 0, {});
  return menu_bar;
}

}  // namespace chrome
