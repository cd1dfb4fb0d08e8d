/*
 * Keeps the rows of a menu in a vector, in the order they were added, and answers questions about
 * them by index. The delegate decides whether a command is enabled and carries it out. An index
 * past the end reads as a separator without a label instead of failing.
 */
#include "ui/base/models/simple_menu_model.h"

namespace ui {

namespace {
// Titles carry this id too, since neither kind of row runs a command.
constexpr int kSeparatorId = -1;
}  // namespace

SimpleMenuModel::SimpleMenuModel(Delegate* delegate) : delegate_(delegate) {}
SimpleMenuModel::~SimpleMenuModel() = default;

void SimpleMenuModel::AddItem(int command_id, const std::u16string& label) {
  items_.push_back({command_id, label, TYPE_COMMAND});
}

void SimpleMenuModel::AddSeparator() {
  items_.push_back({kSeparatorId, std::u16string(), TYPE_SEPARATOR});
}

void SimpleMenuModel::AddTitle(const std::u16string& label) {
  items_.push_back({kSeparatorId, label, TYPE_TITLE});
}

void SimpleMenuModel::SetLabel(size_t index, const std::u16string& label) {
  if (index < items_.size()) {
    items_[index].label = label;
  }
}

int SimpleMenuModel::GetIndexOfCommandId(int command_id) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    // The first match wins when an id was added twice.
    if (items_[i].type != TYPE_SEPARATOR && items_[i].command_id == command_id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

size_t SimpleMenuModel::GetItemCount() const {
  return items_.size();
}

MenuModel::ItemType SimpleMenuModel::GetTypeAt(size_t index) const {
  return index < items_.size() ? items_[index].type : TYPE_SEPARATOR;
}

int SimpleMenuModel::GetCommandIdAt(size_t index) const {
  return index < items_.size() ? items_[index].command_id : kSeparatorId;
}

std::u16string SimpleMenuModel::GetLabelAt(size_t index) const {
  return index < items_.size() ? items_[index].label : std::u16string();
}

bool SimpleMenuModel::IsEnabledAt(size_t index) const {
  // The bounds test comes first, so the type is read from an existing row only.
  if (index >= items_.size() || items_[index].type != TYPE_COMMAND) {
    return false;
  }
  return !delegate_ || delegate_->IsCommandIdEnabled(items_[index].command_id);
}

void SimpleMenuModel::ActivatedAt(size_t index, int event_flags) {
  // Asking again here stops a command that was disabled after the menu was drawn, and keeps a bad
  // index away from items_.
  if (delegate_ && IsEnabledAt(index)) {
    delegate_->ExecuteCommand(items_[index].command_id, event_flags);
  }
}

void SimpleMenuModel::MenuWillClose() {
  if (delegate_) {
    delegate_->MenuClosed(this);
  }
}

}  // namespace ui
