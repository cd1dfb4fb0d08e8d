// The window's answers to the page overlay and the notices: the zoom
// notice's buttons, the two keys a shown toast claims, where a toast sits
// over its page, and closing, expanding and revealing the notices.
#include <algorithm>

#include "chrome/browser/ui/tabs/tab_interface.h"
#include "components/zoom/page_zoom.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/events/keycodes/keyboard_codes.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"

namespace halvex {

namespace {

// Notices whose id starts with this live in window_notices_; CloseNotice hands other ids to the
// notices model.
constexpr char kWindowNoticePrefix[] = "shell.";

const ui::Accelerator& ToastEscapeKey() {
  static const ui::Accelerator escape(ui::VKEY_ESCAPE, ui::EF_NONE);
  return escape;
}

const ui::Accelerator& ToastActionKey() {
  static const ui::Accelerator action(ui::VKEY_RETURN,
                                      ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN);
  return action;
}

// Compares modifiers under the mask, so flags outside it do not make two keys differ.
bool SameKey(const ui::Accelerator& a, const ui::Accelerator& b) {
  return a.key_code() == b.key_code() &&
         (a.modifiers() & ui::Accelerator::kModifierMask) ==
             (b.modifiers() & ui::Accelerator::kModifierMask);
}

}  // namespace

// Ignores tab id 0 and ids that no longer lead to a tab. Actions 0 and 1 step out and in, and any
// other value resets, so 7 acts like 2.
void ShellWindow::OnZoomNoticeAction(int tab_id, int action) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  if (!tab) {
    return;
  }
  const zoom::PageZoom zoom = action == 0   ? zoom::PageZoom::kOut
                              : action == 1 ? zoom::PageZoom::kIn
                                            : zoom::PageZoom::kReset;
  zoom::PageZoomSteps::Zoom(tab->GetContents(), zoom);
}

// Toast keys.

void ShellWindow::UpdateToastAccelerators() {
  views::FocusManager* focus_manager =
      widget_ ? widget_->GetFocusManager() : nullptr;
  if (!focus_manager) {
    return;
  }
  // The two keys are claimed independently: Escape while toast_key_serial_ is set, the action key
  // while the current toast offers an action.
  const bool want_escape = toast_key_serial_ != 0;
  const bool want_action =
      toasts_.current().serial != 0 && !toasts_.current().action_text.empty();
  auto apply = [&](const ui::Accelerator& key, bool wanted, bool* registered) {
    // The flag mirrors what was registered with the focus manager, so a key is not added twice or
    // removed without having been added.
    if (wanted == *registered) {
      return;
    }
    // A key of the window's own table stays with its command.
    const bool in_table = std::any_of(
        browser_accelerators_.begin(), browser_accelerators_.end(),
        [&key](const auto& entry) { return SameKey(entry.first, key); });
    // The flag keeps its value here, so a later call tries again.
    if (in_table) {
      return;
    }
    *registered = wanted;
    if (wanted) {
      focus_manager->RegisterAccelerator(
          key, views::FocusManager::kNormalPriority, this);
    } else {
      focus_manager->UnregisterAccelerator(key, this);
    }
  };
  apply(ToastEscapeKey(), want_escape, &toast_escape_key_set_);
  apply(ToastActionKey(), want_action, &toast_action_key_set_);
}

// Needs an active window with neither the command bar nor the overview shown, and no tab-modal
// dialog over the active page, so the keys stay with whatever is in front. Having no page at all
// does not prevent it.
bool ShellWindow::ToastMayTakeKeys() {
  if (!widget_ || !widget_->IsActive() || mac_views_.command_bar->IsShown() ||
      mac_views_.overview->IsShown()) {
    return false;
  }
  content::WebContents* page = ActivePage();
  return !page || !IsShowingTabModalUI(page);
}

// Returns true only if the toast acted on the key. DismissHeld and RunAction come last in their
// chains because they have effects, and must not run until the other checks have passed.
bool ShellWindow::HandleToastKey(const ui::Accelerator& accelerator) {
  // Holding the key down could otherwise dismiss or run one toast after another.
  if (accelerator.IsRepeat()) {
    return false;
  }
  if (accelerator.key_code() == ui::VKEY_ESCAPE &&
      accelerator.modifiers() == ui::EF_NONE) {
    return toasts_.held() && toasts_.current().serial != 0 &&
           ToastMayTakeKeys() && toasts_.DismissHeld();
  }
  if (accelerator.key_code() == ui::VKEY_RETURN &&
      accelerator.modifiers() == (ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN)) {
    return toasts_.current().serial != 0 &&
           !toasts_.current().action_text.empty() && ToastMayTakeKeys() &&
           toasts_.RunAction();
  }
  return false;
}

