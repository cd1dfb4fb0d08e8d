// The bridges of a shell window on a machine without the Mac toolkit: each
// keeps the last state it was given and gives the fixed answers the native
// views give where no screen is involved (no panel or sheet can be shown,
// nothing holds the keyboard, nothing is hit).
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_HEADLESS_BRIDGES_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_HEADLESS_BRIDGES_H_

#include <map>
#include <string>
#include <vector>

#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/ui/mac/shell_window_frame_bridge.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window_frame.h"

namespace halvex {

ShellMacViews CreateHeadlessShellMacViews(
    const ShellMacViewsDelegates& delegates);

// The bodies written in this class drop their argument; the fields at the end hold what can be
// kept. The accessors hand out references to those fields, not copies, so a reader must not use
// them after the bridge is gone, and iterators into a list may not survive the next change to it.
class HeadlessSidebarBridge : public ShellSidebarBridge {
 public:
  views::View* CreateHostView() override;
  void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) override;
  void SetNoticesDelegate(ShellNoticesDelegate* delegate) override;
  void SetPinned(bool pinned) override;
  void SetHeldOut(bool held_out) override;
  // Two flags of the same type travel in one call, library first and tabs second, so swapped
  // arguments would still compile. They are read back separately, through library_collapsed() and
  // tabs_collapsed().
  void SetLibraryCollapsed(bool library, bool tabs) override;
  void SetSpaceRows(const std::vector<ShellSpaceRow>& rows) override;
  void SetPrivateMode(const ShellPrivateMode& mode) override;
  // Both lists have the same element type, so only their order tells them apart: entries first,
  // read back with entry_rows(), then tabs, read back with tab_rows().
  void SetEntryRows(const std::vector<ShellRow>& entries,
                    const std::vector<ShellRow>& tabs) override;
  void SetFavicons(const std::map<std::string, gfx::Image>& icons) override;
  // The downloads are dropped. The class has no field for them, so a test cannot read them back
  // from this bridge.
  void SetDownloads(const ShellDownloads& downloads) override {}
  // Only the list can be read back, through notices(). The expanded flag has a field but no
  // accessor.
  void SetNotices(const std::vector<ShellNotice>& notices,
                  bool expanded) override;
  void SetNowPlaying(const std::vector<ShellNowPlaying>& pages) override;
  void SetDeviceLayer(const ShellDeviceLayer& layer) override;
  void RevealEntry(const std::string& entry_id) override;
  void BeginRenameEntry(const std::string& entry_id) override;
  // Leaves no trace, unlike RevealEntry() and BeginRenameEntry(), whose entry ids have a field and
  // an accessor each.
  void Reveal() override {}
  void ShowDownloadsList() override {}
  // Neither the question here nor the form of ShowNewSpaceForm() has a field, so a caller learns
  // the outcome from the returned bool alone and a test cannot inspect what was asked.
  bool ShowConfirmation(const ShellSidebarConfirmation& question) override;
  bool ShowNewSpaceForm(const ShellSpaceForm& form) override;
  bool CanPin() override;
  bool HasKeys() override;
  std::vector<ShellRow> GetKeyboardSelection() override;
  bool TakeKeys() override;
  bool HitTest(const gfx::Point& point) override;

  bool pinned() const { return pinned_; }
  bool held_out() const { return held_out_; }
  bool library_collapsed() const { return library_collapsed_; }
  bool tabs_collapsed() const { return tabs_collapsed_; }
  const std::vector<ShellRow>& entry_rows() const { return entry_rows_; }
  const std::vector<ShellRow>& tab_rows() const { return tab_rows_; }
  const std::map<std::string, gfx::Image>& favicons() const {
    return favicons_;
  }
  const std::vector<ShellSpaceRow>& space_rows() const { return space_rows_; }
  const ShellPrivateMode& private_mode() const { return private_mode_; }
  const std::vector<ShellNotice>& notices() const { return notices_; }
  const std::string& revealed_entry() const { return revealed_entry_; }
  const std::string& renaming_entry() const { return renaming_entry_; }
  const std::vector<ShellNowPlaying>& now_playing() const {
    return now_playing_;
  }
  const ShellDeviceLayer& device_layer() const { return device_layer_; }

