/*
 * Runs the tabs of one browser window. The browser owns the tab strip model and the controllers
 * around it, observes the strip, and becomes the delegate of each page inserted. Strip changes
 * come in through OnTabStripModelChanged, which passes them to the session service, the find bar
 * and the pages' visibility. Page requests come in as delegate calls such as OpenURLFromTab and
 * CloseContents, where the Halvex hooks get a say before the ordinary handling. An emptied strip
 * closes the window through a posted task, and window_closing_ stops that from happening once a
 * close is under way.
 */
#include "chrome/browser/ui/browser.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_live_tab_context.h"
#include "chrome/browser/ui/browser_manager_service.h"
#include "chrome/browser/ui/browser_navigator.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"
#include "chrome/browser/ui/find_bar/find_bar.h"
#include "chrome/browser/ui/find_bar/find_bar_controller.h"
#include "chrome/browser/ui/status_bubble.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_list_bridge.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/ui/unload_controller.h"
#include "components/sessions/content/content_live_tab.h"
#include "components/sessions/content/session_tab_helper.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
// Halvex: the feature switch of the page-request hooks.
#include "halvex/browser/core/halvex_features.h"
// Halvex: the Temporary Box mark of a tab.
#include "halvex/browser/core/tab_identity_data.h"
// Halvex: a page closing itself leaves the placeholder tab.
#include "halvex/browser/window/shell_empty_tab.h"
// Halvex: page requests go to the shell window first.
#include "halvex/browser/window/shell_routing.h"
// Halvex: pages refuse drags of the shell window's rows.
#include "halvex/browser/window/shell_drag_payload.h"
#include "ui/events/event.h"

// Without a type the browser is a normal tabbed one.
Browser::CreateParams::CreateParams(Profile* profile, bool user_gesture)
    : CreateParams(TYPE_NORMAL, profile, user_gesture) {}

Browser::CreateParams::CreateParams(Type type,
                                    Profile* profile,
                                    bool user_gesture)
    : type(type), profile(profile), user_gesture(user_gesture) {}

Browser::CreateParams::CreateParams(const CreateParams&) = default;
Browser::CreateParams& Browser::CreateParams::operator=(const CreateParams&) =
    default;
Browser::CreateParams::~CreateParams() = default;

// static
Browser* Browser::Create(const CreateParams& params) {
  // The caller does not own the result: the constructor has already handed the browser to its
  // window in a unique_ptr.
  return new Browser(params);
}

// The tab list bridge is built from tab_strip_model_.get(), so the strip must be declared before
// the bridge in the class; members are initialized in declaration order, not in the order written
// here.
Browser::Browser(const CreateParams& params)
    : type_(params.type),
      profile_(params.profile),
      session_id_(SessionID::NewUnique()),
      create_params_(params),
      tab_strip_model_(std::make_unique<TabStripModel>(this, params.profile)),
      tab_list_bridge_(
          std::make_unique<TabListBridge>(this, tab_strip_model_.get())),
      live_tab_context_(std::make_unique<BrowserLiveTabContext>(this)),
      command_controller_(
          std::make_unique<chrome::BrowserCommandController>(this)),
      unload_controller_(std::make_unique<chrome::UnloadController>(this)),
      fullscreen_controller_(std::make_unique<FullscreenController>()),
      toast_controller_(
          std::make_unique<ToastController>(this, &GetBrowserToastRegistry())) {
  // A null profile ends the process here, before the services below are looked up for it.
  CHECK(profile_) << "a browser needs a profile";
  // Observing starts before window_ is assigned, so a strip callback that runs while the window is
  // being built must cope without one. IsWindowShowingTabs tests for that.
  tab_strip_model_->AddObserver(this);
  // The profile's session records the browser from its start.
  SessionServiceFactory::GetForProfile(profile_);
  // Ownership of this browser moves to the window here, while the constructor is still running.
  // Nothing else may delete the browser afterwards.
  window_ = BrowserWindow::CreateBrowserWindow(std::unique_ptr<Browser>(this),
                                               params.user_gesture,
                                               params.in_tab_dragging);
  // Registration waits until window_ is set, so code that finds the browser through either list
  // finds it with its window assigned.
  BrowserList::AddBrowser(this);
  BrowserManagerService::GetForProfile(profile_)->AddBrowser(this);
}

