// What the exclusive-access machinery (full screen, pointer lock, keyboard
// lock) asks of a browser's window: to enter and leave full screen and to
// show, update and hide the exit instruction.
#ifndef CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_CONTEXT_H_
#define CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_CONTEXT_H_

#include <cstdint>

#include "chrome/browser/ui/exclusive_access/exclusive_access_bubble_type.h"

class GURL;
class Profile;

namespace content {
class WebContents;
}

class ExclusiveAccessContext {
 public:
  // The display id that names no display: the window's own.
  static constexpr int64_t kInvalidDisplayId = -1;

  virtual ~ExclusiveAccessContext() = default;

  virtual Profile* GetProfile() = 0;
  virtual bool IsFullscreen() const = 0;
  // The page's full-screen state changed; windows that draw no tab strip
  // need nothing.
  virtual void UpdateUIForTabFullscreen() {}
  virtual void EnterFullscreen(const GURL& url,
                               ExclusiveAccessBubbleType bubble_type,
                               int64_t display_id) = 0;
  virtual void ExitFullscreen() = 0;
  virtual void UpdateExclusiveAccessBubble(
      const ExclusiveAccessBubbleParams& params,
      ExclusiveAccessBubbleHideCallback first_hide_callback) = 0;
  virtual bool IsExclusiveAccessBubbleDisplayed() const = 0;
  // The user pressed a key or used the pointer.
  virtual void OnExclusiveAccessUserInput() = 0;
  virtual content::WebContents* GetWebContentsForExclusiveAccess() = 0;
  virtual bool CanUserEnterFullscreen() const = 0;
  virtual bool CanUserExitFullscreen() const = 0;
};

#endif  // CHROME_BROWSER_UI_EXCLUSIVE_ACCESS_EXCLUSIVE_ACCESS_CONTEXT_H_
