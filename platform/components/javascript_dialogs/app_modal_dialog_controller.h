// One app-modal dialog of a page: its texts, its kind and the page's
// callback, answered once (accept, cancel) or closed without an answer.
#ifndef COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_CONTROLLER_H_
#define COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_CONTROLLER_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/javascript_dialog_type.h"

namespace javascript_dialogs {

class AppModalDialogController {
 public:
  using DialogClosedCallback =
      base::OnceCallback<void(bool success, const std::u16string& input)>;

  struct Params {
    Params();
    Params(Params&&);
    Params& operator=(Params&&);
    ~Params();

    content::WebContents* web_contents = nullptr;
    std::u16string title;
    content::JavaScriptDialogType type = content::JAVASCRIPT_DIALOG_TYPE_ALERT;
    std::u16string message_text;
    std::u16string default_prompt_text;
    bool display_suppress_checkbox = false;
    bool is_before_unload_dialog = false;
    bool is_reload = false;
    DialogClosedCallback callback;
  };

  explicit AppModalDialogController(Params params);
  AppModalDialogController(const AppModalDialogController&) = delete;
  AppModalDialogController& operator=(const AppModalDialogController&) = delete;
  ~AppModalDialogController();

  // Null once the page is gone.
  content::WebContents* web_contents() const { return web_contents_.get(); }
  const std::u16string& title() const { return title_; }
  const std::u16string& message_text() const { return message_text_; }
  content::JavaScriptDialogType javascript_dialog_type() const { return type_; }
  bool display_suppress_checkbox() const { return display_suppress_checkbox_; }
  bool is_before_unload_dialog() const { return is_before_unload_dialog_; }
  bool is_reload() const { return is_reload_; }

  // The answers; each runs the page's callback once.
  void OnAccept(const std::u16string& prompt_text, bool suppress_js_messages);
  void OnCancel(bool suppress_js_messages);
  // The view closed without an answer: the page hears a cancel.
  void OnClose();

  // What the page and the manager were told.
  bool answered() const { return !callback_; }
  bool suppressed_by_user() const { return suppressed_by_user_; }
  bool closed_without_answer() const { return closed_without_answer_; }

 private:
  void Finish(bool success, const std::u16string& input, bool suppress);

  base::WeakPtr<content::WebContents> web_contents_;
  std::u16string title_;
  content::JavaScriptDialogType type_;
  std::u16string message_text_;
  std::u16string default_prompt_text_;
  bool display_suppress_checkbox_;
  bool is_before_unload_dialog_;
  bool is_reload_;
  DialogClosedCallback callback_;
  bool suppressed_by_user_ = false;
  bool closed_without_answer_ = false;
};

}  // namespace javascript_dialogs

#endif  // COMPONENTS_JAVASCRIPT_DIALOGS_APP_MODAL_DIALOG_CONTROLLER_H_
