// The location bar the adapter gives the platform: the shell window shows
// the address in its pane bars, so nearly every operation is empty; it
// answers the page, browser and profile, and anchors the location bar's
// bubbles at the window's action anchor.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_LOCATION_BAR_H_
#define HALVEX_BROWSER_WINDOW_SHELL_LOCATION_BAR_H_

#include <optional>

#include "chrome/browser/ui/location_bar/location_bar.h"

namespace halvex {

class ShellLocationBar : public LocationBar {
 public:
  ShellLocationBar(Browser* browser, views::View* anchor_view);
  ~ShellLocationBar() override;

  // LocationBar:
  void FocusLocation(bool is_user_initiated) override {}
  void FocusSearch() override {}
  void UpdateContentSettingsIcons() override {}
  void SaveStateToContents(content::WebContents* contents) override {}
  void Revert() override {}
  content::WebContents* GetWebContents() override;
  Browser* GetBrowser() override;
  Profile* GetProfile() override;
  std::optional<BubbleAnchor> GetBubbleAnchor() override;
  bool ShowingPageAddress() const override;

 private:
  Browser* const browser_;
  views::View* const anchor_view_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_LOCATION_BAR_H_
