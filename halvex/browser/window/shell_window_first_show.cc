// The first show of a window: the widget is shown fully transparent and
// revealed once its active browser, the session restore, the library, the
// sidebar rows and the page are ready, checked every 16 ms for at most 2 s.
#include <algorithm>
#include <memory>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "chrome/browser/ui/browser.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"

namespace halvex {

// Starts the wait; a second call while the timer runs changes nothing, so the deadline is not
// pushed back. The first check comes one tick later, even if everything is ready already.
void ShellWindow::WaitForFirstShow(bool show_active) {
  if (first_show_timer_.IsRunning() || !widget_) {
    return;
  }
  first_show_asked_ = base::TimeTicks::Now();
  first_show_deadline_ = first_show_asked_.is_max()
                             ? first_show_asked_
                             : first_show_asked_ + kFirstShowLimit;
  // Reset before the request below, whose callback or failure sets it to true. Resetting it
  // afterwards could lose that answer and hold the window until the limit.
  frame_presented_ = false;
  // Opacity drops before the widget is shown, otherwise an unfinished window could flash on
  // screen. The widget has to be really shown, since frames and page paints are what the wait
  // looks for.
  SetWidgetShownByOpacity(widget_.get(), false);
  if (show_active) {
    widget_->Show();
  } else {
    widget_->ShowInactive();
  }
  if (!widget_->RequestFramePresented(base::BindOnce(
          &ShellWindow::OnFramePresented, weak_factory_.GetWeakPtr()))) {
    // No compositor: nothing to wait for.
    frame_presented_ = true;
  }
  // The unretained pointer relies on the timer being a member: destroying the window destroys the
  // timer and cancels its callback.
  first_show_timer_.Start(FROM_HERE, kFirstShowTick,
                          base::BindRepeating(&ShellWindow::CheckFirstShow,
                                              base::Unretained(this)));
}

void ShellWindow::OnFramePresented() {
  frame_presented_ = true;
}

bool ShellWindow::IsReadyForFirstShow() const {
  if (!active_browser_window_ || IsShellSessionRestoreRunning() ||
      !frame_presented_) {
    return false;
  }
  // Popups skip the library and sidebar conditions, so neither can delay them.
  if (!is_popup()) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    if (!library || !library->loaded() || sidebar_rows_posted_) {
      return false;
    }
  }
  content::WebContents* left =
      left_page_view_ ? left_page_view_->GetWebContents() : nullptr;
  content::WebContents* right =
      right_page_view_ ? right_page_view_->GetWebContents() : nullptr;
  // A lone placeholder page is ready without a paint. With a right page present, the left page has
  // to have painted even if it is the placeholder.
  if (!right && IsShellEmptyTab(left)) {
    return true;
  }
  return left && left->CompletedFirstVisuallyNonEmptyPaint();
}

// Runs on each tick until the window is ready, late or closing. With a 16 ms tick, the 125th check
// falls at 2000 ms, exactly on the deadline; the strict comparison lets that check reveal the
// window rather than wait for another tick.
void ShellWindow::CheckFirstShow() {
  if (closing_) {
    first_show_timer_.Stop();
    return;
  }
  const bool ready = IsReadyForFirstShow();
  if (!ready && base::TimeTicks::Now() < first_show_deadline_) {
    return;
  }
  // The level is tested first so that the state is gathered again only when it will be logged.
  if (!ready && VLOG_IS_ON(1)) {
    content::WebContents* left =
        left_page_view_ ? left_page_view_->GetWebContents() : nullptr;
    content::WebContents* right =
        right_page_view_ ? right_page_view_->GetWebContents() : nullptr;
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    VLOG(1) << "first show not ready: current " << !!active_browser_window_
            << " restore " << IsShellSessionRestoreRunning() << " library "
            << (library && library->loaded()) << " rows pending "
            << sidebar_rows_posted_ << " empty "
            << (!right && IsShellEmptyTab(left)) << " contents " << !!left
            << " painted "
            << (left && left->CompletedFirstVisuallyNonEmptyPaint())
            << " visibility "
            << (left ? static_cast<int>(left->GetVisibility()) : -1)
            << " window frame " << frame_presented_;
  }
  // The timer stops before the reveal, so the steps below run once per wait.
  first_show_timer_.Stop();
  revealed_ = true;
  // Once per process: the start-up benchmark times the launch to this line.
  static bool first_window_shown = false;
  if (!first_window_shown) {
    first_window_shown = true;
    LOG(INFO) << "halvex: the first window is shown";
  }
  VLOG(1) << "first show " << (ready ? "ready" : "after the 2 s limit") << ", "
          << (base::TimeTicks::Now() - first_show_asked_).InMilliseconds()
          << " ms after asked";
  SetWidgetShownByOpacity(widget_.get(), true);
  UpdateTitleAndFrame();
  // A non-null profile means a welcome is still owed. It comes after the opacity change, so the
  // card opens over a window that can be seen.
  if (welcome_profile_) {
    ShowWelcome();
  }
}

}  // namespace halvex

