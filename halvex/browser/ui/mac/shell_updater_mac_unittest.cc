/*
 * Tests the macOS update driver against a fake appcast framework written into a temporary
 * application bundle. The fixture points the main bundle there, and Start() runs the real
 * StartShellUpdater, so requests made on the fake pass through HalvexUpdaterDriver into the real
 * ShellUpdate model. The tests then compare the model's state number, the choices the fake's
 * replies received and the names of the blocks that ran. Table tests tear down and set up again
 * for each row, because the model, the started flag and the fake's start error are global.
 */
#include "halvex/browser/ui/mac/shell_updater_mac.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/mac/test/error_log_capture.h"
#include "halvex/browser/ui/mac/test/fake_appcast_framework.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/update/test/update_test_switches.h"
#include "mac/appkit/ns_application.h"
#include "mac/foundation/ns_bundle.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Choices = std::vector<APCUserUpdateChoice>;
using Blocks = std::vector<std::string>;

constexpr APCUserUpdateChoice kInstall = APCUserUpdateChoiceInstall;
constexpr APCUserUpdateChoice kDismiss = APCUserUpdateChoiceDismiss;
// 100,000,000 bytes, a size whose quarters and halves are whole numbers.
constexpr uint64_t kSize = 100 * 1000 * 1000;

// Owns the global surroundings of a start: bundle path, local state, model, started flag,
// application object and error log. SetUp and TearDown can be called in turn many times within one
// test.
class ShellUpdaterMacTest : public testing::Test {
 public:
  ShellUpdaterMacTest() {
    CHECK(temp_.CreateUniqueTempDir());
    bundle_ = temp_.GetPath().Append("Halvex.app");
    // Done in the constructor because SetUp runs again for each table row, while a preference may
    // be registered only once.
    RegisterShellUpdatePrefs(local_state_.registry());
  }

  // Table tests set up again for each case.
  void SetUp() override {
    NSBundle::mainBundle()->SetBundlePathForTesting(bundle_.value());
    process_->SetLocalState(&local_state_);
    // The model and the started flag are reset together. With the flag left set, StartShellUpdater
    // would return at once and the new model would never get a driver.
    ShellUpdate::ResetForTesting();
    ResetShellUpdaterForTesting();
    FakeAppcastUpdater::SetStartError(std::nullopt);
    NSApp->ResetForTesting();
    errors_ = std::make_unique<ScopedErrorLogCapture>();
  }

  // Resets the model while local state is still set, and takes the local state away last.
  void TearDown() override {
    errors_.reset();
    ShellUpdate::ResetForTesting();
    ResetShellUpdaterForTesting();
    FakeAppcastUpdater::SetStartError(std::nullopt);
    NSApp->ResetForTesting();
    NSBundle::mainBundle()->SetBundlePathForTesting(std::string());
    process_->SetLocalState(nullptr);
  }

  // A bundle with a signing key and the framework, started.
  FakeAppcastUpdater* Start() {
    // The start only needs a string that is not empty here.
    WriteMainBundle(bundle_, "c2lnbmluZyBrZXk=");
    InstallFakeAppcastFramework(bundle_);
    StartShellUpdater();
    EXPECT_TRUE(ShellUpdate::Get()->HasDriver());
    return FakeAppcastUpdater::last();
  }

  // Valid only after a successful start. The cast holds because StartShellUpdater passes a
  // HalvexUpdaterDriver as the user driver.
  HalvexUpdaterDriver* Driver() {
    return static_cast<HalvexUpdaterDriver*>(
        FakeAppcastUpdater::last()->user_driver());
  }

  // The numbers these tests meet: 0 idle, 1 checking, 2 nothing found, 3 check failed, 4 found, 5
  // downloading, 7 ready to install, 8 download failed for good, 9 update unusable, 10 installing.
  int32_t State() { return ShellUpdate::Get()->status().state; }

  std::vector<std::string> TakeErrors() { return errors_->Take(); }

  // Mock time lets a test step over the 2 s quit delay and the 30 s retry delay without waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  base::FilePath bundle_;
  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  // Held by pointer so that SetUp can replace it and each table row starts with an empty capture.
  std::unique_ptr<ScopedErrorLogCapture> errors_;
};

