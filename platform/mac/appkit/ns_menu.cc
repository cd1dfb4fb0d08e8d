/*
 * Holds menus and their items, matches key presses against them and carries out the chosen item.
 * Key equivalents and activation by index end in one shared helper, which runs the item's closure
 * or sends its selector to the target or the key window. Popping up a menu records it in a
 * process-wide list and then passes it to a tracking hook, if one is set. The pop-up button wraps
 * such a menu, and its items' closures call back into the button to change the selection and send
 * its action. Menus own items and items own submenus; the links back are cleared by hand whenever
 * either side goes away.
 */
#include "mac/appkit/ns_menu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"

namespace {

// Both sides of a comparison are masked with these four, so other flags such as Caps Lock cannot
// prevent a match.
constexpr uint64_t kKeyEquivalentModifiers =
    NSEventModifierFlagShift | NSEventModifierFlagControl |
    NSEventModifierFlagOption | NSEventModifierFlagCommand;

// Maps 'T' to 't' by its offset of 19 from 'A'. Characters outside A to Z pass unchanged, so
// accented letters still differ by case.
char16_t LowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The size check must come first: std::equal takes its length from `a` and would read past the end
// of a shorter `b`.
bool SameKey(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

mac::MenuTrackingHook& TrackingHook() {
  static base::NoDestructor<mac::MenuTrackingHook> hook;
  return *hook;
}

// Chooses `item`: its own action, else its selector sent to its target
// (when it has one) or to the key window once the window validates the
// item.
bool Choose(NSMenuItem* item,
            const base::RepeatingClosure& action,
            bool has_target) {
  if (action) {
    // `action` refers to the item's own member, which the callback may replace or destroy, so a
    // copy is run.
    base::RepeatingClosure run = action;
    run.Run();
    return true;
  }
  if (!item->actionSelector()) {
    return false;
  }
  if (has_target) {
    // A target that was set but no longer exists fails here instead of falling back to the key
    // window. The strong reference keeps a live one through validation and the action.
    mac::Strong<NSObject> target(item->target());
    if (!target) {
      return false;
    }
    // Validation is optional for a target: one that does not implement the interface accepts the
    // item.
    if (auto* validation = dynamic_cast<NSMenuItemValidation*>(target.get());
        validation && !validation->validateMenuItem(item)) {
      return false;
    }
    return target->performAction(item->actionSelector(), item);
  }
  mac::Strong<NSWindow> window(NSApp->keyWindow());
  if (!window || !window->validateMenuItem(item)) {
    return false;
  }
  return window->performAction(item->actionSelector(), item);
}

}  // namespace

// Checks only the key and modifiers; callers must test for hidden and disabled items themselves.
bool NSMenuItem::MatchesKeyEquivalent(const NSEvent* event) const {
  return event && event->type() == NSEventTypeKeyDown &&
         !key_equivalent_.empty() &&
         SameKey(key_equivalent_, event->charactersIgnoringModifiers()) &&
         (event->modifierFlags() & kKeyEquivalentModifiers) ==
             (key_modifiers_ & kKeyEquivalentModifiers);
}

NSMenuItem::NSMenuItem(std::u16string title, int tag)
    : title_(std::move(title)), tag_(tag) {}

NSMenuItem::~NSMenuItem() {
  // The submenu may have other owners and outlive this item, so its link back is cleared.
  if (submenu_) {
    submenu_->supermenu_item_ = nullptr;
  }
}

// static
mac::Strong<NSMenuItem> NSMenuItem::separatorItem() {
  mac::Strong<NSMenuItem> item = mac::Make<NSMenuItem>(u"");
  item->separator_ = true;
  item->enabled_ = false;
  return item;
}

// static
mac::Strong<NSMenuItem> NSMenuItem::sectionHeaderWithTitle(
    std::u16string title) {
  mac::Strong<NSMenuItem> item = mac::Make<NSMenuItem>(std::move(title));
  item->section_header_ = true;
  item->enabled_ = false;
  return item;
}

void NSMenuItem::setTarget(NSObject* target) {
  target_ = target;
  // Remembers that a target was set, so that a vanished target can be told from none at all.
  has_target_ = target != nullptr;
}

void NSMenuItem::setSubmenu(mac::Strong<NSMenu> submenu) {
  // The old submenu is unlinked before the new one is linked, so setting the same submenu again
  // leaves its link intact.
  if (submenu_) {
    submenu_->supermenu_item_ = nullptr;
  }
  submenu_ = std::move(submenu);
  if (submenu_) {
    submenu_->supermenu_item_ = this;
  }
}

NSMenu::NSMenu(std::u16string title) : title_(std::move(title)) {}

NSMenu::~NSMenu() {
  // Items held elsewhere can outlive the menu and must not keep pointing to it.
  for (const auto& item : items_) {
    item->menu_ = nullptr;
  }
}

NSMenuItem* NSMenu::addItem(mac::Strong<NSMenuItem> item) {
  if (!item) {
    return nullptr;
  }
  // An item belongs to one menu at a time. Adding one that is already in this menu moves it to the
  // end.
  if (item->menu_) {
    item->menu_->removeItem(item.get());
  }
  item->menu_ = this;
  items_.push_back(std::move(item));
  return items_.back().get();
}

NSMenuItem* NSMenu::insertItem(mac::Strong<NSMenuItem> item, int index) {
  if (!item) {
    return nullptr;
  }
  if (item->menu_) {
    item->menu_->removeItem(item.get());
  }
  item->menu_ = this;
  // Clamped after the removal above, which may have shortened this same list: moving the first of
  // three items to index 3 leaves two, so the index becomes 2 and the item ends up last.
  index = std::clamp(index, 0, numberOfItems());
  return items_.insert(items_.begin() + index, std::move(item))->get();
}

int NSMenu::indexOfItem(const NSMenuItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == item) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

NSMenuDelegate* NSMenu::delegate() const {
  return dynamic_cast<NSMenuDelegate*>(delegate_.get());
}

void NSMenu::setDelegate(NSMenuDelegate* delegate) {
  // Stored through its NSObject base; a delegate that is not an NSObject ends up as null.
  delegate_ = dynamic_cast<NSObject*>(delegate);
}

void NSMenu::update() {
  if (!autoenables_items_) {
    return;
  }
  // Validators are outside code that may edit the menu, so the loop walks a copy that also keeps
  // the items alive.
  const std::vector<mac::Strong<NSMenuItem>> items = items_;
  for (const mac::Strong<NSMenuItem>& item : items) {
    // Items with a closure, or with no selector, keep whatever enabled state they were given.
    if (item->isSeparatorItem() || item->isSectionHeader() ||
        !item->actionSelector() || item->action_) {
      continue;
    }
    if (item->has_target_) {
      mac::Strong<NSObject> target(item->target());
      auto* validation = dynamic_cast<NSMenuItemValidation*>(target.get());
      // A vanished target disables the item; a target without the validation interface enables it.
      item->setEnabled(
          target && (!validation || validation->validateMenuItem(item.get())));
      continue;
    }
    mac::Strong<NSWindow> window(NSApp->keyWindow());
    // With no key window, an item without a target is disabled.
    item->setEnabled(window && window->validateMenuItem(item.get()));
  }
}

void NSMenu::menuWillOpen() {
  // The delegate may release the menu or itself during the call, so both are held.
  mac::Strong<NSMenu> self(this);
  mac::Strong<NSObject> delegate = delegate_.Lock();
  if (auto* menu_delegate = dynamic_cast<NSMenuDelegate*>(delegate.get())) {
    menu_delegate->menuNeedsUpdate(this);
  }
  // Runs after the delegate so that items it has just added are validated too.
  update();
}

NSMenuItem* NSMenu::addItemWithTitle(std::u16string title, int tag) {
  return addItem(mac::Make<NSMenuItem>(std::move(title), tag));
}

void NSMenu::removeItem(NSMenuItem* item) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [item](const auto& own) { return own.get() == item; });
  if (it == items_.end()) {
    return;
  }
  // Taken out before the erase, so the item is still alive when its link to the menu is cleared.
  mac::Strong<NSMenuItem> removed = std::move(*it);
  items_.erase(it);
  removed->menu_ = nullptr;
}

