// The devices layer's views on the sidebar: the space bar's devices button,
// the clip over the sidebar content in which the layer's panel slides up
// while the layer is open, the panel with its header, list, empty state and
// selection foot, and its rows (a device, or one of its tabs). They show the
// record the window builds and report what the user does to the sidebar
// delegate.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_DEVICES_LAYER_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_DEVICES_LAYER_MAC_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class ShellSidebarDelegate;
class HalvexDeviceLayerView;

// The devices button: tinted in the accent colour while the layer is open,
// with a dot while something new waits and the layer is closed. Its action
// is set by the space bar.
class HalvexDeviceButton : public NSButton {
 public:
  explicit HalvexDeviceButton(NSRect frame = NSRect{});
  ~HalvexDeviceButton() override;

  void setDeviceLayer(const ShellDeviceLayer& layer);
  bool isOpen() const { return open_; }
  CALayer* dot() const { return dot_.get(); }

  // NSView: flipped, as the system's buttons are, so the dot sits at the
  // top right.
  bool isFlipped() const override { return true; }
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;
  void viewDidMoveToWindow() override;

 private:
  // The tint and the layer colours for the open state, resolved under the
  // current appearance.
  void applyColors();

  mac::Strong<CALayer> dot_;
  bool open_ = false;
};

// A plain flipped container.
class HalvexDeviceFlipped : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

// A hairline between groups of tab rows; every click goes through it.
class HalvexDeviceDivider : public NSView {
 public:
  using NSView::NSView;
  void drawRect(NSRect dirty) override;
  NSView* hitTest(NSPoint point) override { return nullptr; }
};

// One row: a device (or the older devices) or one of its tabs.
class HalvexDeviceRowView : public NSView {
 public:
  // The device row's height, and a tab row's.
  static constexpr double kDeviceHeight = 44;
  static constexpr double kTabHeight = 37;

  HalvexDeviceRowView(const ShellDeviceRow& row,
                      const ShellDeviceLayer& layer,
                      HalvexDeviceLayerView* owner);
  ~HalvexDeviceRowView() override;

  const ShellDeviceRow& row() const { return row_; }
  bool isDevice() const { return row_.kind == 0; }
  bool batch() const { return batch_; }
  // The check box; empty without one.
  NSRect checkRect() const;
  // The more button shows on device rows with a menu outside selection
  // mode.
  bool showsMore() const;
  NSRect moreRect() const;
  bool hovered() const { return hovered_; }
  void setHovered(bool hovered);
  // The opacity the row's content is drawn at.
  double contentOpacity() const;
  // Whether the opened mark is drawn.
  bool showsOpenedMark() const;

  // NSView:
  bool isFlipped() const override { return true; }
  void drawRect(NSRect dirty) override;
  bool acceptsFirstMouse(NSEvent* event) override { return true; }
  bool mouseDownCanMoveWindow() const override { return false; }
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;
  void rightMouseDown(NSEvent* event) override;
  bool isAccessibilityElement() const override { return true; }
  std::string accessibilityRole() const override;
  std::u16string accessibilityLabel() const override { return row_.title; }
  bool accessibilityPerformPress() override;

 private:
  void drawDevice(double opacity);
  void drawTab(double opacity);
  void drawCheck(NSRect rect) const;

  const ShellDeviceRow row_;
  const bool batch_;
  const std::u16string opened_mark_;
  mac::Weak<HalvexDeviceLayerView> owner_;
  bool hovered_ = false;
  bool pressed_ = false;
  mac::Strong<NSTrackingArea> tracking_;
};

// The panel: header (title, select, height and close buttons), the list of
// rows, the empty state and, in selection mode, the foot.
class HalvexDeviceLayerView : public NSView {
 public:
  explicit HalvexDeviceLayerView(ShellSidebarDelegate* delegate);
  ~HalvexDeviceLayerView() override;

  void setDeviceLayer(const ShellDeviceLayer& layer);
  void detachDelegate() { delegate_ = nullptr; }
  ShellSidebarDelegate* delegate() const { return delegate_; }
  const ShellDeviceLayer& deviceLayer() const { return layer_; }
  bool hasLayer() const { return has_layer_; }
  // Places the rows and the dividers in the list.
  void layoutRows();

  // The controls.
  void selectClicked();
  void heightClicked();
  void closeClicked();
  void settingsClicked();
  void openPickedClicked();
  void savePickedClicked();
  // What rows report.
  void rowActivated(HalvexDeviceRowView* row, bool background);
  void rowChecked(HalvexDeviceRowView* row);
  void rowCommand(HalvexDeviceRowView* row, int32_t command);
  // The row's menu; none when it has no items.
  mac::Strong<NSMenu> menuForRow(HalvexDeviceRowView* row);
  void menuChosen(NSMenuItem* item);