 private:
  // Plain pointers, null at first and not owned: destroying the bridge does not delete the
  // delegates.
  ShellDownloadsDelegate* downloads_delegate_ = nullptr;
  ShellNoticesDelegate* notices_delegate_ = nullptr;
  // The one flag here that starts true: a bridge that was never told anything reports a pinned
  // sidebar that is not held out and has nothing collapsed.
  bool pinned_ = true;
  bool held_out_ = false;
  bool library_collapsed_ = false;
  bool tabs_collapsed_ = false;
  std::vector<ShellRow> entry_rows_;
  std::vector<ShellRow> tab_rows_;
  std::map<std::string, gfx::Image> favicons_;
  std::vector<ShellSpaceRow> space_rows_;
  ShellPrivateMode private_mode_;
  std::vector<ShellNotice> notices_;
  bool notices_expanded_ = false;
  // Kept apart from the revealed entry, so that renaming one entry and revealing another can both
  // be checked. Empty until an id is stored.
  std::string renaming_entry_;
  std::string revealed_entry_;
  std::vector<ShellNowPlaying> now_playing_;
  ShellDeviceLayer device_layer_;
};

// Keeps the records for the panes and the popup bar next to a counter for each. A record alone
// cannot tell a repeated, identical update from no update at all, which is what the counters are
// for.
class HeadlessToolbarBridge : public ShellToolbarBridge {
 public:
  views::View* CreateHostView() override;
  void SetBrowserView(views::Widget* widget) override;
  bool EnsurePopupBar() override;
  int GetStripHeight() override;
  int GetPaneBarHeight() override;
  void SetStripShown(bool shown) override;
  void SetPanes(const std::vector<ShellPaneBar>& panes) override;
  void SetPopupBar(const ShellPopupBar& bar,
                   const gfx::Image& favicon) override;
  bool ShowSiteInfo(const ShellSiteInfo& info,
                    const gfx::Rect& anchor) override;
  // Site info has no field in this class: updating and closing it do nothing, and its content
  // cannot be read back.
  void UpdateSiteInfo(const ShellSiteInfo& info) override {}
  void CloseSiteInfo() override {}
  bool CanShowSiteInfo() override;
  bool ShowSiteInfoCentered(const ShellSiteInfo& info,
                            const gfx::Rect& page_area) override;
  void CloseSiteInfoCentered() override {}
  bool IsSiteInfoShownFor(int tab_id) override;
  gfx::Rect GetActionAnchor(int tab_id, int action) override;
  void RefreshExtensionsMenu() override {}
  void CloseExtensionsMenu() override {}
  void ShowExtensionInstalled(
      const ShellExtensionInstalledInfo& info) override {}
  bool ShowExtensionInstallConfirm(const ShellExtensionConfirm& info) override;
  void CloseExtensionInstalled() override {}
  void ShowSavePrompt(const ShellSavePrompt& prompt,
                      const gfx::Rect& anchor) override;
  void CloseSavePrompt(int tab_id) override;
  std::optional<int> GetShownSavePromptTab() override;
  // Answers with an int where the sidebar's HitTest() answers with a bool, so the two results
  // cannot be handled alike.
  int HitTest(const gfx::Point& point) override;

  views::Widget* browser_view() const { return browser_view_; }
  bool strip_shown() const { return strip_shown_; }
  const std::vector<ShellPaneBar>& panes() const { return panes_; }
  int panes_sent() const { return panes_sent_; }
  // Returns popup_bar_record_, not the similarly named popup_bar_, which is a bool without an
  // accessor. Before the first record is stored this is a default-constructed bar, and
  // popup_bars_sent() is 0.
  const ShellPopupBar& popup_bar() const { return popup_bar_record_; }
  const gfx::Image& popup_favicon() const { return popup_favicon_; }
  int popup_bars_sent() const { return popup_bars_sent_; }

 private:
  std::vector<ShellPaneBar> panes_;
  int panes_sent_ = 0;
  ShellPopupBar popup_bar_record_;
  gfx::Image popup_favicon_;
  int popup_bars_sent_ = 0;
  // Null at first and not owned; the widget is not deleted with the bridge.
  views::Widget* browser_view_ = nullptr;
  // Empty stands for no prompt, which leaves each int, 0 included, usable as a tab id. There is a
  // single slot, so prompts for two tabs cannot be recorded side by side.
  std::optional<int> save_prompt_tab_;
  bool popup_bar_ = false;
  // Starts true, so the strip counts as shown until SetStripShown() says otherwise.
  bool strip_shown_ = true;
};

class HeadlessCommandBarBridge : public ShellCommandBarBridge {
 public:
  views::View* CreateHostView() override;
  // Neither the results nor the favicons have a field here; only the number of lists can be read
  // back, through results_sent().
  void SetResults(const std::vector<ShellCommandResult>& results,
                  const std::map<std::string, gfx::Image>& favicons) override;
  void SetCompletion(const std::u16string& typed_text,
                     const std::u16string& completion) override;
  void SetState(int state, const std::u16string& chip) override;
  bool IsShown() override;
  void Dismiss() override;
  void SetLeadingInset(int inset) override;
  void SetTrailingInset(int inset) override;

