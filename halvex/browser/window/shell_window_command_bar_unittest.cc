/*
 * Opens the command bar of a shell window over different tabs, hands the window a chosen result or
 * a command, and checks what became of the tabs. Prepare rebuilds the tab strip, opens the bar and
 * returns its mode; the test then calls OnCommandBarResultChosen, OnCommandBarDismissed or
 * RunShellCommand, and compares the strip, written out as a short string, with the expected one.
 * The fixture's window, browser adapter and the pages a_ and b_ are shared by the helpers, and
 * Prepare replaces both pages. Tests that change the space, full screen or the browser list and go
 * on using the window put the old value back first.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/translate/core/browser/translate_manager.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// What the bar was opened over.
enum Target {
  // The bar opens in mode 0 with target id 0, while the page "a" is the active tab.
  kNoTarget,
  // A blank page (the new-tab page) the user works in, mode 0.
  kBlank,
  // The placeholder half of the split "a|P", mode 2.
  kPlaceholder,
};

class ShellWindowCommandBarTest : public ShellWindowTestBase {
 protected:
  // The real model is switched on before the adapter brings its window up. The log is cleared
  // last, after pending tasks have run, so that a test sees only calls it caused itself.
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    neighbours_->set_real_command_bar_model(true);
    first_ = library().CreateSpace(u"One", "Default", "", "");
    second_ = library().CreateSpace(u"Two", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, first_);
    window_ = adapter_->GetShellWindow();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    log_.Clear();
  }

  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }
  content::WebContents* Tab(const std::string& name) {
    return AddTab(adapter_, GURL("https://" + name + ".test/"), first_);
  }
  void Activate(content::WebContents* page) {
    strip()->ActivateTabAt(strip()->GetIndexOfWebContents(page));
  }
  // In the string "*" follows the active tab, "|" joins the halves of a split and "P" is the
  // placeholder. "a|r* b" is thus a split of a and r with r active, then b on its own.
  std::string Strip() { return DescribeShellStrip(strip()); }
  // Closing index 0 moves the remaining tabs down by one, so the loop needs no counter and ends
  // when the strip is empty.
  void Reset() {
    while (strip()->count() > 0) {
      strip()->CloseWebContentsAt(0, TabStripModel::CLOSE_NONE);
    }
  }
  // Opens the bar over `target` with "a" (and "b") open; returns the mode.
  int Prepare(Target target) {
    // The old pages are closed here, so any page pointer or tab id taken before a call to Prepare
    // is stale after it.
    Reset();
    a_ = Tab("a");
    b_ = Tab("b");
    Activate(a_);
    // These values stay as they are for kNoTarget and give a plain bar without a target. kBlank
    // changes only the id, kPlaceholder both.
    int mode = 0;
    int target_id = 0;
    if (target == kBlank) {
      // The blank tab is left active, as AddTab made it, so the strip reads "a b newtab*" when the
      // bar opens.
      content::WebContents* blank =
          AddTab(adapter_, GURL("chrome://newtab/"), first_);
      target_id = ShellWindow::TabIdOf(blank);
    } else if (target == kPlaceholder) {
      content::WebContents* placeholder =
          AddTab(adapter_, GURL(kShellEmptyTabUrl), first_);
      // AddToNewSplit pairs the given tab with the active one, so "a" has to be active first.
      // Without this the placeholder, just added, would still be the active tab. It is activated
      // again after the split because it is the half the bar is to fill.
      Activate(a_);
      strip()->AddToNewSplit(strip()->GetIndexOfWebContents(placeholder));
      Activate(placeholder);
      target_id = ShellWindow::TabIdOf(placeholder);
      mode = 2;
    }
    // The window is told which page is showing before the bar opens over it, since the tabs were
    // changed directly on the strip.
    window_->ShowActiveContents(strip()->GetActiveWebContents());
    window_->ShowCommandBar(mode, std::u16string(), target_id);
    return mode;
  }

  // A page without a committed entry counts as a link. No test expects that type, so a navigation
  // that never committed fails the comparison instead of passing by chance.
  static ui::PageTransition TransitionOf(content::WebContents* page) {
    content::NavigationEntry* entry =
        page->GetController().GetLastCommittedEntry();
    return entry ? entry->GetTransitionType() : ui::PAGE_TRANSITION_LINK;
  }

  static ShellCommandResult Address(const std::string& url) {
    ShellCommandResult result;
    result.kind = kCommandResultAddress;
    result.url = base::UTF8ToUTF16(url);
    return result;
  }
  // Carries the address as well as the tab id: a plain Return switches to the tab, while Command
  // opens the address a second time.
  static ShellCommandResult OpenTab(content::WebContents* page) {
    ShellCommandResult result;
    result.kind = kCommandResultTab;
    result.tab_id = ShellWindow::TabIdOf(page);
    result.url = base::UTF8ToUTF16(page->GetVisibleURL().spec());
    return result;
  }

  std::string first_;
  std::string second_;
  // Set to null by the test that closes this browser. strip(), Tab() and Prepare() go through it
  // and can't be called after that.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  // Valid only until the next Prepare, which closes both pages and stores new ones.
  content::WebContents* a_ = nullptr;
  content::WebContents* b_ = nullptr;
};

// The blank tab's fate depends on the choice. Command with an address keeps it ("a b newtab r*"),
// but Command on an open tab closes it ("a b b*"). With Option it closes first, "a" becomes active
// again and r is split beside that: "a|r* b".
TEST_F(ShellWindowCommandBarTest, ChosenResultsByKindModifierAndTarget) {
  struct Case {
    const char* name;
    Target target;
    // 0 an address, 1 the tab "b", 2 a gone tab, 3 a command.
    int result;
    // 0 is plain Return, 1 Command, 2 Option and 3 Shift.
    int disposition;
    bool private_mode;
    std::string strip;
    // The box shows a page afterwards.
    bool box = false;
  } cases[] = {
      {"Return loads the address in the blank tab", kBlank, 0, 0, false,
       "a b r*"},
      {"Command opens a new tab and keeps the blank one", kBlank, 0, 1, false,
       "a b newtab r*"},
      {"without a target the address opens a new tab", kNoTarget, 0, 0, false,
       "a b r*"},
      {"Shift opens it in the box and closes the blank tab", kBlank, 0, 3,
       false, "a* b r", true},
      {"Shift in private mode acts as Return", kBlank, 0, 3, true, "a b r*"},
      {"Option splits beside the active tab", kBlank, 0, 2, false, "a|r* b"},
      {"an open tab closes the blank tab and switches", kBlank, 1, 0, false,
       "a b*"},
      {"an open tab with Command opens its address anew", kBlank, 1, 1, false,
       "a b b*"},
      {"a gone tab changes nothing", kBlank, 2, 0, false, "a b newtab*"},
      {"mode 2 loads the address into the placeholder", kPlaceholder, 0, 0,
       false, "a|r* b"},
      {"mode 2 puts an open tab in the placeholder's place", kPlaceholder, 1, 0,
       false, "a|b*"},
      {"mode 2 with Command closes the placeholder for a new tab", kPlaceholder,
       0, 1, false, "a b r*"},
      {"mode 2 with Shift closes the placeholder for the box", kPlaceholder, 0,
       3, false, "a* b r", true},
      {"mode 2 in private mode with Shift fills the placeholder", kPlaceholder,
       0, 3, true, "a|r* b"},
      {"mode 2 without an address closes the placeholder", kPlaceholder, 3, 0,
       false, "a* b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Private mode is set before the bar opens and stays on until the result was handled. The tabs
    // themselves are still added to the first space.
    if (c.private_mode) {
      adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
    }
    const int mode = Prepare(c.target);
    ShellCommandResult result;
    switch (c.result) {
      case 0:
        result = Address("https://r.test/");
        break;
      case 1:
        result = OpenTab(b_);
        break;
      case 2:
        result = OpenTab(b_);
        // No tab has this id. With the address cleared too, the result has neither a page to
        // switch to nor one to open, so the blank tab stays.
        result.tab_id = 987654;
        result.url.clear();
        break;
      case 3:
        result.kind = kCommandResultCommand;
        result.command = "no.such.command";
        break;
    }
    window_->OnCommandBarResultChosen(result, mode, c.disposition);
    // Back to the first space before the checks, so that a private case doesn't carry over into
    // the next one.
    adapter_->SetSpaceId(first_);
    EXPECT_EQ(c.strip, Strip());
    // The target is forgotten and the bar closed whatever was chosen, even for a gone tab or an
    // unknown command.
    EXPECT_EQ(0, window_->command_bar_target());
    EXPECT_FALSE(bridges_.command_bar->IsShown());
    // The whole condition is one bool compared with c.box, so a case without a box passes as soon
    // as one part is false. The shown page is tested for null before its address is read.
    EXPECT_EQ(c.box, window_->box_state() == 1 && window_->box_tab() != 0 &&
                         window_->GetBoxShownPage() &&
                         window_->GetBoxShownPage()->GetVisibleURL().host() ==
                             "r.test");
    if (c.result == 0) {
      // The address came in as typed; a box page as one the browser opened.
      content::WebContents* r = nullptr;
      // The page is looked up by host because it isn't always the active tab: in the box cases the
      // strip is "a* b r", with "a" active.
      for (int i = 0; i < strip()->count(); ++i) {
        if (strip()->GetWebContentsAt(i)->GetVisibleURL().host() == "r.test") {
          r = strip()->GetWebContentsAt(i);
        }
      }
      ASSERT_TRUE(r);
      EXPECT_EQ(
          c.box ? ui::PAGE_TRANSITION_AUTO_TOPLEVEL : ui::PAGE_TRANSITION_TYPED,
          TransitionOf(r));
    }
    // Empties the box so that its state from this case can't satisfy or spoil the check of the
    // next.
    window_->SetBoxStateForTesting(0, 0);
  }
}

// The translate command of a page the platform offers to translate.
TEST_F(ShellWindowCommandBarTest, TheTranslateCommandStartsTheTranslation) {
  Prepare(kNoTarget);
  // The switch is not tied to a page or a profile, so the end of the test turns it off again for
  // the tests that follow.
  translate::SetTranslateIgnoreMissingKey(true);
  // The client has to be attached before FromWebContents can find it. The page language set
  // through its manager is what gives the page something to translate from.
  ChromeTranslateClient::CreateForWebContents(a_);
  ChromeTranslateClient::FromWebContents(a_)
      ->GetTranslateManager()
      ->SetPageLanguage("fr");
  const std::optional<ShellCommandResult> command =
      BuildTranslateCommandResult(a_, ShellWindow::TabIdOf(a_));
  ASSERT_TRUE(command);
  window_->OnCommandBarResultChosen(*command, kCommandBarModeSearch, 0);
  // No tasks are run between the choice and these checks: state 2 and the running pump must be
  // there as soon as the call returns.
  EXPECT_EQ(2, GetShellTranslateState(a_).state);
  ShellTranslateTabHelper* helper =
      ShellTranslateTabHelper::FromWebContents(a_);
  ASSERT_TRUE(helper && helper->pump());
  EXPECT_TRUE(helper->pump()->running());
  translate::SetTranslateIgnoreMissingKey(false);
}

// The cases take values just outside the accepted ones, such as mode 3 where 0 to 2 are in use and
// disposition 4 where 0 to 3 are. Each spoils a single field of an otherwise good result, so a
// failure points at one check.
TEST_F(ShellWindowCommandBarTest, BadResultsAreSkippedAndClearTheTarget) {
  struct Case {
    const char* name;
    int kind;
    int mode;
    int disposition;
    std::string url;
  } cases[] = {
      {"kind -1", -1, 0, 0, "https://r.test/"},
      {"kind 11", 11, 0, 0, "https://r.test/"},
      {"mode -1", kCommandResultAddress, -1, 0, "https://r.test/"},
      {"mode 3", kCommandResultAddress, 3, 0, "https://r.test/"},
      {"disposition -1", kCommandResultAddress, 0, -1, "https://r.test/"},
      {"disposition 4", kCommandResultAddress, 0, 4, "https://r.test/"},
      {"an invalid address", kCommandResultAddress, 0, 0, "not a url"},
      {"an address of over 2 MB", kCommandResultAddress, 0, 0,
       "https://r.test/" + std::string(2 * 1024 * 1024, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(kBlank);
    ShellCommandResult result = Address(c.url);
    result.kind = c.kind;
    window_->OnCommandBarResultChosen(result, c.mode, c.disposition);
    EXPECT_EQ("a b newtab*", Strip());
    EXPECT_EQ(0, window_->command_bar_target());
  }
}

TEST_F(ShellWindowCommandBarTest, SiteSearchOfferKeepsTheBarAndItsTarget) {
  Prepare(kBlank);
  // Read before the choice for the comparison below. Over a blank tab it is a real tab id, so a
  // target reset to 0 would be noticed.
  const int target = window_->command_bar_target();
  ShellCommandResult offer;
  offer.kind = kCommandResultSiteSearchOffer;
  offer.command = "wiki";
  window_->OnCommandBarResultChosen(offer, 0, 0);
  EXPECT_TRUE(bridges_.command_bar->IsShown());
  EXPECT_EQ(target, window_->command_bar_target());
}

// The same result is reused and changed step by step: first without an open tab, then with one,
// last with an entry id the library doesn't know.
TEST_F(ShellWindowCommandBarTest, FavoriteResults) {
  const std::string entry = library().AddEntry(
      first_, u"Fav", GURL("https://fav.test/"), std::string(), -1);
  ShellCommandResult favorite;
  favorite.kind = kCommandResultFavorite;
  favorite.entry_id = entry;
  favorite.url = u"https://fav.test/";
  // Over a blank tab the favorite loads there and the tab joins it.
  Prepare(kBlank);
  window_->OnCommandBarResultChosen(favorite, 0, 0);
  EXPECT_EQ("a b fav*", Strip());
  EXPECT_EQ(entry, GetTabEntryId(strip()->GetActiveWebContents()).value_or(""));
  EXPECT_EQ(ui::PAGE_TRANSITION_AUTO_BOOKMARK,
            TransitionOf(strip()->GetActiveWebContents()));
  // In the placeholder of a split it loads as a favorite too.
  window_->OnCommandBarResultChosen(favorite, Prepare(kPlaceholder), 0);
  // The mode passed above is the 2 that Prepare returns, and Prepare runs before the call since it
  // is one of its arguments. The favorite takes over the placeholder's half and "b" stays outside
  // the split.
  EXPECT_EQ("a|fav* b", Strip());
  EXPECT_EQ(ui::PAGE_TRANSITION_AUTO_BOOKMARK,
            TransitionOf(strip()->GetActiveWebContents()));
  // Its open tab is switched to, closing the blank tab.
  Prepare(kBlank);
  // Index -1 appends the tab, and in the background the blank tab stays active as the bar's
  // target, as the next check makes sure.
  content::WebContents* open = chrome::AddTabAt(
      adapter_->browser(), GURL("https://fav.test/"), -1, /*foreground=*/false);
  ASSERT_EQ("a b newtab* fav", Strip());
  // With a tab id the favorite counts as open: the window switches to that tab and loads nothing
  // into the blank one.
  favorite.tab_id = ShellWindow::TabIdOf(open);
  window_->OnCommandBarResultChosen(favorite, 0, 0);
  EXPECT_EQ("a b fav*", Strip());
  // A favorite the library lost does nothing.
  Prepare(kNoTarget);
  favorite.tab_id = 0;
  favorite.entry_id = "en_gone";
  window_->OnCommandBarResultChosen(favorite, 0, 0);
  EXPECT_EQ("a* b", Strip());
  EXPECT_EQ(GURL(), window_->CommandResultUrl(favorite));
}

