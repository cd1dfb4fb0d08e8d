/*
 * Tests the step arithmetic on made-up cards, then whole cycles in a shell window. The Control key
 * and the clock are both under the test's command: ControlTab holds the key and sends the platform
 * command, which moves the target while the active tab stays, and ReleaseControl lifts the key and
 * advances one poll period, at which the cycle ends and the target tab comes to front. Results are
 * read from three places: the overview model for the target and cards, the bridge for the overlay,
 * and the tab strip for the active tab.
 */
#include "halvex/browser/window/shell_tab_cycling.h"

#include <map>
#include <string>
#include <vector>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// --- step arithmetic
// -----------------------------------------------------------

TEST(StepCycleCardTest, Table) {
  // One call of StepCycleCard and the card index it should return; card positions stand in for tab
  // ids, which the loop below makes up.
  struct Case {
    const char* name;
    // One letter per card: "C" current, "c" not; a digit after it is the
    // card's split.
    std::vector<std::string> cards;
    int target;  // card index, -1: none
    int step;
    int expected;
  } cases[] = {
      {"one card is its own target", {"C"}, -1, 1, 0},
      {"one card backwards", {"C"}, -1, -1, 0},
      {"after the current card", {"C", "c", "c"}, -1, 1, 1},
      {"before the current card wraps", {"C", "c", "c"}, -1, -1, 2},
      {"from the target", {"C", "c", "c"}, 1, 1, 2},
      {"past the end wraps", {"C", "c", "c"}, 2, 1, 0},
      {"no current card starts at the first", {"c", "c", "c"}, -1, 1, 0},
      {"backwards without one at the last", {"c", "c", "c"}, -1, -1, 2},
      {"the split partner is skipped", {"C7", "C7", "c"}, -1, 1, 2},
      {"backwards over the partner", {"c", "C7", "C7"}, -1, -1, 0},
      {"a split alone stays", {"C7", "C7"}, -1, 1, 0},
      {"a split alone backwards", {"C7", "C7"}, -1, -1, 0},
      {"another split is a stop", {"C7", "C7", "c8", "c8"}, -1, 1, 2},
      {"no cards", {}, -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ShellOverviewCard> cards;
    std::map<int, int> splits;
    for (const std::string& spec : c.cards) {
      ShellOverviewCard card;
      // Ids start at 100 so that none is 0, which StepCycleCard reads as "no target", and so that
      // an id can't pass for an index.
      card.tab_id = 100 + static_cast<int>(cards.size());
      card.current = spec[0] == 'C';
      if (spec.size() > 1) {
        // Takes a single digit: "C7" puts the card in split 7. Cards without a digit stay out of
        // the map and are reported as split 0.
        splits[card.tab_id] = spec[1] - '0';
      }
      cards.push_back(card);
    }
    // Position 1 becomes tab id 101; -1 becomes 0, so the step starts from the current card if
    // there is one.
    const int target = c.target >= 0 ? cards[c.target].tab_id : 0;
    EXPECT_EQ(c.expected, StepCycleCard(cards, target, c.step, [&](int tab_id) {
                auto split = splits.find(tab_id);
                return split == splits.end() ? 0 : split->second;
              }));
  }
}

// Both the plain and the key form of each direction count. The last two ids stand for other
// commands, which must give 0 so that they are not taken for a step.
TEST(TabSelectionStepTest, OnlyTheNextAndPreviousTabCommandsStep) {
  EXPECT_EQ(1, TabSelectionStep(34016));
  EXPECT_EQ(1, TabSelectionStep(34062));
  EXPECT_EQ(-1, TabSelectionStep(34017));
  EXPECT_EQ(-1, TabSelectionStep(34063));
  EXPECT_EQ(0, TabSelectionStep(34018));
  EXPECT_EQ(0, TabSelectionStep(39002));
}

// --- cycling in a window
// -------------------------------------------------------

class ShellTabCyclingTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    neighbours_->set_real_overview(true);
    first_ = library().CreateSpace(u"One", "Default", "", "");
    second_ = library().CreateSpace(u"Two", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, first_);
    window_ = adapter_->GetShellWindow();
    // The cycle tip is shown once, so what earlier tests showed has to be forgotten before each
    // test.
    ShellTips::StartNewRunForTesting();
    ShellTips::Reset(profile());
  }

  // The pretended key state lives outside the window, and some tests end with Control still held;
  // without this the next test would start with the key down.
  void TearDown() override {
    SetControlKeyDownForTesting(false);
    ShellWindowTestBase::TearDown();
  }

  // Opens a tab whose host is made from `name`; without a `space` it goes to the first one. Tests
  // that drop the returned pointer recognise the tab by its URL later.
  content::WebContents* Tab(const std::string& name,
                            const std::string& space = std::string()) {
    return AddTab(adapter_, GURL("https://" + name + ".test/"),
                  space.empty() ? first_ : space);
  }

  // Shows the space's tabs, `active` in front.
  void Show(content::WebContents* active) {
    TabStripModel* tabs = adapter_->browser()->tab_strip_model();
    // The tab is activated before its browser, and the loop then runs until idle so that posted
    // updates are done before a test reads cards or the active tab.
    tabs->ActivateTabAt(tabs->GetIndexOfWebContents(active));
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
  }

  // Control-Tab (or Control-Shift-Tab) as the platform's command.
  void ControlTab(int step = 1) {
    // The key must be down before the command arrives: with Control up, the same command selects
    // the next tab at once and no cycle begins.
    SetControlKeyDownForTesting(true);
    window_->ExecuteBrowserCommand(adapter_->browser(),
                                   step > 0 ? 34062 : 34063);
  }

  void ReleaseControl() {
    SetControlKeyDownForTesting(false);
    // One full poll period, so a running poll timer fires at least once wherever it stood, and the
    // release is noticed.
    task_environment().FastForwardBy(base::Milliseconds(40));
  }

  content::WebContents* Active() {
    return adapter_->browser()->tab_strip_model()->GetActiveWebContents();
  }
  // 0 while the overview has no target, as when it was opened plainly or has been hidden.
  int Target() { return window_->overview()->target_tab_id(); }
  // Asks the bridge and not the overview model, so a model that hides without telling the native
  // side would be caught.
  bool OverlayShown() { return bridges_.overview->IsShown(); }

  std::string first_;
  std::string second_;
  // Both refer to the window the helpers act on. A test that makes further windows has to reassign
  // both, as EveryWayOutOfACycleHidesThroughTheModel does for each case.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellTabCyclingTest, OneCardIsTheTargetAndReleaseGoesToIt) {
  content::WebContents* only = Tab("a");
  Show(only);
  ASSERT_NE(nullptr, window_->overview());
  EXPECT_FALSE(window_->cycle_timer_running());
  ControlTab();
  EXPECT_TRUE(OverlayShown());
  EXPECT_TRUE(window_->cycling());
  EXPECT_TRUE(window_->cycle_timer_running());
  EXPECT_EQ(ShellWindow::TabIdOf(only), Target());
  // Control still held: the polls leave the cycle alone.
  task_environment().FastForwardBy(base::Milliseconds(400));
  // Ten poll periods have passed by now, so the cycle's survival is due to the held key and not to
  // a poll that hasn't run yet.
  EXPECT_TRUE(window_->cycling());
  ReleaseControl();
  EXPECT_FALSE(window_->cycling());
  EXPECT_FALSE(window_->cycle_timer_running());
  EXPECT_FALSE(OverlayShown());
  EXPECT_EQ(only, Active());
}

