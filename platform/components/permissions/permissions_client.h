// What the permissions component asks of the browser that embeds it: the
// site's current setting for a kind and the system's own permission.
#ifndef COMPONENTS_PERMISSIONS_PERMISSIONS_CLIENT_H_
#define COMPONENTS_PERMISSIONS_PERMISSIONS_CLIENT_H_

#include "components/content_settings/core/common/content_settings.h"
#include "components/content_settings/core/common/content_settings_types.h"

class GURL;

namespace content {
class WebContents;
}

namespace permissions {

class PermissionsClient {
 public:
  // The installed client; a plain one (everything asks, the system grants)
  // until the browser installs its own.
  static PermissionsClient* Get();
  // Installs |client| (null brings back the plain one); not owned.
  static void Set(PermissionsClient* client);

  PermissionsClient() = default;
  PermissionsClient(const PermissionsClient&) = delete;
  PermissionsClient& operator=(const PermissionsClient&) = delete;
  virtual ~PermissionsClient() = default;

  virtual ContentSetting GetSetting(content::WebContents* contents,
                                    const GURL& origin,
                                    ContentSettingsType type);
  // Whether an administrator decided the site's setting.
  virtual bool IsManaged(content::WebContents* contents,
                         const GURL& origin,
                         ContentSettingsType type);
  // Keeps the user's decision on the site (ALLOW or BLOCK; a one-time
  // grant until EndOneTimeGrant).
  virtual void RecordDecision(content::WebContents* contents,
                              const GURL& origin,
                              ContentSettingsType type,
                              ContentSetting setting,
                              bool is_one_time);
  // The page that had a one-time grant was left or closed.
  virtual void EndOneTimeGrant(content::WebContents* contents,
                               const GURL& origin,
                               ContentSettingsType type);
  // Whether the system withholds the kind, and whether it can still ask.
  virtual bool IsSystemDenied(ContentSettingsType type);
  virtual bool CanSystemPrompt(ContentSettingsType type);
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_PERMISSIONS_CLIENT_H_
