#include "mac/foundation/ns_bundle.h"

#include <utility>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/path_service.h"

NSBundle* NSBundle::mainBundle() {
  static NSBundle* const bundle = new NSBundle();
  return bundle;
}

std::string NSBundle::bundlePath() const {
  if (!path_for_testing_.empty()) {
    return path_for_testing_;
  }
  base::FilePath exe_dir;
  base::PathService::Get(base::DIR_EXE, &exe_dir);
  return exe_dir.value();
}

void NSBundle::SetBundlePathForTesting(std::string path) {
  path_for_testing_ = std::move(path);
}