TEST_F(ShellTabCyclingTest, StepsMoveTheTargetAndReleaseCommits) {
  content::WebContents* a = Tab("a");
  content::WebContents* b = Tab("b");
  content::WebContents* c = Tab("c");
  Show(b);
  // From b the targets run c, then round the end to a, then backwards c, b and round to a again.
  ControlTab();
  EXPECT_EQ(ShellWindow::TabIdOf(c), Target());
  ControlTab();
  EXPECT_EQ(ShellWindow::TabIdOf(a), Target());
  ControlTab(-1);
  ControlTab(-1);
  EXPECT_EQ(ShellWindow::TabIdOf(b), Target());
  ControlTab(-1);
  // Nothing changes until Control is let go, which the next poll sees.
  EXPECT_EQ(b, Active());
  SetControlKeyDownForTesting(false);
  // No time has passed since the cycle began, so the first poll is due at exactly 40 ms: at 39 the
  // tab must still be b, and one more millisecond brings the poll that goes to a.
  task_environment().FastForwardBy(base::Milliseconds(39));
  EXPECT_EQ(b, Active());
  task_environment().FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(a, Active());
  EXPECT_FALSE(window_->cycle_timer_running());
}

TEST_F(ShellTabCyclingTest, TheSplitPartnerIsSkipped) {
  content::WebContents* a = Tab("a");
  Tab("b");
  content::WebContents* c = Tab("c");
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(a));
  // Pairs the active tab with c, so a has to be activated first. The result is the split's id, and
  // 0 would mean there is no split to test.
  ASSERT_NE(0, tabs->AddToNewSplit(tabs->GetIndexOfWebContents(c)));
  Show(a);
  ControlTab();
  // a and c are one stop: the next tab outside the split is b.
  ReleaseControl();
  EXPECT_EQ(GURL("https://b.test/"), Active()->GetVisibleURL());
}

