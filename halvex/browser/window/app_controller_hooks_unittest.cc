// The Mac application controller's hooks: with one window the product's
// main and Dock menus replace the platform's, the platform builds none of
// its Tab, Profiles, Bookmarks or History menus, the quit question is the
// shell window's and addresses from other applications go to the
// Temporary Box.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/app_controller_mac.h"
#include "chrome/browser/chrome_browser_main_mac.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/cocoa/bookmarks/bookmark_menu_bridge.h"
#include "chrome/browser/ui/cocoa/confirm_quit_panel_controller.h"
#include "chrome/browser/ui/cocoa/history_menu_bridge.h"
#include "chrome/browser/ui/cocoa/main_menu_builder.h"
#include "chrome/browser/ui/cocoa/profiles/profile_menu_controller.h"
#include "chrome/browser/ui/cocoa/tab_menu_bridge.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/profiles/profile_picker.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_main_menu.h"
#include "halvex/browser/window/test/fake_shell_links_handler.h"
#include "halvex/browser/window/test/shell_menu_test_util.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"

namespace halvex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Read from the application object at each call, so a test sees a menu that was replaced in the
// meantime.
NSMenu* MainMenu() {
  return NSApplication::sharedApplication()->mainMenu();
}

// The visible addresses in tab order; a browser without tabs gives an empty list, which the tests
// use to show that nothing was opened.
std::vector<std::string> TabUrls(Browser* browser) {
  std::vector<std::string> urls;
  for (int i = 0; i < browser->tab_strip_model()->count(); ++i) {
    urls.push_back(browser->tab_strip_model()
                       ->GetWebContentsAt(i)
                       ->GetVisibleURL()
                       .spec());
  }
  return urls;
}

// Answers the quit question as the shell window would.
class FakeQuitConfirmer : public ShellQuitWithDownloadsConfirmer {
 public:
  // Registers itself for its whole lifetime. The destructor registers null whoever is current, so
  // two of these must not overlap: the end of one would also remove the other.
  explicit FakeQuitConfirmer(std::optional<bool> answer) : answer_(answer) {
    SetShellQuitWithDownloadsConfirmer(this);
  }
  ~FakeQuitConfirmer() override { SetShellQuitWithDownloadsConfirmer(nullptr); }
  std::optional<bool> ConfirmQuitWithDownloads(int32_t count) override {
    asked.push_back(count);
    return answer_;
  }
  std::vector<int32_t> asked;

 private:
  // True keeps the application running for the downloads, false lets it quit. No value stands for
  // no shell window, which passes the question on to the platform's dialog.
  const std::optional<bool> answer_;
};

class AppControllerHooksTest : public ShellMenuTest {
 protected:
  // The main menu, the list of shown platform dialogs and the quit panel's counter live outside
  // the fixture, so each test first clears what an earlier one may have left there.
  void SetUp() override {
    ShellMenuTest::SetUp();
    ResetMacMainMenuForTesting();
    ClearPlatformDialogsShownForTesting();
    ConfirmQuitPanelController::sharedController()->ResetForTesting();
  }
  void TearDown() override {
    // The answer is static in AppController and would otherwise carry over into the next test.
    AppController::SetQuitWithDownloadsAnswerForTesting(std::nullopt);
    // The main parts go before the menus are reset and before the base class takes down the
    // profiles and browsers the controller was working with.
    main_parts_.reset();
    ResetMacMainMenuForTesting();
    ClearPlatformDialogsShownForTesting();
    ShellMenuTest::TearDown();
  }

  // The application starts: controller, main menu, "main menu exists".
  AppController* StartApplication() {
    // The returned controller comes from main_parts_, so it is good only as long as they are held;
    // a second call would replace them.
    main_parts_ = std::make_unique<ChromeBrowserMainPartsMac>();
    main_parts_->PreCreateMainMessageLoop();
    return main_parts_->app_controller();
  }

