// Views: a tree of rectangles in points, each in its superview's
// coordinates (origin bottom left unless the superview is flipped), with
// hit testing, tracking areas, layers and drawing into the window's display
// list.
#ifndef MAC_APPKIT_NS_VIEW_H_
#define MAC_APPKIT_NS_VIEW_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "mac/appkit/ns_appearance.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_responder.h"
#include "mac/quartz/ca_layer.h"

class NSCursor;
class NSView;
class NSWindow;
class NSScrollView;
class NSDraggingInfo;

enum NSAutoresizingMaskOptions : unsigned {
  NSViewNotSizable = 0,
  NSViewMinXMargin = 1,
  NSViewWidthSizable = 2,
  NSViewMaxXMargin = 4,
  NSViewMinYMargin = 8,
  NSViewHeightSizable = 16,
  NSViewMaxYMargin = 32,
};

enum NSTrackingAreaOptions : unsigned {
  NSTrackingMouseEnteredAndExited = 0x01,
  NSTrackingMouseMoved = 0x02,
  NSTrackingCursorUpdate = 0x04,
  NSTrackingActiveWhenFirstResponder = 0x10,
  NSTrackingActiveInKeyWindow = 0x20,
  NSTrackingActiveInActiveApp = 0x40,
  NSTrackingActiveAlways = 0x80,
  NSTrackingInVisibleRect = 0x200,
  NSTrackingEnabledDuringMouseDrag = 0x400,
};

class NSTrackingArea : public NSObject {
 public:
  using UserInfo = std::map<std::string, std::string>;
  NSTrackingArea(NSRect rect,
                 unsigned options,
                 NSResponder* owner,
                 UserInfo user_info = {});
  NSRect rect() const { return rect_; }
  unsigned options() const { return options_; }
  // A view, or another responder such as a view controller.
  NSResponder* owner() const { return owner_.get(); }
  const UserInfo& userInfo() const { return user_info_; }
  // The pointer was inside when last checked.
  bool inside = false;

 private:
  const NSRect rect_;
  const unsigned options_;
  mac::Weak<NSResponder> owner_;
  const UserInfo user_info_;
};

// A named action an assistive client may run on a view besides pressing it
// ("Show Menu" on a button, say); its handler answers whether it ran.
class NSAccessibilityCustomAction : public NSObject {
 public:
  using Handler = base::RepeatingCallback<bool()>;
  NSAccessibilityCustomAction(std::u16string name, Handler handler);
  ~NSAccessibilityCustomAction() override;

  const std::u16string& name() const { return name_; }
  // Runs the handler; false without one.
  bool perform() const;

 private:
  const std::u16string name_;
  const Handler handler_;
};

enum class NSWindowOrderingMode { kBelow = -1, kOut = 0, kAbove = 1 };

// Accessibility roles the views use.
inline constexpr char NSAccessibilityButtonRole[] = "AXButton";
inline constexpr char NSAccessibilityListRole[] = "AXList";
inline constexpr char NSAccessibilityGroupRole[] = "AXGroup";
inline constexpr char NSAccessibilityStaticTextRole[] = "AXStaticText";
inline constexpr char NSAccessibilityCheckBoxRole[] = "AXCheckBox";
inline constexpr char NSAccessibilityRadioButtonRole[] = "AXRadioButton";
inline constexpr char NSAccessibilityDialogSubrole[] = "AXDialog";

inline constexpr char NSViewBoundsDidChangeNotification[] =
    "NSViewBoundsDidChangeNotification";

class NSView : public NSResponder {
 public:
  explicit NSView(NSRect frame = NSRect{});
  ~NSView() override;

  // The class name as the display list shows it.
  std::string className() const;

  NSRect frame() const { return frame_; }
  virtual void setFrame(NSRect frame);
  void setFrameOrigin(NSPoint origin);
  void setFrameSize(NSSize size);
  NSRect bounds() const { return {bounds_origin_, frame_.size}; }
  void setBoundsOrigin(NSPoint origin);
  virtual bool isFlipped() const { return false; }

  NSView* superview() const { return superview_.get(); }
  const std::vector<mac::Strong<NSView>>& subviews() const { return subviews_; }
  void addSubview(NSView* view);
  void addSubview(NSView* view, NSWindowOrderingMode place, NSView* relative);
  void removeFromSuperview();
  NSWindow* window() const { return window_.get(); }
  bool isDescendantOf(const NSView* view) const;
  NSScrollView* enclosingScrollView() const;

  unsigned autoresizingMask() const { return autoresizing_mask_; }
  void setAutoresizingMask(unsigned mask) { autoresizing_mask_ = mask; }
  bool autoresizesSubviews() const { return autoresizes_subviews_; }
  void setAutoresizesSubviews(bool on) { autoresizes_subviews_ = on; }

