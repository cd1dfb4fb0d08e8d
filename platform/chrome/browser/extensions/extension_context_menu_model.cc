/*
 * Builds the entries of an extension's context menu once, in the constructor, and acts on them in
 * ExecuteCommand, which the menu calls as its own delegate. The model keeps the extension's id and
 * not the extension, so each command looks up the current state again. Most commands open a tab.
 * Removal goes through a confirmation dialog owned by the model and is finished by a posted task
 * that no longer needs the model.
 */
#include "chrome/browser/extensions/extension_context_menu_model.h"

#include "base/functional/bind.h"
#include "base/metrics/user_metrics.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/browser/ui/views/extensions/extension_uninstall_dialog_view.h"
#include "extensions/browser/extension_action.h"
#include "extensions/browser/extension_action_manager.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_registry.h"
#include "url/gurl.h"
// Halvex: the extensions page of the one extension.
#include "halvex/browser/core/halvex_features.h"

namespace extensions {

// Passes itself to the base class as the delegate, so the object that lists the entries also runs
// them. The entries reflect the state at construction: a later pin or unpin does not change the
// label.
ExtensionContextMenuModel::ExtensionContextMenuModel(
    Browser* browser,
    const std::string& extension_id,
    ContextMenuSource source)
    : ui::SimpleMenuModel(this),
      browser_(browser),
      extension_id_(extension_id) {
  // Stays null without a browser; the registry lookup below is then checked for null before use.
  Profile* profile = browser_ ? browser_->profile() : nullptr;
  const Extension* extension =
      ExtensionRegistry::Get(profile)
          ? ExtensionRegistry::Get(profile)->enabled_extensions().GetByID(
                extension_id)
          : nullptr;
  // With no registry, or when the id is not among the enabled extensions, the menu is this single
  // entry. The return also keeps the code below from dereferencing a null extension.
  if (!extension) {
    AddItem(MANAGE_EXTENSIONS, u"Manage extension");
    return;
  }
  AddItem(HOME_PAGE, base::UTF8ToUTF16(extension->name()));
  AddSeparator();
  // An extension the toolbar model has no action for gets no pin entry, as there is nothing to
  // pin.
  if (ToolbarActionsModel* model = ToolbarActionsModel::Get(profile);
      model && model->HasAction(extension_id)) {
    AddItem(TOGGLE_VISIBILITY,
            model->IsActionPinned(extension_id) ? u"Unpin" : u"Pin");
  }
  AddItem(UNINSTALL, u"Remove from Chromium…");
  AddSeparator();
  AddItem(MANAGE_EXTENSIONS, u"Manage extension");
  AddItem(PAGE_ACCESS_PERMISSIONS_PAGE, u"View web permissions");
  ExtensionAction* action =
      ExtensionActionManager::Get(profile)->GetExtensionAction(*extension);
  // All three must hold: loaded unpacked, has an action, and that action has a popup by default.
  // The null check of `action` has to come before HasPopup.
  if (extension->location() == mojom::ManifestLocation::kUnpacked && action &&
      action->HasPopup(kDefaultTabId)) {
    AddItem(INSPECT_POPUP, u"Inspect popup");
  }
}

ExtensionContextMenuModel::~ExtensionContextMenuModel() = default;

void ExtensionContextMenuModel::ExecuteCommand(int command_id,
                                               int event_flags) {
  Profile* profile = browser_ ? browser_->profile() : nullptr;
  switch (command_id) {
    case HOME_PAGE: {
      const Extension* extension =
          ExtensionRegistry::Get(profile)->enabled_extensions().GetByID(
              extension_id_);
      // Looked up anew because the extension may have been disabled or removed since the menu was
      // built. Without a valid home page the click does nothing.
      if (extension && extension->homepage_url().is_valid()) {
        OpenInNewTab(extension->homepage_url().spec());
      }
      break;
    }
    case TOGGLE_VISIBILITY:
      if (ToolbarActionsModel* model = ToolbarActionsModel::Get(profile)) {
        // Reads the pin state at the click and sets the opposite: a pinned action gets false and
        // is unpinned, whatever the label said when the menu was built.
        model->SetActionVisibility(extension_id_,
                                   !model->IsActionPinned(extension_id_));
      }
      break;
    case UNINSTALL:
      ConfirmUninstall();
      break;
    case MANAGE_EXTENSIONS:
      base::RecordAction(
          base::UserMetricsAction("Extensions.ContextMenu.ManageExtensions"));
      OpenInNewTab("chrome://extensions/?id=" + extension_id_);
      break;
    case PAGE_ACCESS_PERMISSIONS_PAGE:
      base::RecordAction(base::UserMetricsAction(
          "Extensions.ContextMenu.Hosts.PermissionsPageClicked"));
      // Halvex: its extensions page shows the one extension.
      if (halvex::IsOneWindowEnabled()) {
        // The same page as the manage entry, while the other branch opens the site permissions
        // page, which names no extension.
        OpenInNewTab("chrome://extensions/?id=" + extension_id_);
      } else {
        OpenInNewTab("chrome://extensions/sitePermissions");
      }
      break;
    default:
      break;
  }
}

// Shows the confirmation and leaves the removal to its callback; nothing is uninstalled before the
// user answers.
void ExtensionContextMenuModel::ConfirmUninstall() {
  Profile* profile = browser_ ? browser_->profile() : nullptr;
  // Searches the installed extensions, not just the enabled ones, so one disabled while the menu
  // was open is still found. The reference keeps it alive during this call.
  scoped_refptr<const Extension> extension =
      ExtensionRegistry::Get(profile)
          ? ExtensionRegistry::Get(profile)->GetInstalledExtension(
                extension_id_)
          : nullptr;
  // An existing dialog is never replaced, so a repeated command cannot destroy one that is still
  // asking.
  if (!extension || uninstall_dialog_) {
    return;
  }
  // The callback binds a weak registrar pointer and a copy of the id, and nothing of this model.
  // It can therefore hand both to the posted task, which may run after the model is gone.
  uninstall_dialog_ = std::make_unique<ExtensionUninstallDialogViews>(
      profile, gfx::NativeWindow(),
      base::BindOnce(
          [](base::WeakPtr<ExtensionRegistrar> registrar, std::string id,
             ExtensionUninstallDialog::CloseAction action) {
            // Removing the extension destroys this menu and its dialog: it
            // runs after the dialog has finished.
            if (action != ExtensionUninstallDialog::CLOSE_ACTION_CANCELED) {
              // Any answer but a cancel leads here. Uninstalling directly would destroy the dialog
              // while its own callback is still on the stack.
              base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
                  FROM_HERE, base::BindOnce(
                                 [](base::WeakPtr<ExtensionRegistrar> registrar,
                                    const std::string& id) {
                                   // The registrar may have been destroyed between the post and
                                   // this run, for instance at shutdown; the task then does
                                   // nothing.
                                   if (registrar) {
                                     registrar->UninstallExtension(
                                         id, UNINSTALL_REASON_USER_INITIATED);
                                   }
                                 },
                                 registrar, id));
            }
          },
          ExtensionRegistrar::Get(profile)->GetWeakPtr(), extension_id_));
  uninstall_dialog_->ConfirmUninstall(extension, nullptr);
}

void ExtensionContextMenuModel::OpenInNewTab(const std::string& url) {
  chrome::AddTabAt(browser_, GURL(url), -1, /*foreground=*/true);
}

}  // namespace extensions
