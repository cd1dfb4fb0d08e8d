// A toolbar delegate for view tests: records every call as a line
// ("navigate 7 0", "pane 7 3", ...), answers history and extensions menus
// as told and hands out the menu source it is given.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_TOOLBAR_DELEGATE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_TOOLBAR_DELEGATE_H_

#include <string>
#include <vector>

#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

// A test sets the answers first, lets the view call the delegate, then reads the lines and anchors
// back. The presets are plain stored values: reading them does not use them up, and they hold
// until they are set again.
class FakeShellToolbarDelegate : public ShellToolbarDelegate {
 public:
  FakeShellToolbarDelegate();
  ~FakeShellToolbarDelegate() override;

  const std::vector<std::string>& calls() const { return calls_; }
  // Empties the lines only. Anchors gathered earlier stay, so after this call positions in
  // anchors() no longer match the extension lines left in calls().
  void clear_calls() { calls_.clear(); }
  // Replaces the whole list; until it is called, GetHistoryMenu returns an empty one.
  void set_history(std::vector<ShellHistoryMenuItem> items) {
    history_ = std::move(items);
  }
  // Only the pointer is stored, so the source must stay alive while the toolbar may ask for it.
  void set_menu_source(ShellContextMenuSource* source) { source_ = source; }
  // What OnInstalledBubbleClosed returns from now on, for any extension and whoever closed the
  // bubble.
  void set_installed_answer(bool answer) { installed_answer_ = answer; }
  // The anchors the extension-button calls carried.
  const std::vector<gfx::Rect>& anchors() const { return anchors_; }

  // ShellToolbarDelegate:
  void OnPaneNavigate(int tab_id, int action) override;
  std::vector<ShellHistoryMenuItem> GetHistoryMenu(int tab_id,
                                                   bool forward) override;
  void OnHistoryItemChosen(size_t index, int event_flags) override;
  void OnAddressClicked(int tab_id) override;
  void OnMoveToTabsClicked(int tab_id) override;
  void OnPaneAction(int tab_id, int action) override;
  void FocusPane(int tab_id) override;
  ShellContextMenuSource* GetMenuSource() override;
  ShellExtensionsMenu GetExtensionsMenu(int tab_id) override;
  void OnExtensionsMenuAction(int tab_id,
                              int action,
                              const std::string& extension_id) override;
  void PinExtension(const std::string& extension_id) override;
  void OpenExtensionsPage(const std::string& extension_id) override;
  bool OnInstalledBubbleClosed(const std::string& extension_id,
                               bool by_user) override;
  void OnExtensionButtonClicked(int tab_id,
                                const std::string& extension_id,
                                bool from_menu,
                                const gfx::Rect& anchor) override;
  void OnExtensionButtonMenu(int tab_id,
                             const std::string& extension_id,
                             bool from_menu,
                             const gfx::Rect& anchor) override;
  void OnSidebarPinRequested() override;
  void OnSiteInfoAction(int tab_id,
                        const std::string& row_id,
                        int action,
                        int value,
                        int extra) override;
  void OnSiteInfoClosed(int tab_id) override;
  void OnPageRequestAnswered(int tab_id, int choice) override;
  void OnPageRequestClosed(int tab_id) override;
  void OnSavePromptAnswered(int tab_id, int answer, int row) override;

 private:
  // Lines are appended in call order, so calls() shows the sequence across all kinds of recorded
  // call.
  void Record(const std::string& line) { calls_.push_back(line); }

  std::vector<std::string> calls_;
  std::vector<ShellHistoryMenuItem> history_;
  // Null until set, and GetMenuSource then returns null.
  ShellContextMenuSource* source_ = nullptr;
  // True unless a test says otherwise.
  bool installed_answer_ = true;
  // One entry per extension click or extension context menu, oldest first. No method of this class
  // empties it, so a test that needs a clean list takes a new delegate.
  std::vector<gfx::Rect> anchors_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_TOOLBAR_DELEGATE_H_
