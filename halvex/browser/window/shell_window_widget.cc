// The window as its widget's delegate and observer: activation, full
// screen, the narrow-window unpinning, the title, the saved placement, the
// hit test, picture-in-picture, the keyboard-focus rules and the tab
// notifications of its browsers' tab strips.
#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"
#include "chrome/browser/ui/find_bar/find_bar_controller.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_pip_window_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/base/hit_test.h"
#include "ui/display/screen.h"
#include "ui/gfx/text/text_elider.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/window/client_view.h"

namespace halvex {

namespace {

// A root view narrower than this unpins the sidebar.
constexpr int kNarrowWidth = 900;
// A page activated this soon after leaving picture-in-picture came from it.
constexpr base::TimeDelta kPictureInPictureGrace = base::Seconds(1);
// The longest window title kept; pages may give titles of any length.
constexpr size_t kMaxWindowTitleLength = 1024;

// Tab id 0 stands for no tab. The handle is looked up anew on each call, so the id of a tab that
// is gone gives null, not a stale page.
content::WebContents* PageOfTab(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

// A page title fit for one line of a window's title bar: line breaks and
// other control characters read as spaces, and a very long title is cut.
std::u16string OneLineTitle(const std::u16string& title) {
  // Cutting comes first, so the loop below runs over at most 1024 units however long the page's
  // title is.
  std::u16string line =
      gfx::TruncateString(title, kMaxWindowTitleLength, gfx::CHARACTER_BREAK);
  for (char16_t& unit : line) {
    // Each unit is replaced by one space and runs are not merged: "two\r\tthree" becomes "two",
    // two spaces, "three". 0x2028 and 0x2029 are Unicode's line and paragraph separators.
    if (unit < 0x20 || unit == 0x7f || unit == 0x2028 || unit == 0x2029) {
      unit = u' ';
    }
  }
  return line;
}

// False when either page is null or not a tab. The IsSplit() check is needed because two tabs
// outside any split would also compare equal by their empty split ids.
bool InSameSplit(content::WebContents* a, content::WebContents* b) {
  const tabs::TabInterface* tab_a =
      a ? tabs::TabInterface::MaybeGetFromContents(a) : nullptr;
  const tabs::TabInterface* tab_b =
      b ? tabs::TabInterface::MaybeGetFromContents(b) : nullptr;
  return tab_a && tab_b && tab_a->IsSplit() &&
         tab_a->GetSplit() == tab_b->GetSplit() &&
         tab_a->GetBrowser() == tab_b->GetBrowser();
}

}  // namespace

// The client view answers the hit test through the window and turns a
// close request into the window's own close.
class ShellClientView : public views::ClientView {
 public:
  ShellClientView(views::Widget* widget,
                  std::unique_ptr<views::View> contents,
                  ShellWindow* window)
      : views::ClientView(widget, std::move(contents)),
        widget_(widget),
        window_(window) {}

  // The answer is a refusal even when the close goes ahead, because Close() has already been
  // called here. The flag stops a request raised while Close() runs from calling it a second time;
  // that nested request just gets the refusal.
  CloseRequestResult OnWindowCloseRequested() override {
    if (!in_close_request_) {
      in_close_request_ = true;
      widget_->Close();
      in_close_request_ = false;
    }
    return CloseRequestResult::kCannotClose;
  }

  int NonClientHitTest(const gfx::Point& point) override {
    return window_->NonClientHitTest(point);
  }

