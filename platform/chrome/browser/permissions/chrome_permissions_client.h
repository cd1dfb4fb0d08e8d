// The browser's answers to the permissions component: site settings from
// the profile's content settings map, the system's permission from the
// system permission settings.
#ifndef CHROME_BROWSER_PERMISSIONS_CHROME_PERMISSIONS_CLIENT_H_
#define CHROME_BROWSER_PERMISSIONS_CHROME_PERMISSIONS_CLIENT_H_

#include "components/permissions/permissions_client.h"

// Holds no state of its own: the profile is found anew from the page at each call, so the one
// instance serves pages of different profiles.
class ChromePermissionsClient : public permissions::PermissionsClient {
 public:
  static ChromePermissionsClient* GetInstance();

  // CONTENT_SETTING_ASK when `contents` is null.
  ContentSetting GetSetting(content::WebContents* contents,
                            const GURL& origin,
                            ContentSettingsType type) override;
  // True only when the setting comes from policy; a null page counts as not managed.
  bool IsManaged(content::WebContents* contents,
                 const GURL& origin,
                 ContentSettingsType type) override;
  // Stores `setting` for the origin in the page's profile and passes `is_one_time` on to the map.
  // Does nothing for a null page.
  void RecordDecision(content::WebContents* contents,
                      const GURL& origin,
                      ContentSettingsType type,
                      ContentSetting setting,
                      bool is_one_time) override;
  void EndOneTimeGrant(content::WebContents* contents,
                       const GURL& origin,
                       ContentSettingsType type) override;
  // True as well while the system can still prompt; CanSystemPrompt tells that case apart.
  bool IsSystemDenied(ContentSettingsType type) override;
  bool CanSystemPrompt(ContentSettingsType type) override;
};

#endif  // CHROME_BROWSER_PERMISSIONS_CHROME_PERMISSIONS_CLIENT_H_