  // The addresses end in 0 to count - 1. Nothing here finishes the downloads, so they still count
  // as in progress when the quit question comes.
  void StartDownloads(Profile* profile, int count) {
    for (int i = 0; i < count; ++i) {
      content::DownloadManager::GetForBrowserContext(profile)->StartDownload(
          GURL("https://files.test/" + std::to_string(i)));
    }
  }

  // Stays null unless the test calls StartApplication; several tests build an AppController
  // themselves or use only its static methods.
  std::unique_ptr<ChromeBrowserMainPartsMac> main_parts_;
};

TEST_F(AppControllerHooksTest,
       ProductMainMenuIsInstalledBeforeMainMenuCreated) {
  AppController* controller = StartApplication();
  ASSERT_NE(MainMenu(), nullptr);
  // The expected titles come from the source itself, so the test checks their number and order
  // without repeating the product's wording.
  std::vector<std::u16string> titles;
  for (const ShellTopMenu& top : GetShellMainMenuSource()->TopMenus()) {
    titles.push_back(top.title);
  }
  EXPECT_EQ(MainMenu()->itemTitles(), titles);
  // The Edit menu is the platform's own.
  ASSERT_TRUE(MainMenu()->itemWithTag(chrome::kEditMenuTag));
  EXPECT_EQ(MainMenu()->itemWithTag(chrome::kEditMenuTag)->title(), u"Edit");
  EXPECT_EQ(GetInstalledMacMainMenuSource(), GetShellMainMenuSource());
  EXPECT_TRUE(controller->main_menu_created());
  // The platform's Profiles menu is neither set up nor looked for.
  EXPECT_EQ(controller->profile_menu_controller(), nullptr);

  // A top menu about to open is filled from the source.
  NSMenu* file = MainMenu()->itemAtIndex(1)->submenu();
  // Nothing opens the menu on screen in a test, so the notice is given by hand. The menu at index
  // 1 is the one the source knows as "file".
  file->menuWillOpen();
  EXPECT_EQ(
      file->numberOfItems(),
      static_cast<int>(GetShellMainMenuSource()->MenuItems("file").size()));
}

TEST_F(AppControllerHooksTest, FeatureOffKeepsThePlatformsMainMenu) {
  // The override has to come before StartApplication, since the choice between the two main menus
  // is made while the application starts.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kHalvexOneWindow);
  GetProfile("Default");
  AppController* controller = StartApplication();
  EXPECT_EQ(GetInstalledMacMainMenuSource(), nullptr);
  ASSERT_NE(MainMenu()->itemWithTag(IDC_PROFILE_MAIN_MENU), nullptr);
  // A freshly built platform menu is the reference, so the comparison holds whatever titles the
  // platform uses.
  EXPECT_EQ(MainMenu()->itemTitles(), chrome::BuildMainMenu()->itemTitles());
  ASSERT_NE(controller->profile_menu_controller(), nullptr);
  NSMenuItem* profiles = MainMenu()->itemWithTag(IDC_PROFILE_MAIN_MENU);
  EXPECT_FALSE(profiles->isHidden());
  EXPECT_EQ(profiles->submenu()->numberOfItems(), 1);
}

