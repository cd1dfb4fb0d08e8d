// The install and uninstall cards, the installed bubble and the platform
// dialogs' hooks of ShellExtensionsToolbar.
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/extensions/extension_uninstall_dialog.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/extension_registry.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_extensions_window.h"
#include "ui/gfx/text/text_elider.h"
#include "ui/views/widget/widget.h"

namespace halvex {

namespace {

// How long ago `then` was, never negative.
base::TimeDelta Since(base::TimeTicks then) {
  base::TimeDelta elapsed = base::TimeTicks::Now() - then;
  // If the clock reads earlier than `then`, the result is zero, which the accept guard treats as
  // too soon.
  return elapsed.is_negative() ? base::TimeDelta() : elapsed;
}

// Every toolbar of a browser shown in a main shell window, in creation
// order.
std::vector<ShellExtensionsToolbar*> MainWindowToolbars() {
  std::vector<ShellExtensionsToolbar*> toolbars;
  for (Browser* browser : *BrowserList::GetInstance()) {
    // FromBrowser can give null for a browser without a toolbar. Popup windows are left out, so
    // uninstall cards are neither placed in nor looked for in them.
    ShellExtensionsToolbar* toolbar =
        ShellExtensionsToolbar::FromBrowser(browser);
    if (toolbar && !toolbar->adapter()->IsInPopupWindow()) {
      toolbars.push_back(toolbar);
    }
  }
  return toolbars;
}

}  // namespace

// ShellPendingInstall.

ShellPendingInstall::ShellPendingInstall(
    ShellExtensionsToolbar* toolbar,
    const std::string& extension_id,
    std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt)
    : toolbar_(toolbar),
      extension_id_(extension_id),
      show_params_(std::move(show_params)),
      done_callback_(std::move(done_callback)),
      prompt_(std::move(prompt)),
      shown_at_(base::TimeTicks::Now()) {}

// Destruction does not answer the prompt: a callback still held is dropped unrun. Code that gives
// up an unanswered install therefore calls Cancel first.
ShellPendingInstall::~ShellPendingInstall() = default;

// Gives null once Accept has run, because the show parameters are released there.
content::WebContents* ShellPendingInstall::parent_web_contents() const {
  return show_params_ ? show_params_->GetParentWebContents() : nullptr;
}

// Must be called at most once and before Cancel, since it uses up the prompt and the callback. The
// object has to stay alive afterwards to hear from the tracker how the install ended.
void ShellPendingInstall::Accept(Profile* profile) {
  if (extensions::InstallTracker* tracker =
          extensions::InstallTracker::Get(profile)) {
    // Observing starts before the callback runs, so that an install finishing quickly is not
    // missed.
    tracker_observation_.Observe(tracker);
  }
  prompt_->OnDialogAccepted();
  prompt_.reset();
  show_params_.reset();
  // Running the callback is the last step, after the prompt and its parameters are released.
  // Moving it out also leaves the member empty, which turns a later Cancel into a no-op.
  std::move(done_callback_)
      .Run({ExtensionInstallPrompt::Result::ACCEPTED, std::string()});
}

void ShellPendingInstall::Cancel() {
  // An empty callback means the prompt was already answered; `prompt_` may be null by then and
  // must not be touched.
  if (!done_callback_) {
    return;
  }
  prompt_->OnDialogCanceled();
  std::move(done_callback_)
      .Run({ExtensionInstallPrompt::Result::USER_CANCELED, std::string()});
}

void ShellPendingInstall::OnFinishCrxInstall(
    content::BrowserContext* context,
    const extensions::ExtensionId& extension_id,
    bool success) {
  // The tracker reports installs of other extensions as well, so the id is passed on for the
  // toolbar to compare. The toolbar may give up ownership of this object during the call, but
  // deletes it later.
  toolbar_->OnInstallPromptFinished(extension_id, success);
}

void ShellPendingInstall::OnShutdown() {
  // The observation is dropped while the tracker still exists, so the destructor does not try to
  // unregister from a dead one.
  tracker_observation_.Reset();
}

// The hooks.

// static
bool ShellExtensionsToolbar::MaybeShowInstallPrompt(
    std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
    ExtensionInstallPrompt::DoneCallback& done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt) {
  // Only a plain install prompt with an extension, no withheld permissions and no parent approval
  // gets a card. The arguments are references, and returning false leaves them untouched, so the
  // caller can still use them for another dialog.
  if (!IsOneWindowEnabled() || !show_params || !prompt ||
      prompt->type() != ExtensionInstallPrompt::INSTALL_PROMPT ||
      prompt->ShouldWithheldPermissionsOnDialogAccept() ||
      prompt->requires_parent_permission() || !prompt->extension()) {
    return false;
  }
  content::WebContents* parent = show_params->GetParentWebContents();
  Browser* browser = parent ? chrome::FindBrowserWithTab(parent) : nullptr;
  // The tab must belong to a browser that lives in a shell window, as the card has nowhere to
  // appear otherwise.
  if (!browser || !ShellBrowserWindow::FromBrowser(browser)) {
    return false;
  }
  ShellExtensionsToolbar* toolbar = FromBrowser(browser);
  return toolbar && toolbar->ShowInstallCardTakingArguments(
                        show_params, done_callback, prompt);
}

// static
bool ShellExtensionsToolbar::MaybeShowUninstallPrompt(
    gfx::NativeWindow parent,
    Profile* profile,
    const extensions::Extension& extension,
    const extensions::Extension* triggering_extension,
    UninstallAnswer answer) {
  if (!IsOneWindowEnabled() || !profile) {
    return false;
  }
  // Looks up a widget for the handle instead of trusting a non-null value: if the parent has none,
  // the choice falls back to the profile's windows.
  const bool parent_alive =
      parent && views::Widget::GetWidgetForNativeWindow(parent);
  // The window of `parent`; else the first window of the profile, or a
  // later one that is active.
  ShellExtensionsToolbar* chosen = nullptr;
  for (ShellExtensionsToolbar* toolbar : MainWindowToolbars()) {
    ShellExtensionsWindow* window = toolbar->window();
    // One window can serve several adapters, so a toolbar counts only while its adapter is the
    // active one there and its profile matches.
    if (!window || !window->IsExtensionsAdapterActive(toolbar->adapter()) ||
        toolbar->profile() != profile) {
      continue;
    }
    views::Widget* widget = window->GetExtensionsWidget();
    if (parent_alive && widget && widget->GetNativeWindow() == parent) {
      chosen = toolbar;
      break;
    }
    // The first candidate is a default that a later active window overrides. With candidates A, B
    // and C where only B is active, the choice goes from A to B and stays, since C is neither
    // first nor active.
    if (!chosen || (widget && widget->IsActive())) {
      chosen = toolbar;
    }
  }
  if (!chosen) {
    return false;
  }
  return chosen->ShowUninstallCard(extension, triggering_extension,
                                   std::move(answer));
}

// static
void ShellExtensionsToolbar::CloseUninstallPrompts(
    const std::string& extension_id) {
  // The card may be in another window than the caller knows, so each main toolbar is asked; those
  // with a different pending id ignore the call.
  for (ShellExtensionsToolbar* toolbar : MainWindowToolbars()) {
    toolbar->CloseUninstallPrompt(extension_id);
  }
}

// The cards.

bool ShellExtensionsToolbar::SendCard(const ShellExtensionConfirm& confirm) {
  ShellExtensionsWindow* shell_window = window();
  if (!shell_window ||
      !shell_window->ShowExtensionInstallConfirm(adapter_, confirm)) {
    return false;
  }
  // Remembered only after the window took the card, so ResendCard repeats what was really shown.
  shown_confirm_ = confirm;
  return true;
}

void ShellExtensionsToolbar::ResendCard() {
  // Shows the same card again after an accept that came too early. The time it was first shown is
  // not reset, so repeated early clicks do not lengthen the guard.
  if (ShellExtensionsWindow* shell_window = window()) {
    shell_window->ShowExtensionInstallConfirm(adapter_, shown_confirm_);
  }
}

// Takes ownership for good: when this returns false, the three arguments are destroyed here and
// the callback never runs. The variant taking references leaves them with the caller.
bool ShellExtensionsToolbar::ShowInstallCard(
    std::unique_ptr<ExtensionInstallPromptShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt) {
  return ShowInstallCardTakingArguments(show_params, done_callback, prompt);
}

// Moves from its arguments only after the window has accepted the card. On false they are still
// whole, which lets MaybeShowInstallPrompt decline without losing the prompt. `prompt` itself must
// not be null.
bool ShellExtensionsToolbar::ShowInstallCardTakingArguments(
    std::unique_ptr<ExtensionInstallPromptShowParams>& show_params,
    ExtensionInstallPrompt::DoneCallback& done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt>& prompt) {
  const extensions::Extension* extension = prompt->extension();
  if (!extension) {
    return false;
  }
  const std::u16string name = base::UTF8ToUTF16(extension->name());
  ShellExtensionConfirm confirm;
  confirm.id = extension->id();
  confirm.icon = prompt->icon();
  confirm.title = PickUiText(u"添加“" + name + u"”？", u"Add “" + name + u"”?");
  confirm.detail =
      extension->from_webstore()
          ? PickUiText(u"来自扩展商店", u"From the Chrome Web Store")
          : PickUiText(u"来自本地文件", u"From a local file");
  const GURL& homepage = extension->homepage_url();
  // The host is appended to the source, giving "From a local file · " and then the host name. An
  // invalid or hostless homepage adds nothing.
  if (homepage.is_valid() && !homepage.host().empty()) {
    confirm.detail += u" · " + base::UTF8ToUTF16(homepage.host());
  }
  confirm.heading = PickUiText(u"它可以：", u"It can:");
  for (const std::u16string& message : prompt->permissions()) {
    // The second value flags the two gravest warnings. They are recognised by comparing the
    // message text.
    confirm.lines.push_back(
        {message, message == ExtensionInstallPrompt::kFullAccessWarning ||
                      message == ExtensionInstallPrompt::kDebuggerWarning});
  }
  confirm.cancel_text = PickUiText(u"取消", u"Cancel");
  confirm.accept_text = PickUiText(u"添加", u"Add");
  confirm.busy_text = PickUiText(u"正在添加…", u"Adding…");

  // The old prompt is answered first, because cancelling closes the window's current card; done
  // after SendCard, it would take down the new one.
  CancelPrompts();
  if (!SendCard(confirm)) {
    return false;
  }
  prompt->OnDialogOpened();
  busy_card_id_.clear();
  // Only now do the arguments change hands. The id was copied into `confirm` earlier, so it stays
  // valid whatever happens to the prompt. The guard time starts in this constructor.
  pending_install_ = std::make_unique<ShellPendingInstall>(
      this, confirm.id, std::move(show_params), std::move(done_callback),
      std::move(prompt));
  return true;
}

bool ShellExtensionsToolbar::ShowUninstallCard(
    const extensions::Extension& extension,
    const extensions::Extension* triggering_extension,
    UninstallAnswer answer) {
  // The name is cut between characters, never inside a surrogate pair.
  const std::u16string name =
      gfx::TruncateString(base::UTF8ToUTF16(extension.display_name()),
                          kMaxUninstallNameLength, gfx::CHARACTER_BREAK);
  ShellExtensionConfirm confirm;
  confirm.id = extension.id();
  confirm.icon = GetExtensionIcon(extension);
  confirm.title =
      PickUiText(u"移除“" + name + u"”？", u"Remove “" + name + u"”?");
  // When another extension asked for the removal, the detail line names it in place of the usual
  // note about deleted data.
  confirm.detail =
      triggering_extension
          ? extensions::ExtensionUninstallDialog::
                GetProgrammaticUninstallMessage(
                    base::UTF8ToUTF16(triggering_extension->display_name()))
          : PickUiText(u"它的数据和设置会一起删除。",
                       u"Its data and settings are deleted with it.");
  confirm.cancel_text = PickUiText(u"取消", u"Cancel");
  confirm.accept_text = PickUiText(u"移除", u"Remove");
  confirm.busy_text = PickUiText(u"正在移除…", u"Removing…");

  CancelPrompts();
  CloseMenus();
  if (!SendCard(confirm)) {
    return false;  // `answer` is dropped unrun.
  }
  // An accepted install may still be running with its busy card now replaced. Forgetting its id
  // keeps its completion from closing this card.
  busy_card_id_.clear();
  pending_uninstall_id_ = extension.id();
  pending_uninstall_callback_ = std::move(answer);
  pending_uninstall_shown_ = base::TimeTicks::Now();
  return true;
}

// Returns true only when the answer was used up. An accept within kAcceptGuard of the card
// appearing is refused and the card shown again, while a refusal is taken at once. An unknown id
// changes nothing.
bool ShellExtensionsToolbar::AnswerPrompt(const std::string& extension_id,
                                          bool accepted) {
  if (pending_uninstall_callback_ && pending_uninstall_id_ == extension_id) {
    if (accepted && Since(pending_uninstall_shown_) < kAcceptGuard) {
      ResendCard();
      return false;
    }
    // The callback and id are taken out before anything runs, so code called from the answer finds
    // no pending uninstall and may show a new card.
    UninstallAnswer answer = std::move(pending_uninstall_callback_);
    pending_uninstall_id_.clear();
    if (ShellExtensionsWindow* shell_window = window()) {
      shell_window->CloseExtensionInstalled(adapter_);
    }
    std::move(answer).Run(accepted);
    return true;
  }
  if (!pending_install_ || pending_install_->extension_id() != extension_id) {
    return false;
  }
  if (!accepted) {
    // Moved to a local first, so the member is already empty when the callback runs; the object
    // dies at the end of this block.
    std::unique_ptr<ShellPendingInstall> install = std::move(pending_install_);
    install->Cancel();
    return true;
  }
  // A second accept while the install is running must not reach Accept, whose callback is already
  // spent.
  if (pending_install_->answered()) {
    return false;
  }
  if (Since(pending_install_->shown_at()) < kAcceptGuard) {
    ResendCard();
    return false;
  }
  // Set before Accept, because the install may report back through OnInstallPromptFinished, which
  // closes the busy card only if this id matches.
  busy_card_id_ = extension_id;
  pending_install_->Accept(profile());
  return true;
}

// Answers whatever is still open with a refusal and closes its card. Both card functions call it
// before showing their own, so a pending uninstall and an unanswered install do not normally stand
// side by side.
void ShellExtensionsToolbar::CancelPrompts() {
  if (pending_uninstall_callback_) {
    UninstallAnswer answer = std::move(pending_uninstall_callback_);
    pending_uninstall_id_.clear();
    if (ShellExtensionsWindow* shell_window = window()) {
      shell_window->CloseExtensionInstalled(adapter_);
    }
    std::move(answer).Run(false);
    return;
  }
  // An accepted install is left alone: it is already running, and this object is what waits for
  // its end.
  if (pending_install_ && !pending_install_->answered()) {
    std::unique_ptr<ShellPendingInstall> install = std::move(pending_install_);
    if (ShellExtensionsWindow* shell_window = window()) {
      shell_window->CloseExtensionInstalled(adapter_);
    }
    install->Cancel();
  }
}

void ShellExtensionsToolbar::CloseUninstallPrompt(
    const std::string& extension_id) {
  // With nothing pending the stored id is empty, so an empty argument would match it; the second
  // test prevents that.
  if (pending_uninstall_id_ != extension_id || extension_id.empty()) {
    return;
  }
  // The callback is dropped without being run, unlike in CancelPrompts, where the asker is told
  // no.
  pending_uninstall_callback_.Reset();
  pending_uninstall_id_.clear();
  if (ShellExtensionsWindow* shell_window = window()) {
    shell_window->CloseExtensionInstalled(adapter_);
  }
}

void ShellExtensionsToolbar::OnInstallPromptFinished(
    const std::string& extension_id,
    bool success) {
  // Finishes of unrelated installs arrive here too and must not disturb the pending one.
  if (!pending_install_ || pending_install_->extension_id() != extension_id) {
    return;
  }
  // The busy card closes unless the bubble is about to replace it: after a
  // failure, and after a success that shows no bubble (the window is not
  // active, or the extension did not come in enabled).
  const bool bubble_follows = success && adapter_->IsActive() &&
                              extensions::ExtensionRegistry::Get(profile())
                                  ->enabled_extensions()
                                  .Contains(extension_id);
  // For example, a failed install makes `bubble_follows` false, and the card closes if it is still
  // the busy one. If another card has taken its place, the id no longer matches and that card
  // stays.
  if (!bubble_follows && busy_card_id_ == extension_id) {
    busy_card_id_.clear();
    if (ShellExtensionsWindow* shell_window = window()) {
      shell_window->CloseExtensionInstalled(adapter_);
    }
  }
  DestroyPendingInstallSoon();
}

void ShellExtensionsToolbar::DestroyPendingInstallSoon() {
  // The tracker is notifying the pending install: it goes after that.
  if (pending_install_) {
    // Moving the pointer out empties the member at once, so a new prompt can be stored before the
    // old object is deleted by the posted task.
    base::SingleThreadTaskRunner::GetCurrentDefault()->DeleteSoon(
        FROM_HERE, std::move(pending_install_));
  }
}

void ShellExtensionsToolbar::OnExtensionInstalled(
    content::BrowserContext* browser_context,
    const extensions::Extension* extension,
    bool is_update) {
  using extensions::mojom::ManifestLocation;
  const ManifestLocation location = extension->location();
  // Updates, unpacked or command-line extensions and components are not announced with a bubble.
  if (is_update || location == ManifestLocation::kUnpacked ||
      location == ManifestLocation::kCommandLine ||
      location == ManifestLocation::kComponent ||
      location == ManifestLocation::kExternalComponent) {
    return;
  }
  if (!adapter_->IsActive()) {
    return;
  }
  // The bubble waits for a later task, after this notification has returned. The weak pointer
  // cancels it if the toolbar is gone, and the id is copied because the extension may be unloaded
  // meanwhile.
  base::SingleThreadTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShellExtensionsToolbar::ShowInstalledBubble,
                                weak_factory_.GetWeakPtr(), extension->id()));
}

