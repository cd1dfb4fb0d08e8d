/*
 * Reacts to browser activation, profile teardown and quit requests, and keeps the Mac menus in
 * step with them. An activated browser reaches windowDidBecomeMain(), which points the Tab menu at
 * its tabs and passes its original profile to setLastProfile(); that in turn moves the observers,
 * preference registration and menu bridges to the new profile. The incognito and guest flags
 * computed there feed both the main menu items and the Dock menu. In one-window mode many methods
 * hand over to the product's code or return early.
 */
#include "chrome/browser/app_controller_mac.h"

#include <string>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/cocoa/bookmarks/bookmark_menu_bridge.h"
#include "chrome/browser/ui/cocoa/confirm_quit_panel_controller.h"
#include "chrome/browser/ui/cocoa/history_menu_bridge.h"
#include "chrome/browser/ui/cocoa/profiles/profile_menu_controller.h"
#include "chrome/browser/ui/cocoa/tab_menu_bridge.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "mac/appkit/ns_application.h"
// Product hooks: the product's menus, quit question and links queue.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_links.h"

namespace {

// Set by the constructor and cleared by the destructor of the same object; it does not own the
// controller.
AppController* g_shared_controller = nullptr;

std::optional<bool>& QuitWithDownloadsAnswer() {
  static std::optional<bool> answer;
  return answer;
}

constexpr int kIncognitoModeDisabled = 1;
constexpr char kDownloadsPage[] = "chrome://downloads/";

// Looks at the top level of the main menu only and gives null while there is no main menu, so
// callers must test the result.
NSMenuItem* MainMenuItemWithTag(int tag) {
  NSMenu* main_menu = NSApplication::sharedApplication()->mainMenu();
  return main_menu ? main_menu->itemWithTag(tag) : nullptr;
}

// The item with `tag` in any top menu of the main menu.
NSMenuItem* MainMenuSubitemWithTag(int tag) {
  NSMenu* main_menu = NSApplication::sharedApplication()->mainMenu();
  if (!main_menu) {
    return nullptr;
  }
  for (int i = 0; i < main_menu->numberOfItems(); ++i) {
    NSMenu* submenu = main_menu->itemAtIndex(i)->submenu();
    if (NSMenuItem* item = submenu ? submenu->itemWithTag(tag) : nullptr) {
      return item;
    }
  }
  return nullptr;
}

ProfileManager* GetProfileManager() {
  return g_browser_process ? g_browser_process->profile_manager() : nullptr;
}

// The most recently active normal browser of `profile`.
Browser* FindTabbedBrowser(Profile* profile) {
  // The profile pointer must match exactly: a browser of the off-the-record profile does not count
  // for its original profile.
  for (Browser* browser :
       BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
    if (browser->profile() == profile &&
        browser->type() == Browser::TYPE_NORMAL) {
      return browser;
    }
  }
  return nullptr;
}

Browser* CreateAndShowBrowser(Profile* profile) {
  Browser* browser =
      Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
  browser->window()->Show();
  return browser;
}

bool IsLoneNewTabPage(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  // The count is tested first, so index 0 is read only when a tab exists.
  return model->count() == 1 && model->GetWebContentsAt(0)->GetVisibleURL() ==
                                    GURL(StartupBrowserCreator::kNewTabURL);
}

}  // namespace

// static
AppController* AppController::sharedController() {
  return g_shared_controller;
}

AppController::AppController() {
  g_shared_controller = this;
  BrowserList::AddObserver(this);
}

AppController::~AppController() {
  // Takes this object off the last profile's observer list and clears the preference callbacks
  // while the members they use still exist.
  setLastProfile(nullptr);
  BrowserList::RemoveObserver(this);
  // A controller made later may have taken the pointer over; in that case it is left alone.
  if (g_shared_controller == this) {
    g_shared_controller = nullptr;
  }
}

void AppController::mainMenuCreated() {
  main_menu_created_ = true;
  initProfileMenu();
}

