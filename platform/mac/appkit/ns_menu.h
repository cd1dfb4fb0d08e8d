// The Mac's menus: a menu is a titled list of items, an item has a title
// (plain or attributed), a tag, an enabled state, a check state, an image,
// a tool tip and an optional submenu. Menus and items are reference
// counted; a menu keeps its items and an item its submenu. Choosing an item
// runs its action, or sends its selector to its target.
#ifndef MAC_APPKIT_NS_MENU_H_
#define MAC_APPKIT_NS_MENU_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "mac/appkit/ns_attributed_string.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSEvent;
class NSMenu;
class NSMenuItem;
class NSView;

// Told before a menu shows (NSMenuDelegate); a delegate is an NSObject,
// held weakly by its menu.
class NSMenuDelegate {
 public:
  virtual void menuNeedsUpdate(NSMenu* menu) {}

 protected:
  virtual ~NSMenuDelegate() = default;
};

// A target that decides whether the items sending to it are enabled
// (NSMenuItemValidation).
class NSMenuItemValidation {
 public:
  virtual bool validateMenuItem(NSMenuItem* item) = 0;

 protected:
  virtual ~NSMenuItemValidation() = default;
};

class NSMenuItem : public NSObject {
 public:
  explicit NSMenuItem(std::u16string title, int tag = 0);
  ~NSMenuItem() override;

  static mac::Strong<NSMenuItem> separatorItem();
  // A section header (macOS 14 and later): a title in the menu's header
  // style that cannot be chosen.
  static mac::Strong<NSMenuItem> sectionHeaderWithTitle(std::u16string title);
  bool isSectionHeader() const { return section_header_; }

  const std::u16string& title() const { return title_; }
  void setTitle(std::u16string title) { title_ = std::move(title); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  bool isSeparatorItem() const { return separator_; }
  // What the item stands for, as its owner names it.
  const std::string& representedObject() const { return represented_; }
  void setRepresentedObject(std::string object) {
    represented_ = std::move(object);
  }
  // An object the item keeps for as long as it lives.
  NSObject* representedNSObject() const { return represented_object_.get(); }
  void setRepresentedObject(mac::Strong<NSObject> object) {
    represented_object_ = std::move(object);
  }

  // The title as drawn when set: runs with their own fonts, colours and
  // tab stops; empty for the plain title.
  const NSAttributedString& attributedTitle() const {
    return attributed_title_;
  }
  void setAttributedTitle(NSAttributedString title) {
    attributed_title_ = std::move(title);
  }
  NSControlStateValue state() const { return state_; }
  void setState(NSControlStateValue state) { state_ = state; }
  // An alternate replaces the item before it while the modifiers of its
  // key-equivalent mask are held.
  bool isAlternate() const { return alternate_; }
  void setAlternate(bool alternate) { alternate_ = alternate; }
  const NSImage& image() const { return image_; }
  void setImage(NSImage image) { image_ = std::move(image); }
  const std::u16string& toolTip() const { return tool_tip_; }
  void setToolTip(std::u16string tip) { tool_tip_ = std::move(tip); }

  NSMenu* submenu() const { return submenu_.get(); }
  bool hasSubmenu() const { return static_cast<bool>(submenu_); }
  void setSubmenu(mac::Strong<NSMenu> submenu);

  // The menu that holds the item; null while it is in none.
  NSMenu* menu() const { return menu_; }

  // What choosing the item does.
  void setAction(base::RepeatingClosure action) { action_ = std::move(action); }
  bool hasAction() const { return static_cast<bool>(action_); }
  // An action without a target: choosing the item sends the selector to
  // the key window, which validates the item first (validateMenuItem).
  SEL actionSelector() const { return selector_; }
  void setActionSelector(SEL selector) { selector_ = selector; }
  // The object the selector goes to instead of the key window, held
  // weakly; once it is gone choosing the item does nothing.
  NSObject* target() const { return target_.get(); }
  void setTarget(NSObject* target);

  // The key that chooses the item with the modifiers of the mask (Shift,
  // Control, Option, Command); empty for none.
  const std::u16string& keyEquivalent() const { return key_equivalent_; }
  void setKeyEquivalent(std::u16string key) {
    key_equivalent_ = std::move(key);
  }
  uint64_t keyEquivalentModifierMask() const { return key_modifiers_; }
  void setKeyEquivalentModifierMask(uint64_t mask) { key_modifiers_ = mask; }
  // Whether the key-down `event` is the item's key equivalent.
  bool MatchesKeyEquivalent(const NSEvent* event) const;

 private:
  friend class NSMenu;

  std::u16string title_;
  int tag_ = 0;
  bool enabled_ = true;
  bool hidden_ = false;
  bool separator_ = false;
  bool section_header_ = false;
  std::string represented_;
  mac::Strong<NSObject> represented_object_;
  NSAttributedString attributed_title_;
  NSControlStateValue state_ = NSControlStateValueOff;
  bool alternate_ = false;
  NSImage image_;
  std::u16string tool_tip_;
  mac::Weak<NSObject> target_;
  bool has_target_ = false;
  mac::Strong<NSMenu> submenu_;
  NSMenu* menu_ = nullptr;
  base::RepeatingClosure action_;
  SEL selector_;
  std::u16string key_equivalent_;
  uint64_t key_modifiers_ = 0;
};

class NSMenu : public NSObject {
 public:
  explicit NSMenu(std::u16string title = u"");
  ~NSMenu() override;

  const std::u16string& title() const { return title_; }
  void setTitle(std::u16string title) { title_ = std::move(title); }
  // Items that validate themselves before the menu opens.
  bool autoenablesItems() const { return autoenables_items_; }
  void setAutoenablesItems(bool autoenables) {
    autoenables_items_ = autoenables;
  }