TEST_F(ShellWindowCommandBarTest, DismissingClosesTheBlankTargets) {
  // The blank tab was active, so closing it hands the selection back to "a". The placeholder below
  // goes the same way and takes the split with it.
  Prepare(kBlank);
  window_->OnCommandBarDismissed();
  EXPECT_EQ("a* b", Strip());
  EXPECT_EQ(0, window_->command_bar_target());
  Prepare(kPlaceholder);
  window_->OnCommandBarDismissed();
  EXPECT_EQ("a* b", Strip());
  // A target that is no blank page stays.
  Prepare(kNoTarget);
  window_->ShowCommandBar(1, u"https://a.test/", ShellWindow::TabIdOf(a_));
  window_->OnCommandBarDismissed();
  EXPECT_EQ("a* b", Strip());
}

// A normal page is edited in mode 1 and becomes the target, a blank page gets mode 0 and the
// placeholder of a split mode 2.
TEST_F(ShellWindowCommandBarTest, EditAddressChoosesTheMode) {
  Prepare(kNoTarget);
  window_->EditAddress();
  EXPECT_EQ(1, bridges_.command_bar->shown_mode());
  EXPECT_EQ(ShellWindow::TabIdOf(a_), window_->command_bar_target());
  EXPECT_EQ(ShellWindow::TabIdOf(a_), window_->CommandTargetTabId());
  window_->OnCommandBarDismissed();
  content::WebContents* blank =
      AddTab(adapter_, GURL("chrome://newtab/"), first_);
  // EditAddress goes by the page the window shows, so the window has to be told of the new tab
  // first.
  window_->ShowActiveContents(blank);
  window_->EditAddress();
  EXPECT_EQ(0, bridges_.command_bar->shown_mode());
  window_->OnCommandBarDismissed();
  // The first split is given up by the dismissal. The second is left standing, so its placeholder
  // is showing when EditAddress runs.
  window_->SplitWithNewTab(ShellWindow::TabIdOf(a_));
  window_->OnCommandBarDismissed();
  window_->SplitWithNewTab(ShellWindow::TabIdOf(b_));
  window_->ShowActiveContents(strip()->GetActiveWebContents());
  log_.Clear();
  window_->EditAddress();
  EXPECT_EQ(2, bridges_.command_bar->shown_mode());
}

