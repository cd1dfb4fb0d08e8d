// Enables, for its lifetime, exactly the features that give a migration
// state of the built-in search engines.
#ifndef COMPONENTS_SEARCH_ENGINES_TEST_SCOPED_MIGRATION_STATE_H_
#define COMPONENTS_SEARCH_ENGINES_TEST_SCOPED_MIGRATION_STATE_H_

#include <cstdint>

#include "base/test/scoped_feature_list.h"

namespace TemplateURLPrepopulateData {

class ScopedMigrationState {
 public:
  explicit ScopedMigrationState(uint8_t state);
  ScopedMigrationState(const ScopedMigrationState&) = delete;
  ScopedMigrationState& operator=(const ScopedMigrationState&) = delete;
  ~ScopedMigrationState();

 private:
  base::test::ScopedFeatureList features_;
};

}  // namespace TemplateURLPrepopulateData

#endif  // COMPONENTS_SEARCH_ENGINES_TEST_SCOPED_MIGRATION_STATE_H_
