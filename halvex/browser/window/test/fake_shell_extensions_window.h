// Stands in for the shell window as the extensions container sees it: it
// records every call ("OnExtensionsChanged", "ShowExtensionInstallConfirm
// <title>", ...), keeps the last card and bubble, and has a real widget with
// a page view for popups and menus. The adapter it names is the active one.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_EXTENSIONS_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_EXTENSIONS_WINDOW_H_

#include <optional>
#include <string>
#include <vector>

#include "halvex/browser/window/shell_extensions_window.h"
#include "halvex/browser/window/shell_view_records.h"
#include "ui/views/widget/widget.h"

namespace halvex {

class FakeShellExtensionsWindow : public ShellExtensionsWindow {
 public:
  FakeShellExtensionsWindow();
  ~FakeShellExtensionsWindow() override;

  void set_active_adapter(const ShellBrowserWindow* adapter) {
    active_adapter_ = adapter;
  }
  // Whether cards can be shown (the window is on screen).
  void set_can_show_cards(bool can) { can_show_cards_ = can; }
  // Takes the page view away (popups then cannot anchor).
  void RemovePageView() { page_view_ = nullptr; }
  views::Widget& widget() { return widget_; }
  views::View* page_view() const { return page_view_; }

  std::vector<std::string>& calls() { return calls_; }
  // How often a call starting with `prefix` was made.
  int Count(const std::string& prefix) const;
  const std::optional<ShellExtensionConfirm>& card() const { return card_; }
  const std::optional<ShellExtensionInstalledInfo>& bubble() const {
    return bubble_;
  }
  int shortcut_updates() const { return shortcut_updates_; }

  // ShellExtensionsWindow:
  bool IsExtensionsAdapterActive(
      const ShellBrowserWindow* adapter) const override;
  views::Widget* GetExtensionsWidget() const override;
  views::View* GetExtensionsPageView() const override;
  void OnExtensionsChanged(ShellBrowserWindow* adapter) override;
  void CloseExtensionsMenu(ShellBrowserWindow* adapter) override;
  void ShowExtensionInstalled(ShellBrowserWindow* adapter,
                              const ShellExtensionInstalledInfo& info) override;
  bool ShowExtensionInstallConfirm(
      ShellBrowserWindow* adapter,
      const ShellExtensionConfirm& confirm) override;
  void CloseExtensionInstalled(ShellBrowserWindow* adapter) override;
  void UpdateExtensionShortcuts() override;

 private:
  bool IsActive(const ShellBrowserWindow* adapter) const {
    return adapter && adapter == active_adapter_;
  }

  mutable views::Widget widget_;
  views::View* page_view_ = nullptr;
  const ShellBrowserWindow* active_adapter_ = nullptr;
  bool can_show_cards_ = true;
  std::vector<std::string> calls_;
  std::optional<ShellExtensionConfirm> card_;
  std::optional<ShellExtensionInstalledInfo> bubble_;
  int shortcut_updates_ = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_EXTENSIONS_WINDOW_H_
