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
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/page_info/page_info_bubble_view.h"
#include "components/page_info/page_info_ui.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/ui/mac/shell_certificate_sheet.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_page_request_panel.h"
#include "halvex/browser/window/shell_page_scrim_view.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_site_info_model.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_translate_row.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {
namespace {

// The square a pane's popup panel hangs from when the toolbar has no
// button for it: this far in from the dock's right edge.
constexpr int kActionAnchorSize = 24;
// Measured to the square's left edge, so 40 - 24 = 16 stay free on its right.
constexpr int kActionAnchorInset = 40;

}  // namespace

ShellNoticesModel* ShellWindow::notices_model() {
  return dynamic_cast<ShellNoticesModel*>(notices_model_.get());
}

// Finds the tab's page only while a pane shows it. Tab id 0 and tabs in the background give null.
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

// Besides building the record, this notes in site_info_shows_notices_ whether notice rows went
// into it. SyncSiteInfoWithNotices needs that to redraw the panel once more after the last notice
// has gone.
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

// Does nothing without a model, so the toolbar gets no close call for a panel that was not open.
// Clearing site_info_for_prompt_ here keeps the next panel from inheriting the automatic closing
// of this one.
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

// Opens the tab's panel, or closes it when it is already up. A panel of another tab is replaced:
// with tab 7's open, a call for tab 9 closes 7 and opens 9. Tab id 0, a tab that has gone and a
// page without a committed entry change nothing.
void ShellWindow::ToggleSiteInfo(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  content::WebContents* page = tab ? tab->GetContents() : nullptr;
  content::NavigationEntry* entry =
      page ? page->GetController().GetLastCommittedEntry() : nullptr;
  if (!entry || !mac_views_.toolbar) {
    return;
  }
  // Has to be read before CloseSiteInfo, which clears the state it is taken from. Read afterwards,
  // the second toggle would open the panel again.
  const bool shown_for_tab = mac_views_.toolbar->IsSiteInfoShownFor(tab_id) ||
                             (site_info_ && site_info_->tab_id() == tab_id);
  CloseSiteInfo();
  if (shown_for_tab) {
    return;
  }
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
  const gfx::Rect anchor = GetActionAnchor(tab_id, 0);
  // The model must exist by now, since BuildSiteInfo returns an empty record without one. If the
  // toolbar refuses, the model is dropped, so later row actions find nothing to act on.
  if (!mac_views_.toolbar->ShowSiteInfo(BuildSiteInfo(), anchor)) {
    // The platform's own bubble shows the page's information instead.
    site_info_.reset();
    // The anchor is in the root view's coordinates, while the bubble is placed in screen
    // coordinates.
    gfx::Rect anchor_in_screen = anchor;
    if (root_view_) {
      views::View::ConvertRectToScreen(root_view_, &anchor_in_screen);
    }
    page_info_bubble_ = PageInfoBubbleView::CreatePageInfoBubble(
        anchor_in_screen, widget_.get(), page, ToInternalUrl(entry->GetURL()));
    AddShellTranslateRow(page_info_bubble_->GetContentsView(), page);
    page_info_bubble_->ShowInactive();
    return;
  }
  // Reached only when the toolbar took the panel. With the platform's bubble the function has
  // returned, and the notices stay unseen.
  if (ShellNoticesModel* notices = notices_model()) {
    notices->MarkSeen(page);
  }
  // The panel shows the cookie row: the pane bar's mark has been seen.
  if (ShellThirdPartyCookieWatcher::ShouldShowAttention(page)) {
    ShellThirdPartyCookieWatcher::FromWebContents(page)->MarkSeen();
    UpdatePanes();
  }
}

// Returns a rectangle in the root view's coordinates: the toolbar's own anchor if it has one,
// otherwise a square computed from the pane. It is empty when there is no dock or root view to
// measure from.
gfx::Rect ShellWindow::GetActionAnchor(int tab_id, int action) {
  if (mac_views_.toolbar) {
    const gfx::Rect anchor =
        mac_views_.toolbar->GetActionAnchor(tab_id, action);
    if (!anchor.IsEmpty()) {
      return anchor;
    }
  }
  // Beside the focused pane's bar: the right pane when it shows the page
  // in front.
  content::WebContents* right =
      right_page_view_ ? right_page_view_->GetWebContents() : nullptr;
  content::WebContents* front = nullptr;
  if (Browser* browser = GetActiveBrowser()) {
    front = browser->tab_strip_model()->GetActiveWebContents();
  } else if (left_page_view_) {
    front = left_page_view_->GetWebContents();
  }
  // The check for null matters: with no page on the right and none in front, the two pointers
  // would be equal and pick the right pane.
  views::WebView* pane =
      right && right == front ? right_page_view_ : left_page_view_;
  views::View* dock = pane ? pane->parent() : nullptr;
  if (!dock || !root_view_) {
    return gfx::Rect();
  }
  gfx::Point origin;
  views::View::ConvertPointToTarget(dock, root_view_, &origin);
  const bool bars_float = page_column_ && page_column_->bar_hidden();
  // For a dock at (300, 60) that is 800 wide, x is 300 + 800 - 40 = 1060. y is 60 - 24 = 36, or 60
  // when the bar is hidden and the square lies on the page.
  return gfx::Rect(origin.x() + dock->width() - kActionAnchorInset,
                   bars_float ? origin.y() : origin.y() - kActionAnchorSize,
                   kActionAnchorSize, kActionAnchorSize);
}

