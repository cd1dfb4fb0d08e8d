// What an infobar says and does: its identifier, its link and what
// happens when it is dismissed. Confirm infobars add a message and buttons.
#ifndef COMPONENTS_INFOBARS_CORE_INFOBAR_DELEGATE_H_
#define COMPONENTS_INFOBARS_CORE_INFOBAR_DELEGATE_H_

#include <cstdint>
#include <string>

#include "ui/base/window_open_disposition.h"

class ConfirmInfoBarDelegate;

namespace infobars {

class InfoBar;

class InfoBarDelegate {
 public:
  // Which infobar this is; the values are stable and recorded in metrics.
  enum InfoBarIdentifier : int32_t {
    INVALID = -1,
    TEST_INFOBAR = 0,
    DEV_TOOLS_INFOBAR_DELEGATE = 12,
    EXTENSION_DEV_TOOLS_INFOBAR_DELEGATE = 13,
    INCOGNITO_CONNECTABLE_EXTENSION_INFOBAR_DELEGATE = 14,
    THEME_INSTALLED_INFOBAR_DELEGATE = 15,
    RELOAD_TO_APPLY_SETTINGS_INFOBAR_DELEGATE = 40,
    ALTERNATE_NAV_INFOBAR_DELEGATE = 42,
    BAD_FLAGS_INFOBAR_DELEGATE = 43,
    PAGE_INFO_INFOBAR_DELEGATE = 48,
    AUTOMATION_INFOBAR_DELEGATE = 73,
    TAB_SHARING_INFOBAR_DELEGATE = 93,
    CONNECTION_MONITORING_INFOBAR_DELEGATE = 96,
    EXTENSION_SIGN_IN_INFOBAR_DELEGATE = 113,
    REMOTE_DEBUGGING_INFOBAR_DELEGATE = 130,
    TAB_STRIP_RELOAD_INFOBAR_DELEGATE = 133,
    STARTUP_CONFIRM_INFOBAR_DELEGATE = 135,
  };

  InfoBarDelegate(const InfoBarDelegate&) = delete;
  InfoBarDelegate& operator=(const InfoBarDelegate&) = delete;
  virtual ~InfoBarDelegate();

  virtual InfoBarIdentifier GetIdentifier() const = 0;
  // Whether |delegate| shows the same thing; a manager keeps one of equal
  // infobars.
  virtual bool EqualsDelegate(InfoBarDelegate* delegate) const;
  virtual bool IsCloseable() const;
  // Empty: no link.
  virtual std::u16string GetLinkText() const;
  // The link was followed; true when the infobar should go.
  virtual bool LinkClicked(WindowOpenDisposition disposition);
  // The user closed the infobar.
  virtual void InfoBarDismissed();
  virtual ConfirmInfoBarDelegate* AsConfirmInfoBarDelegate();

  InfoBar* infobar() const { return infobar_; }
  void set_infobar(InfoBar* infobar) { infobar_ = infobar; }

 protected:
  InfoBarDelegate();

 private:
  InfoBar* infobar_ = nullptr;
};

}  // namespace infobars

#endif  // COMPONENTS_INFOBARS_CORE_INFOBAR_DELEGATE_H_
