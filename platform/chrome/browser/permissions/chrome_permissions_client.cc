/*
 * Answers permission questions from two sources. Those about a site go through MapOf, which leads
 * from the page to its profile and on to that profile's content settings map; those about the
 * system go to system_permission_settings and need no page. Without a page there is no map, so
 * reads fall back to a default and writes do nothing.
 */
#include "chrome/browser/permissions/chrome_permissions_client.h"

#include "base/no_destructor.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/permissions/system/system_permission_settings.h"
#include "chrome/browser/profiles/profile.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "content/public/browser/web_contents.h"
#include "url/gurl.h"

namespace {

HostContentSettingsMap* MapOf(content::WebContents* contents) {
  return contents
             ? HostContentSettingsMapFactory::GetForProfile(
                   Profile::FromBrowserContext(contents->GetBrowserContext()))
             : nullptr;
}

}  // namespace

// static
ChromePermissionsClient* ChromePermissionsClient::GetInstance() {
  // NoDestructor builds the client on first use and never destroys it, so the pointer stays valid
  // until the process ends.
  static base::NoDestructor<ChromePermissionsClient> client;
  return client.get();
}

ContentSetting ChromePermissionsClient::GetSetting(
    content::WebContents* contents,
    const GURL& origin,
    ContentSettingsType type) {
  HostContentSettingsMap* map = MapOf(contents);
  // The origin is passed twice, as the requesting and as the embedding site; RecordDecision writes
  // with the same pair, so a decision is read back under the key it was stored with.
  return map ? map->GetContentSetting(origin, origin, type)
             : CONTENT_SETTING_ASK;
}

bool ChromePermissionsClient::IsManaged(content::WebContents* contents,
                                        const GURL& origin,
                                        ContentSettingsType type) {
  HostContentSettingsMap* map = MapOf(contents);
  // Stays kNone when there is no map, which makes the result false.
  SettingSource source = SettingSource::kNone;
  if (map) {
    // Called only for `source`; the setting itself is dropped.
    map->GetContentSetting(origin, origin, type, &source);
  }
  return source == SettingSource::kPolicy;
}

void ChromePermissionsClient::RecordDecision(content::WebContents* contents,
                                             const GURL& origin,
                                             ContentSettingsType type,
                                             ContentSetting setting,
                                             bool is_one_time) {
  if (HostContentSettingsMap* map = MapOf(contents)) {
    map->SetContentSettingDefaultScope(origin, origin, type, setting,
                                       is_one_time);
  }
}

void ChromePermissionsClient::EndOneTimeGrant(content::WebContents* contents,
                                              const GURL& origin,
                                              ContentSettingsType type) {
  if (HostContentSettingsMap* map = MapOf(contents)) {
    map->RevokeOneTimeGrant(origin, type);
  }
}

// Also true while the system has yet to ask the user. For a kind it can still prompt for, this and
// CanSystemPrompt are both true; for one it has refused outright, only this is.
bool ChromePermissionsClient::IsSystemDenied(ContentSettingsType type) {
  return system_permission_settings::IsDenied(type) ||
         system_permission_settings::CanPrompt(type);
}

bool ChromePermissionsClient::CanSystemPrompt(ContentSettingsType type) {
  return system_permission_settings::CanPrompt(type);
}