void ShellExtensionsToolbar::ShowInstalledBubble(
    const std::string& extension_id) {
  // Looked up again by id, since the extension may have been disabled or removed between the
  // posting and this call.
  const extensions::Extension* extension =
      extensions::ExtensionRegistry::Get(profile())
          ->enabled_extensions()
          .GetByID(extension_id);
  ShellExtensionsWindow* shell_window = window();
  if (!extension || !shell_window) {
    // No bubble takes the busy card's place: it closes.
    if (busy_card_id_ == extension_id && shell_window) {
      busy_card_id_.clear();
      shell_window->CloseExtensionInstalled(adapter_);
    }
    return;
  }
  const std::u16string name = base::UTF8ToUTF16(extension->name());
  ShellExtensionInstalledInfo info;
  info.id = extension_id;
  info.icon = GetExtensionIcon(*extension);
  info.title = PickUiText(u"已添加“" + name + u"”", u"Added “" + name + u"”");
  info.pin_text = PickUiText(u"钉到顶栏", u"Pin to bar");
  info.ok_text = PickUiText(u"好", u"OK");
  ToolbarActionsModel* model = ToolbarActionsModel::Get(profile());
  // The pinned state is asked only for an extension the model knows. For others `can_pin` keeps
  // its default and the general text below is used.
  if (model->HasAction(extension_id)) {
    info.can_pin = !model->IsActionPinned(extension_id);
    if (!info.can_pin) {
      info.detail = PickUiText(
          u"它已钉在顶栏；不需要时在扩展菜单（拼图按钮）里右键它，取消钉住。",
          u"It's pinned to the bar; to unpin it, right-click it in the "
          u"extensions menu (the puzzle button).");
    }
  }
  // Still empty when the extension is not pinned or has no action in the model; only the pinned
  // case has set its own text.
  if (info.detail.empty()) {
    info.detail = PickUiText(
        u"在扩展菜单（拼图按钮）里使用它；钉到顶栏可以一直显示。",
        u"Use it from the extensions menu (the puzzle button); pin it to keep "
        u"it on the bar.");
  }
  // The bubble takes over the busy card's place. If the install's finish is reported after this,
  // the cleared id keeps OnInstallPromptFinished from closing the bubble.
  busy_card_id_.clear();
  bubble_id_ = extension_id;
  shell_window->ShowExtensionInstalled(adapter_, info);
}

}  // namespace halvex
