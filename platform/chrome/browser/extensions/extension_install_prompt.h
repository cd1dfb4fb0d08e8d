// The question before an extension is installed (or re-enabled, or given
// more permissions): what is asked, where it is asked, and the answer.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "ui/gfx/native_widget_types.h"

namespace content {
class WebContents;
}

class ExtensionInstallPrompt {
 public:
  enum PromptType {
    INSTALL_PROMPT = 0,
    RE_ENABLE_PROMPT = 2,
    PERMISSIONS_PROMPT = 3,
    EXTERNAL_INSTALL_PROMPT = 4,
    REMOTE_INSTALL_PROMPT = 6,
  };

  enum class Result { ACCEPTED, USER_CANCELED, ABORTED };
  struct DoneCallbackPayload {
    Result result = Result::ABORTED;
    std::string justification;
  };
  // Runs once, with the user's answer.
  using DoneCallback = base::OnceCallback<void(const DoneCallbackPayload&)>;

  // What is asked about which extension.
  class Prompt {
   public:
    Prompt(PromptType type,
           std::string extension_id,
           std::u16string extension_name);
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;
    ~Prompt();

    PromptType type() const { return type_; }
    const std::string& extension_id() const { return extension_id_; }
    const std::u16string& extension_name() const { return extension_name_; }

   private:
    const PromptType type_;
    const std::string extension_id_;
    const std::u16string extension_name_;
  };
};

// Where the question is asked: over the page that asked, or over a window.
class ExtensionInstallPromptShowParams {
 public:
  explicit ExtensionInstallPromptShowParams(content::WebContents* contents);
  explicit ExtensionInstallPromptShowParams(gfx::NativeWindow parent_window);
  ExtensionInstallPromptShowParams(const ExtensionInstallPromptShowParams&) =
      delete;
  ExtensionInstallPromptShowParams& operator=(
      const ExtensionInstallPromptShowParams&) = delete;
  ~ExtensionInstallPromptShowParams();

  // The page the question belongs to; null when it is gone or there is
  // none.
  content::WebContents* GetParentWebContents() const;
  gfx::NativeWindow GetParentWindow() const { return parent_window_; }

 private:
  base::WeakPtr<content::WebContents> parent_web_contents_;
  const gfx::NativeWindow parent_window_ = nullptr;
};

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_
