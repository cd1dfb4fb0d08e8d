// Stands in for the user while a menu is popped up: records each pop-up and
// chooses the item a test names, with the Option key held or not.
#ifndef MAC_TEST_MENU_CHOOSER_H_
#define MAC_TEST_MENU_CHOOSER_H_

#include <string>
#include <vector>

#include "mac/appkit/ns_menu.h"

namespace mac::test {

class MenuChooser {
 public:
  // Installs itself as the tracking hook until destroyed.
  MenuChooser();
  MenuChooser(const MenuChooser&) = delete;
  MenuChooser& operator=(const MenuChooser&) = delete;
  ~MenuChooser();

  // The next pop-up chooses the item shown as `path` (titles through
  // submenus, the last one the item); with `option` the alternate shown in
  // its place while Option is held. An empty path dismisses the menu.
  void ChooseNext(std::vector<std::u16string> path, bool option = false);

  // The item `path` names as the menu shows it with or without Option:
  // items hidden, and alternates not shown for those modifiers, are
  // skipped. Null when there is none.
  static NSMenuItem* ShownItem(NSMenu* menu,
                               const std::vector<std::u16string>& path,
                               bool option);

  // How many menus popped up, and the last one (kept alive).
  int popUps() const { return pop_ups_; }
  NSMenu* lastMenu() const { return last_menu_.get(); }
  NSPoint lastLocation() const { return last_location_; }
  NSView* lastView() const { return last_view_; }

 private:
  bool Track(const MenuPopUp& pop_up);

  std::vector<std::u16string> path_;
  bool option_ = false;
  int pop_ups_ = 0;
  mac::Strong<NSMenu> last_menu_;
  NSPoint last_location_;
  NSView* last_view_ = nullptr;
};

}  // namespace mac::test

#endif  // MAC_TEST_MENU_CHOOSER_H_
