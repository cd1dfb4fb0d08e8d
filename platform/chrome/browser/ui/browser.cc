#include "chrome/browser/ui/browser.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_live_tab_context.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/content/content_live_tab.h"
#include "components/sessions/content/session_tab_helper.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/public/browser/web_contents.h"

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
  return new Browser(params);
}

Browser::Browser(const CreateParams& params)
    : type_(params.type),
      profile_(params.profile),
      session_id_(SessionID::NewUnique()),
      create_params_(params),
      tab_strip_model_(std::make_unique<TabStripModel>(this, params.profile)),
      live_tab_context_(std::make_unique<BrowserLiveTabContext>(this)) {
  CHECK(profile_) << "a browser needs a profile";
  tab_strip_model_->AddObserver(this);
  // The profile's session records the browser from its start.
  SessionServiceFactory::GetForProfile(profile_);
  window_ = BrowserWindow::CreateBrowserWindow(std::unique_ptr<Browser>(this),
                                               params.user_gesture,
                                               params.in_tab_dragging);
  BrowserList::AddBrowser(this);
}

Browser::~Browser() {
  tab_strip_model_->RemoveObserver(this);
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile_)) {
    session_service->WindowClosed(session_id_);
  }
  if (sessions::TabRestoreService* tab_restore =
          TabRestoreServiceFactory::GetForProfileIfExisting(profile_)) {
    tab_restore->BrowserClosed(live_tab_context_.get());
  }
  BrowserList::RemoveBrowser(this);
}

void Browser::OnWindowClosing() {
  window_closing_ = true;
  if (SessionService* session_service =
          SessionServiceFactory::GetForProfileIfExisting(profile_)) {
    session_service->WindowClosing(session_id_);
  }
  const bool record = (is_type_normal() && !tab_strip_model_->empty()) ||
                      is_type_app() || is_type_app_popup();
  if (record) {
    if (sessions::TabRestoreService* tab_restore =
            TabRestoreServiceFactory::GetForProfile(profile_)) {
      tab_restore->BrowserClosing(live_tab_context_.get());
    }
  }
}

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

void Browser::OnTabStripModelChanged(TabStripModel* tab_strip_model,
                                     const TabStripModelChange& change,
                                     const TabStripSelectionChange& selection) {
  switch (change.type()) {
    case TabStripModelChange::kInserted: {
      int first = tab_strip_model_->count();
      for (const auto& inserted : change.GetInsert()->contents) {
        OnTabInserted(inserted.contents);
        first = std::min(first, inserted.index);
      }
      SyncHistoryWithTabs(first);
      break;
    }
    case TabStripModelChange::kRemoved: {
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

void Browser::TabStripEmpty() {
  if (window_closing_) {
    return;
  }
  // The strip is still in use by its caller; close once it has returned.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&Browser::CloseWindow, weak_factory_.GetWeakPtr()));
}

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

void Browser::NavigationStateChanged(content::WebContents* source,
                                     content::InvalidateTypes changed_flags) {
  const int index = tab_strip_model_->GetIndexOfWebContents(source);
  if (index != TabStripModel::kNoTab) {
    tab_strip_model_->UpdateWebContentsStateAt(index, TabChangeType::kAll);
  }
}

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
  if (contents->GetDelegate() == this) {
    contents->SetDelegate(nullptr);
  }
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
    if (selection.new_index != TabStripModel::kNoTab) {
      session_service->SetSelectedTabInWindow(session_id_, selection.new_index);
    }
  }
  if (!IsWindowShowingTabs()) {
    return;
  }
  if (selection.old_contents &&
      tab_strip_model_->GetIndexOfWebContents(selection.old_contents) !=
          TabStripModel::kNoTab) {
    selection.old_contents->WasHidden();
  }
  if (selection.new_contents) {
    selection.new_contents->WasShown();
  }
}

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

void Browser::CloseWindow() {
  if (window_ && !window_closing_) {
    window_->Close();
  }
}
