// Decides whether the keywords database's built-in search engines must be
// brought up to date with the running build's.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_PREPOPULATE_DATA_RESOLVER_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_PREPOPULATE_DATA_RESOLVER_H_

#include <cstdint>
#include <optional>

#include "base/feature_list.h"

namespace TemplateURLPrepopulateData {

BASE_DECLARE_FEATURE(kPrepopulatedEnginesMigration);
BASE_DECLARE_FEATURE(kPrepopulatedEnginesShadowVariants);

// The migration state of the built-in engines: a small set of flags.
enum MigrationFlag : uint8_t {
  kMigrationFlag = 1,
  kShadowVariantsFlag = 2,
};

// What the keywords database was last brought up to date with.
struct BuiltinKeywordsMetadata {
  int data_version = 0;
  std::optional<int> country_id;
  uint8_t migration_state = 0;

  friend bool operator==(const BuiltinKeywordsMetadata&,
                         const BuiltinKeywordsMetadata&) = default;
};

// The migration state that the enabled features give.
uint8_t ComputeCurrentMigrationState();

// Called when the stored migration state holds a flag that the running
// build's does not. The product installs it once at start-up.
using MigrationStateAheadHook = void (*)();
void SetMigrationStateAheadHook(MigrationStateAheadHook hook);

class Resolver {
 public:
  Resolver(int current_data_version, std::optional<int> current_country_id);

  // The running build's data version, country and migration state.
  BuiltinKeywordsMetadata ComputeCurrentMetadata() const;

  // The metadata the database must be brought up to, or nothing when it is
  // left as it is. |force_update| is the platform's own forced-update
  // condition.
  std::optional<BuiltinKeywordsMetadata> ComputeDatabaseUpdateRequirement(
      const BuiltinKeywordsMetadata& stored,
      bool force_update) const;

 private:
  int current_data_version_;
  std::optional<int> current_country_id_;
};

}  // namespace TemplateURLPrepopulateData

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_PREPOPULATE_DATA_RESOLVER_H_
