/*
 * Keeps menu items in one ordered vector and passes questions about state and activation to the
 * delegate by command id. The Add methods insert at the end through their Insert counterparts.
 * Items are addressed by position, so an insertion or removal shifts the indices after it, and
 * callers should look up an index again with GetIndexOfCommandId.
 */
#include "ui/menus/simple_menu_model.h"

namespace ui {

SimpleMenuModel::SimpleMenuModel(Delegate* delegate) : delegate_(delegate) {}

SimpleMenuModel::~SimpleMenuModel() = default;

void SimpleMenuModel::AddItem(int command_id, const std::u16string& label) {
  InsertItemAt(items_.size(), command_id, label);
}

void SimpleMenuModel::AddSeparator() {
  InsertSeparatorAt(items_.size());
}

void SimpleMenuModel::AddSubMenu(int command_id,
                                 const std::u16string& label,
                                 SimpleMenuModel* model) {
  InsertSubMenuAt(items_.size(), command_id, label, model);
}

void SimpleMenuModel::InsertItemAt(size_t index,
                                   int command_id,
                                   const std::u16string& label) {
  // `index` may run from 0 to the item count; the count itself appends.
  items_.insert(items_.begin() + index, Item{command_id, TYPE_COMMAND, label});
}

void SimpleMenuModel::InsertSeparatorAt(size_t index) {
  items_.insert(items_.begin() + index,
                Item{kSeparatorId, TYPE_SEPARATOR, std::u16string()});
}

void SimpleMenuModel::InsertSubMenuAt(size_t index,
                                      int command_id,
                                      const std::u16string& label,
                                      SimpleMenuModel* model) {
  items_.insert(items_.begin() + index,
                Item{command_id, TYPE_SUBMENU, label, model});
}

void SimpleMenuModel::RemoveItemAt(size_t index) {
  // For a submenu this drops the pointer and leaves the model alone, as the caller owns it.
  items_.erase(items_.begin() + index);
}

std::optional<size_t> SimpleMenuModel::GetIndexOfCommandId(
    int command_id) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    // Separators are skipped so that asking for -1 does not find one. The first match wins, and
    // submenus are not searched.
    if (items_[i].type != TYPE_SEPARATOR &&
        items_[i].command_id == command_id) {
      return i;
    }
  }
  return std::nullopt;
}

bool SimpleMenuModel::IsEnabledAt(size_t index) const {
  // `index` must be below the item count; it is not checked here.
  const Item& item = items_[index];
  if (item.type == TYPE_SEPARATOR || !delegate_) {
    return false;
  }
  return delegate_->IsCommandIdEnabled(item.command_id);
}

void SimpleMenuModel::ActivatedAt(size_t index, int event_flags) {
  const Item& item = items_[index];
  // Separators and submenus do nothing when activated. IsEnabledAt is not consulted, so a caller
  // that wants disabled commands ignored must ask first.
  if (item.type == TYPE_COMMAND && delegate_) {
    delegate_->ExecuteCommand(item.command_id, event_flags);
  }
}

std::vector<int> SimpleMenuModel::GetCommandIds() const {
  std::vector<int> ids;
  for (const Item& item : items_) {
    ids.push_back(item.command_id);
  }
  return ids;
}

void SimpleMenuModel::SetLabel(size_t index, const std::u16string& label) {
  // An index past the end is ignored.
  if (index < items_.size()) {
    items_[index].label = label;
  }
}

}  // namespace ui
