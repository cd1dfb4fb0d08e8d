/*
 * Replaces the process's FeatureList with one built from the test's overrides and, behind them,
 * those of the list it displaces. The public Init methods all end in InitWithOverrides(), which
 * moves the old list into original_ and installs the new one; Reset(), also run by the destructor,
 * moves it back. Nested objects must end in reverse order of their Init calls, since Reset()
 * clears whatever list is current.
 */
#include "base/test/scoped_feature_list.h"

#include <utility>

#include "base/logging.h"

namespace base::test {

ScopedFeatureList::ScopedFeatureList() = default;

ScopedFeatureList::ScopedFeatureList(const Feature& enable_feature) {
  InitAndEnableFeature(enable_feature);
}

ScopedFeatureList::~ScopedFeatureList() {
  Reset();
}

void ScopedFeatureList::InitAndEnableFeature(const Feature& feature) {
  InitWithFeatures({feature}, {});
}

void ScopedFeatureList::InitAndDisableFeature(const Feature& feature) {
  InitWithFeatures({}, {feature});
}

void ScopedFeatureList::InitWithFeatures(
    const std::vector<FeatureRef>& enabled_features,
    const std::vector<FeatureRef>& disabled_features) {
  std::vector<std::string> enabled;
  std::vector<std::string> disabled;
  for (const FeatureRef& feature : enabled_features) {
    enabled.emplace_back(feature->name);
  }
  for (const FeatureRef& feature : disabled_features) {
    disabled.emplace_back(feature->name);
  }
  InitWithOverrides(enabled, disabled, nullptr);
}

void ScopedFeatureList::InitFromCommandLine(
    const std::string& enable_features,
    const std::string& disable_features) {
  // A scratch list that is not installed itself; just its overrides are copied into the new one.
  FeatureList parsed;
  parsed.InitFromCommandLine(enable_features, disable_features);
  InitWithOverrides({}, {}, &parsed);
}

void ScopedFeatureList::Init() {
  InitWithOverrides({}, {}, nullptr);
}

void ScopedFeatureList::InitWithOverrides(
    const std::vector<std::string>& enabled,
    const std::vector<std::string>& disabled,
    FeatureList* parsed) {
  CHECK(!active_) << "ScopedFeatureList initialised twice";
  auto list = std::make_unique<FeatureList>();
  // This object's settings first: the first setting of a name stands.
  for (const std::string& name : disabled) {
    // A name in both lists stays disabled because this loop runs before the one for enabled names.
    list->RegisterOverride(name, FeatureList::OVERRIDE_DISABLE_FEATURE);
  }
  for (const std::string& name : enabled) {
    list->RegisterOverride(name, FeatureList::OVERRIDE_ENABLE_FEATURE);
  }
  if (parsed) {
    for (const auto& [name, state] : parsed->overrides_) {
      list->RegisterOverride(name, state);
    }
  }
  original_ = FeatureList::ClearInstanceForTesting();
  if (original_) {
    // With A enabled in the old list and disabled here, A is already registered as disabled, so
    // the old entry changes nothing; an old B not named here carries over.
    for (const auto& [name, state] : original_->overrides_) {
      list->RegisterOverride(name, state);
    }
  }
  FeatureList::SetInstance(std::move(list));
  active_ = true;
}

void ScopedFeatureList::Reset() {
  // Makes the destructor do nothing after an explicit Reset(), instead of clearing a list that
  // this object did not install.
  if (!active_) {
    return;
  }
  FeatureList::ClearInstanceForTesting();
  // original_ is null here when no list was installed before.
  FeatureList::RestoreInstanceForTesting(std::move(original_));
  active_ = false;
}

}  // namespace base::test
