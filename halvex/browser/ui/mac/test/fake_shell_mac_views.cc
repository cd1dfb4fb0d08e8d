/*
 * Builds the six recording bridges a window under test talks to, and gives the test a handle on
 * each. A scoped factory runs MakeFakes, which hands ownership to the caller in ShellMacViews and
 * leaves plain pointers in FakeShellBridges. A call from the window is written to one shared log,
 * so the order across bridges can be checked, then goes on to the headless base class or ends here
 * with its argument kept for the test to read. Setters fix the answers a bridge gives, and stored
 * callbacks let a test re-enter the window mid-call. The log must outlive the bridges, whose
 * destructors still write to it.
 */
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"

#include <memory>
#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_temporary_box.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "ui/views/view.h"

namespace halvex {

namespace {

std::string Bool(bool value) {
  return value ? "true" : "false";
}

// Takes an int, so container sizes passed to it are narrowed: a vector of three rows logs as 3.
std::string Int(int value) {
  return base::NumberToString(value);
}

// The native side lets go of its views: the host is hidden (and so
// touched) while the bridge goes away.
void DetachHost(views::View* host) {
  // The host is null when the window never asked this bridge for one; destruction then touches no
  // view.
  if (host) {
    host->SetVisible(false);
  }
}

// The log and the record are bound when the factory is installed; the delegates arrive with each
// run.
ShellMacViews MakeFakes(ShellCallLog* log,
                        FakeShellBridges* made,
                        const ShellMacViewsDelegates& delegates) {
  // Logged before any bridge exists, so it precedes every entry the new bridges write.
  log->Add("CreateShellMacViews");
  ShellMacViews views;
  auto sidebar = std::make_unique<FakeSidebarBridge>(log);
  // The toolbar alone gets its delegate at construction, because AnswerSavePrompt reports through
  // it.
  auto toolbar = std::make_unique<FakeToolbarBridge>(log, delegates.toolbar);
  auto command_bar = std::make_unique<FakeCommandBarBridge>(log);
  auto page_overlay = std::make_unique<FakePageOverlayBridge>(log);
  auto overview = std::make_unique<FakeOverviewBridge>(log);
  auto window_frame = std::make_unique<FakeWindowFrameBridge>(log);
  // Each run overwrites the record, so after a second window is built the first window's bridges
  // can no longer be reached through it.
  made->delegates = delegates;
  // The plain pointers must be taken before the moves below, which leave these locals null. Moving
  // a unique_ptr does not move the bridge, so the addresses stay right, but nothing resets them
  // when the owner destroys the bridges: read them only while the window holds its views.
  made->sidebar = sidebar.get();
  made->toolbar = toolbar.get();
  made->command_bar = command_bar.get();
  made->page_overlay = page_overlay.get();
  made->overview = overview.get();
  made->window_frame = window_frame.get();
  // Counts runs of the factory, not bridges: two windows give 2, though twelve bridges were built.
  made->made++;
  views.sidebar = std::move(sidebar);
  views.toolbar = std::move(toolbar);
  views.command_bar = std::move(command_bar);
  views.page_overlay = std::move(page_overlay);
  views.overview = std::move(overview);
  views.window_frame = std::move(window_frame);
  return views;
}

}  // namespace

// Both pointers are held unowned by the callback, so they must stay valid for as long as the
// factory can run.
ScopedFakeShellMacViews::ScopedFakeShellMacViews(ShellCallLog* log,
                                                 FakeShellBridges* made)
    : factory_(base::BindRepeating(&MakeFakes, log, made)) {}

ScopedFakeShellMacViews::~ScopedFakeShellMacViews() = default;

// Sidebar.

FakeSidebarBridge::FakeSidebarBridge(ShellCallLog* log) : log_(log) {}
// The body runs before the headless base is torn down. The entry follows the touch of the host,
// and its place in the log shows when this bridge went relative to the others.
FakeSidebarBridge::~FakeSidebarBridge() {
  DetachHost(host_);
  log_->Add("~sidebar");
}
views::View* FakeSidebarBridge::CreateHostView() {
  log_->Add("sidebar.CreateHostView");
  // Kept as a plain pointer for the destructor and host(). A second call would replace it, and
  // only the newer view would be touched at the end.
  host_ = HeadlessSidebarBridge::CreateHostView();
  return host_;
}
// The record stays here and is not passed to the headless base; downloads() reads it back. Two
// started downloads from one origin log as "sidebar.SetDownloads(2, 1)".
void FakeSidebarBridge::SetDownloads(const ShellDownloads& downloads) {
  log_->Add("sidebar.SetDownloads(" + Int(downloads.started) + ", " +
            Int(static_cast<int>(downloads.origins.size())) + ")");
  downloads_ = downloads;
}
void FakeSidebarBridge::SetDownloadsDelegate(ShellDownloadsDelegate* delegate) {
  // Pointers are logged as a word because an address would differ from run to run. The std::string
  // wrapper is needed since two character pointers cannot be added.
  log_->Add(std::string("sidebar.SetDownloadsDelegate(") +
            (delegate ? "delegate" : "null") + ")");
  HeadlessSidebarBridge::SetDownloadsDelegate(delegate);
}
void FakeSidebarBridge::SetNoticesDelegate(ShellNoticesDelegate* delegate) {
  log_->Add(std::string("sidebar.SetNoticesDelegate(") +
            (delegate ? "delegate" : "null") + ")");
  HeadlessSidebarBridge::SetNoticesDelegate(delegate);
}
void FakeSidebarBridge::SetPinned(bool pinned) {
  log_->Add("sidebar.SetPinned(" + Bool(pinned) + ")");
  HeadlessSidebarBridge::SetPinned(pinned);
}
void FakeSidebarBridge::SetLibraryCollapsed(bool library, bool tabs) {
  log_->Add("sidebar.SetLibraryCollapsed(" + Bool(library) + ", " + Bool(tabs) +
            ")");
  HeadlessSidebarBridge::SetLibraryCollapsed(library, tabs);
}
void FakeSidebarBridge::SetSpaceRows(const std::vector<ShellSpaceRow>& rows) {
  log_->Add("sidebar.SetSpaceRows(" + Int(rows.size()) + ")");
  HeadlessSidebarBridge::SetSpaceRows(rows);
}
void FakeSidebarBridge::SetEntryRows(const std::vector<ShellRow>& entries,
                                     const std::vector<ShellRow>& tabs) {
  log_->Add("sidebar.SetEntryRows(" + Int(entries.size()) + ", " +
            Int(tabs.size()) + ")");
  HeadlessSidebarBridge::SetEntryRows(entries, tabs);
  // Runs after the base has the new rows, so a callback that re-enters the bridge finds them in
  // place. An unset callback must be skipped, as running a null one crashes.
  if (on_entry_rows_) {
    on_entry_rows_.Run();
  }
}
void FakeSidebarBridge::SetNotices(const std::vector<ShellNotice>& notices,
                                   bool expanded) {
  log_->Add("sidebar.SetNotices(" + Int(notices.size()) + ", " +
            Bool(expanded) + ")");
  HeadlessSidebarBridge::SetNotices(notices, expanded);
}
// Does not reach the headless base and leaves the rows set by set_keyboard_selection alone, so
// GetKeyboardSelection still answers them afterwards.
void FakeSidebarBridge::ClearSelection() {
  log_->Add("sidebar.ClearSelection");
  if (on_clear_selection_) {
    on_clear_selection_.Run();
  }
}
void FakeSidebarBridge::ShowEntryEditor(const std::string& entry_id) {
  log_->Add("sidebar.ShowEntryEditor(" + entry_id + ")");
}
void FakeSidebarBridge::RevealEntry(const std::string& entry_id) {
  log_->Add("sidebar.RevealEntry(" + entry_id + ")");
  HeadlessSidebarBridge::RevealEntry(entry_id);
}
void FakeSidebarBridge::BeginRenameEntry(const std::string& entry_id) {
  log_->Add("sidebar.BeginRenameEntry(" + entry_id + ")");
  HeadlessSidebarBridge::BeginRenameEntry(entry_id);
}
void FakeSidebarBridge::SetNowPlaying(
    const std::vector<ShellNowPlaying>& pages) {
  // Counts every call, including one with an empty or unchanged list, so a test can tell a
  // repeated send from none.
  ++now_playing_sent_;
  log_->Add("sidebar.SetNowPlaying(" + Int(pages.size()) + ")");
  HeadlessSidebarBridge::SetNowPlaying(pages);
}
void FakeSidebarBridge::SetDeviceLayer(const ShellDeviceLayer& layer) {
  ++device_layers_sent_;
  log_->Add("sidebar.SetDeviceLayer(" + Int(layer.rows.size()) + ")");
  HeadlessSidebarBridge::SetDeviceLayer(layer);
}
// The answer is the one set beforehand, and the question is kept even when that answer is false.
// The headless base is not asked.
bool FakeSidebarBridge::ShowConfirmation(
    const ShellSidebarConfirmation& question) {
  log_->Add("sidebar.ShowConfirmation(" + Int(question.id) + ", " +
            base::UTF16ToUTF8(question.title) + ")");
  last_confirmation_ = question;
  return confirmation_shown_;
}

void FakeSidebarBridge::ShowDownloadsList() {
  log_->Add("sidebar.ShowDownloadsList");
}

// Works as ShowConfirmation does: the form is kept whatever the answer, which comes from
// set_space_form_shown.
bool FakeSidebarBridge::ShowNewSpaceForm(const ShellSpaceForm& form) {
  log_->Add("sidebar.ShowNewSpaceForm(" + form.id + ", " +
            base::UTF16ToUTF8(form.name) + ")");
  last_space_form_ = form;
  return space_form_shown_;
}

// Toolbar.

FakeToolbarBridge::FakeToolbarBridge(ShellCallLog* log,
                                     ShellToolbarDelegate* delegate)
    : log_(log), delegate_(delegate) {}
FakeToolbarBridge::~FakeToolbarBridge() {
  DetachHost(host_);
  log_->Add("~toolbar");
}
views::View* FakeToolbarBridge::CreateHostView() {
  log_->Add("toolbar.CreateHostView");
  host_ = HeadlessToolbarBridge::CreateHostView();
  return host_;
}
void FakeToolbarBridge::SetBrowserView(views::Widget* widget) {
  log_->Add(std::string("toolbar.SetBrowserView(") +
            (widget ? "widget" : "null") + ")");
  HeadlessToolbarBridge::SetBrowserView(widget);
}
bool FakeToolbarBridge::EnsurePopupBar() {
  log_->Add("toolbar.EnsurePopupBar");
  // With the popup bar switched off the base is not called at all, yet the attempt is already in
  // the log.
  return has_popup_bar_ && HeadlessToolbarBridge::EnsurePopupBar();
}
void FakeToolbarBridge::SetStripShown(bool shown) {
  log_->Add("toolbar.SetStripShown(" + Bool(shown) + ")");
  HeadlessToolbarBridge::SetStripShown(shown);
}
bool FakeToolbarBridge::ShowSiteInfo(const ShellSiteInfo& info,
                                     const gfx::Rect& anchor) {
  log_->Add("toolbar.ShowSiteInfo(" + base::NumberToString(info.tab_id) + ")");
  // A refusal leaves the record and rectangle of an earlier showing untouched, so check the
  // returned value before reading them.
  if (!can_show_site_info_) {
    return false;
  }
  // site_info() dereferences this pointer, which is null until a first accepted showing or an
  // update; call it only after one of those.
  site_info_ = std::make_unique<ShellSiteInfo>(info);
  site_info_rect_ = anchor;
  return true;
}

// Replaces the record without looking at can_show_site_info_, and leaves the rectangle as the last
// showing set it.
void FakeToolbarBridge::UpdateSiteInfo(const ShellSiteInfo& info) {
  log_->Add("toolbar.UpdateSiteInfo(" + base::NumberToString(info.tab_id) +
            ")");
  site_info_ = std::make_unique<ShellSiteInfo>(info);
}

// Shares its record and rectangle with ShowSiteInfo; the log entry is what tells the two kinds of
// showing apart.
bool FakeToolbarBridge::ShowSiteInfoCentered(const ShellSiteInfo& info,
                                             const gfx::Rect& page_area) {
  log_->Add("toolbar.ShowSiteInfoCentered(" +
            base::NumberToString(info.tab_id) + ")");
  if (!can_show_site_info_) {
    return false;
  }
  site_info_ = std::make_unique<ShellSiteInfo>(info);
  site_info_rect_ = page_area;
  return true;
}

void FakeToolbarBridge::CloseSiteInfoCentered() {
  log_->Add("toolbar.CloseSiteInfoCentered");
}

// Closing is only logged. The record and rectangle remain, so a test can still read what the panel
// held.
void FakeToolbarBridge::CloseSiteInfo() {
  log_->Add("toolbar.CloseSiteInfo");
}
bool FakeToolbarBridge::TakeKeys(int tab_id) {
  log_->Add("toolbar.TakeKeys(" + Int(tab_id) + ")");
  // The set starts empty, so requests are refused until a test fills it. With {3}, TakeKeys(3)
  // makes GetKeysTab answer 3; a following TakeKeys(5) returns false and leaves it at 3.
  if (!takes_keys_for_.contains(tab_id)) {
    return false;
  }
  keys_tab_ = tab_id;
  return true;
}
// The call must reach the headless base, since AnswerSavePrompt asks the base which tab's prompt
// is up.
void FakeToolbarBridge::ShowSavePrompt(const ShellSavePrompt& prompt,
                                       const gfx::Rect& anchor) {
  // The panels it closes first are logged before it.
  HeadlessToolbarBridge::ShowSavePrompt(prompt, anchor);
  log_->Add("toolbar.ShowSavePrompt(" + Int(prompt.tab_id) + ", " +
            Int(prompt.kind) + ")");
}
void FakeToolbarBridge::ShowExtensionsMenu(int tab_id) {
  log_->Add("toolbar.ShowExtensionsMenu(" + base::NumberToString(tab_id) + ")");
}
void FakeToolbarBridge::RefreshExtensionsMenu() {
  log_->Add("toolbar.RefreshExtensionsMenu");
}
void FakeToolbarBridge::CloseExtensionsMenu() {
  log_->Add("toolbar.CloseExtensionsMenu");
}
void FakeToolbarBridge::ShowExtensionInstalled(
    const ShellExtensionInstalledInfo& info) {
  log_->Add("toolbar.ShowExtensionInstalled(" + base::UTF16ToUTF8(info.title) +
            ")");
}
bool FakeToolbarBridge::ShowExtensionInstallConfirm(
    const ShellExtensionConfirm& info) {
  log_->Add("toolbar.ShowExtensionInstallConfirm(" +
            base::UTF16ToUTF8(info.title) + ")");
  // True once CreateHostView has stored a view; SetBrowserView plays no part in it.
  return host_ != nullptr;
}
// Plays the user, so it writes no entry itself: the close below names the base class and bypasses
// the logging override, keeping "toolbar.CloseSavePrompt" for closes asked for by the window. The
// tab id is copied first because the prompt is gone by the time the delegate hears of it. With a
// null delegate the prompt still closes and the result is true.
bool FakeToolbarBridge::AnswerSavePrompt(int answer, int row) {
  const std::optional<int> tab_id = GetShownSavePromptTab();
  if (!tab_id) {
    return false;
  }
  // The panel closes, then reports.
  HeadlessToolbarBridge::CloseSavePrompt(*tab_id);
  if (delegate_) {
    delegate_->OnSavePromptAnswered(*tab_id, answer, row);
  }
  return true;
}
void FakeToolbarBridge::CloseSavePrompt(int tab_id) {
  log_->Add("toolbar.CloseSavePrompt(" + Int(tab_id) + ")");
  HeadlessToolbarBridge::CloseSavePrompt(tab_id);
}

// Command bar.

FakeCommandBarBridge::FakeCommandBarBridge(ShellCallLog* log) : log_(log) {}
FakeCommandBarBridge::~FakeCommandBarBridge() {
  DetachHost(host_);
  log_->Add("~command_bar");
}
views::View* FakeCommandBarBridge::CreateHostView() {
  log_->Add("command_bar.CreateHostView");
  host_ = HeadlessCommandBarBridge::CreateHostView();
  return host_;
}
void FakeCommandBarBridge::SetResults(
    const std::vector<ShellCommandResult>& results,
    const std::map<std::string, gfx::Image>& favicons) {
  // Neither the results nor their number is logged; a test sees only that they were sent, and
  // when.
  log_->Add("command_bar.SetResults");
  HeadlessCommandBarBridge::SetResults(results, favicons);
}
void FakeCommandBarBridge::SetCompletion(const std::u16string& typed_text,
                                         const std::u16string& completion) {
  log_->Add("command_bar.SetCompletion(" + base::UTF16ToUTF8(typed_text) +
            ", " + base::UTF16ToUTF8(completion) + ")");
  HeadlessCommandBarBridge::SetCompletion(typed_text, completion);
}
void FakeCommandBarBridge::SetState(int state, const std::u16string& chip) {
  log_->Add("command_bar.SetState(" + Int(state) + ", " +
            base::UTF16ToUTF8(chip) + ")");
  HeadlessCommandBarBridge::SetState(state, chip);
}
// Handled here without the base, since IsShown answers from shown_. The tip of an earlier showing
// is dropped, so SetTip must come after Show to last. The text survives only in the log.
void FakeCommandBarBridge::Show(int mode, const std::u16string& text) {
  log_->Add("command_bar.Show(" + Int(mode) + ", " + base::UTF16ToUTF8(text) +
            ")");
  shown_ = true;
  shown_mode_ = mode;
  tip_.clear();
}
void FakeCommandBarBridge::SetTip(const std::u16string& tip) {
  // The wording is left out of the log and read through tip().
  log_->Add("command_bar.SetTip");
  tip_ = tip;
}
void FakeCommandBarBridge::Dismiss() {
  log_->Add("command_bar.Dismiss");
  // The mode and tip stay until the next Show, so shown_mode() tells how the bar was last opened,
  // or -1 if it never was.
  shown_ = false;
}

// Page overlay.

FakePageOverlayBridge::FakePageOverlayBridge(ShellCallLog* log)
    : log_(log), last_box_(std::make_unique<ShellTemporaryBox>()) {}
FakePageOverlayBridge::~FakePageOverlayBridge() {
  // The page host and the box host are separate views made by separate calls, so either may be
  // null here.
  DetachHost(host_);
  DetachHost(box_host_);
  log_->Add("~page_overlay");
}
views::View* FakePageOverlayBridge::CreateHostView() {
  log_->Add("page_overlay.CreateHostView");
  host_ = HeadlessPageOverlayBridge::CreateHostView();
  return host_;
}
views::View* FakePageOverlayBridge::CreateBoxHostView() {
  log_->Add("page_overlay.CreateBoxHostView");
  box_host_ = HeadlessPageOverlayBridge::CreateBoxHostView();
  return box_host_;
}
void FakePageOverlayBridge::SetDownloadsDelegate(
    ShellDownloadsDelegate* delegate) {
  log_->Add(std::string("page_overlay.SetDownloadsDelegate(") +
            (delegate ? "delegate" : "null") + ")");
  HeadlessPageOverlayBridge::SetDownloadsDelegate(delegate);
}
void FakePageOverlayBridge::SetNoticesDelegate(ShellNoticesDelegate* delegate) {
  log_->Add(std::string("page_overlay.SetNoticesDelegate(") +
            (delegate ? "delegate" : "null") + ")");
  HeadlessPageOverlayBridge::SetNoticesDelegate(delegate);
}
void FakePageOverlayBridge::SetStatus(const std::u16string& text) {
  log_->Add("page_overlay.SetStatus(" + base::UTF16ToUTF8(text) + ")");
  HeadlessPageOverlayBridge::SetStatus(text);
}
void FakePageOverlayBridge::SetNotices(const std::vector<ShellNotice>& notices,
                                       bool expanded,
                                       bool corner_shown) {
  log_->Add("page_overlay.SetNotices(" + Int(notices.size()) + ", " +
            Bool(expanded) + ", " + Bool(corner_shown) + ")");
  HeadlessPageOverlayBridge::SetNotices(notices, expanded, corner_shown);
}
void FakePageOverlayBridge::SetDownloads(const ShellDownloads& downloads) {
  log_->Add("page_overlay.SetDownloads(" + Int(downloads.started) + ", " +
            Int(static_cast<int>(downloads.origins.size())) + ")");
  // Kept for downloads() and not forwarded, as in the sidebar bridge.
  downloads_ = downloads;
}
void FakePageOverlayBridge::SetEmptyState(bool shown, int covered) {
  log_->Add("page_overlay.SetEmptyState(" + Bool(shown) + ", " + Int(covered) +
            ")");
  HeadlessPageOverlayBridge::SetEmptyState(shown, covered);
}
void FakePageOverlayBridge::SetZoomNotice(const ShellZoomNotice& notice) {
  // Serial 4 on tab 7 at 125 percent, not the default, logs as "page_overlay.SetZoomNotice(4, 7,
  // 125, false)".
  log_->Add("page_overlay.SetZoomNotice(" + Int(notice.serial) + ", " +
            Int(notice.tab_id) + ", " + Int(notice.percent) + ", " +
            Bool(notice.is_default) + ")");
  HeadlessPageOverlayBridge::SetZoomNotice(notice);
}
void FakePageOverlayBridge::SetFindBar(const ShellFindBarState& state) {
  log_->Add("page_overlay.SetFindBar(" + Bool(state.shown) + ", " +
            Bool(state.folded) + ")");
  HeadlessPageOverlayBridge::SetFindBar(state);
}
void FakePageOverlayBridge::SetToast(const ShellToast& toast) {
  log_->Add("page_overlay.SetToast(" + Int(toast.serial) + ")");
  ++toasts_sent_;
  HeadlessPageOverlayBridge::SetToast(toast);
}
void FakePageOverlayBridge::SetBox(const ShellTemporaryBox& box) {
  // Stored and counted before the callback runs, so a callback that reads last_box() or
  // boxes_sent() sees this box included. The constructor put a default box here, which makes
  // last_box() readable before the first send.
  last_box_ = std::make_unique<ShellTemporaryBox>(box);
  ++boxes_sent_;
  if (on_box_) {
    on_box_.Run();
  }
}
void FakePageOverlayBridge::SetDownloadButtonShown(bool shown) {
  log_->Add(std::string("page_overlay.SetDownloadButtonShown(") +
            (shown ? "true" : "false") + ")");
}
bool FakePageOverlayBridge::ConfirmDownloads(
    const ShellConfirmRequest& request) {
  log_->Add("page_overlay.ConfirmDownloads(" +
            base::UTF16ToUTF8(request.title) + ")");
  // Kept even when the set answer is false, so a test can inspect a request that was turned down.
  last_confirm_ = request;
  return confirm_shown_;
}

void FakePageOverlayBridge::ShowDownloads() {
  log_->Add("page_overlay.ShowDownloads");
}

// Overview.

FakeOverviewBridge::FakeOverviewBridge(ShellCallLog* log) : log_(log) {}
FakeOverviewBridge::~FakeOverviewBridge() {
  log_->Add("~overview");
}
gfx::NativeView FakeOverviewBridge::GetNativeView() {
  log_->Add("overview.GetNativeView");
  // The view is a member of this bridge, so the address is good only while the bridge lives;
  // whoever hosts it must let go first.
  return has_native_view_ ? &native_view_ : nullptr;
}
// Only logged, unlike Hide, which also reaches the headless base.
void FakeOverviewBridge::Layout(gfx::NativeWindow window) {
  log_->Add(std::string("overview.Layout(") + (window ? "window" : "null") +
            ")");
}
void FakeOverviewBridge::Hide() {
  log_->Add("overview.Hide");
  HeadlessOverviewBridge::Hide();
}

// Window frame.

FakeWindowFrameBridge::FakeWindowFrameBridge(ShellCallLog* log) : log_(log) {}
FakeWindowFrameBridge::~FakeWindowFrameBridge() {
  log_->Add("~window_frame");
}
void FakeWindowFrameBridge::Attach(gfx::NativeWindow window) {
  log_->Add(std::string("window_frame.Attach(") + (window ? "window" : "null") +
            ")");
  // A null window is passed on as well, after being logged as "null".
  HeadlessWindowFrameBridge::Attach(window);
}
void FakeWindowFrameBridge::SetFrame(const ShellWindowFrameStyle& style) {
  // An enabled frame of style 1 and width 2 for a space named Work logs as
  // "window_frame.SetFrame(true, 1, 2, Work)".
  log_->Add("window_frame.SetFrame(" + Bool(style.enabled) + ", " +
            Int(style.style) + ", " + Int(style.width) + ", " +
            base::UTF16ToUTF8(style.space_name) + ")");
  HeadlessWindowFrameBridge::SetFrame(style);
}

}  // namespace halvex

namespace halvex {

bool FakeSidebarBridge::TakeKeys() {
  log_->Add("sidebar.TakeKeys");
  // Accepting makes HasKeys answer true from then on. Refusing does not clear it, and no other
  // bridge's TakeKeys does either, so a test that moves the keyboard away must call
  // set_has_keys(false).
  if (takes_keys_) {
    has_keys_ = true;
  }
  return takes_keys_;
}

bool FakePageOverlayBridge::TakeKeys(int region) {
  log_->Add("overlay.TakeKeys(" + Int(region) + ")");
  // Regions are refused until set_takes_keys_for names them, and a refusal keeps the current
  // region, which is -1 at the start.
  if (!takes_keys_for_.contains(region)) {
    return false;
  }
  key_region_ = region;
  return true;
}

}  // namespace halvex
