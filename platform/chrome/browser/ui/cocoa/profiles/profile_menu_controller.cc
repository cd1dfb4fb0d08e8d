/*
 * Fills the Profiles menu once, at construction: a new submenu with one item per profile, sorted
 * by name, replaces the item's old one, and the item is then unhidden, even without storage.
 */
#include "chrome/browser/ui/cocoa/profiles/profile_menu_controller.h"

#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "mac/appkit/ns_menu.h"

ProfileMenuController::ProfileMenuController(
    NSMenuItem* menu_item,
    const ProfileAttributesStorage* storage)
    : menu_item_(menu_item) {
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(menu_item_->title());
  if (storage) {
    for (const ProfileAttributesEntry* entry :
         storage->GetAllProfilesAttributesSortedByName()) {
      menu->addItemWithTitle(entry->GetName());
    }
  }
  menu_item_->setSubmenu(std::move(menu));
  menu_item_->setHidden(false);
}

ProfileMenuController::~ProfileMenuController() = default;
