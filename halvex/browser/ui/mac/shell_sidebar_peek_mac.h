// Small views the sidebar content lays over or inside the sidebar: the
// holder of a peek at another space's list, the progress ring shown while
// pulling towards the private space, the private space's indigo wash and
// red reset button, the favorite editor's content view, and a target that
// runs a block for buttons. Apart from the reset button they never take
// the mouse.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_PEEK_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_PEEK_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

// Holds a preview of another list and keeps the preview's owner alive.
class HalvexSidebarPeek : public NSView {
 public:
  using NSView::NSView;
  ~HalvexSidebarPeek() override;

  NSObject* owner() const { return owner_.get(); }
  void setOwner(NSObject* owner) { owner_ = mac::Strong<NSObject>(owner); }

  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }

 private:
  mac::Strong<NSObject> owner_;
};

// A ring of radius 18 filling clockwise from the top as the pull goes on;
// a filled disc once it went far enough.
class HalvexPrivateRing : public NSView {
 public:
  using NSView::NSView;
  ~HalvexPrivateRing() override;

  double progress() const { return progress_; }
  // Clamped to [0, 1]; not a number counts as 0.
  void setProgress(double progress);
  bool past() const { return past_; }
  void setPast(bool past);

  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;

 private:
  double progress_ = 0;
  bool past_ = false;
};

// The indigo wash over the sidebar in private mode.
class HalvexPrivateTint : public NSView {
 public:
  using NSView::NSView;
  ~HalvexPrivateTint() override;

  // NSView:
  NSView* hitTest(NSPoint point) override { return nullptr; }
  void drawRect(NSRect dirty) override;
  void viewDidChangeEffectiveAppearance() override { setNeedsDisplay(true); }
};

// The private space's reset button: red words and a trash icon on a pale
// red capsule; white on full red while a reset waits for the second click.
class HalvexResetButton : public NSButton {
 public:
  explicit HalvexResetButton(NSRect frame = NSRect{});
  ~HalvexResetButton() override;

  bool confirming() const { return confirming_; }
  // The words become the title and the accessibility label.
  void setWords(const std::u16string& words, bool confirming);

  // NSView:
  void drawRect(NSRect dirty) override;

 private:
  bool confirming_ = false;
};

// The content view of the favorite editor's popover.
class HalvexEditorView : public NSView {
 public:
  using NSView::NSView;
  ~HalvexEditorView() override;

  // NSView:
  bool isFlipped() const override { return true; }
};

// A button target that runs a block; the sender is ignored.
class HalvexBlockTarget : public NSObject {
 public:
  // initWithBlock: a null block makes invoke do nothing.
  explicit HalvexBlockTarget(base::RepeatingClosure block);
  ~HalvexBlockTarget() override;

  void invoke(NSObject* sender);

  // NSObject: the action "invoke:".
  bool performAction(SEL action, NSObject* sender) override;

 private:
  base::RepeatingClosure block_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_PEEK_MAC_H_
