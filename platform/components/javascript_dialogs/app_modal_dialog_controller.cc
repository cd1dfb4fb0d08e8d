/*
 * Turns the outcome of one app-modal dialog into a single run of the page's callback. OnAccept,
 * OnCancel and OnClose all end in Finish, which consumes the callback, so the first outcome wins
 * and later ones change nothing. The emptied callback is itself the answered state.
 */
#include "components/javascript_dialogs/app_modal_dialog_controller.h"

#include <utility>

namespace javascript_dialogs {

AppModalDialogController::Params::Params() = default;
AppModalDialogController::Params::Params(Params&&) = default;
AppModalDialogController::Params& AppModalDialogController::Params::operator=(
    Params&&) = default;
AppModalDialogController::Params::~Params() = default;

// The page is held weakly, so the controller does not keep a raw pointer to a page that has gone.
AppModalDialogController::AppModalDialogController(Params params)
    : web_contents_(params.web_contents ? params.web_contents->GetWeakPtr()
                                        : nullptr),
      title_(std::move(params.title)),
      type_(params.type),
      message_text_(std::move(params.message_text)),
      default_prompt_text_(std::move(params.default_prompt_text)),
      display_suppress_checkbox_(params.display_suppress_checkbox),
      is_before_unload_dialog_(params.is_before_unload_dialog),
      is_reload_(params.is_reload),
      callback_(std::move(params.callback)) {}

AppModalDialogController::~AppModalDialogController() = default;

void AppModalDialogController::OnAccept(const std::u16string& prompt_text,
                                        bool suppress_js_messages) {
  Finish(true, prompt_text, suppress_js_messages);
}

void AppModalDialogController::OnCancel(bool suppress_js_messages) {
  Finish(false, std::u16string(), suppress_js_messages);
}

void AppModalDialogController::OnClose() {
  // A close that follows an answer must not be recorded as a close without one.
  if (callback_) {
    closed_without_answer_ = true;
  }
  Finish(false, std::u16string(), false);
}

void AppModalDialogController::Finish(bool success,
                                      const std::u16string& input,
                                      bool suppress) {
  if (!callback_) {
    return;
  }
  // A suppress request counts only if the dialog offered the checkbox. It is stored before the
  // callback runs, so code reached from there already sees it.
  suppressed_by_user_ = suppress && display_suppress_checkbox_;
  // Run empties the callback before the page's code executes, so a nested answer stops at the
  // check above.
  std::move(callback_).Run(success, input);
}

}  // namespace javascript_dialogs
