// Turns a disabled extension on. An extension turned off because a new
// version asks for more permissions is enabled only after the user agrees
// in the re-enable prompt; any other is enabled at once.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_ENABLE_FLOW_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_ENABLE_FLOW_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/extensions/extension_install_prompt.h"

class Profile;

namespace content {
class WebContents;
}

class ExtensionEnableFlow {
 public:
  // `done` runs with whether the extension was enabled.
  ExtensionEnableFlow(Profile* profile,
                      const std::string& extension_id,
                      base::OnceCallback<void(bool enabled)> done);
  ExtensionEnableFlow(const ExtensionEnableFlow&) = delete;
  ExtensionEnableFlow& operator=(const ExtensionEnableFlow&) = delete;
  ~ExtensionEnableFlow();

  // Asks in `parent_contents` when a prompt is needed.
  void Start(content::WebContents* parent_contents);

 private:
  void OnPromptDone(const ExtensionInstallPrompt::DoneCallbackPayload& payload);
  void Finish(bool enabled);

  Profile* const profile_;
  const std::string extension_id_;
  base::OnceCallback<void(bool)> done_;
  std::unique_ptr<ExtensionInstallPrompt> prompt_;
  base::WeakPtrFactory<ExtensionEnableFlow> weak_factory_{this};
};

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_ENABLE_FLOW_H_