TEST_F(ShellTabCyclingTest, EscapeEndsTheCycleWhereItWas) {
  content::WebContents* a = Tab("a");
  Tab("b");
  Show(a);
  ControlTab();
  EXPECT_TRUE(window_->AcceleratorPressed(ui::Accelerator(ui::VKEY_ESCAPE, 0)));
  EXPECT_FALSE(window_->cycling());
  EXPECT_FALSE(OverlayShown());
  // Letting go of Control after Escape must find nothing left to commit; otherwise b, the target
  // of the ended cycle, would come to front.
  ReleaseControl();
  EXPECT_EQ(a, Active());
  EXPECT_FALSE(window_->cycle_timer_running());
}

TEST_F(ShellTabCyclingTest, TheOverviewCommandClosesACycleWithoutGoing) {
  content::WebContents* a = Tab("a");
  Tab("b");
  Show(a);
  ControlTab();
  // The toggle goes by what is on screen: with the cycle's overlay up it closes that and ends the
  // cycle, and only the next call opens a plain overview.
  window_->ToggleOverview();
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(window_->cycling());
  ReleaseControl();
  EXPECT_EQ(a, Active());
  // Opened plainly it takes the keyboard and shows no target.
  window_->ToggleOverview();
  EXPECT_TRUE(OverlayShown());
  EXPECT_EQ(0, Target());
  EXPECT_EQ(2u, window_->overview()->cards().size());
  // Control-Tab over it turns it into a cycle.
  ControlTab();
  // The overlay was already showing, so being shown proves nothing here; the cycling flag tells
  // the two modes apart.
  EXPECT_TRUE(window_->cycling());
}

TEST_F(ShellTabCyclingTest, AShownOverviewFollowsTheTabsOfTheRows) {
  content::WebContents* a = Tab("a");
  Tab("b");
  Show(a);
  window_->ToggleOverview();
  ASSERT_EQ(2u, window_->overview()->cards().size());
  // A tab opened meanwhile gets its card with the next rows.
  content::WebContents* c = Tab("c");
  // Cards are brought up to date by posted work, so the loop has to run before they are counted.
  RunUntilIdle();
  ASSERT_EQ(3u, window_->overview()->cards().size());
  EXPECT_EQ(ShellWindow::TabIdOf(c), window_->overview()->cards()[2].tab_id);
  // And one closed loses it; the cycle overlay follows the same way.
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  // After this c may be destroyed, so the pointer must not be used again.
  tabs->CloseWebContentsAt(tabs->GetIndexOfWebContents(c),
                           TabStripModel::CLOSE_NONE);
  RunUntilIdle();
  EXPECT_EQ(2u, window_->overview()->cards().size());
  // Closes the plain overview, so that the following cycle opens its own overlay and is not a
  // converted one.
  window_->ToggleOverview();
  ControlTab();
  ASSERT_TRUE(window_->cycling());
  // Counted here instead of written out, so the check below depends only on the one tab added
  // during the cycle.
  const size_t cycle_cards = window_->overview()->cards().size();
  Tab("d");
  RunUntilIdle();
  EXPECT_EQ(cycle_cards + 1, window_->overview()->cards().size());
  ReleaseControl();
}

