// A browser's full-screen state as the platform keeps it: the page that
// holds exclusive access, whether the window is held in full screen by
// force (kiosk-like starts), and the page's last user interaction.
#ifndef CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_FULLSCREEN_CONTROLLER_H_
#define CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_FULLSCREEN_CONTROLLER_H_

#include "base/time/time.h"

namespace content {
class WebContents;
}

class FullscreenController {
 public:
  // An interaction this recent counts as the user's go-ahead.
  static constexpr base::TimeDelta kRecentInteraction = base::Seconds(5);

  FullscreenController();
  FullscreenController(const FullscreenController&) = delete;
  FullscreenController& operator=(const FullscreenController&) = delete;
  ~FullscreenController();

  // The page entered or left page full screen.
  void EnterFullscreenModeForTab(content::WebContents* contents);
  void ExitFullscreenModeForTab(content::WebContents* contents);
  // The page holding exclusive access, or null.
  content::WebContents* exclusive_access_tab() const {
    return exclusive_access_tab_;
  }

  // The browser's window entered or left full screen; leaving ends the
  // page's full screen with it.
  void WindowFullscreenStateChanged(bool window_fullscreen);

  // The user interacted with the page holding exclusive access now.
  void RecordUserInteraction();
  // Whether that page had a user interaction in the last 5 seconds.
  bool HasRecentUserInteraction() const;

  bool IsFullscreenForced() const { return forced_; }
  void SetFullscreenForced(bool forced) { forced_ = forced; }

 private:
  content::WebContents* exclusive_access_tab_ = nullptr;
  base::TimeTicks last_interaction_;
  bool forced_ = false;
};

#endif  // CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_FULLSCREEN_CONTROLLER_H_
