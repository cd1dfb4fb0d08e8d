/*
 * Serves the welcome page by looking up its hosting card anew for each request and passing the
 * request on. The state is put together from fixed values and one question to the card; the other
 * requests send nothing back. As no card pointer is stored, a page without a card is covered by
 * the same null test in each method.
 */
#include "halvex/browser/ui/webui/welcome/welcome_page_handler.h"

#include <utility>

#include "halvex/browser/ui/mac/shell_settings_mac.h"
#include "halvex/browser/window/shell_welcome.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/events/event_constants.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace halvex {

WelcomePageHandler::WelcomePageHandler(
    content::WebContents* web_contents,
    mojo::PendingReceiver<welcome::mojom::PageHandler> receiver)
    : web_contents_(web_contents), receiver_(this, std::move(receiver)) {}

WelcomePageHandler::~WelcomePageHandler() = default;

ShellWelcomeCard* WelcomePageHandler::card() const {
  return ShellWelcomeCard::FromWebContents(web_contents_);
}

void WelcomePageHandler::GetState(GetStateCallback callback) {
  auto state = welcome::mojom::State::New();
  // The new-tab shortcut, Command-T.
  state->keys =
      SplitShortcutText(ui::Accelerator(ui::VKEY_T, ui::EF_COMMAND_DOWN));
  state->show_import = true;
  ShellWelcomeCard* hosting = card();
  // The call uses up the first show as it reads it, so a later GetState gets false, even from the
  // new handler of a reloaded page.
  state->first_show = hosting && hosting->TakeFirstShow();
  std::move(callback).Run(std::move(state));
}

void WelcomePageHandler::FinishAndOpenCommandBar() {
  if (ShellWelcomeCard* hosting = card()) {
    hosting->FinishAndOpenCommandBar();
  }
}

void WelcomePageHandler::Finish() {
  if (ShellWelcomeCard* hosting = card()) {
    hosting->Finish();
  }
}

void WelcomePageHandler::OpenImport() {
  if (ShellWelcomeCard* hosting = card()) {
    hosting->OpenImport();
  }
}

}  // namespace halvex