TEST_F(ShellTabCyclingTest, AnOverlayClosedElsewhereEndsTheCycleAtTheNextPoll) {
  content::WebContents* a = Tab("a");
  Tab("b");
  Show(a);
  ControlTab();
  // Goes straight to the bridge, past the window, which can therefore learn of it only from its
  // poll. Control is still down, so it is the vanished overlay that ends the cycle, and with no
  // release there is no move to b.
  bridges_.overview->Hide();
  task_environment().FastForwardBy(base::Milliseconds(40));
  EXPECT_FALSE(window_->cycling());
  EXPECT_FALSE(window_->cycle_timer_running());
  EXPECT_EQ(a, Active());
}

TEST_F(ShellTabCyclingTest, WithoutControlTheCommandSelectsTheNextTab) {
  content::WebContents* a = Tab("a");
  content::WebContents* b = Tab("b");
  Show(b);
  // With two tabs each command flips between them, wrapping at either end: from b to a, then b, a,
  // b and a for the five commands sent here.
  window_->ExecuteBrowserCommand(adapter_->browser(), 34062);
  EXPECT_FALSE(OverlayShown());
  EXPECT_FALSE(window_->cycle_timer_running());
  // The placeholder tab is not a stop.
  EXPECT_NE(b, Active());
  window_->ExecuteBrowserCommand(adapter_->browser(), 34016);
  window_->ExecuteBrowserCommand(adapter_->browser(), 34017);
  window_->ExecuteBrowserCommand(adapter_->browser(), 34063);
  EXPECT_EQ(b, Active());
  window_->ExecuteBrowserCommand(adapter_->browser(), 34063);
  EXPECT_EQ(a, Active());
}

TEST_F(ShellTabCyclingTest, CycleAllShowsEverySpaceAndKeepsTheTarget) {
  content::WebContents* a = Tab("a");
  content::WebContents* b = Tab("b");
  Tab("x", second_);
  Show(a);
  ControlTab();
  EXPECT_EQ(ShellWindow::TabIdOf(b), Target());
  EXPECT_TRUE(window_->overview()->groups().empty());
  // Switching scope keeps the target among the new cards and steps from
  // it: back from b is a (from the current card it would wrap to x).
  const auto key = [](const char* id) {
    // Takes the first Mac binding from the shortcut table, so the test presses whatever key the
    // table holds now.
    return ShortcutBindingToAccelerator(LookUpShellShortcut(id)->mac[0]);
  };
  EXPECT_TRUE(window_->AcceleratorPressed(key("cycle.all.back")));
  const std::vector<ShellOverviewGroup>& groups = window_->overview()->groups();
  ASSERT_EQ(2u, groups.size());
  EXPECT_EQ(u"One", groups[0].name);
  EXPECT_TRUE(groups[0].current);
  EXPECT_EQ(u"Two", groups[1].name);
  EXPECT_FALSE(groups[1].current);
  ASSERT_EQ(3u, window_->overview()->cards().size());
  // The group is an index into groups(), so 1 means the card of x sits under "Two".
  EXPECT_EQ(1u, window_->overview()->cards()[2].group);
  EXPECT_EQ(ShellWindow::TabIdOf(a), Target());
  // Forward into the other space; releasing goes there.
  EXPECT_TRUE(window_->AcceleratorPressed(key("cycle.all")));
  // From a the first press moves to b and this one to x, crossing into the second space.
  EXPECT_TRUE(window_->AcceleratorPressed(key("cycle.all")));
  ReleaseControl();
  // Committing to a tab of another space has to switch the space as well; activating the tab alone
  // would not be enough.
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  EXPECT_EQ(GURL("https://x.test/"), Active()->GetVisibleURL());
}

