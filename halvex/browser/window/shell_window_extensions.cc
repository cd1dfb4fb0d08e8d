// The shell window's side of the browsers' extensions containers: the
// extensions menu, pinned buttons, cards and bubble shown for the active
// browser, and the extension shortcuts of every adopted browser.
#include <set>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"

namespace halvex {

namespace {

// The toolbar of the window's active browser when `tab_id` names one of
// the window's live tabs.
ShellExtensionsToolbar* ToolbarForTab(
    const std::vector<ShellBrowserWindow*>& adapters,
    ShellBrowserWindow* active,
    int tab_id) {
  // With no active browser there is no toolbar to hand out, even when the id names a live tab.
  if (!active) {
    return nullptr;
  }
  // The search covers every adopted browser, so the id only proves that the caller's tab is still
  // in this window. The toolbar returned is the active browser's even when the tab sits in another
  // one.
  for (ShellBrowserWindow* adapter : adapters) {
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      if (ShellWindow::TabIdOf(tabs->GetWebContentsAt(i)) == tab_id) {
        return ShellExtensionsToolbar::FromBrowser(active->browser());
      }
    }
  }
  // A stale id ends here. The callers take null as nothing to do, and GetExtensionsMenu() then
  // answers with a default menu.
  return nullptr;
}

}  // namespace

// Gate for the calls that come in from a browser's side. A null adapter is refused first, since it
// would otherwise equal a null active_browser_window_.
bool ShellWindow::IsExtensionsAdapterActive(
    const ShellBrowserWindow* adapter) const {
  return adapter && adapter == active_browser_window_;
}

views::Widget* ShellWindow::GetExtensionsWidget() const {
  return widget_.get();
}

views::View* ShellWindow::GetExtensionsPageView() const {
  return left_page_view_;
}

void ShellWindow::OnExtensionsChanged(ShellBrowserWindow* adapter) {
  if (!IsExtensionsAdapterActive(adapter)) {
    return;
  }
  // The pane bars are refreshed even when there is no native toolbar; only the menu refresh
  // depends on one.
  UpdatePaneBars();
  if (mac_views_.toolbar) {
    mac_views_.toolbar->RefreshExtensionsMenu();
  }
}

// Unlike the calls that show something, closing asks neither for visibility nor for closing_, so a
// menu can still be closed on a hidden or closing window.
void ShellWindow::CloseExtensionsMenu(ShellBrowserWindow* adapter) {
  if (IsExtensionsAdapterActive(adapter) && mac_views_.toolbar) {
    mac_views_.toolbar->CloseExtensionsMenu();
  }
}

void ShellWindow::ShowExtensionInstalled(
    ShellBrowserWindow* adapter,
    const ShellExtensionInstalledInfo& info) {
  // The bubble is dropped, not queued, when the window is hidden or closing; the caller gets no
  // sign of it.
  if (IsExtensionsAdapterActive(adapter) && !closing_ && widget_ &&
      widget_->IsVisible() && mac_views_.toolbar) {
    mac_views_.toolbar->ShowExtensionInstalled(info);
  }
}

bool ShellWindow::ShowExtensionInstallConfirm(
    ShellBrowserWindow* adapter,
    const ShellExtensionConfirm& confirm) {
  // The bridge call stands last so that the card is only put up once every guard has passed. False
  // tells the caller that no card is up, so no answer will come from one.
  return IsExtensionsAdapterActive(adapter) && !closing_ && widget_ &&
         widget_->IsVisible() && mac_views_.toolbar &&
         mac_views_.toolbar->ShowExtensionInstallConfirm(confirm);
}

void ShellWindow::CloseExtensionInstalled(ShellBrowserWindow* adapter) {
  if (IsExtensionsAdapterActive(adapter) && mac_views_.toolbar) {
    mac_views_.toolbar->CloseExtensionInstalled();
  }
}