  bool isHidden() const { return hidden_; }
  // Every set tells the observers of "hidden".
  virtual void setHidden(bool hidden);
  // Key-value observation of the view's "hidden"; observers are held
  // weakly.
  void addObserver(NSObject* observer, std::string_view key_path);
  void removeObserver(NSObject* observer, std::string_view key_path);
  bool isHiddenOrHasHiddenAncestor() const;
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha) { alpha_ = alpha; }
  const std::u16string& toolTip() const { return tool_tip_; }
  void setToolTip(std::u16string tip) { tool_tip_ = std::move(tip); }

  // Layers.
  bool wantsLayer() const { return wants_layer_; }
  void setWantsLayer(bool wants);
  CALayer* layer() const { return layer_.get(); }
  void setLayer(mac::Strong<CALayer> layer) { layer_ = std::move(layer); }
  virtual bool wantsUpdateLayer() const { return false; }
  virtual void updateLayer() {}
  bool clipsToBounds() const { return clips_to_bounds_; }
  void setClipsToBounds(bool clips) { clips_to_bounds_ = clips; }

  // Drawing.
  virtual void drawRect(NSRect dirty) {}
  // The focus ring's shape, drawn as a mask, and the bounds it lies in
  // (empty: no ring).
  virtual void drawFocusRingMask() {}
  virtual NSRect focusRingMaskBounds() const { return NSRect{}; }
  // Marks the view, and its window, as needing to be redisplayed.
  void setNeedsDisplay(bool needs);
  bool needsDisplay() const { return needs_display_; }
  // The part of the bounds not clipped away by enclosing scroll views.
  NSRect visibleRect() const;
  // Records this view and its subviews into `list`.
  void Record(NSDisplayList* list, int depth) const;

  // Layout.
  virtual void layout() {}
  void setNeedsLayout(bool needs) { needs_layout_ = needs; }
  bool needsLayout() const { return needs_layout_; }
  void layoutSubtreeIfNeeded();
  virtual void resizeSubviewsWithOldSize(NSSize old_size);
  virtual NSSize fittingSize() const { return frame_.size; }
  // The alignment rectangle's insets: left, top, right, bottom.
  virtual NSRect alignmentRectInsets() const { return NSRect{}; }

  // Coordinates; a null view means the window's coordinates.
  NSPoint convertPointToView(NSPoint point, const NSView* view) const;
  NSPoint convertPointFromView(NSPoint point, const NSView* view) const;
  NSRect convertRectToView(NSRect rect, const NSView* view) const;
  NSRect convertRectFromView(NSRect rect, const NSView* view) const;

  // The deepest visible view at `point` (in the superview's coordinates).
  virtual NSView* hitTest(NSPoint point);
  // Offers the key equivalent to the visible subviews, front to back.
  bool performKeyEquivalent(NSEvent* event) override;
  virtual bool acceptsFirstMouse(NSEvent* event) { return false; }
  virtual bool mouseDownCanMoveWindow() const { return true; }
  // Clicking it makes a panel that becomes key only if needed key.
  virtual bool needsPanelToBecomeKey() const { return false; }
  bool scrollRectToVisible(NSRect rect);
  // A clip view scrolls so that `rect` (its own coordinates) shows.
  virtual bool ScrollClipToShow(NSRect rect) { return false; }

  // Tracking areas.
  void addTrackingArea(NSTrackingArea* area);
  void removeTrackingArea(NSTrackingArea* area);
  const std::vector<mac::Strong<NSTrackingArea>>& trackingAreas() const {
    return tracking_areas_;
  }
  virtual void updateTrackingAreas() {}

  // Cursor rectangles: the window asks the view for them
  // (resetCursorRects) whenever it looks up the cursor at a point; the
  // rectangles are in the view's coordinates, and a cursor is held weakly
  // as the shared system cursors outlive every view.
  virtual void resetCursorRects() {}
  void addCursorRect(NSRect rect, NSCursor* cursor);
  void discardCursorRects() { cursor_rects_.clear(); }
  struct CursorRect {
    NSRect rect;
    NSCursor* cursor = nullptr;
  };
  const std::vector<CursorRect>& cursorRects() const { return cursor_rects_; }

  // The name its owner gives it (table views reuse cells by it).
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) {
    identifier_ = std::move(identifier);
  }
  // The pasteboard types drops onto the view may carry.
  void registerForDraggedTypes(std::vector<std::string> types) {
    dragged_types_ = std::move(types);
  }
  const std::vector<std::string>& registeredDraggedTypes() const {
    return dragged_types_;
  }
  // Dragging destination: the operation a drag over the view would do
  // (entered, then updated at each move), its leaving, its end, and the
  // drop, which is performed only when the last update answered an
  // operation (NSDragOperation values).
  virtual uint64_t draggingEntered(NSDraggingInfo* info) { return 0; }
  virtual uint64_t draggingUpdated(NSDraggingInfo* info) {
    return draggingEntered(info);
  }
  virtual void draggingExited(NSDraggingInfo* info) {}
  virtual void draggingEnded(NSDraggingInfo* info) {}
  virtual bool prepareForDragOperation(NSDraggingInfo* info) { return true; }
  virtual bool performDragOperation(NSDraggingInfo* info) { return false; }
  // A change of the bounds origin posts NSViewBoundsDidChangeNotification
  // with the view as sender.
  bool postsBoundsChangedNotifications() const { return posts_bounds_; }
  void setPostsBoundsChangedNotifications(bool posts) { posts_bounds_ = posts; }

  // Appearance.
  const std::optional<NSAppearance>& appearance() const { return appearance_; }
  void setAppearance(std::optional<NSAppearance> appearance);
  NSAppearance effectiveAppearance() const;
  virtual void viewDidChangeEffectiveAppearance() {}
  // Tells the subtree the effective appearance changed.
  void NotifyAppearanceChanged();

  // Accessibility.
  virtual bool isAccessibilityElement() const { return accessibility_element_; }
  void setAccessibilityElement(bool on) { accessibility_element_ = on; }
  virtual bool accessibilityIsIgnored() const {
    return !isAccessibilityElement();
  }
  virtual std::string accessibilityRole() const { return accessibility_role_; }
  void setAccessibilityRole(std::string role) {
    accessibility_role_ = std::move(role);
  }
  virtual std::u16string accessibilityLabel() const {
    return accessibility_label_;
  }
  void setAccessibilityLabel(std::u16string label) {
    accessibility_label_ = std::move(label);
  }
  virtual std::u16string accessibilityValue() const {
    return accessibility_value_;
  }
  void setAccessibilityValue(std::u16string value) {
    accessibility_value_ = std::move(value);
  }
  // The help text read after the label.
  virtual std::u16string accessibilityHelp() const {
    return accessibility_help_;
  }
  void setAccessibilityHelp(std::u16string help) {
    accessibility_help_ = std::move(help);
  }
  // Whether a disclosing element shows what it discloses.
  bool isAccessibilityExpanded() const { return accessibility_expanded_; }
  void setAccessibilityExpanded(bool on) { accessibility_expanded_ = on; }
  virtual bool accessibilityPerformPress() { return false; }
  virtual bool accessibilityPerformShowMenu() { return false; }
  // The element inside this one that holds the keyboard focus for
  // assistive clients: the view itself when it is an element, else none.
  virtual NSObject* accessibilityFocusedUIElement() {
    return isAccessibilityElement() ? this : nullptr;
  }
  const std::vector<mac::Strong<NSAccessibilityCustomAction>>&
  accessibilityCustomActions() const {
    return accessibility_custom_actions_;
  }
  void setAccessibilityCustomActions(
      std::vector<mac::Strong<NSAccessibilityCustomAction>> actions) {
    accessibility_custom_actions_ = std::move(actions);
  }
  // Runs the custom action named `name`; false when there is none or its
  // handler declines.
  bool performAccessibilityCustomAction(const std::u16string& name);

  // NSResponder:
  NSResponder* nextResponder() const override;

  // Called by the window when the view joins or leaves it.
  void SetWindow(NSWindow* window);
  // Before the view joins another window or leaves its own (`window` null).
  virtual void viewWillMoveToWindow(NSWindow* window) {}
  virtual void viewDidMoveToWindow() {}

 private:
  // The window's picture changed with this view.
  void MarkWindowNeedsDisplay() const;

  NSRect frame_;
  NSPoint bounds_origin_;
  mac::Weak<NSView> superview_;
  std::vector<mac::Strong<NSView>> subviews_;
  mac::Weak<NSWindow> window_;
  unsigned autoresizing_mask_ = NSViewNotSizable;
  bool autoresizes_subviews_ = true;
  bool hidden_ = false;
  std::vector<mac::Weak<NSObject>> hidden_observers_;
  double alpha_ = 1;
  std::u16string tool_tip_;
  bool wants_layer_ = false;
  mac::Strong<CALayer> layer_;
  bool clips_to_bounds_ = false;
  bool needs_display_ = true;
  bool needs_layout_ = true;
  std::vector<mac::Strong<NSTrackingArea>> tracking_areas_;
  std::vector<CursorRect> cursor_rects_;
  std::optional<NSAppearance> appearance_;
  std::string identifier_;
  std::vector<std::string> dragged_types_;
  bool posts_bounds_ = false;
  bool accessibility_element_ = false;
  std::string accessibility_role_;
  std::u16string accessibility_label_;
  std::u16string accessibility_value_;
  std::vector<mac::Strong<NSAccessibilityCustomAction>>
      accessibility_custom_actions_;
  std::u16string accessibility_help_;
  bool accessibility_expanded_ = false;
};

#endif  // MAC_APPKIT_NS_VIEW_H_
