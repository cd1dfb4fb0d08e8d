// Questions about permission kinds that several parts of the platform ask.
#ifndef COMPONENTS_PERMISSIONS_PERMISSION_UTIL_H_
#define COMPONENTS_PERMISSIONS_PERMISSION_UTIL_H_

#include "components/content_settings/core/common/content_settings_types.h"

namespace permissions {

class PermissionUtil {
 public:
  // Whether a grant of |type| may be for this visit only.
  static bool DoesSupportTemporaryGrants(ContentSettingsType type);
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSION_UTIL_H_
