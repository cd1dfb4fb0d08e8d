// The extensions container of one browser shown in a shell window. The shell
// window draws no platform toolbar, so this object stands where the
// platform's toolbar container would: the platform finds it as the
// browser's ExtensionsContainer and its toolbar view model in the browser's
// user data, and the shell window's views reach it through the window's
// toolbar delegate. It turns the platform's extension models into the plain
// records of the extensions menu, the pinned buttons, the install and
// uninstall cards and the installed bubble, and runs what the user picks.
// It draws nothing: every change ends in the window's OnExtensionsChanged.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_TOOLBAR_H_
#define HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_TOOLBAR_H_

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "chrome/browser/extensions/extension_install_prompt.h"
#include "chrome/browser/extensions/extension_keybinding_registry.h"
#include "chrome/browser/extensions/install_tracker.h"
#include "chrome/browser/ui/extensions/extension_action_platform_delegate.h"
#include "chrome/browser/ui/extensions/extensions_container.h"
#include "chrome/browser/ui/extensions/extensions_toolbar_view_model.h"
#include "extensions/browser/extension_host.h"
#include "extensions/browser/extension_icon_image.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "halvex/browser/window/shell_view_records.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/native_widget_types.h"

class Browser;
class ExtensionActionIconFactory;
class ExtensionEnableFlow;
class Profile;

namespace views {
class MenuRunner;
}

namespace halvex {

class ShellBrowserWindow;
class ShellExtensionActionIcon;
class ShellExtensionKeybindingRegistry;
class ShellExtensionsToolbar;
class ShellExtensionsWindow;

// The install card while it is up.
class ShellPendingInstall : public extensions::InstallObserver {
 public:
  ShellPendingInstall(
      ShellExtensionsToolbar* toolbar,
      const std::string& extension_id,
      std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
      ExtensionInstallPrompt::DoneCallback done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt);
  ShellPendingInstall(const ShellPendingInstall&) = delete;
  ShellPendingInstall& operator=(const ShellPendingInstall&) = delete;
  ~ShellPendingInstall() override;

  const std::string& extension_id() const { return extension_id_; }
  bool answered() const { return !done_callback_; }
  base::TimeTicks shown_at() const { return shown_at_; }
  ExtensionInstallPrompt::Prompt* prompt() const { return prompt_.get(); }
  content::WebContents* parent_web_contents() const;

  // The user added the extension: the platform installs it, and the
  // profile's install tracker tells when it finished.
  void Accept(Profile* profile);
  // The user, or the container, cancelled; nothing once answered.
  void Cancel();

  // extensions::InstallObserver:
  void OnFinishCrxInstall(content::BrowserContext* context,
                          const extensions::ExtensionId& extension_id,
                          bool success) override;
  void OnShutdown() override;

