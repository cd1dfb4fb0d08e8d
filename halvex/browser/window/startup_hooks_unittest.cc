// The start-up hooks: command-line addresses go to the Temporary Box once,
// a running application with a shell window makes no browser for them, and
// the crash restore is never offered with the feature on.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/test_future.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/startup/startup_browser_creator_impl.h"
#include "chrome/browser/ui/startup/startup_tab_provider.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gmock/gmock.h"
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

// Gives the launch its tabs and counts how often it was asked.
class FakeStartupTabProvider : public StartupTabProvider {
 public:
  explicit FakeStartupTabProvider(std::vector<GURL> urls)
      : urls_(std::move(urls)) {}
  StartupTabs GetCommandLineTabs(const base::CommandLine& command_line,
                                 const base::FilePath& current_directory,
                                 Profile* profile) const override {
    ++asked;
    StartupTabs tabs;
    for (const GURL& url : urls_) {
      tabs.push_back({url});
    }
    return tabs;
  }
  mutable int asked = 0;

 private:
  const std::vector<GURL> urls_;
};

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

  // Launches `profile` with `provider`'s tabs; returns the browsers the
  // launch reports.
  std::vector<Browser*> LaunchWith(Profile* profile,
                                   chrome::startup::IsProcessStartup startup,
                                   const StartupTabProvider& provider) {
    base::test::TestFuture<std::vector<Browser*>> launched;
    StartupBrowserCreatorImpl(temp_dir_.GetPath(), Args({}))
        .Launch(profile, startup, provider,
                base::BindOnce(
                    [](base::OnceCallback<void(std::vector<Browser*>)> done,
                       const std::vector<Browser*>& browsers) {
                      std::move(done).Run(browsers);
                    },
                    launched.GetCallback()));
    return launched.Take();
  }

  // Another regular profile of the user-data folder; its last run crashed
  // when `crashed`.
  Profile* AddProfile(const std::string& folder,
                      int restore_on_startup,
                      bool crashed) {
    auto profile = std::make_unique<ProfileImpl>(
        temp_dir_.GetPath().AppendASCII(folder), "en-US");
    profile->GetPrefs()->SetInteger(prefs::kRestoreOnStartup,
                                    restore_on_startup);
    if (crashed) {
      profile->GetPrefs()->SetString(ExitTypeService::kPrefExitType, "Crashed");
    }
    ExitTypeService::GetInstanceForProfile(profile.get());
    other_profiles_.push_back(std::move(profile));
    return other_profiles_.back().get();
  }

  void TearDown() override {
    chrome::CloseAllBrowsers();
    env_->task_environment().RunUntilIdle();
    other_profiles_.clear();
    env_->task_environment().RunUntilIdle();
  }

  std::vector<Profile*> LaunchedProfiles() {
    std::vector<Profile*> profiles;
    for (Browser* browser : *BrowserList::GetInstance()) {
      profiles.push_back(browser->profile());
    }
    return profiles;
  }

  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  std::vector<std::unique_ptr<Profile>> other_profiles_;
};

// The launch asks its tab provider once; what the provider gives goes to the
// Temporary Box, or opens as tabs without the feature.
TEST_F(StartupHooksTest, LaunchTakesItsTabsFromTheReplaceableProvider) {
  const FakeStartupTabProvider provider(
      {GURL("https://one.test/"), GURL("https://two.test/")});
  {
    FakeShellLinksHandler links;
    std::vector<Browser*> browsers = LaunchWith(
        env_->profile(), chrome::startup::IsProcessStartup::kYes, provider);
    EXPECT_EQ(provider.asked, 1);
    ASSERT_EQ(links.queued().size(), 1u);
    EXPECT_EQ(links.queued()[0].size(), 2u);
    ASSERT_EQ(browsers.size(), 1u);
    EXPECT_EQ(TabUrls(), std::vector<std::string>{"chrome://newtab/"});
  }
  chrome::CloseAllBrowsers();
  env_->task_environment().RunUntilIdle();
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kHalvexOneWindow);
  FakeShellLinksHandler links;
  LaunchWith(env_->profile(), chrome::startup::IsProcessStartup::kYes,
             provider);
  EXPECT_EQ(provider.asked, 2);
  EXPECT_TRUE(links.queued().empty());
  EXPECT_EQ(TabUrls(), (std::vector<std::string>{"https://one.test/",
                                                 "https://two.test/"}));
}