TEST_F(AppControllerHooksTest, DockMenuIsTheProductsOnceItsMainMenuExists) {
  // The space is made before the menu is asked for, so that the menu has an item for it.
  AddSpace(u"Work");
  // Built directly because StartApplication would install the main menu as well and leave no
  // moment without one to check.
  AppController controller;
  // Before the product's main menu: no menu of the application's own.
  EXPECT_FALSE(controller.applicationDockMenu());
  InstallShellMainMenu();
  mac::Strong<NSMenu> dock = controller.applicationDockMenu();
  ASSERT_TRUE(dock);
  EXPECT_EQ(dock->title(), u"");
  EXPECT_TRUE(dock->autoenablesItems());
  // The Dock menu reports a separator as "-", so separators in the source are translated to the
  // same mark before the lists are compared.
  std::vector<std::u16string> titles;
  for (const ShellMenuEntry& entry :
       GetShellMainMenuSource()->MenuItems("dock")) {
    titles.push_back(entry.kind == ShellMenuEntry::kSeparator ? u"-"
                                                              : entry.title);
  }
  EXPECT_EQ(dock->itemTitles(), titles);
  ASSERT_NE(dock->itemWithTitle(u"Work"), nullptr);

  // Choosing the space in the Dock's menu switches the focused window to it.
  AddFocusedWindow();
  // The menu is asked for again now that a window has the focus, and the position of the item is
  // taken from this new menu, the one the action is performed on.
  dock = controller.applicationDockMenu();
  const std::vector<std::u16string> items = dock->itemTitles();
  // The index is the distance from the first title to "Work". Were the title absent, find would
  // give the end and the index would be one past the last item.
  dock->performActionForItemAtIndex(static_cast<int>(
      std::find(items.begin(), items.end(), u"Work") - items.begin()));
  // Looks for this one call among those recorded, so other calls made when the window was added or
  // focused do no harm.
  EXPECT_THAT(windows_.calls(),
              testing::Contains("Window#1.SwitchToSpace(" +
                                library_->spaces()[0].id + ")"));
}

TEST_F(AppControllerHooksTest, PlatformDockMenuWithTheFeatureOff) {
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kHalvexOneWindow);
  AppController controller;
  // The product's menu is installed on purpose: with the feature off, its presence alone must not
  // bring it into the Dock.
  InstallShellMainMenu();
  struct Case {
    const char* name;
    std::vector<std::string> profiles;
    // 0 leaves private windows available. 1 turns them off, and the item for a guest window then
    // stands where the incognito item was.
    int incognito_availability;
    std::vector<std::u16string> items;
  };
  const Case cases[] = {
      {"one profile", {"Default"}, 0, {u"New Window", u"New Incognito Window"}},
      {"private windows disabled",
       {"Default"},
       1,
       {u"New Window", u"New Guest Window"}},
      {"three profiles",
       {"Default", "Profile 1", "Profile 2"},
       0,
       {u"Person 1", u"Person 2", u"Person 3", u"-", u"New Window",
        u"New Incognito Window"}},
  };
  // The profiles made in one round are still there in the next, so the case with three profiles
  // has to come last; placed earlier, it would add names to the lists of the others.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    for (const std::string& folder : test.profiles) {
      GetProfile(folder);
    }
    Profile* profile = GetProfile("Default");
    controller.setLastProfile(profile);
    // The last profile's preference is watched.
    profile->GetPrefs()->SetInteger(prefs::kIncognitoModeAvailability,
                                    test.incognito_availability);
    // The names of the profiles and a separator come above the window items only in the case with
    // several profiles; a single profile is not listed.
    EXPECT_EQ(controller.applicationDockMenu()->itemTitles(), test.items);
  }
}

TEST_F(AppControllerHooksTest, MainWindowChangesTouchNoPlatformMenus) {
  StartApplication();
  AppController* controller = AppController::sharedController();
  Browser* work = CreateBrowser("Default");
  Browser* home = CreateBrowser("Profile 1");
  // Index -1 appends the tab, and true brings it to the front.
  chrome::AddTabAt(work, GURL("https://work.test/"), -1, true);
  // The first top item and its submenu are remembered by pointer, so a menu that was rebuilt with
  // the same titles would still be noticed.
  NSMenuItem* first_top = MainMenu()->itemAtIndex(0);
  NSMenu* first_submenu = first_top->submenu();
  const std::vector<std::u16string> titles = MainMenu()->itemTitles();

  // The first browser comes twice, to cover the return to a profile seen before as well as the
  // first switch to each of the two.
  for (Browser* browser : {work, home, work}) {
    controller->windowDidBecomeMain(browser);
    // The last profile is still remembered.
    EXPECT_EQ(controller->lastProfile(), browser->profile());
  }
  // The bridges are null or count zero, which says more than unchanged titles do: the platform's
  // menus were not even set up behind the product's.
  EXPECT_EQ(controller->tab_menu_bridge(), nullptr);
  EXPECT_EQ(controller->vertical_tab_strip_browser(), nullptr);
  EXPECT_EQ(controller->history_menu_bridge(), nullptr);
  EXPECT_EQ(controller->bookmark_menu_bridge_count(), 0u);
  EXPECT_EQ(MainMenu()->itemTitles(), titles);
  EXPECT_EQ(MainMenu()->itemAtIndex(0), first_top);
  EXPECT_EQ(first_top->submenu(), first_submenu);
  // The window items still follow the last profile.
  home->profile()->GetPrefs()->SetInteger(prefs::kIncognitoModeAvailability, 0);
  controller->windowDidBecomeMain(home);
  EXPECT_TRUE(controller->incognito_window_allowed());
  // Changed without another windowDidBecomeMain, so the controller has to learn of it by watching
  // the preference of the profile it follows.
  home->profile()->GetPrefs()->SetInteger(prefs::kIncognitoModeAvailability, 1);
  EXPECT_FALSE(controller->incognito_window_allowed());
}

