/*
 * Turns the two feature switch values into a map of overrides and answers whether a feature is on
 * for the whole process. A FeatureList is first filled by InitFromCommandLine and then installed
 * by SetInstance, after which its overrides no longer change; InitInstance does both steps in that
 * order. Queries load the installed list, look the name up in it and fall back to the feature's
 * default. The test functions take the installed list out and put it back, passing ownership
 * along.
 */
#include "base/feature_list.h"

#include <atomic>

#include "base/base_switches.h"
#include "base/command_line.h"
#include "base/logging.h"

namespace base {
namespace {

// Owns the installed list as a raw pointer. The release store pairs with the acquire loads, so a
// thread that sees the pointer also sees the filled map behind it.
std::atomic<FeatureList*> g_instance{nullptr};

bool IsAsciiWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         c == '\v';
}

std::string_view TrimWhitespace(std::string_view text) {
  while (!text.empty() && IsAsciiWhitespace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsAsciiWhitespace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

FeatureList::FeatureList() = default;
FeatureList::~FeatureList() = default;

void FeatureList::InitFromCommandLine(const std::string& enable_features,
                                      const std::string& disable_features) {
  // Queries read the map without a lock, so it must not change once the list is installed.
  CHECK(!initialized_) << "the feature list is installed already";
  // Disabling first makes a name in both lists end up disabled.
  RegisterOverridesFromCommandLine(disable_features, OVERRIDE_DISABLE_FEATURE);
  RegisterOverridesFromCommandLine(enable_features, OVERRIDE_ENABLE_FEATURE);
}

bool FeatureList::IsFeatureOverridden(std::string_view name) const {
  return overrides_.find(name) != overrides_.end();
}

// Walks the list one comma at a time. " Other , OffByDefault ," gives "Other", "OffByDefault" and
// an empty entry, which is skipped.
void FeatureList::RegisterOverridesFromCommandLine(
    const std::string& feature_list,
    OverrideState state) {
  std::string_view rest(feature_list);
  while (true) {
    const size_t comma = rest.find(',');
    // For the last entry |comma| is npos, and substr then takes all that is left.
    std::string_view entry = rest.substr(0, comma);
    // "Name<Trial.Group:key/value": only the name matters here.
    entry = entry.substr(0, entry.find_first_of("<:"));
    // Trimming comes after the cut, so a space before "<" or ":" goes as well.
    entry = TrimWhitespace(entry);
    if (!entry.empty()) {
      RegisterOverride(entry, state);
    }
    if (comma == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(comma + 1);
  }
}

void FeatureList::RegisterOverride(std::string_view name, OverrideState state) {
  // emplace leaves an existing entry as it is, which is what lets the disable list, read first,
  // win.
  overrides_.emplace(std::string(name), state);
}

FeatureList::OverrideState FeatureList::GetOverrideState(
    std::string_view name) const {
  auto it = overrides_.find(name);
  return it == overrides_.end() ? OVERRIDE_USE_DEFAULT : it->second;
}

// static
bool FeatureList::IsEnabled(const Feature& feature) {
  const std::optional<bool> state = GetStateIfOverridden(feature);
  // |state| tests whether there is an override at all; an override to false must not fall through
  // to the default.
  return state ? *state : feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
}

// static
std::optional<bool> FeatureList::GetStateIfOverridden(const Feature& feature) {
  const FeatureList* instance = g_instance.load(std::memory_order_acquire);
  if (!instance) {
    return std::nullopt;
  }
  switch (instance->GetOverrideState(feature.name)) {
    case OVERRIDE_ENABLE_FEATURE:
      return true;
    case OVERRIDE_DISABLE_FEATURE:
      return false;
    case OVERRIDE_USE_DEFAULT:
      break;
  }
  return std::nullopt;
}

// static
FeatureList* FeatureList::GetInstance() {
  return g_instance.load(std::memory_order_acquire);
}

// static
void FeatureList::SetInstance(std::unique_ptr<FeatureList> instance) {
  CHECK(instance);
  CHECK(!g_instance.load(std::memory_order_acquire))
      << "a feature list is installed already";
  // Set before the pointer is published, so an installed list refuses further InitFromCommandLine
  // calls from the start.
  instance->initialized_ = true;
  // Owned from here until ClearInstanceForTesting; never freed otherwise,
  // as features may be asked until the process ends.
  g_instance.store(instance.release(), std::memory_order_release);
}

// static
bool FeatureList::InitInstance(const std::string& enable_features,
                               const std::string& disable_features) {
  if (GetInstance()) {
    return false;
  }
  auto instance = std::make_unique<FeatureList>();
  instance->InitFromCommandLine(enable_features, disable_features);
  SetInstance(std::move(instance));
  return true;
}

// static
bool FeatureList::InitInstanceFromCommandLine(const CommandLine& command_line) {
  // An absent switch reads as "", so with neither switch given this still installs a list, one
  // without overrides.
  return InitInstance(
      command_line.GetSwitchValueASCII(switches::kEnableFeatures),
      command_line.GetSwitchValueASCII(switches::kDisableFeatures));
}

// static
std::unique_ptr<FeatureList> FeatureList::ClearInstanceForTesting() {
  // Takes the pointer and leaves null in one step. The caller now owns the list, and dropping the
  // result frees it.
  FeatureList* instance =
      g_instance.exchange(nullptr, std::memory_order_acq_rel);
  return std::unique_ptr<FeatureList>(instance);
}

// static
void FeatureList::RestoreInstanceForTesting(
    std::unique_ptr<FeatureList> instance) {
  // Null installs nothing, but does not remove a list that is there.
  if (instance) {
    CHECK(!g_instance.load(std::memory_order_acquire))
        << "a feature list is installed already";
    g_instance.store(instance.release(), std::memory_order_release);
  }
}

}  // namespace base