TEST_F(ShellTabCyclingTest, ShortcutsOpenTheOverviewAndCycleBack) {
  content::WebContents* a = Tab("a");
  content::WebContents* b = Tab("b");
  Show(a);
  const auto key = [](const char* id) {
    return ShortcutBindingToAccelerator(LookUpShellShortcut(id)->mac[0]);
  };
  EXPECT_TRUE(window_->AcceleratorPressed(key("overview")));
  EXPECT_TRUE(OverlayShown());
  EXPECT_FALSE(window_->cycling());
  EXPECT_TRUE(window_->AcceleratorPressed(key("overview")));
  EXPECT_FALSE(OverlayShown());
  // Held before the key is sent, because this cycle is started by the shortcut itself, with no
  // ControlTab before it to press Control.
  SetControlKeyDownForTesting(true);
  EXPECT_TRUE(window_->AcceleratorPressed(key("cycle.all.back")));
  EXPECT_TRUE(window_->cycling());
  // With no target yet the step starts at the current card a, and one step back from index 0 of
  // two cards wraps to index 1, which is b.
  EXPECT_EQ(ShellWindow::TabIdOf(b), Target());
  ReleaseControl();
  EXPECT_EQ(b, Active());
}

TEST_F(ShellTabCyclingTest, TheCycleTipIsShownOnce) {
  content::WebContents* a = Tab("a");
  Tab("b");
  Show(a);
  ControlTab();
  // The tip is armed while the cycle runs and shown only once it has ended.
  EXPECT_TRUE(window_->cycle_tip_armed());
  ReleaseControl();
  EXPECT_FALSE(window_->cycle_tip_armed());
  const ShellToast& tip = window_->toasts().current();
  ASSERT_NE(0, tip.serial);
  EXPECT_EQ(4, tip.icon);
  // A toast holds its text in segments, so they are joined before searching. Only the words
  // between the shortcut labels are looked for, which lets the shortcuts change without breaking
  // the test.
  std::u16string text;
  for (const ShellToastSegment& segment : tip.text) {
    text += segment.text;
  }
  EXPECT_NE(std::u16string::npos, text.find(u" stays in this space; "));
  EXPECT_NE(std::u16string::npos, text.find(u" shows all its pages"));
  EXPECT_EQ(u"Learn More", tip.action_text);

  // `tip` is a reference to the current toast, so the number is copied before another cycle could
  // replace what it refers to.
  const int serial = tip.serial;
  ControlTab();
  EXPECT_FALSE(window_->cycle_tip_armed());
  ReleaseControl();
  // An unchanged serial shows that the second cycle put up no toast of its own.
  EXPECT_EQ(serial, window_->toasts().current().serial);
}

