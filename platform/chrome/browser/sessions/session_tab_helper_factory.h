#ifndef CHROME_BROWSER_SESSIONS_SESSION_TAB_HELPER_FACTORY_H_
#define CHROME_BROWSER_SESSIONS_SESSION_TAB_HELPER_FACTORY_H_

namespace content {
class WebContents;
}

// Gives |contents| its session tab helper, reporting to the session
// service of its profile.
void CreateSessionServiceTabHelper(content::WebContents* contents);

#endif  // CHROME_BROWSER_SESSIONS_SESSION_TAB_HELPER_FACTORY_H_