  // How many result lists were handed over.
  int results_sent() const { return results_sent_; }
  int leading_inset() const { return leading_inset_; }
  int trailing_inset() const { return trailing_inset_; }
  int state() const { return state_; }
  const std::u16string& chip() const { return chip_; }

 private:
  int results_sent_ = 0;
  // The typed text and its completion have fields but no accessors, so they cannot be checked from
  // outside, unlike the state and its chip.
  std::u16string typed_text_;
  std::u16string completion_;
  // A fresh bridge reads as state 0 with an empty chip, so a test cannot tell a call with just
  // those values from no call.
  int state_ = 0;
  std::u16string chip_;
  int leading_inset_ = 0;
  int trailing_inset_ = 0;
};

class HeadlessPageOverlayBridge : public ShellPageOverlayBridge {
 public:
  views::View* CreateHostView() override;
  views::View* CreateBoxHostView() override;
  void SetDownloadsDelegate(ShellDownloadsDelegate* delegate) override;
  void SetNoticesDelegate(ShellNoticesDelegate* delegate) override;
  void SetStatus(const std::u16string& text) override;
  void SetDownloads(const ShellDownloads& downloads) override {}
  bool ConfirmDownloads(const ShellConfirmRequest& request) override;
  void ShowDownloads() override {}
  // Of the three arguments only corner_shown can be read back. The list has a field without an
  // accessor, and expanded has no field at all.
  void SetNotices(const std::vector<ShellNotice>& notices,
                  bool expanded,
                  bool corner_shown) override;
  // Only the covered value has an accessor, empty_covered(), which is 0 on a fresh bridge. Whether
  // the empty state is shown has a field but cannot be read from outside.
  void SetEmptyState(bool shown, int covered) override;
  // The box is dropped; no field holds it.
  void SetBox(const ShellTemporaryBox& box) override {}
  void SetZoomNotice(const ShellZoomNotice& notice) override;
  void SetFindBar(const ShellFindBarState& state) override;
  void SetSplitPanes(const ShellSplitPanes& panes) override;
  void SetToast(const ShellToast& toast) override;

  const std::u16string& status() const { return status_; }
  const ShellToast& toast() const { return toast_; }
  const ShellZoomNotice& zoom_notice() const { return zoom_notice_; }
  const ShellFindBarState& find_bar() const { return find_bar_; }
  const ShellSplitPanes& split_panes() const { return split_panes_; }
  int empty_covered() const { return empty_covered_; }
  bool notices_corner_shown() const { return notices_corner_shown_; }

 private:
  ShellDownloadsDelegate* downloads_delegate_ = nullptr;
  ShellNoticesDelegate* notices_delegate_ = nullptr;
  std::u16string status_;
  std::vector<ShellNotice> notices_;
  bool notices_corner_shown_ = false;
  bool empty_shown_ = false;
  int empty_covered_ = 0;
  ShellZoomNotice zoom_notice_;
  ShellFindBarState find_bar_;
  ShellSplitPanes split_panes_;
  ShellToast toast_;
};

// One flag is the whole state. Cards, groups, favicons, thumbnails and layout calls are dropped,
// and as no second field exists, the state cannot tell Show() from ShowWithoutKeys().
class HeadlessOverviewBridge : public ShellOverviewBridge {
 public:
  gfx::NativeView GetNativeView() override;
  void Layout(gfx::NativeWindow window) override {}
  void SetCards(const std::vector<ShellOverviewCard>& cards,
                const std::vector<ShellOverviewGroup>& groups,
                const std::map<std::string, gfx::Image>& favicons) override {}
  void Show() override;
  void ShowWithoutKeys() override;
  void Hide() override;
  bool IsShown() override;
  void SetThumbnail(int tab_id, const gfx::Image& image) override {}

 private:
  bool shown_ = false;
};

class HeadlessWindowFrameBridge : public ShellWindowFrameBridge {
 public:
  void Attach(gfx::NativeWindow window) override;
  void SetFrame(const ShellWindowFrameStyle& style) override;

  gfx::NativeWindow attached() const { return attached_; }
  const ShellWindowFrameStyle& frame() const { return frame_; }

 private:
  // Null until a window is stored, so a test can tell a frame that was never attached. The style
  // below has no such mark: before the first SetFrame() it is simply default-constructed.
  gfx::NativeWindow attached_ = nullptr;
  ShellWindowFrameStyle frame_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_HEADLESS_BRIDGES_H_
