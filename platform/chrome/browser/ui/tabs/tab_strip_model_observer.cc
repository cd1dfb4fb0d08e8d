/*
 * Each constructor sets the type tag and the matching variant alternative together, so a getter
 * returns details just for the kind of change that was built; a default-built change holds none,
 * and GetInsert, GetRemove and GetMove then return null.
 */
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"

#include <utility>

TabStripModelChange::TabStripModelChange() : type_(kSelectionOnly) {}

TabStripModelChange::TabStripModelChange(Insert delta)
    : type_(kInserted), delta_(std::move(delta)) {}

TabStripModelChange::TabStripModelChange(Remove delta)
    : type_(kRemoved), delta_(std::move(delta)) {}

TabStripModelChange::TabStripModelChange(Move delta)
    : type_(kMoved), delta_(std::move(delta)) {}

TabStripModelChange::~TabStripModelChange() = default;

const TabStripModelChange::Insert* TabStripModelChange::GetInsert() const {
  return std::get_if<Insert>(&delta_);
}

const TabStripModelChange::Remove* TabStripModelChange::GetRemove() const {
  return std::get_if<Remove>(&delta_);
}

const TabStripModelChange::Move* TabStripModelChange::GetMove() const {
  return std::get_if<Move>(&delta_);
}
