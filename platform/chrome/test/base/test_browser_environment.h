// One run of the browser for tests: a mock-time task environment and the
// profile in a folder the test chooses, with its session files and
// preferences on disk. Two environments made one after the other over the
// same folder are two runs of the browser, the second one seeing what the
// first one left.
#ifndef CHROME_TEST_BASE_TEST_BROWSER_ENVIRONMENT_H_
#define CHROME_TEST_BASE_TEST_BROWSER_ENVIRONMENT_H_

#include <memory>
#include <vector>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "chrome/browser/ui/browser.h"

class GURL;
class Profile;

namespace content {
class WebContents;
}

class TestBrowserEnvironment {
 public:
  explicit TestBrowserEnvironment(const base::FilePath& profile_dir);
  TestBrowserEnvironment(const TestBrowserEnvironment&) = delete;
  TestBrowserEnvironment& operator=(const TestBrowserEnvironment&) = delete;
  // Ends the run as Quit() does when it has not ended yet.
  ~TestBrowserEnvironment();

  base::test::TaskEnvironment& task_environment() { return task_environment_; }
  Profile* profile() { return profile_.get(); }

  // A new browser of the profile, shown.
  Browser* CreateBrowser(Browser::Type type = Browser::TYPE_NORMAL);
  // Opens |url| in a new foreground tab at the end.
  content::WebContents* AddTab(Browser* browser, const GURL& url);

  // Reads the last session and restores it; returns the browsers made.
  std::vector<Browser*> RestoreLastSession();

  // Ends the run the way the browser quits: the terminating notification,
  // every window closed, the profile destroyed and all writes done.
  void Quit();
  // Ends the run as a crash would: nothing more is written.
  void Crash();

 private:
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::unique_ptr<Profile> profile_;
};

#endif  // CHROME_TEST_BASE_TEST_BROWSER_ENVIRONMENT_H_
