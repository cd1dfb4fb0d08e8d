// Links that other applications hand to the browser, and addresses given to
// it at launch, wait in one process-wide queue until the first main shell
// window can take them, and then open together in its Temporary Box. Also
// the window's side of two page requests about the box: a box page asking
// to come forward, and a page asking for a link in a new window.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_LINK_QUEUE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_LINK_QUEUE_H_

#include <vector>

#include "url/gurl.h"

class Browser;

namespace content {
struct OpenURLParams;
class WebContents;
}  // namespace content

namespace halvex {

class ShellWindow;

class ShellLinkQueue {
 public:
  ShellLinkQueue() = delete;

  // Appends every link, in order, and opens them at once when a window is
  // ready. False for no links, and when no shell window exists or can be
  // made in this process: the caller opens the links its own way. Only the
  // UI thread calls it.
  static bool Queue(const std::vector<GURL>& links);
  // Whether a main shell window with a browser exists.
  static bool HasShellWindow();
  // Posts one attempt to open the waiting links; nothing when none wait.
  static void OpenSoon();
  // Opens every waiting link in the first main window's box, when that
  // window is ready: it has an active browser, no session restore runs and
  // the library has loaded. Otherwise the links keep waiting.
  static void OpenWaiting();
  // The window that takes links now, or null.
  static ShellWindow* GetReadyWindow();

  // A box page of `browser` asks to come forward.
  static void ActivateContents(Browser* browser, content::WebContents* page);
  // A page of `browser` asks for a link in a new window: true when its
  // shell window opened it in the box. An address the page may not open
  // (an internal page) is not opened.
  static bool OpenNewWindow(Browser* browser,
                            const content::OpenURLParams& params);

  static const std::vector<GURL>& GetWaitingForTesting();
  static void ClearForTesting();
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_LINK_QUEUE_H_
