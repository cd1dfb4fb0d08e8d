// The window, page and tab routing hooks inside the platform, with the
// shell window's fakes answering: one table of every hooked call with the
// feature on and off, then the hooks' own cases.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/metrics/user_metrics.h"
#include "base/test/scoped_feature_list.h"
#include "base/values.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/extensions/api/tabs/windows_create_function.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/media/webrtc/tab_desktop_media_list.h"
#include "chrome/browser/printing/background_printing_manager.h"
#include "chrome/browser/profiles/profile_destroyer.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/plain_browser_window.h"
#include "chrome/browser/ui/status_bubble.h"
#include "chrome/browser/ui/tabs/tab_list_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/unload_controller.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_routing.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "ui/events/event.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// The answer of windows.create with the feature on when the requested type is neither popup nor
// panel. The tests compare the whole text.
constexpr char kNoBrowserWindowsError[] =
    "Halvex does not support creating browser windows.";

// "main shell", "popup shell" or "plain".
std::string WindowKind(Browser* browser) {
  // Null for a browser that kept the platform's own window, which is how the tests tell whether
  // the shell window took the browser.
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  if (!adapter) {
    return "plain";
  }
  return adapter->IsInPopupWindow() ? "popup shell" : "main shell";
}

// The defaults describe a click in a page: started by the renderer and with a user gesture. A test
// turns one of them off to show that the hook needs both.
content::OpenURLParams PageRequest(const std::string& name,
                                   WindowOpenDisposition disposition,
                                   bool renderer_initiated = true,
                                   bool user_gesture = true) {
  content::OpenURLParams params(TabUrl(name), disposition, renderer_initiated);
  params.user_gesture = user_gesture;
  return params;
}

// The cast is unchecked, so this may be used only with windows whose bubbles are PlainStatusBubble
// objects. Both the platform's window and the fake shell window qualify here.
std::string BubbleUrl(StatusBubble* bubble) {
  return static_cast<PlainStatusBubble*>(bubble)->url().spec();
}

// Adds helpers to the shared fixture. The cases of one test use the same profile, routing fake and
// clock, so what a case leaves behind has to be undone before the next one.
class RoutingHooksTest : public ShellTabTest {
 protected:
  // The list belongs to the profile and outlives the browsers. Tests with several cases therefore
  // clear it or compare it with an earlier state.
  sessions::TabRestoreService* tab_restore() {
    return TabRestoreServiceFactory::GetForProfile(&profile_);
  }

  // Consumes the arguments, so a caller that runs the same case twice has to build them again.
  extensions::WindowsCreateFunction::Response CreateWindow(
      base::Value::List args) {
    return extensions::WindowsCreateFunction(&profile_, std::move(args)).Run();
  }

  // A browser of |names| whose active tab and the tab after it form a
  // split; the second half is the last tab.
  Browser* CreateSplitBrowser() {
    Browser* browser = CreateBrowserWithTabs("ab");
    TabStripModel* tabs = browser->tab_strip_model();
    // A new browser has its last tab active, "a b*". The first tab must be activated before the
    // split is made, or tab 1 would be asked to pair with itself.
    tabs->ActivateTabAt(0);
    EXPECT_NE(0, tabs->AddToNewSplit(1));
    return browser;
  }

  void CloseEverything() {
    chrome::CloseAllBrowsers();
    // Runs the tasks that closing posted before the log is cleared, so that late calls do not show
    // up in the next case. The routing fake's answers, such as box_page_commands, are not reset
    // here.
    task_environment_.RunUntilIdle();
    routing_.ClearCalls();
    SetShellDragMode(false);
  }
};

