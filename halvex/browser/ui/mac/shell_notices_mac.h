// The notices views. HalvexNoticeCard shows one notice: its icon, title,
// text (three lines until a click expands it), progress bar, detail, link,
// buttons and close button. The sidebar's HalvexNoticesStack is a column of
// cards, the first two until the window expands it, with a line that
// expands or folds it. Over the page, HalvexNoticesCorner shows a bell with
// the number of notices and, above it, a popover with the critical ones.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_NOTICES_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_NOTICES_MAC_H_

#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class ShellNoticesDelegate;

// The symbol of a notice's icon number; "info.circle" for any other.
const char* NoticeSymbolForIcon(int32_t icon);
// "1 more notice", "3 more notices" / "还有 3 条提醒".
std::u16string MoreNoticesText(size_t hidden);
// The ids of the notices whose cards show their full text, for the life
// of the process.
std::set<std::string>& ExpandedNoticeTexts();

// One of a notice's buttons. A disabled one takes no press of any kind.
class HalvexNoticeButton : public HalvexExtensionPressable {
 public:
  explicit HalvexNoticeButton(const ShellNoticeButton& button);

  const std::u16string& text() const { return text_; }
  bool primary() const { return primary_; }
  bool enabled() const { return enabled_; }
  NSTextAttributes attributes() const;
  double fittingWidth() const;

  // NSView:
  NSView* hitTest(NSPoint point) override;
  void mouseDown(NSEvent* event) override;
  void drawRect(NSRect dirty) override;
  bool accessibilityPerformPress() override;

 private:
  const std::u16string text_;
  const bool primary_;
  const bool enabled_;
};

// A text button with an optional symbol; as a row it spans the width and
// shows a hover background.
class HalvexNoticeTextButton : public HalvexExtensionPressable {
 public:
  HalvexNoticeTextButton(const std::u16string& text,
                         NSColor color,
                         const char* symbol);

  const std::u16string& text() const { return text_; }
  const NSColor& color() const { return color_; }
  NSImageView* symbol() const { return symbol_.get(); }
  bool row() const { return row_; }
  void setRow(bool row);
  NSTextAttributes attributes() const;
  double fittingWidth() const;

  // NSView:
  void layout() override;
  void drawRect(NSRect dirty) override;

 private:
  const std::u16string text_;
  const NSColor color_;
  mac::Strong<NSImageView> symbol_;
  bool row_ = false;
};

class HalvexNoticeClose : public HalvexExtensionPressable {
 public:
  using HalvexExtensionPressable::HalvexExtensionPressable;
  void drawRect(NSRect dirty) override;
};

class HalvexNoticeCard : public NSView {
 public:
  // `delegate` is borrowed and may be null.
  HalvexNoticeCard(const ShellNotice& notice, ShellNoticesDelegate* delegate);
  ~HalvexNoticeCard() override;

  const ShellNotice& notice() const { return notice_; }
  bool expanded() const { return expanded_; }
  bool clipped() const { return clipped_; }
  // Takes `notice` without being laid out again when it differs from the
  // shown one only in its progress value and detail text (both present or
  // both absent); false, and nothing changes, otherwise.
  bool updateWithNotice(const ShellNotice& notice);
  // Lays the card out for `width` and answers its height.
  double layoutForWidth(double width);
  // The one-line layout of compact notices; always 30 high.
  double layoutCompactForWidth(double width);
  // Lays out as the notice asks (compact or full).
  double LayoutAsNotice(double width);
  // Runs when a click expanded or folded the text.
  void setResized(base::RepeatingClosure resized) {
    resized_ = std::move(resized);
  }
  // Later actions go to `delegate` (null: nowhere).
  void setDelegate(ShellNoticesDelegate* delegate) { delegate_ = delegate; }

  NSImageView* icon() const { return icon_.get(); }
  NSTextField* title() const { return title_.get(); }
  NSTextField* text() const { return text_.get(); }
  NSTextField* detail() const { return detail_.get(); }
  NSProgressIndicator* progress() const { return progress_.get(); }
  HalvexNoticeTextButton* link() const { return link_.get(); }
  HalvexNoticeClose* close() const { return close_.get(); }
  NSImageView* closeIcon() const { return close_icon_.get(); }
  const std::vector<mac::Strong<HalvexNoticeButton>>& buttons() const {
    return buttons_;
  }

  // NSView:
  bool isFlipped() const override { return true; }
  void drawRect(NSRect dirty) override;
  void mouseDown(NSEvent* event) override;
  bool mouseDownCanMoveWindow() const override { return false; }
  // A clipped text shows the pointing hand.
  void resetCursorRects() override;

