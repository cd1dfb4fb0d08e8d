/*
 * Supplies the class name; the text lives in the header's inline accessors.
 */
#include "ui/views/controls/styled_label.h"

namespace views {

StyledLabel::StyledLabel() = default;
StyledLabel::~StyledLabel() = default;

const char* StyledLabel::GetClassName() const {
  return "StyledLabel";
}

}  // namespace views