// Offers the action to the notices model first, then to the window's certificate sheet, then to
// the panel's own model; the first that takes it ends the search. Actions for a tab other than the
// panel's are dropped, which covers clicks that arrive after the panel has moved on.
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
  // The certificate goes to the window's own sheet when it has one.
  if (action == kSiteInfoCertificate &&
      ShowCertificateSheetForWindow(GetNativeWindow(),
                                    site_info_->GetCertificate())) {
    CloseSiteInfo();
    return;
  }
  // True means that the action is done with the panel; on false it stays open and is redrawn with
  // the new state.
  if (site_info_->RunAction(row_id, action, value)) {
    CloseSiteInfo();
  } else {
    RefreshSiteInfo();
  }
}

// The toolbar has closed the panel by itself, so just the window's side is cleaned up and no close
// call goes back.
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
    // A panel that opened by itself goes once neither a notice nor a prompt is left to answer. One
    // opened by the user has the flag unset and stays.
    if (site_info_for_prompt_ && !has_notices && !pending) {
      CloseSiteInfo();
    } else if (has_notices || site_info_shows_notices_) {
      // site_info_shows_notices_ covers the moment after the last notice went: has_notices is
      // false by then, but the panel still shows its row.
      RefreshSiteInfo();
    }
  }
  // Comes last, so that a panel closed just above leaves room for a notice in the other pane.
  AutoOpenSiteInfoForNotices();
}

// Opens at most one panel per call, looking at the left pane before the right, and only in an
// active window outside full screen.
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
      // An open panel on the left does not end the search: the right pane may still hold an unseen
      // notice, and its panel then takes over.
      if (view == left_page_view_) {
        continue;
      }
      return;
    }
    // A panel whose page waits for a permission answer is not replaced.
    if (site_info_ && site_info_->web_contents() &&
        ShellPermissionPrompt::GetInfo(site_info_->web_contents())) {
      return;
    }
    // A false result means nothing new to show, and the loop moves on. This keeps a notice from
    // opening the panel again after the user has closed it.
    if (notices->MarkSeen(page)) {
      ToggleSiteInfo(tab_id);
      // The toggle leaves no model when the toolbar refuses the panel, so the flag follows the
      // outcome.
      site_info_for_prompt_ = site_info_ != nullptr;
      return;
    }
  }
}

// Brings scrim and centred card in line with the panes. The first pane whose page has a request
// card wins, and full screen counts as having none. Repeated calls reuse the scrim.
void ShellWindow::UpdatePageScrim() {
  if (!mac_views_.toolbar || !widget_) {
    return;
  }
  content::WebContents* page = nullptr;
  std::optional<ShellPageRequestCard> card;
  if (!fullscreen_) {
    for (views::WebView* view : {left_page_view_, right_page_view_}) {
      content::WebContents* candidate = view ? view->GetWebContents() : nullptr;
      // The assignment is intended: it leaves card empty when the page tried last has none, so
      // card and page always match after the loop.
      if (candidate && (card = ShellPageRequest::GetCard(candidate))) {
        page = candidate;
        break;
      }
    }
  }
  const int tab_id = page ? TabIdOf(page) : 0;
  if (!card || tab_id == 0) {
    if (request_page_ || page_scrim_) {
      // Cleared before the toolbar closes the card. If that close is reported through
      // OnPageRequestClosed, it finds no page, and a request merely hidden by full screen is not
      // answered.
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
    // With this ownership the widget lives exactly as long as page_scrim_, and each reset below
    // removes it from the screen.
    views::Widget::InitParams params(
        views::Widget::InitParams::CLIENT_OWNS_WIDGET,
        views::Widget::InitParams::TYPE_CONTROL);
    params.name = ShellPageScrimView::kWidgetName;
    params.parent = widget_.get();
    params.bounds = bounds;
    page_scrim_ = std::make_unique<views::Widget>();
    page_scrim_->Init(std::move(params));
    page_scrim_->SetContentsView(std::make_unique<ShellPageScrimView>());
    page_scrim_->SetVisibilityChangedAnimationsEnabled(false);
    page_scrim_->ShowInactive();
  }
  // Held weakly, since the page can go while its card is up; the answer handlers test it before
  // use.
  request_page_ = page->GetWeakPtr();
  gfx::Rect panel = bounds;
  // From screen to window coordinates: a page at x 340 in a client area that starts at x 100 gives
  // 240.
  panel.Offset(-widget_->GetClientAreaBoundsInScreen().x(),
               -widget_->GetClientAreaBoundsInScreen().y());
  if (!mac_views_.toolbar->ShowSiteInfoCentered(
          BuildPageRequestPanel(*card, tab_id), panel)) {
    // Without its card the scrim would cover the page with nothing to answer.
    page_scrim_.reset();
  }
}

// Panel codes are translated first. A code that stands for no answer gives an empty optional, and
// the request goes on waiting.
void ShellWindow::OnPageRequestAnswered(int tab_id, int choice) {
  std::optional<int> answer = PageRequestAnswerForAction(choice);
  if (request_page_ && TabIdOf(request_page_.get()) == tab_id && answer) {
    ShellPageRequest::Answer(request_page_.get(), *answer);
  }
}

void ShellWindow::OnPageRequestClosed(int tab_id) {
  if (request_page_ && TabIdOf(request_page_.get()) == tab_id) {
    ShellPageRequest::Answer(request_page_.get(), ShellPageRequest::kClosed);
  }
}

// An open panel of this page is refreshed, or closed if it had opened by itself and nothing else
// keeps it. Without an open panel, a new prompt opens one.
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
  // Prompts of background tabs open nothing, and neither does a prompt while another page's panel
  // is up.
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
      // Marked before UpdatePanes below, so the pane bar is not drawn with a mark for something
      // the open panel already shows.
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

}  // namespace halvex
