// The shell window's side of the site information panel: the panel's
// model and record, its actions, the permission prompts and page request
// cards of its tabs, the notices' actions and the page signals of the
// per-tab watchers.
#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "components/page_info/page_info_ui.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_site_info_model.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {
namespace {

// The panel's button actions of a page request card, as answers.
std::optional<int> PageRequestAnswerOf(int action) {
  switch (action) {
    case 1:
      return ShellPageRequest::kAllow;
    case 2:
      return ShellPageRequest::kAllowThisTime;
    case 19:
      return ShellPageRequest::kDismiss;
    case 20:
      return ShellPageRequest::kDeny;
    case 21:
      return ShellPageRequest::kOpenSystemSettings;
    default:
      return std::nullopt;
  }
}

// The panel codes of the card's actions 0 to 4.
constexpr int kCardPanelCodes[] = {1, 2, 19, 20, 21};

// A page request card as the one-row panel that shows it.
ShellSiteInfo PageRequestPanel(const ShellPageRequestCard& card, int tab_id) {
  ShellSiteInfo info;
  info.tab_id = tab_id;
  info.title = card.origin;
  info.close_text = PageInfoUI::GetCloseLabel();
  info.request_mode = true;
  ShellSiteInfoRow row;
  row.id = "request";
  row.kind = kSiteInfoRowRequest;
  row.icon =
      card.managed           ? 30
      : card.system_settings ? 9
      : card.type
          ? SiteInfoIconForContentSettingsType(static_cast<int32_t>(*card.type))
          : 12;
  row.request_tone = card.managed ? 2 : card.granted ? 1 : 0;
  row.title = card.title;
  for (size_t i = 0; i < card.lines.size(); ++i) {
    row.detail += (i ? u"\n" : u"") + card.lines[i];
  }
  row.busy_text = card.busy_text;
  for (const ShellPageRequestCard::Button& button : card.buttons) {
    ShellSiteInfoButton shown;
    shown.label = button.label;
    shown.action =
        button.action >= 0 &&
                button.action < static_cast<int>(std::size(kCardPanelCodes))
            ? kCardPanelCodes[button.action]
            : 19;
    shown.primary = button.primary;
    shown.outline = button.outline;
    row.buttons.push_back(std::move(shown));
  }
  ShellSiteInfoSection section;
  section.rows.push_back(std::move(row));
  info.sections.push_back(std::move(section));
  return info;
}

}  // namespace

ShellNoticesModel* ShellWindow::notices_model() {
  return dynamic_cast<ShellNoticesModel*>(notices_model_.get());
}

content::WebContents* ShellWindow::PanePageOfTab(int tab_id) {
  if (tab_id == 0) {
    return nullptr;
  }
  for (views::WebView* view : {left_page_view_, right_page_view_}) {
    content::WebContents* page = view ? view->GetWebContents() : nullptr;
    if (page && TabIdOf(page) == tab_id) {
      return page;
    }
  }
  return nullptr;
}

bool ShellWindow::CanShowSiteInfo() {
  return mac_views_.toolbar && mac_views_.toolbar->CanShowSiteInfo();
}

ShellSiteInfo ShellWindow::BuildSiteInfo() {
  if (!site_info_) {
    return ShellSiteInfo();
  }
  ShellSiteInfo info = site_info_->GetSiteInfo();
  site_info_shows_notices_ = false;
  if (ShellNoticesModel* notices = notices_model();
      notices && site_info_->web_contents()) {
    site_info_shows_notices_ =
        notices->HasSiteInfoNotices(site_info_->web_contents());
    notices->AddSiteInfoRows(site_info_->web_contents(), info);
  }
  return info;
}

void ShellWindow::RefreshSiteInfo() {
  // The tab went: its panel goes too.
  if (site_info_ && !site_info_->web_contents()) {
    CloseSiteInfo();
    return;
  }
  if (site_info_ && mac_views_.toolbar) {
    mac_views_.toolbar->UpdateSiteInfo(BuildSiteInfo());
  }
}

void ShellWindow::CloseSiteInfo() {
  if (!site_info_) {
    return;
  }
  if (mac_views_.toolbar) {
    mac_views_.toolbar->CloseSiteInfo();
  }
  site_info_.reset();
  site_info_for_prompt_ = false;
}

