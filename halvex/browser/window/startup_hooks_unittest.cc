// The start-up hooks: command-line addresses go to the Temporary Box once,
// a running application with a shell window makes no browser for them, and
// the crash restore is never offered with the feature on.
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/test_future.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_links.h"
#include "halvex/browser/window/test/fake_shell_links_handler.h"

namespace halvex {
namespace {

base::CommandLine Args(const std::vector<std::string>& args) {
  base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
  for (const std::string& arg : args) {
    command_line.AppendArg(arg);
  }
  return command_line;
}

std::vector<std::string> TabUrls() {
  std::vector<std::string> urls;
  for (Browser* browser : *BrowserList::GetInstance()) {
    for (int i = 0; i < browser->tab_strip_model()->count(); ++i) {
      urls.push_back(browser->tab_strip_model()
                         ->GetWebContentsAt(i)
                         ->GetVisibleURL()
                         .spec());
    }
  }
  return urls;
}

class StartupHooksTest : public testing::Test {
 protected:
  StartupHooksTest() {
    EXPECT_TRUE(temp_dir_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_dir_.GetPath().AppendASCII("Default"));
    // No session to restore: a launch opens a new browser.
    env_->profile()->GetPrefs()->SetInteger(prefs::kRestoreOnStartup, 5);
  }

  std::vector<Browser*> Launch(const std::vector<std::string>& args) {
    base::test::TestFuture<std::vector<Browser*>> launched;
    StartupBrowserCreator::LaunchBrowser(
        Args(args), env_->profile(),
        base::BindOnce(
            [](base::OnceCallback<void(std::vector<Browser*>)> done,
               const std::vector<Browser*>& browsers) {
              std::move(done).Run(browsers);
            },
            launched.GetCallback()));
    return launched.Take();
  }

  void HandOver(const std::vector<std::string>& args) {
    StartupBrowserCreator::ProcessCommandLineAlreadyRunning(
        Args(args), temp_dir_.GetPath(), env_->profile());
  }

  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
};

TEST_F(StartupHooksTest, LaunchQueuesCommandLineAddressesOnce) {
  FakeShellLinksHandler links;
  std::vector<Browser*> browsers = Launch({"https://a.test/", "b.test"});
  ASSERT_EQ(links.queued().size(), 1u);
  EXPECT_EQ(links.queued()[0], (std::vector<GURL>{GURL("https://a.test/"),
                                                  GURL("http://b.test/")}));
  // The launch went on without them: a browser with the start-up page.
  ASSERT_EQ(browsers.size(), 1u);
  EXPECT_EQ(TabUrls(), std::vector<std::string>{"chrome://newtab/"});
}

TEST_F(StartupHooksTest, WithoutTheQueueAddressesOpenAsTabs) {
  for (bool feature_on : {true, false}) {
    base::test::ScopedFeatureList features;
    if (feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    // With the feature off the queue is never asked.
    std::unique_ptr<FakeShellLinksHandler> links;
    if (!feature_on) {
      links = std::make_unique<FakeShellLinksHandler>();
    }
    EXPECT_FALSE(QueueLinksForBox(env_->profile(), {GURL("https://a.test/")}));
    if (links) {
      EXPECT_TRUE(links->queued().empty());
    }
  }
  Launch({"https://a.test/"});
  EXPECT_EQ(TabUrls(), std::vector<std::string>{"https://a.test/"});
}

TEST_F(StartupHooksTest, RunningApplicationWithAShellWindowMakesNoBrowser) {
  FakeShellLinksHandler links;
  links.has_shell_window = true;
  HandOver({"https://a.test/"});
  EXPECT_EQ(links.queued().size(), 1u);
  EXPECT_EQ(BrowserList::GetInstance()->size(), 0u);

  // Without a shell window a browser is made for one, without the address.
  links.has_shell_window = false;
  HandOver({"https://b.test/"});
  EXPECT_EQ(links.queued().size(), 2u);
  EXPECT_EQ(TabUrls(), std::vector<std::string>{"chrome://newtab/"});
}

TEST_F(StartupHooksTest, BadAddressesAreDroppedBeforeTheQueue) {
  FakeShellLinksHandler links;
  links.has_shell_window = true;
  // Only script and invalid addresses: nothing is taken, nothing opens in
  // an existing page.
  EXPECT_FALSE(QueueLinksForBox(
      env_->profile(), {GURL(), GURL("javascript:alert(1)"), GURL("%%")}));
  EXPECT_TRUE(links.queued().empty());

  EXPECT_TRUE(QueueLinksForBox(
      env_->profile(), {GURL("javascript:alert(1)"), GURL("data:text/plain,hi"),
                        GURL("file:///tmp/a.txt"), GURL("")}));
  ASSERT_EQ(links.queued().size(), 1u);
  EXPECT_EQ(links.queued()[0], (std::vector<GURL>{GURL("data:text/plain,hi"),
                                                  GURL("file:///tmp/a.txt")}));

  std::vector<GURL> many(10000, GURL("https://many.test/"));
  many.push_back(GURL("javascript:void(0)"));
  EXPECT_TRUE(QueueLinksForBox(env_->profile(), many));
  EXPECT_EQ(links.queued().back().size(), 10000u);

  // A running application with a shell window takes the handed-over
  // addresses without a browser; arguments that are no address are left out.
  std::vector<std::string> args(100, "https://many.test/");
  args.push_back("not an address at all");
  args.push_back("");
  HandOver(args);
  EXPECT_EQ(links.queued().back().size(), 100u);
  EXPECT_EQ(BrowserList::GetInstance()->size(), 0u);
}

TEST_F(StartupHooksTest, NoCrashRestoreWithTheFeatureOn) {
  // The run counts as crashed from its start until it ends cleanly.
  ExitTypeService::GetInstanceForProfile(env_->profile());
  env_->Crash();
  env_.reset();
  env_ = std::make_unique<TestBrowserEnvironment>(
      temp_dir_.GetPath().AppendASCII("Default"));
  ASSERT_EQ(ExitTypeService::GetLastSessionExitType(env_->profile()),
            ExitType::kCrashed);
  EXPECT_FALSE(HasPendingUncleanExit(env_->profile()));
  {
    base::test::ScopedFeatureList off;
    off.InitAndDisableFeature(kHalvexOneWindow);
    EXPECT_TRUE(HasPendingUncleanExit(env_->profile()));
    {
      base::test::ScopedCommandLine command_line;
      command_line.GetProcessCommandLine()->AppendSwitch(
          "hide-crash-restore-bubble");
      EXPECT_FALSE(HasPendingUncleanExit(env_->profile()));
    }
    Launch({});
    // Launched with a browser: the offer is no longer pending.
    EXPECT_FALSE(HasPendingUncleanExit(env_->profile()));
  }
}

}  // namespace
}  // namespace halvex
