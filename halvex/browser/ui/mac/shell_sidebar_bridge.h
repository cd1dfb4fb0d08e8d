// What the shell window drives on the native sidebar. The sidebar shows what
// it is given and reports back through ShellSidebarDelegate.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_BRIDGE_H_

#include <map>
#include <string>
#include <vector>

#include "ui/gfx/geometry/point.h"
#include "ui/gfx/image/image.h"

namespace views {
class View;
}

namespace halvex {

class ShellDownloadsDelegate;
class ShellNoticesDelegate;
struct ShellDeviceLayer;
struct ShellDownloads;
struct ShellNotice;
struct ShellNowPlaying;
struct ShellPrivateMode;
struct ShellRow;
struct ShellSidebarConfirmation;
struct ShellSpaceForm;
struct ShellSpaceRow;

class ShellSidebarBridge {
 public:
  virtual ~ShellSidebarBridge() = default;

  // A new views host for the native sidebar, owned by the caller's tree.
  virtual views::View* CreateHostView() = 0;
  virtual void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) = 0;
  virtual void SetNoticesDelegate(ShellNoticesDelegate* delegate) = 0;
  virtual void SetPinned(bool pinned) = 0;
  // Keeps the unpinned sidebar slid out while true.
  virtual void SetHeldOut(bool held_out) = 0;
  virtual void SetLibraryCollapsed(bool library, bool tabs) = 0;
  virtual void SetSpaceRows(const std::vector<ShellSpaceRow>& rows) = 0;
  virtual void SetPrivateMode(const ShellPrivateMode& mode) = 0;
  virtual void SetEntryRows(const std::vector<ShellRow>& entries,
                            const std::vector<ShellRow>& tabs) = 0;
  virtual void SetFavicons(const std::map<std::string, gfx::Image>& icons) = 0;
  virtual void SetDownloads(const ShellDownloads& downloads) = 0;
  virtual void SetNotices(const std::vector<ShellNotice>& notices,
                          bool expanded) = 0;
  virtual void SetNowPlaying(const std::vector<ShellNowPlaying>& pages) = 0;
  virtual void SetDeviceLayer(const ShellDeviceLayer& layer) = 0;
  virtual void RevealEntry(const std::string& entry_id) = 0;
  // Starts editing the name of the entry or folder's row (a folder just
  // made); the name comes back through ShellSidebarDelegate::RenameRow.
  virtual void BeginRenameEntry(const std::string& entry_id) = 0;
  virtual void Reveal() = 0;
  virtual void ShowDownloadsList() = 0;
  // False without showing anything when there is no window to show it on;
  // the answer comes later through ShellContextMenuSource::OnMenuClosed.
  virtual bool ShowConfirmation(const ShellSidebarConfirmation& question) = 0;
  virtual bool ShowNewSpaceForm(const ShellSpaceForm& form) = 0;
  virtual bool CanPin() = 0;
  virtual bool HasKeys() = 0;
  // The selected rows while the sidebar's list has the keyboard; empty
  // otherwise.
  virtual std::vector<ShellRow> GetKeyboardSelection() = 0;
  // Reveals the sidebar and gives its list the keyboard; true when the list
  // has it afterwards.
  virtual bool TakeKeys() = 0;
  virtual bool HitTest(const gfx::Point& point) = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_BRIDGE_H_
