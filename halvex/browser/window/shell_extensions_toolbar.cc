/*
 * Serves one browser of a shell window as its extension toolbar: builds the button and menu items,
 * runs actions, and owns the popup, context menu and shortcuts. Changes reported by the view
 * model, the registry and the icons end in Refresh(), which tells the window to fetch its items
 * again. A click goes through ActivateExtension() to the view model, which can come back through
 * ShellExtensionActionDelegate to ShowPopup() or the context menu. The popup fields are set and
 * cleared together, and notify_ keeps the window from being called while the toolbar is built or
 * torn down.
 */
#include "halvex/browser/window/shell_extensions_toolbar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/extensions/api/commands/command_service.h"
#include "chrome/browser/extensions/api/side_panel/side_panel_service.h"
#include "chrome/browser/extensions/extension_action_icon_factory.h"
#include "chrome/browser/extensions/extension_enable_flow.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/extensions/extension_action_view_model.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/browser/ui/views/extensions/extension_popup.h"
#include "components/sessions/content/session_tab_helper.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/extension_action.h"
#include "extensions/browser/extension_action_manager.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/common/extension_urls.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/resource_string_override.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_extensions_window.h"
#include "ui/menus/simple_menu_model.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"
#include "url/origin.h"

namespace halvex {

namespace {

// The toolbars alive, in creation order.
std::vector<ShellExtensionsToolbar*>& Toolbars() {
  // Built at first use. The entries are borrowed: the constructor adds each toolbar and the
  // destructor erases it, so a pointer found here refers to an existing object.
  static std::vector<ShellExtensionsToolbar*> toolbars;
  return toolbars;
}

int TabIdOf(content::WebContents* web_contents) {
  // Without a page the default tab id is used, under which an action keeps the values that are not
  // specific to a tab.
  return web_contents ? sessions::SessionTabHelper::IdForTab(web_contents).id()
                      : extensions::kDefaultTabId;
}

// Sorts by name, code unit by code unit then by length; equal names by id,
// so that rebuilds come out the same.
void SortByName(std::vector<ShellExtensionItem>& items) {
  std::sort(items.begin(), items.end(),
            [](const ShellExtensionItem& a, const ShellExtensionItem& b) {
              // The comparison is by code unit, so capitals come before small letters: "Zoom"
              // sorts ahead of "ads". std::sort does not keep the order of equal elements, hence
              // the tie-break by id.
              if (a.name != b.name) {
                return a.name < b.name;
              }
              return a.id < b.id;
            });
}

// The sRGB decoding curve, from a channel of 0 to 255 to linear light of 0 to 1. Channel 10
// (0.0392) is the last on the straight part and gives about 0.003; channel 128 takes the power
// branch and gives about 0.216.
double Linear(uint32_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The WCAG relative luminance, 0 for black and 1 for white. The alpha byte is ignored, so a caller
// should pass an opaque colour.
double RelativeLuminance(uint32_t argb) {
  return 0.2126 * Linear((argb >> 16) & 0xFF) +
         0.7152 * Linear((argb >> 8) & 0xFF) + 0.0722 * Linear(argb & 0xFF);
}

// White on dark backgrounds, the darkest text colour on light ones:
// whichever contrasts more with `background`.
uint32_t ColorWithMaxContrast(uint32_t background) {
  // Contrast is (lighter + 0.05) / (darker + 0.05). On black, white scores 1.05 / 0.05 = 21 and
  // wins; on a white background it scores 1 and loses to the dark text. A background darker than
  // the dark text makes the second ratio fall below 1, which also leaves white the winner. A tie
  // goes to white.
  const double luminance = RelativeLuminance(background);
  const double with_white = 1.05 / (luminance + 0.05);
  const double with_dark =
      (luminance + 0.05) /
      (RelativeLuminance(ShellExtensionsToolbar::kDarkestBadgeText) + 0.05);
  return with_white >= with_dark ? 0xFFFFFFFF
                                 : ShellExtensionsToolbar::kDarkestBadgeText;
}

}  // namespace

// One watched action's icon factory; a new icon refreshes the window.
class ShellExtensionActionIcon : public ExtensionActionIconFactory::Observer {
 public:
  // The factory gets `this` as its observer and is declared last, so toolbar_ is already set
  // should an icon update arrive while the factory is being built.
  ShellExtensionActionIcon(ShellExtensionsToolbar* toolbar,
                           Profile* profile,
                           const extensions::Extension* extension,
                           extensions::ExtensionAction* action)
      : toolbar_(toolbar),
        action_(action),
        factory_(profile, extension, action, this) {}

  extensions::ExtensionAction* action() const { return action_; }
  gfx::Image GetIcon(int tab_id) { return factory_.GetIcon(tab_id); }

  // ExtensionActionIconFactory::Observer:
  void OnIconUpdated() override { toolbar_->Refresh(); }

 private:
  ShellExtensionsToolbar* const toolbar_;
  // Borrowed from the extension system. OnActionRemoved() erases the whole record, so the pointer
  // is not kept past the action's removal.
  extensions::ExtensionAction* const action_;
  ExtensionActionIconFactory factory_;
};

// The window side of one action's view model.
class ShellExtensionActionDelegate : public ExtensionActionPlatformDelegate {
 public:
  ShellExtensionActionDelegate(ShellExtensionsToolbar* toolbar,
                               const std::string& action_id)
      : toolbar_(toolbar), action_id_(action_id) {}

