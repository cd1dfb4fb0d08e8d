// A view that shows a text whose ranges may be styled or be links.
#ifndef UI_VIEWS_CONTROLS_STYLED_LABEL_H_
#define UI_VIEWS_CONTROLS_STYLED_LABEL_H_

#include <string>

#include "ui/views/view.h"

namespace views {

class StyledLabel : public View {
 public:
  StyledLabel();
  ~StyledLabel() override;

  const char* GetClassName() const override;

  void SetText(const std::u16string& text) { text_ = text; }
  const std::u16string& GetText() const { return text_; }

 private:
  std::u16string text_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_STYLED_LABEL_H_