// Brings the accelerators registered for extensions in line with what the toolbars ask for now. It
// works by difference, so it can be called again after each change, and a key that is still wanted
// keeps its registration.
void ShellWindow::UpdateExtensionShortcuts() {
  views::FocusManager* focus_manager =
      widget_ ? widget_->GetFocusManager() : nullptr;
  // Without a focus manager nothing can be registered, so extension_accelerators_ is left as it
  // was and still matches what was last registered.
  if (!focus_manager) {
    return;
  }
  std::set<ui::Accelerator> wanted;
  // Every adopted browser adds its keys, not just the active one. RunExtensionShortcut() later
  // asks only the active browser, so a switch of browsers needs no new registration for keys they
  // share.
  for (ShellBrowserWindow* adapter : browser_windows_) {
    ShellExtensionsToolbar* toolbar =
        ShellExtensionsToolbar::FromBrowser(adapter->browser());
    if (!toolbar) {
      continue;
    }
    // A registered key counts as taken only if extension_accelerators_ lacks it. Without that
    // exception a second call would take the window's own registration for a foreign one: Alt+G,
    // registered by the first call, would drop out of `wanted` and be unregistered.
    for (const ui::Accelerator& accelerator :
         toolbar->GetExtensionShortcuts()) {
      // The shell's own shortcuts keep their keys.
      const bool taken = browser_accelerators_.count(accelerator) ||
                         (focus_manager->IsAcceleratorRegistered(accelerator) &&
                          !extension_accelerators_.count(accelerator));
      if (!taken) {
        wanted.insert(accelerator);
      }
    }
  }
  // Both loops compare with the set of the previous call, so that set may only be replaced after
  // them.
  for (const ui::Accelerator& accelerator : extension_accelerators_) {
    if (!wanted.count(accelerator)) {
      focus_manager->UnregisterAccelerator(accelerator, this);
    }
  }
  for (const ui::Accelerator& accelerator : wanted) {
    if (!extension_accelerators_.count(accelerator)) {
      focus_manager->RegisterAccelerator(
          accelerator, views::FocusManager::kNormalPriority, this);
    }
  }
  extension_accelerators_ = std::move(wanted);
}

// False means the key was not used: there is no active browser, it has no toolbar, or its toolbar
// did not handle the key.
bool ShellWindow::RunExtensionShortcut(const ui::Accelerator& accelerator) {
  ShellExtensionsToolbar* toolbar = active_browser_window_
                                        ? ShellExtensionsToolbar::FromBrowser(
                                              active_browser_window_->browser())
                                        : nullptr;
  return toolbar && toolbar->HandleExtensionShortcut(accelerator);
}

// ShellToolbarDelegate: the extensions menu, buttons and cards act on the
// active browser's extensions.

ShellExtensionsMenu ShellWindow::GetExtensionsMenu(int tab_id) {
  ShellExtensionsToolbar* toolbar =
      ToolbarForTab(browser_windows_, active_browser_window_, tab_id);
  return toolbar ? toolbar->GetExtensionsMenu() : ShellExtensionsMenu();
}

void ShellWindow::OnExtensionsMenuAction(int tab_id,
                                         int action,
                                         const std::string& extension_id) {
  if (ShellExtensionsToolbar* toolbar =
          ToolbarForTab(browser_windows_, active_browser_window_, tab_id)) {
    toolbar->RunMenuAction(action, extension_id);
  }
}

// No tab id comes with this call, so it goes straight to the active browser without the live tab
// check of ToolbarForTab().
void ShellWindow::PinExtension(const std::string& extension_id) {
  if (ShellExtensionsToolbar* toolbar =
          active_browser_window_ ? ShellExtensionsToolbar::FromBrowser(
                                       active_browser_window_->browser())
                                 : nullptr) {
    toolbar->PinExtension(extension_id);
  }
}

bool ShellWindow::OnInstalledBubbleClosed(const std::string& extension_id,
                                          bool by_user) {
  ShellExtensionsToolbar* toolbar = active_browser_window_
                                        ? ShellExtensionsToolbar::FromBrowser(
                                              active_browser_window_->browser())
                                        : nullptr;
  // The toolbar's answer is passed on as it is; without a toolbar there is no prompt to answer and
  // the result is false.
  return toolbar && toolbar->AnswerPrompt(extension_id, by_user);
}

void ShellWindow::OnExtensionButtonClicked(int tab_id,
                                           const std::string& extension_id,
                                           bool from_menu,
                                           const gfx::Rect& anchor) {
  if (ShellExtensionsToolbar* toolbar =
          ToolbarForTab(browser_windows_, active_browser_window_, tab_id)) {
    toolbar->ActivateExtension(extension_id, from_menu, anchor);
  }
}

void ShellWindow::OnExtensionButtonMenu(int tab_id,
                                        const std::string& extension_id,
                                        bool from_menu,
                                        const gfx::Rect& anchor) {
  if (ShellExtensionsToolbar* toolbar =
          ToolbarForTab(browser_windows_, active_browser_window_, tab_id)) {
    toolbar->ShowContextMenu(extension_id, from_menu ? 1 : 0, anchor);
  }
}

}  // namespace halvex
