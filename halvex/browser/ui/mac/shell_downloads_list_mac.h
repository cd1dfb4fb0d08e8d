// The downloads list's presenter: one per opener of the list (the sidebar's
// downloads line, the page overlay's downloads button). It keeps the last
// downloads record and the borrowed downloads delegate, and shows the list
// in a popup above its opener: one line per download, newest record first
// as the record orders them, then what the previous run left unfinished.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LIST_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LIST_MAC_H_

#include <vector>

#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/window/shell_downloads.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class ShellDownloadsDelegate;

class HalvexDownloadsPresenter : public NSObject {
 public:
  HalvexDownloadsPresenter();
  ~HalvexDownloadsPresenter() override;

  // Borrowed; null detaches, and every delegate call is skipped then.
  ShellDownloadsDelegate* delegate() const { return delegate_; }
  void setDelegate(ShellDownloadsDelegate* delegate) { delegate_ = delegate; }

  // The record last set; empty at first.
  const ShellDownloads* downloads() const { return &downloads_; }
  // Keeps a copy; an open list follows it and closes once nothing is left
  // to list.
  void setDownloads(const ShellDownloads& downloads);

  // Opens the list above `anchor` unless it is shown, there is nothing to
  // list, or the anchor is in no window. Showing marks the downloads seen
  // and tells the delegate the list is shown.
  void showFromView(NSView* anchor);
  // Closes the list when shown, else shows it from `anchor`.
  void toggleFromView(NSView* anchor);
  void closeList();
  bool isShown() const;

  // The popup, made on the first show; null before.
  HalvexBarPopup* popup() const { return popup_.get(); }
  // The list's lines while shown, in order.
  const std::vector<mac::Strong<NSTextField>>& lines() const { return lines_; }

 private:
  // Something to list: downloads or unfinished ones of the previous run.
  bool HasAnything() const;
  // Rebuilds the lines and returns the height they take.
  double FillList();
  void ListClosed();

  ShellDownloadsDelegate* delegate_ = nullptr;
  ShellDownloads downloads_;
  mac::Strong<HalvexBarPopup> popup_;
  std::vector<mac::Strong<NSTextField>> lines_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_DOWNLOADS_LIST_MAC_H_
