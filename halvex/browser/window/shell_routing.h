// The shell window side's answers to the platform's window, page and
// command requests that the platform's hooks ask first. Each checks the
// feature and the browser's shell window itself, and answers that it did
// not handle the request when either is missing, so that the platform
// then behaves as without Halvex. The Temporary Box requests go to the
// links queue's side of the window.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_ROUTING_H_
#define HALVEX_BROWSER_WINDOW_SHELL_ROUTING_H_

class Browser;
class Profile;

namespace content {
struct OpenURLParams;
class WebContents;
}  // namespace content

namespace halvex {

// The last browser of off-the-record |profile| was removed: true when the
// private space keeps the profile alive (a download of it still runs).
bool KeepProfileAlive(Profile* profile);

// A page of |browser| asks for a new window with a user gesture: true when
// the shell window opened the address in its Temporary Box instead. A
// request carrying a POST body is never taken, nor one for an address the
// page may not open.
bool OpenNewWindowFromPage(Browser* browser,
                           const content::OpenURLParams& params);

// A Temporary Box page of |browser| asks to be brought to the front.
void ActivateShellContents(Browser* browser, content::WebContents* contents);

// Before the platform's checks of |command_id|: true when the shell window
// ran it for the Temporary Box page shown or the popup window's address.
bool HandleShellBoxPageCommand(Browser* browser, int command_id);
// After the platform's checks: true when the shell window ran the command.
bool HandleShellBrowserCommand(Browser* browser, int command_id);

// What the shell windows answer; installed by tests in place of the shell
// window (without one, the browser's shell window answers). Asked only with the
// feature on and for a browser in a shell window (KeepProfileAlive: with the
// feature on).
class ShellRoutingHandler {
 public:
  virtual ~ShellRoutingHandler() = default;
  virtual bool KeepProfileAlive(Profile* profile) = 0;
  virtual bool OpenNewWindowFromPage(Browser* browser,
                                     const content::OpenURLParams& params) = 0;
  virtual void ActivateShellContents(Browser* browser,
                                     content::WebContents* contents) = 0;
  virtual bool HandleShellBoxPageCommand(Browser* browser, int command_id) = 0;
  virtual bool HandleShellBrowserCommand(Browser* browser, int command_id) = 0;
};

// Not owned; null removes it.
void SetShellRoutingHandlerForTesting(ShellRoutingHandler* handler);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_ROUTING_H_