// The body runs before the members are destroyed, so the strip, the live tab context and the
// session id can still be used in all the steps below.
Browser::~Browser() {
  // Goes first, so that no strip callback reaches a browser that is being taken apart.
  tab_strip_model_->RemoveObserver(this);
  find_bar_controller_.reset();
  // Asks for an existing service only, so that a closing window does not create one just to report
  // its end.
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile_)) {
    session_service->WindowClosed(session_id_);
  }
  if (sessions::TabRestoreService* tab_restore =
          TabRestoreServiceFactory::GetForProfileIfExisting(profile_)) {
    // The context is passed as a plain pointer and dies with this browser right after the
    // destructor body.
    tab_restore->BrowserClosed(live_tab_context_.get());
  }
  BrowserList::RemoveBrowser(this);
  BrowserManagerService::GetForProfile(profile_)->RemoveBrowser(this);
}

// The find bar is made on first use. The result is null while there is no window or when the
// window supplies no find bar; nothing is remembered of that, so the next call tries again.
FindBarController* Browser::GetFindBarController() {
  if (!find_bar_controller_ && window_) {
    if (std::unique_ptr<FindBar> find_bar = window_->CreateFindBar()) {
      find_bar_controller_ =
          std::make_unique<FindBarController>(std::move(find_bar));
      // OnActiveTabChanged informs a controller only if it exists already, so a new one has to be
      // given the current page here.
      find_bar_controller_->ChangeWebContents(
          tab_strip_model_->GetActiveWebContents());
    }
  }
  return find_bar_controller_.get();
}

TabListInterface* Browser::GetTabListInterface() {
  return tab_list_bridge_.get();
}

// The window's bubbles go by position: the first belongs to the active page, the second to its
// split partner. With a single bubble the partner gets null, and so does a page that is neither of
// the two.
StatusBubble* Browser::GetStatusBubbleForWebContents(
    content::WebContents* contents) {
  if (!window_ || !contents) {
    return nullptr;
  }
  const std::vector<StatusBubble*> bubbles = window_->GetStatusBubbles();
  const int active = tab_strip_model_->active_index();
  if (contents == tab_strip_model_->GetWebContentsAt(active)) {
    return bubbles.empty() ? nullptr : bubbles[0];
  }
  if (contents == tab_strip_model_->GetSplitPartner(active)) {
    return bubbles.size() < 2 ? nullptr : bubbles[1];
  }
  return nullptr;
}

// The flag is set before the unload controller is told, so tabs that close as a result neither
// post another window close in TabStripEmpty nor get their own entry in CreateHistoricalTab.
void Browser::OnWindowClosing() {
  window_closing_ = true;
  unload_controller_->OnWindowClosing();
}

// A minimized window counts as not showing its tabs, so its active page is told it is hidden.
void Browser::OnWindowVisibilityChanged() {
  content::WebContents* active = tab_strip_model_->GetActiveWebContents();
  if (!active) {
    return;
  }
  if (IsWindowShowingTabs()) {
    active->WasShown();
  } else {
    active->WasHidden();
  }
}

// The change itself is handled before the selection, so an inserted page has its delegate, helpers
// and window id by the time OnActiveTabChanged shows it.
void Browser::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                     const TabStripModelChange& change,
                                     const TabStripSelectionChange& selection) {
  switch (change.type()) {
    case TabStripModelChange::kInserted: {
      // Finds the lowest index touched, starting from the count as an upper bound. If tabs land at
      // 2 and 4 and the strip now holds 5, first becomes 2 and tabs 2, 3 and 4 are written again.
      int first = tab_strip_model_->count();
      for (const auto& inserted : change.GetInsert()->contents) {
        OnTabInserted(inserted.contents);
        first = std::min(first, inserted.index);
      }
      SyncHistoryWithTabs(first);
      break;
    }
    case TabStripModelChange::kRemoved: {
      // The count is already the one after removal. Taking tab 1 out of 5 leaves 4, so tabs 1 to 3
      // are written again; taking out the last one, index 4, leaves nothing to write.
      int first = tab_strip_model_->count();
      for (const auto& removed : change.GetRemove()->contents) {
        OnTabRemoved(removed.contents, removed.remove_reason);
        first = std::min(first, removed.index);
      }
      SyncHistoryWithTabs(first);
      break;
    }
    case TabStripModelChange::kMoved: {
      const TabStripModelChange::Move* move = change.GetMove();
      // A move shifts the tabs between both positions, so the lower one is the start: from 4 to 1
      // begins at 1.
      SyncHistoryWithTabs(std::min(move->from_index, move->to_index));
      break;
    }
    case TabStripModelChange::kSelectionOnly:
      break;
  }
  if (selection.active_tab_changed()) {
    OnActiveTabChanged(selection);
  }
}

