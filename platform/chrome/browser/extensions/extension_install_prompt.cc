#include "chrome/browser/extensions/extension_install_prompt.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_contents.h"
#include "extensions/common/url_pattern.h"

ExtensionInstallPrompt::DoneCallbackPayload::DoneCallbackPayload(Result result)
    : result(result) {}
ExtensionInstallPrompt::DoneCallbackPayload::DoneCallbackPayload(
    Result result,
    std::string justification)
    : result(result), justification(std::move(justification)) {}

ExtensionInstallPrompt::Prompt::Prompt(PromptType type) : type_(type) {}
ExtensionInstallPrompt::Prompt::~Prompt() = default;

void ExtensionInstallPrompt::Prompt::set_extension(
    const extensions::Extension* extension) {
  extension_ = extension;
}

void ExtensionInstallPrompt::Prompt::AddPermissionMessage(
    const std::u16string& message) {
  permissions_.push_back(message);
}

void ExtensionInstallPrompt::Prompt::AddPermissionMessagesFor(
    const extensions::Extension& extension) {
  bool all_hosts = false;
  std::vector<std::string> hosts;
  for (const extensions::URLPattern& pattern :
       extension.host_permissions().patterns()) {
    const std::string& text = pattern.text();
    if (text == "<all_urls>" || text.starts_with("*://*/") ||
        text.starts_with("http://*/") || text.starts_with("https://*/")) {
      all_hosts = true;
      continue;
    }
    size_t start = text.find("://") + 3;
    std::string host = text.substr(start, text.find('/', start) - start);
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
      hosts.push_back(host);
    }
  }
  if (all_hosts) {
    AddPermissionMessage(kFullAccessWarning);
  } else {
    for (const std::string& host : hosts) {
      AddPermissionMessage(u"Read and change your data on " +
                           base::UTF8ToUTF16(host));
    }
  }
  if (extension.HasAPIPermission("debugger")) {
    AddPermissionMessage(kDebuggerWarning);
  }
  if (extension.HasAPIPermission("tabs") ||
      extension.HasAPIPermission("history")) {
    AddPermissionMessage(u"Read your browsing history");
  }
  if (extension.HasAPIPermission("downloads")) {
    AddPermissionMessage(u"Manage your downloads");
  }
}

ExtensionInstallPrompt::ShowParams::ShowParams(content::WebContents* contents)
    : parent_web_contents_(contents ? contents->GetWeakPtr()
                                    : base::WeakPtr<content::WebContents>()) {}
ExtensionInstallPrompt::ShowParams::~ShowParams() = default;

content::WebContents* ExtensionInstallPrompt::ShowParams::GetParentWebContents()
    const {
  return parent_web_contents_.get();
}

// static
ExtensionInstallPrompt::ShowDialogCallback
ExtensionInstallPrompt::GetDefaultShowDialogCallback() {
  return base::BindRepeating(&ShowExtensionInstallDialogImpl);
}

ExtensionInstallPrompt::ExtensionInstallPrompt(content::WebContents* contents)
    : contents_(contents ? contents->GetWeakPtr()
                         : base::WeakPtr<content::WebContents>()) {}

ExtensionInstallPrompt::~ExtensionInstallPrompt() = default;

void ExtensionInstallPrompt::ShowDialog(
    DoneCallback done,
    const extensions::Extension* extension,
    const gfx::Image* icon,
    std::unique_ptr<Prompt> prompt,
    const ShowDialogCallback& show_dialog_callback) {
  prompt->set_extension(extension);
  if (icon) {
    prompt->set_icon(*icon);
  }
  show_dialog_callback.Run(
      std::make_unique<ShowParams>(contents_.get()),
      base::BindOnce(&ExtensionInstallPrompt::OnDialogDone,
                     weak_factory_.GetWeakPtr(), std::move(done)),
      std::move(prompt));
}

void ExtensionInstallPrompt::OnDialogDone(DoneCallback done,
                                          DoneCallbackPayload payload) {
  std::move(done).Run(std::move(payload));
}

// static
std::vector<PlatformExtensionInstallDialog*>&
PlatformExtensionInstallDialog::GetOpenDialogs() {
  static base::NoDestructor<std::vector<PlatformExtensionInstallDialog*>>
      dialogs;
  return *dialogs;
}

PlatformExtensionInstallDialog::PlatformExtensionInstallDialog(
    std::unique_ptr<ExtensionInstallPrompt::ShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt)
    : show_params_(std::move(show_params)),
      done_callback_(std::move(done_callback)),
      prompt_(std::move(prompt)) {
  GetOpenDialogs().push_back(this);
  prompt_->OnDialogOpened();
}

PlatformExtensionInstallDialog::~PlatformExtensionInstallDialog() {
  std::erase(GetOpenDialogs(), this);
  // A dialog closed without an answer aborts the install.
  if (done_callback_) {
    std::move(done_callback_)
        .Run(ExtensionInstallPrompt::DoneCallbackPayload(
            ExtensionInstallPrompt::Result::ABORTED));
  }
}

void PlatformExtensionInstallDialog::Answer(
    ExtensionInstallPrompt::Result result) {
  if (result == ExtensionInstallPrompt::Result::ACCEPTED) {
    prompt_->OnDialogAccepted();
  } else {
    prompt_->OnDialogCanceled();
  }
  ExtensionInstallPrompt::DoneCallback done = std::move(done_callback_);
  delete this;
  std::move(done).Run(ExtensionInstallPrompt::DoneCallbackPayload(result));
}