 private:
  ShellExtensionsToolbar* const toolbar_;
  const std::string extension_id_;
  std::unique_ptr<ExtensionInstallPromptShowParams> show_params_;
  ExtensionInstallPrompt::DoneCallback done_callback_;
  std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt_;
  const base::TimeTicks shown_at_;
  base::ScopedObservation<extensions::InstallTracker,
                          extensions::InstallObserver>
      tracker_observation_{this};
};

class ShellExtensionsToolbar : public ExtensionsContainer,
                               public ExtensionsToolbarViewModel::Observer,
                               public extensions::ExtensionHostObserver,
                               public extensions::IconImage::Observer,
                               public extensions::ExtensionRegistryObserver {
 public:
  // Gets `accepted` once, when the user answers the card.
  using UninstallAnswer = base::OnceCallback<void(bool accepted)>;

  // The badge background when the extension set none (the colour
  // provider's extension badge colour).
  static constexpr uint32_t kDefaultBadgeBackground = 0xFF1A73E8;
  // The darkest colour badge text takes on light backgrounds.
  static constexpr uint32_t kDarkestBadgeText = 0xFF202124;
  // A card's accept counts only this long after it was shown.
  static constexpr base::TimeDelta kAcceptGuard = base::Milliseconds(500);
  // Uninstall titles show at most this many characters of the name.
  static constexpr size_t kMaxUninstallNameLength = 75;

  // The container of `browser`, or null when it has none.
  static ShellExtensionsToolbar* FromBrowser(Browser* browser);

  // Hooks of the platform's install and uninstall dialogs. The install hook
  // takes its three arguments only when it returns true.
  static bool MaybeShowInstallPrompt(
      std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
      ExtensionInstallPrompt::DoneCallback& done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt);
  // `answer` is always taken: kept when handled, else dropped unrun.
  static bool MaybeShowUninstallPrompt(
      gfx::NativeWindow parent,
      Profile* profile,
      const extensions::Extension& extension,
      const extensions::Extension* triggering_extension,
      UninstallAnswer answer);
  // The uninstall dialog that handed its question to a card goes away.
  static void CloseUninstallPrompts(const std::string& extension_id);

  explicit ShellExtensionsToolbar(ShellBrowserWindow* adapter);
  ShellExtensionsToolbar(const ShellExtensionsToolbar&) = delete;
  ShellExtensionsToolbar& operator=(const ShellExtensionsToolbar&) = delete;
  ~ShellExtensionsToolbar() override;

  ShellBrowserWindow* adapter() const { return adapter_; }
  Browser* browser() const { return browser_; }
  ExtensionsToolbarViewModel* view_model() const { return view_model_.get(); }

  // Records of the extensions menu and the pinned buttons.
  std::vector<ShellExtensionItem> GetExtensionItems(bool pinned_only);
  ShellExtensionsMenu GetExtensionsMenu();
  // 0 grant site access, 1 and 2 the extensions page, 3 the store, 4 turn
  // the extension on.
  void RunMenuAction(int action, const std::string& extension_id);
  void PinExtension(const std::string& extension_id);

  // Cards and the installed bubble.
  bool ShowInstallCard(
      std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
      ExtensionInstallPrompt::DoneCallback done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt);
  bool ShowUninstallCard(const extensions::Extension& extension,
                         const extensions::Extension* triggering_extension,
                         UninstallAnswer answer);
  bool AnswerPrompt(const std::string& extension_id, bool accepted);
  void CancelPrompts();
  void CloseUninstallPrompt(const std::string& extension_id);
  // The install tracker reported the pending install finished.
  void OnInstallPromptFinished(const std::string& extension_id, bool success);
  const ShellPendingInstall* pending_install() const {
    return pending_install_.get();
  }
  const std::string& pending_uninstall_id() const {
    return pending_uninstall_id_;
  }

  // Activation, popups, context menus and shortcuts.
  void ActivateExtension(const std::string& extension_id,
                         bool from_menu,
                         const gfx::Rect& anchor);
  void ClosePopup();
  void ShowPopup(const std::string& action_id,
                 std::unique_ptr<extensions::ExtensionHost> host,
                 PopupShowAction show_action,
                 ShowPopupCallback callback);
  // `source`: 0 a toolbar button, 1 a menu row.
  void ShowContextMenu(const std::string& extension_id,
                       int source,
                       const gfx::Rect& anchor);
  void ShowContextMenuAsFallback(const std::string& action_id);
  std::vector<ui::Accelerator> GetExtensionShortcuts() const;
  bool HandleExtensionShortcut(const ui::Accelerator& accelerator);
  bool IsPopupShowing(const std::string& action_id) const;
  extensions::ExtensionHost* popup_host() const { return popup_host_; }
  views::MenuRunner* context_menu_runner() const {
    return context_menu_runner_.get();
  }
  bool notify() const { return notify_; }

  // The refresh rule: the window rebuilds from this container.
  void Refresh();
  // The window that shows the browser now; null while none does.
  ShellExtensionsWindow* window() const;

  // ExtensionsContainer:
  std::unique_ptr<ExtensionActionViewModel> CreateActionViewModel(
      const std::string& action_id) override;
  void HideActivePopup() override;
  void CloseMenus() override;
  bool CanShowPopupNow() const override;
  void OnActionWillRun(const std::string& action_id) override;

  // ExtensionsToolbarViewModel::Observer:
  void OnActionsInitialized() override;
  void OnActionAdded(const std::string& action_id) override;
  void OnActionRemoved(const std::string& action_id) override;
  void OnActionUpdated(const std::string& action_id) override;
  void OnPinnedActionsChanged() override;
  void OnActiveWebContentsChanged(bool is_navigation,
                                  content::WebContents* contents) override;
  void OnSiteAccessChanged() override;

  // extensions::ExtensionHostObserver:
  void OnExtensionHostDestroyed(extensions::ExtensionHost* host) override;

  // extensions::IconImage::Observer:
  void OnExtensionIconImageChanged(extensions::IconImage* image) override;

  // extensions::ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* browser_context,
                         const extensions::Extension* extension) override;
  void OnExtensionUnloaded(content::BrowserContext* browser_context,
                           const extensions::Extension* extension,
                           extensions::UnloadedExtensionReason reason) override;
  void OnExtensionInstalled(content::BrowserContext* browser_context,
                            const extensions::Extension* extension,
                            bool is_update) override;
  void OnShutdown(extensions::ExtensionRegistry* registry) override;