TEST_F(ShellWindowCommandBarTest, OpeningTheBarEndsFullScreenCyclingAndTips) {
  Prepare(kNoTarget);
  window_->OnCommandBarDismissed();
  // The tips' counts are stored for the profile and the run, so both are reset; the three uses
  // counted next are then the only ones and are enough for the tip.
  ShellTips::StartNewRunForTesting();
  ShellTips::Reset(profile());
  for (int i = 0; i < 3; ++i) {
    ShellTips::CountNewTabsUse(profile());
  }
  window_->ShowCommandBar(0, std::u16string(), 0);
  EXPECT_EQ(
      u"Type a page's name to switch to it if it is open already, instead "
      u"of opening another.",
      bridges_.command_bar->tip());
  window_->OnCommandBarDismissed();
  // Only once.
  window_->ShowCommandBar(0, std::u16string(), 0);
  EXPECT_TRUE(bridges_.command_bar->tip().empty());
  window_->OnCommandBarDismissed();
  // The page leaves its own full screen.
  window_->SetFullscreenForTesting(true);
  // The page takes full screen for itself inside a window that is already full screen. Opening the
  // bar must end the page's part, which leaves no exclusive access tab.
  adapter_->browser()->fullscreen_controller()->EnterFullscreenModeForTab(a_);
  window_->ShowCommandBar(0, std::u16string(), 0);
  EXPECT_EQ(
      nullptr,
      adapter_->browser()->fullscreen_controller()->exclusive_access_tab());
  window_->SetFullscreenForTesting(false);
  // Nothing in a popup or without a browser.
  window_->SetBrowserWindowsForTesting({});
  // Clears the Show calls made earlier in this test, so that the list is empty only if this last
  // attempt opened nothing.
  log_.Clear();
  window_->ShowCommandBar(0, std::u16string(), 0);
  EXPECT_TRUE(log_.Matching("command_bar.Show").empty());
  window_->SetBrowserWindowsForTesting({adapter_});
}