  // The four empty overrides have their work done elsewhere: ShellExtensionKeybindingRegistry
  // holds the shortcuts, the update callback set in ObserveAction() refreshes the window, and
  // OnExtensionHostDestroyed() hears of a popup's end.
  void RegisterCommand() override {}
  void UnregisterCommand() override {}
  void OnViewModelUpdated() override {}
  void OnPopupClosed() override {}
  bool IsShowingPopup() const override {
    return toolbar_->IsPopupShowing(action_id_);
  }
  void HidePopup() override {
    // The toolbar has a single popup for all actions, so without this check one action could close
    // the popup of another.
    if (IsShowingPopup()) {
      toolbar_->ClosePopup();
    }
  }
  gfx::NativeView GetPopupNativeView() override {
    extensions::ExtensionHost* host = toolbar_->popup_host();
    // A popup can be tracked before its view sits in a widget, so each link is checked and a null
    // view is returned until the chain is complete.
    if (!IsShowingPopup() || !host || !host->view() ||
        !host->view()->GetWidget()) {
      return gfx::NativeView();
    }
    return host->view()->GetWidget()->native_widget()
               ? reinterpret_cast<gfx::NativeView>(
                     host->view()->GetWidget()->GetNativeWindow())
               : gfx::NativeView();
  }
  void ShowPopup(std::unique_ptr<extensions::ExtensionHost> host,
                 PopupShowAction show_action,
                 ShowPopupCallback callback) override {
    toolbar_->ShowPopup(action_id_, std::move(host), show_action,
                        std::move(callback));
  }
  void ShowContextMenuAsFallback() override {
    toolbar_->ShowContextMenuAsFallback(action_id_);
  }
  void CloseOverflowMenuIfOpen() override { toolbar_->CloseMenus(); }

