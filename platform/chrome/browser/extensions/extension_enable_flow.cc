/*
 * Enables one disabled extension and reports the outcome through a callback. Start either settles
 * the matter at once or shows a prompt, whose answer comes back to OnPromptDone; both end in
 * Finish. The flow must be kept alive while the prompt is open, because the answer is bound to a
 * weak pointer and is dropped once the flow is gone.
 */
#include "chrome/browser/extensions/extension_enable_flow.h"

#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_registry.h"

ExtensionEnableFlow::ExtensionEnableFlow(Profile* profile,
                                         const std::string& extension_id,
                                         base::OnceCallback<void(bool)> done)
    : profile_(profile), extension_id_(extension_id), done_(std::move(done)) {}

ExtensionEnableFlow::~ExtensionEnableFlow() = default;

void ExtensionEnableFlow::Start(content::WebContents* parent_contents) {
  auto* registry = extensions::ExtensionRegistry::Get(profile_);
  const extensions::Extension* extension =
      registry->disabled_extensions().GetByID(extension_id_);
  // Covers an unknown id and also an extension that is already enabled: in both cases `done` gets
  // false, meaning this flow enabled nothing.
  if (!extension) {
    Finish(false);
    return;
  }
  auto* registrar = extensions::ExtensionRegistrar::Get(profile_);
  if (!registrar->HasDisableReason(
          extension_id_,
          extensions::disable_reason::DISABLE_PERMISSIONS_INCREASE)) {
    registrar->EnableExtension(extension_id_);
    Finish(true);
    return;
  }
  auto prompt = std::make_unique<ExtensionInstallPrompt::Prompt>(
      ExtensionInstallPrompt::RE_ENABLE_PROMPT);
  prompt->AddPermissionMessagesFor(*extension);
  // Kept as a member because the prompt passes on the answer only while it lives; a local one
  // would be gone when Start returns.
  prompt_ = std::make_unique<ExtensionInstallPrompt>(parent_contents);
  prompt_->ShowDialog(base::BindOnce(&ExtensionEnableFlow::OnPromptDone,
                                     weak_factory_.GetWeakPtr()),
                      extension, nullptr, std::move(prompt));
}

void ExtensionEnableFlow::OnPromptDone(
    const ExtensionInstallPrompt::DoneCallbackPayload& payload) {
  // Accepting with permissions withheld counts as a yes too; a cancel or an abort ends in
  // Finish(false).
  const bool accepted =
      payload.result == ExtensionInstallPrompt::Result::ACCEPTED ||
      payload.result ==
          ExtensionInstallPrompt::Result::ACCEPTED_WITH_WITHHELD_PERMISSIONS;
  // The extension may have gone while the user was asked.
  if (accepted && extensions::ExtensionRegistry::Get(profile_)
                      ->disabled_extensions()
                      .Contains(extension_id_)) {
    extensions::ExtensionRegistrar::Get(profile_)->EnableExtension(
        extension_id_);
    Finish(true);
    return;
  }
  Finish(false);
}

void ExtensionEnableFlow::Finish(bool enabled) {
  // Running the callback uses it up, so `done` runs at most once even if Start is called again. It
  // is the last step on each path, and no member is read after it.
  if (done_) {
    std::move(done_).Run(enabled);
  }
}
