/*
 * Walks from a class up its parents and compares addresses, not names, so a null `other` never
 * matches.
 */
#include "ui/base/metadata/metadata_types.h"

namespace ui::metadata {

bool ClassMetaData::IsSameOrSubclassOf(const ClassMetaData* other) const {
  for (const ClassMetaData* meta = this; meta;
       meta = meta->parent_class_meta_data()) {
    if (meta == other) {
      return true;
    }
  }
  return false;
}

}  // namespace ui::metadata
