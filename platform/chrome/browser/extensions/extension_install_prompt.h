// The question before an extension is installed (or re-enabled, or given
// more permissions): what is asked about which extension, where it is
// asked, and the answer, which the done callback gets once.
#ifndef CHROME_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_
#define CHROME_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_

#include <memory>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "extensions/common/extension.h"
#include "ui/gfx/image/image.h"
#include "ui/gfx/native_widget_types.h"

namespace content {
class WebContents;
}

class ExtensionInstallPromptShowParams;

class ExtensionInstallPrompt {
 public:
  enum PromptType {
    UNSET_PROMPT_TYPE = -1,
    INSTALL_PROMPT = 0,
    RE_ENABLE_PROMPT = 2,
    PERMISSIONS_PROMPT = 3,
    EXTERNAL_INSTALL_PROMPT = 4,
    REMOTE_INSTALL_PROMPT = 6,
  };

  enum class Result {
    ACCEPTED = 0,
    ACCEPTED_WITH_WITHHELD_PERMISSIONS = 1,
    USER_CANCELED = 2,
    ABORTED = 3,
  };
  struct DoneCallbackPayload {
    Result result = Result::ABORTED;
    std::string justification;
  };
  // Runs once, with the user's answer.
  using DoneCallback = base::OnceCallback<void(const DoneCallbackPayload&)>;

  // The two permission messages the dialog flags as warnings.
  static constexpr char16_t kFullAccessWarning[] =
      u"Read and change all your data on all websites";
  static constexpr char16_t kDebuggerWarning[] =
      u"Access the page debugger backend";

  // What is asked about which extension.
  class Prompt {
   public:
    explicit Prompt(PromptType type);
    // For an extension known only by id and name.
    Prompt(PromptType type,
           std::string extension_id,
           std::u16string extension_name);
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;
    ~Prompt();

    PromptType type() const { return type_; }
    // The extension's, once it is set; else the ones given.
    const std::string& extension_id() const;
    std::u16string extension_name() const;
    const extensions::Extension* extension() const { return extension_.get(); }
    void set_extension(const extensions::Extension* extension);
    const gfx::Image& icon() const { return icon_; }
    void set_icon(const gfx::Image& icon) { icon_ = icon; }

    // The permission messages, in order.
    const std::vector<std::u16string>& permissions() const {
      return permissions_;
    }
    void AddPermissionMessage(const std::u16string& message);
    // The messages for what `extension` asks for.
    void AddPermissionMessagesFor(const extensions::Extension& extension);

    // Whether the dialog offers to withhold site access on install.
    bool ShouldWithheldPermissionsOnDialogAccept() const {
      return withhold_on_accept_;
    }
    void set_withhold_on_accept(bool withhold) {
      withhold_on_accept_ = withhold;
    }
    bool requires_parent_permission() const {
      return requires_parent_permission_;
    }
    void set_requires_parent_permission(bool required) {
      requires_parent_permission_ = required;
    }

    // What became of the dialog.
    void OnDialogOpened() { ++opened_; }
    void OnDialogAccepted() { ++accepted_; }
    void OnDialogCanceled() { ++canceled_; }
    int opened_count() const { return opened_; }
    int accepted_count() const { return accepted_; }
    int canceled_count() const { return canceled_; }

   private:
    const PromptType type_;
    const std::string extension_id_;
    const std::u16string extension_name_;
    scoped_refptr<const extensions::Extension> extension_;
    gfx::Image icon_;
    std::vector<std::u16string> permissions_;
    bool withhold_on_accept_ = false;
    bool requires_parent_permission_ = false;
    int opened_ = 0;
    int accepted_ = 0;
    int canceled_ = 0;
  };

  using ShowDialogCallback = base::RepeatingCallback<void(
      std::unique_ptr<ExtensionInstallPromptShowParams>,
      DoneCallback,
      std::unique_ptr<Prompt>)>;
  // Shows the platform's dialog (ShowExtensionInstallDialogImpl).
  static ShowDialogCallback GetDefaultShowDialogCallback();

  explicit ExtensionInstallPrompt(content::WebContents* contents);
  ExtensionInstallPrompt(const ExtensionInstallPrompt&) = delete;
  ExtensionInstallPrompt& operator=(const ExtensionInstallPrompt&) = delete;
  ~ExtensionInstallPrompt();

  // Asks about `extension` with `prompt` in this object's page; `done` runs
  // with the answer, only while this object lives.
  void ShowDialog(DoneCallback done,
                  const extensions::Extension* extension,
                  const gfx::Image* icon,
                  std::unique_ptr<Prompt> prompt,
                  const ShowDialogCallback& show_dialog_callback =
                      GetDefaultShowDialogCallback());

 private:
  void OnDialogDone(DoneCallback done, const DoneCallbackPayload& payload);

  base::WeakPtr<content::WebContents> contents_;
  base::WeakPtrFactory<ExtensionInstallPrompt> weak_factory_{this};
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
