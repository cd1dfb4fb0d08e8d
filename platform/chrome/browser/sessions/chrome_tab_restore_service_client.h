/*
 * Declares the client through which the tab restore code, which knows only abstract live tabs and
 * contexts, creates and finds the browser windows behind them.
 */
#ifndef CHROME_BROWSER_SESSIONS_CHROME_TAB_RESTORE_SERVICE_CLIENT_H_
#define CHROME_BROWSER_SESSIONS_CHROME_TAB_RESTORE_SERVICE_CLIENT_H_

#include "components/sessions/core/tab_restore_service_client.h"

class Profile;

// The recently closed list's way to the browsers of one profile.
class ChromeTabRestoreServiceClient : public sessions::TabRestoreServiceClient {
 public:
  explicit ChromeTabRestoreServiceClient(Profile* profile);
  ~ChromeTabRestoreServiceClient() override;

  sessions::LiveTabContext* CreateLiveTabContext(
      const sessions::tab_restore::Window& window) override;
  sessions::LiveTabContext* FindLiveTabContextForTab(
      const sessions::LiveTab* tab) override;
  sessions::LiveTabContext* FindLiveTabContextWithID(SessionID id) override;

 private:
  // Not owned, and fixed for the client's life; the profile has to outlive any call that creates a
  // context or finds one by id.
  Profile* const profile_;
};

#endif  // CHROME_BROWSER_SESSIONS_CHROME_TAB_RESTORE_SERVICE_CLIENT_H_
