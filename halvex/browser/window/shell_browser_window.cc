/*
 * Lets a Browser live in a ShellWindow, which can hold several. A hosted browser has one adapter,
 * which answers the browser's window calls, largely by passing them to the shell window.
 * CreateShellBrowserWindow gathers facts, has ChooseShellPlacement pick a window and makes the
 * adapter, which takes over the browser, registers it in Adapters and joins the window. Requests
 * such as editing the address or refreshing the toolbar take effect only for the window's active
 * adapter. Close either starts the close of the whole window or retires this browser alone, and
 * then the adapter deletes itself.
 */
#include "halvex/browser/window/shell_browser_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/ui/accelerator_table.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/unload_controller.h"
#include "components/input/native_web_keyboard_event.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_downloads_quit.h"
#include "halvex/browser/window/shell_exclusive_access_context.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_find_bar.h"
#include "halvex/browser/window/shell_location_bar.h"
#include "halvex/browser/window/shell_private_space.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_side_panel_ui.h"
#include "halvex/browser/window/shell_toast_hook.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "halvex/browser/window/shell_window_views.h"

namespace halvex {

namespace {

// The map owns nothing. An adapter's constructor adds its entry, and Unregister takes it out
// before the browser is destroyed, so that no key outlives its browser.
std::map<const Browser*, ShellBrowserWindow*>& Adapters() {
  static base::NoDestructor<std::map<const Browser*, ShellBrowserWindow*>>
      adapters;
  return *adapters;
}

// Empty unless a test sets it. A factory set here is used whether or not the shell windows were
// started.
ShellBrowserWindowFactory& FactoryForTesting() {
  static base::NoDestructor<ShellBrowserWindowFactory> factory;
  return *factory;
}

bool& ShellBrowserWindowsStartedFlag() {
  static bool started = false;
  return started;
}

// A type that is not listed gives kNotHosted, for which CreateShellBrowserWindow returns null.
ShellBrowserKind ClassifyShellBrowser(const Browser& browser) {
  switch (browser.type()) {
    case Browser::TYPE_NORMAL:
      return ShellBrowserKind::kMain;
    case Browser::TYPE_POPUP:
    // The stand-in has no web-app controllers: every app popup qualifies.
    case Browser::TYPE_APP_POPUP:
      return ShellBrowserKind::kPopup;
    default:
      return ShellBrowserKind::kNotHosted;
  }
}

// The facts of the shell windows open now, and, for a main browser, the
// pending target, which it consumes.
ShellPlacementFacts GatherPlacementFacts(const Browser& browser) {
  ShellPlacementFacts facts;
  facts.kind = ClassifyShellBrowser(browser);
  // This return comes before the pending target is taken. Otherwise a popup opened in between
  // would use up the target meant for the next main browser.
  if (facts.kind != ShellBrowserKind::kMain) {
    return facts;
  }
  PendingBrowserTarget pending = TakePendingBrowserTarget();
  facts.pending_window = pending.window.get();
  facts.new_window_wanted = pending.new_window;
  facts.pending_space_id = std::move(pending.space_id);
  facts.is_private = IsPrivateBrowser(&browser);
  facts.restoring_key = RestoringWindowKey();
  if (!facts.restoring_key.empty()) {
    facts.restoring_window = ShellWindow::FindByKey(facts.restoring_key);
  }
  facts.last_active = ShellWindow::GetLastActive();
  return facts;
}

}  // namespace

// static
ShellBrowserWindow* ShellBrowserWindow::FromBrowser(const Browser* browser) {
  if (!browser) {
    return nullptr;
  }
  auto it = Adapters().find(browser);
  return it == Adapters().end() ? nullptr : it->second;
}

// Only registers the browser; the constructor below builds on this one and adds the window and the
// parts. Several methods check shell_window_ because an adapter made by this constructor alone has
// none.
ShellBrowserWindow::ShellBrowserWindow(Browser* browser) : browser_(browser) {
  CHECK(browser_);
  CHECK(Adapters().emplace(browser_, this).second)
      << "a browser has one shell window adapter";
}

ShellBrowserWindow::ShellBrowserWindow(std::unique_ptr<Browser> browser,
                                       ShellWindow* shell_window,
                                       const std::string& space_id)
    : ShellBrowserWindow(browser.get()) {
  shell_window_ = shell_window;
  CHECK(shell_window_);
  owned_browser_ = std::move(browser);
  // Unretained fits here because the adapter owns the bubble and drops it in its own destructor.
  status_bubble_ = std::make_unique<ShellStatusBubble>(base::BindRepeating(
      &ShellBrowserWindow::OnStatusText, base::Unretained(this)));
  space_id_ = space_id;
  // The window takes the adapter in before the adapter makes its parts.
  shell_window_->AddBrowserWindow(this);
  location_bar_ = std::make_unique<ShellLocationBar>(
      browser_, static_cast<views::View*>(shell_window_->action_anchor()));
  exclusive_access_context_ = std::make_unique<ShellExclusiveAccessContext>(
      browser_->profile(), browser_, browser_->tab_strip_model(),
      shell_window_->widget(), this, shell_window_->toasts().GetWeakPtr());
  toast_hook_ = std::make_unique<ShellToastHook>(
      browser_->GetToastController(), shell_window_->toasts().GetWeakPtr());
  autofill_bubbles_ =
      std::make_unique<ShellAutofillBubbles>(browser_, shell_window_);
  FillAcceleratorTable();
}

ShellWindow* ShellBrowserWindow::GetShellWindow() const {
  return shell_window_;
}

ShellExtensionsWindow* ShellBrowserWindow::GetExtensionsWindow() const {
  return shell_window_;
}

ShellToastHook* ShellBrowserWindow::GetToastHook() {
  return toast_hook_.get();
}

bool ShellBrowserWindow::IsInPopupWindow() const {
  return shell_window_ && shell_window_->is_popup();
}

// The order matters. Parts that were given the browser or the shell window go while both still
// exist, then the window forgets the adapter, and the browser goes last. Unregister comes just
// before that, so FromBrowser already returns null while the browser is being destroyed.
ShellBrowserWindow::~ShellBrowserWindow() {
  autofill_bubbles_.reset();
  devtools_ui_controller_.reset();
  extensions_toolbar_.reset();
  // The browser's find-bar controller outlives the adapter by a moment.
  if (find_bar_) {
    find_bar_->ClearOwner();
  }
  side_panel_ui_.reset();
  location_bar_.reset();
  exclusive_access_context_.reset();
  // A toast of the browser still shown goes with it.
  toast_hook_.reset();
  if (shell_window_) {
    shell_window_->RemoveBrowserWindow(this);
  }
  accelerator_table_.clear();
  status_bubble_.reset();
  Unregister();
  owned_browser_.reset();
}

void ShellBrowserWindow::OnStatusText(const std::u16string& text) {
  shell_window_->SetStatusText(this, text);
}

void ShellBrowserWindow::FillAcceleratorTable() {
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    // A command left out here is unknown to the key lookups below, so its keys come back as not
    // handled.
    if (IsUnsupportedBrowserCommand(mapping.command_id)) {
      continue;
    }
    accelerator_table_.emplace(
        ui::Accelerator(mapping.keycode, mapping.modifiers),
        mapping.command_id);
  }
}