 private:
  friend class ShellExtensionKeybindingRegistry;

  Profile* profile() const;
  void ObserveAction(const std::string& action_id);
  ShellExtensionItem MakeExtensionItem(
      const extensions::Extension& extension,
      ExtensionActionViewModel* view_model,
      content::WebContents* web_contents,
      const std::vector<std::string>& requesting,
      bool in_menu);
  gfx::Image GetExtensionIcon(const extensions::Extension& extension);
  void ShowInstalledBubble(const std::string& extension_id);
  void ShowSidePanelNotice(const extensions::Extension& extension);
  bool OpensOnlyInSidePanel(const extensions::Extension& extension,
                            content::WebContents* web_contents);
  void DestroyPendingInstallSoon();
  // Shows the card in the window; remembers it when shown.
  bool SendCard(const ShellExtensionConfirm& confirm);
  // An accept the guard refused: the card comes back, not busy.
  void ResendCard();
  bool ShowInstallCardTakingArguments(
      std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
      ExtensionInstallPrompt::DoneCallback& done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt);
  void OnEnableFlowDone(bool enabled);

  ShellBrowserWindow* const adapter_;
  Browser* const browser_;
  std::unique_ptr<ExtensionsToolbarViewModel> view_model_;
  std::optional<ui::ScopedUnownedUserData<ExtensionsToolbarViewModel>>
      view_model_registration_;
  std::optional<ui::ScopedUnownedUserData<ExtensionsContainer>>
      container_registration_;
  base::ScopedObservation<ExtensionsToolbarViewModel,
                          ExtensionsToolbarViewModel::Observer>
      view_model_observation_{this};
  bool notify_ = false;
  std::unique_ptr<ShellExtensionKeybindingRegistry> keybindings_;
  std::map<std::string, std::unique_ptr<ShellExtensionActionIcon>>
      action_icons_;
  std::map<std::string, base::CallbackListSubscription> action_subscriptions_;
  std::map<std::string, std::unique_ptr<extensions::IconImage>>
      extension_icons_;
  base::ScopedObservation<extensions::ExtensionRegistry,
                          extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  extensions::ExtensionHost* popup_host_ = nullptr;
  std::string popup_id_;
  bool popup_showing_ = false;
  base::ScopedObservation<extensions::ExtensionHost,
                          extensions::ExtensionHostObserver>
      popup_observation_{this};
  std::unique_ptr<ShellPendingInstall> pending_install_;
  std::string pending_uninstall_id_;
  UninstallAnswer pending_uninstall_callback_;
  base::TimeTicks pending_uninstall_shown_;
  gfx::Rect anchor_rect_;
  std::unique_ptr<views::MenuRunner> context_menu_runner_;
  std::unique_ptr<views::MenuRunner> platform_menu_runner_;
  std::unique_ptr<ExtensionEnableFlow> enable_flow_;
  // The action whose context menu runs.
  std::string context_menu_id_;
  // The extension the installed bubble (or side-panel notice) names.
  std::string bubble_id_;
  // The card on screen, as last sent; its extension when it shows busy.
  ShellExtensionConfirm shown_confirm_;
  std::string busy_card_id_;
  base::WeakPtrFactory<ShellExtensionsToolbar> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_EXTENSIONS_TOOLBAR_H_
