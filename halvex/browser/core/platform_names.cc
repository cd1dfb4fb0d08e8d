/*
 * Hands the platform the keychain item's two names and a logging callback at start-up; the
 * callback writes one error line and itself leaves the database as it is.
 */
#include "halvex/browser/core/platform_names.h"

#include "base/logging.h"
#include "components/os_crypt/common/keychain_password_mac.h"
#include "components/search_engines/template_url_prepopulate_data_resolver.h"

namespace halvex {

void InstallPlatformNames() {
  KeychainPassword::SetItemNames(kSafeStorageServiceName,
                                 kSafeStorageAccountName);
  TemplateURLPrepopulateData::SetMigrationStateAheadHook(
      &LogKeywordsDatabaseAhead);
}

void LogKeywordsDatabaseAhead() {
  LOG(ERROR) << "halvex: keywords database ahead of the prepopulated engines "
                "migration state; kept as it is";
}

}  // namespace halvex