bool ShellBrowserWindow::GetAcceleratorForCommandId(
    int command_id,
    ui::Accelerator* accelerator) const {
  // A key from the Mac menu wins over the table. When the table has several keys for one command,
  // the first in its order is reported.
  if (LookUpMacMenuAccelerator(command_id, accelerator)) {
    return true;
  }
  auto it = std::find_if(
      accelerator_table_.begin(), accelerator_table_.end(),
      [command_id](const auto& entry) { return entry.second == command_id; });
  if (it == accelerator_table_.end()) {
    return false;
  }
  *accelerator = it->first;
  return true;
}

// False both for an unknown key and for a command that the window did not run, so the caller can
// pass the key on.
bool ShellBrowserWindow::HandleAccelerator(const ui::Accelerator& accelerator) {
  auto it = accelerator_table_.find(accelerator);
  return it != accelerator_table_.end() && shell_window_ &&
         shell_window_->RunAcceleratorCommand(this, it->second);
}

// Decides about a key before the page sees it. A reserved command runs right away. Another known
// shortcut returns NOT_HANDLED_IS_SHORTCUT, which gives the page the first chance at it; if the
// page leaves the key unused, the command can still run through HandleAccelerator.
content::KeyboardEventProcessingResult ShellBrowserWindow::PreHandleAccelerator(
    const input::NativeWebKeyboardEvent& event) {
  using Result = content::KeyboardEventProcessingResult;
  if (event.GetType() != input::NativeWebKeyboardEvent::Type::kRawKeyDown) {
    return Result::NOT_HANDLED;
  }
  auto it = accelerator_table_.find(
      input::GetAcceleratorFromNativeWebKeyboardEvent(event));
  if (it == accelerator_table_.end()) {
    return Result::NOT_HANDLED;
  }
  chrome::BrowserCommandController* commands = browser_->command_controller();
  // Without a command controller no command counts as reserved, so the key goes to the page first.
  if (!commands || !commands->IsReservedCommandOrKey(it->second, event)) {
    return Result::NOT_HANDLED_IS_SHORTCUT;
  }
  return shell_window_ && shell_window_->RunAcceleratorCommand(this, it->second)
             ? Result::HANDLED
             : Result::NOT_HANDLED;
}

