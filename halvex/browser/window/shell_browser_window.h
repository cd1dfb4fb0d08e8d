// The shell window's adapter of one platform browser: the window the
// platform's browser talks to when the browser lives in a shell window.
// All browsers of one shell window share its widget, so the window-state
// operations go to that widget; the parts the platform expects per browser
// (status bubble, keyboard shortcuts, and the ones listed with its fields)
// are the adapter's own.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/devtools/devtools_ui_controller.h"
#include "chrome/browser/ui/browser_window.h"
#include "content/public/browser/keyboard_event_processing_result.h"
#include "halvex/browser/window/shell_status_bubble.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/accelerators/accelerator_provider.h"

class Browser;

namespace input {
struct NativeWebKeyboardEvent;
}

namespace halvex {

class ShellAutofillBubbles;
class ShellExclusiveAccessContext;
class ShellExtensionsToolbar;
class ShellSidePanelUI;
class ShellFindBar;
class ShellLocationBar;
class ShellExtensionsWindow;
class ShellToastHook;
class ShellWindow;
struct ShellPlacement;

class ShellBrowserWindow : public BrowserWindow,
                           public ui::AcceleratorProvider,
                           public DevtoolsUIController::Delegate {
 public:
  // The adapter of |browser| when the browser is shown in a shell window,
  // else null.
  static ShellBrowserWindow* FromBrowser(const Browser* browser);

  // The adapter that shows |browser| (which it takes) in |shell_window|,
  // showing |space_id| (may be empty); |shell_window| adopts it at once.
  ShellBrowserWindow(std::unique_ptr<Browser> browser,
                     ShellWindow* shell_window,
                     const std::string& space_id);
  ShellBrowserWindow(const ShellBrowserWindow&) = delete;
  ShellBrowserWindow& operator=(const ShellBrowserWindow&) = delete;
  ~ShellBrowserWindow() override;

  Browser* browser() const { return browser_; }
  // The library space the browser shows; the private space's id for the
  // private browser; empty until assigned.
  const std::string& space_id() const { return space_id_; }
  void SetSpaceId(const std::string& space_id) { space_id_ = space_id; }

  // Whether the adapter's shell window can show the site information panel
  // (and so the page request card) now.
  virtual bool CanShowSiteInfo() const;

  // Whether the adapter's shell window is a popup window.
  virtual bool IsInPopupWindow() const;

  // The shell window that shows the browser; null while none does.
  virtual ShellWindow* GetShellWindow() const;

  // The shell window as the browser's extensions container sees it; null
  // while none shows the browser.
  virtual ShellExtensionsWindow* GetExtensionsWindow() const;

  // The hook that shows the browser's platform toasts in the shell window;
  // null when it has none.
  virtual ShellToastHook* GetToastHook();

  ShellStatusBubble* status_bubble() { return status_bubble_.get(); }
  // Made by the first Show or ShowInactive.
  ShellSidePanelUI* side_panel_ui() const { return side_panel_ui_.get(); }
  ShellExtensionsToolbar* extensions_toolbar() const {
    return extensions_toolbar_.get();
  }
  DevtoolsUIController* devtools_ui_controller() const {
    return devtools_ui_controller_.get();
  }
  ShellAutofillBubbles* autofill_bubbles() const {
    return autofill_bubbles_.get();
  }
  ShellExclusiveAccessContext* exclusive_access_context() const {
    return exclusive_access_context_.get();
  }
  // The find bar CreateFindBar made, while its controller keeps it.
  ShellFindBar* find_bar() const { return find_bar_.get(); }

  // The browser's keyboard shortcuts: accelerator to command id, from the
  // platform's list less the commands the shell window withholds; the first
  // entry for an accelerator wins.
  const std::map<ui::Accelerator, int>& accelerator_table() const {
    return accelerator_table_;
  }
  // The shortcut shown for |command_id|: the application menu's, else the
  // first table entry, in table order, that runs it. False when neither
  // has one.
  bool GetAcceleratorForCommandId(int command_id,
                                  ui::Accelerator* accelerator) const override;
  // Runs the command of |accelerator| when the table has one; whether it
  // ran.
  bool HandleAccelerator(const ui::Accelerator& accelerator);

  // The accelerator table's step of the window's keyboard handling; both
  // act on raw key-downs only. Before the page: a key with no command is
  // the page's; a command the browser does not reserve lets the page see
  // the key first; a reserved one runs now.
  content::KeyboardEventProcessingResult PreHandleAccelerator(
      const input::NativeWebKeyboardEvent& event);
  // After the page did not use the key: runs its command; whether it ran.
  bool HandleAccelerator(const input::NativeWebKeyboardEvent& event);

  // BrowserWindow:
  void Show() override;
  void ShowInactive() override;
  void Close() override;
  void Activate() override;
  void Deactivate() override;
  bool IsActive() const override;
  bool IsVisible() const override;
  void Minimize() override;
  void Maximize() override;
  void Restore() override;
  bool IsMinimized() const override;
  bool IsMaximized() const override;
  bool IsFullscreen() const override;
  gfx::NativeWindow GetNativeWindow() const override;
  bool IsVisibleOnScreen() const override;
  gfx::Rect GetBounds() const override;
  void SetBounds(const gfx::Rect& bounds) override;
  gfx::Rect GetRestoredBounds() const override;
  ui::WindowShowState GetRestoredState() const override;
  ui::WindowShowState GetWindowShowState() const override;
  std::string GetWorkspace() const override;
  std::vector<StatusBubble*> GetStatusBubbles() override;
  void FocusLocationBar() override;
  void SetFocusToLocationBar(bool is_user_initiated) override;
  void UpdateTitleBar() override;
  void UpdateToolbar() override;
  bool IsToolbarVisible() const override;
  bool IsLocationBarVisible() const override;
  gfx::Size GetContentsSize() const override;
  void SetContentsSize(const gfx::Size& size) override;
  void ShowCaretBrowsingDialog() override;
  std::unique_ptr<FindBar> CreateFindBar() override;
  LocationBar* GetLocationBar() const override;
  ExclusiveAccessContext* GetExclusiveAccessContext() override;
  autofill::AutofillBubbleHandler* GetAutofillBubbleHandler() override;
  content::KeyboardEventProcessingResult PreHandleKeyboardEvent(
      const input::NativeWebKeyboardEvent& event) override;
  bool HandleKeyboardEvent(const input::NativeWebKeyboardEvent& event) override;
  ui::AcceleratorProvider* GetAcceleratorProvider() override;
  bool GetAccelerator(int command_id,
                      ui::Accelerator* accelerator) const override;

  // DevtoolsUIController::Delegate: the dock of the shell window that shows
  // the page follows its DevTools.
  bool UpdateDevtoolsForContents(content::WebContents* contents,
                                 int update_contents) override;
  void OnDevtoolsUIControllerDestroying() override;

 protected:
  // Registers the adapter as |browser|'s until it is destroyed.
  explicit ShellBrowserWindow(Browser* browser);

  // Stops being |browser|'s adapter before the adapter goes (the browser
  // left its shell window).
  void Unregister();

 private:
  // Whether the browser is its shell window's active one.
  bool IsActiveInShellWindow() const;
  void FillAcceleratorTable();
  // The parts the platform expects once the browser is shown.
  void MakeLazyParts();
  void OnStatusText(const std::u16string& text);

  Browser* const browser_;
  // Set once, by the adopting constructor; null for test doubles.
  ShellWindow* shell_window_ = nullptr;
  bool registered_ = true;
  bool closing_ = false;
  // The status text of the browser; only the window's active browser shows
  // it.
  std::unique_ptr<ShellStatusBubble> status_bubble_;
  // The other per-browser parts the platform expects of its window (the
  // location and find bars, the exclusive-access context, the toast hook,
  // the autofill bubbles and the lazily made side panel, extensions
  // container and DevTools controller) are owned here, next to the status
  // bubble, made after adoption and destroyed before the release.
  std::unique_ptr<ShellLocationBar> location_bar_;
  std::unique_ptr<ShellSidePanelUI> side_panel_ui_;
  std::unique_ptr<ShellExtensionsToolbar> extensions_toolbar_;
  std::unique_ptr<DevtoolsUIController> devtools_ui_controller_;
  std::unique_ptr<ShellExclusiveAccessContext> exclusive_access_context_;
  std::unique_ptr<ShellToastHook> toast_hook_;
  std::unique_ptr<ShellAutofillBubbles> autofill_bubbles_;
  std::map<ui::Accelerator, int> accelerator_table_;
  std::string space_id_;
  base::WeakPtr<ShellFindBar> find_bar_;
  // The browser it shows; destroyed once the shell window let it go.
  std::unique_ptr<Browser> owned_browser_;
};

// Whether |browser| is shown in a main (not popup) shell window.
bool IsInMainShellWindow(const Browser* browser);

// The window factory's question: a new adapter that becomes |browser|'s
// window (and takes |browser|), or null, which leaves |browser| with the
// caller. Null when the feature is off, before the shell windows were
// started and for every browser type but normal, popup and an app popup.
// The browser joins the shell window its placement chose, or a new one
// that owns itself. A normal browser consumes the pending browser target,
// whatever the answer.
ShellBrowserWindow* CreateShellBrowserWindow(std::unique_ptr<Browser>& browser);

// The browser process starts the shell windows once its window parts (the
// views factory, preferences and the library) are up; until then, and in
// tests that do not start them, browsers get the platform's own windows.
void StartShellBrowserWindows();
bool ShellBrowserWindowsStarted();
void StopShellBrowserWindowsForTesting();

// Stands in for the shell windows in tests: |factory| answers
// CreateShellBrowserWindow, after its feature and type checks and with the
// placement chosen for the browser, while it is set (a null callback
// removes it).
using ShellBrowserWindowFactory =
    base::RepeatingCallback<ShellBrowserWindow*(std::unique_ptr<Browser>&,
                                                const ShellPlacement&)>;
void SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory factory);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_BROWSER_WINDOW_H_
