/*
 * Finds a bundle's folder, reads its property list once and resolves its executable to a table of
 * classes. Key lookups go through infoDictionary(), which fills info_ on first use and serves that
 * copy afterwards. Loading takes CFBundleExecutable from the dictionary, reads the named file and
 * uses its text as a key into the process-wide registry that RegisterBundleExecutable fills.
 * classNamed answers from the table found there, so registration has to come before loading, and
 * loading before lookup.
 */
#include "mac/foundation/ns_bundle.h"

#include <utility>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/no_destructor.h"
#include "base/path_service.h"
#include "base/strings/string_util.h"

namespace {

using Classes = std::map<std::string, const void*, std::less<>>;

// Built on first use and not destroyed at exit. Loaded bundles keep pointers to the mapped values,
// which a std::map leaves in place when other names are added.
std::map<std::string, Classes>& Executables() {
  static base::NoDestructor<std::map<std::string, Classes>> executables;
  return *executables;
}

std::string ExecutableDir() {
  base::FilePath exe_dir;
  base::PathService::Get(base::DIR_EXE, &exe_dir);
  return exe_dir.value();
}

const NSString* InfoString(const NSBundle* bundle, std::string_view key) {
  return mac::ObjCCast<NSString>(bundle->objectForInfoDictionaryKey(key));
}

mac::Strong<NSError> LoadError(NSInteger code,
                               const std::string& path,
                               const char* why) {
  return NSError::errorWithDomain(
      NSCocoaErrorDomain, code,
      "The bundle “" + base::FilePath(path).BaseName().value() +
          "” couldn’t be loaded because " + why + ".");
}

}  // namespace

NSBundle* NSBundle::mainBundle() {
  // The empty path makes bundlePath() fall back to the executable's folder.
  static NSBundle* const bundle = new NSBundle(std::string());
  return bundle;
}

// static
mac::Strong<NSBundle> NSBundle::bundleWithPath(const std::string& path) {
  // An empty path is refused here because a bundle built with one would stand for the executable's
  // folder.
  if (path.empty() || !base::DirectoryExists(base::FilePath(path))) {
    return nullptr;
  }
  return mac::Make<NSBundle>(path);
}

NSBundle::NSBundle(std::string path) : path_(std::move(path)) {}
NSBundle::~NSBundle() = default;

std::string NSBundle::bundlePath() const {
  return path_.empty() ? ExecutableDir() : path_;
}

std::string NSBundle::privateFrameworksPath() const {
  return base::FilePath(bundlePath())
      .Append("Contents")
      .Append("Frameworks")
      .value();
}

std::string NSBundle::bundleIdentifier() const {
  const NSString* identifier = InfoString(this, "CFBundleIdentifier");
  return identifier ? identifier->UTF8String() : std::string();
}

const NSDictionary* NSBundle::infoDictionary() const {
  if (info_) {
    return info_.get();
  }
  const base::FilePath top(bundlePath());
  std::string bytes;
  // The application layout is tried first: for /a/B the order is /a/B/Contents/Info.plist, then
  // /a/B/Info.plist.
  if (!base::ReadFileToString(top.Append("Contents").Append("Info.plist"),
                              &bytes) &&
      !base::ReadFileToString(top.Append("Info.plist"), &bytes)) {
    bytes.clear();
  }
  mac::Strong<NSDictionary> info;
  if (!bytes.empty()) {
    mac::Strong<NSData> data = NSData::dataWithBytes(bytes);
    mac::Strong<NSObject> plist =
        NSPropertyListSerialization::propertyListWithData(
            data.get(), NSPropertyListImmutable, nullptr, nullptr);
    if (NSDictionary* dict = mac::ObjCCast<NSDictionary>(plist.get())) {
      // The parsed object's own reference ends with this block, so the dictionary needs one more
      // to outlive it.
      info = mac::Strong<NSDictionary>(dict);
    }
  }
  // Storing an empty dictionary instead of null lets callers use the result unchecked, and keeps a
  // failed read from being repeated on each lookup.
  info_ =
      info ? std::move(info)
           : mac::Make<NSDictionary>(
                 std::map<std::string, mac::Strong<NSObject>, std::less<>>());
  return info_.get();
}

NSObject* NSBundle::objectForInfoDictionaryKey(std::string_view key) const {
  return infoDictionary()->objectForKey(key);
}

bool NSBundle::loadAndReturnError(mac::Strong<NSError>* error) {
  // Once a table is found, further calls succeed without reading the file again and leave `*error`
  // untouched.
  if (classes_) {
    return true;
  }
  mac::Strong<NSError> failure;
  const NSString* executable = InfoString(this, "CFBundleExecutable");
  std::string token;
  // The slash test holds the name to a single path component under the bundle's folder.
  if (!executable || executable->UTF8String().empty() ||
      executable->UTF8String().find('/') != std::string::npos ||
      !base::ReadFileToString(
          base::FilePath(bundlePath()).Append(executable->UTF8String()),
          &token)) {
    failure = LoadError(NSFileNoSuchFileError, bundlePath(),
                        "its executable couldn’t be located");
  } else {
    // Surrounding whitespace is dropped first, so a file holding "Foo" and a newline finds the
    // registration "Foo".
    auto it = Executables().find(
        std::string(base::TrimWhitespaceASCII(token, base::TRIM_ALL)));
    if (it == Executables().end()) {
      failure = LoadError(NSExecutableNotLoadableError, bundlePath(),
                          "its executable isn’t loadable");
    } else {
      // Points into the registry without copying. Registering the same name again assigns to this
      // same map value, so a loaded bundle then sees the new classes.
      classes_ = &it->second;
      return true;
    }
  }
  if (error) {
    *error = std::move(failure);
  }
  return false;
}

const void* NSBundle::classNamed(std::string_view name) const {
  if (!classes_) {
    return nullptr;
  }
  auto it = classes_->find(name);
  return it == classes_->end() ? nullptr : it->second;
}

void NSBundle::SetBundlePathForTesting(std::string path) {
  path_ = std::move(path);
  // Both caches belong to the old path; kept, they would answer for the wrong folder and leave the
  // bundle counted as loaded.
  info_ = nullptr;
  classes_ = nullptr;
}

namespace mac {

void RegisterBundleExecutable(std::string executable, Classes classes) {
  Executables()[std::move(executable)] = std::move(classes);
}

}  // namespace mac
