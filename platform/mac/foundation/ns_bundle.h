// Bundles: a folder with its Info.plist ("Contents/Info.plist" for an
// application, "Info.plist" at the top of a framework), the private
// Frameworks folder, and loading a framework's executable to look its
// classes up by name. The main bundle is the folder of the running
// executable unless a test places it elsewhere.
//
// An executable here is a file holding the name under which linked-in code
// registered its classes (RegisterBundleExecutable); loading finds that
// registration.
#ifndef MAC_FOUNDATION_NS_BUNDLE_H_
#define MAC_FOUNDATION_NS_BUNDLE_H_

#include <map>
#include <string>
#include <string_view>

#include "mac/foundation/ns_error.h"
#include "mac/foundation/ns_object.h"
#include "mac/foundation/ns_property_list.h"

class NSBundle : public NSObject {
 public:
  static NSBundle* mainBundle();
  // bundleWithPath: null when `path` is not a folder.
  static mac::Strong<NSBundle> bundleWithPath(const std::string& path);

  explicit NSBundle(std::string path);
  ~NSBundle() override;

  // The bundle's top folder.
  std::string bundlePath() const;
  // Its "Contents/Frameworks" folder.
  std::string privateFrameworksPath() const;
  // CFBundleIdentifier of the Info.plist; empty without one.
  std::string bundleIdentifier() const;
  // The Info.plist's dictionary, read on first use; empty when the file is
  // missing or is no property-list dictionary.
  const NSDictionary* infoDictionary() const;
  // objectForInfoDictionaryKey: null when absent.
  NSObject* objectForInfoDictionaryKey(std::string_view key) const;

  // loadAndReturnError: loads the executable named by CFBundleExecutable.
  // False with `*error` (when given) set in NSCocoaErrorDomain when the
  // bundle has no Info.plist or executable, or the executable is not
  // loadable.
  bool loadAndReturnError(mac::Strong<NSError>* error);
  bool isLoaded() const { return classes_ != nullptr; }
  // classNamed: a class of the loaded executable, null when it has none.
  // What a class is depends on the code that registered it.
  const void* classNamed(std::string_view name) const;

  // Places the main bundle at `path`; empty goes back to the executable's
  // folder. Forgets the Info.plist read.
  void SetBundlePathForTesting(std::string path);

 private:
  std::string path_;
  mutable mac::Strong<NSDictionary> info_;
  const std::map<std::string, const void*, std::less<>>* classes_ = nullptr;
};

namespace mac {

// What linked-in code registers for an executable: its classes by name.
// Registering a name again replaces its classes.
void RegisterBundleExecutable(
    std::string executable,
    std::map<std::string, const void*, std::less<>> classes);

}  // namespace mac

#endif  // MAC_FOUNDATION_NS_BUNDLE_H_
