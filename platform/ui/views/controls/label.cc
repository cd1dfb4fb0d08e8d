#include "ui/views/controls/label.h"

namespace views {

Label::Label() = default;
Label::Label(const std::u16string& text) : text_(text) {}
Label::~Label() = default;

const char* Label::GetClassName() const {
  return "Label";
}

}  // namespace views
