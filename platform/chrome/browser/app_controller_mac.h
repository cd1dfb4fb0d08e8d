// The Mac application's controller: the application-wide parts of the user
// interface. It keeps the main menu's Tab, Profiles, Bookmarks and History
// menus for the main window's browser and the last profile, builds the Dock
// menu, asks before quitting while downloads run and opens the addresses
// that other applications and the Finder send.
#ifndef CHROME_BROWSER_APP_CONTROLLER_MAC_H_
#define CHROME_BROWSER_APP_CONTROLLER_MAC_H_

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/files/file_path.h"
#include "chrome/browser/profiles/profile_observer.h"
#include "chrome/browser/ui/browser_list_observer.h"
#include "components/prefs/pref_change_registrar.h"
#include "mac/appkit/ns_menu.h"
#include "url/gurl.h"

class BookmarkMenuBridge;
class Browser;
class HistoryMenuBridge;
class Profile;
class ProfileMenuController;
class TabMenuBridge;

class AppController : public BrowserListObserver, public ProfileObserver {
 public:
  // The application's controller while one exists.
  static AppController* sharedController();

  AppController();
  AppController(const AppController&) = delete;
  AppController& operator=(const AppController&) = delete;
  ~AppController() override;

  // The application's main menu is in place: the controller sets up the
  // menus it keeps.
  void mainMenuCreated();
  bool main_menu_created() const { return main_menu_created_; }

  // The window of `browser` became the main window.
  void windowDidBecomeMain(Browser* browser);
  // Set while the controller opens a new window of its own (the Dock's or
  // the menu's New Window without a window to ask).
  bool isOpeningNewWindow() const { return opening_new_window_; }
  void setOpeningNewWindow(bool opening) { opening_new_window_ = opening; }
  // Asked when the application is to quit: false keeps it running.
  bool shouldQuitWithInProgressDownloads();
  void initProfileMenu();
  // The Dock's menu of the application; null for none.
  mac::Strong<NSMenu> applicationDockMenu();
  void setLastProfile(Profile* profile);
  Profile* lastProfile() const { return last_profile_; }

  // Addresses that another application or the Finder asks to open: they
  // open for the last used profile.
  void openUrls(const std::vector<GURL>& urls);
  // Opens `urls` for `profile`, the profile chosen for them.
  static void OpenUrlsCallback(const std::vector<GURL>& urls, Profile* profile);

  // The answer the user gives to the platform's own question whether to
  // quit while downloads run: true waits for them. Unset, the question is
  // answered with quit.
  static void SetQuitWithDownloadsAnswerForTesting(std::optional<bool> wait);

  // What the controller keeps.
  TabMenuBridge* tab_menu_bridge() const { return tab_menu_bridge_.get(); }
  // The browser whose vertical tab strip state the Tab menu follows.
  Browser* vertical_tab_strip_browser() const {
    return vertical_tab_strip_browser_;
  }
  ProfileMenuController* profile_menu_controller() const {
    return profile_menu_controller_.get();
  }
  HistoryMenuBridge* history_menu_bridge() const {
    return history_menu_bridge_.get();
  }
  size_t bookmark_menu_bridge_count() const {
    return bookmark_menu_bridges_.size();
  }
  BookmarkMenuBridge* bookmark_menu_bridge(const Profile* profile) const;
  // Whether the New Incognito Window and New Guest Window items may be
  // chosen, for the last profile.
  bool incognito_window_allowed() const { return incognito_window_allowed_; }
  bool guest_window_allowed() const { return guest_window_allowed_; }

  // BrowserListObserver: a browser that becomes the active one has its
  // window made the main window.
  void OnBrowserSetLastActive(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;
  // ProfileObserver: the last profile going away is forgotten with its
  // menus.
  void OnProfileWillBeDestroyed(Profile* profile) override;

 private:
  void UpdateWindowItemsForLastProfile();

  std::unique_ptr<TabMenuBridge> tab_menu_bridge_;
  Browser* vertical_tab_strip_browser_ = nullptr;
  std::unique_ptr<ProfileMenuController> profile_menu_controller_;
  std::unique_ptr<HistoryMenuBridge> history_menu_bridge_;
  std::map<base::FilePath, std::unique_ptr<BookmarkMenuBridge>>
      bookmark_menu_bridges_;
  Profile* last_profile_ = nullptr;
  PrefChangeRegistrar profile_pref_registrar_;
  bool incognito_window_allowed_ = true;
  bool guest_window_allowed_ = true;
  bool main_menu_created_ = false;
  bool opening_new_window_ = false;
};

#endif  // CHROME_BROWSER_APP_CONTROLLER_MAC_H_
