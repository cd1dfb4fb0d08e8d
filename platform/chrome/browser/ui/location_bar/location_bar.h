// The address field of a browser window as the browser's features see it:
// the page it shows, its browser and profile, and where bubbles that
// belong to it are anchored.
#ifndef CHROME_BROWSER_UI_LOCATION_BAR_LOCATION_BAR_H_
#define CHROME_BROWSER_UI_LOCATION_BAR_LOCATION_BAR_H_

#include <optional>

class Browser;
class Profile;

namespace chrome {
class BrowserCommandController;
}

namespace content {
class WebContents;
}

namespace views {
class View;
}

class LocationBar {
 public:
  // Where a bubble of the location bar points.
  struct BubbleAnchor {
    views::View* view = nullptr;
    int arrow = 0;
    int inset = 0;
    int insets_from_view = 1;
  };

  explicit LocationBar(chrome::BrowserCommandController* command_controller)
      : command_controller_(command_controller) {}
  LocationBar(const LocationBar&) = delete;
  LocationBar& operator=(const LocationBar&) = delete;
  virtual ~LocationBar() = default;

  virtual void FocusLocation(bool is_user_initiated) = 0;
  virtual void FocusSearch() = 0;
  virtual void UpdateContentSettingsIcons() = 0;
  virtual void SaveStateToContents(content::WebContents* contents) = 0;
  virtual void Revert() = 0;
  virtual content::WebContents* GetWebContents() = 0;
  virtual Browser* GetBrowser() = 0;
  virtual Profile* GetProfile() = 0;
  virtual std::optional<BubbleAnchor> GetBubbleAnchor() = 0;
  // Whether the field shows the page's address (rather than an edit).
  virtual bool ShowingPageAddress() const = 0;

  // Whether the page's content settings icons may show now.
  virtual bool IsContentSettingsIconsAllowed() const { return true; }
  chrome::BrowserCommandController* command_controller() const {
    return command_controller_;
  }

 private:
  chrome::BrowserCommandController* const command_controller_;
};

#endif  // CHROME_BROWSER_UI_LOCATION_BAR_LOCATION_BAR_H_