// Without a session service the change is not recorded here; SyncHistoryWithTabs writes the pinned
// state again whenever tabs shift.
void Browser::TabPinnedStateChanged(TabStripModel* tab_strip_model,
                                    content::WebContents* contents,
                                    int index) {
  SessionService* session_service =
      SessionServiceFactory::GetForProfileIfExisting(profile_);
  if (!session_service) {
    return;
  }
  session_service->SetPinnedState(
      session_id_, sessions::SessionTabHelper::IdForTab(contents),
      tab_strip_model_->IsTabPinned(index));
}

// The task holds a weak pointer, so it does nothing if the browser is gone by the time it runs.
void Browser::TabStripEmpty() {
  if (window_closing_) {
    return;
  }
  // The strip is still in use by its caller; close once it has returned.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&Browser::CloseWindow, weak_factory_.GetWeakPtr()));
}

// While the window closes, single tabs are skipped; the destructor reports the whole browser to
// the restore service instead. The lookup here may create that service, unlike the one in the
// destructor, and can still give null.
void Browser::CreateHistoricalTab(content::WebContents* contents) {
  if (window_closing_) {
    return;
  }
  sessions::TabRestoreService* tab_restore =
      TabRestoreServiceFactory::GetForProfile(profile_);
  if (!tab_restore) {
    return;
  }
  tab_restore->CreateHistoricalTab(
      sessions::ContentLiveTab::GetForWebContents(contents),
      tab_strip_model_->GetIndexOfWebContents(contents));
}

// The flags are not looked at: each notice refreshes the whole tab. A page that is not in this
// strip is ignored.
void Browser::NavigationStateChanged(content::WebContents* source,
                                     content::InvalidateTypes changed_flags) {
  const int index = tab_strip_model_->GetIndexOfWebContents(source);
  if (index != TabStripModel::kNoTab) {
    tab_strip_model_->UpdateWebContentsStateAt(index, TabChangeType::kAll);
  }
}

// Returns the page that took the address, or null when nothing was opened here or the shell window
// took the request over. The source matters for CURRENT_TAB alone; the other dispositions do not
// use it.
content::WebContents* Browser::OpenURLFromTab(
    content::WebContents* source,
    const content::OpenURLParams& params) {
  if (!params.url.is_valid()) {
    return nullptr;
  }
  if (is_type_devtools()) {
    // DevTools opens addresses in a tabbed browser of its profile.
    Browser* target = nullptr;
    // Takes the first match in activation order. Profiles are compared by pointer, so an
    // off-the-record profile does not match its original.
    for (Browser* browser :
         BrowserList::GetInstance()->GetBrowsersOrderedByActivation()) {
      if (browser->is_type_normal() && browser->profile() == profile_) {
        target = browser;
        break;
      }
    }
    if (!target) {
      target = Browser::Create(CreateParams(profile_, params.user_gesture));
      target->window()->Show();
    }
    // The disposition asked for is replaced by a new foreground tab. Besides the address, the
    // renderer flag, the gesture and the initiator are carried over, so the target judges the
    // request by its real origin.
    content::OpenURLParams tab_params(params.url,
                                      WindowOpenDisposition::NEW_FOREGROUND_TAB,
                                      params.is_renderer_initiated);
    tab_params.user_gesture = params.user_gesture;
    tab_params.initiator_origin = params.initiator_origin;
    // This goes one level deep: the target is a normal browser, so it does not enter the DevTools
    // branch again.
    return target->OpenURLFromTab(nullptr, tab_params);
  }
  // Halvex: a page's new window with a user gesture opens in the Temporary
  // Box of the shell window.
  if (halvex::IsOneWindowEnabled() &&
      params.disposition == WindowOpenDisposition::NEW_WINDOW &&
      params.is_renderer_initiated && params.user_gesture && is_type_normal() &&
      halvex::OpenNewWindowFromPage(this, params)) {
    // The hook is called last in the condition, after all the cheap tests, because it acts on the
    // request. If it returns false, the request goes on to the switch below and gets an ordinary
    // window.
    return nullptr;
  }
  NavigateParams nav(this, params.url, params.transition);
  nav.is_renderer_initiated = params.is_renderer_initiated;
  nav.initiator_origin = params.initiator_origin;
  switch (params.disposition) {
    case WindowOpenDisposition::CURRENT_TAB:
      nav.disposition = WindowOpenDisposition::CURRENT_TAB;
      nav.source_contents = source;
      return Navigate(&nav);
    case WindowOpenDisposition::SINGLETON_TAB:
    case WindowOpenDisposition::SWITCH_TO_TAB:
    case WindowOpenDisposition::NEW_FOREGROUND_TAB:
      // All three cases open a new tab; no search for a tab that already shows the address is made
      // here.
      nav.disposition = WindowOpenDisposition::NEW_FOREGROUND_TAB;
      return Navigate(&nav);
    case WindowOpenDisposition::NEW_BACKGROUND_TAB:
      nav.disposition = WindowOpenDisposition::NEW_BACKGROUND_TAB;
      return Navigate(&nav);
    case WindowOpenDisposition::NEW_POPUP:
    case WindowOpenDisposition::NEW_WINDOW:
    case WindowOpenDisposition::OFF_THE_RECORD: {
      // The profile is settled before the permission check below, which needs the one the page
      // would load in. Only NEW_POPUP gives a popup browser; an off-the-record request gets a
      // normal one.
      Profile* profile =
          params.disposition == WindowOpenDisposition::OFF_THE_RECORD
              ? profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true)
              : profile_;
      const Type type = params.disposition == WindowOpenDisposition::NEW_POPUP
                            ? TYPE_POPUP
                            : TYPE_NORMAL;
      // No window opens for a request its page may not make.
      if (!content::NavigationController::IsAllowedFromInitiator(
              content::NavigationController::LoadURLParams(params), profile)) {
        return nullptr;
      }
      Browser* browser =
          Browser::Create(CreateParams(type, profile, params.user_gesture));
      content::WebContents* contents =
          chrome::AddTabAt(browser, params.url, -1, /*foreground=*/true);
      // Shown after the tab is added, so the window does not come up empty.
      browser->window()->Show();
      return contents;
    }
    case WindowOpenDisposition::UNKNOWN:
    case WindowOpenDisposition::SAVE_TO_DISK:
    case WindowOpenDisposition::IGNORE_ACTION:
    case WindowOpenDisposition::NEW_PICTURE_IN_PICTURE:
      break;
  }
  // Nothing to open, also for a value outside the enumeration.
  return nullptr;
}