// Every hooked platform call, with the feature on (the shell window's
// fakes answer) and off (the platform's own result).
TEST_F(RoutingHooksTest, EveryHookInBothFeatureStates) {
  // run sets up its own browsers, makes the platform call and returns the outcome as text. It is
  // called once per feature state, so it must not depend on what an earlier run left open.
  struct Row {
    const char* hook;
    std::function<std::string()> run;
    std::string on;
    std::string off;
  };
  // Tab strips are written as Describe() prints them: names in strip order, "*" after the active
  // tab and "P" for a placeholder. For example, "a b*" is two tabs with the second active.
  const std::vector<Row> rows = {
      {"window factory, normal browser",
       [&] { return WindowKind(CreateBrowser()); }, "main shell", "plain"},
      {"window factory, popup browser",
       [&] { return WindowKind(CreateBrowser(Browser::TYPE_POPUP)); },
       "popup shell", "plain"},
      {"window factory, DevTools browser",
       [&] { return WindowKind(CreateBrowser(Browser::TYPE_DEVTOOLS)); },
       "plain", "plain"},
      {"windows.create of a normal window",
       [&] {
         // A normal window is refused with the feature on, so the row yields the error text. The
         // browser is read only on success.
         base::Value::List args;
         args.Append(base::Value::Dict().Set("type", "normal"));
         auto response = CreateWindow(std::move(args));
         return response.success ? WindowKind(response.browser)
                                 : response.error;
       },
       kNoBrowserWindowsError, "plain"},
      {"windows.create of a popup",
       [&] {
         // The same call with type "popup" passes in both states. Only the kind of window it ends
         // up in differs.
         base::Value::List args;
         args.Append(base::Value::Dict().Set("type", "popup"));
         auto response = CreateWindow(std::move(args));
         return response.success ? WindowKind(response.browser)
                                 : response.error;
       },
       "popup shell", "plain"},
      {"last private browser removed while a download runs",
       [&] {
         // The second argument makes the browser private, so closing it removes the last browser
         // of the off-the-record profile.
         Browser* browser = CreateBrowser(Browser::TYPE_NORMAL, true);
         content::DownloadManager::GetForBrowserContext(browser->profile())
             ->StartDownload(TabUrl("file"));
         browser->window()->Close();
         // Longer than the one-second delay before a private profile is destroyed, so "kept" means
         // the profile was held and not merely still waiting.
         task_environment_.FastForwardBy(base::Seconds(2));
         return std::string(profile_.HasPrimaryOTRProfile() ? "kept"
                                                            : "destroyed");
       },
       "kept", "destroyed"},
      {"back command while the box page is shown",
       [&] {
         // Makes the fake answer the back command. The new tab has no history, so the platform
         // alone has the command disabled, which is the result with the feature off.
         routing_.box_page_commands = {IDC_BACK};
         Browser* browser = CreateBrowserWithTabs("a");
         const bool done =
             browser->command_controller()->ExecuteCommand(IDC_BACK);
         // CloseEverything() leaves this set alone, so it is emptied here to keep the fake from
         // answering back in later rows.
         routing_.box_page_commands.clear();
         return std::string(done ? "executed" : "disabled");
       },
       "executed", "disabled"},
      {"close-tab command on the last tab",
       [&] {
         Browser* browser = CreateBrowserWithTabs("a");
         chrome::CloseTab(browser);
         // Lets the close finish before the browser list is read. With the feature on the window
         // survives with a lone placeholder, "P*"; with it off the browser is gone.
         task_environment_.RunUntilIdle();
         return BrowserList::GetInstance()->empty()
                    ? std::string("closed")
                    : Describe(browser->tab_strip_model());
       },
       "P*", "closed"},
      {"closing a window of three tabs",
       [&] {
         // Entries of earlier rows are still in the list, so the row looks for growth and not for
         // an empty list. This works only while the list is below its maximum size.
         const size_t before = tab_restore()->entries().size();
         CreateBrowserWithTabs("abc")->window()->Close();
         if (tab_restore()->entries().size() == before) {
           return std::string("no entry");
         }
         // The newest entry is at the front. Its type tells whether the three tabs were stored
         // together as a window.
         return std::string(tab_restore()->entries().front()->type ==
                                    sessions::tab_restore::WINDOW
                                ? "window entry"
                                : "tab entry");
       },
       "no entry", "window entry"},
      {"keeping a window whose downloads run",
       [&] {
         Browser* browser = CreateBrowserWithTabs("a");
         content::DownloadManager::GetForBrowserContext(&profile_)
             ->StartDownload(TabUrl("file"));
         // Starts as true, so "stays" can appear only if the callback really ran with false.
         bool closes = true;
         browser->unload_controller()->CanCloseWithInProgressDownloads(
             base::BindOnce([](bool* out, bool close) { *out = close; },
                            &closes));
         // False means that the user keeps the window. The platform then opens a downloads page,
         // "a downloads*", which the hook suppresses.
         browser->unload_controller()->OnCloseConfirmationResult(false);
         return std::string(closes ? "closes" : "stays") + " " +
                Describe(browser->tab_strip_model());
       },
       "stays a*", "stays a downloads*"},
      {"a page's new window with a user gesture",
       [&] {
         Browser* browser = CreateBrowserWithTabs("a");
         content::WebContents* opened = browser->OpenURLFromTab(
             browser->tab_strip_model()->GetActiveWebContents(),
             PageRequest("n", WindowOpenDisposition::NEW_WINDOW));
         // No returned page is read as "box" here. With the feature off the platform opens a
         // second browser, giving "2 browsers".
         return opened ? std::to_string(BrowserList::GetInstance()->size()) +
                             " browsers"
                       : std::string("box");
       },
       "box", "2 browsers"},
      {"a Temporary Box page asks to come forward",
       [&] {
         Browser* browser = CreateBrowserWithTabs("ab");
         content::WebContents* box =
             browser->tab_strip_model()->GetWebContentsAt(0);
         // Tab a goes into the box while b is active, so a change of the active tab can come only
         // from the call below.
         SetTabInBox(box, true);
         browser->ActivateContents(box);
         // The call count shows who answered. With the feature on the strip stays "a b*" after one
         // routing call; with it off the platform activates a and the log stays empty.
         return Describe(browser->tab_strip_model()) + " " +
                std::to_string(routing_.calls().size()) + " calls";
       },
       "a b* 1 calls", "a* b 0 calls"},
      {"a page closes itself as the last tab",
       [&] {
         Browser* browser = CreateBrowserWithTabs("a");
         // The page asks for its own closing, a different way in than the close-tab command, yet
         // the last tab is again replaced by a placeholder.
         browser->CloseContents(
             browser->tab_strip_model()->GetActiveWebContents());
         task_environment_.RunUntilIdle();
         return BrowserList::GetInstance()->empty()
                    ? std::string("closed")
                    : Describe(browser->tab_strip_model());
       },
       "P*", "closed"},
      {"hovering a link in the split's second page",
       [&] {
         Browser* browser = CreateSplitBrowser();
         browser->UpdateTargetURL(
             browser->tab_strip_model()->GetWebContentsAt(1), TabUrl("link"));
         std::vector<StatusBubble*> bubbles =
             browser->window()->GetStatusBubbles();
         // Each bubble is bracketed even when empty, so the text also shows how many there are:
         // one filled bubble for the shell window, an empty and a filled one for the platform's
         // split.
         std::string shown;
         for (StatusBubble* bubble : bubbles) {
           shown += "[" + BubbleUrl(bubble) + "]";
         }
         return shown;
       },
       "[https://link.test/]", "[][https://link.test/]"},
      {"the pointer moves over the split's second page",
       [&] {
         Browser* browser = CreateSplitBrowser();
         browser->ContentsMouseEvent(
             browser->tab_strip_model()->GetWebContentsAt(1),
             ui::Event(ui::EventType::kMouseMoved));
         // One digit per bubble, giving its count of moves. "0" is the shell window's single
         // bubble, which was told of none; "01" is the platform's pair, where only the second
         // page's bubble counted the move.
         std::string moves;
         for (StatusBubble* bubble : browser->window()->GetStatusBubbles()) {
           moves += std::to_string(
               static_cast<PlainStatusBubble*>(bubble)->mouse_moves());
         }
         return moves;
       },
       "0", "01"},
      {"closing the active tab of a space",
       [&] {
         // Tabs a and c share space s1 and b is in s2. Closing a picks c, the next tab of the same
         // space, with the feature on, and its neighbour b with it off.
         Browser* browser = CreateBrowser();
         AddTab(browser, "a", false, "s1");
         AddTab(browser, "b", false, "s2");
         AddTab(browser, "c", false, "s1");
         TabStripModel* tabs = browser->tab_strip_model();
         tabs->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
         return Describe(tabs);
       },
       "b c*", "b* c"},
      {"DevTools reveals a Temporary Box page",
       [&] {
         Browser* browser = CreateBrowserWithTabs("ab");
         content::WebContents* box =
             browser->tab_strip_model()->GetWebContentsAt(0);
         // The page has to be in the box for this row, since DevTools does bring an ordinary tab
         // forward with the feature on.
         SetTabInBox(box, true);
         DevToolsWindow(box).ActivateInspectedTab();
         return Describe(browser->tab_strip_model());
       },
       "a b*", "a* b"},
      {"the tab-sharing list",
       [&] {
         // The placeholder sits between two real tabs and is left out in both states. The hosts
         // are joined without a separator, hence "a.testb.test".
         CreateBrowserWithTabs("aPb");
         TabDesktopMediaList list(&profile_);
         list.Refresh();
         std::string names;
         for (int i = 0; i < list.GetSourceCount(); ++i) {
           names += list.GetSource(i).url.host();
         }
         return names;
       },
       "a.testb.test", "a.testb.test"},
      {"the tab list's count",
       [&] {
         // The same three tabs as in the row above, but here the placeholder is left out only with
         // the feature on: 2 against 3.
         return std::to_string(CreateBrowserWithTabs("aPb")
                                   ->GetTabListInterface()
                                   ->GetTabCount());
       },
       "2", "3"},
  };
  for (const Row& row : rows) {
    for (bool feature_on : {true, false}) {
      SCOPED_TRACE(std::string(row.hook) + (feature_on ? ", on" : ", off"));
      // Initialised only for the off state, so the on state relies on the feature being enabled
      // already. It is destroyed after CloseEverything(), so the browsers close in the state they
      // were created in.
      base::test::ScopedFeatureList features;
      if (!feature_on) {
        features.InitAndDisableFeature(kHalvexOneWindow);
      }
      EXPECT_EQ(feature_on ? row.on : row.off, row.run());
      CloseEverything();
    }
  }
}