bool ShellBrowserWindow::HandleAccelerator(
    const input::NativeWebKeyboardEvent& event) {
  // Only the raw key-down is matched. The character and key-up events of the same press would
  // otherwise run the command again.
  return event.GetType() == input::NativeWebKeyboardEvent::Type::kRawKeyDown &&
         HandleAccelerator(
             input::GetAcceleratorFromNativeWebKeyboardEvent(event));
}

content::KeyboardEventProcessingResult
ShellBrowserWindow::PreHandleKeyboardEvent(
    const input::NativeWebKeyboardEvent& event) {
  if (!shell_window_) {
    return content::KeyboardEventProcessingResult::NOT_HANDLED;
  }
  return shell_window_->PreHandleKeyboardEvent(this, event);
}

bool ShellBrowserWindow::HandleKeyboardEvent(
    const input::NativeWebKeyboardEvent& event) {
  return shell_window_ && shell_window_->HandleKeyboardEvent(this, event);
}

ui::AcceleratorProvider* ShellBrowserWindow::GetAcceleratorProvider() {
  return this;
}

bool ShellBrowserWindow::GetAccelerator(int command_id,
                                        ui::Accelerator* accelerator) const {
  return GetAcceleratorForCommandId(command_id, accelerator);
}

web_modal::WebContentsModalDialogHost*
ShellBrowserWindow::GetWebContentsModalDialogHost() {
  return shell_window_ ? shell_window_->GetModalDialogHost() : nullptr;
}

bool ShellBrowserWindow::IsActiveInShellWindow() const {
  return shell_window_ && shell_window_->active_browser_window() == this;
}

// Show and ShowInactive call this each time, before the window activates the browser. A part is
// made on the first call and kept; the extension shortcuts are refreshed only when the toolbar is
// new. It needs a shell window.
void ShellBrowserWindow::MakeLazyParts() {
  if (!side_panel_ui_) {
    side_panel_ui_ = std::make_unique<ShellSidePanelUI>(browser_);
  }
  if (!extensions_toolbar_) {
    extensions_toolbar_ = std::make_unique<ShellExtensionsToolbar>(this);
    shell_window_->UpdateExtensionShortcuts();
  }
  if (!devtools_ui_controller_) {
    devtools_ui_controller_ =
        std::make_unique<DevtoolsUIController>(browser_, this);
  }
}

bool ShellBrowserWindow::UpdateDevtoolsForContents(
    content::WebContents* contents,
    int update_contents) {
  return shell_window_ &&
         shell_window_->UpdateDockForContents(contents, update_contents != 0);
}

