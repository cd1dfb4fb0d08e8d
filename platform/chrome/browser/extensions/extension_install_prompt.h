// The question before an extension is installed or re-enabled: what it is
// and what it may do. The caller makes a Prompt and a ShowParams (the tab
// it is asked in), and the dialog answers through the done callback, once.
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

namespace content {
class WebContents;
}

class ExtensionInstallPrompt {
 public:
  enum PromptType {
    UNSET_PROMPT_TYPE = -1,
    INSTALL_PROMPT = 0,
    BUNDLE_INSTALL_PROMPT = 2,
    RE_ENABLE_PROMPT = 3,
    PERMISSIONS_PROMPT = 4,
  };

  enum class Result {
    ACCEPTED = 0,
    ACCEPTED_WITH_WITHHELD_PERMISSIONS = 1,
    USER_CANCELED = 2,
    ABORTED = 3,
  };

  struct DoneCallbackPayload {
    explicit DoneCallbackPayload(Result result);
    DoneCallbackPayload(Result result, std::string justification);
    Result result;
    std::string justification;
  };
  using DoneCallback = base::OnceCallback<void(DoneCallbackPayload)>;

  // The two permission messages the dialog flags as warnings.
  static constexpr char16_t kFullAccessWarning[] =
      u"Read and change all your data on all websites";
  static constexpr char16_t kDebuggerWarning[] =
      u"Access the page debugger backend";

  class Prompt {
   public:
    explicit Prompt(PromptType type);
    Prompt(const Prompt&) = delete;
    Prompt& operator=(const Prompt&) = delete;
    ~Prompt();

    PromptType type() const { return type_; }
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
    scoped_refptr<const extensions::Extension> extension_;
    gfx::Image icon_;
    std::vector<std::u16string> permissions_;
    bool withhold_on_accept_ = false;
    bool requires_parent_permission_ = false;
    int opened_ = 0;
    int accepted_ = 0;
    int canceled_ = 0;
  };

  struct ShowParams {
    explicit ShowParams(content::WebContents* contents);
    ShowParams(const ShowParams&) = delete;
    ShowParams& operator=(const ShowParams&) = delete;
    ~ShowParams();

    // Null once the tab is gone.
    content::WebContents* GetParentWebContents() const;

   private:
    base::WeakPtr<content::WebContents> parent_web_contents_;
  };

  using ShowDialogCallback = base::RepeatingCallback<
      void(std::unique_ptr<ShowParams>, DoneCallback, std::unique_ptr<Prompt>)>;
  // Shows the platform's dialog (ShowExtensionInstallDialogImpl).
  static ShowDialogCallback GetDefaultShowDialogCallback();

  explicit ExtensionInstallPrompt(content::WebContents* contents);
  ExtensionInstallPrompt(const ExtensionInstallPrompt&) = delete;
  ExtensionInstallPrompt& operator=(const ExtensionInstallPrompt&) = delete;
  ~ExtensionInstallPrompt();

  // Asks about `extension` with `prompt`; `done` runs with the answer. The
  // answer reaches `done` only while this object lives.
  void ShowDialog(DoneCallback done,
                  const extensions::Extension* extension,
                  const gfx::Image* icon,
                  std::unique_ptr<Prompt> prompt,
                  const ShowDialogCallback& show_dialog_callback =
                      GetDefaultShowDialogCallback());

 private:
  void OnDialogDone(DoneCallback done, DoneCallbackPayload payload);

  base::WeakPtr<content::WebContents> contents_;
  base::WeakPtrFactory<ExtensionInstallPrompt> weak_factory_{this};
};

// The platform's install dialog: offered to the product first; otherwise
// it is shown and waits for its answer among the open platform dialogs.
void ShowExtensionInstallDialogImpl(
    std::unique_ptr<ExtensionInstallPrompt::ShowParams> show_params,
    ExtensionInstallPrompt::DoneCallback done_callback,
    std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt);

// A platform install dialog on screen (there is no drawing here).
class PlatformExtensionInstallDialog {
 public:
  // The dialogs open now, oldest first.
  static std::vector<PlatformExtensionInstallDialog*>& GetOpenDialogs();

  PlatformExtensionInstallDialog(
      std::unique_ptr<ExtensionInstallPrompt::ShowParams> show_params,
      ExtensionInstallPrompt::DoneCallback done_callback,
      std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt);
  ~PlatformExtensionInstallDialog();

  ExtensionInstallPrompt::Prompt* prompt() const { return prompt_.get(); }
  // The user answers; the dialog closes (is destroyed).
  void Answer(ExtensionInstallPrompt::Result result);

 private:
  std::unique_ptr<ExtensionInstallPrompt::ShowParams> show_params_;
  ExtensionInstallPrompt::DoneCallback done_callback_;
  std::unique_ptr<ExtensionInstallPrompt::Prompt> prompt_;
};

#endif  // CHROME_BROWSER_EXTENSIONS_EXTENSION_INSTALL_PROMPT_H_
