// What a browser's extensions container asks of the shell window that shows
// the browser: whether the browser is the window's active one, the widget
// and page view that popups and menus hang from, and the window's
// extensions menu, cards, bubble and shortcuts.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_WINDOW_H_

namespace views {
class View;
class Widget;
}  // namespace views

namespace halvex {

class ShellBrowserWindow;
struct ShellExtensionConfirm;
struct ShellExtensionInstalledInfo;

class ShellExtensionsWindow {
 public:
  // Whether `adapter` is the window's active browser adapter.
  virtual bool IsExtensionsAdapterActive(
      const ShellBrowserWindow* adapter) const = 0;
  virtual views::Widget* GetExtensionsWidget() const = 0;
  // The view extension popups and fallback menus anchor to; null when none.
  virtual views::View* GetExtensionsPageView() const = 0;

  // Rebuilds the pane bars and an open extensions menu when `adapter` is
  // the active one.
  virtual void OnExtensionsChanged(ShellBrowserWindow* adapter) = 0;
  // Closes the window's extensions menu when `adapter` is the active one.
  virtual void CloseExtensionsMenu(ShellBrowserWindow* adapter) = 0;
  virtual void ShowExtensionInstalled(
      ShellBrowserWindow* adapter,
      const ShellExtensionInstalledInfo& info) = 0;
  // True when the card is shown.
  virtual bool ShowExtensionInstallConfirm(
      ShellBrowserWindow* adapter,
      const ShellExtensionConfirm& confirm) = 0;
  virtual void CloseExtensionInstalled(ShellBrowserWindow* adapter) = 0;
  // Registers the extension shortcuts of every adopted browser.
  virtual void UpdateExtensionShortcuts() = 0;

 protected:
  virtual ~ShellExtensionsWindow() = default;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_WINDOW_H_
