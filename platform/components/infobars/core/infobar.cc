/*
 * Links an infobar to its delegate and passes its removal on to the manager that owns it.
 */
#include "components/infobars/core/infobar.h"

#include <utility>

#include "components/infobars/core/infobar_manager.h"
#include "ui/views/view.h"

namespace infobars {

InfoBar::InfoBar(std::unique_ptr<InfoBarDelegate> delegate)
    : delegate_(std::move(delegate)) {
  // The delegate is dereferenced here, so it must not be null.
  delegate_->set_infobar(this);
}

InfoBar::~InfoBar() = default;

void InfoBar::RemoveSelf() {
  if (owner_) {
    // The manager destroys this object before the call returns, so no member may be touched
    // afterwards.
    owner_->RemoveInfoBar(this);
  }
}

void InfoBar::SetLabelView(std::unique_ptr<views::View> view) {
  label_view_ = std::move(view);
}

}  // namespace infobars