TEST_F(AppControllerHooksTest,
       PlatformMenusFollowTheMainWindowWithTheFeatureOff) {
  // In force before the start, so that the platform's menus are built and the bridges have
  // something to fill.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kHalvexOneWindow);
  AppController* controller = StartApplication();
  Browser* work = CreateBrowser("Default");
  chrome::AddTabAt(work, GURL("https://work.test/"), -1, true);
  // The popup differs from the first browser in both type and profile, so one activation tests the
  // Tab menu, which depends on the type, and the history and bookmark menus, which depend on the
  // profile.
  Browser* popup = Browser::Create(Browser::CreateParams(
      Browser::TYPE_POPUP, GetProfile("Profile 1"), true));
  popup->window()->Show();

  controller->windowDidBecomeMain(work);
  ASSERT_NE(controller->tab_menu_bridge(), nullptr);
  EXPECT_EQ(controller->tab_menu_bridge()->tab_strip_model(),
            work->tab_strip_model());
  EXPECT_EQ(controller->vertical_tab_strip_browser(), work);
  ASSERT_NE(controller->history_menu_bridge(), nullptr);
  EXPECT_EQ(controller->history_menu_bridge()->profile(), work->profile());
  ASSERT_NE(controller->bookmark_menu_bridge(work->profile()), nullptr);
  NSMenu* tab_menu = MainMenu()->itemWithTag(IDC_TAB_MENU)->submenu();
  // The browser's only tab is the last item of the Tab menu. Detaching the menu takes that item
  // away, hence the tab_items - 1 below.
  EXPECT_EQ(tab_menu->itemTitles().back(),
            work->tab_strip_model()->GetWebContentsAt(0)->GetTitle());

  // A browser of another type detaches the Tab menu; the new last profile
  // gets its own menus, the previous history menu is torn down. A browser
  // that becomes the active one has its window made the main window.
  const int tab_items = tab_menu->numberOfItems();
  BrowserList::SetLastActive(popup);
  EXPECT_EQ(controller->tab_menu_bridge()->tab_strip_model(), nullptr);
  EXPECT_EQ(tab_menu->numberOfItems(), tab_items - 1);
  EXPECT_EQ(controller->vertical_tab_strip_browser(), nullptr);
  EXPECT_EQ(controller->history_menu_bridge()->profile(), popup->profile());
  // One for each of the two profiles: bookmark bridges are kept when the profile changes, unlike
  // the history bridge, of which there is only the current one.
  EXPECT_EQ(controller->bookmark_menu_bridge_count(), 2u);
}

