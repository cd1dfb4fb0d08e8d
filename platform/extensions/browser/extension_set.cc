/*
 * Map operations behind the set, which shares ownership of its extensions.
 */
#include "extensions/browser/extension_set.h"

#include <utility>

namespace extensions {

ExtensionSet::ExtensionSet() = default;
ExtensionSet::~ExtensionSet() = default;

const Extension* ExtensionSet::GetByID(const ExtensionId& id) const {
  auto it = map_.find(id);
  return it == map_.end() ? nullptr : it->second.get();
}

bool ExtensionSet::Insert(scoped_refptr<const Extension> extension) {
  const ExtensionId id = extension->id();
  // The second member is true for a new key and false when an existing entry was overwritten.
  return map_.insert_or_assign(id, std::move(extension)).second;
}

bool ExtensionSet::Remove(const ExtensionId& id) {
  return map_.erase(id) > 0;
}

}  // namespace extensions
