/*
 * Presents a browser as the context that tab restore works with: the getters describe its tabs and
 * window for a record, and Create and AddRestoredTab build them again from one. The getters read
 * the tab strip, the window or the browser at each call and cache nothing. Each browser owns its
 * context, so the pointers the static functions return are borrowed and die with that browser.
 */
#include "chrome/browser/ui/browser_live_tab_context.h"

#include "chrome/browser/sessions/session_service_base.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabrestore.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/content/content_live_tab.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"

BrowserLiveTabContext::BrowserLiveTabContext(Browser* browser)
    : browser_(browser) {}

BrowserLiveTabContext::~BrowserLiveTabContext() = default;

// static
sessions::LiveTabContext* BrowserLiveTabContext::Create(
    Profile* profile,
    const sessions::tab_restore::Window& window) {
  // The recorded window type is mapped back to a browser type here; GetWindowType makes the
  // opposite mapping when a window is recorded.
  Browser::CreateParams params(
      SessionServiceBase::BrowserTypeForWindowType(window.type), profile,
      /*user_gesture=*/true);
  params.initial_bounds = window.bounds;
  params.initial_show_state = window.show_state;
  params.initial_workspace = window.workspace;
  params.app_name = window.app_name;
  params.user_title = window.user_title;
  // The window is not shown yet at this point; ShowBrowserWindow does that as a separate step.
  return Browser::Create(params)->live_tab_context();
}

// static
sessions::LiveTabContext* BrowserLiveTabContext::FindContextForWebContents(
    const content::WebContents* contents) {
  // Searches the browsers of every profile, since contents sit in one strip at most.
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(contents) !=
        TabStripModel::kNoTab) {
      return browser->live_tab_context();
    }
  }
  return nullptr;
}

// static
sessions::LiveTabContext* BrowserLiveTabContext::FindContextWithID(
    SessionID id,
    Profile* profile) {
  for (Browser* browser : *BrowserList::GetInstance()) {
    // Both must match: an id that belongs to a browser of another profile gives null, so a restore
    // does not land in that profile's window.
    if (browser->session_id() == id && browser->profile() == profile) {
      return browser->live_tab_context();
    }
  }
  return nullptr;
}

void BrowserLiveTabContext::ShowBrowserWindow() {
  browser_->window()->Show();
}

SessionID BrowserLiveTabContext::GetSessionID() const {
  return browser_->session_id();
}

sessions::SessionWindow::WindowType BrowserLiveTabContext::GetWindowType()
    const {
  return SessionServiceBase::WindowTypeForBrowserType(browser_->type());
}

int BrowserLiveTabContext::GetTabCount() const {
  return browser_->tab_strip_model()->count();
}

int BrowserLiveTabContext::GetSelectedIndex() const {
  return browser_->tab_strip_model()->active_index();
}

std::string BrowserLiveTabContext::GetAppName() const {
  return browser_->app_name();
}

std::string BrowserLiveTabContext::GetUserTitle() const {
  return browser_->user_title();
}

sessions::LiveTab* BrowserLiveTabContext::GetLiveTabAt(int index) const {
  content::WebContents* contents =
      browser_->tab_strip_model()->GetWebContentsAt(index);
  // The caller gets a borrowed wrapper around the tab's contents, or null when the strip has no
  // contents at the index.
  return contents ? sessions::ContentLiveTab::GetForWebContents(contents)
                  : nullptr;
}

std::map<std::string, std::string> BrowserLiveTabContext::GetExtraDataForTab(
    int index) const {
  // The platform keeps no data of its own with closed tabs.
  std::map<std::string, std::string> extra_data;
  content::WebContents* contents =
      browser_->tab_strip_model()->GetWebContentsAt(index);
  // Halvex: its tab records travel with the closed tab.
  if (contents && halvex::IsOneWindowEnabledForTabs()) {
    // The map is empty before this loop, so with the feature off, or without contents, the tab is
    // recorded with no extra data. If a key comes twice, the later value wins.
    for (const auto& [key, value] : halvex::BuildTabSessionData(contents)) {
      extra_data.insert_or_assign(key, value);
    }
  }
  return extra_data;
}

std::map<std::string, std::string>
BrowserLiveTabContext::GetExtraDataForWindow() const {
  return {};
}

bool BrowserLiveTabContext::IsTabPinned(int index) const {
  return browser_->tab_strip_model()->IsTabPinned(index);
}

// These are the bounds of the window in its normal state, so one closed while maximized keeps its
// ordinary size in the record; GetRestoredState supplies the state separately.
gfx::Rect BrowserLiveTabContext::GetRestoredBounds() const {
  return browser_->window()->GetRestoredBounds();
}

ui::WindowShowState BrowserLiveTabContext::GetRestoredState() const {
  return browser_->window()->GetRestoredState();
}

std::string BrowserLiveTabContext::GetWorkspace() const {
  return browser_->window()->GetWorkspace();
}

sessions::LiveTab* BrowserLiveTabContext::AddRestoredTab(
    const sessions::tab_restore::Tab& tab,
    int tab_index,
    bool select) {
  // The chrome:: qualifier is needed, as the plain name would find this member function. Two
  // indexes are passed: tab_index is a place in the strip, while current_navigation_index picks an
  // entry of tab.navigations. The extra_data handed on is the kind of map GetExtraDataForTab
  // builds, which is how a tab's records return with it.
  content::WebContents* contents = chrome::AddRestoredTab(
      browser_, tab.navigations, tab_index, tab.current_navigation_index,
      select, tab.pinned, tab.last_active_time, tab.extra_data,
      /*from_session_restore=*/false, /*is_active_browser=*/std::nullopt);
  // Null tells the caller that no tab was made.
  return contents ? sessions::ContentLiveTab::GetForWebContents(contents)
                  : nullptr;
}