 private:
  ShellExtensionsToolbar* const toolbar_;
  const std::string action_id_;
};

// The extension shortcuts of the browser's profile, kept for the window's
// focus manager.
class ShellExtensionKeybindingRegistry
    : public extensions::ExtensionKeybindingRegistry {
 public:
  // Accelerators by key code, then key state, then the modifier bits 1 to
  // 6.
  struct Order {
    // Used for both maintaining and searching the containers, so accelerators that differ in other
    // modifier bits count as the same key: 0x04 and 0x05 both become 0x04 under the mask. An
    // incoming key thus finds its shortcut whatever those bits hold.
    bool operator()(const ui::Accelerator& a, const ui::Accelerator& b) const {
      if (a.key_code() != b.key_code()) {
        return a.key_code() < b.key_code();
      }
      if (a.key_state() != b.key_state()) {
        return a.key_state() < b.key_state();
      }
      return (a.modifiers() & 0x7E) < (b.modifiers() & 0x7E);
    }
  };

  // Starts from the current suspension state, because OnShortcutHandlingSuspended() reports later
  // changes and would leave a suspension already in effect unnoticed.
  ShellExtensionKeybindingRegistry(Profile* profile,
                                   ShellExtensionsToolbar* toolbar)
      : extensions::ExtensionKeybindingRegistry(profile, ALL_EXTENSIONS),
        profile_(profile),
        toolbar_(toolbar),
        suspended_(IsShortcutHandlingSuspended()) {}

  const std::set<ui::Accelerator, Order>& accelerators() const {
    return accelerators_;
  }
  bool suspended() const { return suspended_; }

  // Returns whether the key was used up. A shortcut for an extension's action runs that action
  // like a click; any other registered shortcut is sent to its extension as a command event.
  bool HandleAccelerator(const ui::Accelerator& accelerator) {
    if (suspended_ || !accelerators_.count(accelerator)) {
      return false;
    }
    auto action = action_accelerators_.find(accelerator);
    if (action == action_accelerators_.end()) {
      return NotifyEventTargets(accelerator);
    }
    ExtensionActionViewModel* view_model =
        toolbar_->view_model()->GetActionViewModel(action->second);
    // The action may have no view model or be unable to act at the moment. Returning false leaves
    // the key to other handlers instead of swallowing it.
    if (!view_model || !view_model->CanHandleAccelerators()) {
      return false;
    }
    view_model->ExecuteUserAction(InvocationSource::kCommand);
    return true;
  }

 protected:
  // Collects the named commands first and then adds the action's own shortcut, if it has an active
  // one, under its command name, replacing an entry of the same name. The result tells whether the
  // extension has any shortcut to register.
  bool PopulateCommands(const extensions::Extension* extension,
                        extensions::CommandMap* commands) override {
    auto* service = extensions::CommandService::Get(profile_);
    service->GetNamedCommands(extension->id(),
                              extensions::CommandService::ACTIVE,
                              extensions::CommandService::REGULAR, commands);
    extensions::Command action_command;
    bool active = false;
    if (service->GetExtensionActionCommand(extension->id(),
                                           extensions::CommandService::ACTIVE,
                                           &action_command, &active) &&
        active) {
      commands->insert_or_assign(action_command.command_name(), action_command);
    }
    return !commands->empty();
  }
  bool AddKeybindingTarget(const ui::Accelerator& accelerator,
                           const extensions::ExtensionId& extension_id,
                           const std::string& command_name) override {
    // Every shortcut goes into accelerators_, and those that run an action also into
    // action_accelerators_. HandleAccelerator() relies on the second being a subset of the first,
    // since it checks the first and then chooses by the second.
    accelerators_.insert(accelerator);
    if (extensions::Command::IsActionRelatedCommand(command_name)) {
      action_accelerators_[accelerator] = extension_id;
    }
    UpdateWindow();
    return true;
  }
  void RemoveExtensionKeybindingImpl(const ui::Accelerator& accelerator,
                                     const std::string& command_name) override {
    // Erased from both containers to keep the subset rule; for a plain command the second erase
    // finds nothing and does no harm.
    accelerators_.erase(accelerator);
    action_accelerators_.erase(accelerator);
    UpdateWindow();
  }
  void OnShortcutHandlingSuspended(bool suspended) override {
    // The stored shortcuts stay in place during a suspension. HandleAccelerator() and
    // GetExtensionShortcuts() check the flag instead, so resuming needs no reload.
    suspended_ = suspended;
    UpdateWindow();
  }
  bool ShouldIgnoreCommand(const std::string& command) const override {
    return false;
  }

 private:
  void UpdateWindow() {
    // False while the toolbar is being built or destroyed, when shortcuts are added or dropped in
    // bulk and the window must not read a half-made toolbar.
    if (!toolbar_->notify()) {
      return;
    }
    if (ShellExtensionsWindow* window = toolbar_->window()) {
      window->UpdateExtensionShortcuts();
    }
  }

  Profile* const profile_;
  ShellExtensionsToolbar* const toolbar_;
  std::set<ui::Accelerator, Order> accelerators_;
  std::map<ui::Accelerator, extensions::ExtensionId, Order>
      action_accelerators_;
  bool suspended_ = false;
};

// static
ShellExtensionsToolbar* ShellExtensionsToolbar::FromBrowser(Browser* browser) {
  for (ShellExtensionsToolbar* toolbar : Toolbars()) {
    if (toolbar->browser() == browser) {
      return toolbar;
    }
  }
  return nullptr;
}

// Order matters: the toolbar is listed first, so FromBrowser() can find it while the rest is set
// up, and the view model exists before it is registered and observed. The whole set-up runs with
// notify_ off.
ShellExtensionsToolbar::ShellExtensionsToolbar(ShellBrowserWindow* adapter)
    : adapter_(adapter), browser_(adapter->browser()) {
  Toolbars().push_back(this);
  view_model_ = std::make_unique<ExtensionsToolbarViewModel>(
      this, browser_, ToolbarActionsModel::Get(profile()));
  view_model_registration_.emplace(browser_->GetUnownedUserDataHost(),
                                   *view_model_);
  container_registration_.emplace(browser_->GetUnownedUserDataHost(),
                                  static_cast<ExtensionsContainer&>(*this));
  view_model_observation_.Observe(view_model_.get());
  registry_observation_.Observe(extensions::ExtensionRegistry::Get(profile()));
  keybindings_ =
      std::make_unique<ShellExtensionKeybindingRegistry>(profile(), this);
  // Called on the finished registry, so that its overrides such as PopulateCommands() and
  // AddKeybindingTarget() are in place when shortcuts are loaded.
  keybindings_->Init();
  notify_ = true;
  // The actions may have been ready before the observation began, in which case that notification
  // will not come again and is made up for here. Otherwise it arrives later through the observer.
  if (view_model_->AreActionsInitialized()) {
    OnActionsInitialized();
  }
}

// Takes things down from the users to the used: prompts and menus, then the popup and shortcuts,
// then subscriptions and observations, and last the registrations and the view model they point
// to. Moving view_model_.reset() up would leave the menu runner and the registrations with
// dangling references.
ShellExtensionsToolbar::~ShellExtensionsToolbar() {
  // From here on Refresh() and the shortcut updates do nothing, so the steps below can't make the
  // window ask a dying toolbar for its items.
  notify_ = false;
  if (pending_uninstall_callback_) {
    // The id is cleared and the callback moved out before it runs, so code called from it finds no
    // uninstall pending. The requester is told false, meaning not uninstalled.
    pending_uninstall_id_.clear();
    std::move(pending_uninstall_callback_).Run(false);
  }
  // Moved into a local first, so that pending_install_ is already null if Cancel() leads back into
  // the toolbar.
  if (std::unique_ptr<ShellPendingInstall> install =
          std::move(pending_install_)) {
    install->Cancel();
  }
  context_menu_runner_.reset();
  platform_menu_runner_.reset();
  ClosePopup();
  enable_flow_.reset();
  keybindings_.reset();
  action_subscriptions_.clear();
  action_icons_.clear();
  extension_icons_.clear();
  registry_observation_.Reset();
  view_model_observation_.Reset();
  // Cuts off the refresh callbacks and a posted OnEnableFlowDone() task, which hold weak pointers
  // and would otherwise run on a destroyed toolbar.
  weak_factory_.InvalidateWeakPtrs();
  container_registration_.reset();
  view_model_registration_.reset();
  view_model_.reset();
  std::erase(Toolbars(), this);
}

Profile* ShellExtensionsToolbar::profile() const {
  return browser_->profile();
}

ShellExtensionsWindow* ShellExtensionsToolbar::window() const {
  return adapter_->GetExtensionsWindow();
}

void ShellExtensionsToolbar::Refresh() {
  // The single gate in front of the window. Nothing is sent along but the adapter; the window
  // reads the items anew, so callers must update their records before calling this.
  if (!notify_) {
    return;
  }
  if (ShellExtensionsWindow* shell_window = window()) {
    shell_window->OnExtensionsChanged(adapter_);
  }
}

void ShellExtensionsToolbar::ObserveAction(const std::string& action_id) {
  // Makes repeated calls harmless: actions may be reported both in the initial list and one by
  // one, and each keeps a single icon record and subscription.
  if (action_icons_.count(action_id)) {
    return;
  }
  const extensions::Extension* extension =
      extensions::ExtensionRegistry::Get(profile())
          ->enabled_extensions()
          .GetByID(action_id);
  if (!extension) {
    return;
  }
  extensions::ExtensionAction* action =
      extensions::ExtensionActionManager::Get(profile())->GetExtensionAction(
          *extension);
  if (!action) {
    return;
  }
  action_icons_[action_id] = std::make_unique<ShellExtensionActionIcon>(
      this, profile(), extension, action);
  ExtensionActionViewModel* view_model =
      view_model_->GetActionViewModel(action_id);
  if (!view_model) {
    return;
  }
  // The subscription lives as long as its entry in the map, so erasing the entry ends the updates.
  // The weak pointer covers a callback that outlasts the toolbar.
  action_subscriptions_[action_id] =
      view_model->RegisterUpdateCallback(base::BindRepeating(
          &ShellExtensionsToolbar::Refresh, weak_factory_.GetWeakPtr()));
}

// ExtensionsContainer.

std::unique_ptr<ExtensionActionViewModel>
ShellExtensionsToolbar::CreateActionViewModel(const std::string& action_id) {
  // A counted reference, so the extension can't go away while its view model is being made. Null
  // is returned for an extension that is not enabled or has no action.
  scoped_refptr<const extensions::Extension> extension =
      extensions::ExtensionRegistry::Get(profile())
          ->enabled_extensions()
          .GetByID(action_id);
  if (!extension) {
    return nullptr;
  }
  extensions::ExtensionAction* action =
      extensions::ExtensionActionManager::Get(profile())->GetExtensionAction(
          *extension);
  if (!action) {
    return nullptr;
  }
  // The delegate keeps a plain pointer to this toolbar, so the view models made here must not
  // outlive it; the destructor resets view_model_ for that reason.
  return std::make_unique<ExtensionActionViewModel>(
      extension, browser_, action,
      std::make_unique<ShellExtensionActionDelegate>(this, action_id));
}

void ShellExtensionsToolbar::HideActivePopup() {
  ClosePopup();
}

void ShellExtensionsToolbar::CloseMenus() {
  if (ShellExtensionsWindow* shell_window = window()) {
    shell_window->CloseExtensionsMenu(adapter_);
  }
  // A running menu is cancelled, but its runner is kept: this can be called from inside the menu's
  // own command, where deleting the runner would pull it from under the caller.
  if (context_menu_runner_ && context_menu_runner_->IsRunning()) {
    context_menu_runner_->Cancel();
  }
  if (platform_menu_runner_ && platform_menu_runner_->IsRunning()) {
    platform_menu_runner_->Cancel();
  }
}

// A popup needs this adapter to be the active one in the window and the widget to be visible and
// not minimized. With one already open the answer is also no, as a single popup is tracked.
bool ShellExtensionsToolbar::CanShowPopupNow() const {
  ShellExtensionsWindow* shell_window = window();
  if (!shell_window || !shell_window->IsExtensionsAdapterActive(adapter_)) {
    return false;
  }
  views::Widget* widget = shell_window->GetExtensionsWidget();
  return widget && widget->IsVisible() && !widget->IsMinimized() &&
         !popup_host_;
}

void ShellExtensionsToolbar::OnActionWillRun(const std::string& action_id) {}

// ExtensionsToolbarViewModel::Observer.

void ShellExtensionsToolbar::OnActionsInitialized() {
  // Observes all actions first and refreshes once afterwards, so the window is told a single time
  // for the whole list.
  for (const std::string& id : view_model_->action_ids()) {
    ObserveAction(id);
  }
  Refresh();
}

void ShellExtensionsToolbar::OnActionAdded(const std::string& action_id) {
  ObserveAction(action_id);
  Refresh();
}

void ShellExtensionsToolbar::OnActionRemoved(const std::string& action_id) {
  // The popup and the menu are compared by id, so removing one extension leaves the popup or menu
  // of another open.
  if (popup_id_ == action_id) {
    ClosePopup();
  }
  // The action's menu model goes with its view model.
  if (context_menu_id_ == action_id) {
    context_menu_runner_.reset();
    context_menu_id_.clear();
  }
  // Both records depend on the removed action: the subscription would still call Refresh() and the
  // icon record holds a plain pointer to the action. They go before the refresh, which may read
  // them.
  action_subscriptions_.erase(action_id);
  action_icons_.erase(action_id);
  Refresh();
}

void ShellExtensionsToolbar::OnActionUpdated(const std::string& action_id) {
  Refresh();
}

void ShellExtensionsToolbar::OnPinnedActionsChanged() {
  Refresh();
}

void ShellExtensionsToolbar::OnActiveWebContentsChanged(
    bool is_navigation,
    content::WebContents* contents) {
  // A navigation within the tab leaves the prompts alone. On a tab switch an install prompt is
  // cancelled if it belongs to another tab, and an uninstall prompt whichever tab comes up. Open
  // menus close in either case, since they describe the page that was there before.
  if (!is_navigation && pending_install_ &&
      pending_install_->parent_web_contents() != contents) {
    CancelPrompts();
  }
  if (!is_navigation && !pending_uninstall_id_.empty()) {
    CancelPrompts();
  }
  CloseMenus();
  Refresh();
}

void ShellExtensionsToolbar::OnSiteAccessChanged() {
  Refresh();
}

// extensions::ExtensionHostObserver.

void ShellExtensionsToolbar::OnExtensionHostDestroyed(
    extensions::ExtensionHost* host) {
  // Clears everything that refers to the dying host. ClosePopup() depends on this: it looks at
  // popup_host_ after closing to learn whether this has already run.
  popup_observation_.Reset();
  popup_host_ = nullptr;
  popup_id_.clear();
  popup_showing_ = false;
}

// extensions::IconImage::Observer.

void ShellExtensionsToolbar::OnExtensionIconImageChanged(
    extensions::IconImage* image) {
  // An icon requested in GetExtensionIcon() has finished loading, so the items built with its
  // earlier picture are out of date.
  Refresh();
}

// extensions::ExtensionRegistryObserver.

void ShellExtensionsToolbar::OnExtensionLoaded(
    content::BrowserContext* browser_context,
    const extensions::Extension* extension) {
  // A reload can bring an extension back under the same id with different icons, so the cached
  // image is dropped and made again at the next request.
  extension_icons_.erase(extension->id());
  Refresh();
}

void ShellExtensionsToolbar::OnExtensionUnloaded(
    content::BrowserContext* browser_context,
    const extensions::Extension* extension,
    extensions::UnloadedExtensionReason reason) {
  extension_icons_.erase(extension->id());
  // Nothing of a gone extension stays on screen.
  if (pending_uninstall_id_ == extension->id()) {
    CancelPrompts();
  }
  // The bubble may be the installed message or the side panel notice, as both record their
  // extension in bubble_id_. The id is cleared before the window is asked to close it.
  if (bubble_id_ == extension->id()) {
    bubble_id_.clear();
    if (ShellExtensionsWindow* shell_window = window()) {
      shell_window->CloseExtensionInstalled(adapter_);
    }
  }
  Refresh();
}

void ShellExtensionsToolbar::OnShutdown(
    extensions::ExtensionRegistry* registry) {
  // The registry is going away before the toolbar; the Reset() in the destructor then has nothing
  // left to do.
  registry_observation_.Reset();
}

// Items and the menu.

std::vector<ShellExtensionItem> ShellExtensionsToolbar::GetExtensionItems(
    bool pinned_only) {
  std::vector<ShellExtensionItem> items;
  content::WebContents* web_contents =
      browser_->tab_strip_model()->GetActiveWebContents();
  // No active page, or a browser that may not show actions, gives an empty list rather than
  // disabled items.
  if (!web_contents ||
      !ToolbarActionsModel::Get(profile())->CanShowActionsInToolbar(
          *browser_)) {
    return items;
  }
  // Asked once for the page and passed to every item, instead of being looked up again per
  // extension.
  const std::vector<std::string> requesting =
      view_model_->GetExtensionsRequestingAccess(web_contents);
  const std::vector<std::string> ids = pinned_only
                                           ? view_model_->pinned_action_ids()
                                           : view_model_->action_ids();
  auto* registry = extensions::ExtensionRegistry::Get(profile());
  for (const std::string& id : ids) {
    ExtensionActionViewModel* action_view_model =
        view_model_->GetActionViewModel(id);
    const extensions::Extension* extension =
        registry->enabled_extensions().GetByID(id);
    // An id can be listed while its view model or enabled extension is absent, for instance around
    // loading and unloading. Such an entry is skipped, so the result may be shorter than `ids`.
    if (!action_view_model || !extension) {
      continue;
    }
    items.push_back(MakeExtensionItem(*extension, action_view_model,
                                      web_contents, requesting, !pinned_only));
  }
  // Pinned items keep the order of the pinned list, which the user sees in the toolbar; the menu
  // is sorted by name.
  if (!pinned_only) {
    SortByName(items);
  }
  return items;
}

ShellExtensionItem ShellExtensionsToolbar::MakeExtensionItem(
    const extensions::Extension& extension,
    ExtensionActionViewModel* view_model,
    content::WebContents* web_contents,
    const std::vector<std::string>& requesting,
    bool in_menu) {
  ShellExtensionItem item;
  item.enabled = true;
  item.id = extension.id();
  item.name = base::UTF8ToUTF16(extension.name());
  // A null view model marks a turned-off extension, listed by its manifest name and icon alone.
  // This path returns before `web_contents` and `requesting` are used, so the caller may pass null
  // and an empty list.
  if (!view_model) {
    item.title = item.name;
    item.disabled = true;
    item.enabled = false;
    item.icon = GetExtensionIcon(extension);
    return item;
  }
  item.name = view_model->GetActionName();
  item.title = view_model->GetTooltip(web_contents);
  if (item.title.empty()) {
    item.title = item.name;
  }
  item.enabled = view_model->IsEnabled(web_contents);
  item.wants_access = std::find(requesting.begin(), requesting.end(),
                                item.id) != requesting.end();
  item.pinned = ToolbarActionsModel::Get(profile())->IsActionPinned(item.id);

  const int tab = TabIdOf(web_contents);
  auto icon_record = action_icons_.find(item.id);
  // An action that is not observed has no icon record, so its item goes out with neither icon nor
  // badge.
  if (icon_record == action_icons_.end()) {
    return item;
  }
  extensions::ExtensionAction* action = icon_record->second->action();
  // In the menu the extension's own icon is preferred, unless the extension has set one for this
  // tab by script or by a declarative rule; that one then comes from the icon factory below.
  if (in_menu && action->GetExplicitlySetIcon(tab).IsEmpty() &&
      action->GetDeclarativeIcon(tab).IsEmpty()) {
    item.icon = GetExtensionIcon(extension);
  }
  // Reached with an empty icon by all toolbar buttons, by menu items with an icon set for the tab,
  // and when the extension's own icon is empty.
  if (item.icon.IsEmpty()) {
    item.icon = icon_record->second->GetIcon(tab);
  }

  item.badge_text = base::UTF8ToUTF16(action->GetDisplayBadgeText(tab));
  if (item.badge_text.empty()) {
    return item;
  }
  uint32_t background = action->GetBadgeBackgroundColor(tab);
  // 0 is taken as not set for this tab, so the colour kept under the default tab id is tried next.
  if (background == 0) {
    background = action->GetBadgeBackgroundColor(extensions::kDefaultTabId);
  }
  // An alpha of 0 selects the default colour; any other alpha is raised to full, so 0x80112233
  // becomes 0xFF112233. The contrast calculation below needs an opaque background.
  item.badge_background = (background >> 24) != 0 ? (background | 0xFF000000)
                                                  : kDefaultBadgeBackground;
  uint32_t foreground = action->GetBadgeTextColor(tab);
  if (foreground == 0) {
    foreground = action->GetBadgeTextColor(extensions::kDefaultTabId);
  }
  // A text colour with some alpha is used as it is, translucency included. A fully transparent one
  // would be invisible and is replaced by the colour that reads best on the background chosen
  // above.
  item.badge_foreground = (foreground >> 24) != 0
                              ? foreground
                              : ColorWithMaxContrast(item.badge_background);
  return item;
}

gfx::Image ShellExtensionsToolbar::GetExtensionIcon(
    const extensions::Extension& extension) {
  // The cached object is returned with whatever picture it has now. While it is loading that may
  // be the default icon; OnExtensionIconImageChanged() refreshes the window when the real one
  // arrives.
  auto cached = extension_icons_.find(extension.id());
  if (cached != extension_icons_.end()) {
    return cached->second->image();
  }
  // The icons declared for the action win over those of the extension as a whole; without an
  // action, or with none declared, the extension's icons stay.
  extensions::ExtensionIconSet icons = extension.icons();
  if (extensions::ExtensionAction* action =
          extensions::ExtensionActionManager::Get(profile())
              ->GetExtensionAction(extension);
      action && !action->default_icon().empty()) {
    icons = action->default_icon();
  }
  auto image = std::make_unique<extensions::IconImage>(
      profile(), &extension, icons, 32, extensions::GetDefaultExtensionIcon(),
      this);
  // Read before the move, after which `image` is null. The object goes into the cache because it
  // must stay alive for its loading to finish and be reported.
  gfx::Image current = image->image();
  extension_icons_[extension.id()] = std::move(image);
  return current;
}

// Builds the whole menu afresh from the current state. The part about the site takes one of three
// forms: absent without a usable page, a request with an Allow button while extensions ask for
// access, or otherwise a count of those that can read the site.
ShellExtensionsMenu ShellExtensionsToolbar::GetExtensionsMenu() {
  ShellExtensionsMenu menu;
  menu.empty_text = PickUiText(u"还没有扩展", u"No extensions yet");
  menu.manage_text = PickUiText(u"管理扩展", u"Manage extensions");
  menu.store_text = PickUiText(u"扩展商店", u"Chrome Web Store");
  menu.items = GetExtensionItems(/*pinned_only=*/false);

  for (const auto& extension :
       extensions::ExtensionRegistry::Get(profile())->disabled_extensions()) {
    // Passes no view model, which makes MakeExtensionItem() return the turned-off form.
    menu.disabled.push_back(
        MakeExtensionItem(*extension, nullptr, nullptr, {}, true));
  }
  SortByName(menu.disabled);
  // The heading is set only when there is something under it, for example "3 turned off";
  // otherwise disabled_text stays empty.
  if (!menu.disabled.empty()) {
    menu.disabled_text = base::UTF8ToUTF16(base::StringPrintf(
        IsUiLanguageChinese() ? "%zu 个已停用" : "%zu turned off",
        menu.disabled.size()));
  }

  content::WebContents* web_contents =
      browser_->tab_strip_model()->GetActiveWebContents();
  if (!web_contents || !web_contents->GetLastCommittedURL().is_valid() ||
      !ToolbarActionsModel::Get(profile())->CanShowActionsInToolbar(
          *browser_)) {
    // The lists are already filled at this point, so the menu still works without a page; only the
    // site fields remain empty.
    return menu;
  }
  const GURL& url = web_contents->GetLastCommittedURL();
  // Empty for a valid address without a host, such as about:blank, and the site name in the menu
  // is then empty too.
  const std::string host = url.host();
  menu.site = base::UTF8ToUTF16(host);
  const std::vector<std::string> requesting =
      view_model_->GetExtensionsRequestingAccess(web_contents);
  const size_t n = requesting.size();
  const bool chinese = IsUiLanguageChinese();
  if (n > 0) {
    menu.has_requests = true;
    // English needs its own singular: one request on a.example reads "1 extension wants to read
    // a.example", three read "3 extensions want to read a.example". The Chinese text has one form
    // for every number.
    menu.site_title = base::UTF8ToUTF16(
        chinese ? base::StringPrintf("%zu 个扩展想读取 %s", n, host.c_str())
        : n == 1
            ? base::StringPrintf("1 extension wants to read %s", host.c_str())
            : base::StringPrintf("%zu extensions want to read %s", n,
                                 host.c_str()));
    auto* registry = extensions::ExtensionRegistry::Get(profile());
    std::u16string names;
    for (const std::string& id : requesting) {
      const extensions::Extension* extension =
          registry->enabled_extensions().GetByID(id);
      if (!extension) {
        continue;
      }
      // The separator goes in front of every name but the first, so a skipped extension leaves no
      // stray comma behind.
      if (!names.empty()) {
        names += chinese ? u"、" : u", ";
      }
      names += base::UTF8ToUTF16(extension->name());
    }
    menu.site_detail = names;
    menu.allow_text = PickUiText(u"允许", u"Allow");
    // Pending requests take the place of the access count, so the settings text below is not set
    // in this case.
    return menu;
  }
  size_t k = 0;
  for (const std::string& id : view_model_->action_ids()) {
    ExtensionActionViewModel* action_view_model =
        view_model_->GetActionViewModel(id);
    // Counts the extensions that have access to this page now, not those that could obtain it by a
    // click.
    if (action_view_model &&
        action_view_model->GetSiteInteraction(web_contents) ==
            extensions::SiteInteraction::kGranted) {
      ++k;
    }
  }
  menu.site_title = menu.site;
  menu.site_detail = base::UTF8ToUTF16(
      chinese ? (k > 0 ? base::StringPrintf("%zu 个扩展可读取这个网站", k)
                       : std::string("没有扩展可读取这个网站"))
      : k == 1 ? std::string("1 extension can read this site")
      : k > 1  ? base::StringPrintf("%zu extensions can read this site", k)
               : std::string("No extensions can read this site"));
  menu.settings_text = PickUiText(u"设置", u"Settings");
  return menu;
}

// The numbers are the contract with the menu: 0 allows the waiting extensions, 1 and 2 open the
// extensions page, 3 the store and 4 turns an extension back on. `extension_id` is read for 4
// alone, and an unknown number does nothing.
void ShellExtensionsToolbar::RunMenuAction(int action,
                                           const std::string& extension_id) {
  switch (action) {
    case 0: {
      content::WebContents* web_contents =
          browser_->tab_strip_model()->GetActiveWebContents();
      if (!web_contents) {
        return;
      }
      // The list of requesting extensions is read again at the click, so the grant covers those
      // waiting now, which may differ from those shown when the menu was built. It applies to the
      // origin of the page, not to all sites.
      view_model_->GrantSiteAccess(
          view_model_->GetExtensionsRequestingAccess(web_contents),
          extensions::PermissionsManager::UserSiteAccess::kOnSite,
          url::Origin::Create(web_contents->GetLastCommittedURL()));
      return;
    }
    case 1:
    case 2:
      // Switches to the extensions page if a tab already shows it, instead of opening a second
      // one.
      chrome::ShowSingletonTab(browser_, GURL("chrome://extensions/"));
      return;
    case 3:
      chrome::AddTabAt(browser_, extension_urls::GetWebstoreLaunchURL(), -1,
                       /*foreground=*/true);
      return;
    case 4: {
      // The menu may be out of date by the time of the click; an extension since enabled or
      // removed is no longer in the disabled set and is ignored.
      if (!extensions::ExtensionRegistry::Get(profile())
               ->disabled_extensions()
               .Contains(extension_id)) {
        return;
      }
      // An extension turned off because it asks for more goes through the
      // re-enable prompt: the user consents to the new permissions first.
      enable_flow_ = std::make_unique<ExtensionEnableFlow>(
          profile(), extension_id,
          base::BindOnce(&ShellExtensionsToolbar::OnEnableFlowDone,
                         weak_factory_.GetWeakPtr()));
      enable_flow_->Start(browser_->tab_strip_model()->GetActiveWebContents());
      return;
    }
    default:
      return;
  }
}

// The result is not used: an extension that was turned on is reported through OnExtensionLoaded(),
// and after a refusal nothing has changed. In both cases the flow object just has to go.
void ShellExtensionsToolbar::OnEnableFlowDone(bool enabled) {
  // Posted: the flow is still on the stack.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<ShellExtensionsToolbar> toolbar) {
                       if (toolbar) {
                         toolbar->enable_flow_.reset();
                       }
                     },
                     weak_factory_.GetWeakPtr()));
}