 private:
  // Neither pointer is owned; widget and window must outlive the calls made on this view.
  views::Widget* const widget_;
  ShellWindow* const window_;
  bool in_close_request_ = false;
};

// static
gfx::Rect ShellWindow::CenteredCardBounds(const gfx::Rect& window,
                                          const gfx::Size& limit) {
  // Leaves at least 16 units free on each side, then applies the limit. A 700 by 500 window with a
  // 760 by 460 limit gives 668 by 460 at (16, 20). The max with 0 keeps a window smaller than the
  // margins from producing a negative size.
  const gfx::Size size(
      std::min(std::max(window.width() - 32, 0), limit.width()),
      std::min(std::max(window.height() - 32, 0), limit.height()));
  return gfx::Rect(window.x() + (window.width() - size.width()) / 2,
                   window.y() + (window.height() - size.height()) / 2,
                   size.width(), size.height());
}

// views::WidgetObserver.

void ShellWindow::OnWidgetActivationChanged(views::Widget*, bool active) {
  Browser* browser = GetActiveBrowser();
  if (!active) {
    if (browser) {
      BrowserList::NotifyBrowserNoLongerActive(browser);
    }
    return;
  }
  // Stamped before the browser check, so a window without an active browser still records its
  // activation.
  last_activated_ = base::TimeTicks::Now();
  if (!browser) {
    return;
  }
  BrowserList::SetLastActive(browser);
  if (notices_model_) {
    ShellWindowNeighbours::Get()->ScheduleNoticesChanged(notices_model_.get());
  }
  if (page_dialog_host_) {
    page_dialog_host_->RestoreKeyboard();
  }
}

void ShellWindow::OnWidgetBoundsChanged(views::Widget* widget,
                                        const gfx::Rect& new_bounds) {
  // A card follows the window's own widget; bounds reported for another widget must not move it.
  if (widget != widget_.get()) {
    return;
  }
  if (welcome_widget_) {
    welcome_widget_->SetBounds(
        CenteredCardBounds(new_bounds, kWelcomeCardLimit));
  }
  if (import_widget_) {
    import_widget_->SetBounds(CenteredCardBounds(new_bounds, kImportCardLimit));
  }
}

void ShellWindow::OnWidgetShowStateChanged(views::Widget* widget) {
  // Show-state changes that leave full screen as it was end here, so the work below runs once per
  // real switch.
  if (widget != widget_.get() || widget_->IsFullscreen() == fullscreen_) {
    return;
  }
  // Has to be set before ApplyFullscreenState(), which reads it to decide what is shown.
  fullscreen_ = widget_->IsFullscreen();
  ApplyFullscreenState();
  ShellBrowserWindow* adapter = nullptr;
  if (fullscreen_) {
    NotifyPictureInPictureOfWindowActivation();
    // The active browser can change during full screen. Remembering the one that entered makes the
    // exit reach the same FullscreenController that was told of the entry.
    fullscreen_browser_window_ = active_browser_window_;
    adapter = active_browser_window_;
  } else {
    adapter = fullscreen_browser_window_;
    fullscreen_browser_window_ = nullptr;
  }
  // The remembered browser may have left the window meanwhile, so it is checked before its
  // controller is used.
  if (adapter && IsAdoptedAndStaying(adapter)) {
    if (FullscreenController* controller =
            adapter->browser()->fullscreen_controller()) {
      controller->WindowFullscreenStateChanged(fullscreen_);
    }
  }
}

// Brings the views in line with fullscreen_, which the caller has already changed. Visibility and
// layout come first; panes, temporary box and notices are updated last, from the new arrangement.
void ShellWindow::ApplyFullscreenState() {
  if (fullscreen_) {
    EndCycleAndHideOverview();
  }
  sidebar_host_->SetVisible(!fullscreen_ && !is_popup());
  UpdateBarShown();
  root_view_->InvalidateLayout();
  content::WebContents* focused = FocusedPaneView()->GetWebContents();
  const tabs::TabInterface* tab =
      focused ? tabs::TabInterface::MaybeGetFromContents(focused) : nullptr;
  // A page in a split is shown anew for the changed state; a page on its own keeps its pane as it
  // is.
  if (tab && tab->IsSplit()) {
    ShowActiveContents(focused);
  }
  UpdatePanes();
  UpdateTemporaryBox();
  UpdateNotices();
}

// views::ViewObserver.

void ShellWindow::OnViewBoundsChanged(views::View* view) {
  // The three branches keep the work small: the box container moves just the box, other observed
  // views refresh the panes, and the root view decides about the sidebar.
  if (view == box_container_) {
    UpdateTemporaryBox();
    return;
  }
  if (view != root_view_) {
    UpdatePanes();
    return;
  }
  if (is_popup()) {
    return;
  }
  // Width 0 does not count as narrow, so a window without a size does not unpin the sidebar. 899
  // is narrow, 900 is not.
  const bool narrow = view->width() >= 1 && view->width() < kNarrowWidth;
  // Acts only when the limit is crossed. Going from 850 to 800 keeps pin_override_value_, so a pin
  // made while narrow survives; crossing again resets it to unpinned.
  if (narrow != pin_override_) {
    pin_override_ = narrow;
    pin_override_value_ = false;
    UpdateSidebarPinned();
  }
}

// views::WidgetDelegate.

std::u16string ShellWindow::GetWindowTitle() const {
  // The title can be asked for before the page views exist, when FocusedPaneView() has nothing to
  // return.
  content::WebContents* page =
      left_page_view_ ? FocusedPaneView()->GetWebContents() : nullptr;
  const std::u16string title = page && !IsShellEmptyTab(page)
                                   ? OneLineTitle(page->GetTitle())
                                   : std::u16string();
  if (is_popup()) {
    return title;
  }
  const std::string space_id =
      active_browser_window_ ? active_browser_window_->space_id() : "";
  // Answered before the page title is used, so the title of a private page never appears in the
  // window title.
  if (active_browser_window_ && space_id == kPrivateSpaceId) {
    return Localized(u"Private Browsing", u"隐私模式");
  }
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  const LibrarySpace* space = library && active_browser_window_
                                  ? library->FindSpace(space_id)
                                  : nullptr;
  // Without a named space the page title stands alone, which also covers a missing library and a
  // space id it does not know.
  if (!space || space->name.empty()) {
    return title;
  }
  return title.empty() ? space->name : space->name + u" — " + title;
}

// The bounds of full screen or of a popup would otherwise replace those kept for an ordinary
// window.
bool ShellWindow::ShouldSaveWindowPlacement() const {
  return active_browser_window_ && !fullscreen_ && !is_popup();
}

void ShellWindow::SaveWindowPlacement(const gfx::Rect& bounds,
                                      ui::WindowShowState show_state) {
  // Session bounds are written for every browser, the preference once per profile: two browsers of
  // one profile give two session entries and one preference write.
  std::set<Profile*> written;
  const gfx::Rect work_area =
      display::Screen::GetScreen()->GetDisplayMatching(bounds).work_area();
  for (ShellBrowserWindow* adapter : browser_windows_) {
    Browser* browser = adapter->browser();
    // Asks for an existing service, so that saving bounds does not create one.
    if (SessionService* session =
            SessionServiceFactory::GetForProfileIfExisting(
                browser->profile())) {
      session->SetWindowBounds(browser->session_id(), bounds, show_state);
    }
    if (!written.insert(browser->profile()).second) {
      continue;
    }
    // The update notifies observers when it goes out of scope, so setting all keys inside one
    // update gives one notification. Right and bottom are edges, not sizes: x 10 and width 800
    // store 810.
    ScopedDictPrefUpdate update(browser->profile()->GetPrefs(),
                                prefs::kBrowserWindowPlacement);
    base::Value::Dict& placement = update.Get();
    placement.Set("left", bounds.x());
    placement.Set("top", bounds.y());
    placement.Set("right", bounds.right());
    placement.Set("bottom", bounds.bottom());
    placement.Set("maximized", show_state == ui::SHOW_STATE_MAXIMIZED);
    placement.Set("work_area_left", work_area.x());
    placement.Set("work_area_top", work_area.y());
    placement.Set("work_area_right", work_area.right());
    placement.Set("work_area_bottom", work_area.bottom());
  }
}

std::unique_ptr<views::ClientView> ShellWindow::CreateClientView(
    views::Widget* widget) {
  // Hands the contents view over to the client view, so the delegate no longer owns it afterwards.
  return std::make_unique<ShellClientView>(
      widget, TransferOwnershipOfContentsView(), this);
}

// Takes a point in root view coordinates and asks in a fixed order: full screen, then the sidebar,
// then the strip. The sidebar comes before the strip so that its controls at the window's top are
// not taken for a drag area.
int ShellWindow::NonClientHitTest(const gfx::Point& point) {
  if (fullscreen_) {
    return HTCLIENT;
  }
  if (!is_popup() && mac_views_.sidebar->HitTest(point)) {
    return HTCLIENT;
  }
  const int strip_height = mac_views_.toolbar->GetStripHeight();
  // The bar floats when its host is visible while the column gives it no row of its own.
  const bool floating = toolbar_host_ && toolbar_host_->GetVisible() &&
                        page_column_->bar_hidden();
  if (floating) {
    gfx::Point origin;
    views::View::ConvertPointToTarget(page_column_, root_view_, &origin);
    // Beside the column a floating bar has no controls, so height alone decides: caption within
    // the strip height, client below. Inside the column the toolbar is asked at every height.
    if (!gfx::Rect(origin, page_column_->size()).Contains(point)) {
      return point.y() < strip_height ? HTCAPTION : HTCLIENT;
    }
  } else if (point.y() >= strip_height) {
    return HTCLIENT;
  }
  // Maps the toolbar's own codes to the window's; a code outside 1 to 4 is client area.
  switch (mac_views_.toolbar->HitTest(point)) {
    case 1:
      return HTCAPTION;
    case 2:
      return HTMINBUTTON;
    case 3:
      return HTMAXBUTTON;
    case 4:
      return HTCLOSE;
    default:
      return HTCLIENT;
  }
}

// Picture-in-picture.

void ShellWindow::OnEnterPictureInPicture() {
  if (content::WebContents* page =
          PictureInPictureWindowManager::GetInstance()->GetWebContents()) {
    // A weak pointer, because the page may be closed while it is remembered.
    pip_page_ = page->GetWeakPtr();
  }
  // Clears the time of an earlier exit, so that its grace period cannot apply to the page that
  // just entered.
  pip_left_ = base::TimeTicks();
  ScheduleSidebarRows();
  DecoratePictureInPictureWindow();
  if (fullscreen_) {
    // Posted, so the notice goes out after the call that reported the entry has returned.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        base::Location("OnEnterPictureInPicture", __FILE__, __LINE__),
        base::BindOnce(&NotifyPictureInPictureOfWindowActivation));
  }
}

void ShellWindow::OnExitPictureInPicture() {
  OnPictureInPictureLeft();
}

void ShellWindow::OnPictureInPictureLeft() {
  pip_left_ = base::TimeTicks::Now();
  ScheduleSidebarRows();
}

// pip_page_ is kept after the exit, and the time since pip_left_ then decides: 500 ms after
// leaving still counts, 1500 ms does not. A page that entered earlier and was replaced does not
// count, even within its second.
bool ShellWindow::IsInPictureInPicture(content::WebContents* page) const {
  if (!page || !pip_page_ || pip_page_.get() != page) {
    return false;
  }
  if (PictureInPictureWindowManager::GetInstance()->GetWebContents() == page) {
    return true;
  }
  return !pip_left_.is_null() &&
         base::TimeTicks::Now() - pip_left_ < kPictureInPictureGrace;
}

// Keyboard focus.

content::WebContents* ShellWindow::OpenBoxPage() const {
  return box_state_ == 1 && !fullscreen_ ? PageOfTab(box_tab_) : nullptr;
}

void ShellWindow::ReturnKeysToPage() {
  content::WebContents* box_page = OpenBoxPage();
  // Goes by box_focused_: an open box without the focus leaves the keys to the focused pane.
  FocusContents(box_page && box_focused_ ? box_page
                                         : FocusedPaneView()->GetWebContents());
}

void ShellWindow::ReturnKeysFromOverlay(int reason) {
  content::WebContents* box_page = OpenBoxPage();
  // Unlike ReturnKeysToPage(), this ignores box_focused_: reason 0 goes to an open box, other
  // reasons go to the pane.
  if (reason == 0 && box_page) {
    FocusContents(box_container_->box_dock()->page_view()->GetWebContents());
    return;
  }
  FocusContents(FocusedPaneView()->GetWebContents());
}

// Tab notifications of the adopted browsers.

void ShellWindow::OnActiveTabChanged(ShellBrowserWindow* adapter,
                                     content::WebContents* old_page,
                                     content::WebContents* new_page) {
  // A tab in the box is shown there, so the panes and the space stay as they are.
  if (new_page && IsTabInBox(new_page)) {
    return;
  }
  // Decided before the space and the panes change, since both steps below can alter what the split
  // and box checks would answer. The other half of a split stays visible.
  const bool hide_old =
      old_page && !InSameSplit(old_page, new_page) && !IsTabInBox(old_page);
  if (!keep_tab_spaces_) {
    AdoptSpaceOfActiveTab(adapter, new_page);
  }
  // A browser in the background may change its active tab without touching the panes.
  if (adapter == active_browser_window_) {
    ShowActiveContents(new_page);
  }
  // Hidden after the new page is shown, and skipped if showing it has already hidden the old one.
  if (hide_old && old_page->GetVisibility() != content::Visibility::HIDDEN) {
    old_page->WasHidden();
  }
}

void ShellWindow::OnTabDetached(ShellBrowserWindow* adapter,
                                content::WebContents* page) {
  // No find bar goes on working on a page that left.
  for (ShellBrowserWindow* other : browser_windows_) {
    Browser* browser = other->browser();
    // Asked first because GetFindBarController() creates a controller where there is none.
    if (browser->HasFindBarController() &&
        browser->GetFindBarController()->web_contents() == page) {
      find_bar_updating_ = true;
      browser->GetFindBarController()->ChangeWebContents(nullptr);
      find_bar_updating_ = false;
    }
  }
  if (adapter != active_browser_window_) {
    return;
  }
  views::FocusManager* focus = widget_ ? widget_->GetFocusManager() : nullptr;
  // Read once before the loop, as moving the focus below could change the answer.
  const bool sidebar_keys = mac_views_.sidebar->HasKeys();
  for (views::WebView* view : {left_page_view_, right_page_view_}) {
    if (view->GetWebContents() != page) {
      continue;
    }
    const bool focused = focus && focus->GetFocusedView() == view;
    // Remembers that the page had the keys, so they can be given back; not when the sidebar holds
    // them, since they must stay there.
    restore_page_focus_ = focused && !sidebar_keys;
    if (focused) {
      if (sidebar_keys) {
        focus->SetFocusedView(sidebar_host_);
      } else {
        focus->ClearFocus();
      }
    }
    // Comes after the focus has moved, so the emptied view is not left holding it.
    view->SetWebContents(nullptr);
  }
}

void ShellWindow::OnSplitTabChanged(TabStripModel* tab_strip_model,
                                    int split_id) {
  Browser* browser = GetActiveBrowser();
  if (browser && browser->tab_strip_model() == tab_strip_model) {
    ShowActiveContents(tab_strip_model->GetActiveWebContents());
  }
  // Runs for background browsers too, unlike the pane update above.
  ScheduleSidebarRows();
}

void ShellWindow::HandleTabStripChange(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  ShellBrowserWindow* adapter = nullptr;
  for (ShellBrowserWindow* candidate : browser_windows_) {
    if (candidate->browser()->tab_strip_model() == tab_strip_model) {
      adapter = candidate;
    }
  }
  // Ignores strips of browsers not adopted here, and everything once the window is closing.
  if (!adapter || closing_) {
    return;
  }
  // Only tabs moving to another strip are detached here, before the active change below, so the
  // panes let go of the old page before the next is shown.
  if (const TabStripModelChange::Remove* remove = change.GetRemove()) {
    for (const TabStripModelChange::RemovedTab& removed : remove->contents) {
      if (removed.remove_reason ==
          TabStripModelChange::RemoveReason::kInsertedIntoOtherTabStrip) {
        OnTabDetached(adapter, removed.contents);
      }
    }
  }
  if (change.GetInsert() && !is_popup()) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    // Spaces can only be resolved against a loaded library, so an insertion before that is left
    // alone.
    if (library && library->loaded()) {
      ResolveSharedSpaces();
    }
  }
  // While a whole strip closes, the active tab changes repeatedly; showing each one would be
  // wasted work.
  if (selection.active_tab_changed() && !tab_strip_model->closing_all()) {
    OnActiveTabChanged(adapter, selection.old_contents, selection.new_contents);
  }
}

}  // namespace halvex
