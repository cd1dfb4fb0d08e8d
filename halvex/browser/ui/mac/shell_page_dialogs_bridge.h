// The native side of page dialogs: puts page-dialog cards over pages, one
// per tab id, and reports the user's actions to the host.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOGS_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOGS_BRIDGE_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/native_widget_types.h"

namespace halvex {

class ShellPageDialogsBridge {
 public:
  virtual ~ShellPageDialogsBridge() = default;

  // Cards become child windows of `window`.
  virtual void SetParentView(gfx::NativeWindow window) = 0;
  // Shows the card of `dialog` over `page` (screen coordinates, top-left
  // origin), replacing a card of the same tab id. Without a parent window
  // nothing is shown.
  virtual void Show(const ShellPageDialog& dialog, const gfx::Rect& page) = 0;
  virtual void Move(int tab_id, const gfx::Rect& page) = 0;
  virtual void Update(const ShellPageDialog& dialog) = 0;
  virtual void TakeKeyboard(int tab_id) = 0;
  // The text field's contents; empty without a card.
  virtual std::u16string GetText(int tab_id) = 0;
  // 0 without a card or while its window is not visible.
  virtual long GetWindowNumber(int tab_id) = 0;
  // True when the card's window was the key window; false without a card.
  virtual bool Close(int tab_id) = 0;
};

// The bridge of a shell window, reporting to `delegate` (the host that owns
// it): the installed factory's, else the toolkit's cards.
std::unique_ptr<ShellPageDialogsBridge> CreateShellPageDialogsBridgeMac(
    ShellPageDialogsDelegate* delegate);

using ShellPageDialogsBridgeFactory =
    base::RepeatingCallback<std::unique_ptr<ShellPageDialogsBridge>(
        ShellPageDialogsDelegate*)>;
// Tests install a recording factory; a null callback removes it.
void SetShellPageDialogsBridgeFactory(ShellPageDialogsBridgeFactory factory);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOGS_BRIDGE_H_
