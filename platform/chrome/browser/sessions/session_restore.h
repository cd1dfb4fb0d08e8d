// Session restore: reopens the windows and tabs of a profile's previous run
// from its session files. Windows are opened in the order of their ids,
// each with its tabs; the window that was active is activated last. A
// damaged file restores what could be read.
#ifndef CHROME_BROWSER_SESSIONS_SESSION_RESTORE_H_
#define CHROME_BROWSER_SESSIONS_SESSION_RESTORE_H_

#include <memory>
#include <vector>

#include "base/functional/callback.h"
#include "components/sessions/core/session_id.h"
#include "components/sessions/core/session_types.h"

class Browser;
class Profile;

class SessionRestore {
 public:
  using RestoredCallback =
      base::OnceCallback<void(const std::vector<Browser*>& browsers)>;

  SessionRestore() = delete;

  // Reads |profile|'s last session and reopens it; |callback| gets the
  // browsers made (none when there was nothing to restore, or the profile
  // keeps no session).
  static void RestoreSession(Profile* profile, RestoredCallback callback);

  // Reopens |windows| for |profile| and returns the browsers made. Only
  // normal and popup windows are reopened.
  static std::vector<Browser*> RestoreWindows(
      Profile* profile,
      const std::vector<std::unique_ptr<sessions::SessionWindow>>& windows,
      SessionID active_window_id);
};

#endif  // CHROME_BROWSER_SESSIONS_SESSION_RESTORE_H_
