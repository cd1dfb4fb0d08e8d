// The decorative frame around a shell window: a band of the chosen width in
// one of three styles, drawn in a borderless transparent child window
// ordered below the shell window and larger than it by the band on every
// side. The band also resizes the window by its edges and corners.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_WINDOW_FRAME_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_WINDOW_FRAME_MAC_H_

#include <memory>
#include <string>
#include <vector>

#include "halvex/browser/ui/mac/shell_window_frame_bridge.h"
#include "halvex/browser/window/shell_window_frame.h"
#include "mac/appkit/ns_cursor.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

// Never key nor main: a click on the band keeps the shell window focused.
class HalvexWindowFrameWindow : public NSWindow {
 public:
  using NSWindow::NSWindow;
  bool canBecomeKeyWindow() const override { return false; }
  bool canBecomeMainWindow() const override { return false; }
};

class HalvexWindowFrameView : public NSView {
 public:
  // Which edges of the main window a point of the band resizes.
  struct Edges {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    friend bool operator==(const Edges&, const Edges&) = default;
  };

  explicit HalvexWindowFrameView(NSRect frame);
  ~HalvexWindowFrameView() override;

  int32_t style() const { return style_; }
  void setStyle(int32_t style) { style_ = style; }
  double frameWidth() const { return frame_width_; }
  void setFrameWidth(double width) { frame_width_ = width; }
  const std::u16string& spaceName() const { return space_name_; }
  void setSpaceName(std::u16string name) { space_name_ = std::move(name); }
  NSWindow* mainWindow() const { return main_window_.get(); }
  void setMainWindow(NSWindow* window) { main_window_ = window; }

  // `point` in the view's (flipped) coordinates.
  Edges edgesAt(NSPoint point) const;
  // The resize cursor for `edges` on the running system.
  static NSCursor* CursorFor(const Edges& edges);

  // NSView:
  bool isFlipped() const override { return true; }
  bool acceptsFirstMouse(NSEvent* event) override { return true; }
  void drawRect(NSRect dirty) override;
  void viewDidChangeEffectiveAppearance() override;
  // NSResponder:
  void cursorUpdate(NSEvent* event) override;
  void mouseMoved(NSEvent* event) override;
  void mouseDown(NSEvent* event) override;

 private:
  bool IsDark() const;
  void DrawSolarPanel(double w, NSSize size, bool dark) const;
  void DrawHull(double w, NSSize size, bool dark) const;
  void DrawTelemetry(double w, NSSize size, bool dark) const;
  void SetCursorAt(NSEvent* event) const;

  int32_t style_ = 0;
  double frame_width_ = 8;
  std::u16string space_name_;
  mac::Weak<NSWindow> main_window_;
  mac::Strong<NSTrackingArea> tracking_area_;
};

class ShellWindowFrameBridgeMac : public ShellWindowFrameBridge {
 public:
  ShellWindowFrameBridgeMac();
  ShellWindowFrameBridgeMac(const ShellWindowFrameBridgeMac&) = delete;
  ShellWindowFrameBridgeMac& operator=(const ShellWindowFrameBridgeMac&) =
      delete;
  ~ShellWindowFrameBridgeMac() override;

  // ShellWindowFrameBridge:
  void Attach(gfx::NativeWindow window) override;
  void SetFrame(const ShellWindowFrameStyle& style) override;

  // Attach with the shell window's NSWindow itself.
  void AttachToWindow(NSWindow* window);

  HalvexWindowFrameWindow* frame_window() const { return frame_window_.get(); }
  HalvexWindowFrameView* frame_view() const { return frame_view_.get(); }
  const ShellWindowFrameStyle& last_style() const { return last_style_; }

 private:
  void Place();
  void Hide();
  void SetOutset(double outset);

  mac::Weak<NSWindow> main_window_;
  mac::Strong<HalvexWindowFrameWindow> frame_window_;
  mac::Strong<HalvexWindowFrameView> frame_view_;
  std::vector<mac::Strong<NSObject>> observers_;
  ShellWindowFrameStyle last_style_;
};

std::unique_ptr<ShellWindowFrameBridge> CreateShellWindowFrameBridgeMac();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_WINDOW_FRAME_MAC_H_
