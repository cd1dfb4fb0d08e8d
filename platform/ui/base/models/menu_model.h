// The items of a menu, read by whoever shows it.
#ifndef UI_BASE_MODELS_MENU_MODEL_H_
#define UI_BASE_MODELS_MENU_MODEL_H_

#include <cstddef>
#include <string>

namespace ui {

class MenuModel {
 public:
  enum ItemType { TYPE_COMMAND, TYPE_CHECK, TYPE_SEPARATOR, TYPE_TITLE };

  virtual ~MenuModel() = default;

  virtual size_t GetItemCount() const = 0;
  virtual ItemType GetTypeAt(size_t index) const = 0;
  virtual int GetCommandIdAt(size_t index) const = 0;
  virtual std::u16string GetLabelAt(size_t index) const = 0;
  virtual bool IsEnabledAt(size_t index) const = 0;
  // The user chose the item.
  virtual void ActivatedAt(size_t index, int event_flags) = 0;
  virtual void MenuWillShow() {}
  virtual void MenuWillClose() {}
};

}  // namespace ui

#endif  // UI_BASE_MODELS_MENU_MODEL_H_