void AppController::windowDidBecomeMain(Browser* browser) {
  if (!browser) {
    return;
  }
  // Product hook: with one window every browser counts as one of another
  // type: the Tab menu lists no browser's tabs.
  const bool tabbed =
      browser->type() == Browser::TYPE_NORMAL && !halvex::IsOneWindowEnabled();
  if (tabbed) {
    // The bridge is made on first need, because the Tab menu item may not be there yet; if it is
    // missing, the next activation of a tabbed browser tries again.
    if (!tab_menu_bridge_) {
      if (NSMenuItem* tab_menu = MainMenuItemWithTag(IDC_TAB_MENU)) {
        tab_menu_bridge_ = std::make_unique<TabMenuBridge>(tab_menu);
      }
    }
    if (tab_menu_bridge_) {
      tab_menu_bridge_->SetTabStripModel(browser->tab_strip_model());
      // The browser's tabs stand in a row; the Tab menu follows that.
      tab_menu_bridge_->SetMenuMode(TabMenuBridge::MenuMode::kHorizontal);
    }
    vertical_tab_strip_browser_ = browser;
  } else {
    // The bridge is kept for the next tabbed browser and only lets go of the tab strip.
    if (tab_menu_bridge_) {
      tab_menu_bridge_->SetTabStripModel(nullptr);
    }
    vertical_tab_strip_browser_ = nullptr;
  }
  // An off-the-record window counts for the profile it came from, so the bookmarks and history
  // menus follow the original profile.
  setLastProfile(browser->profile()->GetOriginalProfile());
}

bool AppController::shouldQuitWithInProgressDownloads() {
  ProfileManager* profile_manager = GetProfileManager();
  if (!profile_manager) {
    return true;
  }
  std::vector<Profile*> profiles_with_downloads;
  int downloads = 0;
  for (Profile* profile : profile_manager->GetLoadedProfiles()) {
    // The off-the-record profile has its own download manager, so it is counted as a separate
    // candidate. With 2 blocking downloads in a profile and 1 in its off-the-record profile, the
    // total is 3 and both profiles are listed.
    std::vector<Profile*> candidates{profile};
    if (profile->HasPrimaryOTRProfile()) {
      candidates.push_back(profile->GetPrimaryOTRProfile(false));
    }
    for (Profile* candidate : candidates) {
      content::DownloadManager* manager =
          content::DownloadManager::GetForBrowserContextIfExists(candidate);
      const int count = manager ? manager->BlockingShutdownCount() : 0;
      if (count > 0) {
        downloads += count;
        profiles_with_downloads.push_back(candidate);
      }
    }
  }
  if (profiles_with_downloads.empty()) {
    return true;
  }

  // Product hook: the question is asked in the shell window.
  if (halvex::IsOneWindowEnabled()) {
    std::optional<bool> keep_running =
        halvex::ShellDownloadsModel::ShouldQuitWithInProgressDownloads(
            downloads);
    // The answer has the opposite sense to this method's result: true keeps running and so returns
    // false, after the pending quit panel is cancelled. No answer falls through to the platform's
    // question.
    if (keep_running.has_value()) {
      if (*keep_running) {
        ConfirmQuitPanelController::sharedController()->cancel();
        return false;
      }
      return true;
    }
  }

  RecordPlatformDialogShown("DownloadsQuitConfirmation", nullptr,
                            {"downloads=" + base::NumberToString(downloads)});
  // Only an explicit true waits for the downloads; unset and false both let the application quit.
  if (!QuitWithDownloadsAnswer().value_or(false)) {
    return true;
  }
  // Staying open shows the downloads page once for each listed profile, in a browser of that same
  // profile, which is made if it has none.
  for (Profile* profile : profiles_with_downloads) {
    Browser* browser = FindTabbedBrowser(profile);
    if (!browser) {
      browser = CreateAndShowBrowser(profile);
    }
    chrome::ShowSingletonTab(browser, GURL(kDownloadsPage));
  }
  return false;
}

void AppController::initProfileMenu() {
  // Product hook: the platform's Profiles menu is neither set up nor
  // removed.
  if (halvex::IsOneWindowEnabled()) {
    return;
  }
  NSMenuItem* profile_menu = MainMenuItemWithTag(IDC_PROFILE_MAIN_MENU);
  // An existing controller makes repeated calls harmless: the menu is set up once.
  if (!profile_menu || profile_menu_controller_) {
    return;
  }
  ProfileManager* profile_manager = GetProfileManager();
  if (!profile_manager) {
    // Without profiles there is nothing to list.
    NSApplication::sharedApplication()->mainMenu()->removeItem(profile_menu);
    return;
  }
  profile_menu_controller_ = std::make_unique<ProfileMenuController>(
      profile_menu, &profile_manager->GetProfileAttributesStorage());
}

