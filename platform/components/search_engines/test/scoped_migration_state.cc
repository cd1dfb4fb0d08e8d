/*
 * Turns the bits of a migration state into feature overrides. Both features are named in one list
 * or the other, so neither is left at its default; state 0 disables both.
 */
#include "components/search_engines/test/scoped_migration_state.h"

#include <vector>

#include "components/search_engines/template_url_prepopulate_data_resolver.h"

namespace TemplateURLPrepopulateData {

ScopedMigrationState::ScopedMigrationState(uint8_t state) {
  std::vector<base::test::FeatureRef> enabled, disabled;
  (state & kMigrationFlag ? enabled : disabled)
      .push_back(kPrepopulatedEnginesMigration);
  (state & kShadowVariantsFlag ? enabled : disabled)
      .push_back(kPrepopulatedEnginesShadowVariants);
  features_.InitWithFeatures(enabled, disabled);
}

ScopedMigrationState::~ScopedMigrationState() = default;

}  // namespace TemplateURLPrepopulateData
