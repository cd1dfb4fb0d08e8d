// Opening the system's password manager (the Passwords application) from a
// page. There is no such application here: the requests are written down
// for whoever asks (tests).
#ifndef CHROME_BROWSER_PASSWORD_MANAGER_PASSWORDS_APP_H_
#define CHROME_BROWSER_PASSWORD_MANAGER_PASSWORDS_APP_H_

#include <vector>

namespace content {
class WebContents;
}

// Opens the Passwords application for |contents|'s page.
void OpenPasswordsApp(content::WebContents* contents);

// The pages that asked since the last call, oldest first. The pointers are
// only names: they may be gone.
std::vector<const content::WebContents*> TakePasswordsAppRequestsForTesting();

#endif  // CHROME_BROWSER_PASSWORD_MANAGER_PASSWORDS_APP_H_
