/*
 * Decides what running an extension action does in one browser window and answers questions about
 * the action's state on a tab. Titles and visibility are looked up by tab id, with the default id
 * used when there is no tab. ExecuteUserAction works down a fixed order: close a showing popup,
 * fall back to the context menu, show the action's popup, or send the click event. Drawing is left
 * to the owned delegate, while other listeners hear of changes through the update callbacks.
 */
#include "chrome/browser/ui/extensions/extension_action_view_model.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/metrics/user_metrics.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/content/session_tab_helper.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/extension_action.h"
#include "extensions/browser/extension_host.h"
#include "extensions/browser/extension_registry.h"

namespace {

int TabIdOf(content::WebContents* web_contents) {
  return web_contents ? sessions::SessionTabHelper::IdForTab(web_contents).id()
                      : extensions::kDefaultTabId;
}

}  // namespace

ExtensionActionViewModel::ExtensionActionViewModel(
    scoped_refptr<const extensions::Extension> extension,
    Browser* browser,
    extensions::ExtensionAction* action,
    std::unique_ptr<ExtensionActionPlatformDelegate> delegate)
    : extension_(std::move(extension)),
      browser_(browser),
      action_(action),
      delegate_(std::move(delegate)) {}

// reset() clears delegate_ before it destroys the object, so a call back into IsShowingPopup from
// the delegate's destructor finds null and returns false, while the other members are still alive.
ExtensionActionViewModel::~ExtensionActionViewModel() {
  // The delegate goes first: it may still ask about the popup.
  delegate_.reset();
}

std::u16string ExtensionActionViewModel::GetActionName() const {
  std::string title =
      action_ ? action_->GetTitle(extensions::kDefaultTabId) : std::string();
  return base::UTF8ToUTF16(title.empty() ? extension_->name() : title);
}

std::u16string ExtensionActionViewModel::GetTooltip(
    content::WebContents* web_contents) const {
  // Unlike in GetActionName, an empty title is not replaced by the extension's name.
  return action_ ? base::UTF8ToUTF16(action_->GetTitle(TabIdOf(web_contents)))
                 : std::u16string();
}

bool ExtensionActionViewModel::IsEnabled(
    content::WebContents* web_contents) const {
  // False for a missing action; ExecuteUserAction relies on this before it uses action_.
  return action_ && action_->GetIsVisible(TabIdOf(web_contents));
}

extensions::SiteInteraction ExtensionActionViewModel::GetSiteInteraction(
    content::WebContents* web_contents) const {
  if (!web_contents) {
    return extensions::SiteInteraction::kNone;
  }
  return extensions::PermissionsManager::Get(browser_->profile())
      ->GetSiteInteraction(*extension_, web_contents->GetLastCommittedURL());
}

content::WebContents* ExtensionActionViewModel::GetActiveWebContents() const {
  return browser_->tab_strip_model()->GetActiveWebContents();
}

void ExtensionActionViewModel::ExecuteUserAction(InvocationSource source) {
  if (!delegate_) {
    return;
  }
  switch (source) {
    case InvocationSource::kCommand:
      base::RecordAction(
          base::UserMetricsAction("Extensions.Toolbar.InvokedFromCommand"));
      break;
    case InvocationSource::kToolbarButton:
      base::RecordAction(base::UserMetricsAction(
          "Extensions.Toolbar.InvokedFromToolbarButton"));
      break;
    case InvocationSource::kMenuEntry:
      base::RecordAction(
          base::UserMetricsAction("Extensions.Toolbar.InvokedFromMenuEntry"));
      break;
  }
  // Running the action while its popup shows only closes the popup, so a second click acts as a
  // toggle. The metric above is recorded even then.
  if (delegate_->IsShowingPopup()) {
    delegate_->HidePopup();
    return;
  }
  content::WebContents* web_contents = GetActiveWebContents();
  if (!web_contents || !IsEnabled(web_contents)) {
    delegate_->ShowContextMenuAsFallback();
    return;
  }
  const int tab_id = TabIdOf(web_contents);
  if (action_->HasPopup(tab_id)) {
    auto host = std::make_unique<extensions::ExtensionHost>(
        extension_.get(), browser_->profile(), action_->GetPopupUrl(tab_id),
        extensions::mojom::ViewType::kExtensionPopup);
    // The delegate takes over the host. The weak pointer drops the callback if this model is gone
    // by the time it runs.
    delegate_->ShowPopup(std::move(host), PopupShowAction::kShow,
                         base::BindOnce(&ExtensionActionViewModel::OnPopupShown,
                                        weak_factory_.GetWeakPtr()));
    return;
  }
  // Only an action without a popup on this tab gets here, so one run gives either a popup or
  // action.onClicked, not both. The event carries the tab's id and last committed URL.
  base::Value::List args;
  args.Append(base::Value::Dict()
                  .Set("id", tab_id)
                  .Set("url", web_contents->GetLastCommittedURL().spec()));
  extensions::EventRouter::Get(browser_->profile())
      ->DispatchEventToExtension(
          extension_->id(),
          extensions::Event("action.onClicked", std::move(args)));
}

void ExtensionActionViewModel::OnPopupShown(extensions::ExtensionHost* host) {
  // Null means that no popup was shown, so there is no change to announce.
  if (host) {
    NotifyUpdated();
  }
}

bool ExtensionActionViewModel::IsShowingPopup() const {
  return delegate_ && delegate_->IsShowingPopup();
}

void ExtensionActionViewModel::HidePopup() {
  if (IsShowingPopup()) {
    delegate_->HidePopup();
  }
}

bool ExtensionActionViewModel::CanHandleAccelerators() const {
  const bool enabled = extensions::ExtensionRegistry::Get(browser_->profile())
                           ->enabled_extensions()
                           .Contains(extension_->id());
  content::WebContents* web_contents = GetActiveWebContents();
  // Stricter than ExecuteUserAction, which falls back to the context menu when the tab is missing
  // or the action is not usable on it.
  return enabled && web_contents && IsEnabled(web_contents);
}

ui::SimpleMenuModel* ExtensionActionViewModel::GetContextMenu(
    extensions::ExtensionContextMenuModel::ContextMenuSource source) {
  // The assignment destroys the previous model, so a pointer from an earlier call must no longer
  // be in use.
  context_menu_ = std::make_unique<extensions::ExtensionContextMenuModel>(
      browser_, extension_->id(), source);
  return context_menu_.get();
}

base::CallbackListSubscription ExtensionActionViewModel::RegisterUpdateCallback(
    base::RepeatingClosure callback) {
  // The callback stays registered until the returned subscription is destroyed.
  return update_callbacks_.Add(std::move(callback));
}

void ExtensionActionViewModel::NotifyUpdated() {
  if (delegate_) {
    delegate_->OnViewModelUpdated();
  }
  update_callbacks_.Notify();
}