TEST_F(ShellWindowCommandBarTest, TheWindowOwnsTheModel) {
  // The pointer is used to the end of the test, even after the browser is closed, because the
  // model belongs to the window and not to the browser.
  ShellCommandBarModel* model = window_->command_bar_model();
  ASSERT_NE(nullptr, model);
  // The window's profile is watched from its adoption on.
  EXPECT_TRUE(
      model->history_observer_for_testing().IsObservingForTesting(profile()));
  // Typing reaches the model, and its rows reach the bar.
  Prepare(kNoTarget);
  log_.Clear();
  // The model takes the text and sends rows within this call; no tasks are run before the checks.
  window_->OnCommandBarTextChanged(u"a", 0, false);
  EXPECT_EQ(u"a", model->text());
  EXPECT_FALSE(log_.Matching("command_bar.SetResults").empty());
  // Row actions and back.
  ShellCommandResult subject = OpenTab(b_);
  window_->OnCommandBarRowActionsRequested(subject);
  ASSERT_TRUE(model->row_actions_subject().has_value());
  window_->OnCommandBarBack();
  EXPECT_FALSE(model->row_actions_subject().has_value());
  // "row.new_tab" is Command+Return on the subject.
  window_->OnCommandBarRowActionsRequested(subject);
  // This result has no tab id of its own. The page comes from the subject the model holds, so "b"
  // is opened anew even though disposition 0 is passed.
  ShellCommandResult new_tab;
  new_tab.kind = kCommandResultCommand;
  new_tab.command = "row.new_tab";
  window_->OnCommandBarResultChosen(new_tab, 0, 0);
  EXPECT_EQ("a b b*", Strip());
  EXPECT_FALSE(model->shown());
  // Its context is the window's.
  window_->ShowCommandBar(1, u"https://a.test/", ShellWindow::TabIdOf(a_));
  EXPECT_EQ(ShellWindow::TabIdOf(a_),
            neighbours_->command_bar_callbacks().context.Run().active_tab_id);
  window_->OnCommandBarDismissed();
  // The last browser of the profile going forgets it.
  CloseAlone(adapter_);
  adapter_ = nullptr;
  EXPECT_FALSE(
      model->history_observer_for_testing().IsObservingForTesting(profile()));
}

