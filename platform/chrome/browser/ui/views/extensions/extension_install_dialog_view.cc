// The toolkit's install dialog, offered to the shell window's extensions
// container first.
#include <string>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "chrome/browser/extensions/extension_install_prompt.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
// Product hook: the install question is a card of the shell window.
#include "halvex/browser/window/shell_extensions_toolbar.h"

void ShowExtensionInstallDialogImpl(
    std::unique_ptr<ExtensionInstallPrompt::ShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt) {
  content::WebContents* parent = show_params->GetParentWebContents();
  if (!parent) {
    std::move(done_callback)
        .Run(ExtensionInstallPrompt::DoneCallbackPayload(
            ExtensionInstallPrompt::Result::ABORTED));
    return;
  }
  // The question is asked in its tab: that tab comes to the front.
  if (Browser* browser = chrome::FindBrowserWithTab(parent)) {
    TabStripModel* tabs = browser->tab_strip_model();
    const int index = tabs->GetIndexOfWebContents(parent);
    if (index != tabs->active_index()) {
      tabs->ActivateTabAt(index);
    }
  }
  // Product hook.
  if (halvex::ShellExtensionsToolbar::MaybeShowInstallPrompt(
          show_params, done_callback, prompt)) {
    return;
  }
  const extensions::Extension* extension = prompt->extension();
  RecordPlatformDialogShown(
      "ExtensionInstallDialog", parent,
      {"extension=" + (extension ? extension->id() : std::string()),
       "type=" + base::NumberToString(static_cast<int>(prompt->type()))});
  // Owned by itself until answered.
  new PlatformExtensionInstallDialog(
      std::move(show_params), std::move(done_callback), std::move(prompt));
}
