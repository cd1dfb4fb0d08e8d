// Context menus described by the window as ShellContextMenuItem lists,
// turned into AppKit menus for one pop-up. The chosen command item reports
// its command id and argument through the caller's callback.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_MENU_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_MENU_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_menu.h"
#include "mac/foundation/ns_object.h"

namespace halvex {

struct ShellContextMenuItem;

// Takes the chosen item's command id and argument.
using ShellMenuChosenCallback =
    base::RepeatingCallback<void(const std::string& command,
                                 const std::string& arg)>;
// The image of an item with an icon key; a null image for none.
using ShellMenuImageSource =
    base::RepeatingCallback<NSImage(const ShellContextMenuItem& item)>;

// Points between a level's widest title and the right edge of its
// shortcut column.
inline constexpr double kNativeMenuShortcutGap = 90;

// The answer of one command item: it is the item's target and represented
// object, so it lives as long as the item.
class HalvexMenuChoice : public NSObject {
 public:
  HalvexMenuChoice(std::string command,
                   std::string arg,
                   ShellMenuChosenCallback chosen);
  ~HalvexMenuChoice() override;

  const std::string& command() const { return command_; }
  const std::string& arg() const { return arg_; }

  // The action of the item: reports the command and argument when there
  // is a callback.
  void choose(NSObject* sender);

  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;

 private:
  const std::string command_;
  const std::string arg_;
  const ShellMenuChosenCallback chosen_;
};

// A new menu of `items`, or null for an empty list. The image source may
// be null.
mac::Strong<NSMenu> BuildNativeMenu(
    const std::vector<ShellContextMenuItem>& items,
    const ShellMenuChosenCallback& chosen,
    const ShellMenuImageSource& image_source);

// Appends one level of items to `menu`.
void FillNativeMenu(NSMenu* menu,
                    const std::vector<ShellContextMenuItem>& items,
                    const ShellMenuChosenCallback& chosen,
                    const ShellMenuImageSource& image_source);

// The menu item of `item`; `widest_title` (points) is the widest title of
// its level, which places the shortcut column.
mac::Strong<NSMenuItem> MakeNativeMenuItem(
    const ShellContextMenuItem& item,
    const NSFont& font,
    const ShellMenuChosenCallback& chosen,
    const ShellMenuImageSource& image_source,
    double widest_title);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_NATIVE_MENU_MAC_H_
