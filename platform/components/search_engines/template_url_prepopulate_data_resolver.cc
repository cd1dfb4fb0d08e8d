/*
 * Compares the metadata stored with the keywords database with what the running build computes
 * from its data version, country and feature flags, and returns the new metadata if an update is
 * due. The hook only reports; it does not affect the result.
 */
#include "components/search_engines/template_url_prepopulate_data_resolver.h"

#include <atomic>

namespace TemplateURLPrepopulateData {

BASE_FEATURE(kPrepopulatedEnginesMigration,
             "PrepopulatedEnginesMigration",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kPrepopulatedEnginesShadowVariants,
             "PrepopulatedEnginesShadowVariants",
             base::FEATURE_DISABLED_BY_DEFAULT);

namespace {

std::atomic<MigrationStateAheadHook> g_migration_state_ahead_hook{nullptr};

// Flags are compared as a set, not by size: 3 holds 1, but 2 does not.
bool HoldsEveryFlagOf(uint8_t state, uint8_t flags) {
  return (state & flags) == flags;
}

}  // namespace

uint8_t ComputeCurrentMigrationState() {
  uint8_t state = 0;
  if (base::FeatureList::IsEnabled(kPrepopulatedEnginesMigration)) {
    state |= kMigrationFlag;
  }
  if (base::FeatureList::IsEnabled(kPrepopulatedEnginesShadowVariants)) {
    state |= kShadowVariantsFlag;
  }
  return state;
}

void SetMigrationStateAheadHook(MigrationStateAheadHook hook) {
  g_migration_state_ahead_hook.store(hook);
}

Resolver::Resolver(int current_data_version,
                   std::optional<int> current_country_id)
    : current_data_version_(current_data_version),
      current_country_id_(current_country_id) {}

BuiltinKeywordsMetadata Resolver::ComputeCurrentMetadata() const {
  return {current_data_version_, current_country_id_,
          ComputeCurrentMigrationState()};
}

std::optional<BuiltinKeywordsMetadata>
Resolver::ComputeDatabaseUpdateRequirement(
    const BuiltinKeywordsMetadata& stored,
    bool force_update) const {
  const BuiltinKeywordsMetadata current = ComputeCurrentMetadata();

  // Product hook: a database written by a build with more migrations is
  // noted; the decision below stays the platform's.
  if (!HoldsEveryFlagOf(current.migration_state, stored.migration_state)) {
    // Loaded once, so the pointer tested is the one called.
    if (MigrationStateAheadHook hook = g_migration_state_ahead_hook.load()) {
      hook();
    }
  }

  if (force_update) {
    return current;
  }
  // Newer data is left alone even when the country or the flags differ.
  if (stored.data_version > current.data_version) {
    return std::nullopt;
  }
  // A missing stored country asks for an update even if the current one is missing too. Extra
  // stored flags do not: stored 3 with current 1 stays, stored 2 with current 1 is updated.
  if (stored.data_version == current.data_version && stored.country_id &&
      stored.country_id == current.country_id &&
      HoldsEveryFlagOf(stored.migration_state, current.migration_state)) {
    return std::nullopt;
  }
  return current;
}

}  // namespace TemplateURLPrepopulateData
