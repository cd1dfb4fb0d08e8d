// The bar of a popup window: its address and buttons over the page. Until
// it is built it is an empty view that shows nothing and has no address
// view, so nothing anchors on it.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_POPUP_BAR_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_POPUP_BAR_MAC_H_

#include "mac/appkit/ns_view.h"

namespace gfx {
class Image;
}  // namespace gfx

namespace halvex {

class ShellToolbarDelegate;
struct ShellPopupBar;

class HalvexPopupBar : public NSView {
 public:
  explicit HalvexPopupBar(ShellToolbarDelegate* delegate);
  ~HalvexPopupBar() override;

  // `icon` empty: no icon.
  virtual void setBar(const ShellPopupBar& bar, const gfx::Image& icon);
  // The anchor of the page's site information; null for none.
  virtual NSView* addressView() const;
  // Drops the delegate: the bar reports nothing more.
  virtual void detach();

 protected:
  ShellToolbarDelegate* delegate() const { return delegate_; }

 private:
  ShellToolbarDelegate* delegate_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_POPUP_BAR_MAC_H_
