// The favicon service of a profile, made on first use and destroyed with
// the profile. An off-the-record profile reads its original profile's
// icons when asked with explicit access, and has none otherwise.
#ifndef CHROME_BROWSER_FAVICON_FAVICON_SERVICE_FACTORY_H_
#define CHROME_BROWSER_FAVICON_FAVICON_SERVICE_FACTORY_H_

#include "components/keyed_service/core/service_access_type.h"

class Profile;

namespace favicon {
class FaviconService;
}

class FaviconServiceFactory {
 public:
  static favicon::FaviconService* GetForProfile(Profile* profile,
                                                ServiceAccessType access);
};

#endif  // CHROME_BROWSER_FAVICON_FAVICON_SERVICE_FACTORY_H_
