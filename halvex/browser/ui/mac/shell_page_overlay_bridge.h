// What the shell window drives on the page overlay: status text, downloads
// button, notices, empty state, Temporary Box, zoom notice, find bar, split
// panes and toasts.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_BRIDGE_H_

#include <string>
#include <vector>

namespace views {
class View;
}

namespace halvex {

class ShellDownloadsDelegate;
class ShellNoticesDelegate;
struct ShellConfirmRequest;
struct ShellDownloads;
struct ShellFindBarState;
struct ShellNotice;
struct ShellSplitPanes;
struct ShellTemporaryBox;
struct ShellToast;
struct ShellZoomNotice;

class ShellPageOverlayBridge {
 public:
  virtual ~ShellPageOverlayBridge() = default;

  virtual views::View* CreateHostView() = 0;
  virtual views::View* CreateBoxHostView() = 0;
  virtual void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) = 0;
  virtual void SetNoticesDelegate(ShellNoticesDelegate* delegate) = 0;
  virtual void SetStatus(const std::u16string& text) = 0;
  virtual void SetDownloads(const ShellDownloads& downloads) = 0;
  // Whether the confirmation panel could be shown; the answer comes back
  // through the downloads delegate.
  virtual bool ConfirmDownloads(const ShellConfirmRequest& request) = 0;
  virtual void ShowDownloads() = 0;
  // Shows or hides the downloads button the page overlay holds while the
  // sidebar is not pinned.
  virtual void SetDownloadButtonShown(bool shown) = 0;
  virtual void SetNotices(const std::vector<ShellNotice>& notices,
                          bool expanded,
                          bool corner_shown) = 0;
  // `covered`: width of the empty state hidden by an unpinned sidebar.
  virtual void SetEmptyState(bool shown, int covered) = 0;
  virtual void SetBox(const ShellTemporaryBox& box) = 0;
  virtual void SetZoomNotice(const ShellZoomNotice& notice) = 0;
  virtual void SetFindBar(const ShellFindBarState& state) = 0;
  virtual void SetSplitPanes(const ShellSplitPanes& panes) = 0;
  virtual void SetToast(const ShellToast& toast) = 0;
  // The overlay region holding the keyboard (0 the Temporary Box card, 1
  // the notices controls, 2 the toast's action); -1 for none.
  virtual int GetKeyRegion() = 0;
  // Gives the keyboard to a region; false when it declines.
  virtual bool TakeKeys(int region) = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_OVERLAY_BRIDGE_H_