void ShellExtensionsToolbar::PinExtension(const std::string& extension_id) {
  ToolbarActionsModel* model = ToolbarActionsModel::Get(profile());
  // Pins but does not unpin, and leaves an unknown or already pinned extension alone, so repeated
  // calls cause no further change.
  if (model->HasAction(extension_id) && !model->IsActionPinned(extension_id)) {
    model->SetActionVisibility(extension_id, true);
  }
}

// Activation, popups, menus and shortcuts.

bool ShellExtensionsToolbar::OpensOnlyInSidePanel(
    const extensions::Extension& extension,
    content::WebContents* web_contents) {
  extensions::ExtensionAction* action =
      extensions::ExtensionActionManager::Get(profile())->GetExtensionAction(
          extension);
  const int tab = TabIdOf(web_contents);
  // A popup set for this tab takes precedence over a side panel, so such an extension can still be
  // opened in the usual way.
  if (!action || action->HasPopup(tab)) {
    return false;
  }
  extensions::SidePanelService* service =
      extensions::SidePanelService::Get(profile());
  return service && service->HasSidePanelActionForTab(extension, tab);
}

void ShellExtensionsToolbar::ShowSidePanelNotice(
    const extensions::Extension& extension) {
  ShellExtensionsWindow* shell_window = window();
  if (!shell_window) {
    return;
  }
  const std::u16string name = base::UTF8ToUTF16(extension.name());
  // Reuses the bubble of a finished installation with other texts and without the offer to pin.
  ShellExtensionInstalledInfo info;
  info.id = extension.id();
  info.icon = GetExtensionIcon(extension);
  info.title = PickUiText(u"“" + name + u"”暂时打不开",
                          u"“" + name + u"” can't open here yet");
  info.detail = PickUiText(
      u"它的界面在浏览器的侧面板里，Halvex 还不支持侧面板。",
      u"Its interface is in the browser's side panel, which Halvex doesn't "
      u"support yet.");
  info.ok_text = PickUiText(u"好", u"OK");
  info.can_pin = false;
  info.manage_text = PickUiText(u"在扩展管理中查看", u"View in Extensions");
  // Lets OnExtensionUnloaded() close the notice if the extension goes away while it is up.
  bubble_id_ = extension.id();
  shell_window->ShowExtensionInstalled(adapter_, info);
}

