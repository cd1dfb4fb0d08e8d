// Watches one page of the window (a pane's page or the Temporary Box page):
// runs a callback when the page takes the keyboard focus, optionally another
// when it first paints, and remembers the last mouse press on it (where on
// the screen, when, and whether it was the right button).
#ifndef HALVEX_BROWSER_WINDOW_SHELL_NAVIGATION_WATCHER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_NAVIGATION_WATCHER_H_

#include <optional>
#include <utility>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "content/public/browser/web_contents_observer.h"
#include "ui/gfx/geometry/point.h"

namespace halvex {

class ShellNavigationWatcher : public content::WebContentsObserver {
 public:
  struct Press {
    gfx::Point point;
    base::Time time;
    bool right_button = false;
  };

  // `paint_callback` may be null.
  ShellNavigationWatcher(base::RepeatingClosure focus_callback,
                         base::RepeatingClosure paint_callback);
  ShellNavigationWatcher(const ShellNavigationWatcher&) = delete;
  ShellNavigationWatcher& operator=(const ShellNavigationWatcher&) = delete;
  ~ShellNavigationWatcher() override;

  // Follows `contents` (null: nothing). Another page forgets the press.
  void Watch(content::WebContents* contents);

  const std::optional<Press>& last_press() const { return last_press_; }
  void SetLastPressForTesting(std::optional<Press> press) {
    last_press_ = std::move(press);
  }

  // content::WebContentsObserver:
  void DidFirstVisuallyNonEmptyPaint() override;
  void DidGetUserInteraction(const blink::WebInputEvent& event) override;
  void OnWebContentsFocused(
      content::RenderWidgetHost* render_widget_host) override;

 private:
  base::RepeatingClosure focus_callback_;
  base::RepeatingClosure paint_callback_;
  std::optional<Press> last_press_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_NAVIGATION_WATCHER_H_
