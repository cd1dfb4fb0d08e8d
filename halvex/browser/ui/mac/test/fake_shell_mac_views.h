// Recording bridges for tests: each answers as the headless bridge does and
// writes every call to a ShellCallLog as "<bridge>.<Operation>(<args>)".
// A bridge that made a host view touches it again when it is destroyed, as
// a native bridge detaching its views does, so a window that deletes its
// view tree before its bridges is caught by the address sanitizer.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_MAC_VIEWS_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_MAC_VIEWS_H_

#include <memory>
#include <set>
#include <utility>

#include "base/functional/callback.h"

#include "halvex/browser/ui/mac/shell_headless_bridges.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_site_info.h"

namespace halvex {

class FakeSidebarBridge;
class FakeToolbarBridge;
class FakeCommandBarBridge;
class FakePageOverlayBridge;
class FakeOverviewBridge;
class FakeWindowFrameBridge;

// The bridges the factory made last, and the delegates it was given.
struct FakeShellBridges {
  ShellMacViewsDelegates delegates;
  FakeSidebarBridge* sidebar = nullptr;
  FakeToolbarBridge* toolbar = nullptr;
  FakeCommandBarBridge* command_bar = nullptr;
  FakePageOverlayBridge* page_overlay = nullptr;
  FakeOverviewBridge* overview = nullptr;
  FakeWindowFrameBridge* window_frame = nullptr;
  int made = 0;
};

// Installs a factory of recording bridges for its lifetime.
class ScopedFakeShellMacViews {
 public:
  ScopedFakeShellMacViews(ShellCallLog* log, FakeShellBridges* made);
  ScopedFakeShellMacViews(const ScopedFakeShellMacViews&) = delete;
  ScopedFakeShellMacViews& operator=(const ScopedFakeShellMacViews&) = delete;
  ~ScopedFakeShellMacViews();

 private:
  ScopedShellMacViewsFactory factory_;
};

class FakeSidebarBridge : public HeadlessSidebarBridge {
 public:
  explicit FakeSidebarBridge(ShellCallLog* log);
  ~FakeSidebarBridge() override;
  views::View* CreateHostView() override;
  void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) override;
  void SetNoticesDelegate(ShellNoticesDelegate* delegate) override;
  void SetPinned(bool pinned) override;
  void SetLibraryCollapsed(bool library, bool tabs) override;
  void SetSpaceRows(const std::vector<ShellSpaceRow>& rows) override;
  void SetEntryRows(const std::vector<ShellRow>& entries,
                    const std::vector<ShellRow>& tabs) override;
  void SetDownloads(const ShellDownloads& downloads) override;
  // The last record given.
  const ShellDownloads& downloads() const { return downloads_; }
  void SetNotices(const std::vector<ShellNotice>& notices,
                  bool expanded) override;
  void RevealEntry(const std::string& entry_id) override;
  void BeginRenameEntry(const std::string& entry_id) override;
  void SetNowPlaying(const std::vector<ShellNowPlaying>& pages) override;
  void SetDeviceLayer(const ShellDeviceLayer& layer) override;
  bool ShowConfirmation(const ShellSidebarConfirmation& question) override;
  void ShowDownloadsList() override;
  bool ShowNewSpaceForm(const ShellSpaceForm& form) override;
  void ClearSelection() override;
  void ShowEntryEditor(const std::string& entry_id) override;

  bool HasKeys() override { return has_keys_; }
  std::vector<ShellRow> GetKeyboardSelection() override {
    return keyboard_selection_;
  }
  // Logs "sidebar.TakeKeys" and takes the keys when it accepts them.
  bool TakeKeys() override;
  void set_keyboard_selection(std::vector<ShellRow> rows) {
    keyboard_selection_ = std::move(rows);
  }
  void set_takes_keys(bool takes) { takes_keys_ = takes; }
  bool CanPin() override { return can_pin_; }
  bool HitTest(const gfx::Point& point) override {
    return claimed_.Contains(point);
  }
  void Reveal() override { ++reveals_; }
  int reveals() const { return reveals_; }

  views::View* host() const { return host_; }
  // The sidebar holds the keyboard.
  void set_has_keys(bool has_keys) { has_keys_ = has_keys; }
  // Answer of ShowConfirmation (the headless bridge has no window: false).
  void set_confirmation_shown(bool shown) { confirmation_shown_ = shown; }
  const ShellSidebarConfirmation& last_confirmation() const {
    return last_confirmation_;
  }
  // Answer of ShowNewSpaceForm (the headless bridge's: true).
  void set_space_form_shown(bool shown) { space_form_shown_ = shown; }
  const ShellSpaceForm& last_space_form() const { return last_space_form_; }
  void set_can_pin(bool can_pin) { can_pin_ = can_pin; }
  // Runs when the window clears the selection, as a view dropping the rows
  // it was asked about would.
  void set_on_clear_selection(base::RepeatingClosure callback) {
    on_clear_selection_ = std::move(callback);
  }
  // The points the sidebar claims (none by default).
  void set_claimed(const gfx::Rect& claimed) { claimed_ = claimed; }
  // How many lists and layer records the window sent.
  int now_playing_sent() const { return now_playing_sent_; }
  int device_layers_sent() const { return device_layers_sent_; }

