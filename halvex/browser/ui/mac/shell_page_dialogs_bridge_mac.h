// The toolkit side of page dialogs: one card controller per shown dialog,
// keyed by its tab id, reporting to the host.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOGS_BRIDGE_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOGS_BRIDGE_MAC_H_

#include <map>

#include "halvex/browser/ui/mac/shell_page_dialog_card_mac.h"
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

// The toolkit window behind a native window handle (its number is kept as
// a property of the handle), or null.
NSWindow* GetNSWindow(gfx::NativeWindow window);
void SetNSWindow(gfx::NativeWindow window, NSWindow* ns_window);

class ShellPageDialogsBridgeMac : public ShellPageDialogsBridge {
 public:
  explicit ShellPageDialogsBridgeMac(ShellPageDialogsDelegate* delegate);
  ~ShellPageDialogsBridgeMac() override;

  // ShellPageDialogsBridge:
  void SetParentView(gfx::NativeWindow window) override;
  void Show(const ShellPageDialog& dialog, const gfx::Rect& page) override;
  void Move(int tab_id, const gfx::Rect& page) override;
  void Update(const ShellPageDialog& dialog) override;
  void TakeKeyboard(int tab_id) override;
  std::u16string GetText(int tab_id) override;
  long GetWindowNumber(int tab_id) override;
  bool Close(int tab_id) override;

  // The controller of `tab_id`, or null.
  HalvexPageDialogController* ControllerForTesting(int tab_id) const;

 private:
  HalvexPageDialogController* Find(int tab_id) const;

  ShellPageDialogsDelegate* const delegate_;
  mac::Weak<NSWindow> parent_;
  std::map<int, mac::Strong<HalvexPageDialogController>> controllers_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_PAGE_DIALOGS_BRIDGE_MAC_H_
