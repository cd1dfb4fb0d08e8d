// An infobar with a message and up to two buttons (OK and Cancel); its
// message may carry links in its parts.
#ifndef COMPONENTS_INFOBARS_CORE_CONFIRM_INFOBAR_DELEGATE_H_
#define COMPONENTS_INFOBARS_CORE_CONFIRM_INFOBAR_DELEGATE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "components/infobars/core/infobar_delegate.h"

class ConfirmInfoBarDelegate : public infobars::InfoBarDelegate {
 public:
  enum InfoBarButton {
    BUTTON_NONE = 0,
    BUTTON_OK = 1 << 0,
    BUTTON_CANCEL = 1 << 1,
  };

  // A message made of parts, some of which are links.
  struct MessagePart {
    std::u16string text;
    bool is_link = false;
  };
  struct MessageWithLinks {
    MessageWithLinks();
    MessageWithLinks(const MessageWithLinks&);
    ~MessageWithLinks();
    // The whole text; empty when the infobar has no such message.
    std::u16string text;
    std::vector<MessagePart> parts;
  };

  ~ConfirmInfoBarDelegate() override;

  // InfoBarDelegate:
  bool EqualsDelegate(infobars::InfoBarDelegate* delegate) const override;
  ConfirmInfoBarDelegate* AsConfirmInfoBarDelegate() override;

  virtual std::u16string GetMessageText() const = 0;
  // The message with its link parts; none by default.
  virtual MessageWithLinks GetMessageWithLinks() const;
  // A link part of that message was followed; true when the infobar
  // should go.
  virtual bool OpenMessageLink(size_t part_index,
                               WindowOpenDisposition disposition);
  // The buttons offered, as a mask of InfoBarButton.
  virtual int GetButtons() const;
  virtual std::u16string GetButtonLabel(InfoBarButton button) const;
  virtual std::u16string GetButtonTooltip(InfoBarButton button) const;
  virtual bool IsButtonEnabled(InfoBarButton button) const;
  // True when the infobar should go.
  virtual bool Accept();
  virtual bool Cancel();

 protected:
  ConfirmInfoBarDelegate();
};

#endif  // COMPONENTS_INFOBARS_CORE_CONFIRM_INFOBAR_DELEGATE_H_
