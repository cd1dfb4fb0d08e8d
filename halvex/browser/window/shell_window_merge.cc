// One browser per profile in a shell window, and closing a window: the
// posted merge, moving every tab between browsers, the close question and
// the shared confirmation panel, the close sequence and the merge into
// another window.
#include <map>
#include <utility>
#include <vector>

#include "base/auto_reset.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/unload_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_placement.h"

namespace halvex {

namespace {

// Process-wide switch that only ScheduleBrowserMerge reads, so turning it off stops new merges
// from being posted but does not cancel one already queued.
bool g_merge_enabled = true;

// True while the pages of this browser are being asked whether they may close, as TryCloseWindow
// does below. MergeBrowsers leaves such a browser alone, neither emptying it nor moving tabs into
// it.
bool IsClosingByUnload(const ShellBrowserWindow* adapter) {
  const chrome::UnloadController* unload =
      adapter->browser()->unload_controller();
  return unload->is_asking_to_close() || unload->is_waiting_for_before_unload();
}

}  // namespace

// static
void ShellWindow::SetBrowserMergeEnabledForTesting(bool enabled) {
  g_merge_enabled = enabled;
}

// Several calls before the task runs collapse into one merge, because merge_posted_ stays set
// until MergeBrowsers starts. The weak pointer drops the task if the window is gone by then.
void ShellWindow::ScheduleBrowserMerge() {
  if (is_popup() || merge_posted_ || !g_merge_enabled) {
    return;
  }
  merge_posted_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("ScheduleBrowserMerge", __FILE__, __LINE__),
      base::BindOnce(&ShellWindow::MergeBrowsers, weak_factory_.GetWeakPtr()));
}

void ShellWindow::MergeBrowsers() {
  // Cleared before the early returns below, so that a run which bails out does not block the next
  // ScheduleBrowserMerge. Nothing is posted again from here; a skipped merge waits for another
  // call.
  merge_posted_ = false;
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (closing_ || browser_shutdown::IsTryingToQuit() || !library ||
      !library->loaded() || IsShellSessionRestoreRunning() ||
      !RestoringWindowKey().empty()) {
    return;
  }
  // The same test decides who may keep tabs and who may give them up. Private browsers, browsers
  // without a space yet, those already leaving and those asking their pages to close take no part.
  auto eligible = [this](ShellBrowserWindow* adapter) {
    return !IsLeavingBrowserWindow(adapter) &&
           adapter->space_id() != kPrivateSpaceId &&
           !adapter->space_id().empty() && !IsClosingByUnload(adapter);
  };
  // One surviving browser per profile. The active browser is entered first so that it wins for its
  // profile; elsewhere the first eligible one in window order does. With A and B on one profile, B
  // active, and C on another, A is emptied into B while C stays.
  std::map<Profile*, ShellBrowserWindow*> keepers;
  if (active_browser_window_ && eligible(active_browser_window_)) {
    keepers[active_browser_window_->browser()->profile()] =
        active_browser_window_;
  }
  bool merged = false;
  // Iterates over a copy, since closing the last tabs of a browser below can change
  // browser_windows_.
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    if (!eligible(adapter)) {
      continue;
    }
    // try_emplace leaves an existing entry alone. A fresh insertion means this browser just became
    // the keeper, and an equal pointer means it is the active one seeded above; neither has
    // anything to move.
    auto [keeper, inserted] =
        keepers.try_emplace(adapter->browser()->profile(), adapter);
    if (inserted || keeper->second == adapter) {
      continue;
    }
    // The tabs keep the space of the browser they come from.
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* contents = tabs->GetWebContentsAt(i);
      // Has to run before the move, while the source browser still tells which space an unmarked
      // tab belongs to. A tab that already carries a space id keeps it.
      if (!IsShellEmptyTab(contents) && !GetTabSpaceId(contents)) {
        SetTabSpaceId(contents, adapter->space_id());
      }
    }
    // Read before the move, as the source strip holds only its empty tab afterwards. The loop
    // above has already stamped a space id on the tab, so the entry lands under the right space.
    content::WebContents* active = tabs->GetActiveWebContents();
    if (active && !IsShellEmptyTab(active) && !IsTabInBox(active)) {
      last_tab_per_space_[GetTabSpaceIdOrEmpty(active)] = TabIdOf(active);
    }
    int moved = 0;
    bool moved_all = false;
    {
      base::AutoReset<bool> keep(&keep_tab_spaces_, true);
      moved_all = MoveAllTabs(adapter, keeper->second, &moved);
    }
    if (!moved_all) {
      // What moved stays moved; the rest stays in its browser, which stays
      // adopted for the next merge to try again.
      LOG(ERROR) << "halvex: could not merge a Browser's tabs (" << moved
                 << " moved, " << tabs->count() << " left)";
      // A partial move still counts as a merge, so the shared spaces and the active browser are
      // brought up to date after the loop.
      merged |= moved > 0;
      continue;
    }
    merged = true;
    // Marked as leaving before its last tabs close, so anything that runs during the close, or a
    // later merge, no longer treats it as a candidate.
    leaving_browser_windows_.push_back(adapter);
    // Backwards, because each close shifts the indices after it.
    for (int i = tabs->count() - 1; i >= 0; --i) {
      tabs->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
    }
  }
  if (!merged) {
    return;
  }
  ResolveSharedSpaces();
  if (active_browser_window_) {
    ActivateBrowser(active_browser_window_, /*show_active=*/false);
  }
}