// Nothing to do, because the adapter owns the controller and resets it in its destructor.
void ShellBrowserWindow::OnDevtoolsUIControllerDestroying() {}

void ShellBrowserWindow::Show() {
  MakeLazyParts();
  shell_window_->ActivateBrowser(this, /*show_active=*/true);
}

void ShellBrowserWindow::ShowInactive() {
  MakeLazyParts();
  shell_window_->ActivateBrowser(this, /*show_active=*/false);
}

// The last browser of a window hands the close to the widget, unless it is leaving that window.
// Otherwise only this browser closes, possibly in two rounds: a true result from TryToCloseWindow
// means that pages are still being asked, and the method returns. When they agree, OnCloseAnswered
// posts a second Close, which goes through once there is nothing left to ask. A browser that is
// leaving its window skips the question.
void ShellBrowserWindow::Close() {
  // Closing the tabs below can lead back to this method. Without the guard the nested call would
  // go on to delete the adapter a second time.
  if (closing_) {
    return;
  }
  if (shell_window_->browser_windows().size() < 2 &&
      !shell_window_->IsLeavingBrowserWindow(this)) {
    // The window's own close flow asks and closes its browsers.
    shell_window_->widget()->Close();
    return;
  }
  // Only this browser closes, once its pages that ask before they unload
  // agreed (a browser a merge retires has none left); the window lets it go
  // when it is destroyed.
  if (!shell_window_->IsLeavingBrowserWindow(this) &&
      browser_->unload_controller()->TryToCloseWindow(
          /*skip_beforeunload=*/false,
          base::BindRepeating(&ShellBrowserWindow::OnCloseAnswered,
                              weak_factory_.GetWeakPtr()))) {
    return;
  }
  closing_ = true;
  browser_->OnWindowClosing();
  browser_->tab_strip_model()->CloseAllTabs();
  // The destructor leaves the window and destroys the browser, so no member may be touched after
  // this, and callers must drop their pointer.
  delete this;
}

void ShellBrowserWindow::OnCloseAnswered(bool proceed) {
  if (proceed) {
    // Not under the unload controller's own call: closing destroys it.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&ShellBrowserWindow::Close, weak_factory_.GetWeakPtr()));
  } else {
    // A page refused. The attempt is forgotten, so that a later Close asks again.
    browser_->unload_controller()->ResetTryToCloseWindow();
  }
}

void ShellBrowserWindow::Activate() {
  shell_window_->ActivateBrowser(this, /*show_active=*/true);
}

void ShellBrowserWindow::Deactivate() {
  shell_window_->widget()->Deactivate();
}

// Of two browsers in one active window, only the one the window currently works with is active.
bool ShellBrowserWindow::IsActive() const {
  return IsActiveInShellWindow() && shell_window_->widget()->IsActive();
}

// This asks the widget, so a browser in the background of a visible window also counts as visible.
bool ShellBrowserWindow::IsVisible() const {
  return shell_window_->widget()->IsVisible();
}

void ShellBrowserWindow::Minimize() {
  shell_window_->widget()->Minimize();
}

void ShellBrowserWindow::Maximize() {
  shell_window_->widget()->Maximize();
}

void ShellBrowserWindow::Restore() {
  shell_window_->widget()->Restore();
}

bool ShellBrowserWindow::IsMinimized() const {
  return shell_window_->widget()->IsMinimized();
}

bool ShellBrowserWindow::IsMaximized() const {
  return shell_window_->widget()->IsMaximized();
}

gfx::NativeWindow ShellBrowserWindow::GetNativeWindow() const {
  ShellWindow* shell_window = GetShellWindow();
  return shell_window ? shell_window->GetNativeWindow() : nullptr;
}

bool ShellBrowserWindow::IsFullscreen() const {
  return shell_window_->widget()->IsFullscreen();
}

bool ShellBrowserWindow::IsVisibleOnScreen() const {
  return IsVisible() && !IsMinimized();
}

