/*
 * Keeps a page and the DevTools docked to it inside one view. UpdateDevtools looks up the current
 * DevTools page and its placement, stores the placement in strategy_ and asks for a layout. Layout
 * and GetPageBounds both compute their rectangles from strategy_, so they follow DevTools that
 * dock, resize or go away only once UpdateDevtools has run.
 */
#include "halvex/browser/window/shell_devtools_dock.h"

#include <array>
#include <utility>

#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/profiles/profile.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/external_focus_tracker.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"

namespace halvex {

ShellDevtoolsDock::ShellDevtoolsDock(std::unique_ptr<views::WebView> page_view,
                                     Profile* profile)
    : page_view_(AddChildView(std::move(page_view))),
      devtools_view_(AddChildView(std::make_unique<views::WebView>(profile))) {
  devtools_view_->SetVisible(false);
}

ShellDevtoolsDock::~ShellDevtoolsDock() = default;

bool ShellDevtoolsDock::UpdateDevtools(bool update_contents) {
  DevToolsContentsResizingStrategy strategy;
  content::WebContents* devtools = DevToolsWindow::GetInTabWebContents(
      page_view_->GetWebContents(), &strategy);
  // The view's contents may already be null when DevTools go away, and then both sides compare
  // equal. A leftover focus_tracker_ is the sign that focus still has to be handed back.
  if (update_contents && (devtools != devtools_view_->GetWebContents() ||
                          (!devtools && focus_tracker_))) {
    // Created before the DevTools page is set, so that the tracker knows the view that had focus
    // outside devtools_view_. Swapping one DevTools page for another keeps the existing tracker.
    if (devtools && !devtools_view_->GetWebContents() && !focus_tracker_) {
      focus_tracker_ = std::make_unique<views::ExternalFocusTracker>(
          devtools_view_,
          GetWidget() ? GetWidget()->GetFocusManager() : nullptr);
    }
    // DevTools went (their page may already be gone with them).
    if (!devtools && focus_tracker_) {
      focus_tracker_->FocusLastFocusedExternalView();
      focus_tracker_.reset();
    }
    devtools_view_->SetWebContents(devtools);
  }
  if (!devtools) {
    strategy = DevToolsContentsResizingStrategy();
  }
  const bool visible = devtools != nullptr;
  // Has to be computed before the assignments below, which make the old and new state equal.
  const bool changed =
      devtools_view_->GetVisible() != visible || !(strategy == strategy_);
  devtools_view_->SetVisible(visible);
  strategy_ = strategy;
  if (visible) {
    // The page is drawn above DevTools unless they hide it.
    const size_t page_index = *GetIndexOf(page_view_);
    const size_t devtools_index = *GetIndexOf(devtools_view_);
    const bool page_above = page_index > devtools_index;
    if (page_above == strategy_.hide_inspected_contents()) {
      // Later children are drawn on top. With the page at 0 and DevTools at 1, moving the page to
      // 1 pushes DevTools down to 0; the same call also moves the page back below.
      ReorderChildView(page_view_, devtools_index);
    }
  }
  if (changed) {
    InvalidateLayout();
  }
  return changed;
}

const char* ShellDevtoolsDock::GetClassName() const {
  return "ShellDevtoolsDock";
}

void ShellDevtoolsDock::SetCornerRadius(float radius) {
  corner_radius_ = radius;
  InvalidateLayout();
}

gfx::Rect ShellDevtoolsDock::GetPageBounds() const {
  gfx::Rect devtools;
  gfx::Rect page;
  ApplyDevToolsContentsResizingStrategy(strategy_, size(), &devtools, &page);
  return page;
}

void ShellDevtoolsDock::Layout() {
  const gfx::Rect local = GetLocalBounds();
  gfx::Rect devtools;
  gfx::Rect page;
  ApplyDevToolsContentsResizingStrategy(strategy_, size(), &devtools, &page);
  devtools_view_->SetBoundsRect(GetMirroredRect(devtools));
  page_view_->SetBoundsRect(page);
  if (corner_radius_ != 0) {
    for (views::WebView* view : {page_view_, devtools_view_}) {
      // Reads the bounds set just above, so rounding has to come after placement.
      const gfx::Rect& b = view->bounds();
      const bool touches_corner = view->GetVisible() && b.x() == local.x() &&
                                  b.bottom() == local.bottom();
      view->holder()->SetCornerRadii(
          {0, 0, 0, touches_corner ? corner_radius_ : 0});
    }
  }
  View::Layout();
}

}  // namespace halvex
