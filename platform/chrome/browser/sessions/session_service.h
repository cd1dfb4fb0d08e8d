// The session service of a regular profile: records the profile's browsers
// and tabs in "<profile>/Sessions/Current Session" as they change, and
// reads the previous run's session for session restore.
//
// Closing a window records the close, except while the browser quits and
// for the last open window, whose close is held back until another window
// opens: a session that ends with its last window closing comes back with
// that window. A tab closed with its window is not recorded on its own.
#ifndef CHROME_BROWSER_SESSIONS_SESSION_SERVICE_H_
#define CHROME_BROWSER_SESSIONS_SESSION_SERVICE_H_

#include <memory>
#include <set>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/sessions/session_service_base.h"
#include "components/sessions/core/session_types.h"

class SessionService : public SessionServiceBase {
 public:
  using LastSessionCallback = base::OnceCallback<void(
      std::vector<std::unique_ptr<sessions::SessionWindow>> windows,
      SessionID active_window_id,
      bool read_error)>;

  // Starts tracking the profile's open browsers.
  explicit SessionService(Profile* profile);
  // Writes what is still pending.
  ~SessionService() override;

  void WindowClosing(SessionID window_id);
  void WindowClosed(SessionID window_id);
  void TabClosed(SessionID window_id, SessionID tab_id);
  // A tab joined a tracked window; a tab that already has history gets all
  // its commands.
  void TabInserted(content::WebContents* contents);

  // The previous run's windows, as far as its file could be read.
  void GetLastSession(LastSessionCallback callback);

  // The next save writes the whole session anew.
  void ScheduleResetCommands();
  // Replaces the pending commands by the whole session when a reset is
  // pending.
  void RebuildCommandsIfRequired();

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserSetLastActive(Browser* browser) override;

  // sessions::CommandStorageManagerDelegate:
  void OnWillSaveCommands() override;
  void OnErrorWritingSessionCommands() override;

 private:
  void StartTracking(Browser* browser);
  void OnAppTerminating();
  void OnGotLastSession(LastSessionCallback callback,
                        sessions::ParsedSessionFile file);

  // Windows closing now (their tabs close with them).
  std::set<SessionID> window_closing_ids_;
  // Closes held back until another window opens.
  std::set<SessionID> pending_window_close_ids_;
  base::CallbackListSubscription app_terminating_subscription_;
  base::WeakPtrFactory<SessionService> weak_factory_{this};
};

#endif  // CHROME_BROWSER_SESSIONS_SESSION_SERVICE_H_