// Covers each way out of StartShellUpdater. A missing or unusable key is silent, while a framework
// or updater failure logs one error; both leave the model without a driver.
TEST_F(ShellUpdaterMacTest, StartsOnceAndOnlyWithAKeyAndAFramework) {
  const std::string number_key =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
      "<key>APCPublicEDKey</key><integer>5</integer></dict></plist>";
  // Breaks off inside a key element, so no key can be read from it.
  const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>";
  enum Framework { kNone, kLoadable, kNotLoadable, kAFile, kFailsToStart };
  const struct {
    const char* name;
    const char* key;
    const std::string* info_plist;
    Framework framework;
    bool driver;
    const char* error;
  } cases[] = {
      {"key and framework", "KEY", nullptr, kLoadable, true, nullptr},
      {"no key", nullptr, nullptr, kLoadable, false, nullptr},
      {"empty key", "", nullptr, kLoadable, false, nullptr},
      {"a number for a key", nullptr, &number_key, kLoadable, false, nullptr},
      {"damaged Info.plist", nullptr, &damaged, kLoadable, false, nullptr},
      {"no framework", "KEY", nullptr, kNone, false,
       "Update: the update framework is missing"},
      {"framework not loadable", "KEY", nullptr, kNotLoadable, false,
       "Update: the update framework is missing or cannot be loaded: The "
       "bundle “Appcast.framework” couldn’t be loaded because its executable "
       "isn’t loadable."},
      {"a file at the framework path", "KEY", nullptr, kAFile, false,
       "Update: the update framework is missing"},
      {"updater fails to start", "KEY", nullptr, kFailsToStart, false,
       "Update: no feed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already called SetUp, so each row undoes the previous one first; the last row is
    // undone by gtest itself.
    TearDown();
    // Without this the framework installed for one row would still be there for the next.
    ASSERT_TRUE(base::DeletePathRecursively(bundle_));
    SetUp();
    WriteMainBundle(bundle_, c.key, c.info_plist);
    switch (c.framework) {
      case kNone:
        break;
      case kLoadable:
      // Gets a framework that loads; its failure is set further down and comes from startUpdater.
      case kFailsToStart:
        InstallFakeAppcastFramework(bundle_);
        break;
      case kNotLoadable:
        InstallFakeAppcastFramework(bundle_, /*loadable=*/false);
        break;
      case kAFile:
        ASSERT_TRUE(base::CreateDirectory(
            bundle_.Append("Contents").Append("Frameworks")));
        // A plain file stands where the bundle directory is expected, so something exists at the
        // path but cannot be used as a framework.
        ASSERT_TRUE(base::WriteFile(bundle_.Append("Contents")
                                        .Append("Frameworks")
                                        .Append("Appcast.framework"),
                                    "file"));
        break;
    }
    if (c.framework == kFailsToStart) {
      // Has to follow SetUp, which clears the start error.
      FakeAppcastUpdater::SetStartError("no feed");
    }
    // An older stored version makes the model report an update on registration. That shows that
    // RegisterDriver was called even in the rows where the driver is null.
    local_state_.SetString(prefs::kUpdateLastVersion, "0.0.9");
    StartShellUpdater();
    EXPECT_EQ(ShellUpdate::Get()->HasDriver(), c.driver);
    // Registered either way: this run's version is stored.
    EXPECT_TRUE(ShellUpdate::Get()->just_updated());
    EXPECT_EQ(local_state_.GetString(prefs::kUpdateLastVersion), "0.1.0");
    const std::vector<std::string> errors = TakeErrors();
    if (c.error) {
      ASSERT_EQ(errors.size(), 1u);
      // Looks for a part of the message only, so a row can give just its beginning.
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
    }
    if (c.driver) {
      FakeAppcastUpdater* updater = FakeAppcastUpdater::last();
      EXPECT_EQ(updater->host_bundle(), NSBundle::mainBundle());
      EXPECT_EQ(updater->application_bundle(), NSBundle::mainBundle());
      // The driver has several base classes, so it is converted to the delegate type before the
      // two pointers are compared.
      EXPECT_EQ(static_cast<APCUpdaterDelegate*>(Driver()),
                updater->delegate());
      // Every later window's call does nothing.
      StartShellUpdater();
      StartShellUpdater();
      // A second start would have created another fake and changed last().
      EXPECT_EQ(FakeAppcastUpdater::last(), updater);
    }
  }
}

// Scripts of framework requests and user operations: the model's state
// after them, the choices the replies got, the blocks that ran and the
// replies still kept.
TEST_F(ShellUpdaterMacTest, RequestScripts) {
  using Script = void (*)(FakeAppcastUpdater*, HalvexUpdaterDriver*);
  // The scripts capture nothing, which lets them convert to plain function pointers; they reach
  // the model through ShellUpdate::Get().
  const struct {
    const char* name;
    Script script;
    int32_t state;
    Choices choices;
    Blocks blocks;
    bool found_reply;
    bool ready_reply;
  } cases[] = {
      {"background check finds an update",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         // Automatic download is off, so the driver keeps the reply and waits for the user.
         u->UpdateFound("2.0.0", kSize);
       },
       4,
       {},
       {},
       true,
       false},
      {"Download answers the kept reply",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         u->UpdateFound("2.0.0", kSize);
         ShellUpdate::Get()->Download();
       },
       5,
       {kInstall},
       {},
       false,
       false},
      {"Later dismisses it",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         u->UpdateFound("2.0.0", kSize);
         // The reply is used up, yet the model goes on showing the update as found.
         ShellUpdate::Get()->Later();
       },
       4,
       {kDismiss},
       {},
       false,
       false},
      {"automatic download answers at once",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         // Set before the update is found, since showUpdateFound reads it at that moment.
         u->auto_download = true;
         u->UpdateFound("2.0.0", kSize);
       },
       5,
       {kInstall},
       {},
       false,
       false},
      {"user check shows checking",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         ShellUpdate::Get()->CheckNow();
         u->UserCheckBegan();
       },
       1,
       {},
       {},
       false,
       false},
      {"Download without a found update checks and downloads",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver* d) {
         // No reply is kept at this point, so the driver checks once and remembers the wish.
         ShellUpdate::Get()->Download();
         EXPECT_EQ(u->checks, 1);
         EXPECT_TRUE(d->download_when_found());
         u->UserCheckBegan();
         // Not shown as checking.
         EXPECT_EQ(ShellUpdate::Get()->status().state, 5);
         // The remembered wish answers with Install, so no reply is left to keep.
         u->UpdateFound("2.0.0", kSize);
         EXPECT_FALSE(d->has_cancel_check());
       },
       5,
       {kInstall},
       {},
       false,
       false},
      {"already downloaded, nothing asked",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         // Without an install wish the reply is dismissed at once, and the model still ends up
         // ready.
         u->UpdateFound("2.0.0", kSize, APCUserUpdateStageReadyToInstall);
       },
       7,
       {kDismiss},
       {},
       false,
       false},
      {"nothing found",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         u->UserCheckBegan();
         u->UpdateNotFound();
       },
       2,
       {},
       {"acknowledged"},
       false,
       false},
      {"download, progress, unpacking, ready",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver* d) {
         u->UpdateFound("2.0.0", kSize);
         ShellUpdate::Get()->Download();
         u->DownloadStarted();
         u->ExpectedLength(kSize);
         u->Received(kSize / 4);
         u->Received(kSize / 4);
         // Two quarters of 100,000,000 bytes add up to 50,000,000.
         EXPECT_EQ(ShellUpdate::Get()->status().received_bytes,
                   static_cast<int64_t>(kSize / 2));
         EXPECT_EQ(ShellUpdate::Get()->status().expected_bytes,
                   static_cast<int64_t>(kSize));
         u->Extracting();
         EXPECT_FALSE(d->has_cancel_download());
         // The choices hold only the answer to the found update; the reply for the installation is
         // still kept.
         u->ReadyToInstall();
       },
       7,
       {kInstall},
       {},
       false,
       true},
      {"cancel while downloading",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver* d) {
         u->DownloadStarted();
         ShellUpdate::Get()->CancelDownload();
         // The first call took the closure, so the second does nothing and the block is recorded
         // once.
         ShellUpdate::Get()->CancelDownload();
         u->Dismissed();
       },
       0,
       {},
       {"cancel download"},
       false,
       false},
      {"data before the download start",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         u->Received(10);
         // 10 plus UINT64_MAX would wrap round to 9. The driver stops at UINT64_MAX instead and
         // reports INT64_MAX to the model.
         u->Received(UINT64_MAX);
         EXPECT_EQ(ShellUpdate::Get()->status().received_bytes, INT64_MAX);
       },
       5,
       {},
       {},
       false,
       false},
      {"ready without found",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) { u->ReadyToInstall(); },
       7,
       {},
       {},
       false,
       true},
      {"a dismissed installation leaves ready alone",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         u->ReadyToInstall();
         // The driver drops its ready reply here and asks the model to go idle, but the model
         // stays ready.
         u->Dismissed();
       },
       7,
       {},
       {},
       false,
       false},
      {"a background cycle ending returns downloading to idle",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         u->DownloadStarted();
         // The end of a check the user began does not touch the download; the background one after
         // it does.
         u->CycleFinished(APCUpdateCheckUserInitiated);
         EXPECT_EQ(ShellUpdate::Get()->status().state, 5);
         u->CycleFinished(APCUpdateCheckBackground);
       },
       0,
       {},
       {},
       false,
       false},
      {"an aborted cycle with a rejected update",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver*) {
         u->UpdateFound("2.0.0", kSize);
         // Not a rejection, so the state stays at found.
         u->Aborted({2001});
         EXPECT_EQ(ShellUpdate::Get()->status().state, 4);
         // An outer code 1 with 3001 under it: the rejection is found on the second step down the
         // chain. An abort does not clear the driver, so the found reply is still there
         // afterwards.
         u->Aborted({1, 3001});
       },
       9,
       {},
       {},
       true,
       false},
      {"two versions: the last one counts",
       [](FakeAppcastUpdater* u, HalvexUpdaterDriver* d) {
         u->UpdateFound("2.0.0", kSize);
         u->UpdateFound("2.1.0", kSize);
         EXPECT_EQ(d->version(), "2.1.0");
         EXPECT_EQ(ShellUpdate::Get()->status().version, "2.1.0");
       },
       4,
       {},
       {},
       true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    FakeAppcastUpdater* updater = Start();
    ASSERT_TRUE(updater);
    c.script(updater, Driver());
    EXPECT_EQ(State(), c.state);
    // Compares the whole list, so an additional answer fails the row as much as a missing one.
    EXPECT_EQ(updater->choices, c.choices);
    EXPECT_EQ(updater->blocks, c.blocks);
    EXPECT_EQ(Driver()->has_found_reply(), c.found_reply);
    EXPECT_EQ(Driver()->has_ready_reply(), c.ready_reply);
  }
}