  // Runs after each rows hand-over (a view that calls back while the
  // window sends them).
  void set_on_entry_rows(base::RepeatingClosure callback) {
    on_entry_rows_ = std::move(callback);
  }

 private:
  ShellCallLog* const log_;
  ShellDownloads downloads_;
  views::View* host_ = nullptr;
  gfx::Rect claimed_;
  int reveals_ = 0;
  bool confirmation_shown_ = false;
  bool has_keys_ = false;
  bool takes_keys_ = true;
  std::vector<ShellRow> keyboard_selection_;
  ShellSidebarConfirmation last_confirmation_;
  bool space_form_shown_ = true;
  ShellSpaceForm last_space_form_;
  bool can_pin_ = true;
  int now_playing_sent_ = 0;
  int device_layers_sent_ = 0;
  base::RepeatingClosure on_clear_selection_;
  base::RepeatingClosure on_entry_rows_;
};

class FakeToolbarBridge : public HeadlessToolbarBridge {
 public:
  FakeToolbarBridge(ShellCallLog* log, ShellToolbarDelegate* delegate);
  ~FakeToolbarBridge() override;
  views::View* CreateHostView() override;
  void SetBrowserView(views::Widget* widget) override;
  bool EnsurePopupBar() override;
  void SetStripShown(bool shown) override;
  bool ShowSiteInfo(const ShellSiteInfo& info,
                    const gfx::Rect& anchor) override;
  void UpdateSiteInfo(const ShellSiteInfo& info) override;
  void CloseSiteInfo() override;
  bool CanShowSiteInfo() override { return can_show_site_info_; }
  bool ShowSiteInfoCentered(const ShellSiteInfo& info,
                            const gfx::Rect& page_area) override;
  void CloseSiteInfoCentered() override;
  int GetKeysTab() override { return keys_tab_; }
  // Logs "toolbar.TakeKeys(<tab>)"; accepted for the tabs set to accept.
  bool TakeKeys(int tab_id) override;
  void set_keys_tab(int tab_id) { keys_tab_ = tab_id; }
  void set_takes_keys_for(std::set<int> tab_ids) {
    takes_keys_for_ = std::move(tab_ids);
  }
  gfx::Rect GetActionAnchor(int tab_id, int action) override {
    return action_anchor_;
  }
  void ShowSavePrompt(const ShellSavePrompt& prompt,
                      const gfx::Rect& anchor) override;
  void CloseSavePrompt(int tab_id) override;
  void RefreshExtensionsMenu() override;
  void ShowExtensionsMenu(int tab_id) override;
  void CloseExtensionsMenu() override;
  void ShowExtensionInstalled(const ShellExtensionInstalledInfo& info) override;
  // Shown (true) once the bridge has its browser view.
  bool ShowExtensionInstallConfirm(const ShellExtensionConfirm& info) override;
  // The strip's controls: `code` (1 to 4) inside `rect`, 0 elsewhere.
  int HitTest(const gfx::Point& point) override {
    return hit_rect_.Contains(point) ? hit_code_ : 0;
  }
  void set_hit(const gfx::Rect& rect, int code) {
    hit_rect_ = rect;
    hit_code_ = code;
  }
  // The user answers the shown save prompt: it closes and reports (tab id,
  // answer, row) to the delegate. False when no prompt is shown.
  bool AnswerSavePrompt(int answer, int row);

  views::View* host() const { return host_; }
  void set_has_popup_bar(bool has) { has_popup_bar_ = has; }
  // Whether the site information panel can be (and is) shown.
  void set_can_show_site_info(bool can) { can_show_site_info_ = can; }
  // The record last shown or updated.
  const ShellSiteInfo& site_info() const { return *site_info_; }
  // Where the panel was last shown: its anchor, or the page's area.
  const gfx::Rect& site_info_rect() const { return site_info_rect_; }
  // The rectangle of every pane's action buttons (empty: none).
  void set_action_anchor(const gfx::Rect& anchor) { action_anchor_ = anchor; }

 private:
  ShellCallLog* const log_;
  ShellToolbarDelegate* const delegate_;
  views::View* host_ = nullptr;
  bool has_popup_bar_ = true;
  bool can_show_site_info_ = true;
  std::unique_ptr<ShellSiteInfo> site_info_;
  gfx::Rect hit_rect_;
  int hit_code_ = 0;
  gfx::Rect site_info_rect_;
  gfx::Rect action_anchor_;
  int keys_tab_ = 0;
  std::set<int> takes_keys_for_;
};