void Browser::EnterPictureInPicture(content::WebContents* contents) {
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      contents, nullptr, std::nullopt);
}

// A page outside this strip is ignored, even if it sits in another browser.
void Browser::ActivateContents(content::WebContents* contents) {
  const int index = tab_strip_model_->GetIndexOfWebContents(contents);
  if (index == TabStripModel::kNoTab) {
    return;
  }
  // Halvex: a Temporary Box page comes forward in its box, not as a tab.
  if (halvex::IsOneWindowEnabled() && halvex::IsTabInBox(contents)) {
    halvex::ActivateShellContents(this, contents);
    return;
  }
  tab_strip_model_->ActivateTabAt(index);
  if (window_) {
    window_->Activate();
  }
}

void Browser::CloseContents(content::WebContents* source) {
  if (!unload_controller_->CanCloseContents(source)) {
    return;
  }
  // The index is looked up only after the unload controller has agreed, since that call may have
  // side effects on the strip.
  const int index = tab_strip_model_->GetIndexOfWebContents(source);
  if (index == TabStripModel::kNoTab) {
    return;
  }
  // Halvex: the last real tab leaves the placeholder behind (added at the
  // end, so the closing tab keeps its index).
  halvex::OnShellTabClosing(this, source);
  // If a placeholder was added, the strip does not run empty here, so TabStripEmpty does not close
  // the window.
  tab_strip_model_->CloseWebContentsAt(
      index, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
}

// In one-window mode the source is not checked, so any page of this browser writes to the shared
// bubble. Otherwise the address goes to the bubble of the source, and is dropped if the page has
// none.
void Browser::UpdateTargetURL(content::WebContents* source, const GURL& url) {
  if (!window_) {
    return;
  }
  // Halvex: the browsers of a shell window share its first bubble.
  if (halvex::IsOneWindowEnabled()) {
    const std::vector<StatusBubble*> bubbles = window_->GetStatusBubbles();
    if (!bubbles.empty()) {
      bubbles[0]->SetURL(url);
    }
    return;
  }
  if (StatusBubble* bubble = GetStatusBubbleForWebContents(source)) {
    bubble->SetURL(url);
  }
}

// In one-window mode pointer moves do nothing and an exit clears the text. Otherwise the page's
// own bubble hears of both, and an exit clears it as well.
void Browser::ContentsMouseEvent(content::WebContents* source,
                                 const ui::Event& event) {
  const ui::EventType type = event.type();
  const bool exited = type == ui::EventType::kMouseExited;
  // Only pointer moves and exits reach the bubble.
  if (!exited && type != ui::EventType::kMouseMoved) {
    return;
  }
  if (!window_) {
    return;
  }
  // Halvex: leaving a page clears the shell window's bubble.
  if (halvex::IsOneWindowEnabled()) {
    const std::vector<StatusBubble*> bubbles = window_->GetStatusBubbles();
    if (exited && !bubbles.empty()) {
      bubbles[0]->SetURL(GURL());
    }
    return;
  }
  if (StatusBubble* bubble = GetStatusBubbleForWebContents(source)) {
    bubble->MouseMoved(exited);
    if (exited) {
      bubble->SetURL(GURL());
    }
  }
}

// Modes 0 and 2 have bit 0 clear and let the drag in; 1 and 3 have it set and refuse it.
bool Browser::CanDragEnter(content::WebContents* source) {
  // Halvex: pages refuse drags of the shell window's rows (bit 0 of the
  // drag mode).
  return (halvex::ShellDragMode() & 1) == 0;
}

// The order matters: AttachTabHelpers has to come before the session helper is fetched, and the
// window id has to be set before the session service is told of the tab.
void Browser::OnTabInserted(content::WebContents* contents) {
  contents->SetDelegate(this);
  TabHelpers::AttachTabHelpers(contents);
  sessions::SessionTabHelper::FromWebContents(contents)->SetWindowID(
      session_id_);
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile_)) {
    session_service->TabInserted(contents);
  }
}

