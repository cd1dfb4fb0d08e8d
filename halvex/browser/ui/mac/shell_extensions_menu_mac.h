// The extensions menu anchored under a pane bar's extensions button. Until
// it is built it never shows.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_EXTENSIONS_MENU_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_EXTENSIONS_MENU_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSView;

namespace halvex {

struct ShellExtensionsMenu;

class HalvexExtensionsMenu : public NSObject {
 public:
  // An extension's button in the menu; its screen rectangle anchors what
  // follows.
  using Clicked = base::RepeatingCallback<void(const std::string& extension_id,
                                               NSRect screen_anchor)>;
  using Command =
      base::RepeatingCallback<void(int action,
                                   const std::string& extension_id)>;

  HalvexExtensionsMenu();
  ~HalvexExtensionsMenu() override;

  void setClicked(Clicked clicked) { clicked_ = std::move(clicked); }
  void setContextClicked(Clicked clicked) {
    context_clicked_ = std::move(clicked);
  }
  void setCommand(Command command) { command_ = std::move(command); }

  virtual void showUnder(NSView* anchor, const ShellExtensionsMenu& menu);
  virtual void setMenu(const ShellExtensionsMenu& menu);
  virtual bool isShown() const;
  // The anchor while shown, else null.
  virtual NSView* button() const;
  virtual void close();

 protected:
  const Clicked& clicked() const { return clicked_; }
  const Clicked& contextClicked() const { return context_clicked_; }
  const Command& command() const { return command_; }

 private:
  Clicked clicked_;
  Clicked context_clicked_;
  Command command_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_EXTENSIONS_MENU_MAC_H_
