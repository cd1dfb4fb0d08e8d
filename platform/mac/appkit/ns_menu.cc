#include "mac/appkit/ns_menu.h"

#include <algorithm>
#include <utility>

NSMenuItem::NSMenuItem(std::u16string title, int tag)
    : title_(std::move(title)), tag_(tag) {}

NSMenuItem::~NSMenuItem() {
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

void NSMenuItem::setSubmenu(mac::Strong<NSMenu> submenu) {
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
  for (const auto& item : items_) {
    item->menu_ = nullptr;
  }
}

NSMenuItem* NSMenu::addItem(mac::Strong<NSMenuItem> item) {
  if (!item) {
    return nullptr;
  }
  if (item->menu_) {
    item->menu_->removeItem(item.get());
  }
  item->menu_ = this;
  items_.push_back(std::move(item));
  return items_.back().get();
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
  mac::Strong<NSMenuItem> removed = std::move(*it);
  items_.erase(it);
  removed->menu_ = nullptr;
}

void NSMenu::removeAllItems() {
  std::vector<mac::Strong<NSMenuItem>> removed = std::move(items_);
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
  mac::Strong<NSMenuItem> item(itemAtIndex(index));
  if (!item || !item->isEnabled() || item->isSeparatorItem() ||
      !item->action_) {
    return;
  }
  base::RepeatingClosure action = item->action_;
  action.Run();
}
