// Keeps the Profiles menu of the main menu: one item per profile.
#ifndef CHROME_BROWSER_UI_COCOA_PROFILES_PROFILE_MENU_CONTROLLER_H_
#define CHROME_BROWSER_UI_COCOA_PROFILES_PROFILE_MENU_CONTROLLER_H_

class NSMenuItem;
class ProfileAttributesStorage;

class ProfileMenuController {
 public:
  // Fills the submenu of `menu_item`, which outlives the controller, from
  // `storage` (none: an empty menu).
  ProfileMenuController(NSMenuItem* menu_item,
                        const ProfileAttributesStorage* storage);
  ProfileMenuController(const ProfileMenuController&) = delete;
  ProfileMenuController& operator=(const ProfileMenuController&) = delete;
  ~ProfileMenuController();

  NSMenuItem* menu_item() const { return menu_item_; }

 private:
  NSMenuItem* const menu_item_;
};

#endif  // CHROME_BROWSER_UI_COCOA_PROFILES_PROFILE_MENU_CONTROLLER_H_
