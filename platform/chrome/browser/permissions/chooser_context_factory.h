// A profile's chosen objects of each kind (USB, serial, HID, Bluetooth),
// made on first use.
#ifndef CHROME_BROWSER_PERMISSIONS_CHOOSER_CONTEXT_FACTORY_H_
#define CHROME_BROWSER_PERMISSIONS_CHOOSER_CONTEXT_FACTORY_H_

#include "components/content_settings/core/common/content_settings_types.h"

class Profile;

namespace permissions {
class ObjectPermissionContextBase;
}

class ChooserContextFactory {
 public:
  // Null for a null profile and for a type that keeps no objects.
  static permissions::ObjectPermissionContextBase* GetForProfile(
      Profile* profile,
      ContentSettingsType data_type);
};

#endif  // CHROME_BROWSER_PERMISSIONS_CHOOSER_CONTEXT_FACTORY_H_
