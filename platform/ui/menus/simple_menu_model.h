// A menu as a list of items: commands, separators and submenus, each
// command with an id and a label. The delegate answers whether a command
// is enabled and runs it.
#ifndef UI_MENUS_SIMPLE_MENU_MODEL_H_
#define UI_MENUS_SIMPLE_MENU_MODEL_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class SimpleMenuModel {
 public:
  enum ItemType { TYPE_COMMAND, TYPE_SEPARATOR, TYPE_SUBMENU };

  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual bool IsCommandIdEnabled(int command_id) const { return true; }
    virtual void ExecuteCommand(int command_id, int event_flags) = 0;
  };

  // The id every separator has.
  static constexpr int kSeparatorId = -1;

  explicit SimpleMenuModel(Delegate* delegate);
  SimpleMenuModel(const SimpleMenuModel&) = delete;
  SimpleMenuModel& operator=(const SimpleMenuModel&) = delete;
  ~SimpleMenuModel();

  void AddItem(int command_id, const std::u16string& label);
  void AddSeparator();
  // `model` stays owned by the caller and must outlive this menu's use.
  void AddSubMenu(int command_id,
                  const std::u16string& label,
                  SimpleMenuModel* model);
  void InsertItemAt(size_t index, int command_id, const std::u16string& label);
  void InsertSeparatorAt(size_t index);
  void InsertSubMenuAt(size_t index,
                       int command_id,
                       const std::u16string& label,
                       SimpleMenuModel* model);
  void RemoveItemAt(size_t index);
  void SetLabel(size_t index, const std::u16string& label);

  size_t GetItemCount() const { return items_.size(); }
  ItemType GetTypeAt(size_t index) const { return items_[index].type; }
  int GetCommandIdAt(size_t index) const { return items_[index].command_id; }
  const std::u16string& GetLabelAt(size_t index) const {
    return items_[index].label;
  }
  SimpleMenuModel* GetSubmenuModelAt(size_t index) const {
    return items_[index].submenu;
  }
  std::optional<size_t> GetIndexOfCommandId(int command_id) const;

  // The delegate's answers, for the item at `index`.
  bool IsEnabledAt(size_t index) const;
  void ActivatedAt(size_t index, int event_flags);

  // The command ids in order, separators as kSeparatorId.
  std::vector<int> GetCommandIds() const;

 private:
  struct Item {
    int command_id;
    ItemType type;
    std::u16string label;
    SimpleMenuModel* submenu = nullptr;
  };

  Delegate* const delegate_;
  std::vector<Item> items_;
};

}  // namespace ui

#endif  // UI_MENUS_SIMPLE_MENU_MODEL_H_