TEST_F(AppControllerHooksTest, SwitchingTheFeatureOnTearsDownTheHistoryMenu) {
  // Both are declared outside the block because they are used after the override has ended.
  AppController* controller = nullptr;
  NSMenu* bookmarks = nullptr;
  {
    // When this override goes out of scope the feature is on again, while the controller and the
    // bridges it made live on. That is the mixed state the rest of the test is about.
    base::test::ScopedFeatureList off;
    off.InitAndDisableFeature(kHalvexOneWindow);
    controller = StartApplication();
    controller->windowDidBecomeMain(CreateBrowser("Default"));
    ASSERT_NE(controller->history_menu_bridge(), nullptr);
    bookmarks = MainMenu()->itemWithTag(IDC_BOOKMARKS_MENU)->submenu();
  }
  Browser* other = CreateBrowser("Profile 1");
  controller->windowDidBecomeMain(other);
  EXPECT_EQ(controller->history_menu_bridge(), nullptr);
  EXPECT_EQ(controller->bookmark_menu_bridge(other->profile()), nullptr);
  // The same submenu object as before: the Bookmarks menu keeps its place although the new profile
  // gets no bridge to fill it.
  EXPECT_EQ(MainMenu()->itemWithTag(IDC_BOOKMARKS_MENU)->submenu(), bookmarks);
  // A Tab menu bridge made while the feature was off is detached.
  ASSERT_NE(controller->tab_menu_bridge(), nullptr);
  EXPECT_EQ(controller->tab_menu_bridge()->tab_strip_model(), nullptr);
}

TEST_F(AppControllerHooksTest, QuitWithDownloadsAsksTheShellWindow) {
  // One controller serves all the cases, so what they change outside it, such as dialogs, panel
  // counter and answers, is set anew in each round.
  AppController controller;
  struct Case {
    const char* name;
    bool feature_on;
    std::optional<bool> shell_answer;
    // The answer of the platform's dialog: true waits for the downloads, false quits. With no
    // value a dialog that is shown ends in quitting, as in "feature off".
    std::optional<bool> platform_wait;
    bool quits;
    bool platform_asked;
    // Only waiting on the shell window's answer cancels the quit panel; waiting on the platform's
    // answer leaves the counter at 0.
    int panel_cancels;
  };
  // In "keep running" the shell window answers true, so the result is false, no platform dialog is
  // shown and the panel is cancelled once. "No shell window, platform waits" ends in the same
  // false, but by way of the platform's dialog and without touching the panel.
  const Case cases[] = {
      {"keep running", true, true, std::nullopt, false, false, 1},
      {"quit", true, false, std::nullopt, true, false, 0},
      {"no shell window, platform quits", true, std::nullopt, false, true, true,
       0},
      {"no shell window, platform waits", true, std::nullopt, true, false, true,
       0},
      {"feature off", false, true, std::nullopt, true, true, 0},
  };
  Profile* profile = GetProfile("Default");
  // These two downloads last through all the cases; the count of 2 and the input "downloads=2"
  // come from them.
  StartDownloads(profile, 2);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    base::test::ScopedFeatureList features;
    if (test.feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    ClearPlatformDialogsShownForTesting();
    ConfirmQuitPanelController::sharedController()->ResetForTesting();
    AppController::SetQuitWithDownloadsAnswerForTesting(test.platform_wait);
    // Made after the feature is set and gone at the end of the round, so each case has its own
    // answer and its own list of questions.
    FakeQuitConfirmer confirmer(test.shell_answer);
    EXPECT_EQ(controller.shouldQuitWithInProgressDownloads(), test.quits);
    // With the feature on the shell window is asked once, even when it then gives no answer. In
    // "feature off" an answer is ready, but the question must not reach it.
    EXPECT_EQ(confirmer.asked, test.feature_on ? std::vector<int32_t>{2}
                                               : std::vector<int32_t>{});
    if (test.platform_asked) {
      ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
      EXPECT_EQ(GetPlatformDialogsShown()[0].dialog,
                "DownloadsQuitConfirmation");
      EXPECT_THAT(GetPlatformDialogsShown()[0].inputs,
                  ElementsAre("downloads=2"));
    } else {
      EXPECT_THAT(GetPlatformDialogsShown(), IsEmpty());
    }
    EXPECT_EQ(ConfirmQuitPanelController::sharedController()->cancel_count(),
              test.panel_cancels);
  }
  // Waiting for the downloads opened the downloads page for the profile.
  ASSERT_EQ(BrowserList::GetInstance()->size(), 1u);
  // Two cases end in waiting, one through each dialog, yet a single browser with a single
  // downloads tab is left.
  EXPECT_THAT(TabUrls(BrowserList::GetInstance()->get(0)),
              ElementsAre(testing::EndsWith("://downloads/")));
}

