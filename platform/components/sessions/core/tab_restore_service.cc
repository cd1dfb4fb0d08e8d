/*
 * Remembers closing tabs and windows as entries, newest first, and reopens them in windows found
 * or made by the client. CreateHistoricalTab and BrowserClosing both copy live tabs with MakeTab,
 * filter them and hand the result to AddEntry, which trims the list and tells the observers.
 * BrowserClosing must come before the window's tabs are closed and BrowserClosed after, because
 * closing_contexts_ keeps those tabs from being recorded a second time. RestoreEntryById takes an
 * entry off the list and sets restoring_ while it works, so tabs closed meanwhile leave no
 * entries.
 */
#include "components/sessions/core/tab_restore_service.h"

#include <algorithm>
#include <utility>

#include "components/sessions/core/live_tab.h"
#include "components/sessions/core/live_tab_context.h"

namespace sessions {

namespace {

// A tab whose only page is the new-tab page is not worth reopening.
bool IsWorthReopening(const tab_restore::Tab& tab) {
  if (tab.navigations.empty()) {
    return false;
  }
  if (tab.navigations.size() == 1) {
    const GURL& url = tab.navigations[0].virtual_url();
    return !(url.SchemeIs("chrome") && url.host() == "newtab");
  }
  // Two navigations or more are enough, whichever one the tab shows now.
  return true;
}

}  // namespace

TabRestoreService::TabRestoreService(
    std::unique_ptr<TabRestoreServiceClient> client)
    : client_(std::move(client)) {}

TabRestoreService::~TabRestoreService() {
  // Observers may remove themselves from inside this call, as base::ObserverList allows removal
  // during iteration.
  for (TabRestoreServiceObserver& observer : observers_) {
    observer.TabRestoreServiceDestroyed(this);
  }
}

void TabRestoreService::AddObserver(TabRestoreServiceObserver* observer) {
  observers_.AddObserver(observer);
}

void TabRestoreService::RemoveObserver(TabRestoreServiceObserver* observer) {
  observers_.RemoveObserver(observer);
}

std::unique_ptr<tab_restore::Tab> TabRestoreService::MakeTab(
    LiveTab* live_tab,
    LiveTabContext* context,
    int index) {
  auto tab = std::make_unique<tab_restore::Tab>();
  const int count = live_tab->GetEntryCount();
  for (int i = 0; i < count; ++i) {
    tab->navigations.push_back(live_tab->GetEntryAtIndex(i));
  }
  tab->current_navigation_index = live_tab->GetCurrentEntryIndex();
  tab->tabstrip_index = index;
  // Without a window, browser_id stays invalid, pinned false and extra_data empty.
  if (context) {
    tab->browser_id = context->GetSessionID();
    tab->pinned = context->IsTabPinned(index);
    tab->extra_data = context->GetExtraDataForTab(index);
  }
  return tab;
}

void TabRestoreService::CreateHistoricalTab(LiveTab* live_tab, int index) {
  if (restoring_) {
    return;
  }
  LiveTabContext* context = client_->FindLiveTabContextForTab(live_tab);
  if (context && closing_contexts_.contains(context)) {
    return;
  }
  std::unique_ptr<tab_restore::Tab> tab = MakeTab(live_tab, context, index);
  if (!IsWorthReopening(*tab)) {
    return;
  }
  AddEntry(std::move(tab));
}

void TabRestoreService::BrowserClosing(LiveTabContext* context) {
  // Marked first: CreateHistoricalTab must skip the tabs that close after this, and AddEntry below
  // must already see the window as closing to hold back its trimming.
  closing_contexts_.insert(context);
  auto window = std::make_unique<tab_restore::Window>();
  window->type = context->GetWindowType();
  window->app_name = context->GetAppName();
  window->user_title = context->GetUserTitle();
  window->bounds = context->GetRestoredBounds();
  window->show_state = context->GetRestoredState();
  window->workspace = context->GetWorkspace();
  window->extra_data = context->GetExtraDataForWindow();
  const int selected = context->GetSelectedIndex();
  for (int i = 0; i < context->GetTabCount(); ++i) {
    LiveTab* live_tab = context->GetLiveTabAt(i);
    if (!live_tab) {
      continue;
    }
    std::unique_ptr<tab_restore::Tab> tab = MakeTab(live_tab, context, i);
    if (!IsWorthReopening(*tab)) {
      continue;
    }
    // The selection is counted among the kept tabs. If tab 0 is a lone new-tab page and tab 2 is
    // selected, tab 2 is stored at position 1, and so is the selection.
    if (i == selected) {
      window->selected_tab_index = static_cast<int>(window->tabs.size());
    }
    window->tabs.push_back(std::move(tab));
  }
  if (window->tabs.empty()) {
    return;
  }
  // The selected tab was itself left out, so the first kept one takes its place.
  if (window->selected_tab_index < 0) {
    window->selected_tab_index = 0;
  }
  // A window with an app_name stays a window entry even with one tab, so that the name is kept.
  if (window->tabs.size() == 1 && window->app_name.empty()) {
    // A window of one tab is remembered as that tab.
    AddEntry(std::move(window->tabs[0]));
    return;
  }
  AddEntry(std::move(window));
}

void TabRestoreService::BrowserClosed(LiveTabContext* context) {
  closing_contexts_.erase(context);
  // Makes up for the trimming AddEntry left out while the window was closing.
  PruneEntries();
}

std::vector<LiveTab*> TabRestoreService::RestoreMostRecentEntry(
    LiveTabContext* context) {
  if (entries_.empty()) {
    return {};
  }
  return RestoreEntryById(context, entries_.front()->id);
}

std::vector<LiveTab*> TabRestoreService::RestoreEntryById(
    LiveTabContext* context,
    SessionID id) {
  return RestoreEntryById(context, id, WindowOpenDisposition::UNKNOWN);
}

void TabRestoreService::LoadTabsFromLastSession() {
  if (loaded_) {
    return;
  }
  loaded_ = true;
  NotifyChanged();
}

std::vector<LiveTab*> TabRestoreService::RestoreEntryById(
    LiveTabContext* context,
    SessionID id,
    WindowOpenDisposition disposition) {
  const bool as_new_tab =
      disposition == WindowOpenDisposition::NEW_FOREGROUND_TAB ||
      disposition == WindowOpenDisposition::NEW_BACKGROUND_TAB;
  // Compares the ids of entries only, so the id of a tab inside a window entry finds nothing.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [id](const auto& entry) { return entry->id == id; });
  if (it == entries_.end()) {
    return {};
  }
  // Taken out before any window is touched: the local pointer keeps the entry alive, and calls
  // that come back into the service no longer find it in the list.
  std::unique_ptr<tab_restore::Entry> entry = std::move(*it);
  entries_.erase(it);

  std::vector<LiveTab*> restored;
  restoring_ = true;
  if (entry->type == tab_restore::TAB) {
    const auto& tab = static_cast<const tab_restore::Tab&>(*entry);
    LiveTabContext* target = nullptr;
    // A new tab prefers the caller's context, other dispositions the tab's former window.
    // NEW_WINDOW leaves the target null on purpose, so that a window is created further down.
    if (as_new_tab) {
      target = context;
    } else if (disposition != WindowOpenDisposition::NEW_WINDOW) {
      target = client_->FindLiveTabContextWithID(tab.browser_id);
    }
    if (!target && disposition != WindowOpenDisposition::NEW_WINDOW) {
      target = context;
    }
    if (!target) {
      tab_restore::Window window;
      target = client_->CreateLiveTabContext(window);
    }
    if (target) {
      // A new tab goes to the end of the window it is put in.
      const int index = as_new_tab ? target->GetTabCount() : tab.tabstrip_index;
      const bool select =
          disposition != WindowOpenDisposition::NEW_BACKGROUND_TAB;
      if (LiveTab* live_tab = target->AddRestoredTab(tab, index, select)) {
        restored.push_back(live_tab);
      }
      target->ShowBrowserWindow();
    }
  } else {
    const auto& window = static_cast<const tab_restore::Window&>(*entry);
    if (LiveTabContext* target = client_->CreateLiveTabContext(window)) {
      for (size_t i = 0; i < window.tabs.size(); ++i) {
        // Both numbers count kept tabs, so they compare directly.
        const bool select = static_cast<int>(i) == window.selected_tab_index;
        if (LiveTab* live_tab = target->AddRestoredTab(
                *window.tabs[i], static_cast<int>(i), select)) {
          restored.push_back(live_tab);
        }
      }
      target->ShowBrowserWindow();
    }
  }
  // Cleared before the observers run, so tabs closed from there on are recorded as usual.
  restoring_ = false;
  NotifyChanged();
  return restored;
}

void TabRestoreService::RemoveEntryById(SessionID id) {
  const size_t removed = std::erase_if(
      entries_, [id](const auto& entry) { return entry->id == id; });
  if (removed > 0) {
    NotifyChanged();
  }
}

void TabRestoreService::ClearEntries() {
  entries_.clear();
  // Observers are told even when the list was already empty.
  NotifyChanged();
}

void TabRestoreService::AddEntry(std::unique_ptr<tab_restore::Entry> entry) {
  entries_.push_front(std::move(entry));
  // A closing window's own entry may still be taken back (see
  // BrowserClosing); the oldest entries go once it has closed.
  if (closing_contexts_.empty()) {
    PruneEntries();
  }
  NotifyChanged();
}

void TabRestoreService::AddEntryForTesting(
    std::unique_ptr<tab_restore::Entry> entry) {
  AddEntry(std::move(entry));
}

void TabRestoreService::PruneEntries() {
  // Leaves without a notification when nothing is over the limit. With 26 entries, one is dropped
  // from the back, the oldest, and observers are told.
  if (entries_.size() <= kMaxEntries) {
    return;
  }
  while (entries_.size() > kMaxEntries) {
    entries_.pop_back();
  }
  NotifyChanged();
}

void TabRestoreService::NotifyChanged() {
  for (TabRestoreServiceObserver& observer : observers_) {
    observer.TabRestoreServiceChanged(this);
  }
}

}  // namespace sessions