// Appends the tabs of source to target in their order and leaves only unsplit empty tabs behind.
// Returns false for the same strip, for different profiles or when a detach yields nothing; tabs
// moved before such a failure stay in target, and moved, if given, tells how many there were.
bool ShellWindow::MoveAllTabs(ShellBrowserWindow* source,
                              ShellBrowserWindow* target,
                              int* moved) {
  if (moved) {
    *moved = 0;
  }
  TabStripModel* from = source->browser()->tab_strip_model();
  TabStripModel* to = target->browser()->tab_strip_model();
  if (from == to ||
      source->browser()->profile() != target->browser()->profile()) {
    return false;
  }
  // Guarantees that the source strip never runs empty while tabs are detached, since a Browser
  // closes once its last tab is gone.
  GetOrAddShellEmptyTab(source->browser());
  while (!from->empty()) {
    int index = TabStripModel::kNoTab;
    // Searches from the start each round because detaching shifts the indices. For a strip of tab,
    // empty tab, tab, it takes index 0, then index 1, and then finds nothing. An empty tab inside
    // a split is moved too, so that the pair stays whole.
    for (int i = 0; i < from->count(); ++i) {
      if (!IsShellEmptyTab(from->GetWebContentsAt(i)) ||
          from->GetSplitPartner(i)) {
        index = i;
        break;
      }
    }
    if (index == TabStripModel::kNoTab) {
      break;
    }
    tabs::TabInterface* tab = from->GetTabAtIndex(index);
    if (tab->IsSplit()) {
      // Both halves travel together, so the split survives the move and adds the size of the pair
      // to the count in one go.
      std::vector<std::unique_ptr<content::WebContents>> pair =
          from->DetachSplitForInsertion(tab->GetSplit());
      if (pair.empty()) {
        return false;
      }
      const int count = static_cast<int>(pair.size());
      to->InsertSplitAt(to->count(), std::move(pair), TabStripModel::ADD_NONE);
      if (moved) {
        *moved += count;
      }
      continue;
    }
    std::unique_ptr<content::WebContents> contents =
        from->DetachWebContentsAtForInsertion(index);
    if (!contents) {
      return false;
    }
    to->InsertWebContentsAt(to->count(), std::move(contents),
                            TabStripModel::ADD_NONE);
    if (moved) {
      ++*moved;
    }
  }
  return true;
}

// static
ShellConfirmRequest ShellWindow::BuildCloseWindowQuestion(int lost_tabs,
                                                          bool can_merge) {
  const bool chinese = IsUiLanguageChinese();
  const std::u16string count = base::NumberToString16(lost_tabs);
  ShellConfirmRequest request;
  if (chinese) {
    request.title = u"关闭这个窗口？";
    request.message = u"这个窗口里有 " + count +
                      u" 个打开的标签页不在收藏里。关闭窗口后不能再恢复它们（网"
                      u"址仍在浏览历史里）。";
    request.confirm = u"关闭窗口";
    request.cancel = u"取消";
  } else {
    request.title = u"Close This Window?";
    request.message =
        count +
        (lost_tabs == 1 ? u" open tab in this window is"
                        : u" open tabs in this window are") +
        u" not in Favorites. Once the window is closed they cannot be "
        u"reopened (their addresses stay in the history).";
    request.confirm = u"Close Window";
    request.cancel = u"Cancel";
  }
  // Without another window to merge into, merge stays unset and the request carries only the close
  // and cancel labels.
  if (can_merge) {
    request.merge =
        chinese ? u"合并到另一个窗口" : u"Merge into Another Window";
  }
  return request;
}

ShellWindow* ShellWindow::FindMergeTarget() const {
  ShellWindow* best = nullptr;
  for (ShellWindow* window : GetMainWindows()) {
    // Looked up afresh by each caller instead of being stored, so a window that has started to
    // close or lost its browsers in the meantime is not chosen.
    if (window == this || window->closing_ ||
        window->browser_windows().empty()) {
      continue;
    }
    // On equal times the later window wins, as for the last active one.
    if (!best || window->last_activated() >= best->last_activated()) {
      best = window;
    }
  }
  return best;
}

