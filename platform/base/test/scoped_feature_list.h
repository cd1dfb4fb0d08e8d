// Changes the process's feature states for the length of a test and puts
// the previous feature list back afterwards. The new list keeps the
// overrides of the previous one except for the features it names, so
// scoped lists can be nested.
//
//   base::test::ScopedFeatureList features;
//   features.InitAndDisableFeature(kHalvexOneWindow);
#ifndef BASE_TEST_SCOPED_FEATURE_LIST_H_
#define BASE_TEST_SCOPED_FEATURE_LIST_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/feature_list.h"

namespace base::test {

// A reference to a feature, so that lists can be written {kA, kB}.
class FeatureRef {
 public:
  FeatureRef(const Feature& feature) : feature_(&feature) {}  // NOLINT
  const Feature& operator*() const { return *feature_; }
  const Feature* operator->() const { return feature_; }

 private:
  const Feature* feature_;
};

class ScopedFeatureList {
 public:
  ScopedFeatureList();
  // Enables |enable_feature| right away.
  explicit ScopedFeatureList(const Feature& enable_feature);
  ScopedFeatureList(const ScopedFeatureList&) = delete;
  ScopedFeatureList& operator=(const ScopedFeatureList&) = delete;
  ~ScopedFeatureList();

  // Each Init may be called once per object (checked), until Reset().
  void InitAndEnableFeature(const Feature& feature);
  void InitAndDisableFeature(const Feature& feature);
  // A feature named in both lists is disabled.
  void InitWithFeatures(const std::vector<FeatureRef>& enabled_features,
                        const std::vector<FeatureRef>& disabled_features);
  // Takes the lists as the command-line switches give them.
  void InitFromCommandLine(const std::string& enable_features,
                           const std::string& disable_features);
  // Installs an empty list: every feature has its default.
  void Init();

  // Puts the previous feature list back now.
  void Reset();

 private:
  void InitWithOverrides(const std::vector<std::string>& enabled,
                         const std::vector<std::string>& disabled,
                         FeatureList* parsed);

  bool active_ = false;
  std::unique_ptr<FeatureList> original_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_FEATURE_LIST_H_
