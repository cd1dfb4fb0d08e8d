// What the shell window drives on the pane-bar strip: the pane bars, the
// popup bar, the extensions menu and cards and the site information panels.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_TOOLBAR_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_TOOLBAR_BRIDGE_H_

#include <optional>
#include <vector>

#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/image/image.h"

namespace views {
class View;
class Widget;
}  // namespace views

namespace halvex {

struct ShellExtensionConfirm;
struct ShellExtensionInstalledInfo;
struct ShellPaneBar;
struct ShellPopupBar;
struct ShellSavePrompt;
struct ShellSiteInfo;

class ShellToolbarBridge {
 public:
  static constexpr int kStripHeight = 24;
  static constexpr int kPopupStripHeight = 28;
  static constexpr int kPaneBarHeight = 44;

  virtual ~ShellToolbarBridge() = default;

  virtual views::View* CreateHostView() = 0;
  // Kept for the bridge's lifetime; nothing else.
  virtual void SetBrowserView(views::Widget* widget) = 0;
  // Creates the popup bar once; true when the platform has one.
  virtual bool EnsurePopupBar() = 0;
  // 28 with a popup bar, else 24.
  virtual int GetStripHeight() = 0;
  virtual int GetPaneBarHeight() = 0;
  virtual void SetStripShown(bool shown) = 0;
  virtual void SetPanes(const std::vector<ShellPaneBar>& panes) = 0;
  virtual void SetPopupBar(const ShellPopupBar& bar,
                           const gfx::Image& favicon) = 0;
  virtual bool ShowSiteInfo(const ShellSiteInfo& info,
                            const gfx::Rect& anchor) = 0;
  virtual void UpdateSiteInfo(const ShellSiteInfo& info) = 0;
  virtual void CloseSiteInfo() = 0;
  virtual bool CanShowSiteInfo() = 0;
  virtual bool ShowSiteInfoCentered(const ShellSiteInfo& info,
                                    const gfx::Rect& page_area) = 0;
  virtual void CloseSiteInfoCentered() = 0;
  virtual bool IsSiteInfoShownFor(int tab_id) = 0;
  // The tab whose pane bar holds the keyboard; 0 for none.
  virtual int GetKeysTab() = 0;
  // Gives the keyboard to the pane bar of that tab; false when it declines.
  virtual bool TakeKeys(int tab_id) = 0;
  // In widget coordinates; empty when there is no such view.
  virtual gfx::Rect GetActionAnchor(int tab_id, int action) = 0;
  virtual void RefreshExtensionsMenu() = 0;
  // Opens the extensions menu of the pane showing that tab.
  virtual void ShowExtensionsMenu(int tab_id) = 0;
  virtual void CloseExtensionsMenu() = 0;
  virtual void ShowExtensionInstalled(
      const ShellExtensionInstalledInfo& info) = 0;
  virtual bool ShowExtensionInstallConfirm(
      const ShellExtensionConfirm& info) = 0;
  virtual void CloseExtensionInstalled() = 0;
  // Shows the window's save prompt under `anchor` (widget coordinates),
  // closing the extensions menu, the installed bubble and the anchored site
  // information panel first. Nothing while the host view has no window.
  virtual void ShowSavePrompt(const ShellSavePrompt& prompt,
                              const gfx::Rect& anchor) = 0;
  // Closes the save prompt without an answer when it shows `tab_id`'s.
  virtual void CloseSavePrompt(int tab_id) = 0;
  // The tab of the prompt on screen, if one is.
  virtual std::optional<int> GetShownSavePromptTab() = 0;
  // 1 to 4 for a drag area, minimise, maximise or close control; else 0.
  virtual int HitTest(const gfx::Point& point) = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_TOOLBAR_BRIDGE_H_
