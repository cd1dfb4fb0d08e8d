// The operating system's own permission for a kind (camera, microphone,
// location): whether it grants it, whether it can still ask the user, the
// system's dialog and its settings pane. Without such a system every kind
// is granted.
#ifndef CHROME_BROWSER_PERMISSIONS_SYSTEM_SYSTEM_PERMISSION_SETTINGS_H_
#define CHROME_BROWSER_PERMISSIONS_SYSTEM_SYSTEM_PERMISSION_SETTINGS_H_

#include "base/functional/callback.h"
#include "components/content_settings/core/common/content_settings_types.h"

namespace content {
class WebContents;
}

namespace system_permission_settings {

// The system behind the functions below; tests install their own.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool CanPrompt(ContentSettingsType type) = 0;
  virtual bool IsDenied(ContentSettingsType type) = 0;
  virtual void Request(ContentSettingsType type, base::OnceClosure done) = 0;
  virtual void OpenSystemSettings(content::WebContents* contents,
                                  ContentSettingsType type) = 0;
};

// The system has not been asked for |type| yet and can still ask the user.
bool CanPrompt(ContentSettingsType type);
// The system withholds |type| from the browser.
bool IsDenied(ContentSettingsType type);
// IsDenied, answered later on the current sequence.
void IsDeniedAsync(ContentSettingsType type,
                   base::OnceCallback<void(bool)> callback);
// Shows the system's dialog for |type|; |done| runs once it was answered.
void Request(ContentSettingsType type, base::OnceClosure done);
// Opens the system's settings pane for |type|.
void OpenSystemSettings(content::WebContents* contents,
                        ContentSettingsType type);

// Installs |platform| (null brings back the plain system); not owned.
void SetPlatformForTesting(Platform* platform);

}  // namespace system_permission_settings

#endif  // CHROME_BROWSER_PERMISSIONS_SYSTEM_SYSTEM_PERMISSION_SETTINGS_H_