TEST_F(RoutingHooksTest, WindowFactoryAsksTheShellWindowByType) {
  struct Case {
    Browser::Type type;
    const char* kind;
  } cases[] = {
      {Browser::TYPE_NORMAL, "main shell"},
      {Browser::TYPE_POPUP, "popup shell"},
      {Browser::TYPE_APP_POPUP, "popup shell"},
      {Browser::TYPE_APP, "plain"},
      {Browser::TYPE_DEVTOOLS, "plain"},
      {Browser::TYPE_PICTURE_IN_PICTURE, "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The browsers stay open through the loop, and the adopted list is counted once after it.
    Browser* browser = CreateBrowser(c.type);
    EXPECT_EQ(c.kind, WindowKind(browser));
    // The window the platform keeps is the adapter itself.
    EXPECT_EQ(std::string(c.kind) != "plain",
              browser->window() == ShellBrowserWindow::FromBrowser(browser));
  }
  // Normal, popup and app popup. The other three types were not handed to the shell window.
  EXPECT_EQ(3u, shell_windows_->adopted().size());

  // Without a shell window every browser keeps the platform's window.
  shell_windows_.reset();
  EXPECT_EQ("plain", WindowKind(CreateBrowser()));
}

TEST_F(RoutingHooksTest, WindowsCreateAcceptsOnlyPopupsAndPanels) {
  // args is a function because the call consumes its list and each case runs twice. on and off are
  // either an error text or the browser's kind, with the number of tabs added when there is more
  // than one.
  struct Case {
    const char* label;
    std::function<base::Value::List()> args;
    const char* on;
    const char* off;
  } cases[] = {
      {"no arguments", [] { return base::Value::List(); },
       kNoBrowserWindowsError, "normal"},
      {"null creation data",
       [] { return base::Value::List().Append(base::Value()); },
       kNoBrowserWindowsError, "normal"},
      {"no type",
       [] { return base::Value::List().Append(base::Value::Dict()); },
       kNoBrowserWindowsError, "normal"},
      {"normal",
       [] {
         // Missing arguments, null data and a missing type behave like this explicit "normal":
         // refused with the feature on, a normal browser with it off.
         return base::Value::List().Append(
             base::Value::Dict().Set("type", "normal"));
       },
       kNoBrowserWindowsError, "normal"},
      {"popup",
       [] {
         return base::Value::List().Append(base::Value::Dict()
                                               .Set("type", "popup")
                                               .Set("url", "https://p.test/"));
       },
       "popup", "popup"},
      {"panel",
       [] {
         return base::Value::List().Append(
             base::Value::Dict().Set("type", "panel"));
       },
       "popup", "popup"},
      {"a type in another case",
       [] {
         // The type is compared with case. With the feature on the product's refusal comes before
         // the platform's complaint about the value, so the two states give different errors.
         return base::Value::List().Append(
             base::Value::Dict().Set("type", "POPUP"));
       },
       kNoBrowserWindowsError,
       "Error at parameter 'createData': Error at property 'type': Value must "
       "be one of normal, popup, panel."},
      {"a type of another value type",
       [] {
         // A number is not a popup type either and meets the product's refusal first. In the next
         // case the data itself is no object, and both states report the platform's error.
         return base::Value::List().Append(base::Value::Dict().Set("type", 1));
       },
       kNoBrowserWindowsError,
       "Error at parameter 'createData': Error at property 'type': Invalid "
       "type: expected string, found integer."},
      {"creation data that is no object",
       [] { return base::Value::List().Append("popup"); },
       "Error at parameter 'createData': Invalid type: expected object, found "
       "string.",
       "Error at parameter 'createData': Invalid type: expected object, found "
       "string."},
      {"an invalid address",
       [] {
         // The type passes the product's check, so the bad address is reported by the platform
         // with the same text in both states.
         return base::Value::List().Append(
             base::Value::Dict().Set("type", "popup").Set("url", "no url"));
       },
       "Invalid url: \"no url\".", "Invalid url: \"no url\"."},
      {"a list of addresses with a number in it",
       [] {
         // The first address is valid and the second item is a number. One wrong item fails the
         // whole call, and no window is opened for the valid one.
         return base::Value::List().Append(
             base::Value::Dict()
                 .Set("type", "popup")
                 .Set("url",
                      base::Value::List().Append("https://a.test/").Append(3)));
       },
       "Error at parameter 'createData': Error at property 'url': Invalid "
       "type: expected string, found integer.",
       "Error at parameter 'createData': Error at property 'url': Invalid "
       "type: expected string, found integer."},
      {"two addresses",
       [] {
         // Each address becomes a tab of the same window, so the outcome is "popup 2".
         return base::Value::List().Append(
             base::Value::Dict()
                 .Set("type", "panel")
                 .Set("url", base::Value::List()
                                 .Append("https://a.test/")
                                 .Append("https://b.test/")));
       },
       "popup 2", "popup 2"},
  };
  for (const Case& c : cases) {
    for (bool feature_on : {true, false}) {
      SCOPED_TRACE(std::string(c.label) + (feature_on ? ", on" : ", off"));
      base::test::ScopedFeatureList features;
      if (!feature_on) {
        features.InitAndDisableFeature(kHalvexOneWindow);
      }
      auto response = CreateWindow(c.args());
      // Holds the error of a failed call and is overwritten on success.
      std::string outcome = response.error;
      if (response.success) {
        outcome = response.browser->is_type_popup() ? "popup" : "normal";
        // The id given to the extension must be the session id of the new browser.
        EXPECT_EQ(response.browser->session_id().id(), response.window_id);
        const int tabs = response.browser->tab_strip_model()->count();
        // A window with one tab or none is just "popup" or "normal", so the table need not spell
        // out the count.
        if (tabs > 1) {
          outcome += " " + std::to_string(tabs);
        }
      } else {
        // A refused call must not leave a window behind. The check relies on the previous round
        // having closed its browsers.
        EXPECT_TRUE(BrowserList::GetInstance()->empty());
      }
      EXPECT_EQ(feature_on ? c.on : c.off, outcome);
      if (response.success && feature_on) {
        // Every case that succeeds with the feature on is a popup or panel, and each must end up
        // in a popup shell window.
        EXPECT_EQ("popup shell", WindowKind(response.browser));
      }
      CloseEverything();
    }
  }
}

TEST_F(RoutingHooksTest, APrivateProfileStaysWhileItsDownloadsRun) {
  printing::BackgroundPrintingManager* printing =
      printing::BackgroundPrintingManager::GetInstance();
  // The first round has a real download running and the second only the transient one, so the
  // rounds differ in nothing but what should hold the profile.
  for (bool downloading : {true, false}) {
    SCOPED_TRACE(downloading);
    Browser* browser = CreateBrowser(Browser::TYPE_NORMAL, true);
    Profile* otr = browser->profile();
    AddTab(browser, "a");
    // Gives the profile a page that lives outside any browser, so the test can see it removed when
    // the last browser closes.
    printing->OwnPrintPreviewContents(
        content::WebContents::Create(content::WebContents::CreateParams(otr)));
    content::DownloadManager* downloads =
        content::DownloadManager::GetForBrowserContext(otr);
    // A transient download never holds the profile.
    downloads->StartDownload(TabUrl("t"), /*transient=*/true);
    if (downloading) {
      downloads->StartDownload(TabUrl("file"));
    }
    browser->window()->Close();
    // The print preview goes with the last browser in either case.
    EXPECT_FALSE(printing->HasPrintPreviewContents(otr));
    // The product is asked exactly once in each round. Its question comes up even when no download
    // holds the profile.
    EXPECT_EQ((std::vector<std::string>{"KeepProfileAlive"}), routing_.calls());
    // Destruction is scheduled only when nothing runs. A held profile is not pending at all, so no
    // timer can remove it later.
    EXPECT_EQ(!downloading, ProfileDestroyer::IsPending(otr));
    // The two steps add up to exactly one second: at 999 ms the profile is still there in both
    // rounds, and at 1000 ms it is gone unless a download runs.
    task_environment_.FastForwardBy(base::Milliseconds(999));
    EXPECT_TRUE(profile_.HasPrimaryOTRProfile());
    task_environment_.FastForwardBy(base::Milliseconds(1));
    EXPECT_EQ(downloading, profile_.HasPrimaryOTRProfile());
    routing_.ClearCalls();
    // The profile held in the first round has to be destroyed by hand, so that the second round
    // starts with a new one and without the running download. Passing false keeps the lookup from
    // creating a profile.
    profile_.DestroyOffTheRecordProfile(
        profile_.GetPrimaryOTRProfile(/*create_if_needed=*/false));
  }
}

TEST_F(RoutingHooksTest, APrivateBrowserBackInTimeKeepsItsProfile) {
  Browser* browser = CreateBrowser(Browser::TYPE_NORMAL, true);
  browser->window()->Close();
  // Without a pending destruction the rest would prove nothing, so the test stops here if there is
  // none.
  ASSERT_TRUE(
      ProfileDestroyer::IsPending(profile_.GetPrimaryOTRProfile(false)));
  // Opened before the one-second delay is over. The two seconds that follow would be enough to
  // destroy the profile if the pending request were still in force.
  CreateBrowser(Browser::TYPE_NORMAL, true);
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_TRUE(profile_.HasPrimaryOTRProfile());
}

// Records how each navigation of a page reloads it.
class ReloadRecorder : public content::WebContentsObserver {
 public:
  explicit ReloadRecorder(content::WebContents* contents)
      : content::WebContentsObserver(contents) {}
  // Records every finished navigation, reload or not, in the order they finish. Attach the
  // recorder after the navigations that only set up the page.
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    reloads.push_back(handle->GetReloadType());
  }
  std::vector<content::ReloadType> reloads;
};

