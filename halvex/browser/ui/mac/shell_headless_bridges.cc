/*
 * Implements the window's view bridges without drawing anything. The factory fills a ShellMacViews
 * with the bridges, and from then on the setters mainly store the latest value in members, with a
 * few counting calls. Many queries give fixed answers, while the strip height, the save prompt's
 * tab and the overview's shown state are read back from what was stored. Order matters for the
 * save prompt, which is recorded only once SetBrowserView has supplied a widget.
 */
#include "halvex/browser/ui/mac/shell_headless_bridges.h"

#include <memory>

#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "ui/views/view.h"

namespace halvex {

// The delegates are ignored, so these bridges get no way to call them from here. The returned
// struct owns the six bridges.
ShellMacViews CreateHeadlessShellMacViews(const ShellMacViewsDelegates&) {
  ShellMacViews views;
  views.sidebar = std::make_unique<HeadlessSidebarBridge>();
  views.toolbar = std::make_unique<HeadlessToolbarBridge>();
  views.command_bar = std::make_unique<HeadlessCommandBarBridge>();
  views.page_overlay = std::make_unique<HeadlessPageOverlayBridge>();
  views.overview = std::make_unique<HeadlessOverviewBridge>();
  views.window_frame = std::make_unique<HeadlessWindowFrameBridge>();
  return views;
}

// Sidebar.

views::View* HeadlessSidebarBridge::CreateHostView() {
  // A plain empty view, new on every call. No pointer to it is kept here, so the caller must take
  // it over; the same goes for the other host views below.
  return new views::View();
}
void HeadlessSidebarBridge::SetDownloadsDelegate(
    ShellDownloadsDelegate* delegate) {
  downloads_delegate_ = delegate;
}
void HeadlessSidebarBridge::SetNoticesDelegate(ShellNoticesDelegate* delegate) {
  notices_delegate_ = delegate;
}
void HeadlessSidebarBridge::SetPinned(bool pinned) {
  pinned_ = pinned;
}
void HeadlessSidebarBridge::SetHeldOut(bool held_out) {
  held_out_ = held_out;
}
void HeadlessSidebarBridge::SetLibraryCollapsed(bool library, bool tabs) {
  library_collapsed_ = library;
  tabs_collapsed_ = tabs;
}
void HeadlessSidebarBridge::SetSpaceRows(
    const std::vector<ShellSpaceRow>& rows) {
  // Replaces the whole list, so an empty vector clears it; nothing is merged with the earlier
  // rows.
  space_rows_ = rows;
}
void HeadlessSidebarBridge::SetPrivateMode(const ShellPrivateMode& mode) {
  private_mode_ = mode;
}
void HeadlessSidebarBridge::SetEntryRows(const std::vector<ShellRow>& entries,
                                         const std::vector<ShellRow>& tabs) {
  // Both lists are replaced together, so a caller that changes one must pass the other again or
  // lose it.
  entry_rows_ = entries;
  tab_rows_ = tabs;
}
void HeadlessSidebarBridge::SetFavicons(
    const std::map<std::string, gfx::Image>& icons) {
  favicons_ = icons;
}
void HeadlessSidebarBridge::SetNotices(const std::vector<ShellNotice>& notices,
                                       bool expanded) {
  notices_ = notices;
  notices_expanded_ = expanded;
}
void HeadlessSidebarBridge::RevealEntry(const std::string& entry_id) {
  revealed_entry_ = entry_id;
}
void HeadlessSidebarBridge::BeginRenameEntry(const std::string& entry_id) {
  renaming_entry_ = entry_id;
}
bool HeadlessSidebarBridge::ShowConfirmation(const ShellSidebarConfirmation&) {
  return false;  // no window to show a sheet on
}
bool HeadlessSidebarBridge::ShowNewSpaceForm(const ShellSpaceForm&) {
  // Unlike ShowConfirmation above, this answers true, though the form itself is dropped.
  return true;
}
bool HeadlessSidebarBridge::CanPin() {
  return true;
}
bool HeadlessSidebarBridge::HasKeys() {
  return false;
}
std::vector<ShellRow> HeadlessSidebarBridge::GetKeyboardSelection() {
  return {};
}
bool HeadlessSidebarBridge::TakeKeys() {
  return false;  // no list to take the keyboard
}
bool HeadlessSidebarBridge::HitTest(const gfx::Point&) {
  return false;
}

// Toolbar.

views::View* HeadlessToolbarBridge::CreateHostView() {
  return new views::View();
}
void HeadlessToolbarBridge::SetBrowserView(views::Widget* widget) {
  browser_view_ = widget;
}
bool HeadlessToolbarBridge::EnsurePopupBar() {
  // Stays set, as no method here clears it: after the first call GetStripHeight() returns
  // kPopupStripHeight, and further calls change nothing.
  popup_bar_ = true;
  return true;
}
int HeadlessToolbarBridge::GetStripHeight() {
  return popup_bar_ ? kPopupStripHeight : kStripHeight;
}
int HeadlessToolbarBridge::GetPaneBarHeight() {
  return kPaneBarHeight;
}
void HeadlessToolbarBridge::SetStripShown(bool shown) {
  strip_shown_ = shown;
}
void HeadlessToolbarBridge::SetPanes(const std::vector<ShellPaneBar>& panes) {
  panes_ = panes;
  // Counts calls, not changes: sending the same panes twice adds 2.
  ++panes_sent_;
}
void HeadlessToolbarBridge::SetPopupBar(const ShellPopupBar& bar,
                                        const gfx::Image& favicon) {
  popup_bar_record_ = bar;
  popup_favicon_ = favicon;
  ++popup_bars_sent_;
}
bool HeadlessToolbarBridge::ShowSiteInfo(const ShellSiteInfo&,
                                         const gfx::Rect&) {
  // Agrees with CanShowSiteInfo() and IsSiteInfoShownFor(), which are false as well, so a caller
  // sees one consistent answer.
  return false;
}
bool HeadlessToolbarBridge::CanShowSiteInfo() {
  return false;
}
bool HeadlessToolbarBridge::ShowSiteInfoCentered(const ShellSiteInfo&,
                                                 const gfx::Rect&) {
  return false;
}
bool HeadlessToolbarBridge::IsSiteInfoShownFor(int) {
  return false;
}
gfx::Rect HeadlessToolbarBridge::GetActionAnchor(int, int) {
  return gfx::Rect();
}
bool HeadlessToolbarBridge::ShowExtensionInstallConfirm(
    const ShellExtensionConfirm&) {
  return false;
}
void HeadlessToolbarBridge::ShowSavePrompt(const ShellSavePrompt& prompt,
                                           const gfx::Rect&) {
  // With no browser view the prompt is dropped and GetShownSavePromptTab() keeps its earlier
  // answer.
  if (!browser_view_) {
    return;
  }
  // The close calls come first, then the new prompt's tab replaces the old one: after prompts for
  // tabs 3 and 5 only 5 is remembered.
  CloseExtensionsMenu();
  CloseExtensionInstalled();
  CloseSiteInfo();
  save_prompt_tab_ = prompt.tab_id;
}
void HeadlessToolbarBridge::CloseSavePrompt(int tab_id) {
  // A late close for another tab must not clear the current prompt: with tab 5 shown, closing 3
  // does nothing. An empty value equals no id, so closing twice is harmless.
  if (save_prompt_tab_ == tab_id) {
    save_prompt_tab_.reset();
  }
}
std::optional<int> HeadlessToolbarBridge::GetShownSavePromptTab() {
  return save_prompt_tab_;
}
int HeadlessToolbarBridge::HitTest(const gfx::Point&) {
  return 0;
}

// Command bar.

views::View* HeadlessCommandBarBridge::CreateHostView() {
  return new views::View();
}
void HeadlessCommandBarBridge::SetResults(
    const std::vector<ShellCommandResult>&,
    const std::map<std::string, gfx::Image>&) {
  // The results and icons are dropped; just the number of calls is kept, and empty lists count
  // too.
  ++results_sent_;
}
void HeadlessCommandBarBridge::SetCompletion(const std::u16string& typed_text,
                                             const std::u16string& completion) {
  typed_text_ = typed_text;
  completion_ = completion;
}
void HeadlessCommandBarBridge::SetState(int state, const std::u16string& chip) {
  state_ = state;
  chip_ = chip;
}
bool HeadlessCommandBarBridge::IsShown() {
  // False even after SetState() or SetResults(), which is why Dismiss() has nothing to undo.
  return false;
}
void HeadlessCommandBarBridge::Dismiss() {}

void HeadlessCommandBarBridge::SetLeadingInset(int inset) {
  leading_inset_ = inset;
}

void HeadlessCommandBarBridge::SetTrailingInset(int inset) {
  trailing_inset_ = inset;
}

// Page overlay.

views::View* HeadlessPageOverlayBridge::CreateHostView() {
  return new views::View();
}
views::View* HeadlessPageOverlayBridge::CreateBoxHostView() {
  return new views::View();
}
void HeadlessPageOverlayBridge::SetDownloadsDelegate(
    ShellDownloadsDelegate* delegate) {
  downloads_delegate_ = delegate;
}
void HeadlessPageOverlayBridge::SetNoticesDelegate(
    ShellNoticesDelegate* delegate) {
  notices_delegate_ = delegate;
}
void HeadlessPageOverlayBridge::SetStatus(const std::u16string& text) {
  status_ = text;
}
bool HeadlessPageOverlayBridge::ConfirmDownloads(const ShellConfirmRequest&) {
  return false;
}
void HeadlessPageOverlayBridge::SetNotices(
    const std::vector<ShellNotice>& notices,
    bool,
    bool corner_shown) {
  // The unnamed flag is dropped, while the sidebar's SetNotices() stores both of its arguments.
  notices_ = notices;
  notices_corner_shown_ = corner_shown;
}
void HeadlessPageOverlayBridge::SetEmptyState(bool shown, int covered) {
  empty_shown_ = shown;
  empty_covered_ = covered;
}
void HeadlessPageOverlayBridge::SetZoomNotice(const ShellZoomNotice& notice) {
  zoom_notice_ = notice;
}
void HeadlessPageOverlayBridge::SetFindBar(const ShellFindBarState& state) {
  find_bar_ = state;
}
void HeadlessPageOverlayBridge::SetSplitPanes(const ShellSplitPanes& panes) {
  split_panes_ = panes;
}
void HeadlessPageOverlayBridge::SetToast(const ShellToast& toast) {
  toast_ = toast;
}

void HeadlessSidebarBridge::SetNowPlaying(
    const std::vector<ShellNowPlaying>& pages) {
  now_playing_ = pages;
}
void HeadlessSidebarBridge::SetDeviceLayer(const ShellDeviceLayer& layer) {
  device_layer_ = layer;
}

// Overview.

gfx::NativeView HeadlessOverviewBridge::GetNativeView() {
  // There is no native view, so the caller must handle null even while IsShown() answers true.
  return nullptr;
}
void HeadlessOverviewBridge::Show() {
  shown_ = true;
}
void HeadlessOverviewBridge::ShowWithoutKeys() {
  // Same effect as Show(): a difference in keyboard handling leaves no trace in shown_.
  shown_ = true;
}
void HeadlessOverviewBridge::Hide() {
  shown_ = false;
}
bool HeadlessOverviewBridge::IsShown() {
  return shown_;
}

// Window frame.

void HeadlessWindowFrameBridge::Attach(gfx::NativeWindow window) {
  // Just remembers the handle; no method here draws on it or styles it, and a later Attach()
  // replaces it.
  attached_ = window;
}
void HeadlessWindowFrameBridge::SetFrame(const ShellWindowFrameStyle& style) {
  frame_ = style;
}

}  // namespace halvex
