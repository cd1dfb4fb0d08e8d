// A view that shows one plain text on one line in the interface font; it
// would like to be as wide as the text and one line high.
#ifndef UI_VIEWS_CONTROLS_LABEL_H_
#define UI_VIEWS_CONTROLS_LABEL_H_

#include <string>

#include "ui/views/view.h"

namespace views {

class Label : public View {
  METADATA_HEADER(Label, View)

 public:
  Label();
  explicit Label(const std::u16string& text);
  ~Label() override;

  const char* GetClassName() const override;

  void SetText(const std::u16string& text) { text_ = text; }
  const std::u16string& GetText() const { return text_; }

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  std::u16string text_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_LABEL_H_
