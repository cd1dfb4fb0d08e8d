/*
 * Finds the icon file for a pixel size in a map sorted by size, with one shared empty string as
 * the answer when nothing fits.
 */
#include "extensions/common/extension_icon_set.h"

namespace extensions {

namespace {
const std::string& Empty() {
  // Get() returns a reference, so its empty answer must outlive the call.
  static const std::string kEmpty;
  return kEmpty;
}
}  // namespace

ExtensionIconSet::ExtensionIconSet() = default;
ExtensionIconSet::ExtensionIconSet(const ExtensionIconSet&) = default;
ExtensionIconSet& ExtensionIconSet::operator=(const ExtensionIconSet&) =
    default;
ExtensionIconSet::~ExtensionIconSet() = default;

void ExtensionIconSet::Add(int size, const std::string& path) {
  map_[size] = path;
}

const std::string& ExtensionIconSet::Get(int size, Match match) const {
  auto exact = map_.find(size);
  if (exact != map_.end()) {
    return exact->second;
  }
  switch (match) {
    case Match::kExactly:
      return Empty();
    case Match::kBigger: {
      auto it = map_.upper_bound(size);
      return it == map_.end() ? Empty() : it->second;
    }
    case Match::kSmaller: {
      auto it = map_.lower_bound(size);
      if (it == map_.begin()) {
        return Empty();
      }
      // With 16 and 48 stored, size 32 finds 48 here and steps back to 16.
      return std::prev(it)->second;
    }
  }
  return Empty();
}

const std::string& ExtensionIconSet::GetBestFor(int size) const {
  const std::string& bigger = Get(size, Match::kBigger);
  // A stored empty path counts as no icon and also falls back.
  return bigger.empty() ? Get(size, Match::kSmaller) : bigger;
}

}  // namespace extensions
