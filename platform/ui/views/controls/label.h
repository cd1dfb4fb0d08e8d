// A view that shows one plain text.
#ifndef UI_VIEWS_CONTROLS_LABEL_H_
#define UI_VIEWS_CONTROLS_LABEL_H_

#include <string>

#include "ui/views/view.h"

namespace views {

class Label : public View {
 public:
  Label();
  explicit Label(const std::u16string& text);
  ~Label() override;

  const char* GetClassName() const override;

  void SetText(const std::u16string& text) { text_ = text; }
  const std::u16string& GetText() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_LABEL_H_
