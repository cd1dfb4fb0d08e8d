// Which tabs a launch opens: those given on the command line. The launch
// asks a provider, so that a launch can be made with other tabs.
#ifndef CHROME_BROWSER_UI_STARTUP_STARTUP_TAB_PROVIDER_H_
#define CHROME_BROWSER_UI_STARTUP_STARTUP_TAB_PROVIDER_H_

#include <vector>

#include "url/gurl.h"

class Profile;

namespace base {
class CommandLine;
class FilePath;
}  // namespace base

struct StartupTab {
  GURL url;
};
using StartupTabs = std::vector<StartupTab>;

class StartupTabProvider {
 public:
  virtual ~StartupTabProvider() = default;

  // The tabs of the addresses given on `command_line`, relative file paths
  // taken from `current_directory`.
  virtual StartupTabs GetCommandLineTabs(
      const base::CommandLine& command_line,
      const base::FilePath& current_directory,
      Profile* profile) const = 0;
};

// The platform's provider: every argument that is an address, fixed up as a
// typed address is, other than a script address; the others are logged as "Not
// an address: " followed by the argument and left out.
class StartupTabProviderImpl : public StartupTabProvider {
 public:
  StartupTabs GetCommandLineTabs(const base::CommandLine& command_line,
                                 const base::FilePath& current_directory,
                                 Profile* profile) const override;
};

// The addresses of `tabs`, in order.
std::vector<GURL> GetStartupTabUrls(const StartupTabs& tabs);

#endif  // CHROME_BROWSER_UI_STARTUP_STARTUP_TAB_PROVIDER_H_