TEST_F(RoutingHooksTest, CommandsAskTheBoxPageFirstAndTheWindowAfterChecks) {
  // The first half runs with the feature off to fix what the platform does by itself. The table
  // after Reset() runs with it on.
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  // The platform's own commands on its navigation controller.
  Browser* plain = CreateBrowserWithTabs("a");
  content::WebContents* page = plain->tab_strip_model()->GetActiveWebContents();
  // A second load in the same tab leaves a behind b in the history, so back is possible and
  // forward is not until back has run.
  page->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(TabUrl("b")));
  chrome::BrowserCommandController* commands = plain->command_controller();
  EXPECT_FALSE(commands->IsCommandEnabled(IDC_FORWARD));
  EXPECT_TRUE(commands->ExecuteCommand(IDC_BACK));
  EXPECT_EQ("a", NameOf(page));
  EXPECT_TRUE(commands->ExecuteCommand(IDC_FORWARD));
  EXPECT_EQ("b", NameOf(page));
  // Attached only now, so the back and forward navigations above are not in the list and just the
  // two reloads are.
  ReloadRecorder reloads(page);
  EXPECT_TRUE(commands->ExecuteCommand(IDC_RELOAD));
  EXPECT_TRUE(commands->ExecuteCommand(IDC_RELOAD_BYPASSING_CACHE));
  EXPECT_EQ(
      (std::vector<content::ReloadType>{content::ReloadType::NORMAL,
                                        content::ReloadType::BYPASSING_CACHE}),
      reloads.reloads);
  EXPECT_TRUE(commands->ExecuteCommand(IDC_FOCUS_LOCATION));
  EXPECT_EQ(1, static_cast<PlainBrowserWindow*>(plain->window())
                   ->location_bar_focus_count());
  EXPECT_FALSE(commands->ExecuteCommand(99999));
  // With the feature off none of these commands, not even the unknown one, reached the routing
  // fake.
  EXPECT_TRUE(routing_.calls().empty());
  // The plain browser is closed before the feature comes back on, so it does not get the product's
  // handling halfway through its life.
  plain->window()->Close();
  features.Reset();

  // box_handles and window_handles are the commands the fake answers at the first and second hook.
  // calls is the expected log, where the number is the command's id, so it shows how far each
  // command got.
  struct Case {
    const char* label;
    const char* tabs;
    int command;
    std::set<int> box_handles;
    std::set<int> window_handles;
    bool executed;
    std::vector<std::string> calls;
    // The active page afterwards.
    const char* page;
  } cases[] = {
      {"back reaches the box page while the platform disables back",
       "a",
       IDC_BACK,
       {IDC_BACK},
       {},
       true,
       {"BoxCommand 33000"},
       "a"},
      {"a disabled command stops after the first hook",
       "a",
       IDC_BACK,
       {},
       {},
       false,
       {"BoxCommand 33000"},
       "a"},
      {"an unsupported command stops after the first hook",
       "a",
       99999,
       {},
       {},
       false,
       {"BoxCommand 99999"},
       "a"},
      {"no active tab returns true before the second hook",
       "",
       IDC_RELOAD,
       {},
       {IDC_RELOAD},
       true,
       {"BoxCommand 33002"},
       ""},
      {"the window runs a command after the checks",
       "a",
       IDC_FOCUS_LOCATION,
       {},
       {IDC_FOCUS_LOCATION},
       true,
       {"BoxCommand 39001", "BrowserCommand 39001"},
       "a"},
      {"else the platform runs it",
       "ab",
       IDC_CLOSE_TAB,
       {},
       {},
       true,
       {"BoxCommand 34015", "BrowserCommand 34015"},
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both sets are replaced in each round, so no answer carries over from the case before.
    routing_.box_page_commands = c.box_handles;
    routing_.browser_commands = c.window_handles;
    Browser* browser = CreateBrowserWithTabs(c.tabs);
    // True does not always mean that something ran: without an active tab the reload returns true
    // after the first hook, and the window is not asked although it would handle the command.
    EXPECT_EQ(c.executed,
              browser->command_controller()->ExecuteCommand(c.command));
    EXPECT_EQ(c.calls, routing_.calls());
    content::WebContents* active =
        browser->tab_strip_model()->GetActiveWebContents();
    // An empty name stands for no active tab. In the last case the platform itself closes b, the
    // active one of "ab", which leaves a.
    EXPECT_EQ(c.page, active ? NameOf(active) : "");
    // Shows that a command the product handled is not run a second time by the platform: the
    // focus-location case would otherwise raise this count to 1.
    EXPECT_EQ(
        0,
        FakeShellWindowFactory::AdapterOf(browser)->location_bar_focus_count());
    CloseEverything();
  }
}

