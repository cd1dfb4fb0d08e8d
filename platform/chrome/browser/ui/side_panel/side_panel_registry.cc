/*
 * Keeps the entry ids in registration order without duplicates: Register searches through Contains
 * and appends only a new id.
 */
#include "chrome/browser/ui/side_panel/side_panel_registry.h"

#include <algorithm>

bool SidePanelRegistry::Register(SidePanelEntryId id) {
  if (Contains(id)) {
    return false;
  }
  entries_.push_back(id);
  return true;
}

bool SidePanelRegistry::Contains(SidePanelEntryId id) const {
  return std::find(entries_.begin(), entries_.end(), id) != entries_.end();
}
