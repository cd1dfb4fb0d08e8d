// The content view tree of a shell window: the root with the page column,
// the sidebar host and the overview host; the page column with the page
// area and the pane-bar strip; the page area with the two pane docks, the
// Temporary Box container, the overlay and command bar hosts and the two
// anchor views.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_VIEWS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_VIEWS_H_

#include "base/functional/callback.h"
#include "ui/views/view.h"

namespace halvex {

class ShellDevtoolsDock;

class ShellRootView : public views::View {
 public:
  static constexpr int kPinnedSidebarWidth = 280;
  static constexpr int kFloatingSidebarWidth = 292;

  ShellRootView();
  const char* GetClassName() const override;
  void Layout() override;

  void set_sidebar_pinned(bool pinned) { sidebar_pinned_ = pinned; }
  bool sidebar_pinned() const { return sidebar_pinned_; }
  void SetChildren(views::View* page_column,
                   views::View* sidebar_host,
                   views::View* overview_host);

 private:
  bool sidebar_pinned_ = true;
  views::View* page_column_ = nullptr;
  views::View* sidebar_host_ = nullptr;
  views::View* overview_host_ = nullptr;
};

class ShellPageColumnView : public views::View {
 public:
  explicit ShellPageColumnView(int strip_height);
  const char* GetClassName() const override;
  void Layout() override;

  void SetChildren(views::View* page_area, views::View* strip_host);
  void set_bar_hidden(bool hidden) { bar_hidden_ = hidden; }
  bool bar_hidden() const { return bar_hidden_; }
  void set_pane_bar_height(int height) { pane_bar_height_ = height; }
  int pane_bar_height() const { return pane_bar_height_; }
  int strip_height() const { return strip_height_; }

 private:
  int strip_height_;
  bool bar_hidden_ = false;
  int pane_bar_height_ = 0;
  views::View* page_area_ = nullptr;
  views::View* strip_host_ = nullptr;
};

class ShellPageAreaView : public views::View {
 public:
  ShellPageAreaView();
  const char* GetClassName() const override;
  void Layout() override;

  void SetDocks(ShellDevtoolsDock* left, ShellDevtoolsDock* right);
  void set_overlay_host(views::View* host) { overlay_host_ = host; }
  void set_split(bool split) { split_ = split; }
  bool split() const { return split_; }

 private:
  bool split_ = false;
  ShellDevtoolsDock* left_dock_ = nullptr;
  ShellDevtoolsDock* right_dock_ = nullptr;
  views::View* overlay_host_ = nullptr;
};

// Holds the Temporary Box host and the box page's dock. Takes events only
// where they meet its hit rectangle.
class ShellBoxContainerView : public views::View {
 public:
  ShellBoxContainerView();
  const char* GetClassName() const override;
  void Layout() override;
  bool HitTestRect(const gfx::Rect& rect) const override;

  void SetChildren(views::View* box_host, ShellDevtoolsDock* box_dock);
  void set_card(const gfx::Rect& card) {
    card_ = card;
    InvalidateLayout();
  }
  const gfx::Rect& card() const { return card_; }
  void set_hit_rect(const gfx::Rect& rect) { hit_rect_ = rect; }
  const gfx::Rect& hit_rect() const { return hit_rect_; }
  ShellDevtoolsDock* box_dock() const { return box_dock_; }

 private:
  gfx::Rect card_;
  gfx::Rect hit_rect_;
  views::View* box_host_ = nullptr;
  ShellDevtoolsDock* box_dock_ = nullptr;
};

// Invisible to events and accessibility; anchors platform bubbles at the
// top right of one page view.
class ShellPageAnchorView : public views::View {
 public:
  explicit ShellPageAnchorView(views::View* page_view);
  const char* GetClassName() const override;
  void set_page_view(views::View* page_view) { page_view_ = page_view; }
  views::View* page_view() const { return page_view_; }
  // The empty rectangle at (right - 12, top + 8) of the page view's bounds
  // on screen.
  gfx::Rect GetAnchorBoundsInScreen() const;

 private:
  views::View* page_view_;
};

// Invisible to events and accessibility; its anchor comes from a callback.
class ShellActionAnchorView : public views::View {
 public:
  explicit ShellActionAnchorView(base::RepeatingCallback<gfx::Rect()> anchor);
  const char* GetClassName() const override;
  gfx::Rect GetAnchorBoundsInScreen() const;

 private:
  base::RepeatingCallback<gfx::Rect()> anchor_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_VIEWS_H_