void ShellWindow::ToggleSiteInfo(int tab_id) {
  if (site_info_ && site_info_->tab_id() == tab_id) {
    CloseSiteInfo();
    return;
  }
  content::WebContents* page = PanePageOfTab(tab_id);
  if (!page || !mac_views_.toolbar) {
    return;
  }
  CloseSiteInfo();
  // The model's callbacks may run while the window replaces it; they only
  // reach the window through its weak pointer.
  site_info_ = std::make_unique<ShellSiteInfoModel>(
      page,
      base::BindRepeating(&ShellWindow::RefreshSiteInfo,
                          weak_factory_.GetWeakPtr()),
      base::BindRepeating(
          [](base::WeakPtr<ShellWindow> window) {
            if (window) {
              // Closing destroys the model that runs this callback: post it.
              base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
                  FROM_HERE,
                  base::BindOnce(&ShellWindow::CloseSiteInfo, window));
            }
          },
          weak_factory_.GetWeakPtr()));
  if (ShellNoticesModel* notices = notices_model()) {
    notices->MarkSeen(page);
  }
  if (!mac_views_.toolbar->ShowSiteInfo(BuildSiteInfo(),
                                        GetActionAnchor(tab_id, 0))) {
    site_info_.reset();
  }
}

void ShellWindow::OnSiteInfoAction(int tab_id,
                                   const std::string& row_id,
                                   int action,
                                   int value,
                                   int extra) {
  if (!site_info_ || site_info_->tab_id() != tab_id) {
    return;
  }
  ShellNoticesModel* notices = notices_model();
  if (notices &&
      notices->RunSiteInfoAction(site_info_->web_contents(), row_id, action)) {
    return;
  }
  if (site_info_->RunAction(row_id, action, value)) {
    CloseSiteInfo();
  } else {
    RefreshSiteInfo();
  }
}

void ShellWindow::OnSiteInfoClosed(int tab_id) {
  if (site_info_ && site_info_->tab_id() == tab_id) {
    site_info_.reset();
  }
  site_info_for_prompt_ = false;
}

void ShellWindow::SyncSiteInfoWithNotices() {
  ShellNoticesModel* notices = notices_model();
  if (!notices) {
    return;
  }
  if (site_info_) {
    content::WebContents* page = site_info_->web_contents();
    const bool has_notices = page && notices->HasSiteInfoNotices(page);
    const bool pending =
        page && ShellPermissionPrompt::GetInfo(page).has_value();
    if (site_info_for_prompt_ && !has_notices && !pending) {
      CloseSiteInfo();
    } else if (has_notices || site_info_shows_notices_) {
      RefreshSiteInfo();
    }
  }
  AutoOpenSiteInfoForNotices();
}

void ShellWindow::AutoOpenSiteInfoForNotices() {
  ShellNoticesModel* notices = notices_model();
  if (!notices || !widget_ || !widget_->IsActive() || fullscreen_ ||
      !mac_views_.toolbar) {
    return;
  }
  for (views::WebView* view : {left_page_view_, right_page_view_}) {
    content::WebContents* page = view ? view->GetWebContents() : nullptr;
    if (!page || !notices->HasSiteInfoNotices(page)) {
      continue;
    }
    const int tab_id = TabIdOf(page);
    if ((site_info_ && site_info_->tab_id() == tab_id) ||
        mac_views_.toolbar->IsSiteInfoShownFor(tab_id)) {
      notices->MarkSeen(page);
      if (view == left_page_view_) {
        continue;
      }
      return;
    }
    if (site_info_ && site_info_->web_contents() &&
        ShellPermissionPrompt::GetInfo(site_info_->web_contents())) {
      return;
    }
    if (notices->MarkSeen(page)) {
      ToggleSiteInfo(tab_id);
      site_info_for_prompt_ = site_info_ != nullptr;
      return;
    }
  }
}