mac::Strong<NSMenu> AppController::applicationDockMenu() {
  // Product hook: the product's Dock menu, none before its main menu.
  if (halvex::IsOneWindowEnabled()) {
    return halvex::BuildShellDockMenu();
  }
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"");
  if (ProfileManager* profile_manager = GetProfileManager()) {
    std::vector<ProfileAttributesEntry*> entries =
        profile_manager->GetProfileAttributesStorage()
            .GetAllProfilesAttributesSortedByName();
    // A single profile needs no list. With two profiles the menu starts with two names and a
    // separator, then the window items.
    if (entries.size() > 1) {
      for (const ProfileAttributesEntry* entry : entries) {
        NSMenuItem* item = menu->addItemWithTitle(entry->GetName());
        // The path goes along with the item because its title is only a display name.
        item->setRepresentedObject(entry->GetPath().value());
      }
      menu->addItem(NSMenuItem::separatorItem());
    }
  }
  menu->addItemWithTitle(u"New Window", IDC_NEW_WINDOW);
  // At most one of these two items appears: the guest item stands in when incognito is disabled,
  // and with neither allowed only New Window remains.
  if (incognito_window_allowed_) {
    menu->addItemWithTitle(u"New Incognito Window", IDC_NEW_INCOGNITO_WINDOW);
  } else if (guest_window_allowed_) {
    menu->addItemWithTitle(u"New Guest Window", IDC_NEW_GUEST_WINDOW);
  }
  return menu;
}

void AppController::setLastProfile(Profile* profile) {
  // Switching between windows of one profile stops here, so observers are not added twice and
  // menus are not rebuilt.
  if (profile == last_profile_) {
    return;
  }
  // Dropped before the switch, while the profile it was made for still exists.
  history_menu_bridge_.reset();
  if (last_profile_) {
    last_profile_->RemoveObserver(this);
  }
  last_profile_ = profile;
  // The registrar serves one preference service at a time, so the old registrations must go before
  // Init() binds it to the new profile.
  profile_pref_registrar_.RemoveAll();
  if (profile) {
    profile->AddObserver(this);
    profile_pref_registrar_.Init(profile->GetPrefs());
    profile_pref_registrar_.Add(
        prefs::kIncognitoModeAvailability,
        base::BindRepeating(&AppController::UpdateWindowItemsForLastProfile,
                            base::Unretained(this)));
  }
  // Runs for a null profile too, so the incognito and guest items are then disabled.
  UpdateWindowItemsForLastProfile();
  if (!profile) {
    return;
  }
  // Product hook: the product's main menu has its own favorites and
  // history; the platform's menus are not built.
  if (halvex::IsOneWindowEnabled()) {
    return;
  }
  // Bookmark bridges stay in the map, keyed by profile path, and are reused when a profile
  // returns; the history bridge is made anew on each switch.
  std::unique_ptr<BookmarkMenuBridge>& bookmarks =
      bookmark_menu_bridges_[profile->GetPath()];
  if (!bookmarks) {
    bookmarks = std::make_unique<BookmarkMenuBridge>(profile);
  }
  if (NSMenuItem* bookmarks_item = MainMenuItemWithTag(IDC_BOOKMARKS_MENU)) {
    bookmarks_item->setSubmenu(bookmarks->BuildMenu());
  }
  history_menu_bridge_ = std::make_unique<HistoryMenuBridge>(profile);
}

BookmarkMenuBridge* AppController::bookmark_menu_bridge(
    const Profile* profile) const {
  // Uses find() rather than operator[], so a lookup never leaves an empty entry behind.
  auto it = bookmark_menu_bridges_.find(profile->GetPath());
  return it == bookmark_menu_bridges_.end() ? nullptr : it->second.get();
}

