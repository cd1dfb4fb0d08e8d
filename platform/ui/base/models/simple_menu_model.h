// A menu model of a list of items whose commands go to a delegate.
#ifndef UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
#define UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_

#include <string>
#include <vector>

#include "ui/base/models/menu_model.h"

namespace ui {

class SimpleMenuModel : public MenuModel {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void ExecuteCommand(int command_id, int event_flags) = 0;
    virtual bool IsCommandIdEnabled(int command_id) const { return true; }
    virtual void MenuClosed(SimpleMenuModel* source) {}
  };

  // `delegate` may be null (the items then do nothing).
  explicit SimpleMenuModel(Delegate* delegate);
  SimpleMenuModel(const SimpleMenuModel&) = delete;
  SimpleMenuModel& operator=(const SimpleMenuModel&) = delete;
  ~SimpleMenuModel() override;

  void AddItem(int command_id, const std::u16string& label);
  void AddSeparator();
  void AddTitle(const std::u16string& label);
  void SetLabel(size_t index, const std::u16string& label);
  // The index of the item with `command_id`, or -1.
  int GetIndexOfCommandId(int command_id) const;
  void Clear() { items_.clear(); }

  // MenuModel:
  size_t GetItemCount() const override;
  ItemType GetTypeAt(size_t index) const override;
  int GetCommandIdAt(size_t index) const override;
  std::u16string GetLabelAt(size_t index) const override;
  bool IsEnabledAt(size_t index) const override;
  void ActivatedAt(size_t index, int event_flags) override;
  void MenuWillClose() override;

 private:
  struct Item {
    int command_id;
    std::u16string label;
    ItemType type;
  };

  Delegate* delegate_;
  std::vector<Item> items_;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_SIMPLE_MENU_MODEL_H_
