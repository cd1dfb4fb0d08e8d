// The one popup panel of the shell window: a borderless, non-activating
// child window showing the owner's content as a rounded card under or above
// an anchor, or centred in a rectangle. It closes on outside clicks, Escape,
// focus loss, the parent closing, resizing or changing full screen, and the
// application's deactivation, and then tells its owner.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_BAR_POPUP_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_BAR_POPUP_MAC_H_

#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/ui/mac/shell_pip_window_mac.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

class HalvexBarPopup : public NSObject {
 public:
  HalvexBarPopup();
  ~HalvexBarPopup() override;

  NSView* content() const { return content_.get(); }
  bool isShown() const;
  NSView* button() const { return button_.get(); }
  HalvexExtensionsPanel* panel() const { return panel_.get(); }

  void showUnder(NSView* anchor, double height);
  void showAbove(NSView* anchor, double height);
  void showUnderRect(NSRect anchor, NSWindow* parent, double height);
  void showCenteredInRect(NSRect rect, NSWindow* parent, double height);
  void moveCenteredToRect(NSRect rect);
  void setHeight(double height);
  void setWidth(double width, double height);
  void close();

  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  bool takesKeyboard() const { return takes_keyboard_; }
  void setTakesKeyboard(bool on);
  bool guardsFromPictureInPicture() const { return guards_pip_; }
  void setGuardsFromPictureInPicture(bool on) { guards_pip_ = on; }
  bool persistent() const { return persistent_; }
  void setPersistent(bool on) { persistent_ = on; }
  bool ignoresEscape() const { return ignores_escape_; }
  void setIgnoresEscape(bool on) { ignores_escape_ = on; }
  void setClosed(base::RepeatingClosure closed) { closed_ = std::move(closed); }
  void setReturnKey(base::RepeatingClosure key) {
    return_key_ = std::move(key);
  }
  bool closedByEscape() const { return closed_by_escape_; }
  bool ownShadow() const { return own_shadow_; }
  bool centered() const { return centered_; }
  NSRect anchorInScreen() const { return anchor_in_screen_; }
  HalvexPipGuard* pipGuard() const { return pip_guard_.get(); }
  // The card's frame in screen coordinates.
  NSRect cardFrame() const;

  // The returned event goes on to the application; null swallows it.
  NSEvent* filterEvent(NSEvent* event);

 private:
  void show(NSView* anchor, double height, bool above);
  void showInScreen(NSRect anchor,
                    NSWindow* parent,
                    NSView* button,
                    double height,
                    bool above);
  void makePanel();
  NSRect panelFrameForCard(NSRect card) const;
  void placeCardWidth(double width, double height);
  void Observe(NSWindow* window, const char* name, base::RepeatingClosure what);
  void OnResignKey();
  void CloseUnlessPersistent();

  mac::Strong<HalvexExtensionsPanel> panel_;
  mac::Strong<HalvexFlippedView> content_;
  mac::Weak<NSView> button_;
  mac::Weak<NSWindow> parent_;
  mac::Strong<NSObject> monitor_;
  std::vector<mac::Strong<NSObject>> observers_;
  double width_ = 300;
  bool above_ = false;
  bool centered_ = false;
  NSRect anchor_in_screen_;
  base::RepeatingClosure closed_;
  base::RepeatingClosure return_key_;
  bool takes_keyboard_ = false;
  bool guards_pip_ = false;
  bool persistent_ = false;
  bool ignores_escape_ = false;
  bool closed_by_escape_ = false;
  bool own_shadow_ = false;
  mac::Strong<HalvexPipGuard> pip_guard_;
  mac::Strong<NSView> card_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_BAR_POPUP_MAC_H_