void AppController::UpdateWindowItemsForLastProfile() {
  // Without a last profile nothing is allowed. With one, only the value 1 forbids incognito; 0 or
  // 2 would allow it.
  incognito_window_allowed_ =
      last_profile_ &&
      last_profile_->GetPrefs()->GetInteger(
          prefs::kIncognitoModeAvailability) != kIncognitoModeDisabled;
  guest_window_allowed_ = last_profile_ != nullptr;
  // The items may be absent; the flags above are set regardless and also serve the Dock menu.
  if (NSMenuItem* item = MainMenuSubitemWithTag(IDC_NEW_INCOGNITO_WINDOW)) {
    item->setEnabled(incognito_window_allowed_);
  }
  if (NSMenuItem* item = MainMenuSubitemWithTag(IDC_NEW_GUEST_WINDOW)) {
    item->setEnabled(guest_window_allowed_);
  }
}

void AppController::openUrls(const std::vector<GURL>& urls) {
  if (urls.empty()) {
    return;
  }
  if (Profile* profile = ProfileManager::GetLastUsedProfile()) {
    OpenUrlsCallback(urls, profile);
  }
}

// static
void AppController::OpenUrlsCallback(const std::vector<GURL>& urls,
                                     Profile* profile) {
  if (!profile) {
    return;
  }
  // Product hook: the addresses open in the Temporary Box of the shell
  // window; without one, a browser is made for a new shell window.
  if (halvex::IsOneWindowEnabled()) {
    const std::vector<GURL> links(urls.begin(), urls.end());
    // Read before the links are queued, so the later test reflects the state this call started
    // from. If queueing is refused, the addresses take the ordinary tab path below.
    const bool had_shell_window = halvex::HasShellWindow();
    if (halvex::QueueLinksForBox(profile, links)) {
      if (!had_shell_window) {
        CreateAndShowBrowser(profile);
      }
      return;
    }
  }

  std::vector<GURL> openable;
  for (const GURL& url : urls) {
    // An address from outside never runs script in a page already open.
    if (url.is_valid() && !url.SchemeIs("javascript")) {
      openable.push_back(url);
    }
  }
  if (openable.empty()) {
    return;
  }
  Browser* browser = FindTabbedBrowser(profile);
  // Decided before tabs are added, since afterwards the count would exceed one. A browser created
  // below keeps its tabs, as the flag is then false.
  const bool close_new_tab_page = browser && IsLoneNewTabPage(browser);
  if (!browser) {
    browser = CreateAndShowBrowser(profile);
  }
  for (size_t i = 0; i < openable.size(); ++i) {
    // Index -1 appends, which keeps an old new tab page at index 0; only the first address comes
    // to the foreground.
    chrome::AddTabAt(browser, openable[i], -1, /*foreground=*/i == 0);
  }
  // Closing comes last so the strip is never empty in between. A lone new tab page plus two
  // addresses makes three tabs, then two.
  if (close_new_tab_page) {
    browser->tab_strip_model()->CloseWebContentsAt(0,
                                                   TabStripModel::CLOSE_NONE);
  }
}

// static
void AppController::SetQuitWithDownloadsAnswerForTesting(
    std::optional<bool> wait) {
  QuitWithDownloadsAnswer() = wait;
}

void AppController::OnBrowserSetLastActive(Browser* browser) {
  windowDidBecomeMain(browser);
}

void AppController::OnBrowserRemoved(Browser* browser) {
  // Both the raw browser pointer and the bridge's tab strip pointer are dropped here, before they
  // could dangle.
  if (vertical_tab_strip_browser_ == browser) {
    vertical_tab_strip_browser_ = nullptr;
  }
  if (tab_menu_bridge_ &&
      tab_menu_bridge_->tab_strip_model() == browser->tab_strip_model()) {
    tab_menu_bridge_->SetTabStripModel(nullptr);
  }
}

void AppController::OnProfileWillBeDestroyed(Profile* profile) {
  // The path is read while the profile is still alive. If it is the last profile,
  // setLastProfile(nullptr) then removes the observer, the preference callbacks and the history
  // bridge.
  bookmark_menu_bridges_.erase(profile->GetPath());
  if (profile == last_profile_) {
    setLastProfile(nullptr);
  }
}
