// Windows: a frame in screen points (origin at the bottom left of the
// primary screen) holding a content view; ordering, key and main rules,
// child windows, level, number and shadow; event routing to views; the
// position and size accessibility attributes.
#ifndef MAC_APPKIT_NS_WINDOW_H_
#define MAC_APPKIT_NS_WINDOW_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/functional/callback.h"
#include "mac/appkit/ns_appearance.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_responder.h"
#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSButton;
class NSScreen;
class NSView;

enum NSWindowStyleMask : unsigned {
  NSWindowStyleMaskBorderless = 0,
  NSWindowStyleMaskTitled = 1 << 0,
  NSWindowStyleMaskClosable = 1 << 1,
  NSWindowStyleMaskMiniaturizable = 1 << 2,
  NSWindowStyleMaskResizable = 1 << 3,
  NSWindowStyleMaskNonactivatingPanel = 1 << 7,
  NSWindowStyleMaskFullSizeContentView = 1 << 15,
};

// How a modal run or a sheet ended (as in ns_application.h).
using NSModalResponse = long;

enum class NSWindowTitleVisibility { kVisible, kHidden };

using NSWindowLevel = int;
inline constexpr NSWindowLevel NSNormalWindowLevel = 0;
inline constexpr NSWindowLevel NSFloatingWindowLevel = 3;

enum class NSWindowAnimationBehavior {
  kDefault,
  kNone,
  kDocumentWindow,
  kUtilityWindow,
  kAlertPanel
};

enum NSWindowCollectionBehavior : unsigned {
  NSWindowCollectionBehaviorDefault = 0,
  NSWindowCollectionBehaviorFullScreenAuxiliary = 1 << 8,
};

extern const char NSWindowDidBecomeKeyNotification[];
extern const char NSWindowDidResignKeyNotification[];
extern const char NSWindowWillCloseNotification[];
extern const char NSWindowDidResizeNotification[];
extern const char NSWindowWillEnterFullScreenNotification[];
extern const char NSWindowWillExitFullScreenNotification[];
extern const char NSWindowDidChangeOcclusionStateNotification[];
extern const char NSWindowDidMiniaturizeNotification[];
extern const char NSWindowDidDeminiaturizeNotification[];

// What of a window the screen shows.
enum NSWindowOcclusionState : unsigned {
  NSWindowOcclusionStateVisible = 1 << 1,
};
extern const char NSWindowDidExitFullScreenNotification[];
extern const char NSWindowDidBecomeMainNotification[];
extern const char NSWindowDidResignMainNotification[];
extern const char NSWindowWillMiniaturizeNotification[];
// The user changed the system's colours (the accent colour among them).
extern const char NSSystemColorsDidChangeNotification[];

// An object passed through accessibility: nil, an NSValue holding a point
// or a size, or an object of another class (its description here).
using NSAccessibilityObject =
    std::variant<std::monostate, NSPoint, NSSize, std::string>;

bool IsNSValue(const NSAccessibilityObject& object);

inline constexpr std::string_view NSAccessibilityPositionAttribute =
    "AXPosition";
inline constexpr std::string_view NSAccessibilitySizeAttribute = "AXSize";
inline constexpr std::string_view NSAccessibilityTitleAttribute = "AXTitle";

// The title bar's close, minimise and zoom buttons.
enum class NSWindowButton { kClose = 0, kMiniaturize = 1, kZoom = 2 };

class NSWindow : public NSResponder {
 public:
  // A window whose content rectangle is `frame` (these windows draw no
  // title bar of their own).
  explicit NSWindow(NSRect frame,
                    unsigned style_mask = NSWindowStyleMaskTitled);
  NSWindow(const NSWindow&) = delete;
  NSWindow& operator=(const NSWindow&) = delete;
  ~NSWindow() override;

  unsigned styleMask() const { return style_mask_; }
  long windowNumber() const { return window_number_; }

  NSView* contentView() const;
  void setContentView(NSView* view);
  // Content view coordinates and screen coordinates.
  NSRect convertRectToScreen(NSRect rect) const;
  NSRect convertRectFromScreen(NSRect rect) const;
  NSPoint convertPointToScreen(NSPoint point) const;
  NSPoint convertPointFromScreen(NSPoint point) const;
  // The screen holding most of the frame; null when it is on none.
  NSScreen* screen() const;
  // The standard rule keeps the top edge below the top of the screen's
  // visible frame.
  virtual NSRect constrainFrameRect(NSRect frame, const NSScreen* screen) const;

