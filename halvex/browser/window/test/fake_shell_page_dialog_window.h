// A shell window as page dialogs see it, with its page-dialog host, and a
// registry of tabs that says which fake window holds which page. Tests
// place pages in panes, activate windows and move tabs between windows.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_PAGE_DIALOG_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_PAGE_DIALOG_WINDOW_H_

#include <map>
#include <memory>
#include <vector>

#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_dialogs_bridge.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

class FakeShellPageDialogWindows;

class FakeShellPageDialogWindow : public ShellPageDialogWindow {
 public:
  // Makes the window's host at once, as the shell window's constructor does
  // (unless `with_host` is false).
  explicit FakeShellPageDialogWindow(bool with_host = true);
  ~FakeShellPageDialogWindow() override;

  // ShellPageDialogWindow:
  std::vector<content::WebContents*> GetVisiblePageContents() override;
  bool MayPageDialogTakeKeys(content::WebContents* contents) override;
  bool IsWidgetActive() override;
  bool IsWidgetVisible() override;
  gfx::NativeWindow GetNativeWindow() override;
  ShellPageDialogHost* GetPageDialogHost() override;
  bool RevealBoxPage(content::WebContents* contents) override;
  base::ScopedClosureRunner ShowTabModalUI(
      content::WebContents* contents) override;

  // Shows `left` (and `right` when split) in the panes and refreshes the
  // host, as the pane refresh does.
  void ShowPanes(content::WebContents* left,
                 content::WebContents* right = nullptr);
  // Activation; becoming active hands the keyboard back as the window does.
  void SetActive(bool active);
  void set_visible(bool visible) { visible_ = visible; }
  void set_may_take_keys(bool may) { may_take_keys_ = may; }
  // Pages of the Temporary Box; RevealBoxPage shows one of them.
  void AddBoxPage(content::WebContents* contents);
  content::WebContents* shown_box_page() const { return shown_box_page_; }
  // How many modal-UI scopes are held on `contents`.
  int modal_ui_count(content::WebContents* contents) const;
  void DestroyHost();
  // Makes the host now (for a window made without one).
  void CreateHost();
  // The page is going away: it leaves the panes without a refresh.
  void ForgetPage(content::WebContents* contents);

  FakeShellPageDialogsBridge* bridge();

 private:
  std::unique_ptr<ShellPageDialogHost> host_;
  std::vector<content::WebContents*> panes_;
  std::vector<content::WebContents*> box_pages_;
  content::WebContents* shown_box_page_ = nullptr;
  std::map<content::WebContents*, int> modal_ui_;
  bool active_ = true;
  bool visible_ = true;
  bool may_take_keys_ = false;
  gfx::NativeWindowObject native_window_;
  base::WeakPtrFactory<FakeShellPageDialogWindow> weak_factory_{this};
};

// The tabs of the test: which page is in which fake window, with tab ids
// from 1 on. Installs itself as the window registry while it lives, and
// the fake bridge factory with it.
class FakeShellPageDialogWindows : public ShellPageDialogWindows {
 public:
  FakeShellPageDialogWindows();
  ~FakeShellPageDialogWindows() override;

  // Puts `contents` in a tab of `window` (null: a browser that is not a
  // shell window); returns the tab id.
  int AddTab(content::WebContents* contents, FakeShellPageDialogWindow* window);
  // Moves the tab (keeping its id) into `window`.
  void MoveTab(content::WebContents* contents,
               FakeShellPageDialogWindow* window);
  void RemoveTab(content::WebContents* contents);
  int tab_id(content::WebContents* contents) const;
  void set_last_active(std::optional<ShellPageDialogWindow*> window) {
    last_active_ = window;
  }

  // ShellPageDialogWindows:
  std::optional<ShellPageDialogTab> FindTab(
      content::WebContents* contents) override;
  std::optional<ShellPageDialogWindow*> GetLastActiveWindow() override;

  ScopedFakeShellPageDialogsBridges& bridges() { return bridges_; }

 private:
  ScopedFakeShellPageDialogsBridges bridges_;
  std::map<content::WebContents*, ShellPageDialogTab> tabs_;
  std::optional<ShellPageDialogWindow*> last_active_;
  int next_tab_id_ = 1;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_SHELL_PAGE_DIALOG_WINDOW_H_
