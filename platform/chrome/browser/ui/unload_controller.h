// Decides when a browser's window and its pages may close, and records the
// closing window for the session and the recently closed list.
#ifndef CHROME_BROWSER_UI_UNLOAD_CONTROLLER_H_
#define CHROME_BROWSER_UI_UNLOAD_CONTROLLER_H_

#include <set>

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

  // The window is asked to close. True when pages must run their
  // before-unload handlers first (unless |skip_beforeunload|): their
  // answers come through BeforeUnloadFired, and |on_close_confirmed| hears
  // true once every page agreed or false as soon as one refused. False
  // when nothing needs to run and the window may close now.
  bool TryToCloseWindow(
      bool skip_beforeunload,
      const base::RepeatingCallback<void(bool)>& on_close_confirmed);
  // Forgets a close attempt (after a page refused).
  void ResetTryToCloseWindow();
  // A page's before-unload handler answered.
  void BeforeUnloadFired(content::WebContents* contents, bool proceed);
  // Whether a close attempt waits for pages.
  bool is_waiting_for_before_unload() const { return !waiting_.empty(); }

  // The window closes: the session and the recently closed list record it.
  void OnWindowClosing();

 private:
  Browser* const browser_;
  std::set<content::WebContents*> waiting_;
  // Every handler agreed: the next attempt closes at once.
  bool before_unload_agreed_ = false;
  base::RepeatingCallback<void(bool)> on_close_confirmed_;
  bool is_attempting_to_close_browser_ = false;
  base::OnceCallback<void(bool)> on_answer_;
};

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_UNLOAD_CONTROLLER_H_