gfx::Rect ShellBrowserWindow::GetBounds() const {
  return shell_window_->widget()->GetWindowBoundsInScreen();
}

void ShellBrowserWindow::SetBounds(const gfx::Rect& bounds) {
  shell_window_->widget()->SetBounds(bounds);
}

gfx::Rect ShellBrowserWindow::GetRestoredBounds() const {
  return shell_window_->widget()->GetRestoredBounds();
}

// Knows two states only. A minimized or fullscreen window comes out as normal unless the widget
// also reports it as maximized.
ui::WindowShowState ShellBrowserWindow::GetRestoredState() const {
  return IsMaximized() ? ui::SHOW_STATE_MAXIMIZED : ui::SHOW_STATE_NORMAL;
}

// The order decides when several states hold at once: a window that is both maximized and
// fullscreen reports maximized.
ui::WindowShowState ShellBrowserWindow::GetWindowShowState() const {
  if (IsMaximized()) {
    return ui::SHOW_STATE_MAXIMIZED;
  }
  if (IsMinimized()) {
    return ui::SHOW_STATE_MINIMIZED;
  }
  return IsFullscreen() ? ui::SHOW_STATE_FULLSCREEN : ui::SHOW_STATE_DEFAULT;
}

std::string ShellBrowserWindow::GetWorkspace() const {
  return std::string();
}

// The pointer stays owned by the adapter and must not be kept beyond its life.
std::vector<StatusBubble*> ShellBrowserWindow::GetStatusBubbles() {
  return {status_bubble_.get()};
}

void ShellBrowserWindow::FocusLocationBar() {
  SetFocusToLocationBar(/*is_user_initiated=*/true);
}

void ShellBrowserWindow::SetFocusToLocationBar(bool is_user_initiated) {
  // A request that the user did not make, or one for a browser in the background, is dropped, so
  // that it cannot pull the focus into the address field.
  if (is_user_initiated && IsActiveInShellWindow()) {
    shell_window_->EditAddress();
  }
}

void ShellBrowserWindow::UpdateTitleBar() {
  shell_window_->widget()->UpdateWindowTitle();
  if (IsInPopupWindow()) {
    shell_window_->UpdatePanes();
  }
}

void ShellBrowserWindow::UpdateToolbar() {
  if (IsActiveInShellWindow()) {
    shell_window_->UpdatePanes();
  }
}

bool ShellBrowserWindow::IsToolbarVisible() const {
  return !IsFullscreen() && !IsInPopupWindow();
}

// Unlike the toolbar, the location bar still counts as visible in fullscreen.
bool ShellBrowserWindow::IsLocationBarVisible() const {
  return !IsInPopupWindow();
}

// The size of the window's focused pane, whichever of the window's browsers this adapter stands
// for.
gfx::Size ShellBrowserWindow::GetContentsSize() const {
  return shell_window_->FocusedPaneBounds().size();
}

void ShellBrowserWindow::SetContentsSize(const gfx::Size& size) {
  // The widget keeps its origin and changes by what the page area lacks or
  // has too much, never below nothing.
  const gfx::Size current = GetContentsSize();
  gfx::Rect bounds = GetBounds();
  // With an outer width of 1200, a page width of 1000 and 800 wanted, the result is 1200 + (800 -
  // 1000) = 1000. With 300, 500 and 0 the sum is -200 and becomes 0. The sum is done in 64 bits
  // because a very large wanted size would overflow an int before the clamp could act.
  const auto grown = [](int outer, int wanted, int now) {
    const int64_t size = int64_t{outer} + (int64_t{wanted} - int64_t{now});
    return static_cast<int>(
        std::clamp<int64_t>(size, 0, std::numeric_limits<int>::max()));
  };
  bounds.set_width(grown(bounds.width(), size.width(), current.width()));
  bounds.set_height(grown(bounds.height(), size.height(), current.height()));
  SetBounds(bounds);
}

void ShellBrowserWindow::ShowCaretBrowsingDialog() {
  shell_window_->SetCaretBrowsing(browser_->profile(), /*enabled=*/true);
}