class FakeCommandBarBridge : public HeadlessCommandBarBridge {
 public:
  explicit FakeCommandBarBridge(ShellCallLog* log);
  ~FakeCommandBarBridge() override;
  views::View* CreateHostView() override;
  void SetResults(const std::vector<ShellCommandResult>& results,
                  const std::map<std::string, gfx::Image>& favicons) override;
  void SetCompletion(const std::u16string& typed_text,
                     const std::u16string& completion) override;
  void SetState(int state, const std::u16string& chip) override;
  void Show(int mode, const std::u16string& text) override;
  void SetTip(const std::u16string& tip) override;
  void Dismiss() override;
  bool IsShown() override { return shown_; }

  // The bar (and its text field) is on screen.
  void set_shown(bool shown) { shown_ = shown; }
  int shown_mode() const { return shown_mode_; }
  const std::u16string& tip() const { return tip_; }

 private:
  ShellCallLog* const log_;
  views::View* host_ = nullptr;
  bool shown_ = false;
  int shown_mode_ = -1;
  std::u16string tip_;
};

class FakePageOverlayBridge : public HeadlessPageOverlayBridge {
 public:
  explicit FakePageOverlayBridge(ShellCallLog* log);
  ~FakePageOverlayBridge() override;
  views::View* CreateHostView() override;
  views::View* CreateBoxHostView() override;
  void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) override;
  void SetNoticesDelegate(ShellNoticesDelegate* delegate) override;
  void SetStatus(const std::u16string& text) override;
  void SetNotices(const std::vector<ShellNotice>& notices,
                  bool expanded,
                  bool corner_shown) override;
  void SetDownloads(const ShellDownloads& downloads) override;
  const ShellDownloads& downloads() const { return downloads_; }
  void SetEmptyState(bool shown, int covered) override;
  void SetZoomNotice(const ShellZoomNotice& notice) override;
  void SetFindBar(const ShellFindBarState& state) override;
  void SetToast(const ShellToast& toast) override;
  int GetKeyRegion() override { return key_region_; }
  // Logs "overlay.TakeKeys(<region>)"; accepted for the regions set to.
  bool TakeKeys(int region) override;
  void set_key_region(int region) { key_region_ = region; }
  void set_takes_keys_for(std::set<int> regions) {
    takes_keys_for_ = std::move(regions);
  }
  bool ConfirmDownloads(const ShellConfirmRequest& request) override;
  void ShowDownloads() override;
  void SetDownloadButtonShown(bool shown) override;
  // Kept, not logged: the box is sent on most refreshes.
  void SetBox(const ShellTemporaryBox& box) override;

  views::View* host() const { return host_; }
  views::View* box_host() const { return box_host_; }
  int toasts_sent() const { return toasts_sent_; }
  const ShellTemporaryBox& last_box() const { return *last_box_; }
  int boxes_sent() const { return boxes_sent_; }
  // Runs during each SetBox (null: nothing).
  void set_on_box(base::RepeatingClosure on_box) {
    on_box_ = std::move(on_box);
  }
  // Answer of ConfirmDownloads (the headless bridge has no panel: false).
  void set_confirm_shown(bool shown) { confirm_shown_ = shown; }
  const ShellConfirmRequest& last_confirm() const { return last_confirm_; }

 private:
  ShellCallLog* const log_;
  ShellDownloads downloads_;
  views::View* host_ = nullptr;
  views::View* box_host_ = nullptr;
  int toasts_sent_ = 0;
  std::unique_ptr<ShellTemporaryBox> last_box_;
  int boxes_sent_ = 0;
  base::RepeatingClosure on_box_;
  bool confirm_shown_ = false;
  ShellConfirmRequest last_confirm_;
  int key_region_ = -1;
  std::set<int> takes_keys_for_;
};

class FakeOverviewBridge : public HeadlessOverviewBridge {
 public:
  explicit FakeOverviewBridge(ShellCallLog* log);
  ~FakeOverviewBridge() override;
  gfx::NativeView GetNativeView() override;
  void Layout(gfx::NativeWindow window) override;
  void Hide() override;

  // A native view for the window to host; null answers none.
  void set_has_native_view(bool has) { has_native_view_ = has; }

 private:
  ShellCallLog* const log_;
  bool has_native_view_ = true;
  gfx::NativeViewObject native_view_;
};

class FakeWindowFrameBridge : public HeadlessWindowFrameBridge {
 public:
  explicit FakeWindowFrameBridge(ShellCallLog* log);
  ~FakeWindowFrameBridge() override;
  void Attach(gfx::NativeWindow window) override;
  void SetFrame(const ShellWindowFrameStyle& style) override;

 private:
  ShellCallLog* const log_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_MAC_VIEWS_H_
