/*
 * Tells page info whether the operating system denies a permission, whatever the site's own
 * setting says.
 */
#include "chrome/browser/ui/page_info/chrome_page_info_ui_delegate.h"

#include "chrome/browser/permissions/system/system_permission_settings.h"

ChromePageInfoUiDelegate::ChromePageInfoUiDelegate(
    content::WebContents* web_contents,
    const GURL& site_url)
    : web_contents_(web_contents), site_url_(site_url) {}

ChromePageInfoUiDelegate::~ChromePageInfoUiDelegate() = default;

bool ChromePageInfoUiDelegate::IsBlockedBySystem(ContentSettingsType type) {
  switch (type) {
    // Only these three types are looked up in the system settings; another, such as notifications,
    // is reported as not blocked.
    case ContentSettingsType::MEDIASTREAM_CAMERA:
    case ContentSettingsType::MEDIASTREAM_MIC:
    case ContentSettingsType::GEOLOCATION:
      return system_permission_settings::IsDenied(type);
    default:
      return false;
  }
}
