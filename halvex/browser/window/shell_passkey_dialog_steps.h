// The page dialog of each step of a WebAuthn request, built from the
// platform's dialog model and the sheet model of the step, and how its
// answer is to be read.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PASSKEY_DIALOG_STEPS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PASSKEY_DIALOG_STEPS_H_

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "chrome/browser/webauthn/authenticator_request_dialog_model.h"
#include "chrome/browser/webauthn/sheet_models.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

// The item map's entry of a heading row.
inline constexpr size_t kPasskeyHeadingItem =
    std::numeric_limits<size_t>::max();

struct ShellPasskeyAnswerState {
  ShellPasskeyAnswerState();
  ShellPasskeyAnswerState(const ShellPasskeyAnswerState&);
  ShellPasskeyAnswerState& operator=(const ShellPasskeyAnswerState&);
  ~ShellPasskeyAnswerState();

  // 0 no list answer; 1 a mechanism; 2 a mechanism of an immediate
  // request; 3 an account.
  int32_t answer_mode = 0;
  // Per item: the index in the model's list, or kPasskeyHeadingItem.
  std::vector<size_t> item_map;
  bool accept_cancels = false;
  bool accept_goes_back = false;
  bool pin = false;
  bool pin_twice = false;
};

struct ShellPasskeyPageDialog {
  ShellPageDialog dialog;
  ShellPasskeyAnswerState answer_state;
};

// `pin_pass` is 0 while the first PIN is asked, 1 for its confirmation.
ShellPasskeyPageDialog BuildPasskeyPageDialog(
    const AuthenticatorRequestDialogModel& model,
    const AuthenticatorSheetModelBase& sheet,
    int pin_pass);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PASSKEY_DIALOG_STEPS_H_
