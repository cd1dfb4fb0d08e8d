// Decides when a browser's window and its pages may close, and records the
// closing window for the session and the recently closed list.
#ifndef CHROME_BROWSER_UI_UNLOAD_CONTROLLER_H_
#define CHROME_BROWSER_UI_UNLOAD_CONTROLLER_H_

#include "base/functional/callback.h"

class Browser;

namespace content {
class WebContents;
}

namespace chrome {

class UnloadController {
 public:
  explicit UnloadController(Browser* browser);
  UnloadController(const UnloadController&) = delete;
  UnloadController& operator=(const UnloadController&) = delete;
  ~UnloadController();

  // Whether a page may close on its own: not while its window closes.
  bool CanCloseContents(content::WebContents* contents) const;

  // The window is about to close: true when it may close now. While
  // downloads of the profile run, the user is asked first: false, and
  // |on_answer| hears whether to close once OnCloseConfirmationResult
  // brings the answer.
  bool CanCloseWithInProgressDownloads(
      base::OnceCallback<void(bool close)> on_answer);
  // Whether the question about running downloads waits for an answer.
  bool is_asking_to_close() const { return !on_answer_.is_null(); }
  // The user's answer: close the window, or keep it (and see the
  // downloads).
  void OnCloseConfirmationResult(bool close);

  // The window closes: the session and the recently closed list record it.
  void OnWindowClosing();

 private:
  Browser* const browser_;
  bool is_attempting_to_close_browser_ = false;
  base::OnceCallback<void(bool)> on_answer_;
};

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_UNLOAD_CONTROLLER_H_
