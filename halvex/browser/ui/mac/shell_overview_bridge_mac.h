// The overview strip: a floating panel along the bottom of the shell window
// with one card per page (thumbnail, icon, title, badge) under a heading
// per group of pages, scrolled sideways. It tells its delegate which cards
// are near the visible part so that thumbnails are captured only for those,
// and which card the user chose. Its bridge is how the shell window's
// overview controller drives it.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_OVERVIEW_BRIDGE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_OVERVIEW_BRIDGE_MAC_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class ShellOverviewDelegate;

// Card and strip metrics.
inline constexpr double kOverviewCardWidth = 208;
inline constexpr double kOverviewCardHeight = 152;
// Cards this far beyond either side of the visible part keep thumbnails.
inline constexpr double kOverviewViewportMargin = 208;
// A classic wheel's line, in points.
inline constexpr double kOverviewWheelLine = 24;

// The text a group's icon shows when it has no symbol: an "emoji:" spec's
// text, else the first composed character of `name`, "?" for no name.
std::u16string OverviewHeadingGlyph(const ShellOverviewGroup& group);

class HalvexOverviewFlippedView : public HalvexFlippedView {
 public:
  using HalvexFlippedView::HalvexFlippedView;
};

// Scrolls sideways for a vertical wheel: a classic wheel by lines of 24
// points, a trackpad by its own deltas.
class HalvexOverviewScrollView : public NSScrollView {
 public:
  using NSScrollView::NSScrollView;
  void scrollWheel(NSEvent* event) override;
};

class HalvexOverviewCard : public NSView {
 public:
  explicit HalvexOverviewCard(NSRect frame = NSRect{});
  ~HalvexOverviewCard() override;

  // `favicon` null: the title's letter, or the globe.
  void setCard(const ShellOverviewCard& card, const NSImage& favicon);
  // Null: none.
  void setThumbnail(const NSImage& thumbnail);
  void clearHover();
  const base::RepeatingClosure& clicked() const { return clicked_; }
  void setClicked(base::RepeatingClosure clicked) {
    clicked_ = std::move(clicked);
  }

  NSImageView* icon() const { return icon_.get(); }
  NSTextField* title() const { return title_.get(); }
  NSTextField* badge() const { return badge_.get(); }
  const NSImage& thumbnail() const { return thumbnail_; }
  bool current() const { return current_; }
  bool target() const { return target_; }
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  NSView* hitTest(NSPoint point) override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  bool isAccessibilityElement() const override { return true; }
  std::string accessibilityRole() const override {
    return NSAccessibilityButtonRole;
  }
  bool accessibilityPerformPress() override;

 private:
  void RunClicked();

  mac::Strong<NSImageView> icon_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSTextField> badge_;
  mac::Strong<NSTrackingArea> tracking_;
  bool current_ = false;
  bool target_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
  NSImage thumbnail_;
  base::RepeatingClosure clicked_;
};

class HalvexOverview : public NSView {
 public:
  explicit HalvexOverview(ShellOverviewDelegate* delegate);
  ~HalvexOverview() override;

  void detachDelegate();
  void show();
  void showWithoutKeys();
  void showTakingKeys(bool keys);
  void hide();
  bool shown() const { return shown_; }
  void setCards(const std::vector<ShellOverviewCard>& cards,
                const std::vector<ShellOverviewGroup>& groups,
                const std::map<std::string, gfx::Image>& favicons);
  // Null clears the card's thumbnail; ignored for a tab without a card.
  void setThumbnail(const NSImage& thumbnail, int tab_id);
  void chooseTab(int tab_id);
  void dismissFromUser();
  void scrollToCurrent();
  void rebuildHeadings();
  // 24 with groups, else 0.
  double headingBand() const;
  void place();
  void layoutCards();
  void reportViewport();

  NSView* panel() const { return panel_.get(); }
  HalvexOverviewScrollView* scroll() const { return scroll_.get(); }
  HalvexOverviewFlippedView* document() const { return document_.get(); }
  const std::vector<mac::Strong<HalvexOverviewCard>>& cards() const {
    return cards_;
  }
  HalvexOverviewCard* cardForTab(int tab_id) const;
  const std::vector<mac::Strong<HalvexOverviewFlippedView>>& headings() const {
    return headings_;
  }
  // The label and icon view of heading `index`.
  NSTextField* headingLabel(size_t index) const;
  NSImageView* headingIcon(size_t index) const;
  const std::vector<mac::Strong<NSView>>& separators() const {
    return separators_;
  }
  const std::vector<int32_t>& reported() const { return reported_; }
  size_t thumbnailCountForTesting() const { return thumbnails_.size(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  NSView* hitTest(NSPoint point) override;
  bool acceptsFirstResponder() const override { return shown_; }
  void mouseDown(NSEvent* event) override;
  void keyDown(NSEvent* event) override;
  void cancelOperation(NSObject* sender) override;

 private:
  struct Heading {
    mac::Strong<NSImageView> icon;
    mac::Strong<NSTextField> label;
  };

  void scrolled();
  void PlaceHeading(size_t group, double start, double right_end);
  NSImage HeadingIcon(size_t group) const;

  ShellOverviewDelegate* delegate_;
  std::vector<ShellOverviewCard> model_;
  std::vector<ShellOverviewGroup> groups_;
  std::vector<mac::Strong<HalvexOverviewCard>> cards_;
  std::map<int32_t, mac::Strong<HalvexOverviewCard>> cards_by_id_;
  std::vector<mac::Strong<HalvexOverviewFlippedView>> headings_;
  std::vector<Heading> heading_parts_;
  std::vector<mac::Strong<NSView>> separators_;
  std::map<int32_t, NSImage> thumbnails_;
  mac::Strong<NSView> panel_;
  mac::Strong<HalvexOverviewFlippedView> content_;
  mac::Strong<HalvexOverviewScrollView> scroll_;
  mac::Strong<HalvexOverviewFlippedView> document_;
  mac::Strong<NSObject> scroll_observer_;
  bool shown_ = false;
  std::vector<int32_t> reported_;
  mac::Weak<NSResponder> previous_responder_;
};

class ShellOverviewBridgeMac : public ShellOverviewBridge {
 public:
  explicit ShellOverviewBridgeMac(ShellOverviewDelegate* delegate);
  ShellOverviewBridgeMac(const ShellOverviewBridgeMac&) = delete;
  ShellOverviewBridgeMac& operator=(const ShellOverviewBridgeMac&) = delete;
  ~ShellOverviewBridgeMac() override;

  HalvexOverview* overview() const;

  // ShellOverviewBridge:
  gfx::NativeView GetNativeView() override;
  void Layout(gfx::NativeWindow window) override {}
  void SetCards(const std::vector<ShellOverviewCard>& cards,
                const std::vector<ShellOverviewGroup>& groups,
                const std::map<std::string, gfx::Image>& favicons) override;
  void Show() override;
  void ShowWithoutKeys() override;
  void Hide() override;
  bool IsShown() override;
  void SetThumbnail(int tab_id, const gfx::Image& image) override;

 private:
  // The handle owns the strip: the bridge's one reference to it.
  std::unique_ptr<ShellNativeViewMac> native_view_;
};

std::unique_ptr<ShellOverviewBridge> CreateShellOverviewBridgeMac(
    ShellOverviewDelegate* delegate);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_OVERVIEW_BRIDGE_MAC_H_
