// A pinned extension's button on a pane bar. Until it is built it is an
// empty view that draws nothing.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_BUTTON_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_BUTTON_MAC_H_

#include "base/functional/callback.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_view.h"

namespace halvex {

class HalvexExtensionButton : public NSView {
 public:
  explicit HalvexExtensionButton(NSRect frame = NSRect{});
  ~HalvexExtensionButton() override;

  void setAction(base::RepeatingClosure action) { action_ = std::move(action); }
  void setContextAction(base::RepeatingClosure action) {
    context_action_ = std::move(action);
  }
  virtual void setItem(const ShellExtensionItem& item);
  // The item last set.
  const ShellExtensionItem& item() const { return item_; }

 protected:
  const base::RepeatingClosure& action() const { return action_; }
  const base::RepeatingClosure& contextAction() const {
    return context_action_;
  }

 private:
  base::RepeatingClosure action_;
  base::RepeatingClosure context_action_;
  ShellExtensionItem item_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_EXTENSION_BUTTON_MAC_H_