void NSMenu::removeAllItems() {
  std::vector<mac::Strong<NSMenuItem>> removed = std::move(items_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  items_.clear();
  for (const auto& item : removed) {
    item->menu_ = nullptr;
  }
}

NSMenuItem* NSMenu::itemAtIndex(int index) const {
  if (index < 0 || index >= numberOfItems()) {
    return nullptr;
  }
  return items_[index].get();
}

NSMenuItem* NSMenu::itemWithTag(int tag) const {
  for (const auto& item : items_) {
    if (item->tag() == tag) {
      return item.get();
    }
  }
  return nullptr;
}

NSMenuItem* NSMenu::itemWithTitle(std::u16string_view title) const {
  for (const auto& item : items_) {
    if (item->title() == title) {
      return item.get();
    }
  }
  return nullptr;
}

std::vector<std::u16string> NSMenu::itemTitles() const {
  std::vector<std::u16string> titles;
  for (const auto& item : items_) {
    titles.push_back(item->isSeparatorItem() ? u"-" : item->title());
  }
  return titles;
}

void NSMenu::performActionForItemAtIndex(int index) {
  // Holds the item, since its action may remove it from the menu.
  mac::Strong<NSMenuItem> item(itemAtIndex(index));
  if (!item || !item->isEnabled() || item->isSeparatorItem()) {
    return;
  }
  Choose(item.get(), item->action_, item->has_target_);
}

bool NSMenu::performKeyEquivalent(NSEvent* event) {
  // A copy: an action may change the menu.
  const std::vector<mac::Strong<NSMenuItem>> items = items_;
  for (const mac::Strong<NSMenuItem>& item : items) {
    // Skipping a hidden item also skips its whole submenu.
    if (item->isSeparatorItem() || item->isHidden()) {
      continue;
    }
    // A match that is disabled or refused does not end the search: the item's submenu and the
    // items after it are still tried.
    if (item->MatchesKeyEquivalent(event) && item->isEnabled() &&
        Choose(item.get(), item->action_, item->has_target_)) {
      return true;
    }
    if (mac::Strong<NSMenu> submenu{item->submenu()}) {
      if (submenu->performKeyEquivalent(event)) {
        return true;
      }
    }
  }
  return false;
}

namespace {

std::vector<NSMenu::PopUp>& PopUps() {
  static base::NoDestructor<std::vector<NSMenu::PopUp>> popups;
  return *popups;
}

}  // namespace

bool NSMenu::popUpMenuPositioningItem(NSMenuItem* item,
                                      NSPoint location,
                                      NSView* view) {
  if (items_.empty()) {
    return false;
  }
  PopUp popup;
  popup.location = location;
  // Records the class name rather than the view, so the entry stays readable after the view is
  // gone.
  popup.viewClass = view ? view->className() : std::string();
  popup.positioned = item != nullptr;
  popup.titles = itemTitles();
  PopUps().push_back(std::move(popup));
  // The menu stays alive while it tracks, whatever its owner does.
  mac::Strong<NSMenu> self(this);
  // Copied so that the hook can be replaced while it runs. Without a hook the pop-up is only
  // recorded and counts as shown.
  const mac::MenuTrackingHook hook = TrackingHook();
  if (!hook) {
    return true;
  }
  return hook.Run(mac::MenuPopUp{this, item, location, view});
}

// static
const std::vector<NSMenu::PopUp>& NSMenu::PopUpsForTesting() {
  return PopUps();
}

// static
void NSMenu::ResetPopUpsForTesting() {
  PopUps().clear();
}

NSPopUpButton::NSPopUpButton(NSRect frame)
    : NSControl(frame), menu_(mac::Make<NSMenu>()) {
  // Turns off validation in update(), so the items' enabled states stay as they were set.
  menu_->setAutoenablesItems(false);
}

NSPopUpButton::~NSPopUpButton() = default;

void NSPopUpButton::addItemWithTitle(const std::u16string& title) {
  NSMenuItem* item = menu_->addItemWithTitle(title);
  const int index = menu_->numberOfItems() - 1;
  // The button owns the menu, which owns this closure, so a strong reference would form a cycle.
  // The index is fixed when the item is added: 0 for the first, 1 for the second.
  item->setAction(base::BindRepeating(
      [](const mac::Weak<NSPopUpButton>& weak, int index) {
        if (mac::Strong<NSPopUpButton> button = weak.Lock()) {
          button->Choose(index);
        }
      },
      mac::Weak<NSPopUpButton>(this), index));
  // The first item added to an empty button becomes the selection without sending an action.
  if (selected_ < 0) {
    selected_ = 0;
  }
  setNeedsDisplay(true);
}

void NSPopUpButton::removeAllItems() {
  menu_->removeAllItems();
  // Back to no selection, which lets the next item added be selected.
  selected_ = -1;
  setNeedsDisplay(true);
}

std::u16string NSPopUpButton::itemTitleAtIndex(int index) const {
  NSMenuItem* item = menu_->itemAtIndex(index);
  return item ? item->title() : std::u16string();
}

std::u16string NSPopUpButton::titleOfSelectedItem() const {
  return itemTitleAtIndex(selected_);
}

// Ignores an index out of range and sends no action; only a choice from the menu does that.
void NSPopUpButton::selectItemAtIndex(int index) {
  if (index >= 0 && index < menu_->numberOfItems()) {
    selected_ = index;
    setNeedsDisplay(true);
  }
}

int NSPopUpButton::selectedTag() const {
  NSMenuItem* item = selectedItem();
  return item ? item->tag() : -1;
}

bool NSPopUpButton::selectItemWithTag(int tag) {
  for (int i = 0; i < numberOfItems(); ++i) {
    NSMenuItem* item = itemAtIndex(i);
    // Separators carry a tag as well, so they are passed over to keep them from being selected.
    if (!item->isSeparatorItem() && item->tag() == tag) {
      selectItemAtIndex(i);
      return true;
    }
  }
  return false;
}

void NSPopUpButton::Choose(int index) {
  // Selects first, so that the action's receiver reads the new selection.
  selectItemAtIndex(index);
  sendAction();
}

void NSPopUpButton::mouseDown(NSEvent* event) {
  if (!isEnabled() || menu_->numberOfItems() == 0) {
    return;
  }
  // The chosen item's action may release the button while the menu is still tracking.
  mac::Strong<NSPopUpButton> hold(this);
  menu_->popUpMenuPositioningItem(menu_->itemAtIndex(selected_),
                                  bounds().origin, this);
}

NSSize NSPopUpButton::fittingSize() const {
  const ControlMetrics& m =
      GetControlMetrics(ControlKind::kPushButton, controlSize());
  double widest = 0;
  for (int i = 0; i < menu_->numberOfItems(); ++i) {
    // Measures every title, not just the selected one, so the fitting width does not change with
    // the selection.
    widest = std::max(
        widest, mac::SizeOfText(menu_->itemAtIndex(i)->title(), font()).width);
  }
  // Room for the up-and-down arrows at the right.
  return {std::max(m.min_width, std::ceil(widest) + m.padding + 16), m.height};
}

void NSPopUpButton::drawRect(NSRect) {
  NSColor::controlBackgroundColor().set();
  NSBezierPath::bezierPathWithRoundedRect(bounds(), 5, 5).fill();
  NSTextAttributes attributes;
  attributes.font = font();
  attributes.color =
      isEnabled() ? NSColor::labelColor() : NSColor::tertiaryLabelColor();
  attributes.lineBreak = NSLineBreakByTruncatingTail;
  const NSSize size = bounds().size;
  // Measured from a fixed letter, so the vertical position does not depend on the title, even an
  // empty one.
  const double text_height = mac::SizeOfText(u"X", font()).height;
  // At a width of 100 the title spans 8 to 78 and the arrow 82 to 94. The lower bound of 0 keeps
  // the title's width from going negative in a button narrower than 30.
  mac::DrawTextInRect(titleOfSelectedItem(), attributes,
                      NSMakeRect(8, (size.height - text_height) / 2,
                                 std::max(0.0, size.width - 30), text_height));
  mac::DrawTextInRect(
      u"\u2195", attributes,
      NSMakeRect(size.width - 18, (size.height - text_height) / 2, 12,
                 text_height));
}

namespace mac {

// Passing an empty hook removes the current one, after which pop-ups are recorded without
// tracking.
void SetMenuTrackingHookForTesting(MenuTrackingHook hook) {
  TrackingHook() = std::move(hook);
}

}  // namespace mac
