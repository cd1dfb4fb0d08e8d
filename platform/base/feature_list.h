// Features that can be switched on or off per run without a rebuild.
//
//   // foo_features.h
//   BASE_DECLARE_FEATURE(kHalvexOneWindow);
//   // foo_features.cc
//   BASE_FEATURE(kHalvexOneWindow, "HalvexOneWindow",
//                base::FEATURE_ENABLED_BY_DEFAULT);
//   ...
//   if (base::FeatureList::IsEnabled(kHalvexOneWindow)) { ... }
//
// A feature's state is its default unless the process's FeatureList
// overrides it, which it does from the lists of the --enable-features and
// --disable-features switches. Before a FeatureList is installed every
// feature has its default.
#ifndef BASE_FEATURE_LIST_H_
#define BASE_FEATURE_LIST_H_

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class CommandLine;

namespace test {
class ScopedFeatureList;
}  // namespace test

enum FeatureState {
  FEATURE_DISABLED_BY_DEFAULT,
  FEATURE_ENABLED_BY_DEFAULT,
};

struct Feature {
  constexpr Feature(const char* name, FeatureState default_state)
      : name(name), default_state(default_state) {}
  Feature(const Feature&) = delete;
  Feature& operator=(const Feature&) = delete;

  // The name used on the command line; unique among all features.
  const char* const name;
  const FeatureState default_state;
};

#define BASE_DECLARE_FEATURE(kFeature) extern const base::Feature kFeature
#define BASE_FEATURE(kFeature, name, default_state) \
  constinit const base::Feature kFeature(name, default_state)

class FeatureList {
 public:
  enum OverrideState {
    OVERRIDE_USE_DEFAULT,
    OVERRIDE_DISABLE_FEATURE,
    OVERRIDE_ENABLE_FEATURE,
  };

  FeatureList();
  FeatureList(const FeatureList&) = delete;
  FeatureList& operator=(const FeatureList&) = delete;
  ~FeatureList();

  // Reads the comma-separated lists of feature names given to
  // --enable-features and --disable-features. Spaces around names are
  // dropped, and so is what follows a name: a field trial ("Name<Trial")
  // or parameters ("Name:key/value"). Names of features that this build
  // does not have are kept and have no effect. A name in both lists is
  // disabled: the disable list is read first and the first setting of a
  // name stands. Only before the list is installed (checked).
  void InitFromCommandLine(const std::string& enable_features,
                           const std::string& disable_features);

  // Whether |name| was set by InitFromCommandLine (either way).
  bool IsFeatureOverridden(std::string_view name) const;

  // The feature's state in the installed list, else its default.
  static bool IsEnabled(const Feature& feature);
  // The state the installed list sets, or nothing when the feature has
  // its default (also when no list is installed).
  static std::optional<bool> GetStateIfOverridden(const Feature& feature);

  // The installed list, or null.
  static FeatureList* GetInstance();
  // Installs |instance|; there must be none yet (checked).
  static void SetInstance(std::unique_ptr<FeatureList> instance);
  // Installs a list made from the two switch values unless one is
  // installed already. True when it installed one.
  static bool InitInstance(const std::string& enable_features,
                           const std::string& disable_features);
  // The same with the values of --enable-features and --disable-features
  // of |command_line|.
  static bool InitInstanceFromCommandLine(const CommandLine& command_line);

  // Removes the installed list (which may be null) and hands it back.
  static std::unique_ptr<FeatureList> ClearInstanceForTesting();
  // Puts back a list taken by ClearInstanceForTesting (null leaves none).
  static void RestoreInstanceForTesting(std::unique_ptr<FeatureList> instance);

 private:
  friend class test::ScopedFeatureList;

  void RegisterOverridesFromCommandLine(const std::string& feature_list,
                                        OverrideState state);
  // The first setting of a name stands.
  void RegisterOverride(std::string_view name, OverrideState state);
  OverrideState GetOverrideState(std::string_view name) const;

  std::map<std::string, OverrideState, std::less<>> overrides_;
  bool initialized_ = false;
};

}  // namespace base

#endif  // BASE_FEATURE_LIST_H_
