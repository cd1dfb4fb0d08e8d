/*
 * Collects what to ask about an extension, hands it to a dialog and passes the answer back. A
 * caller fills a Prompt, and ShowDialog completes it with the extension and icon, then gives it
 * away to the show callback along with the parent page. The answer returns through OnDialogDone to
 * the caller's callback. Page and prompt object are both held by weak pointers, so either may go
 * away while the dialog is open.
 */
#include "chrome/browser/extensions/extension_install_prompt.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/views/extensions/extension_install_dialog_view.h"
#include "content/public/browser/web_contents.h"
#include "extensions/common/url_pattern.h"

ExtensionInstallPrompt::Prompt::Prompt(PromptType type) : type_(type) {}

ExtensionInstallPrompt::Prompt::Prompt(PromptType type,
                                       std::string extension_id,
                                       std::u16string extension_name)
    : type_(type),
      extension_id_(std::move(extension_id)),
      extension_name_(std::move(extension_name)) {}

ExtensionInstallPrompt::Prompt::~Prompt() = default;

// The extension set last wins over the id given to the constructor; a prompt made from a type
// alone has an empty id until set_extension is called.
const std::string& ExtensionInstallPrompt::Prompt::extension_id() const {
  return extension_ ? extension_->id() : extension_id_;
}

std::u16string ExtensionInstallPrompt::Prompt::extension_name() const {
  return extension_ ? base::UTF8ToUTF16(extension_->name()) : extension_name_;
}

void ExtensionInstallPrompt::Prompt::set_extension(
    const extensions::Extension* extension) {
  extension_ = extension;
}

void ExtensionInstallPrompt::Prompt::AddPermissionMessage(
    const std::u16string& message) {
  permissions_.push_back(message);
}

// Appends to the messages already there, in a fixed order: sites, debugger, history, downloads.
// Calling it twice repeats them, since only hosts within one call are compared.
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
    const size_t start = text.find("://") + 3;
    std::string host = text.substr(start, text.find('/', start) - start);
    // Patterns that differ only by scheme or path give the same host and so one message; a linear
    // search keeps the hosts in pattern order.
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
      hosts.push_back(host);
    }
  }
  // The broad warning replaces the single hosts, which it already includes.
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
  // Either permission gives this message, and having both still gives it only once.
  if (extension.HasAPIPermission("tabs") ||
      extension.HasAPIPermission("history")) {
    AddPermissionMessage(u"Read your browsing history");
  }
  if (extension.HasAPIPermission("downloads")) {
    AddPermissionMessage(u"Manage your downloads");
  }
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

// Takes over the prompt, so the caller must have added its messages before. A null icon leaves the
// prompt's own icon as it was.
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
  // The page pointer is null if the page has closed since construction, and the dialog then has no
  // parent page. If this object is destroyed before the answer, the weak pointer cancels
  // OnDialogDone and `done` never runs.
  show_dialog_callback.Run(
      std::make_unique<ExtensionInstallPromptShowParams>(contents_.get()),
      base::BindOnce(&ExtensionInstallPrompt::OnDialogDone,
                     weak_factory_.GetWeakPtr(), std::move(done)),
      std::move(prompt));
}

void ExtensionInstallPrompt::OnDialogDone(DoneCallback done,
                                          const DoneCallbackPayload& payload) {
  std::move(done).Run(payload);
}

// Sets only the page and leaves the window null; the other constructor does the reverse.
ExtensionInstallPromptShowParams::ExtensionInstallPromptShowParams(
    content::WebContents* contents)
    : parent_web_contents_(contents ? contents->GetWeakPtr() : nullptr) {}

ExtensionInstallPromptShowParams::ExtensionInstallPromptShowParams(
    gfx::NativeWindow parent_window)
    : parent_window_(parent_window) {}

ExtensionInstallPromptShowParams::~ExtensionInstallPromptShowParams() = default;

content::WebContents* ExtensionInstallPromptShowParams::GetParentWebContents()
    const {
  return parent_web_contents_.get();
}
