/*
 * Holds the pointer to the installed client and supplies the answers used while there is none. Get
 * checks the pointer on each call, so Set takes effect from the next Get. The base class doubles
 * as the plain client, and its methods are the defaults a subclass inherits.
 */
#include "components/permissions/permissions_client.h"

#include "base/no_destructor.h"

namespace permissions {
namespace {

// Returns a reference to the pointer itself, so that Set can assign through it.
PermissionsClient*& InstalledClient() {
  static PermissionsClient* client = nullptr;
  return client;
}

}  // namespace

// static
PermissionsClient* PermissionsClient::Get() {
  if (InstalledClient()) {
    return InstalledClient();
  }
  // Created on first need and never destroyed, so the returned pointer stays valid.
  static base::NoDestructor<PermissionsClient> plain;
  return plain.get();
}

// static
void PermissionsClient::Set(PermissionsClient* client) {
  InstalledClient() = client;
}

ContentSetting PermissionsClient::GetSetting(content::WebContents*,
                                             const GURL&,
                                             ContentSettingsType) {
  return CONTENT_SETTING_ASK;
}

bool PermissionsClient::IsManaged(content::WebContents*,
                                  const GURL&,
                                  ContentSettingsType) {
  return false;
}

// The plain client stores nothing, so GetSetting still says ASK after a decision.
void PermissionsClient::RecordDecision(content::WebContents*,
                                       const GURL&,
                                       ContentSettingsType,
                                       ContentSetting,
                                       bool) {}

void PermissionsClient::EndOneTimeGrant(content::WebContents*,
                                        const GURL&,
                                        ContentSettingsType) {}

bool PermissionsClient::IsSystemDenied(ContentSettingsType) {
  return false;
}

bool PermissionsClient::CanSystemPrompt(ContentSettingsType) {
  return false;
}

}  // namespace permissions
