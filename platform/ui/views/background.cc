/*
 * Makes a solid background that keeps just the colour id.
 */
#include "ui/views/background.h"

namespace views {

std::unique_ptr<Background> CreateSolidBackground(int color_id) {
  return std::make_unique<Background>(color_id);
}

}  // namespace views