TEST_F(AppControllerHooksTest, QuitWithoutDownloadsAsksNobody) {
  AppController controller;
  GetProfile("Default");
  // This one would say to keep running, so the true result below cannot have come from it.
  FakeQuitConfirmer confirmer(true);
  EXPECT_TRUE(controller.shouldQuitWithInProgressDownloads());
  EXPECT_THAT(confirmer.asked, IsEmpty());
  EXPECT_THAT(GetPlatformDialogsShown(), IsEmpty());
  // Downloads of the private profile count too.
  StartDownloads(GetProfile("Default")->GetPrimaryOTRProfile(true), 3);
  // The same confirmer is asked now: the 3 private downloads are counted, and its answer of true
  // becomes a refusal to quit.
  EXPECT_FALSE(controller.shouldQuitWithInProgressDownloads());
  EXPECT_THAT(confirmer.asked, ElementsAre(3));
}

TEST_F(AppControllerHooksTest, AddressesFromOtherApplicationsGoToTheBox) {
  Profile* profile = GetProfile("Default");
  FakeShellLinksHandler links;
  const std::vector<GURL> urls{GURL("https://a.test/"),
                               GURL("https://b.test/")};

  // No shell window: a browser is made for one; the addresses are queued.
  AppController::OpenUrlsCallback(urls, profile);
  // One call makes one batch, with the addresses in the order they were given.
  ASSERT_EQ(links.queued().size(), 1u);
  EXPECT_EQ(links.queued()[0], urls);
  ASSERT_EQ(BrowserList::GetInstance()->size(), 1u);
  // The browser has no tab: it only provides a window, and the addresses stay in the queue and are
  // not opened twice.
  EXPECT_THAT(TabUrls(BrowserList::GetInstance()->get(0)), IsEmpty());

  // With a shell window no browser is made.
  links.has_shell_window = true;
  AppController::OpenUrlsCallback(urls, profile);
  EXPECT_EQ(links.queued().size(), 2u);
  EXPECT_EQ(BrowserList::GetInstance()->size(), 1u);

  // Bad addresses: invalid and script ones are dropped, nothing runs in an
  // open page, 10,000 are queued whole.
  AppController::OpenUrlsCallback({GURL(), GURL("javascript:alert(1)")},
                                  profile);
  // All the addresses of that call were dropped, and an empty batch is not queued, so the count
  // stays at 2.
  EXPECT_EQ(links.queued().size(), 2u);
  EXPECT_THAT(TabUrls(BrowserList::GetInstance()->get(0)), IsEmpty());
  // File and data addresses are let through, unlike the script one above, and equal addresses are
  // not merged.
  std::vector<GURL> many(10000, GURL("file:///tmp/a.txt"));
  many.push_back(GURL("data:text/plain,hi"));
  AppController::OpenUrlsCallback(many, profile);
  // The 10,000 file addresses and the one data address, together in a single batch.
  EXPECT_EQ(links.queued().back().size(), 10001u);
  EXPECT_EQ(BrowserList::GetInstance()->size(), 1u);
}

