#include "chrome/browser/profiles/profile.h"

// static
Profile* Profile::FromBrowserContext(content::BrowserContext* context) {
  return static_cast<Profile*>(context);
}

Profile::Profile() = default;
Profile::~Profile() = default;
