// Tab cycling in the shell window: Control-Tab over the active space and
// cycle-all over every space with a browser here, shown in the overview's
// cycle overlay and committed when Control is released; the plain
// overview's toggle; going to any tab of the window; and tip toasts.
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_space_tabs.h"
#include "halvex/browser/window/shell_tab_cycling.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Looks the tab up by id at each call, so an id of 0 or a tab closed during the cycle gives 0 and
// not a dangling pointer. StepCycle passes this to StepCycleCard.
int SplitOfTab(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetSplit() : 0;
}

}  // namespace

// Null when overview_ is unset or is some other type, so callers check the result.
ShellOverview* ShellWindow::overview() {
  return dynamic_cast<ShellOverview*>(overview_.get());
}

// Drops the cycle without going anywhere: the target is not visited and focus is not moved, unlike
// CommitCycle. Without a ShellOverview the bridge is hidden directly.
void ShellWindow::EndCycleAndHideOverview() {
  cycling_ = false;
  cycle_timer_.Stop();
  if (ShellOverview* view = overview()) {
    view->Hide();
  } else {
    mac_views_.overview->Hide();
  }
}

// Returns nothing without an active browser. For one space, in private mode or without a library,
// the result is one section with no group; otherwise there is a section for each library space
// that has a browser in this window, in library order.
std::vector<ShellCycleSection> ShellWindow::CollectCycleTargets(
    bool all_spaces) {
  std::vector<ShellCycleSection> sections;
  Browser* active = GetActiveBrowser();
  if (!active) {
    return sections;
  }
  const std::string current = GetActiveSpaceId();
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (!all_spaces || IsPrivateMode() || !library) {
    ShellCycleSection section;
    section.space_id = current;
    section.tab_strip = active->tab_strip_model();
    sections.push_back(std::move(section));
    return sections;
  }
  for (const LibrarySpace& space : library->spaces()) {
    ShellBrowserWindow* adapter = FindBrowserForSpace(space.id);
    if (!adapter) {
      continue;
    }
    ShellCycleSection section;
    section.space_id = space.id;
    section.tab_strip = adapter->browser()->tab_strip_model();
    ShellOverviewGroup group;
    group.name = space.name;
    group.icon = space.icon;
    group.color = space.color;
    group.current = space.id == current;
    section.group = std::move(group);
    sections.push_back(std::move(section));
  }
  return sections;
}

void ShellWindow::ToggleOverview() {
  ShellOverview* view = overview();
  if (is_popup() || !view) {
    return;
  }
  Browser* browser = GetActiveBrowser();
  // Tested before full screen and closing, so an overview that is already up can still be put away
  // in those states. Toggling during a cycle cancels it, and the target is not visited.
  if (view->IsShown()) {
    cycling_ = false;
    cycle_timer_.Stop();
    view->Hide();
    if (browser) {
      FocusContents(browser->tab_strip_model()->GetActiveWebContents());
    }
    return;
  }
  if (!browser || fullscreen_ || closing_) {
    return;
  }
  // The bar and the overview are not up together. The dismissal is reported by hand so that the
  // window's own state follows the bridge.
  if (mac_views_.command_bar->IsShown()) {
    mac_views_.command_bar->Dismiss();
    OnCommandBarDismissed();
  }
  view->Show(GetActiveSpaceId(), browser->tab_strip_model(),
             GetFaviconLookup(browser->profile()), /*take_keys=*/true);
}

// Starts the cycle if needed and moves the target by one step, so the first key press both shows
// the overlay and steps.
void ShellWindow::StepCycle(bool all_spaces, int step) {
  ShellOverview* view = overview();
  Browser* browser = GetActiveBrowser();
  if (is_popup() || !view || !browser || fullscreen_ || closing_) {
    return;
  }
  // The plain overview gives way to the cycle overlay.
  if (view->IsShown() && !cycling_) {
    view->Hide();
  }
  // Also true when a running cycle changes between one space and all of them. The cards are then
  // rebuilt, and the current target is handed over to be kept.
  if (!cycling_ || cycle_all_spaces_ != all_spaces) {
    if (mac_views_.command_bar->IsShown()) {
      mac_views_.command_bar->Dismiss();
      OnCommandBarDismissed();
    }
    const int keep = cycling_ ? view->target_tab_id() : 0;
    view->ShowCycle(CollectCycleTargets(all_spaces),
                    GetFaviconLookup(browser->profile()), keep);
    // With nothing to show, no cycle starts. If one was running, the next CycleTick finds the view
    // hidden and stops the timer.
    if (!view->IsShown()) {
      return;
    }
    cycle_all_spaces_ = all_spaces;
    // The timer starts once per cycle and keeps running when the scope changes. Unretained relies
    // on the timer being a member, which stops when the window is destroyed.
    if (!cycling_) {
      cycling_ = true;
      cycle_timer_.Start(
          FROM_HERE, kCycleControlPoll,
          base::BindRepeating(&ShellWindow::CycleTick, base::Unretained(this)));
    }
  }
  const std::vector<ShellOverviewCard>& cards = view->cards();
  const int next =
      StepCycleCard(cards, view->target_tab_id(), step, &SplitOfTab);
  // A negative result means there is no card to step to, and the target stays as it is.
  if (next >= 0) {
    view->SetTarget(cards[next].tab_id);
  }
}