int ShellWindow::CountTabsOutsideFavorites() const {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  int count = 0;
  for (ShellBrowserWindow* adapter : browser_windows_) {
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* contents = tabs->GetWebContentsAt(i);
      if (IsShellEmptyTab(contents)) {
        continue;
      }
      std::optional<std::string> entry_id = GetTabEntryId(contents);
      // An entry id alone is not enough: if the entry has been removed from the library, the tab
      // counts as lost. Without a library every tab except the empty ones counts.
      if (!entry_id || !library || !library->FindEntry(*entry_id)) {
        ++count;
      }
    }
  }
  return count;
}

// Returns true when the question was put and TryCloseWindow must stop; false lets the close go on.
// Agreeing sets close_confirmed_ and calls TryCloseWindow again, which then passes the first check
// here.
bool ShellWindow::ConfirmCloseWindow() {
  if (close_confirmed_ || browser_shutdown::IsTryingToQuit() ||
      confirm_callback_) {
    return false;
  }
  ShellWindow* target = FindMergeTarget();
  // With no window to merge into and a close that amounts to quitting, the question is skipped.
  if (!target && ClosingLastWindowQuits()) {
    return false;
  }
  const int lost = CountTabsOutsideFavorites();
  if (lost == 0) {
    return false;
  }
  ShowConfirmPanel(BuildCloseWindowQuestion(lost, target != nullptr),
                   base::BindOnce(
                       [](base::WeakPtr<ShellWindow> window, bool close) {
                         if (!window || !close) {
                           return;
                         }
                         window->close_confirmed_ = true;
                         window->TryCloseWindow();
                       },
                       weak_factory_.GetWeakPtr()));
  return true;
}

void ShellWindow::ShowConfirmPanel(const ShellConfirmRequest& request,
                                   base::OnceCallback<void(bool)> answer,
                                   bool agree_when_unshown) {
  if (confirm_callback_) {
    // One question at a time: the newer one is refused.
    std::move(answer).Run(false);
    return;
  }
  // Stored before the panel is tried, because the fallback below passes on only the yes or no and
  // relies on this member for the callback.
  confirm_callback_ = std::move(answer);
  if (mac_views_.page_overlay->ConfirmDownloads(request)) {
    return;
  }
  // No panel to ask with: a question that only holds a window open counts
  // as agreed, so that the window can always close; one that would cancel
  // work (quitting with downloads) counts as refused.
  OnDownloadsConfirmAnswered(agree_when_unshown);
}

void ShellWindow::OnDownloadsConfirmMerge() {
  // Dropped without being run: choosing the merge is neither yes nor no to the close question, and
  // MergeIntoAnotherWindow leads to TryCloseWindow by itself.
  confirm_callback_.Reset();
  MergeIntoAnotherWindow();
}

// Runs in stages and may be entered several times for one close: the tabs question, the unload
// handlers of each browser, unfinished downloads, then the close itself. Each stage that has to
// wait returns, and its answer starts the sequence again from the top.
void ShellWindow::TryCloseWindow() {
  if (closing_) {
    return;
  }
  if (!is_popup() && ConfirmCloseWindow()) {
    return;
  }
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    // True means that pages are still being asked; OnUnloadAnswered then resumes. Only when no
    // browser has to wait does the loop run to its end.
    if (adapter->browser()->unload_controller()->TryToCloseWindow(
            /*skip_beforeunload=*/false,
            base::BindRepeating(&ShellWindow::OnUnloadAnswered,
                                weak_factory_.GetWeakPtr()))) {
      return;
    }
  }
  if (AskAboutUnfinishedDownloads()) {
    return;
  }
  // Set only after every question is settled, as up to here the window can still stay open. From
  // now on further calls return at once, and merges skip this window.
  closing_ = true;
  // Each browser now closes on its own; the last one leaving empties the
  // window.
  for (ShellBrowserWindow* adapter : adapters) {
    // All browsers are marked before the first one closes, so none of them still looks like a
    // staying browser while its siblings go.
    if (IsAdoptedAndStaying(adapter)) {
      leaving_browser_windows_.push_back(adapter);
    }
  }
  for (ShellBrowserWindow* adapter : adapters) {
    // Closing one browser can remove others from the list, so each pointer from the copy is
    // checked before use.
    if (std::find(browser_windows_.begin(), browser_windows_.end(), adapter) !=
        browser_windows_.end()) {
      adapter->Close();
    }
  }
  widget_->Hide();
}

