// The launch of one profile's browsers with a command line: at the start of
// the process, or for a running application asked to open addresses.
#ifndef CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_IMPL_H_
#define CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_IMPL_H_

#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "url/gurl.h"

class Browser;
class Profile;
class StartupTabProvider;

namespace chrome::startup {
enum class IsProcessStartup { kNo, kYes };
}  // namespace chrome::startup

class StartupBrowserCreatorImpl {
 public:
  // Gets the browsers that are open when the launch is done; none when it
  // opened nothing.
  using LaunchDone = base::OnceCallback<void(const std::vector<Browser*>&)>;

  StartupBrowserCreatorImpl(const base::FilePath& current_directory,
                            const base::CommandLine& command_line);
  StartupBrowserCreatorImpl(const StartupBrowserCreatorImpl&) = delete;
  StartupBrowserCreatorImpl& operator=(const StartupBrowserCreatorImpl&) =
      delete;
  ~StartupBrowserCreatorImpl();

  // At the process start the profile's session is restored when its
  // session.restore_on_startup asks for it and the session had windows,
  // else a browser with a new tab opens; the command line's addresses open
  // as tabs of the last browser. For a running application the addresses
  // open in the profile's last active browser, or in a new one, which also
  // opens when no address is given. The command line's tabs come from the
  // platform's provider, or from `tab_provider`.
  void Launch(Profile* profile,
              chrome::startup::IsProcessStartup is_process_startup,
              LaunchDone done);
  void Launch(Profile* profile,
              chrome::startup::IsProcessStartup is_process_startup,
              const StartupTabProvider& tab_provider,
              LaunchDone done);

  // What the last launch noted of its profile.
  bool is_off_the_record() const { return is_off_the_record_; }
  bool had_pending_unclean_exit() const { return had_pending_unclean_exit_; }

 private:
  void DetermineUrlsAndLaunch(
      Profile* profile,
      chrome::startup::IsProcessStartup is_process_startup,
      std::vector<GURL> urls,
      LaunchDone done);

  const base::FilePath current_directory_;
  const base::CommandLine command_line_;
  bool is_off_the_record_ = false;
  bool had_pending_unclean_exit_ = false;
};

#endif  // CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_IMPL_H_
