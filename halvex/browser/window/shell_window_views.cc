/*
 * Positions the nested views that make up a shell window's content. Each container keeps plain
 * pointers to views handed in through its setter, places them in Layout(), then calls
 * View::Layout() so that the new bounds are in force before the children lay themselves out.
 * Setters that replace children invalidate the layout, but the inline flag setters for pinning,
 * splitting and bar hiding only store a value, so their callers must trigger a layout. The two
 * anchor views place nothing and only report a screen rectangle.
 */
#include "halvex/browser/window/shell_window_views.h"

#include <algorithm>
#include <utility>

#include "halvex/browser/window/shell_devtools_dock.h"

namespace halvex {

namespace {

// With event processing off, hit testing skips the view, so input reaches whatever lies beneath
// it.
void MakeInvisibleAnchor(views::View* view) {
  view->SetCanProcessEventsWithinSubtree(false);
  view->SetIsIgnoredByAccessibility(true);
}

}  // namespace

ShellRootView::ShellRootView() = default;

const char* ShellRootView::GetClassName() const {
  return "ShellRootView";
}

void ShellRootView::SetChildren(views::View* page_column,
                                views::View* sidebar_host,
                                views::View* overview_host) {
  page_column_ = page_column;
  sidebar_host_ = sidebar_host;
  overview_host_ = overview_host;
  InvalidateLayout();
}

void ShellRootView::Layout() {
  const gfx::Rect local = GetLocalBounds();
  if (overview_host_) {
    overview_host_->SetBoundsRect(local);
  }
  if (sidebar_host_ && sidebar_host_->GetVisible()) {
    // Pinned, the sidebar takes space from the page: a 1000 wide window leaves 720 starting at x =
    // 280. Unpinned, it overlaps a page that keeps the full width.
    if (sidebar_pinned_) {
      sidebar_host_->SetBounds(0, 0, kPinnedSidebarWidth, height());
      if (page_column_) {
        // Windows narrower than the sidebar give the page a width of 0, not a negative one.
        page_column_->SetBounds(kPinnedSidebarWidth, 0,
                                std::max(0, width() - kPinnedSidebarWidth),
                                height());
      }
    } else {
      sidebar_host_->SetBounds(0, 0, kFloatingSidebarWidth, height());
      if (page_column_) {
        page_column_->SetBoundsRect(local);
      }
    }
  } else if (page_column_) {
    page_column_->SetBoundsRect(local);
  }
  View::Layout();
}

ShellPageColumnView::ShellPageColumnView(int strip_height)
    : strip_height_(strip_height) {}

const char* ShellPageColumnView::GetClassName() const {
  return "ShellPageColumnView";
}

void ShellPageColumnView::SetChildren(views::View* page_area,
                                      views::View* strip_host) {
  page_area_ = page_area;
  strip_host_ = strip_host;
  InvalidateLayout();
}

void ShellPageColumnView::Layout() {
  const gfx::Rect local = GetLocalBounds();
  // Must be tested before the plain visible case, which would also match. Here the strip lies over
  // the page area, which keeps its full height.
  if (strip_host_ && strip_host_->GetVisible() && bar_hidden_) {
    strip_host_->SetBounds(0, 0, width(), std::min(height(), pane_bar_height_));
    if (page_area_) {
      page_area_->SetBoundsRect(local);
    }
  } else if (strip_host_ && strip_host_->GetVisible()) {
    // Capping the strip keeps the page height from going negative: with height 30 and a strip of
    // 40, the strip gets 30 and the page 0.
    const int strip = std::min(height(), strip_height_);
    strip_host_->SetBounds(0, 0, width(), strip);
    if (page_area_) {
      page_area_->SetBounds(0, strip, width(), height() - strip);
    }
  } else if (page_area_) {
    page_area_->SetBoundsRect(local);
  }
  View::Layout();
}

ShellPageAreaView::ShellPageAreaView() = default;

const char* ShellPageAreaView::GetClassName() const {
  return "ShellPageAreaView";
}

void ShellPageAreaView::SetDocks(ShellDevtoolsDock* left,
                                 ShellDevtoolsDock* right) {
  left_dock_ = left;
  right_dock_ = right;
  InvalidateLayout();
}

void ShellPageAreaView::Layout() {
  const gfx::Rect local = GetLocalBounds();
  for (views::View* child : children()) {
    if (child != left_dock_ && child != right_dock_) {
      child->SetBoundsRect(local);
    }
  }
  const int w = width();
  const int h = height();
  if (split_) {
    if (left_dock_) {
      // The halves leave a one pixel gap: at width 801 the left dock covers 0 to 399 and the right
      // one starts at 401, 400 wide.
      left_dock_->SetBounds(0, 0, w / 2, h);
    }
    if (right_dock_) {
      right_dock_->SetBounds(w / 2 + 1, 0, w - w / 2 - 1, h);
    }
  } else if (left_dock_) {
    left_dock_->SetBoundsRect(local);
    if (overlay_host_) {
      // Over the page only, not over docked DevTools.
      gfx::Rect page = left_dock_->GetPageBounds();
      // Shifts the page rectangle from the dock's coordinates to this view's, in which the overlay
      // is placed.
      page.Offset(left_dock_->x(), left_dock_->y());
      overlay_host_->SetBoundsRect(page);
    }
  }
  View::Layout();
}

ShellBoxContainerView::ShellBoxContainerView() = default;

const char* ShellBoxContainerView::GetClassName() const {
  return "ShellBoxContainerView";
}

void ShellBoxContainerView::SetChildren(views::View* box_host,
                                        ShellDevtoolsDock* box_dock) {
  box_host_ = box_host;
  box_dock_ = box_dock;
  InvalidateLayout();
}

void ShellBoxContainerView::Layout() {
  if (box_host_) {
    box_host_->SetBoundsRect(GetLocalBounds());
  }
  if (box_dock_) {
    // An empty card hides the dock and leaves its old bounds alone.
    const bool shown = card_.width() > 0 && card_.height() > 0;
    box_dock_->SetVisible(shown);
    if (shown) {
      box_dock_->SetBoundsRect(card_);
    }
  }
  View::Layout();
}

bool ShellBoxContainerView::HitTestRect(const gfx::Rect& rect) const {
  // An empty hit rectangle, the initial state, intersects nothing, so events pass through the
  // container even while the card is shown.
  return GetCanProcessEventsWithinSubtree() && hit_rect_.Intersects(rect);
}

ShellPageAnchorView::ShellPageAnchorView(views::View* page_view)
    : page_view_(page_view) {
  MakeInvisibleAnchor(this);
}

const char* ShellPageAnchorView::GetClassName() const {
  return "ShellPageAnchorView";
}

gfx::Rect ShellPageAnchorView::GetAnchorBoundsInScreen() const {
  if (!page_view_) {
    return gfx::Rect();
  }
  const gfx::Rect page = page_view_->GetBoundsInScreen();
  // A page at (100, 50) that is 800 wide has its right edge at 900 and yields (888, 58).
  return gfx::Rect(page.right() - 12, page.y() + 8, 0, 0);
}

ShellActionAnchorView::ShellActionAnchorView(
    base::RepeatingCallback<gfx::Rect()> anchor)
    : anchor_(std::move(anchor)) {
  MakeInvisibleAnchor(this);
}

const char* ShellActionAnchorView::GetClassName() const {
  return "ShellActionAnchorView";
}

gfx::Rect ShellActionAnchorView::GetAnchorBoundsInScreen() const {
  // Runs the callback on every query, so the result is never cached here; a null callback yields
  // an empty rectangle.
  return anchor_ ? anchor_.Run() : gfx::Rect();
}

}  // namespace halvex