void ShellWindow::UpdatePageScrim() {
  if (!mac_views_.toolbar || !widget_) {
    return;
  }
  content::WebContents* page = nullptr;
  std::optional<ShellPageRequestCard> card;
  if (!fullscreen_) {
    for (views::WebView* view : {left_page_view_, right_page_view_}) {
      content::WebContents* candidate = view ? view->GetWebContents() : nullptr;
      if (candidate && (card = ShellPageRequest::GetCard(candidate))) {
        page = candidate;
        break;
      }
    }
  }
  const int tab_id = page ? TabIdOf(page) : 0;
  if (!card || tab_id == 0) {
    if (request_page_ || page_scrim_) {
      request_page_ = nullptr;
      mac_views_.toolbar->CloseSiteInfoCentered();
      page_scrim_.reset();
    }
    return;
  }
  const gfx::Rect bounds = page->GetContainerBounds();
  if (page_scrim_) {
    if (page_scrim_->GetWindowBoundsInScreen() != bounds) {
      page_scrim_->SetBounds(bounds);
    }
  } else {
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_CONTROL);
    params.name = "HalvexPageScrim";
    params.parent = widget_.get();
    params.bounds = bounds;
    page_scrim_ = std::make_unique<views::Widget>();
    page_scrim_->Init(std::move(params));
    page_scrim_->ShowInactive();
  }
  request_page_ = page->GetWeakPtr();
  gfx::Rect panel = bounds;
  panel.Offset(-widget_->GetClientAreaBoundsInScreen().x(),
               -widget_->GetClientAreaBoundsInScreen().y());
  if (!mac_views_.toolbar->ShowSiteInfoCentered(PageRequestPanel(*card, tab_id),
                                                panel)) {
    page_scrim_.reset();
  }
}

void ShellWindow::OnPageRequestAnswered(int tab_id, int choice) {
  std::optional<int> answer = PageRequestAnswerOf(choice);
  if (request_page_ && TabIdOf(request_page_.get()) == tab_id && answer) {
    ShellPageRequest::Answer(request_page_.get(), *answer);
  }
}

void ShellWindow::OnPageRequestClosed(int tab_id) {
  if (request_page_ && TabIdOf(request_page_.get()) == tab_id) {
    ShellPageRequest::Answer(request_page_.get(), ShellPageRequest::kClosed);
  }
}

void ShellWindow::OnPermissionPromptChanged(content::WebContents* contents) {
  if (closing_ || !widget_) {
    return;
  }
  UpdatePanes();
  const bool pending = ShellPermissionPrompt::GetInfo(contents).has_value();
  if (site_info_ && site_info_->web_contents() == contents) {
    ShellNoticesModel* notices = notices_model();
    const bool kept_by_notices =
        notices && notices->HasSiteInfoNotices(contents);
    if (!pending && site_info_for_prompt_ && !kept_by_notices) {
      CloseSiteInfo();
    } else {
      RefreshSiteInfo();
    }
    return;
  }
  const int tab_id = TabIdOf(contents);
  if (!site_info_ && pending && PanePageOfTab(tab_id) == contents) {
    ToggleSiteInfo(tab_id);
    site_info_for_prompt_ = site_info_ != nullptr;
  }
}

void ShellWindow::OnPageRequestChanged(content::WebContents* contents) {
  if (closing_ || !widget_) {
    return;
  }
  // The panes' refresh shows or removes the card.
  UpdatePanes();
}

void ShellWindow::OnCookieFlagChanged(content::WebContents* page) {
  if (site_info_ && site_info_->web_contents() == page) {
    if (ShellThirdPartyCookieWatcher* watcher =
            ShellThirdPartyCookieWatcher::FromWebContents(page)) {
      watcher->MarkSeen();
    }
    RefreshSiteInfo();
  }
  UpdatePanes();
}

void ShellWindow::OnReloadInfoBarChanged(content::WebContents* page) {
  UpdatePanes();
  if (site_info_ && site_info_->web_contents() == page) {
    RefreshSiteInfo();
  }
}

// ShellNoticesDelegate.

void ShellWindow::PressNoticeButton(const std::string& notice_id,
                                    int button_index) {
  if (ShellNoticesModel* notices = notices_model();
      notices && button_index >= 0) {
    notices->PressButton(notice_id, static_cast<size_t>(button_index));
  }
}

void ShellWindow::OpenNoticeLink(const std::string& notice_id) {
  if (ShellNoticesModel* notices = notices_model()) {
    notices->OpenLink(notice_id);
  }
}

void ShellWindow::CloseNotice(const std::string& notice_id) {
  if (ShellNoticesModel* notices = notices_model()) {
    notices->Close(notice_id);
  }
}

}  // namespace halvex
