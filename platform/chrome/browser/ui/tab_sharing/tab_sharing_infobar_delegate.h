// The infobar shown on the tabs of a profile while one of its tabs is
// being shared: it names what is shared and offers to stop, to share this
// tab instead, or to switch to the other side of the capture. Its message
// lives in its view.
#ifndef CHROME_BROWSER_UI_TAB_SHARING_TAB_SHARING_INFOBAR_DELEGATE_H_
#define CHROME_BROWSER_UI_TAB_SHARING_TAB_SHARING_INFOBAR_DELEGATE_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "components/infobars/core/infobar_delegate.h"

namespace infobars {
class InfoBar;
class InfoBarManager;
}  // namespace infobars

namespace views {
class View;
}

class TabSharingInfoBarDelegate : public infobars::InfoBarDelegate {
 public:
  // The buttons, as bits of a mask.
  enum Button {
    kNone = 0,
    kStop = 1 << 0,
    kShareThisTabInstead = 1 << 1,
    kCapturedSurfaceControl = 1 << 2,
    kQuickNav = 1 << 3,
  };

  struct ButtonInfo {
    std::u16string label;
    std::u16string tooltip;
    bool enabled = true;
  };

  // Adds the infobar to |manager| with |label_view| as its message view;
  // |pressed| hears the bit of every button pressed. Null when the manager
  // refused it.
  static infobars::InfoBar* Create(infobars::InfoBarManager* manager,
                                   std::unique_ptr<views::View> label_view,
                                   std::u16string stop_label,
                                   std::u16string share_instead_label,
                                   std::u16string quick_nav_label,
                                   base::RepeatingCallback<void(int)> pressed);

  ~TabSharingInfoBarDelegate() override;

  // InfoBarDelegate:
  InfoBarIdentifier GetIdentifier() const override;
  bool IsCloseable() const override;

  // The mask of the buttons offered.
  int GetButtons() const;
  std::u16string GetButtonLabel(Button button) const;
  std::u16string GetButtonTooltip(Button button) const;
  bool IsButtonEnabled(Button button) const;
  void SetButtonEnabled(Button button, bool enabled);
  // Presses |button| when it is offered and enabled.
  void PressButton(Button button);

 private:
  TabSharingInfoBarDelegate(std::u16string stop_label,
                            std::u16string share_instead_label,
                            std::u16string quick_nav_label,
                            base::RepeatingCallback<void(int)> pressed);

  const ButtonInfo* Find(Button button) const;

  ButtonInfo stop_;
  ButtonInfo share_instead_;
  ButtonInfo quick_nav_;
  base::RepeatingCallback<void(int)> pressed_;
};

#endif  // CHROME_BROWSER_UI_TAB_SHARING_TAB_SHARING_INFOBAR_DELEGATE_H_