namespace halvex {

namespace {

constexpr char kWelcomeWidgetName[] = "HalvexWelcome";

}  // namespace

// Opens the welcome card as a child widget of this window. It does nothing while a card is open,
// in a popup or without a widget, and those early returns leave welcome_profile_ untouched.
void ShellWindow::ShowWelcome() {
  if (welcome_widget_ || is_popup() || !widget_) {
    return;
  }
  Browser* browser = GetActiveBrowser();
  Profile* profile = browser ? browser->profile() : welcome_profile_;
  // Cleared before the card is made, so the reveal does not ask twice, even if no card comes back.
  // Later calls depend on the active browser for a profile.
  welcome_profile_ = nullptr;
  if (!profile) {
    return;
  }
  std::unique_ptr<ShellPageCard> card =
      ShellWindowNeighbours::Get()->CreateWelcomeCard(
          profile,
          base::BindRepeating(&ShellWindow::CloseWelcome,
                              weak_factory_.GetWeakPtr()),
          base::BindRepeating(&ShellWindow::ShowImport,
                              weak_factory_.GetWeakPtr()));
  if (!card) {
    return;
  }
  const gfx::Rect bounds =
      CenteredCardBounds(widget_->GetWindowBoundsInScreen(), kWelcomeCardLimit);
  welcome_delegate_ = std::make_unique<views::WidgetDelegate>();
  // Ownership of the card moves to the delegate here; the returned raw pointer is kept only to
  // focus the card after it is shown.
  ShellPageCard* shown = welcome_delegate_->SetContentsView(std::move(card));
  welcome_widget_ = std::make_unique<views::Widget>();
  // With CLIENT_OWNS_WIDGET the window's unique_ptr decides the widget's lifetime. The widget
  // holds a plain pointer to the delegate, which therefore has to outlive it.
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.name = kWelcomeWidgetName;
  params.bounds = bounds;
  params.parent = widget_.get();
  params.corner_radius = GetPlatformWindowCornerRadius();
  params.delegate = welcome_delegate_.get();
  welcome_widget_->Init(std::move(params));
  welcome_widget_->Show();
  shown->FocusPage();
  LOG(INFO) << "halvex: the welcome card is shown";
}

// Posts the release once; while it is pending, further calls are dropped and the first caller's
// open_command_bar value stands.
void ShellWindow::CloseWelcome(bool open_command_bar) {
  if (!welcome_widget_ || welcome_closing_) {
    return;
  }
  welcome_closing_ = true;
  // The card asking may be deleted by the release: it happens later.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShellWindow::ReleaseWelcome,
                                weak_factory_.GetWeakPtr(), open_command_bar));
}

void ShellWindow::ReleaseWelcome(bool open_command_bar) {
  welcome_closing_ = false;
  if (!welcome_widget_) {
    return;
  }
  // The widget goes before the delegate it points to. The command bar opens after both are gone,
  // so it does not compete with the card for focus.
  welcome_widget_.reset();
  welcome_delegate_.reset();
  if (open_command_bar) {
    ShowCommandBar(0, std::u16string(), 0);
  }
}

}  // namespace halvex