  // Ordering.
  bool isVisible() const { return visible_; }
  void orderFront(NSObject* sender);
  void orderOut(NSObject* sender);
  // Visible while the window is ordered in, not miniaturised and not
  // covered; a change posts NSWindowDidChangeOcclusionStateNotification.
  unsigned occlusionState() const;
  bool isMiniaturized() const { return miniaturized_; }
  // Sends the window to the Dock (it stays ordered in and visible in the
  // window list's sense) and back; will-miniaturize is posted first,
  // did-miniaturize and did-deminiaturize after.
  void miniaturize(NSObject* sender);
  void deminiaturize(NSObject* sender);
  // Other windows cover this one whole, as the window server reports it.
  void SetCoveredForTesting(bool covered);
  void makeKeyAndOrderFront(NSObject* sender);
  // Posts the will-close notification and orders the window out.
  void close();
  NSWindowLevel level() const { return level_; }
  void setLevel(NSWindowLevel level);
  void addChildWindow(NSWindow* child, NSWindowOrderingMode place);
  void removeChildWindow(NSWindow* child);
  std::vector<NSWindow*> childWindows() const;
  NSWindow* parentWindow() const { return parent_.get(); }
  // Where the window was put as a child: above or below its parent.
  NSWindowOrderingMode childOrdering() const { return child_ordering_; }

  // Device pixels per point of the screen the window is on (the drawn
  // pictures have one pixel per point).
  double backingScaleFactor() const { return backing_scale_factor_; }
  void setBackingScaleFactorForTesting(double scale) {
    backing_scale_factor_ = scale;
  }

  // Key and main.
  virtual bool canBecomeKeyWindow() const;
  virtual bool canBecomeMainWindow() const;
  bool isKeyWindow() const;
  bool isMainWindow() const;
  void makeKeyWindow();
  void makeMainWindow();
  bool becomesKeyOnlyIfNeeded() const { return becomes_key_only_if_needed_; }
  void setBecomesKeyOnlyIfNeeded(bool on) { becomes_key_only_if_needed_ = on; }

  // Responders.
  NSResponder* firstResponder() const;
  bool makeFirstResponder(NSResponder* responder);
  void selectNextKeyView(NSObject* sender);
  void selectPreviousKeyView(NSObject* sender);
  bool autorecalculatesKeyViewLoop() const {
    return autorecalculates_key_view_loop_;
  }
  void setAutorecalculatesKeyViewLoop(bool on) {
    autorecalculates_key_view_loop_ = on;
  }
  // The visible, enabled button whose key equivalent is Return.
  NSButton* defaultButton() const;
  // The shown, enabled button with the key equivalent `key`; null when
  // none has it.
  NSButton* buttonWithKeyEquivalent(const std::u16string& key) const;
  // The field editor shared by the window's text fields.
  NSResponder* fieldEditor();