void ShellWindow::OnUnloadAnswered(bool proceed) {
  if (proceed) {
    TryCloseWindow();
    return;
  }
  // A page kept itself open: the window stays, and asks again next time.
  close_confirmed_ = false;
  // Every browser is reset, not just the one that refused, since others may already have agreed
  // during the same attempt.
  for (ShellBrowserWindow* adapter : browser_windows_) {
    adapter->browser()->unload_controller()->ResetTryToCloseWindow();
  }
}

ShellBrowserWindow* ShellWindow::FindPrivateBrowser() const {
  return FindBrowserForSpace(kPrivateSpaceId);
}

// Moves each staying browser into one of the same profile in the target window, opening it there
// if needed. Private tabs go only to a private browser. The window closes once the last browser
// being opened has reported back, or straight away if none was needed.
void ShellWindow::MergeIntoAnotherWindow() {
  ShellWindow* target = FindMergeTarget();
  if (!target) {
    return;
  }
  browsers_opening_for_merge_ = 0;
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    if (!IsAdoptedAndStaying(adapter)) {
      continue;
    }
    ShellBrowserWindow* into = nullptr;
    if (adapter->space_id() == kPrivateSpaceId) {
      into = target->FindPrivateBrowser();
      if (!into) {
        if (target->private_resetting_) {
          continue;
        }
        // The pending target is set only around Browser::Create, so that the new browser joins the
        // target window, and is cleared before the result is checked so that a failure does not
        // leave it behind.
        SetPendingBrowserTarget(target, /*new_window=*/false, kPrivateSpaceId);
        Browser* browser = Browser::Create(Browser::CreateParams(
            Browser::TYPE_NORMAL, adapter->browser()->profile(), true));
        ClearPendingBrowserTarget();
        if (!browser) {
          continue;
        }
        EnsureShellEmptyTab(browser, /*activate=*/true);
        into = ShellBrowserWindow::FromBrowser(browser);
      }
    } else {
      for (ShellBrowserWindow* candidate : target->browser_windows()) {
        // The profile must match because MoveAllTabs refuses to cross profiles. There is no break,
        // so the last matching browser wins.
        if (target->IsAdoptedAndStaying(candidate) &&
            candidate->space_id() != kPrivateSpaceId &&
            candidate->browser()->profile() == adapter->browser()->profile()) {
          into = candidate;
        }
      }
      if (!into) {
        // Counts the open requests still unanswered; the tabs of this browser move later, in
        // OnMergeBrowserOpened.
        ++browsers_opening_for_merge_;
        target->OpenSpaceInProfile(
            adapter->space_id(), ProfileNameOf(adapter->browser()), {}, 0,
            /*show=*/false,
            base::BindOnce(&ShellWindow::OnMergeBrowserOpened,
                           weak_factory_.GetWeakPtr(), adapter));
        continue;
      }
    }
    if (into) {
      ShellWindow* into_window = into->GetShellWindow();
      // The flag is held on the receiving window for the length of the move, and AutoReset
      // restores its former value at the end of the scope.
      base::AutoReset<bool> keep(&into_window->keep_tab_spaces_, true);
      MoveAllTabs(adapter, into);
    }
  }
  if (browsers_opening_for_merge_ == 0) {
    FinishMergeIntoAnotherWindow();
  }
}

void ShellWindow::OnMergeBrowserOpened(ShellBrowserWindow* source,
                                       ShellBrowserWindow* opened) {
  // The source is checked again, as it may have left while the other browser was opening. Even
  // when nothing can be moved the count goes down, or the merge would never finish: with two
  // requests the first reply leaves 1 and the second reaches 0.
  if (opened && IsAdoptedAndStaying(source)) {
    ShellWindow* into_window = opened->GetShellWindow();
    base::AutoReset<bool> keep(&into_window->keep_tab_spaces_, true);
    MoveAllTabs(source, opened);
  }
  if (--browsers_opening_for_merge_ <= 0) {
    browsers_opening_for_merge_ = 0;
    FinishMergeIntoAnotherWindow();
  }
}

void ShellWindow::FinishMergeIntoAnotherWindow() {
  if (ShellWindow* target = FindMergeTarget()) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    if (!target->is_popup() && library && library->loaded()) {
      target->ResolveSharedSpaces();
    }
    target->UpdateTemporaryBox();
    target->UpdateSpaceRows();
    target->widget()->Activate();
  }
  // Choosing the merge has already settled the tabs question, so TryCloseWindow must not ask it
  // again. Unload handlers and unfinished downloads can still hold the window open.
  close_confirmed_ = true;
  TryCloseWindow();
}

}  // namespace halvex
