#include "chrome/browser/extensions/extension_install_prompt.h"

#include <utility>

#include "content/public/browser/web_contents.h"

ExtensionInstallPrompt::Prompt::Prompt(PromptType type,
                                       std::string extension_id,
                                       std::u16string extension_name)
    : type_(type),
      extension_id_(std::move(extension_id)),
      extension_name_(std::move(extension_name)) {}

ExtensionInstallPrompt::Prompt::~Prompt() = default;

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
