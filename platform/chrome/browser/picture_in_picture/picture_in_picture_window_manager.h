// The picture-in-picture state of the browser: the page whose video floats,
// its window controller's own child page (document picture-in-picture), and
// the floating window's bounds in screen coordinates (top-left origin).
#ifndef CHROME_BROWSER_PICTURE_IN_PICTURE_PICTURE_IN_PICTURE_WINDOW_MANAGER_H_
#define CHROME_BROWSER_PICTURE_IN_PICTURE_PICTURE_IN_PICTURE_WINDOW_MANAGER_H_

#include <optional>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "ui/gfx/geometry/rect.h"

namespace content {
class WebContents;
}

class PictureInPictureWindowManager {
 public:
  // Hears when a page enters picture-in-picture and when the window goes.
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnEnterPictureInPicture() {}
    virtual void OnExitPictureInPicture() {}
  };

  static PictureInPictureWindowManager* GetInstance();

  PictureInPictureWindowManager(const PictureInPictureWindowManager&) = delete;
  PictureInPictureWindowManager& operator=(
      const PictureInPictureWindowManager&) = delete;

  // The page in picture-in-picture; null when none.
  content::WebContents* GetWebContents() const { return web_contents_; }
  // The window controller's own child page; null for video windows.
  content::WebContents* GetChildWebContents() const { return child_; }
  // Empty while there is no window.
  std::optional<gfx::Rect> GetPictureInPictureWindowBounds() const {
    return bounds_;
  }

  // A page enters picture-in-picture with a window at `bounds`.
  void EnterPictureInPicture(content::WebContents* contents,
                             content::WebContents* child,
                             std::optional<gfx::Rect> bounds);
  // The window moved or resized.
  void SetWindowBounds(std::optional<gfx::Rect> bounds) { bounds_ = bounds; }
  // The observers hear of it only when a page was in picture-in-picture.
  void ExitPictureInPicture();
  // A browser window entered full screen (the Mac browser frame says so):
  // a window in picture-in-picture stays in front of it. Counted.
  void OnBrowserWindowEnteredFullscreen() { ++fullscreen_notices_; }
  int fullscreen_notice_count() const { return fullscreen_notices_; }

  // A browser window became active; the window stays above it.
  void OnBrowserWindowActivated() { ++activation_notices_; }
  int activation_notices_for_testing() const { return activation_notices_; }

  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) {
    observers_.RemoveObserver(observer);
  }

 private:
  PictureInPictureWindowManager() = default;

  content::WebContents* web_contents_ = nullptr;
  content::WebContents* child_ = nullptr;
  std::optional<gfx::Rect> bounds_;
  int activation_notices_ = 0;
  base::ObserverList<Observer> observers_;
  int fullscreen_notices_ = 0;
};

#endif  // CHROME_BROWSER_PICTURE_IN_PICTURE_PICTURE_IN_PICTURE_WINDOW_MANAGER_H_