void ShellExtensionsToolbar::ActivateExtension(const std::string& extension_id,
                                               bool from_menu,
                                               const gfx::Rect& anchor) {
  content::WebContents* web_contents =
      browser_->tab_strip_model()->GetActiveWebContents();
  const extensions::Extension* extension =
      extensions::ExtensionRegistry::Get(profile())
          ->enabled_extensions()
          .GetByID(extension_id);
  // Checked ahead of the normal path, because running the action would ask for a side panel; the
  // user gets an explanation instead.
  if (web_contents && extension &&
      OpensOnlyInSidePanel(*extension, web_contents)) {
    ShowSidePanelNotice(*extension);
    return;
  }
  // Stored before the action runs, since running it can lead straight to
  // ShowContextMenuAsFallback(), which places the menu by this rectangle.
  anchor_rect_ = anchor;
  view_model_->ExecuteUserAction(extension_id,
                                 from_menu ? InvocationSource::kMenuEntry
                                           : InvocationSource::kToolbarButton);
}

bool ShellExtensionsToolbar::IsPopupShowing(
    const std::string& action_id) const {
  return popup_host_ && popup_id_ == action_id;
}

void ShellExtensionsToolbar::ClosePopup() {
  if (!popup_host_) {
    return;
  }
  if (popup_showing_) {
    // Closing may destroy the host at once, and OnExtensionHostDestroyed() then clears the popup
    // fields, hence the second null check. If the host lives on for a while, the lines below drop
    // it here, so that a new popup can be tracked right away.
    popup_host_->Close();
    if (!popup_host_) {
      return;
    }
  }
  popup_observation_.Reset();
  popup_host_ = nullptr;
  popup_id_.clear();
  popup_showing_ = false;
}