TEST_F(ShellWindowCommandBarTest, CommandStateOfThePage) {
  Prepare(kNoTarget);
  ShellCommandState state = window_->BuildCommandState();
  EXPECT_TRUE(state.has_page);
  EXPECT_TRUE(state.has_address);
  EXPECT_FALSE(state.in_box);
  EXPECT_FALSE(state.favorited);
  EXPECT_FALSE(state.split_open);
  // Only the other space is listed: the window shows the first one, which leaves the second.
  ASSERT_EQ(1u, state.spaces.size());
  EXPECT_EQ(second_, state.spaces[0].id);
  // A page counts as a favorite once its tab carries the id of an entry in the library.
  SetTabEntryId(a_, library().AddEntry(first_, u"A", GURL("https://a.test/"),
                                       std::string(), -1));
  EXPECT_TRUE(window_->BuildCommandState().favorited);
  // The edited tab is the command's page while the bar edits it.
  window_->ShowCommandBar(1, u"", ShellWindow::TabIdOf(b_));
  // "b" has no entry while the active "a" does, so false shows that the state follows the edited
  // tab and not the active one.
  EXPECT_FALSE(window_->BuildCommandState().favorited);
  window_->OnCommandBarDismissed();
  // On the placeholder there is no page; without a browser nothing.
  Prepare(kPlaceholder);
  state = window_->BuildCommandState();
  EXPECT_FALSE(state.has_page);
  EXPECT_TRUE(state.split_open);
  window_->SetBrowserWindowsForTesting({});
  state = window_->BuildCommandState();
  EXPECT_FALSE(state.has_page);
  EXPECT_TRUE(state.spaces.empty());
  window_->SetBrowserWindowsForTesting({adapter_});
}