// Follows an error through showUpdaterError, where a rejection is looked for first, then a
// postponed installation, then a download error with a known version; the rest are failed checks.
TEST_F(ShellUpdaterMacTest, ErrorsMapOntoStates) {
  // 99 errors with code 7 and the rejection 3001 innermost, 100 in all, so a walk that stops early
  // would miss it.
  std::vector<NSInteger> deep(99, 7);
  deep.push_back(3001);
  // The same depth without a rejection. 2500 is then judged by its range, and with a version known
  // it is a failed download.
  std::vector<NSInteger> deep_outer(100, 2500);
  // The codes run from the outermost error to the innermost. The states here are 0 for a first
  // failed download or a postponed installation, 3 for a failed check and 9 for a rejected update.
  const struct {
    const char* name;
    bool found_first;
    bool downloading;
    std::vector<NSInteger> codes;
    const char* domain;
    int32_t state;
  } cases[] = {
      {"download error after a found update",
       true,
       true,
       {2001},
       APCErrorDomain,
       0},
      {"download error before any update",
       false,
       false,
       {2001},
       APCErrorDomain,
       3},
      {"small code", true, false, {1999}, APCErrorDomain, 3},
      {"postponed while downloading", true, true, {4007}, APCErrorDomain, 0},
      {"postponed with nothing running",
       false,
       false,
       {4007},
       APCErrorDomain,
       0},
      {"rejected under another code",
       true,
       true,
       {2001, 3001},
       APCErrorDomain,
       9},
      {"rejected outer", false, false, {3002}, APCErrorDomain, 9},
      {"rejected 100 deep", true, true, deep, APCErrorDomain, 9},
      {"not rejected in another domain",
       false,
       false,
       {3000},
       "NSURLErrorDomain",
       3},
      {"100 deep without a rejection", true, true, deep_outer, APCErrorDomain,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    FakeAppcastUpdater* updater = Start();
    if (c.found_first) {
      // Gives the driver a version, without which no code counts as a download error.
      updater->UpdateFound("2.0.0", kSize);
      ShellUpdate::Get()->Download();
    }
    if (c.downloading) {
      updater->DownloadStarted();
    }
    updater->Error(c.codes, c.domain);
    // The row with 1999 shows the lower edge: a version is known, but the code is below 2000, so
    // it counts as a failed check.
    EXPECT_EQ(State(), c.state);
    // Acknowledged before the model heard; every pending block is gone.
    EXPECT_EQ(updater->blocks.back(), "acknowledged");
    EXPECT_FALSE(Driver()->has_found_reply());
    // A cancellation left over here would belong to a download that has already ended.
    EXPECT_FALSE(Driver()->has_cancel_download());
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The log names the outermost code, even when a deeper one decided the state.
    EXPECT_NE(
        errors[0].find("Update: Error " + std::to_string(c.codes.front())),
        std::string::npos)
        << errors[0];
  }
}

// The first failure returns the model to idle and leads to one automatic retry; the second ends in
// state 8.
TEST_F(ShellUpdaterMacTest, TheSecondDownloadFailureOfTheRunIsFinal) {
  FakeAppcastUpdater* updater = Start();
  updater->UpdateFound("2.0.0", kSize);
  ShellUpdate::Get()->Download();
  updater->Error({2001});
  EXPECT_EQ(State(), 0);
  // The model retries after 30 s: the driver checks again to download.
  const int checks = updater->checks;
  task_environment_.FastForwardBy(base::Seconds(30));
  EXPECT_EQ(updater->checks, checks + 1);
  // The retry goes through download(). The first reply is used up, so the driver has to check
  // again with the wish set.
  EXPECT_TRUE(Driver()->download_when_found());
  updater->UpdateFound("2.0.0", kSize);
  // The first download's answer, then the retry's.
  EXPECT_EQ(updater->choices, (Choices{kInstall, kInstall}));
  updater->Error({2001});
  EXPECT_EQ(State(), 8);
}

// Both ways of being ready lead to the same quit, but the first answers a reply and the second
// runs the install block.
TEST_F(ShellUpdaterMacTest, InstallTerminatesTwoSecondsAfterTheChoice) {
  const struct {
    const char* name;
    void (*prepare)(FakeAppcastUpdater*);
    Choices choices;
    Blocks blocks;
  } cases[] = {
      {"ready reply",
       [](FakeAppcastUpdater* u) { u->ReadyToInstall(); },
       {kInstall},
       {}},
      {"install on quit",
       [](FakeAppcastUpdater* u) { u->WillInstallOnQuit("2.0.0"); },
       {},
       {"install now"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    FakeAppcastUpdater* updater = Start();
    c.prepare(updater);
    ASSERT_EQ(State(), 7);
    ShellUpdate::Get()->InstallAndRestart();
    EXPECT_EQ(State(), 10);
    EXPECT_EQ(updater->choices, c.choices);
    EXPECT_EQ(updater->blocks, c.blocks);
    // One millisecond short of the delay nothing may have happened; the next step reaches 2000 ms
    // exactly.
    task_environment_.FastForwardBy(base::Milliseconds(1999));
    EXPECT_EQ(NSApp->terminate_count(), 0);
    task_environment_.FastForwardBy(base::Milliseconds(1));
    EXPECT_EQ(NSApp->terminate_count(), 1);
  }
  // The block that installs at once stays for the rest of the run.
  EXPECT_TRUE(Driver()->has_install_now());
}

// Walks the remaining branches of installAndRelaunch() in order: first the check with the install
// wish, then the retry of a termination.
TEST_F(ShellUpdaterMacTest, InstallWithNothingPendingChecksFirst) {
  FakeAppcastUpdater* updater = Start();
  EXPECT_TRUE(Driver()->installAndRelaunch());
  EXPECT_EQ(updater->checks, 1);
  updater->UserCheckBegan();
  // The install wish keeps the check from being shown, so the model is still idle.
  EXPECT_EQ(State(), 0);
  updater->UpdateFound("2.0.0", kSize, APCUserUpdateStageReadyToInstall);
  // The wish turns the answer for a downloaded update from Dismiss into Install and schedules the
  // quit.
  EXPECT_EQ(updater->choices, Choices{kInstall});
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(NSApp->terminate_count(), 1);

  // A termination that failed is retried.
  updater->Installing(/*terminated=*/false);
  // Neither an install block nor a ready reply exists, so the kept retry closure is run, and a new
  // quit is scheduled after it.
  EXPECT_TRUE(Driver()->installAndRelaunch());
  EXPECT_EQ(updater->blocks, Blocks{"retry quit"});
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(NSApp->terminate_count(), 2);
  // A report that the application has terminated hands over nothing to keep; the closure from
  // before stays until clear().
  updater->Installing(/*terminated=*/true);
  Driver()->clear();
  EXPECT_FALSE(Driver()->has_retry_quit());
  EXPECT_EQ(Driver()->version(), "2.0.0");
}

// Either switch, another feed or a user data directory, turns the relaunch off; only the feed
// switch changes the address.
TEST_F(ShellUpdaterMacTest, DelegateAnswers) {
  const struct {
    const char* feed;
    bool user_data_dir;
    const char* answer;
    bool relaunch;
  } cases[] = {
      {nullptr, false, "https://halvex.app/appcast/mac.xml", true},
      {"http://127.0.0.1:9/feed.xml", false, "http://127.0.0.1:9/feed.xml",
       false},
      {nullptr, true, "https://halvex.app/appcast/mac.xml", false},
  };
  FakeAppcastUpdater* updater = Start();
  for (const auto& c : cases) {
    // Ends with the loop body, so the switches of one row do not reach the next.
    ScopedUpdateSwitches switches(c.feed, c.user_data_dir);
    const std::string feed = Driver()->feedURLStringForUpdater(updater);
    // Only an overridden feed is compared with the answer column as a whole; for the product site
    // the path and the scheme are checked.
    if (c.feed) {
      EXPECT_EQ(feed, c.answer);
    } else {
      EXPECT_EQ(GURL(feed).path(), "/appcast/mac.xml");
      EXPECT_TRUE(GURL(feed).SchemeIs("https"));
    }
    EXPECT_EQ(Driver()->updaterShouldRelaunchApplication(updater), c.relaunch);
  }
  EXPECT_TRUE(Driver()->allowedSystemProfileKeysForUpdater(updater).empty());
  EXPECT_FALSE(Driver()->updaterShouldDownloadReleaseNotes(updater));
  // Both start at the opposite of the expected answer, so the checks fail if the reply never runs.
  bool automatic = false;
  bool profile = true;
  Driver()->showUpdatePermissionRequest(base::BindOnce(
      [](bool* a, bool* p, bool automatic_checks, bool send_profile) {
        *a = automatic_checks;
        *p = send_profile;
      },
      &automatic, &profile));
  EXPECT_TRUE(automatic);
  EXPECT_FALSE(profile);
}

TEST_F(ShellUpdaterMacTest, SettingsReadTheUpdater) {
  FakeAppcastUpdater* updater = Start();
  // The updater has no date yet, which has to arrive as a null time and not as the start of 2001.
  EXPECT_TRUE(ShellUpdate::Get()->LastCheckTime().is_null());
  // 2001-01-02 00:00:00 UTC.
  updater->last_check = mac::Make<NSDate>(86400);
  // One day after NSDate's reference date, 978393600 in Unix seconds.
  EXPECT_EQ(ShellUpdate::Get()->LastCheckTime(),
            base::Time::FromSecondsSinceUnixEpoch(978307200 + 86400));
  // Goes through the model and the registered driver to the updater; the reading below takes the
  // same path back.
  ShellUpdate::Get()->SetAutoDownloadEnabled(true);
  EXPECT_TRUE(updater->auto_download);
  EXPECT_TRUE(ShellUpdate::Get()->AutoDownloadEnabled());
}

}  // namespace
}  // namespace halvex