void ShellExtensionsToolbar::ShowPopup(
    const std::string& action_id,
    std::unique_ptr<extensions::ExtensionHost> host,
    PopupShowAction show_action,
    ShowPopupCallback callback) {
  // The old popup goes first because there is one set of popup fields; its late notifications
  // would otherwise clear those of the new one.
  ClosePopup();
  CloseMenus();
  ShellExtensionsWindow* shell_window = window();
  views::View* anchor =
      shell_window ? shell_window->GetExtensionsPageView() : nullptr;
  if (!anchor || !anchor->GetWidget()) {
    // With no view to attach to, the caller still gets its answer, a null host, so it isn't left
    // waiting.
    if (callback) {
      std::move(callback).Run(nullptr);
    }
    return;  // `host` is destroyed here.
  }
  // The raw pointer is taken before std::move(host) gives the ownership away. Observation and
  // fields are in place before the popup is shown, so a host destroyed during the call is still
  // noticed.
  popup_host_ = host.get();
  popup_id_ = action_id;
  popup_observation_.Observe(popup_host_);
  popup_showing_ = true;
  ExtensionPopup::ShowPopup(browser_, std::move(host), anchor,
                            ExtensionPopup::kArrowTopRight, show_action,
                            std::move(callback));
}

void ShellExtensionsToolbar::ShowContextMenu(const std::string& extension_id,
                                             int source,
                                             const gfx::Rect& anchor) {
  ExtensionActionViewModel* action_view_model =
      view_model_->GetActionViewModel(extension_id);
  ShellExtensionsWindow* shell_window = window();
  views::Widget* widget =
      shell_window ? shell_window->GetExtensionsWidget() : nullptr;
  // Both are needed: the view model supplies the menu and the widget places it. Without either,
  // the menu that may be open is left as it is.
  if (!action_view_model || !widget) {
    return;
  }
  // The previous menus go first: a new model replaces the one the
  // previous menu shows.
  platform_menu_runner_.reset();
  if (context_menu_runner_) {
    context_menu_runner_->Cancel();
    context_menu_runner_.reset();
  }
  // `source` 1 means the request came from the extensions menu; every other value counts as the
  // toolbar button. The model stays with the view model, so the runner must not outlast it.
  ui::SimpleMenuModel* model = action_view_model->GetContextMenu(
      source == 1
          ? extensions::ExtensionContextMenuModel::ContextMenuSource::kMenuItem
          : extensions::ExtensionContextMenuModel::ContextMenuSource::
                kToolbarAction);
  if (!model) {
    return;
  }
  // The labels come from the platform and may contain its own name, which is replaced by the
  // product's; labels without it are not touched.
  for (size_t i = 0; i < model->GetItemCount(); ++i) {
    std::u16string label = model->GetLabelAt(i);
    if (label.find(u"Chromium") == std::u16string::npos) {
      continue;
    }
    base::ReplaceSubstringsAfterOffset(&label, 0, u"Chromium",
                                       kProductDisplayName);
    model->SetLabel(i, label);
  }
  // `anchor` comes in the coordinates of the widget's root view, while the menu runner expects
  // screen coordinates.
  gfx::Rect rect = anchor;
  views::View::ConvertRectToScreen(widget->GetRootView(), &rect);
  // The Mac views have no native menu runner: the views runner shows it.
  context_menu_runner_ = std::make_unique<views::MenuRunner>(
      model,
      views::MenuRunner::HAS_MNEMONICS | views::MenuRunner::CONTEXT_MENU);
  // Recorded so that OnActionRemoved() can take the menu down before its model disappears.
  context_menu_id_ = extension_id;
  context_menu_runner_->RunMenuAt(widget, nullptr, rect,
                                  views::MenuAnchorPosition::kTopRight,
                                  ui::MENU_SOURCE_MOUSE);
}

