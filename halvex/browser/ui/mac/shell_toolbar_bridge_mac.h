// The toolbar bridge of the Mac views: owns the strip behind the pane bars,
// one pane bar per visible pane, the popup bar of popup windows and the
// panels anchored on the bars (extensions menu, installed bubble, site
// information panel, page-request card, save prompt); forwards each
// operation to them, reports their answers to the ShellToolbarDelegate and
// converts rectangles between widget and screen coordinates.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_TOOLBAR_BRIDGE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_TOOLBAR_BRIDGE_MAC_H_

#include <memory>
#include <optional>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_site_info.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"
#include "ui/views/controls/native/native_view_host.h"

class NSView;

namespace halvex {

class HalvexBarStrip;
class HalvexExtensionInstalledBubble;
class HalvexExtensionsMenu;
class HalvexPaneBar;
class HalvexPopupBar;
class HalvexSavePrompt;
class HalvexSiteInfoPanel;
class ShellNativeViewMac;
class ShellToolbarDelegate;

// How the bridge makes its panels; tests put recording fakes in. Without a
// maker the bridge makes the class itself; without a site information or
// installed-bubble maker it also answers that it cannot show those, so that
// the window keeps the platform's prompts.
struct ShellToolbarPanelMakers {
  ShellToolbarPanelMakers();
  ShellToolbarPanelMakers(const ShellToolbarPanelMakers&);
  ShellToolbarPanelMakers& operator=(const ShellToolbarPanelMakers&);
  ~ShellToolbarPanelMakers();

  base::RepeatingCallback<mac::Strong<HalvexPopupBar>(ShellToolbarDelegate*)>
      popup_bar;
  base::RepeatingCallback<mac::Strong<HalvexExtensionsMenu>()> extensions_menu;
  base::RepeatingCallback<mac::Strong<HalvexExtensionInstalledBubble>()>
      installed_bubble;
  // Made twice: the anchored panel and the centred page-request card.
  base::RepeatingCallback<mac::Strong<HalvexSiteInfoPanel>()> site_info_panel;
  base::RepeatingCallback<mac::Strong<HalvexSavePrompt>()> save_prompt;
};

// The running program's makers: every panel is the real one.
ShellToolbarPanelMakers DefaultShellToolbarPanelMakers();

// Hosts the strip in the views tree: attaches it once in a widget and
// keeps it alive for as long as the host lives.
class ShellToolbarHostView : public views::NativeViewHost {
 public:
  ShellToolbarHostView(NSView* strip,
                       base::OnceCallback<void(ShellToolbarHostView*)> gone);
  ~ShellToolbarHostView() override;

  NSView* strip() const;

  // views::View:
  const char* GetClassName() const override;
  void AddedToWidget() override;

 private:
  std::unique_ptr<ShellNativeViewMac> native_view_;
  base::OnceCallback<void(ShellToolbarHostView*)> gone_;
};

class ShellToolbarBridgeMac : public ShellToolbarBridge {
 public:
  ShellToolbarBridgeMac(ShellToolbarDelegate* delegate,
                        const ShellToolbarPanelMakers& makers);
  ShellToolbarBridgeMac(const ShellToolbarBridgeMac&) = delete;
  ShellToolbarBridgeMac& operator=(const ShellToolbarBridgeMac&) = delete;
  ~ShellToolbarBridgeMac() override;