// Command-table commands on the result's page.
TEST_F(ShellWindowCommandBarTest, CommandTableCommands) {
  struct Case {
    const char* command;
    std::string argument;
    bool private_mode;
    std::string strip;
    // The result's page ends up in the second space.
    bool moved = false;
  } cases[] = {
      {"page.unfavorite", "", false, "a* b"},
      // The page leaves the shown space: the strip's next tab takes over.
      {"page.move_to_space", "#second", false, "a b*", true},
      {"page.to_tab", "", false, "a* b"},
      {"page.to_box", "", true, "a* b"},
      {"split.close", "", false, "a* b"},
      {"split", "", false, "a|P* b"},
      {"space.switch", "sp_unknown", false, "a* b"},
      {"open.", "", false, "a* b"},
      {"open.nosuch", "", false, "a* b"},
      {"", "", false, "a* b"},
      {"no.such", "", false, "a* b"},
      {"open.settings", "", false, "a b settings*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Prepare(kNoTarget);
    window_->OnCommandBarDismissed();
    // Calls logged while the tabs were built and the bar closed would otherwise count against the
    // command.
    stub_log_.Clear();
    if (c.private_mode) {
      adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
    }
    ShellCommandResult result;
    result.kind = kCommandResultCommand;
    result.command = c.command;
    result.tab_id = ShellWindow::TabIdOf(a_);
    // "#second" is a marker in the table that is swapped for the id of the second space; other
    // arguments go through unchanged.
    result.argument = c.argument == "#second" ? second_ : c.argument;
    window_->RunShellCommand(result);
    adapter_->SetSpaceId(first_);
    // A moved page keeps its tab: the strip still reads "a b*", only the space id on "a" differs.
    EXPECT_EQ(c.moved ? second_ : first_, GetTabSpaceId(a_).value_or(""));
    std::vector<std::string> calls;
    for (const std::string& entry : stub_log_.entries()) {
      // These two updates may be logged alongside a command and are left out; any other entry
      // fails the case.
      if (entry != "UpdateNowPlaying()" && entry != "UpdateTemporaryBox()") {
        calls.push_back(entry);
      }
    }
    // Every command does its work itself: none is left to a stub.
    EXPECT_EQ(std::vector<std::string>(), calls);
    EXPECT_EQ(c.strip, Strip());
  }
  // A page becomes a favorite of its space, but not in private mode.
  for (const bool private_mode : {true, false}) {
    SCOPED_TRACE(private_mode ? "private" : "regular");
    Prepare(kNoTarget);
    window_->OnCommandBarDismissed();
    if (private_mode) {
      adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
    }
    ShellCommandResult result;
    result.kind = kCommandResultCommand;
    result.command = "page.favorite";
    result.tab_id = ShellWindow::TabIdOf(a_);
    window_->RunShellCommand(result);
    adapter_->SetSpaceId(first_);
    // An empty id means the tab got no entry, and the library is then not asked. In the regular
    // case the id must also lead to an entry that exists.
    const std::string entry = GetTabEntryId(a_).value_or("");
    EXPECT_EQ(!private_mode, !entry.empty() && library().FindEntry(entry));
  }
}

TEST_F(ShellWindowCommandBarTest, PageCommandsOnSplitsBarsAndSpaces) {
  Prepare(kPlaceholder);
  window_->OnCommandBarDismissed();
  Prepare(kPlaceholder);
  ShellCommandResult result;
  result.kind = kCommandResultCommand;
  // Taken after the second Prepare, since that one replaced "a". The result is then reused for the
  // whole test, with only the command, the argument or the id changed.
  result.tab_id = ShellWindow::TabIdOf(a_);
  // The placeholder half goes instead of the split.
  result.command = "split.close";
  // The real page is made the active half, so closing the active tab would give the wrong strip.
  Activate(a_);
  window_->RunShellCommand(result);
  EXPECT_EQ("a* b", Strip());
  // A split of two pages is dissolved.
  strip()->AddToNewSplit(strip()->GetIndexOfWebContents(b_));
  // Unlike the placeholder, neither half is closed here: both pages stay as separate tabs.
  window_->RunShellCommand(result);
  EXPECT_EQ("a* b", Strip());
  // The bar hides, except in full screen.
  result.command = "bar.hide";
  window_->SetFullscreenForTesting(true);
  window_->RunShellCommand(result);
  EXPECT_FALSE(window_->bar_hidden());
  window_->SetFullscreenForTesting(false);
  window_->RunShellCommand(result);
  EXPECT_TRUE(window_->bar_hidden());
  result.command = "bar.show";
  window_->RunShellCommand(result);
  EXPECT_FALSE(window_->bar_hidden());
  result.command = "sidebar.unpin";
  window_->RunShellCommand(result);
  EXPECT_FALSE(window_->sidebar_pinned());
  result.command = "space.switch";
  result.argument = second_;
  window_->RunShellCommand(result);
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  // Mute, and a page that is gone does nothing.
  result.command = "page.mute";
  window_->RunShellCommand(result);
  EXPECT_TRUE(a_->IsAudioMuted());
  result.command = "page.unmute";
  window_->RunShellCommand(result);
  EXPECT_FALSE(a_->IsAudioMuted());
  // There is no tab with this id and nothing is checked afterwards; the call only has to return.
  result.tab_id = 987654;
  result.command = "page.mute";
  window_->RunShellCommand(result);
  // Copying the address says so.
  result.tab_id = ShellWindow::TabIdOf(a_);
  result.command = "page.copy_url";
  window_->RunShellCommand(result);
  EXPECT_EQ(u"Address Copied", window_->toasts().current().text[0].text);
  // The row of a favorite's page.
  SetTabEntryId(a_, library().AddEntry(first_, u"A", GURL("https://a.test/"),
                                       std::string(), -1));
  EXPECT_EQ(kShellRowEntry, window_->RowForCommandPage(result, a_).kind);
  // The tab still names an entry, but one the library doesn't have. The row then falls back to a
  // plain tab row with an empty entry id, so nothing later looks up the lost favorite.
  SetTabEntryId(a_, "en_gone");
  const ShellRow row = window_->RowForCommandPage(result, a_);
  EXPECT_EQ(kShellRowTab, row.kind);
  EXPECT_TRUE(row.entry_id.empty());
  EXPECT_EQ(result.tab_id, row.tab_id);
}

}  // namespace
}  // namespace halvex