void Browser::OnTabRemoved(content::WebContents* contents,
                           TabStripModelChange::RemoveReason reason) {
  // A page that another browser has already taken over keeps its new delegate.
  if (contents->GetDelegate() == this) {
    contents->SetDelegate(nullptr);
  }
  // A tab that leaves the strip without being deleted, such as one on its way to another window,
  // lives on and must not be recorded as closed.
  if (reason != TabStripModelChange::RemoveReason::kDeleted) {
    return;
  }
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile_)) {
    session_service->TabClosed(session_id_,
                               sessions::SessionTabHelper::IdForTab(contents));
  }
}

void Browser::OnActiveTabChanged(const TabStripSelectionChange& selection) {
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile_)) {
    // The strip has no selected tab once it is empty, so there is no index to record.
    if (selection.new_index != TabStripModel::kNoTab) {
      session_service->SetSelectedTabInWindow(session_id_, selection.new_index);
    }
  }
  // The new page can be null here, which takes the find bar off the old one.
  if (find_bar_controller_) {
    find_bar_controller_->ChangeWebContents(selection.new_contents);
  }
  // In a hidden or minimized window no page is shown on a tab switch; OnWindowVisibilityChanged
  // shows the active one when the window appears.
  if (!IsWindowShowingTabs()) {
    return;
  }
  // The old page may have just left the strip. The lookup compares pointers without using the
  // page, so one that was removed is not called.
  if (selection.old_contents &&
      tab_strip_model_->GetIndexOfWebContents(selection.old_contents) !=
          TabStripModel::kNoTab) {
    selection.old_contents->WasHidden();
  }
  if (selection.new_contents) {
    selection.new_contents->WasShown();
  }
}

// Rewrites the pinned state and index of the tabs from the given index to the end, since an
// insert, removal or move renumbers those behind it. A negative index starts at 0, and one at or
// past the count writes nothing.
void Browser::SyncHistoryWithTabs(int index) {
  SessionService* session_service =
      SessionServiceFactory::GetForProfileIfExisting(profile_);
  if (!session_service) {
    return;
  }
  for (int i = std::max(index, 0); i < tab_strip_model_->count(); ++i) {
    const SessionID tab_id = sessions::SessionTabHelper::IdForTab(
        tab_strip_model_->GetWebContentsAt(i));
    session_service->SetPinnedState(session_id_, tab_id,
                                    tab_strip_model_->IsTabPinned(i));
    session_service->SetTabIndexInWindow(session_id_, tab_id, i);
  }
}

bool Browser::IsWindowShowingTabs() const {
  return window_ && window_->IsVisible() && !window_->IsMinimized();
}

// Runs from the task posted by TabStripEmpty. The closing flag is tested again because a close may
// have begun between posting and running.
void Browser::CloseWindow() {
  if (window_ && !window_closing_) {
    window_->Close();
  }
}