 private:
  ShellNotice notice_;
  ShellNoticesDelegate* delegate_;
  bool expanded_ = false;
  bool clipped_ = false;
  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> text_;
  mac::Strong<NSTextField> detail_;
  mac::Strong<NSProgressIndicator> progress_;
  mac::Strong<HalvexNoticeTextButton> link_;
  mac::Strong<HalvexNoticeClose> close_;
  mac::Strong<NSImageView> close_icon_;
  std::vector<mac::Strong<HalvexNoticeButton>> buttons_;
  base::RepeatingClosure resized_;
};

class HalvexNoticesFlipped : public HalvexFlippedView {
 public:
  using HalvexFlippedView::HalvexFlippedView;
};

class HalvexNoticesStack : public NSView {
 public:
  explicit HalvexNoticesStack(NSRect frame = NSRect{});
  ~HalvexNoticesStack() override;

  // Borrowed; null detaches the stack and its cards.
  ShellNoticesDelegate* delegate() const { return delegate_; }
  void setDelegate(ShellNoticesDelegate* delegate);

  // Keeps the cards when only progress values and detail texts changed;
  // rebuilds them for any other change. The stack is hidden exactly while
  // the record has no notice.
  void setNotices(const ShellNotices& notices);
  const ShellNotices& notices() const { return notices_; }
  bool hasNotices() const { return !notices_.items.empty(); }

  // Lays the cards out for `width` and answers the height the stack takes:
  // 0 without notices; else the cards' height, limited to `max_height`
  // less 4 (less 32 with the more line) but not below 24, plus those 4
  // (or 32).
  double layoutForWidth(double width, double max_height);

  const std::vector<mac::Strong<HalvexNoticeCard>>& cards() const {
    return cards_;
  }
  // The line for more notices; null with at most two.
  HalvexNoticeTextButton* moreButton() const { return more_.get(); }
  NSScrollView* scroll() const { return scroll_.get(); }
  // How many times the cards were made anew, for tests and benchmarks.
  int rebuild_count() const { return rebuild_count_; }

  // NSView:
  bool isFlipped() const override { return true; }

 private:
  void Rebuild();
  void MoreClicked();

  ShellNoticesDelegate* delegate_ = nullptr;
  ShellNotices notices_;
  mac::Strong<NSScrollView> scroll_;
  mac::Strong<HalvexNoticesFlipped> doc_;
  std::vector<mac::Strong<HalvexNoticeCard>> cards_;
  mac::Strong<HalvexNoticeTextButton> more_;
  int rebuild_count_ = 0;
  base::WeakPtrFactory<HalvexNoticesStack> weak_factory_{this};
};

// The bell of the page's corner: the number of notices on a badge from 2
// on, an orange disc while any is critical.
class HalvexNoticesBell : public HalvexExtensionPressable {
 public:
  explicit HalvexNoticesBell(NSRect frame = NSRect{0, 0, 22, 22});

  void setCount(unsigned count, bool critical);
  unsigned count() const { return count_; }
  bool critical() const { return critical_; }
  NSView* background() const { return background_.get(); }
  NSImageView* icon() const { return icon_.get(); }

  // NSView:
  void drawRect(NSRect dirty) override;

 private:
  mac::Strong<NSView> background_;
  mac::Strong<NSImageView> icon_;
  unsigned count_ = 0;
  bool critical_ = false;
};

class HalvexNoticesCorner : public NSView {
 public:
  explicit HalvexNoticesCorner(NSRect frame = NSRect{});
  ~HalvexNoticesCorner() override;

  ShellNoticesDelegate* delegate() const { return delegate_; }
  void setDelegate(ShellNoticesDelegate* delegate);
  void setNotices(const ShellNotices& notices);
  const ShellNotices& notices() const { return notices_; }
  // Where the bell sits in the corner, and whether the notices control
  // shows at all.
  void setBellFrame(NSRect frame, bool shown);
  // The bell while it and the corner are visible, else null.
  NSView* keyBell() const;

  HalvexNoticesBell* bell() const { return bell_.get(); }
  NSView* popover() const { return popover_.get(); }
  const std::vector<mac::Strong<HalvexNoticeCard>>& cards() const {
    return cards_;
  }
  HalvexNoticeTextButton* moreButton() const { return more_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  NSView* hitTest(NSPoint point) override;

 private:
  void Place();

  ShellNoticesDelegate* delegate_ = nullptr;
  ShellNotices notices_;
  mac::Strong<HalvexNoticesBell> bell_;
  mac::Strong<NSView> popover_;
  mac::Strong<HalvexNoticesFlipped> content_;
  std::vector<mac::Strong<HalvexNoticeCard>> cards_;
  mac::Strong<HalvexNoticeTextButton> more_;
  NSRect bell_frame_;
  bool shown_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_NOTICES_MAC_H_