// Every combination of process start, shell window and addresses: a running
// application with a shell window makes no browser for addresses it queued.
TEST_F(StartupHooksTest, LaunchAtStartAndForARunningApplication) {
  using chrome::startup::IsProcessStartup;
  struct Case {
    const char* name;
    IsProcessStartup startup;
    bool shell_window;
    std::vector<GURL> urls;
    size_t browsers;
    std::vector<std::string> tabs;
  };
  const Case cases[] = {
      {"start, window",
       IsProcessStartup::kYes,
       true,
       {GURL("https://a.test/")},
       1,
       {"chrome://newtab/"}},
      {"start, no window",
       IsProcessStartup::kYes,
       false,
       {GURL("https://a.test/")},
       1,
       {"chrome://newtab/"}},
      {"running, window",
       IsProcessStartup::kNo,
       true,
       {GURL("https://a.test/")},
       0,
       {}},
      {"running, no window",
       IsProcessStartup::kNo,
       false,
       {GURL("https://a.test/")},
       1,
       {"chrome://newtab/"}},
      {"running, window, no address",
       IsProcessStartup::kNo,
       true,
       {},
       1,
       {"chrome://newtab/"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    FakeShellLinksHandler links;
    links.has_shell_window = test.shell_window;
    std::vector<Browser*> browsers = LaunchWith(
        env_->profile(), test.startup, FakeStartupTabProvider(test.urls));
    EXPECT_EQ(browsers.size(), test.browsers);
    EXPECT_EQ(BrowserList::GetInstance()->size(), test.browsers);
    EXPECT_EQ(TabUrls(), test.tabs);
    chrome::CloseAllBrowsers();
    env_->task_environment().RunUntilIdle();
  }
}

// A running application without the queue opens the addresses in the
// profile's last active browser; without addresses it opens a new window.
TEST_F(StartupHooksTest, RunningApplicationOpensTabsInItsLastBrowser) {
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kHalvexOneWindow);
  Browser* browser = env_->CreateBrowser();
  env_->AddTab(browser, GURL("https://open.test/"));
  HandOver({"https://a.test/"});
  EXPECT_EQ(BrowserList::GetInstance()->size(), 1u);
  EXPECT_EQ(TabUrls(), (std::vector<std::string>{"https://open.test/",
                                                 "https://a.test/"}));
  HandOver({});
  EXPECT_EQ(BrowserList::GetInstance()->size(), 2u);
}

// After a crash, profiles other than the last used one reopen only when
// their start-up preference asks for it: with one window never on account
// of the crash.
TEST_F(StartupHooksTest, LastOpenedProfilesAreNotReopenedForACrash) {
  for (bool feature_on : {true, false}) {
    SCOPED_TRACE(feature_on ? "on" : "off");
    base::test::ScopedFeatureList features;
    if (feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    FakeShellLinksHandler links;
    const std::string suffix = feature_on ? "on" : "off";
    Profile* crashed = AddProfile("Crashed " + suffix, 5, /*crashed=*/true);
    Profile* clean = AddProfile("Clean " + suffix, 5, /*crashed=*/false);
    Profile* restores = AddProfile("Restores " + suffix, 1, /*crashed=*/false);
    StartupBrowserCreator::ProcessLastOpenedProfiles(
        Args({"https://a.test/"}), temp_dir_.GetPath(),
        chrome::startup::IsProcessStartup::kYes, env_->profile(),
        {crashed, clean, env_->profile(), restores});
    env_->task_environment().RunUntilIdle();
    std::vector<Profile*> expected;
    if (!feature_on) {
      expected.push_back(crashed);
    }
    expected.push_back(restores);
    expected.push_back(env_->profile());
    EXPECT_THAT(LaunchedProfiles(),
                testing::UnorderedElementsAreArray(expected));
    // Only the last used profile's launch had the command line's address.
    if (feature_on) {
      ASSERT_EQ(links.queued().size(), 1u);
      EXPECT_EQ(links.queued()[0], std::vector<GURL>{GURL("https://a.test/")});
    } else {
      const std::vector<std::string> tabs = TabUrls();
      EXPECT_EQ(std::count(tabs.begin(), tabs.end(), "https://a.test/"), 1);
    }
    chrome::CloseAllBrowsers();
    env_->task_environment().RunUntilIdle();
  }
}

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

  // On the command line a script address is no address either, also for
  // the platform's own opening.
  EXPECT_EQ(StartupBrowserCreator::GetURLsFromCommandLine(
                Args({"javascript:alert(1)", "", "data:text/plain,hi",
                      "file:///tmp/a.txt"}),
                temp_dir_.GetPath()),
            (std::vector<GURL>{GURL("data:text/plain,hi"),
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