std::unique_ptr<FindBar> ShellBrowserWindow::CreateFindBar() {
  auto find_bar = std::make_unique<ShellFindBar>(this);
  // The caller owns the find bar. The adapter keeps a weak pointer only, to tell the bar in the
  // destructor that its owner is gone.
  find_bar_ = find_bar->GetWeakPtr();
  return find_bar;
}

LocationBar* ShellBrowserWindow::GetLocationBar() const {
  return location_bar_.get();
}

autofill::AutofillBubbleHandler*
ShellBrowserWindow::GetAutofillBubbleHandler() {
  return autofill_bubbles_.get();
}

ExclusiveAccessContext* ShellBrowserWindow::GetExclusiveAccessContext() {
  return exclusive_access_context_.get();
}

bool ShellBrowserWindow::CanShowSiteInfo() const {
  // The site information panel lives in the shell window, which tells.
  return shell_window_ && shell_window_->CanShowSiteInfo();
}

void ShellBrowserWindow::Unregister() {
  // The flag makes a second call do nothing; without it, that call could erase the entry of a
  // newer adapter whose browser has the same address.
  if (registered_) {
    Adapters().erase(browser_);
    registered_ = false;
  }
}

// False for a null browser and for one without an adapter. An adapter that has no shell window
// counts as main, since only a window can report a popup.
bool IsInMainShellWindow(const Browser* browser) {
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  return adapter && !adapter->IsInPopupWindow();
}

// The caller's pointer is emptied only on success; when one of the checks here returns null, the
// browser stays with the caller. Gathering the facts already uses up the pending target of a main
// browser, even if a later check returns null.
ShellBrowserWindow* CreateShellBrowserWindow(
    std::unique_ptr<Browser>& browser) {
  if (!IsOneWindowEnabled() || !browser) {
    return nullptr;
  }
  const ShellPlacement placement =
      ChooseShellPlacement(GatherPlacementFacts(*browser));
  if (placement.rule == ShellPlacementRule::kNotHosted) {
    return nullptr;
  }
  // Once per process, before anything else is made.
  [[maybe_unused]] static const bool translate_script_installed = [] {
    InstallShellTranslateScript();
    return true;
  }();
  const ShellBrowserWindowFactory& factory = FactoryForTesting();
  // Checked ahead of the started flag, so tests can get adapters without starting the shell
  // windows.
  if (factory) {
    return factory.Run(browser, placement);
  }
  if (!ShellBrowserWindowsStarted()) {
    return nullptr;
  }
  ShellWindow* window = placement.window;
  // The placement names no window when a new one is needed. The new window sees the browser while
  // the caller still owns it; ownership moves in the next step.
  if (!window) {
    window = ShellWindow::Create(browser.get(), placement.new_window_key,
                                 placement.new_window_kind);
  }
  // The adapter is returned as a plain pointer because it owns itself from here on: Close ends its
  // life with delete this.
  return new ShellBrowserWindow(std::move(browser), window, placement.space_id);
}

void StartShellBrowserWindows() {
  // Set even with the feature off, which does no harm to the caller, since
  // CreateShellBrowserWindow checks the feature separately.
  ShellBrowserWindowsStartedFlag() = true;
  // The windows answer the question before quitting with downloads running.
  if (IsOneWindowEnabled()) {
    InstallShellDownloadsQuitConfirmer();
  }
}

bool ShellBrowserWindowsStarted() {
  return ShellBrowserWindowsStartedFlag();
}

void StopShellBrowserWindowsForTesting() {
  ShellBrowserWindowsStartedFlag() = false;
}

// Covers the conditions that do not depend on a browser. True is no promise of a window, because a
// browser of a type that is not hosted still gets null.
bool CanCreateShellBrowserWindows() {
  return IsOneWindowEnabled() &&
         (ShellBrowserWindowsStarted() || !FactoryForTesting().is_null());
}

// An empty factory brings back the normal path, in which the started flag decides.
void SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory factory) {
  FactoryForTesting() = std::move(factory);
}

}  // namespace halvex