TEST_F(AppControllerHooksTest, AddressesOpenAsTabsWithoutTheFeature) {
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kHalvexOneWindow);
  // Present although the feature is off, so that an address sent to the shell window by mistake
  // would show up in its queue.
  FakeShellLinksHandler links;
  Profile* profile = GetProfile("Default");
  // No browser: one is made for the addresses.
  AppController::OpenUrlsCallback({GURL("https://a.test/")}, profile);
  ASSERT_EQ(BrowserList::GetInstance()->size(), 1u);
  Browser* browser = BrowserList::GetInstance()->get(0);
  EXPECT_THAT(TabUrls(browser), ElementsAre("https://a.test/"));

  // A lone new-tab page gives way to the addresses; scripts never run.
  Browser* fresh = CreateBrowser("Default");
  chrome::AddTabAt(fresh, GURL("chrome://newtab/"), -1, true);
  // Both browsers have the same profile, so the fresh one must be the last active for the
  // addresses to go there and not to the first.
  BrowserList::SetLastActive(fresh);
  AppController::OpenUrlsCallback(
      {GURL("javascript:alert(1)"), GURL("https://b.test/"), GURL("%%")},
      profile);
  // Of the three addresses only one is left: the script and the unparsable "%%" are dropped. It
  // takes the place of the new-tab page, so there is one tab and not two.
  EXPECT_THAT(TabUrls(fresh), ElementsAre("https://b.test/"));
  EXPECT_THAT(TabUrls(browser), ElementsAre("https://a.test/"));
  EXPECT_THAT(links.queued(), IsEmpty());

  // openUrls takes the last used profile.
  AppController controller;
  controller.openUrls({GURL("https://c.test/")});
  // The page now in the tab is no new-tab page, so the next address is added after it and replaces
  // nothing.
  EXPECT_THAT(TabUrls(fresh),
              ElementsAre("https://b.test/", "https://c.test/"));
}

// The launch at the process start asks whether the profile picker opens
// instead: with one window never on account of the start-up preference,
// still when the availability preference forces it.
TEST_F(AppControllerHooksTest, ProfilePickerAtLaunch) {
  // Registered first because each round below sets these preferences in the local state.
  ProfilePicker::RegisterLocalStatePrefs(local_state_.registry());
  Profile* last_used = GetProfile("Default");
  // The further profiles give the picker something to choose from.
  GetProfile("Profile 1");
  GetProfile("Profile 2");
  last_used->GetPrefs()->SetInteger(prefs::kRestoreOnStartup, 5);
  struct Case {
    const char* name;
    bool feature_on;
    // 0 leaves the choice to the other preference, 1 rules the picker out and 2 forces it.
    int availability;
    bool show_on_startup;
    bool picker;
  };
  // The first and the fourth case have equal preferences and differ only in the feature, so it
  // alone explains why the picker stays away in one and opens in the other.
  const Case cases[] = {
      {"one window, asked to show", true, 0, true, false},
      {"one window, forced", true, 2, true, true},
      {"one window, disabled", true, 1, true, false},
      {"feature off, asked to show", false, 0, true, true},
      {"feature off, not asked", false, 0, false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    base::test::ScopedFeatureList features;
    if (test.feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    local_state_.SetInteger(prefs::kBrowserProfilePickerAvailabilityOnStartup,
                            test.availability);
    local_state_.SetBoolean(prefs::kBrowserShowProfilePickerOnStartup,
                            test.show_on_startup);
    ClearPlatformDialogsShownForTesting();
    // Without any switches, so that only the preferences and the feature decide.
    base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
    StartupBrowserCreator::LaunchBrowserForLastProfiles(
        command_line, user_data_dir(), last_used, {last_used});
    // Runs the tasks the launch may have posted before its outcome is checked.
    task_environment_.RunUntilIdle();
    if (test.picker) {
      ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
      EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, "ProfilePicker");
      // The picker comes instead of a browser window, not in addition to one.
      EXPECT_TRUE(BrowserList::GetInstance()->empty());
    } else {
      EXPECT_THAT(GetPlatformDialogsShown(), IsEmpty());
      ASSERT_EQ(BrowserList::GetInstance()->size(), 1u);
      EXPECT_EQ(BrowserList::GetInstance()->get(0)->profile(), last_used);
    }
    // Each round expects either no browser or exactly one, so those of this round are closed, and
    // the work that follows is run, before the next begins.
    chrome::CloseAllBrowsers();
    task_environment_.RunUntilIdle();
  }
}

}  // namespace
}  // namespace halvex
