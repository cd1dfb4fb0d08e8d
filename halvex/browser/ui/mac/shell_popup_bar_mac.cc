#include "halvex/browser/ui/mac/shell_popup_bar_mac.h"

namespace halvex {

HalvexPopupBar::HalvexPopupBar(ShellToolbarDelegate* delegate)
    : delegate_(delegate) {}

HalvexPopupBar::~HalvexPopupBar() = default;

void HalvexPopupBar::setBar(const ShellPopupBar& bar, const gfx::Image& icon) {}

NSView* HalvexPopupBar::addressView() const {
  return nullptr;
}

void HalvexPopupBar::detach() {
  delegate_ = nullptr;
}

}  // namespace halvex