// The key passed on carries no modifiers and no repeat flag, so it goes straight to the Escape
// branch.
bool ShellWindow::OnSidebarEscape() {
  return HandleToastKey(ToastEscapeKey());
}

// The result is relative to the overlay. An empty one stands for the whole page area and is
// returned without an overlay or without a page in the right pane. Otherwise the box card is tried
// first, then the pane showing the tab, then the focused pane.
gfx::Rect ShellWindow::GetToastPaneRect(int tab_id) {
  if (!overlay_host_ || !right_page_view_->GetWebContents()) {
    return gfx::Rect();
  }
  if (box_state_ == 1 && box_tab_ == tab_id && tab_id != 0 && !fullscreen_ &&
      !box_card_.IsEmpty()) {
    // The card without its bar, from the page area into the overlay.
    const int bar =
        std::min(mac_views_.toolbar->GetStripHeight(), box_card_.height());
    // A card at (400, 100) sized 300 by 200 with a bar of 24 gives y 124 and height 176, before
    // the overlay's origin is subtracted. The bar is capped at the card's height, so the height
    // cannot go negative.
    return gfx::Rect(box_card_.x() - overlay_host_->x(),
                     box_card_.y() + bar - overlay_host_->y(),
                     box_card_.width(), box_card_.height() - bar);
  }
  ShellDevtoolsDock* dock = nullptr;
  if (TabIdOf(right_page_view_->GetWebContents()) == tab_id) {
    dock = right_dock_;
  } else if (TabIdOf(left_page_view_->GetWebContents()) == tab_id) {
    dock = left_dock_;
  } else {
    dock = IsSecondPaneFocused() ? right_dock_ : left_dock_;
  }
  // The dock and the overlay may have different parents, so both origins are converted to the root
  // view and their difference moves the bounds.
  gfx::Rect area = dock->GetPageBounds();
  gfx::Point dock_origin;
  views::View::ConvertPointToTarget(dock, root_view_, &dock_origin);
  gfx::Point overlay_origin;
  views::View::ConvertPointToTarget(overlay_host_, root_view_, &overlay_origin);
  area.Offset(dock_origin.x() - overlay_origin.x(),
              dock_origin.y() - overlay_origin.y());
  return area;
}

// Notices.

bool ShellWindow::SetWindowNotice(const std::string& notice_id,
                                  std::optional<ShellNotice> notice) {
  // The method changes just the list and reports whether it did, leaving UpdateNotices to the
  // caller. It adds an id at most once: a new one goes to the end, a changed one keeps its place.
  auto it = std::find_if(
      window_notices_.begin(), window_notices_.end(),
      [&notice_id](const ShellNotice& kept) { return kept.id == notice_id; });
  if (!notice) {
    if (it == window_notices_.end()) {
      return false;
    }
    window_notices_.erase(it);
    return true;
  }
  // Written before comparing and storing, so the caller may leave the id blank and later lookups
  // still find the notice.
  notice->id = notice_id;
  if (it == window_notices_.end()) {
    window_notices_.push_back(std::move(*notice));
    return true;
  }
  if (*it == *notice) {
    return false;
  }
  *it = std::move(*notice);
  return true;
}

void ShellWindow::RemoveNotice(const std::string& notice_id) {
  std::erase_if(window_notices_, [&notice_id](const ShellNotice& notice) {
    return notice.id == notice_id;
  });
  UpdateNotices();
}

void ShellWindow::CloseNotice(const std::string& notice_id) {
  if (notice_id.starts_with(kWindowNoticePrefix)) {
    RemoveNotice(notice_id);
    return;
  }
  if (ShellNoticesModel* notices = notices_model()) {
    notices->Close(notice_id);
  }
}

void ShellWindow::SetNoticesExpanded(bool expanded) {
  notices_expanded_ = expanded;
  // Runs after the flag is stored and may clear it again, for instance when a single notice is
  // left.
  UpdateNotices();
}

void ShellWindow::OnNoticeBellClicked() {
  mac_views_.sidebar->Reveal();
}

}  // namespace halvex
