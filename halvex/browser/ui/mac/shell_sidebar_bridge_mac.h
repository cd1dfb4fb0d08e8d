// The sidebar bridge of the Mac views: forwards each operation to the
// sidebar's content or container view, and hosts the container in the shell
// window's views tree.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_BRIDGE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_BRIDGE_MAC_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "mac/foundation/ns_object.h"
#include "ui/views/controls/native/native_view_host.h"

class NSView;

namespace halvex {

class HalvexSidebarContainer;
class HalvexSidebarContent;
class ShellNativeViewMac;
class ShellSidebarDelegate;

// Hosts the sidebar container: attaches it once it is in a widget (the
// native view host then sizes and hides it with itself), and moves the
// keyboard when it gets the focus.
class ShellSidebarHostView : public views::NativeViewHost {
 public:
  ShellSidebarHostView(
      NSView* container,
      base::RepeatingCallback<bool()> may_take_keys,
      base::RepeatingClosure take_keys,
      base::RepeatingClosure give_keys_back,
      base::OnceCallback<void(ShellSidebarHostView*)> on_destroyed);
  ~ShellSidebarHostView() override;

  NSView* container() const;

  // views::View:
  const char* GetClassName() const override;
  void AddedToWidget() override;
  void OnFocus() override;

 private:
  std::unique_ptr<ShellNativeViewMac> native_view_;
  base::RepeatingCallback<bool()> may_take_keys_;
  base::RepeatingClosure take_keys_;
  base::RepeatingClosure give_keys_back_;
  base::OnceCallback<void(ShellSidebarHostView*)> on_destroyed_;
};

class ShellSidebarBridgeMac : public ShellSidebarBridge {
 public:
  explicit ShellSidebarBridgeMac(ShellSidebarDelegate* delegate);
  ShellSidebarBridgeMac(const ShellSidebarBridgeMac&) = delete;
  ShellSidebarBridgeMac& operator=(const ShellSidebarBridgeMac&) = delete;
  ~ShellSidebarBridgeMac() override;

  // ShellSidebarBridge:
  views::View* CreateHostView() override;
  void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) override;
  void SetNoticesDelegate(ShellNoticesDelegate* delegate) override;
  void SetPinned(bool pinned) override;
  void SetHeldOut(bool held_out) override;
  void SetLibraryCollapsed(bool library, bool tabs) override;
  void SetSpaceRows(const std::vector<ShellSpaceRow>& rows) override;
  void SetPrivateMode(const ShellPrivateMode& mode) override;
  void SetEntryRows(const std::vector<ShellRow>& entries,
                    const std::vector<ShellRow>& tabs) override;
  void SetFavicons(const std::map<std::string, gfx::Image>& icons) override;
  void SetDownloads(const ShellDownloads& downloads) override;
  void SetNotices(const std::vector<ShellNotice>& notices,
                  bool expanded) override;
  void SetNowPlaying(const std::vector<ShellNowPlaying>& pages) override;
  void SetDeviceLayer(const ShellDeviceLayer& layer) override;
  void RevealEntry(const std::string& entry_id) override;
  void BeginRenameEntry(const std::string& entry_id) override;
  void Reveal() override;
  void ShowDownloadsList() override;
  void ClearSelection() override;
  void ShowEntryEditor(const std::string& entry_id) override;
  bool ShowConfirmation(const ShellSidebarConfirmation& question) override;
  bool ShowNewSpaceForm(const ShellSpaceForm& form) override;
  bool CanPin() override;
  bool HasKeys() override;
  std::vector<ShellRow> GetKeyboardSelection() override;
  bool TakeKeys() override;
  bool HitTest(const gfx::Point& point) override;

  HalvexSidebarContent* content() const { return content_.get(); }
  HalvexSidebarContainer* container() const { return container_.get(); }
  ShellSidebarHostView* host_view() const { return host_view_; }

 private:
  bool MayTakeKeys();
  void GiveKeysBack();
  void ForgetHostView(ShellSidebarHostView* host);

  mac::Strong<HalvexSidebarContent> content_;
  mac::Strong<HalvexSidebarContainer> container_;
  ShellSidebarHostView* host_view_ = nullptr;
  base::WeakPtrFactory<ShellSidebarBridgeMac> weak_factory_{this};
};

std::unique_ptr<ShellSidebarBridge> CreateShellSidebarBridgeMac(
    ShellSidebarDelegate* delegate);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_BRIDGE_MAC_H_
