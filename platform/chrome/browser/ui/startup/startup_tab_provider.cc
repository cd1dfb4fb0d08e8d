/*
 * Turns command line arguments into tabs, and tabs into plain addresses, keeping the order in both
 * steps.
 */
#include "chrome/browser/ui/startup/startup_tab_provider.h"

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/logging.h"
#include "components/url_formatter/url_fixer.h"

// The result may hold fewer tabs than there are arguments, or none, since a refused argument is
// logged and skipped without ending the loop; callers can't match tabs to arguments by position.
StartupTabs StartupTabProviderImpl::GetCommandLineTabs(
    const base::CommandLine& command_line,
    const base::FilePath& current_directory,
    Profile* profile) const {
  StartupTabs tabs;
  for (const std::string& arg : command_line.GetArgs()) {
    GURL url = url_formatter::FixupRelativeFile(current_directory, arg);
    // A script address would run in whatever page it opened in.
    if (url.is_valid() && url.has_scheme() && !url.SchemeIs("javascript")) {
      tabs.push_back({std::move(url)});
    } else {
      LOG(WARNING) << "Not an address: " << arg;
    }
  }
  return tabs;
}

std::vector<GURL> GetStartupTabUrls(const StartupTabs& tabs) {
  std::vector<GURL> urls;
  urls.reserve(tabs.size());
  for (const StartupTab& tab : tabs) {
    urls.push_back(tab.url);
  }
  return urls;
}
