/*
 * Neutral defaults for infobar delegates: closeable, without a link, and doing nothing when
 * dismissed.
 */
#include "components/infobars/core/infobar_delegate.h"

namespace infobars {

InfoBarDelegate::InfoBarDelegate() = default;
InfoBarDelegate::~InfoBarDelegate() = default;

bool InfoBarDelegate::EqualsDelegate(InfoBarDelegate*) const {
  // Without an override no two infobars count as equal, so a manager shows them side by side.
  return false;
}

bool InfoBarDelegate::IsCloseable() const {
  return true;
}

std::u16string InfoBarDelegate::GetLinkText() const {
  return std::u16string();
}

bool InfoBarDelegate::LinkClicked(WindowOpenDisposition) {
  return false;
}

void InfoBarDelegate::InfoBarDismissed() {}

ConfirmInfoBarDelegate* InfoBarDelegate::AsConfirmInfoBarDelegate() {
  // ConfirmInfoBarDelegate overrides this to return itself, which gives callers a checked
  // downcast.
  return nullptr;
}

}  // namespace infobars