  // ShellToolbarBridge:
  views::View* CreateHostView() override;
  void SetBrowserView(views::Widget* widget) override;
  bool EnsurePopupBar() override;
  int GetStripHeight() override;
  int GetPaneBarHeight() override;
  void SetStripShown(bool shown) override;
  void SetPanes(const std::vector<ShellPaneBar>& panes) override;
  void SetPopupBar(const ShellPopupBar& bar,
                   const gfx::Image& favicon) override;
  bool ShowSiteInfo(const ShellSiteInfo& info,
                    const gfx::Rect& anchor) override;
  void UpdateSiteInfo(const ShellSiteInfo& info) override;
  void CloseSiteInfo() override;
  bool CanShowSiteInfo() override;
  bool ShowSiteInfoCentered(const ShellSiteInfo& info,
                            const gfx::Rect& page_area) override;
  void CloseSiteInfoCentered() override;
  bool IsSiteInfoShownFor(int tab_id) override;
  int GetKeysTab() override;
  bool TakeKeys(int tab_id) override;
  gfx::Rect GetActionAnchor(int tab_id, int action) override;
  void RefreshExtensionsMenu() override;
  void ShowExtensionsMenu(int tab_id) override;
  void CloseExtensionsMenu() override;
  void ShowExtensionInstalled(const ShellExtensionInstalledInfo& info) override;
  bool ShowExtensionInstallConfirm(const ShellExtensionConfirm& info) override;
  void CloseExtensionInstalled() override;
  void ShowSavePrompt(const ShellSavePrompt& prompt,
                      const gfx::Rect& anchor) override;
  void CloseSavePrompt(int tab_id) override;
  std::optional<int> GetShownSavePromptTab() override;
  int HitTest(const gfx::Point& point) override;

  HalvexBarStrip* strip() const { return strip_.get(); }
  const std::vector<mac::Strong<HalvexPaneBar>>& bars() const { return bars_; }
  HalvexPopupBar* popup_bar() const { return popup_bar_.get(); }
  HalvexExtensionsMenu* extensions_menu() const {
    return extensions_menu_.get();
  }
  HalvexExtensionInstalledBubble* installed_bubble() const {
    return installed_bubble_.get();
  }
  HalvexSiteInfoPanel* site_info() const { return site_info_.get(); }
  HalvexSiteInfoPanel* centered() const { return centered_.get(); }
  HalvexSavePrompt* save_prompt() const { return save_prompt_.get(); }
  ShellToolbarHostView* host_view() const { return host_view_; }

  // Widget coordinates to screen ones and back; zero or empty without a
  // host in a widget and a strip in a window.
  NSRect WidgetToScreen(const gfx::Rect& rect) const;
  gfx::Rect ScreenToWidget(NSRect rect) const;

 private:
  bool HostInWidget() const;
  HalvexPaneBar* BarFor(int tab_id) const;
  // The first focused bar's anchor for the installed bubble.
  NSView* InstalledAnchor() const;
  void ToggleExtensionsMenu(HalvexPaneBar* bar, NSView* anchor);
  bool KeepRevealed(HalvexPaneBar* bar) const;
  void ForgetHostView(ShellToolbarHostView* host);
  void UpdateLightsZone();

  ShellToolbarDelegate* delegate_;
  views::Widget* browser_view_ = nullptr;
  ShellToolbarHostView* host_view_ = nullptr;
  mac::Strong<HalvexBarStrip> strip_;
  bool strip_shown_ = true;
  bool lights_ = false;
  std::vector<mac::Strong<HalvexPaneBar>> bars_;
  ShellToolbarPanelMakers makers_;
  mac::Strong<HalvexPopupBar> popup_bar_;
  mac::Strong<HalvexExtensionsMenu> extensions_menu_;
  int menu_tab_ = 0;
  mac::Strong<HalvexExtensionInstalledBubble> installed_bubble_;
  mac::Strong<HalvexSiteInfoPanel> site_info_;
  mac::Strong<HalvexSiteInfoPanel> centered_;
  ShellSiteInfo centered_info_;
  bool closing_centered_ = false;
  mac::Strong<HalvexSavePrompt> save_prompt_;
  base::WeakPtrFactory<ShellToolbarBridgeMac> weak_factory_{this};
};

std::unique_ptr<ShellToolbarBridge> CreateShellToolbarBridgeMac(
    ShellToolbarDelegate* delegate);
std::unique_ptr<ShellToolbarBridge> CreateShellToolbarBridgeMacWithMakers(
    ShellToolbarDelegate* delegate,
    const ShellToolbarPanelMakers& makers);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_TOOLBAR_BRIDGE_MAC_H_