TEST_F(RoutingHooksTest, CloseTabRecordsTheActionBeforeAskingTheProduct) {
  std::vector<std::string> actions;
  base::ActionCallback callback = base::BindRepeating(
      [](std::vector<std::string>* actions, const std::string& action) {
        actions->push_back(action);
      },
      &actions);
  // Action callbacks are global and this one holds a pointer to the local list, so it must be
  // removed before the test returns.
  base::AddActionCallback(callback);
  Browser* browser = CreateBrowserWithTabs("aP");
  chrome::CloseTab(browser);
  base::RemoveActionCallback(callback);
  // Handled on the placeholder, yet recorded.
  EXPECT_EQ((std::vector<std::string>{"CloseTab_Accelerator"}), actions);
  // The command on an active placeholder changes nothing in the strip.
  EXPECT_EQ("a P*", Describe(browser->tab_strip_model()));
}

TEST_F(RoutingHooksTest, ClosingWindowsLeavesTabEntriesOnly) {
  struct Case {
    const char* label;
    const char* tabs;
    Browser::Type type;
    // The newest entry afterwards: "tab", "window" or "none".
    const char* entry;
  } cases[] = {
      {"three tabs", "abc", Browser::TYPE_NORMAL, "none"},
      {"one tab", "a", Browser::TYPE_NORMAL, "tab"},
      {"an app window", "ab", Browser::TYPE_APP, "window"},
      {"a popup", "ab", Browser::TYPE_POPUP, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The list is shared by the cases. Starting empty makes the front entry, if there is one, this
    // case's own.
    tab_restore()->ClearEntries();
    Browser* browser = CreateBrowserWithTabs(c.tabs, c.type);
    browser->window()->Close();
    std::string entry = "none";
    if (!tab_restore()->entries().empty()) {
      entry = tab_restore()->entries().front()->type ==
                      sessions::tab_restore::WINDOW
                  ? "window"
                  : "tab";
    }
    EXPECT_EQ(c.entry, entry);
    // A closed window must not leave both a window entry and entries for its tabs. The app window
    // keeps its window entry because it has the platform's window.
    EXPECT_LE(tab_restore()->entries().size(), 1u);
  }
}

TEST_F(RoutingHooksTest, AFullRecentlyClosedListLosesNothingToAWindow) {
  // Stays open throughout, so the entries below come from closing single tabs and not from closing
  // a window.
  Browser* keeper = CreateBrowserWithTabs("k");
  for (size_t i = 0; i < sessions::TabRestoreService::kMaxEntries; ++i) {
    AddTab(keeper, "t" + std::to_string(i));
    // Tab k is at index 0, so the added tab is at index 1. The flag asks for a history entry, and
    // after kMaxEntries rounds the list is exactly full.
    keeper->tab_strip_model()->CloseWebContentsAt(
        1, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
  // Ids in list order, so the comparison below notices a lost entry, a new one and a change of
  // order.
  std::vector<SessionID> before;
  for (const auto& entry : tab_restore()->entries()) {
    before.push_back(entry->id);
  }
  // The list has to be full, as only then would one more entry push out an old one.
  ASSERT_EQ(sessions::TabRestoreService::kMaxEntries, before.size());

  CreateBrowserWithTabs("abc")->window()->Close();
  std::vector<SessionID> after;
  for (const auto& entry : tab_restore()->entries()) {
    after.push_back(entry->id);
  }
  EXPECT_EQ(before, after);

  // A window that is recorded as a tab entry still pushes out the oldest.
  CreateBrowserWithTabs("z")->window()->Close();
  EXPECT_EQ(sessions::TabRestoreService::kMaxEntries,
            tab_restore()->entries().size());
  // The new tab entry is at the front, so the former first entry is now second. With the size
  // unchanged, the oldest one has dropped out.
  EXPECT_EQ(before[0], (*std::next(tab_restore()->entries().begin()))->id);
}

TEST_F(RoutingHooksTest, KeepingAWindowWithRunningDownloads) {
  for (bool close : {true, false}) {
    SCOPED_TRACE(close);
    Browser* browser = CreateBrowserWithTabs("a");
    chrome::UnloadController* unload = browser->unload_controller();
    bool answered = false;
    bool closes = false;
    // A once-callback is used up by the call that takes it, so each question gets a new one. They
    // all write to the same two flags.
    auto on_answer = [&] {
      return base::BindOnce(
          [](bool* answered, bool* closes, bool close) {
            *answered = true;
            *closes = close;
          },
          &answered, &closes);
    };
    // No download: the window closes without a question.
    EXPECT_TRUE(unload->CanCloseWithInProgressDownloads(on_answer()));
    // The id is kept so that this download can be cancelled at the end of the round.
    uint32_t id = content::DownloadManager::GetForBrowserContext(&profile_)
                      ->StartDownload(TabUrl("file"));
    // False means that the window waits for an answer, which arrives through
    // OnCloseConfirmationResult().
    EXPECT_FALSE(unload->CanCloseWithInProgressDownloads(on_answer()));
    EXPECT_TRUE(unload->is_asking_to_close());
    unload->OnCloseConfirmationResult(close);
    EXPECT_TRUE(answered);
    EXPECT_EQ(close, closes);
    EXPECT_FALSE(unload->is_asking_to_close());
    // No downloads page either way.
    EXPECT_EQ("a*", Describe(browser->tab_strip_model()));
    // A second answer has nobody to tell.
    unload->OnCloseConfirmationResult(close);
    // The profile is shared by both rounds. A download left running would make the next round's
    // first check ask a question instead of letting the window close.
    content::DownloadManager::GetForBrowserContext(&profile_)->CancelDownload(
        id);
    CloseEverything();
  }
}

TEST_F(RoutingHooksTest, PagesRefuseDragsOfTheShellWindowsRows) {
  Browser* browser = CreateBrowserWithTabs("a");
  content::WebContents* page =
      browser->tab_strip_model()->GetActiveWebContents();
  EXPECT_TRUE(browser->CanDragEnter(page));
  // The drag mode is one flag for the whole product and not tied to a page, so it is switched back
  // as soon as the refusal has been checked.
  SetShellDragMode(true);
  EXPECT_FALSE(browser->CanDragEnter(page));
  SetShellDragMode(false);
  EXPECT_TRUE(browser->CanDragEnter(page));
}

TEST_F(RoutingHooksTest, NewWindowsFromPagesGoToTheBoxOnlyWithAGesture) {
  // window_opens_in_box is the fake's answer if it is asked, and asked tells whether the hook
  // should be reached at all. In the cases that are not asked the fake would say yes, so a skipped
  // check shows up as "box".
  struct Case {
    const char* label;
    WindowOpenDisposition disposition;
    bool renderer_initiated;
    bool user_gesture;
    Browser::Type type;
    bool window_opens_in_box;
    bool asked;
    // "box", "tab", "new browser" or "nothing".
    const char* outcome;
  } cases[] = {
      {"shift-click", WindowOpenDisposition::NEW_WINDOW, true, true,
       Browser::TYPE_NORMAL, true, true, "box"},
      {"the window declines (private space, minimised)",
       WindowOpenDisposition::NEW_WINDOW, true, true, Browser::TYPE_NORMAL,
       false, true, "new browser"},
      {"a script without a gesture", WindowOpenDisposition::NEW_WINDOW, true,
       false, Browser::TYPE_NORMAL, true, false, "new browser"},
      {"the browser's own request", WindowOpenDisposition::NEW_WINDOW, false,
       true, Browser::TYPE_NORMAL, true, false, "new browser"},
      {"from a popup window", WindowOpenDisposition::NEW_WINDOW, true, true,
       Browser::TYPE_POPUP, true, false, "new browser"},
      {"a new foreground tab", WindowOpenDisposition::NEW_FOREGROUND_TAB, true,
       true, Browser::TYPE_NORMAL, true, false, "tab"},
      {"an unknown disposition", static_cast<WindowOpenDisposition>(99), true,
       true, Browser::TYPE_NORMAL, true, false, "nothing"},
      {"ignore", WindowOpenDisposition::IGNORE_ACTION, true, true,
       Browser::TYPE_NORMAL, true, false, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    routing_.opens_new_windows = c.window_opens_in_box;
    Browser* browser = CreateBrowserWithTabs("a", c.type);
    content::WebContents* source =
        browser->tab_strip_model()->GetActiveWebContents();
    content::WebContents* opened = browser->OpenURLFromTab(
        source,
        PageRequest("n", c.disposition, c.renderer_initiated, c.user_gesture));
    std::string outcome = "nothing";
    if (!opened) {
      // A null page can mean that the box took the request or that nothing happened. Only the call
      // log tells the two apart.
      outcome = routing_.calls().empty() ? "nothing" : "box";
    } else if (browser->tab_strip_model()->GetIndexOfWebContents(opened) !=
               TabStripModel::kNoTab) {
      outcome = "tab";
      // The new tab follows the source at index 0 and remembers it as its opener.
      EXPECT_EQ(source,
                browser->tab_strip_model()->GetOpenerOfWebContentsAt(1));
    } else {
      outcome = "new browser";
      // It joins a main shell window like every normal browser.
      EXPECT_EQ("main shell", WindowKind(BrowserList::GetInstance()->get(1)));
    }
    EXPECT_EQ(c.outcome, outcome);
    EXPECT_EQ(c.asked, !routing_.calls().empty());
    CloseEverything();
  }
  // An invalid address opens nothing and asks nobody.
  Browser* browser = CreateBrowserWithTabs("a");
  // The fake is still set to open new windows in the box, and the request has a gesture, so only
  // the address can be what stops it.
  content::OpenURLParams invalid(GURL("not a url"),
                                 WindowOpenDisposition::NEW_WINDOW, true);
  invalid.user_gesture = true;
  EXPECT_EQ(nullptr, browser->OpenURLFromTab(nullptr, invalid));
  EXPECT_TRUE(routing_.calls().empty());
  EXPECT_EQ(1u, BrowserList::GetInstance()->size());
}

TEST_F(RoutingHooksTest, DevToolsOpensAddressesInATabbedBrowser) {
  Browser* tabbed = CreateBrowserWithTabs("a");
  Browser* devtools = CreateBrowser(Browser::TYPE_DEVTOOLS);
  // Even a new-window request: the DevTools branch comes before the hook.
  content::WebContents* opened = devtools->OpenURLFromTab(
      nullptr, PageRequest("n", WindowOpenDisposition::NEW_WINDOW));
  // The page lands behind tab a in the tabbed browser and not in the DevTools window that asked.
  EXPECT_EQ(1, tabbed->tab_strip_model()->GetIndexOfWebContents(opened));
  EXPECT_TRUE(routing_.calls().empty());
}

TEST_F(RoutingHooksTest, OnlyAPageOfThisStripIsActivated) {
  Browser* browser = CreateBrowserWithTabs("ab");
  Browser* other = CreateBrowserWithTabs("x");
  content::WebContents* foreign =
      other->tab_strip_model()->GetActiveWebContents();
  // A box page would normally be sent to the routing hook. Marking it shows that the check for the
  // browser's own strip comes first.
  SetTabInBox(foreign, true);
  browser->ActivateContents(foreign);
  EXPECT_TRUE(routing_.calls().empty());
  EXPECT_EQ("a b*", Describe(browser->tab_strip_model()));
}

TEST_F(RoutingHooksTest, TheShellWindowsBubbleShowsHoversAndClearsOnExit) {
  Browser* browser = CreateSplitBrowser();
  // The fake window gives direct access to its one bubble, so the test can read what the platform
  // wrote to it.
  FakeShellBrowserWindow* window = FakeShellWindowFactory::AdapterOf(browser);
  content::WebContents* second =
      browser->tab_strip_model()->GetWebContentsAt(1);
  // Any page of the browser, shown or not.
  browser->UpdateTargetURL(second, TabUrl("link"));
  EXPECT_EQ(TabUrl("link"), window->status_bubble().url());
  // Neither a move nor a press clears the address; only the pointer leaving the page does.
  browser->ContentsMouseEvent(second, ui::Event(ui::EventType::kMouseMoved));
  browser->ContentsMouseEvent(second, ui::Event(ui::EventType::kMousePressed));
  EXPECT_EQ(TabUrl("link"), window->status_bubble().url());
  browser->ContentsMouseEvent(second, ui::Event(ui::EventType::kMouseExited));
  EXPECT_TRUE(window->status_bubble().url().is_empty());
  // The move above was not passed on. The shell window's bubble gets addresses and the clearing on
  // exit, but no pointer moves.
  EXPECT_EQ(0, window->status_bubble().mouse_moves());

  // A window without a bubble: nothing happens.
  window->RemoveStatusBubbles();
  browser->UpdateTargetURL(second, TabUrl("other"));
  browser->ContentsMouseEvent(second, ui::Event(ui::EventType::kMouseExited));
  EXPECT_TRUE(window->status_bubble().url().is_empty());
}

TEST_F(RoutingHooksTest, WithoutTheFeatureEachPageViewHasItsBubble) {
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  Browser* browser = CreateSplitBrowser();
  auto* window = static_cast<PlainBrowserWindow*>(browser->window());
  TabStripModel* tabs = browser->tab_strip_model();
  // Two different addresses, so that a page writing to the other view's bubble would be noticed.
  browser->UpdateTargetURL(tabs->GetWebContentsAt(0), TabUrl("left"));
  browser->UpdateTargetURL(tabs->GetWebContentsAt(1), TabUrl("right"));
  EXPECT_EQ(TabUrl("left"), window->main_status_bubble().url());
  EXPECT_EQ(TabUrl("right"), window->split_status_bubble().url());
  browser->ContentsMouseEvent(tabs->GetWebContentsAt(1),
                              ui::Event(ui::EventType::kMouseMoved));
  browser->ContentsMouseEvent(tabs->GetWebContentsAt(1),
                              ui::Event(ui::EventType::kMouseExited));
  // The move and the exit are counted on the bubble of the page they came from. The exit clears
  // that bubble and leaves "left" in the other one.
  EXPECT_EQ(1, window->split_status_bubble().mouse_moves());
  EXPECT_EQ(1, window->split_status_bubble().mouse_exits());
  EXPECT_TRUE(window->split_status_bubble().url().is_empty());
  EXPECT_EQ(TabUrl("left"), window->main_status_bubble().url());
  // A page no view shows reaches no bubble.
  AddTab(browser, "c", /*foreground=*/false);
  browser->UpdateTargetURL(tabs->GetWebContentsAt(2), TabUrl("hidden"));
  EXPECT_EQ(TabUrl("left"), window->main_status_bubble().url());
}

TEST_F(RoutingHooksTest, DevToolsBringsOnlyRealTabsForward) {
  Browser* browser = CreateBrowserWithTabs("ab");
  TabStripModel* tabs = browser->tab_strip_model();
  // The inspected tab is not the active one, so activating it has a visible effect. It is an
  // ordinary tab and comes forward with the feature on.
  DevToolsWindow devtools(tabs->GetWebContentsAt(0));
  devtools.ActivateInspectedTab();
  EXPECT_EQ("a* b", Describe(tabs));
  EXPECT_TRUE(browser->window()->IsActive());
  // A closed inspected page: nothing to bring forward.
  tabs->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
  EXPECT_EQ(nullptr, devtools.inspected_web_contents());
  devtools.ActivateInspectedTab();
  // Closing a had already made b active, and the second call has to leave that as it is.
  EXPECT_EQ("b*", Describe(tabs));
}

TEST_F(RoutingHooksTest, TabSharingNeverOffersAPlaceholder) {
  // The placeholder is last in this browser and first in the popup, so its position is covered
  // both ways.
  Browser* browser = CreateBrowserWithTabs("aP");
  Browser* popup = CreateBrowserWithTabs("Pc", Browser::TYPE_POPUP);
  // A private browser is included: its tab is offered although the list is made for the regular
  // profile.
  Browser* otr = CreateBrowser(Browser::TYPE_NORMAL, true);
  AddTab(otr, "d");
  TabDesktopMediaList list(&profile_);
  list.Refresh();
  std::vector<tabs::TabHandle> offered;
  for (int i = 0; i < list.GetSourceCount(); ++i) {
    offered.push_back(list.GetSource(i).tab);
  }
  // Compares handles and not addresses, so each source must be that exact tab. They come in the
  // order the browsers were created, and the popup's real tab is at index 1, behind its
  // placeholder.
  EXPECT_EQ((std::vector<tabs::TabHandle>{
                browser->tab_strip_model()->GetTabAtIndex(0)->GetHandle(),
                popup->tab_strip_model()->GetTabAtIndex(1)->GetHandle(),
                otr->tab_strip_model()->GetTabAtIndex(0)->GetHandle()}),
            offered);
}

}  // namespace
}  // namespace halvex