// Whatever ends a cycle besides its own keys hides the overlay through the
// overview's model: the native overview is told once and the model keeps
// no target or headings of the cycle.
TEST_F(ShellTabCyclingTest, EveryWayOutOfACycleHidesThroughTheModel) {
  // The ways out are plain function pointers, so the lambdas can't capture anything and receive
  // the window, both browsers, the tab and the space as arguments.
  const struct {
    const char* name;
    // Ends the cycle in `window`; `x` is a tab of the second space in
    // `adapter`'s browser, `other` the window's private browser.
    void (*end)(ShellWindow* window,
                ShellBrowserWindow* adapter,
                ShellBrowserWindow* other,
                content::WebContents* x,
                const std::string& second);
  } kCases[] = {
      {"escape",
       [](ShellWindow* window, ShellBrowserWindow*, ShellBrowserWindow*,
          content::WebContents*, const std::string&) {
         EXPECT_TRUE(
             window->AcceleratorPressed(ui::Accelerator(ui::VKEY_ESCAPE, 0)));
       }},
      {"the command bar",
       [](ShellWindow* window, ShellBrowserWindow*, ShellBrowserWindow*,
          content::WebContents*,
          const std::string&) { window->ShowCommandBar(0, u"", 0); }},
      {"another space",
       [](ShellWindow* window, ShellBrowserWindow* adapter, ShellBrowserWindow*,
          content::WebContents*, const std::string& second) {
         window->SetBrowserSpace(adapter, second, true);
       }},
      {"a tab of another space comes to front",
       [](ShellWindow*, ShellBrowserWindow* adapter, ShellBrowserWindow*,
          content::WebContents* x, const std::string&) {
         TabStripModel* tabs = adapter->browser()->tab_strip_model();
         tabs->ActivateTabAt(tabs->GetIndexOfWebContents(x));
       }},
      {"the private browser",
       [](ShellWindow* window, ShellBrowserWindow*, ShellBrowserWindow* other,
          content::WebContents*,
          const std::string&) { window->ActivateBrowser(other, true); }},
      {"full screen",
       [](ShellWindow* window, ShellBrowserWindow*, ShellBrowserWindow*,
          content::WebContents*,
          const std::string&) { window->widget()->SetFullscreen(true); }},
  };
  const auto key = [](const char* id) {
    return ShortcutBindingToAccelerator(LookUpShellShortcut(id)->mac[0]);
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new window for each case, since the previous one was left in another space, in full screen
    // or with its private browser in front.
    adapter_ = CreateAdapter(nullptr, first_);
    window_ = adapter_->GetShellWindow();
    // Passing window_ places the private browser in the same window, so that activating it leaves
    // the cycle without changing windows.
    ShellBrowserWindow* other =
        CreateAdapter(window_, ShellWindow::kPrivateSpaceId,
                      profile()->GetPrimaryOTRProfile(true));
    AddTab(other, GURL("https://private.test/"));
    content::WebContents* a = Tab("a");
    Tab("b");
    content::WebContents* x = Tab("x", second_);
    Show(a);
    SetControlKeyDownForTesting(true);
    // Cycles over all spaces and not just one, because only then are there group headings whose
    // removal can be checked.
    ASSERT_TRUE(window_->AcceleratorPressed(key("cycle.all")));
    ASSERT_TRUE(window_->cycling());
    ASSERT_NE(0, Target());
    ASSERT_FALSE(window_->overview()->groups().empty());

    // Cleared right before the exit, so the count below covers only what the exit caused: exactly
    // one Hide, neither none nor a second one from the poll or the bridge.
    log_.Clear();
    c.end(window_, adapter_, other, x, second_);
    EXPECT_FALSE(window_->cycling());
    EXPECT_FALSE(window_->cycle_timer_running());
    EXPECT_FALSE(window_->overview()->IsShown());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(1u, log_.Matching("overview.Hide").size());
    EXPECT_EQ(0, Target());
    EXPECT_TRUE(window_->overview()->groups().empty());
    EXPECT_TRUE(window_->overview()->thumbnails().empty());
    // Lifted only after the checks. Control was down throughout, so a poll that saw it released
    // can't be what ended the cycle.
    SetControlKeyDownForTesting(false);
  }
}

TEST_F(ShellTabCyclingTest, GoToTabSwitchesSpacesAndShowsBoxPages) {
  content::WebContents* a = Tab("a");
  content::WebContents* x = Tab("x", second_);
  content::WebContents* boxed = Tab("boxed");
  SetTabInBox(boxed, true);
  Show(a);
  EXPECT_TRUE(window_->GoToTab(ShellWindow::TabIdOf(x)));
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  EXPECT_EQ(x, Active());
  // Starts from the second space and asks for a page in the box. Such a page is reported by
  // GetBoxShownPage, so that is checked here instead of the active tab.
  EXPECT_TRUE(window_->GoToTab(ShellWindow::TabIdOf(boxed)));
  EXPECT_EQ(boxed, window_->GetBoxShownPage());
  // 0 is the "no target" value and the other id belongs to no tab; both must be refused with
  // false.
  EXPECT_FALSE(window_->GoToTab(0));
  EXPECT_FALSE(window_->GoToTab(987654));
}

}  // namespace
}  // namespace halvex
