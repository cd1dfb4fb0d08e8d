/*
 * Default answers for a confirm infobar, which a subclass overrides where it differs; the message
 * text and identifier have no default here. Unless overridden, both buttons are offered and
 * enabled, either one closes the infobar, and there are no link parts.
 */
#include "components/infobars/core/confirm_infobar_delegate.h"

ConfirmInfoBarDelegate::MessageWithLinks::MessageWithLinks() = default;
ConfirmInfoBarDelegate::MessageWithLinks::MessageWithLinks(
    const MessageWithLinks&) = default;
ConfirmInfoBarDelegate::MessageWithLinks::~MessageWithLinks() = default;

ConfirmInfoBarDelegate::ConfirmInfoBarDelegate() = default;
ConfirmInfoBarDelegate::~ConfirmInfoBarDelegate() = default;

bool ConfirmInfoBarDelegate::EqualsDelegate(
    infobars::InfoBarDelegate* delegate) const {
  // The cast hook returns null for a delegate of another kind, which makes the two unequal.
  // Buttons and link parts are not compared, so infobars differing only in those count as equal.
  ConfirmInfoBarDelegate* other = delegate->AsConfirmInfoBarDelegate();
  return other && other->GetIdentifier() == GetIdentifier() &&
         other->GetMessageText() == GetMessageText();
}

ConfirmInfoBarDelegate* ConfirmInfoBarDelegate::AsConfirmInfoBarDelegate() {
  return this;
}

ConfirmInfoBarDelegate::MessageWithLinks
ConfirmInfoBarDelegate::GetMessageWithLinks() const {
  return MessageWithLinks();
}

bool ConfirmInfoBarDelegate::OpenMessageLink(size_t, WindowOpenDisposition) {
  return false;
}

int ConfirmInfoBarDelegate::GetButtons() const {
  // The mask is 1 | 2 = 3.
  return BUTTON_OK | BUTTON_CANCEL;
}

std::u16string ConfirmInfoBarDelegate::GetButtonLabel(
    InfoBarButton button) const {
  // Any value other than BUTTON_OK, BUTTON_NONE included, gets the Cancel label.
  return button == BUTTON_OK ? u"OK" : u"Cancel";
}

std::u16string ConfirmInfoBarDelegate::GetButtonTooltip(InfoBarButton) const {
  return std::u16string();
}

bool ConfirmInfoBarDelegate::IsButtonEnabled(InfoBarButton) const {
  return true;
}

bool ConfirmInfoBarDelegate::Accept() {
  return true;
}

bool ConfirmInfoBarDelegate::Cancel() {
  return true;
}
