/*
 * Records what a toolbar bridge asks of its panels and plays the user's part back through the
 * callbacks set on them. Showing and updating bump counters and keep the latest anchor, rectangle
 * or info, while the user actions run whichever callback is set and do nothing when there is none.
 * Makers() ties the fakes to a bridge: apart from the popup bar's, a maker appends the new panel
 * to a vector and returns that same object, so a test can reach what the bridge is using.
 */
#include "halvex/browser/ui/mac/test/fake_toolbar_panels_mac.h"

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_popup_bar_mac.h"

namespace halvex {

void FakeExtensionsMenu::showUnder(NSView* anchor,
                                   const ShellExtensionsMenu& menu) {
  ++shows;
  anchor_ = anchor;
}

void FakeExtensionsMenu::ClickExtension(const std::string& id,
                                        NSRect screen,
                                        bool context) {
  // Held in a local, so the callback stays alive while it runs even if it sets another one on this
  // menu.
  const Clicked run = context ? contextClicked() : clicked();
  if (run) {
    run.Run(id, screen);
  }
}

void FakeExtensionsMenu::RunCommand(int action, const std::string& id) {
  if (command()) {
    command().Run(action, id);
  }
}

void FakeInstalledBubble::showUnder(NSView* at,
                                    const ShellExtensionInstalledInfo& info) {
  ++shows;
  anchor = at;
}

void FakeInstalledBubble::showUnder(NSView* at,
                                    const ShellExtensionConfirm& confirm) {
  ++confirms;
  anchor = at;
}

bool FakeInstalledBubble::Answer(const std::string& id, bool accepted) {
  // An unset callback counts as not taken. Accepting closes the bubble only when the callback
  // returns true; declining closes it whatever the callback returns.
  const bool taken = confirm() && confirm().Run(id, accepted);
  if (taken || !accepted) {
    close();
  }
  return taken;
}

void FakeInstalledBubble::Pin(const std::string& id) {
  if (pin()) {
    pin().Run(id);
  }
}

void FakeInstalledBubble::Manage(const std::string& id) {
  if (manage()) {
    manage().Run(id);
  }
}

void FakeSiteInfoPanel::showUnderRect(NSRect screen_anchor,
                                      NSWindow* window,
                                      const ShellSiteInfo& info) {
  ++shows;
  // A call with a null window is still counted, and its rect and info are kept, but the panel then
  // reads as not shown.
  shown_ = window != nullptr;
  rect = screen_anchor;
  info_ = info;
}

void FakeSiteInfoPanel::showCenteredInRect(NSRect screen_area,
                                           NSWindow* window,
                                           const ShellSiteInfo& info) {
  // Centred shows count in `shows` too, and `rect` then holds the area to centre in, not the
  // panel's own frame.
  showUnderRect(screen_area, window, info);
}

void FakeSiteInfoPanel::moveCenteredToRect(NSRect screen_area) {
  ++moves;
  rect = screen_area;
}

void FakeSiteInfoPanel::setInfo(const ShellSiteInfo& info) {
  ++infos_set;
  info_ = info;
}

void FakeSiteInfoPanel::close() {
  if (!shown_) {
    return;
  }
  // Cleared before the callback runs, so isShown() is already false inside it and a nested close()
  // returns early instead of running it again.
  shown_ = false;
  // A copy: the callback may replace it.
  const base::RepeatingClosure run = closed();
  if (run) {
    run.Run();
  }
}

void FakeSiteInfoPanel::Act(const std::string& row,
                            int action,
                            int value,
                            int index) {
  // The parameter `action` hides the method of the same name, hence `this->`.
  const Action run = this->action();
  if (run) {
    run.Run(row, action, value, index);
  }
}

FakeToolbarPanels::FakeToolbarPanels() = default;
FakeToolbarPanels::~FakeToolbarPanels() = default;

// The makers keep a bare pointer to this object, so it must outlive whatever can still run them.
ShellToolbarPanelMakers FakeToolbarPanels::Makers() {
  ShellToolbarPanelMakers makers;
  makers.popup_bar = base::BindRepeating([](ShellToolbarDelegate* delegate) {
    return mac::Make<HalvexPopupBar>(delegate);
  });
  makers.extensions_menu = base::BindRepeating(
      [](FakeToolbarPanels* panels) -> mac::Strong<HalvexExtensionsMenu> {
        // The vector's strong reference keeps the panel and its counters readable after the bridge
        // lets go of it.
        panels->menus.push_back(mac::Make<FakeExtensionsMenu>());
        return panels->menus.back();
      },
      base::Unretained(this));
  makers.installed_bubble = base::BindRepeating(
      [](FakeToolbarPanels* panels)
          -> mac::Strong<HalvexExtensionInstalledBubble> {
        panels->bubbles.push_back(mac::Make<FakeInstalledBubble>());
        return panels->bubbles.back();
      },
      base::Unretained(this));
  makers.site_info_panel = base::BindRepeating(
      [](FakeToolbarPanels* panels) -> mac::Strong<HalvexSiteInfoPanel> {
        panels->site_infos.push_back(mac::Make<FakeSiteInfoPanel>());
        return panels->site_infos.back();
      },
      base::Unretained(this));
  makers.save_prompt = base::BindRepeating(
      [](FakeToolbarPanels* panels) -> mac::Strong<HalvexSavePrompt> {
        panels->prompts.push_back(mac::Make<HalvexSavePrompt>());
        return panels->prompts.back();
      },
      base::Unretained(this));
  return makers;
}

}  // namespace halvex
