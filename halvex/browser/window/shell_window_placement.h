// Which shell window a new platform browser lives in: the one-slot pending
// target that the product sets before it asks the platform for a browser,
// and the precedence rule that chooses between it, the private browser's
// place, the window being restored and the last active window.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_PLACEMENT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_PLACEMENT_H_

#include <string>

#include "base/memory/weak_ptr.h"

namespace halvex {

class ShellWindow;

// What the product wants for the next main browser: the window to join
// (none when it is gone or was never named), whether a fresh window is
// wanted, and the space the browser is to show.
struct PendingBrowserTarget {
  base::WeakPtr<ShellWindow> window;
  bool new_window = false;
  std::string space_id;
};

// Fills the slot (overwriting what it held: it is not a queue).
void SetPendingBrowserTarget(ShellWindow* window,
                             bool new_window,
                             const std::string& space_id);
// Reads and empties the slot. The space id is kept only when a window or a
// fresh window was asked for.
PendingBrowserTarget TakePendingBrowserTarget();
// Empties the slot.
void ClearPendingBrowserTarget();

// Fills the slot for the lifetime of the object and empties it when the
// object goes, whether or not a browser was made in between (its creation
// may fail, or make other browsers first), so a stale target never reaches
// a later, unrelated browser.
class ScopedPendingBrowserTarget {
 public:
  ScopedPendingBrowserTarget(ShellWindow* window,
                             bool new_window,
                             const std::string& space_id);
  ScopedPendingBrowserTarget(const ScopedPendingBrowserTarget&) = delete;
  ScopedPendingBrowserTarget& operator=(const ScopedPendingBrowserTarget&) =
      delete;
  ~ScopedPendingBrowserTarget();
};

// How a new browser is to be hosted.
enum class ShellBrowserKind {
  // Web-app windows, DevTools and the rest keep the platform's windows.
  kNotHosted,
  kMain,
  kPopup,
};

// The facts the choice depends on.
struct ShellPlacementFacts {
  ShellBrowserKind kind = ShellBrowserKind::kNotHosted;
  // The private space's off-the-record browser.
  bool is_private = false;
  // The pending target as taken (main browsers only).
  ShellWindow* pending_window = nullptr;
  bool new_window_wanted = false;
  std::string pending_space_id;
  // The window key of the browser being restored; empty outside a restore.
  std::string restoring_key;
  // The main window restored under |restoring_key|, if any.
  ShellWindow* restoring_window = nullptr;
  // The main window with browsers that was active last, if any.
  ShellWindow* last_active = nullptr;
  // The application is opening a new window at the user's request.
  bool app_opening_new_window = false;
};

// Which rule of the precedence placed the browser.
enum class ShellPlacementRule {
  kNotHosted,
  kPopupWindow,
  kPendingWindow,
  kNewWindowWanted,
  kPrivateJoinsLastActive,
  kRestoredWindow,
  kNewRestoredWindow,
  kLastActive,
  kNewWindow,
};

struct ShellPlacement {
  ShellPlacementRule rule = ShellPlacementRule::kNotHosted;
  // The window to join; null when a new window is made.
  ShellWindow* window = nullptr;
  // The kind and key of a new window (an empty key makes a fresh one).
  int new_window_kind = 0;
  std::string new_window_key;
  // The space the browser shows first.
  std::string space_id;
};

// In order of precedence: a popup gets its own popup window; then the
// pending window; a fresh window when one was asked for; the private
// browser joins the last active window; a restored browser joins the
// window of its key (or a new window under that key); any other browser
// joins the last active main window; else a new window.
ShellPlacement ChooseShellPlacement(const ShellPlacementFacts& facts);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_PLACEMENT_H_
