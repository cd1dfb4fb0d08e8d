/*
 * Builds the tab sharing infobar and keeps the state of its buttons. A button is offered exactly
 * when its label is not empty, so the labels given at creation decide the mask. Label, tooltip,
 * enabled state and presses all go through Find, which applies that rule in one place.
 */
#include "chrome/browser/ui/tab_sharing/tab_sharing_infobar_delegate.h"

#include <utility>

#include "components/infobars/core/infobar.h"
#include "components/infobars/core/infobar_manager.h"
#include "ui/views/view.h"

// static
infobars::InfoBar* TabSharingInfoBarDelegate::Create(
    infobars::InfoBarManager* manager,
    std::unique_ptr<views::View> label_view,
    std::u16string stop_label,
    std::u16string share_instead_label,
    std::u16string quick_nav_label,
    base::RepeatingCallback<void(int)> pressed) {
  // The delegate's constructor is private, which std::make_unique can't reach, hence the plain
  // new.
  auto infobar = std::make_unique<infobars::InfoBar>(
      std::unique_ptr<InfoBarDelegate>(new TabSharingInfoBarDelegate(
          std::move(stop_label), std::move(share_instead_label),
          std::move(quick_nav_label), std::move(pressed))));
  // The view is set while the infobar is still owned here; the next line gives it to the manager.
  infobar->SetLabelView(std::move(label_view));
  return manager->AddInfoBar(std::move(infobar));
}

TabSharingInfoBarDelegate::TabSharingInfoBarDelegate(
    std::u16string stop_label,
    std::u16string share_instead_label,
    std::u16string quick_nav_label,
    base::RepeatingCallback<void(int)> pressed)
    : pressed_(std::move(pressed)) {
  stop_.label = std::move(stop_label);
  share_instead_.label = std::move(share_instead_label);
  quick_nav_.label = std::move(quick_nav_label);
}

TabSharingInfoBarDelegate::~TabSharingInfoBarDelegate() = default;

infobars::InfoBarDelegate::InfoBarIdentifier
TabSharingInfoBarDelegate::GetIdentifier() const {
  return TAB_SHARING_INFOBAR_DELEGATE;
}

bool TabSharingInfoBarDelegate::IsCloseable() const {
  return false;
}

// With a stop label and a quick navigation label but no share-instead label, the mask is 1 | 8 =
// 9.
int TabSharingInfoBarDelegate::GetButtons() const {
  int mask = kNone;
  if (!stop_.label.empty()) {
    mask |= kStop;
  }
  if (!share_instead_.label.empty()) {
    mask |= kShareThisTabInstead;
  }
  if (!quick_nav_.label.empty()) {
    mask |= kQuickNav;
  }
  return mask;
}

// Null for a button that is not offered. kNone shares no bit with a mask and ends at the first
// check, and a combination such as kStop | kQuickNav passes it but matches no case.
const TabSharingInfoBarDelegate::ButtonInfo* TabSharingInfoBarDelegate::Find(
    Button button) const {
  if (!(GetButtons() & button)) {
    return nullptr;
  }
  switch (button) {
    case kStop:
      return &stop_;
    case kShareThisTabInstead:
      return &share_instead_;
    case kQuickNav:
      return &quick_nav_;
    default:
      return nullptr;
  }
}

std::u16string TabSharingInfoBarDelegate::GetButtonLabel(Button button) const {
  const ButtonInfo* info = Find(button);
  return info ? info->label : std::u16string();
}

std::u16string TabSharingInfoBarDelegate::GetButtonTooltip(
    Button button) const {
  const ButtonInfo* info = Find(button);
  return info ? info->tooltip : std::u16string();
}

bool TabSharingInfoBarDelegate::IsButtonEnabled(Button button) const {
  const ButtonInfo* info = Find(button);
  return info && info->enabled;
}

void TabSharingInfoBarDelegate::SetButtonEnabled(Button button, bool enabled) {
  // The const_cast removes only the const that Find adds as a const method; the object itself is
  // writable here. A button that is not offered is left as it was.
  if (ButtonInfo* info = const_cast<ButtonInfo*>(Find(button))) {
    info->enabled = enabled;
  }
}

void TabSharingInfoBarDelegate::PressButton(Button button) {
  // A press on a missing or disabled button is ignored, as is one made without a callback.
  if (IsButtonEnabled(button) && pressed_) {
    pressed_.Run(button);
  }
}
