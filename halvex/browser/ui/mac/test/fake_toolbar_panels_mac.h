// Recording stand-ins for the toolbar's panels not built yet: each shows
// when asked (in a window, with its record's tab), records what it was
// asked, and can be closed or answered as the user would through the
// callbacks the bridge set. The save prompt is the real one.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_TOOLBAR_PANELS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_TOOLBAR_PANELS_MAC_H_

#include <string>
#include <vector>

#include "halvex/browser/ui/mac/shell_extension_bubble_mac.h"
#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"
#include "halvex/browser/ui/mac/shell_save_prompt_mac.h"
#include "halvex/browser/ui/mac/shell_site_info_panel_mac.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"
#include "halvex/browser/window/shell_site_info.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class FakeExtensionsMenu : public HalvexExtensionsMenu {
 public:
  void showUnder(NSView* anchor, const ShellExtensionsMenu& menu) override;
  void setMenu(const ShellExtensionsMenu& menu) override { ++menus_set; }
  bool isShown() const override { return static_cast<bool>(anchor_); }
  NSView* button() const override { return anchor_.get(); }
  void close() override { anchor_ = nullptr; }

  // As the user would.
  void ClickExtension(const std::string& id, NSRect screen, bool context);
  void RunCommand(int action, const std::string& id);

  int shows = 0;
  int menus_set = 0;

 private:
  mac::Weak<NSView> anchor_;
};

class FakeInstalledBubble : public HalvexExtensionInstalledBubble {
 public:
  void showUnder(NSView* anchor,
                 const ShellExtensionInstalledInfo& info) override;
  void showUnder(NSView* anchor, const ShellExtensionConfirm& confirm) override;
  void iconChanged() override { ++icons_changed; }
  void close() override { anchor = nullptr; }

  // As the user would; the answer is the confirm callback's.
  bool Answer(const std::string& id, bool accepted);
  void Pin(const std::string& id);
  void Manage(const std::string& id);

  NSView* anchor = nullptr;
  int shows = 0;
  int confirms = 0;
  int icons_changed = 0;
};

class FakeSiteInfoPanel : public HalvexSiteInfoPanel {
 public:
  void showUnderRect(NSRect screen_anchor,
                     NSWindow* window,
                     const ShellSiteInfo& info) override;
  void showCenteredInRect(NSRect screen_area,
                          NSWindow* window,
                          const ShellSiteInfo& info) override;
  void moveCenteredToRect(NSRect screen_area) override;
  void setInfo(const ShellSiteInfo& info) override;
  bool isShown() const override { return shown_; }
  int tabId() const override { return info_.tab_id; }
  void close() override;

  // As the user would.
  void Act(const std::string& row, int action, int value, int index);
  void CloseByUser() { close(); }

  NSRect rect;
  int shows = 0;
  int moves = 0;
  int infos_set = 0;

 private:
  bool shown_ = false;
  ShellSiteInfo info_;
};

// The makers of a bridge whose panels are these fakes; each panel made is
// kept in `made` for the test to reach.
struct FakeToolbarPanels {
  FakeToolbarPanels();
  ~FakeToolbarPanels();

  ShellToolbarPanelMakers Makers();

  std::vector<mac::Strong<FakeExtensionsMenu>> menus;
  std::vector<mac::Strong<FakeInstalledBubble>> bubbles;
  // The anchored panel first, then the centred one.
  std::vector<mac::Strong<FakeSiteInfoPanel>> site_infos;
  std::vector<mac::Strong<HalvexSavePrompt>> prompts;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_TOOLBAR_PANELS_MAC_H_
