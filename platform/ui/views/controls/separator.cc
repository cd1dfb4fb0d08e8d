/*
 * Prefers one unit each way, so any length comes from the layout.
 */
#include "ui/views/controls/separator.h"

namespace views {

Separator::Separator() = default;
Separator::~Separator() = default;

gfx::Size Separator::CalculatePreferredSize() const {
  return gfx::Size(kThickness, kThickness);
}

}  // namespace views