// Polls for the release of Control. If the overlay went away by other means the cycle just ends; a
// commit happens only while it is still showing.
void ShellWindow::CycleTick() {
  ShellOverview* view = overview();
  if (!cycling_ || !view || !view->IsShown()) {
    cycling_ = false;
    cycle_timer_.Stop();
    return;
  }
  if (!IsControlKeyDown()) {
    CommitCycle();
  }
}

void ShellWindow::CommitCycle() {
  ShellOverview* view = overview();
  // Read before Hide(), so that hiding the view cannot lose the target. 0 means that there is
  // none.
  const int target = view ? view->target_tab_id() : 0;
  cycling_ = false;
  cycle_timer_.Stop();
  if (view) {
    view->Hide();
  }
  if (target != 0) {
    GoToTab(target);
  }
  // Asked after GoToTab, which may have brought another browser forward; focus must go to the page
  // now active.
  if (Browser* browser = GetActiveBrowser()) {
    FocusContents(browser->tab_strip_model()->GetActiveWebContents());
  }
  ShowCycleTip();
}

// Takes the tab from the caller instead of the view's target, and stops the timer first so that a
// later release of Control does not commit a second time.
void ShellWindow::OnOverviewCardChosen(int tab_id) {
  cycling_ = false;
  cycle_timer_.Stop();
  GoToTab(tab_id);
  if (Browser* browser = GetActiveBrowser()) {
    FocusContents(browser->tab_strip_model()->GetActiveWebContents());
  }
  ShowCycleTip();
}

void ShellWindow::OnOverviewDismissed() {
  if (Browser* browser = GetActiveBrowser()) {
    FocusContents(browser->tab_strip_model()->GetActiveWebContents());
  }
}

// False when the tab is gone, is not in one of this window's browsers, or its browser is leaving.
// Otherwise it is shown in the box or activated in its strip.
bool ShellWindow::GoToTab(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  content::WebContents* contents = tab ? tab->GetContents() : nullptr;
  if (!contents) {
    return false;
  }
  ShellBrowserWindow* owner = nullptr;
  for (ShellBrowserWindow* adapter : browser_windows_) {
    if (adapter->browser()->tab_strip_model()->GetIndexOfWebContents(
            contents) != TabStripModel::kNoTab) {
      owner = adapter;
      break;
    }
  }
  if (!owner || IsLeavingBrowserWindow(owner)) {
    return false;
  }
  // A box page is shown by the box and not activated as a regular tab, so no space is switched
  // here.
  if (IsTabInBox(contents)) {
    ShowBoxPage(tab_id);
    return true;
  }
  // In a private browser window the window's space decides, and the tab's own space id is not
  // consulted.
  const std::string space = owner->space_id() == kPrivateSpaceId
                                ? std::string(kPrivateSpaceId)
                                : GetTabSpaceIdOrEmpty(contents);
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const bool known_space = space == kPrivateSpaceId ||
                           (library && library->FindSpace(space) != nullptr);
  // Skipped when the right browser already shows the right space. A space the library does not
  // know is not switched to; the tab is still activated below.
  if (known_space &&
      (owner != active_browser_window_ || owner->space_id() != space)) {
    // The last argument is false in just one situation: the window is visible but not active.
    SetBrowserSpace(owner, space, !widget_->IsVisible() || widget_->IsActive());
  }
  // Switching may have moved the tab: look it up again.
  TabStripModel* tab_strip = owner->browser()->tab_strip_model();
  const int index = tab_strip->GetIndexOfWebContents(contents);
  if (index != TabStripModel::kNoTab) {
    tab_strip->ActivateTabAt(index);
  }
  return true;
}

// Shows the tip once per arming. RunTabSelectionCommand arms it, and it waits until a tab has been
// chosen so that it does not appear during the cycle.
void ShellWindow::ShowCycleTip() {
  if (!cycle_tip_armed_) {
    return;
  }
  cycle_tip_armed_ = false;
  ShowTip(CycleTipText(IsUiLanguageChinese()), "shortcuts", 0);
}

bool ShellWindow::RunTabSelectionCommand(Browser* browser, int command_id) {
  const int step = TabSelectionStep(command_id);
  if (step == 0 || !browser) {
    return false;
  }
  // The same command has two meanings: with Control held it steps the overlay and waits for the
  // release, and from a menu or another shortcut it selects at once.
  if (IsControlKeyDown()) {
    StepCycle(/*all_spaces=*/false, step);
    // An armed tip is not asked for again, so holding Control and stepping several times takes it
    // from ShellTips once.
    if (!cycle_tip_armed_) {
      cycle_tip_armed_ = ShellTips::TakeTip(browser->profile(), kTipCtrlTab);
    }
    return true;
  }
  // Plain selection of the next or previous tab of the space, wrapping
  // around and stepping over the other half of the active tab's split.
  TabStripModel* tab_strip = browser->tab_strip_model();
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  const ShellSpaceTabs tabs = BuildShellSpaceTabs(
      *tab_strip, adapter ? adapter->space_id() : std::string());
  const int target = StepShellSpaceTab(*tab_strip, tabs, step);
  // The target is a position among the space's tabs and is mapped to the strip: if they sit at
  // indexes 0 and 2, target 1 activates index 2. With no target the command still counts as taken.
  if (target >= 0) {
    tab_strip->ActivateTabAt(tabs.indexes[target]);
  }
  return true;
}

}  // namespace halvex