  // Looks.
  bool hasShadow() const { return has_shadow_; }
  void setHasShadow(bool on) { has_shadow_ = on; }
  void invalidateShadow() { ++shadow_invalidations_; }
  int shadow_invalidations() const { return shadow_invalidations_; }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  const NSColor& backgroundColor() const { return background_; }
  void setBackgroundColor(NSColor color) { background_ = std::move(color); }
  bool isReleasedWhenClosed() const { return released_when_closed_; }
  void setReleasedWhenClosed(bool on) { released_when_closed_ = on; }
  bool hidesOnDeactivate() const { return hides_on_deactivate_; }
  void setHidesOnDeactivate(bool on) { hides_on_deactivate_ = on; }
  NSWindowAnimationBehavior animationBehavior() const { return animation_; }
  void setAnimationBehavior(NSWindowAnimationBehavior b) { animation_ = b; }
  unsigned collectionBehavior() const { return collection_behavior_; }
  void setCollectionBehavior(unsigned b) { collection_behavior_ = b; }
  bool ignoresMouseEvents() const { return ignores_mouse_events_; }
  void setIgnoresMouseEvents(bool on) { ignores_mouse_events_ = on; }
  const std::optional<NSAppearance>& appearance() const { return appearance_; }
  void setAppearance(std::optional<NSAppearance> appearance);
  NSAppearance effectiveAppearance() const;
  const std::string& accessibilitySubrole() const { return subrole_; }
  void setAccessibilitySubrole(std::string subrole) {
    subrole_ = std::move(subrole);
  }
  bool titlebarAppearsTransparent() const { return transparent_titlebar_; }
  void setTitlebarAppearsTransparent(bool on) { transparent_titlebar_ = on; }
  NSWindowTitleVisibility titleVisibility() const { return title_visibility_; }
  void setTitleVisibility(NSWindowTitleVisibility visibility) {
    title_visibility_ = visibility;
  }
  bool isInFullScreen() const { return full_screen_; }
  // Posts will-enter or will-exit, changes the frame, and after leaving
  // posts did-exit.
  void toggleFullScreen(NSObject* sender);
  // The window's opacity as the screen composes it, 0 to 1.
  double alphaValue() const { return alpha_; }
  void setAlphaValue(double alpha);
  // Left out of the Windows menu's window list.
  bool isExcludedFromWindowsMenu() const { return excluded_from_menu_; }
  void setExcludedFromWindowsMenu(bool on) { excluded_from_menu_ = on; }
  bool isAccessibilityElement() const { return accessibility_element_; }
  void setAccessibilityElement(bool on) { accessibility_element_ = on; }

  // Records the content view's tree.
  void display();
  const NSDisplayList& displayList() const { return display_list_; }
  // A view of the window changed. While the stand-in's screen draws the
  // windows, a shown window then redisplays once the current task is
  // done, as the display cycle does.
  void setViewsNeedDisplay(bool needs);
  bool viewsNeedDisplay() const { return views_need_display_; }
  void displayIfNeeded();

  // Events: routes a mouse event to the view under it (drags and the
  // button-up to the view that took the down), a key event to the first
  // responder.
  virtual void sendEvent(NSEvent* event);
  // The key equivalent goes to the content view's tree.
  bool performKeyEquivalent(NSEvent* event) override;
  // The end of the responder chain: Return presses the default button,
  // Escape runs cancelOperation:, Tab moves through the key views.
  void keyDown(NSEvent* event) override;
  // Presses the shown, enabled button whose key equivalent is Escape.
  void cancelOperation(NSObject* sender) override;
  // Sends entered and exited to the tracking areas the pointer crossed,
  // cursorUpdate: to the owners of cursor-updating areas it entered and
  // mouseMoved: to the owners of mouse-moved areas it moves in; a move
  // over a cursor rectangle sets its cursor.
  void UpdateTrackingAreas(NSEvent* event);
  // The cursor of the cursor rectangles at `point` (window coordinates):
  // the rectangles of the view under it, else of its nearest superview
  // that has one there; null when none does.
  NSCursor* cursorAtPoint(NSPoint point) const;
  // A view leaves the window (removed or hidden): it stops being the first
  // responder and the mouse target.
  void ViewLeaving(NSView* view);

  // The pointer's place in the window's coordinates, read now.
  NSPoint mouseLocationOutsideOfEventStream() const;

  // A titled window's standard buttons; null for a borderless one.
  NSButton* standardWindowButton(NSWindowButton button) const;

  NSRect frame() const { return frame_; }
  // A frame with a coordinate that is not finite, or a negative size, is
  // refused, as the window server refuses it.
  void setFrame(NSRect frame, bool display);
  void setFrameOrigin(NSPoint origin);

  NSSize minSize() const { return min_size_; }
  void setMinSize(NSSize size) { min_size_ = size; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }

  // How often a frame change asked for the window to be redisplayed.
  int display_count() const { return display_count_; }

  // Position: the frame's origin; size: the frame's size; title: the
  // title; nil for anything else.
  virtual NSAccessibilityObject accessibilityAttributeValue(
      std::string_view attribute) const;
  // Position moves the window, size resizes it (not below the minimum
  // size, origin kept); values of the wrong kind, values that are not
  // finite and other attributes are ignored.
  virtual void accessibilitySetValue(const NSAccessibilityObject& value,
                                     std::string_view attribute);