void ShellExtensionsToolbar::ShowContextMenuAsFallback(
    const std::string& action_id) {
  gfx::Rect rect = anchor_rect_;
  ShellExtensionsWindow* shell_window = window();
  views::View* page_view =
      shell_window ? shell_window->GetExtensionsPageView() : nullptr;
  // No anchor is stored when the action was started by a shortcut, so the page area, converted to
  // root view coordinates, serves instead.
  if (rect.IsEmpty() && page_view && page_view->GetWidget()) {
    gfx::Point origin;
    views::View::ConvertPointToTarget(
        page_view, page_view->GetWidget()->GetRootView(), &origin);
    rect = gfx::Rect(origin, page_view->bounds().size());
  }
  // The anchor is good for one use. Kept, it would place the menu of a later keyboard start at a
  // button clicked earlier.
  anchor_rect_ = gfx::Rect();
  ShowContextMenu(action_id, 0, rect);
}

std::vector<ui::Accelerator> ShellExtensionsToolbar::GetExtensionShortcuts()
    const {
  // A null registry occurs while the toolbar is being built or destroyed. During a suspension the
  // list is empty, so the window claims no keys for extensions.
  if (!keybindings_ || keybindings_->suspended()) {
    return {};
  }
  return std::vector<ui::Accelerator>(keybindings_->accelerators().begin(),
                                      keybindings_->accelerators().end());
}

bool ShellExtensionsToolbar::HandleExtensionShortcut(
    const ui::Accelerator& accelerator) {
  return keybindings_ && keybindings_->HandleAccelerator(accelerator);
}

}  // namespace halvex
