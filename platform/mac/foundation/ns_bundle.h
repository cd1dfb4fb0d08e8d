// The application's bundle: where it lives. The main bundle is the folder
// of the running executable unless a test places it elsewhere.
#ifndef MAC_FOUNDATION_NS_BUNDLE_H_
#define MAC_FOUNDATION_NS_BUNDLE_H_

#include <string>

class NSBundle {
 public:
  static NSBundle* mainBundle();

  // The bundle's top folder.
  std::string bundlePath() const;

  // Places the main bundle at `path`; empty goes back to the executable's
  // folder.
  void SetBundlePathForTesting(std::string path);

 private:
  NSBundle() = default;
  std::string path_for_testing_;
};

#endif  // MAC_FOUNDATION_NS_BUNDLE_H_