  // Sheets: a window attached to the top of this one and modal to it.
  // While a sheet is attached this window takes no mouse-down and no key
  // events; the sheet is the key window. A sheet begun while another is
  // attached waits until that one ends. Ending a sheet orders it out, gives
  // the key back to this window when the sheet had it, runs the sheet's
  // handler with `code` and begins the next waiting sheet. A sheet that is
  // already shown, or this window itself, is refused (its handler never
  // runs). Closing the window ends its sheets with NSModalResponseAbort.
  using SheetHandler = base::OnceCallback<void(NSModalResponse)>;
  void beginSheet(NSWindow* sheet, SheetHandler handler);
  // Nothing when `sheet` is not this window's attached sheet.
  void endSheet(NSWindow* sheet, NSModalResponse code);
  NSWindow* attachedSheet() const { return attached_sheet_.get(); }
  // The window the sheet is attached to; null for a window that is none.
  NSWindow* sheetParent() const { return sheet_parent_.get(); }
  bool isSheet() const { return sheetParent() != nullptr; }

 private:
  struct PendingSheet;
  // Attaches `sheet` now: places it at the top middle, shows it as key.
  void AttachSheet(mac::Strong<NSWindow> sheet, SheetHandler handler);
  double backing_scale_factor_ = 1;
  NSView* MouseTarget(NSEvent* event) const;
  void ResignKey();
  // Posts the occlusion notification when the state differs from the one
  // last told.
  void OcclusionMayHaveChanged();
  std::vector<NSView*> KeyViewLoop() const;

  NSRect frame_;
  NSSize min_size_;
  std::string title_;
  int display_count_ = 0;
  const unsigned style_mask_;
  const long window_number_;
  // The content view's superview.
  mac::Strong<NSView> frame_view_;
  mac::Strong<NSView> content_view_;
  std::array<mac::Strong<NSButton>, 3> standard_buttons_;
  bool visible_ = false;
  bool miniaturized_ = false;
  bool covered_ = false;
  unsigned told_occlusion_ = 0;
  NSWindowLevel level_ = NSNormalWindowLevel;
  mac::Weak<NSWindow> parent_;
  NSWindowOrderingMode child_ordering_ = NSWindowOrderingMode::kAbove;
  std::vector<mac::Weak<NSWindow>> children_;
  bool becomes_key_only_if_needed_ = false;
  mac::Weak<NSResponder> first_responder_;
  bool autorecalculates_key_view_loop_ = false;
  mac::Strong<NSResponder> field_editor_;
  bool has_shadow_ = true;
  int shadow_invalidations_ = 0;
  bool opaque_ = true;
  NSColor background_ = NSColor::windowBackgroundColor();
  bool released_when_closed_ = true;
  bool hides_on_deactivate_ = false;
  NSWindowAnimationBehavior animation_ = NSWindowAnimationBehavior::kDefault;
  unsigned collection_behavior_ = NSWindowCollectionBehaviorDefault;
  bool ignores_mouse_events_ = false;
  std::optional<NSAppearance> appearance_;
  std::string subrole_;
  bool transparent_titlebar_ = false;
  NSWindowTitleVisibility title_visibility_ = NSWindowTitleVisibility::kVisible;
  bool full_screen_ = false;
  double alpha_ = 1;
  bool excluded_from_menu_ = false;
  bool accessibility_element_ = true;
  NSRect frame_before_full_screen_;
  NSDisplayList display_list_;
  bool views_need_display_ = false;
  bool display_posted_ = false;
  mac::Weak<NSView> mouse_down_view_;
  mac::Strong<NSWindow> attached_sheet_;
  SheetHandler sheet_handler_;
  mac::Weak<NSWindow> sheet_parent_;
  std::vector<PendingSheet> pending_sheets_;
};

// Panels: utility windows that may become key only when needed.
class NSPanel : public NSWindow {
 public:
  using NSWindow::NSWindow;
  bool canBecomeMainWindow() const override { return false; }
  bool isFloatingPanel() const { return floating_; }
  void setFloatingPanel(bool on) { floating_ = on; }

 private:
  bool floating_ = false;
};

#endif  // MAC_APPKIT_NS_WINDOW_H_