  // Appends `item` and returns it.
  NSMenuItem* addItem(mac::Strong<NSMenuItem> item);
  NSMenuItem* addItemWithTitle(std::u16string title, int tag = 0);
  // Puts `item` at `index` (clamped to the menu) and returns it.
  NSMenuItem* insertItem(mac::Strong<NSMenuItem> item, int index);
  // The item's index in the menu; -1 when it is not one of its items.
  int indexOfItem(const NSMenuItem* item) const;
  // Takes `item` out of the menu; nothing when it is not one of the menu's
  // items.
  void removeItem(NSMenuItem* item);
  void removeAllItems();

  int numberOfItems() const { return static_cast<int>(items_.size()); }
  // Null for an index outside the menu.
  NSMenuItem* itemAtIndex(int index) const;
  // The first of the menu's own items (not those of submenus) with `tag`.
  NSMenuItem* itemWithTag(int tag) const;
  NSMenuItem* itemWithTitle(std::u16string_view title) const;
  // The titles of the items in order; separators as "-".
  std::vector<std::u16string> itemTitles() const;

  // The user chose the item at `index`: its action runs when the item is
  // enabled and has one. The item stays alive while the action runs, even
  // when the action removes it.
  void performActionForItemAtIndex(int index);

  // The key-down `event` chooses the first enabled item, here or in a
  // submenu, whose key equivalent it is (an item with a selector only when
  // the key window validates it); true when one was chosen.
  bool performKeyEquivalent(NSEvent* event);

  // The item that holds the menu as its submenu; null for a top menu.
  NSMenuItem* supermenuItem() const { return supermenu_item_; }

  // The delegate, held weakly (an NSObject that is an NSMenuDelegate).
  NSMenuDelegate* delegate() const;
  void setDelegate(NSMenuDelegate* delegate);
  // Validates the items that send a selector when the menu enables its
  // items itself: an item with a target asks the target (when it
  // validates), one without asks the key window.
  void update();
  // The system is about to show the menu, as when the user opens it in the
  // menu bar or the Dock: the delegate's menuNeedsUpdate:, then update.
  void menuWillOpen();

  // popUpMenuPositioningItem:atLocation:inView: opens the menu at
  // `location` in `view`'s coordinates with `item` (null: none) under the
  // pointer; false, and nothing opens, for a menu without items. The
  // stand-in's menu closes at once with nothing chosen (true), unless a
  // test's tracking hook stands in for the user: then the hook's answer,
  // whether it chose an item.
  bool popUpMenuPositioningItem(NSMenuItem* item,
                                NSPoint location,
                                NSView* view);
  struct PopUp {
    NSPoint location;
    std::string viewClass;
    bool positioned = false;
    std::vector<std::u16string> titles;
  };
  // The pop-ups opened so far, oldest first.
  static const std::vector<PopUp>& PopUpsForTesting();
  static void ResetPopUpsForTesting();

 private:
  friend class NSMenuItem;

  std::u16string title_;
  bool autoenables_items_ = true;
  std::vector<mac::Strong<NSMenuItem>> items_;
  NSMenuItem* supermenu_item_ = nullptr;
  mac::Weak<NSObject> delegate_;
};

// A button that shows one of its menu's items and lets the user choose
// another from the menu it pops up (pulling down is not offered). The
// first item added is selected; choosing an item selects it and then
// sends the action.
class NSPopUpButton : public NSControl {
 public:
  explicit NSPopUpButton(NSRect frame = NSRect{});
  ~NSPopUpButton() override;

  NSMenu* menu() const { return menu_.get(); }
  void addItemWithTitle(const std::u16string& title);
  void removeAllItems();
  int numberOfItems() const { return menu_->numberOfItems(); }
  std::u16string itemTitleAtIndex(int index) const;
  // -1 (none) only while it has no items.
  int indexOfSelectedItem() const { return selected_; }
  std::u16string titleOfSelectedItem() const;
  // An index outside the items leaves the selection as it is.
  void selectItemAtIndex(int index);
  NSMenuItem* itemAtIndex(int index) const { return menu_->itemAtIndex(index); }
  NSMenuItem* lastItem() const { return itemAtIndex(numberOfItems() - 1); }
  NSMenuItem* selectedItem() const { return itemAtIndex(selected_); }
  // The selected item's tag; -1 without a selection.
  int selectedTag() const;
  // Selects the first item tagged `tag`; false (selection kept) for none.
  bool selectItemWithTag(int tag);
  // Separators go in through menu()->addItem(NSMenuItem::separatorItem()).

  // NSView: a click pops the menu up with the selected item under the
  // pointer.
  void mouseDown(NSEvent* event) override;
  void drawRect(NSRect dirty) override;
  NSSize fittingSize() const override;
  bool isAccessibilityElement() const override { return true; }
  std::string accessibilityRole() const override { return "AXPopUpButton"; }
  std::u16string accessibilityValue() const override {
    return titleOfSelectedItem();
  }

 private:
  void Choose(int index);

  mac::Strong<NSMenu> menu_;
  int selected_ = -1;
};

namespace mac {

// Where a menu was popped up, for the tracking hook.
struct MenuPopUp {
  NSMenu* menu = nullptr;
  NSMenuItem* positioningItem = nullptr;
  NSPoint location;
  NSView* view = nullptr;
};

// Runs in place of the user while a pop-up menu tracks; returns whether it
// chose an item. Null: pop-ups are dismissed at once.
using MenuTrackingHook = base::RepeatingCallback<bool(const MenuPopUp&)>;
void SetMenuTrackingHookForTesting(MenuTrackingHook hook);

}  // namespace mac

#endif  // MAC_APPKIT_NS_MENU_H_