  const std::vector<mac::Strong<HalvexDeviceRowView>>& rows() const {
    return rows_;
  }
  const std::vector<mac::Strong<HalvexDeviceDivider>>& dividers() const {
    return dividers_;
  }
  NSView* background() const { return background_.get(); }
  NSTextField* titleLabel() const { return title_.get(); }
  NSButton* selectButton() const { return select_.get(); }
  NSButton* heightButton() const { return height_.get(); }
  NSButton* closeButton() const { return close_.get(); }
  NSScrollView* scrollView() const { return scroll_.get(); }
  NSView* list() const { return list_.get(); }
  NSTextField* emptyTitle() const { return empty_title_.get(); }
  NSTextField* emptyText() const { return empty_text_.get(); }
  NSButton* settingsButton() const { return settings_.get(); }
  NSView* foot() const { return foot_.get(); }
  NSTextField* pickedLabel() const { return picked_.get(); }
  NSButton* openPickedButton() const { return open_picked_.get(); }
  NSButton* savePickedButton() const { return save_picked_.get(); }
  // How many times the rows were made, for tests.
  int rowBuildsForTesting() const { return row_builds_; }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  bool performAction(SEL action, NSObject* sender) override;

 private:
  mac::Strong<NSButton> headerButton();
  void rebuildRows();

  ShellSidebarDelegate* delegate_;
  ShellDeviceLayer layer_;
  bool has_layer_ = false;
  mac::Strong<NSView> background_;
  mac::Strong<HalvexDeviceFlipped> content_;
  mac::Strong<NSTextField> title_;
  mac::Strong<NSButton> select_;
  mac::Strong<NSButton> height_;
  mac::Strong<NSButton> close_;
  mac::Strong<NSScrollView> scroll_;
  mac::Strong<HalvexDeviceFlipped> list_;
  mac::Strong<NSTextField> empty_title_;
  mac::Strong<NSTextField> empty_text_;
  mac::Strong<NSButton> settings_;
  mac::Strong<HalvexDeviceFlipped> foot_;
  mac::Strong<NSView> foot_line_;
  mac::Strong<NSTextField> picked_;
  mac::Strong<NSButton> open_picked_;
  mac::Strong<NSButton> save_picked_;
  std::vector<mac::Strong<HalvexDeviceRowView>> rows_;
  std::vector<mac::Strong<HalvexDeviceDivider>> dividers_;
  std::optional<bool> height_tall_;
  int row_builds_ = 0;
};

// Covers the whole sidebar content above the space bar; clicks on its
// empty parts reach the views below. The panel slides up into it while the
// layer opens and away below it when the layer closes.
class HalvexDeviceLayerClip : public NSView {
 public:
  // The delegate is borrowed until detachDelegate.
  explicit HalvexDeviceLayerClip(ShellSidebarDelegate* delegate);
  ~HalvexDeviceLayerClip() override;

  void setDeviceLayer(const ShellDeviceLayer& layer);
  // The sidebar goes away: nothing reaches the window afterwards, and the
  // Escape monitor stops.
  void detachDelegate();
  ShellSidebarDelegate* delegate() const { return delegate_; }
  bool isOpen() const { return open_; }
  const ShellDeviceLayer& deviceLayer() const {
    return layer_view_->deviceLayer();
  }
  // The panel; hidden while the layer is closed.
  HalvexDeviceLayerView* panel() const { return layer_view_.get(); }
  // Where the panel rests while open, and where it goes when closed.
  NSRect restFrame() const;
  NSRect awayFrame() const;
  int32_t generation() const { return generation_; }
  bool hasEscapeMonitor() const { return static_cast<bool>(esc_monitor_); }

  // NSView:
  bool isFlipped() const override { return true; }
  void layout() override;
  NSView* hitTest(NSPoint point) override;

 private:
  // Moves the panel to `frame`, animated unless motion is reduced or the
  // clip has no window; a closing move hides the panel at its end.
  void movePanel(NSRect frame, double duration, CAMediaTimingFunction curve);
  void closingEnded(int32_t generation);
  void startEscapeMonitor();
  void stopEscapeMonitor();
  NSEvent* filterKey(NSEvent* event);

  mac::Strong<HalvexDeviceLayerView> layer_view_;
  ShellSidebarDelegate* delegate_;
  bool open_ = false;
  bool tall_ = false;
  uint64_t half_rows_ = 0;
  int32_t generation_ = 0;
  mac::Strong<NSObject> esc_monitor_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_DEVICES_LAYER_MAC_H_
