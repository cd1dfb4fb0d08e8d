/*
 * Drives ShellUpdate on mock time with a recording driver in place of the platform's framework,
 * and checks the state it reaches, the driver calls it makes and the notices it sends. With the
 * driver registered, a test plays both sides: user operations go in through the model and come out
 * in calls_, while the driver's reports are called on the model directly. The fixture supplies
 * what the model reads from the browser process: local state for the last run's version and
 * profiles for running downloads. Tests that need a fresh model per case call Restart, since a
 * model accepts a driver once and remembers a failed download.
 */
#include "halvex/browser/update/shell_update.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/download/download_core_service.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/download_manager.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/update/test/recording_update_driver.h"
#include "halvex/browser/update/test/update_test_switches.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Calls = std::vector<std::string>;

// Decimal, so that percentages stay round: one percent of 100 * kMegabyte is exactly kMegabyte,
// which the progress tests rely on.
constexpr int64_t kMegabyte = 1000 * 1000;

// The status holds a plain int32_t and the enum is scoped, so the two do not compare without this
// cast.
constexpr int32_t S(ShellUpdateState state) {
  return static_cast<int32_t>(state);
}

using RecordingDriver = RecordingUpdateDriver;

// Counts notices without looking at the status, so that a missing notice and a doubled one both
// show. Tests zero the count after steps that notify by themselves, such as the registration.
class CountingObserver : public ShellUpdateObserver {
 public:
  void OnShellUpdateChanged() override { ++count; }
  int count = 0;
};

class ShellUpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    // Has to come before a driver is registered: RegisterDriver reads and writes
    // kUpdateLastVersion, and a pref cannot be used unregistered.
    RegisterShellUpdatePrefs(local_state_.registry());
    process_->SetLocalState(&local_state_);
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    update_ = std::make_unique<ShellUpdate>();
    update_->AddObserver(&observer_);
  }

  // Undoes SetUp backwards. The observer leaves while the model exists, the model goes before the
  // process services it uses, and the profile manager goes while local state and its folder are
  // still there.
  void TearDown() override {
    update_->RemoveObserver(&observer_);
    update_.reset();
    process_->SetProfileManager(nullptr);
    process_->SetLocalState(nullptr);
  }

  // A new model as a new run would make it, over the same browser process,
  // with no download running.
  void Restart() {
    update_->RemoveObserver(&observer_);
    update_ = std::make_unique<ShellUpdate>();
    update_->AddObserver(&observer_);
    // The registration in an earlier case stored the running version. Without clearing it, the
    // next model would not start like a first run.
    local_state_.ClearPref(prefs::kUpdateLastVersion);
    // A download left over from an earlier case would be counted by InstallAndRestart, which would
    // then ask the user instead of installing.
    CancelDownloadsAllProfiles();
    calls_.clear();
    observer_.count = 0;
  }

  // Registers a recording driver; returns it.
  RecordingDriver* Register() {
    auto driver = std::make_unique<RecordingDriver>(&calls_);
    // Taken before the move, because the model owns the driver afterwards. The pointer is good
    // until Restart or TearDown destroys the model. With a driver already registered it would
    // dangle at once, since the model destroys a second one.
    RecordingDriver* raw = driver.get();
    update_->RegisterDriver(std::move(driver));
    return raw;
  }

  // Brings the model to `state` for version "2.0.0" of 100 MB through the
  // driver's reports and the model's own steps, then forgets the calls and
  // notifications that took.
  void Reach(int32_t state) {
    ShellUpdate& u = *update_;
    // The cases are ShellUpdateState numbers. Reports are accepted from whatever state the model
    // is in, so some paths are shorter than a real cycle: case 7 goes from available to ready with
    // no download between.
    switch (state) {
      case 0:
        break;
      case 1:
        u.SetChecking();
        break;
      case 2:
        u.OnUpdateNotFound();
        break;
      case 3:
        u.OnCheckFailed();
        break;
      case 4:
        u.OnUpdateFound("2.0.0", 100 * kMegabyte);
        break;
      case 5:
        u.OnUpdateFound("2.0.0", 100 * kMegabyte);
        u.OnDownloadProgress(0, 100 * kMegabyte);
        break;
      case 6:
        u.OnUpdateFound("2.0.0", 100 * kMegabyte);
        u.OnDownloadProgress(100 * kMegabyte, 100 * kMegabyte);
        u.OnExtracting();
        break;
      case 7:
        u.OnUpdateFound("2.0.0", 100 * kMegabyte);
        u.OnReadyToInstall("2.0.0");
        break;
      case 8:
        u.OnUpdateFound("2.0.0", 100 * kMegabyte);
        // One failure is not enough: the first returns the model to idle with a retry due, and the
        // second leads to kDownloadFailed.
        u.OnDownloadFailed();
        u.OnDownloadFailed();
        break;
      case 9:
        u.OnUpdateUnusable("2.0.0");
        break;
      case 10:
        // Install acts in kReady alone, so ready has to come first. It stays in kInstalling
        // because the recording driver agrees unless install_answer is set to false.
        u.OnReadyToInstall("2.0.0");
        u.Install();
        break;
    }
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
    // calls and notices uncleared.
    ASSERT_EQ(u.status().state, state);
    calls_.clear();
    observer_.count = 0;
  }

  // StartDownload and Downloads both come through here with the same path, so a download started
  // by one is found by the other.
  Profile* LoadedProfile() {
    return process_->profile_manager()->GetProfile(
        temp_.GetPath().Append("Default"));
  }

  // Starts a download of a loaded profile; returns its id.
  uint32_t StartDownload() {
    return content::DownloadManager::GetForBrowserContext(LoadedProfile())
        ->StartDownload(GURL("https://files.test/big.zip"));
  }

  content::DownloadManager* Downloads() {
    return content::DownloadManager::GetForBrowserContext(LoadedProfile());
  }

  // Declared first, so it is made before and destroyed after everything that posts tasks or sets
  // timers. Mock time moves when a test calls FastForwardBy, which makes the 20 and 30 second
  // waits exact and instant.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  // Declared before update_, because the driver that the model owns writes here through a raw
  // pointer.
  Calls calls_;
  CountingObserver observer_;
  std::unique_ptr<ShellUpdate> update_;
};

// Each user operation and report from each state: the state it leads to
// and whether the driver was called. `to` and `called` are indexed by the
// starting state 0 to 10.
TEST_F(ShellUpdateTest, OperationsFromEveryState) {
  struct Row {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing and get the model as
    // their argument.
    void (*run)(ShellUpdate&);
    int32_t to[11];
    // The driver call expected from each state ('1'), or none ('.').
    const char* called;
    // The name the driver records for a '1'. Rows made of dots alone leave it "", as it is never
    // compared there.
    const char* call;
  };
  // To read a row, take CheckNow from 7: to[7] is 7 and called[7] is '.', so a ready update is not
  // thrown away by a new check. CancelDownload calls the driver from each state but moves none,
  // because the state changes when the driver reports back. ResetToIdle moves 1, 5 and 6 alone,
  // the states of work under way, and leaves results such as 4 or 7 standing.
  const Row rows[] = {
      {"CheckNow",
       [](ShellUpdate& u) { u.CheckNow(); },
       {1, 1, 1, 1, 1, 5, 6, 7, 1, 1, 10},
       "1.111...11.",
       "CheckNow"},
      {"Download",
       [](ShellUpdate& u) { u.Download(); },
       {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
       "11111111111",
       "Download"},
      {"CancelDownload",
       [](ShellUpdate& u) { u.CancelDownload(); },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       "11111111111",
       "CancelDownload"},
      {"Later",
       [](ShellUpdate& u) { u.Later(); },
       {0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 10},
       "....1......",
       "Dismiss"},
      {"Install",
       [](ShellUpdate& u) { u.Install(); },
       {0, 1, 2, 3, 4, 5, 6, 10, 8, 9, 10},
       ".......1...",
       "InstallAndRelaunch"},
      {"InstallAndRestart",
       [](ShellUpdate& u) { u.InstallAndRestart(); },
       {0, 1, 2, 3, 4, 5, 6, 10, 8, 9, 10},
       ".......1...",
       "InstallAndRelaunch"},
      {"InstallCancellingDownloads",
       [](ShellUpdate& u) { u.InstallCancellingDownloads(); },
       {0, 1, 2, 3, 4, 5, 6, 10, 8, 9, 10},
       ".......1...",
       "InstallAndRelaunch"},
      {"ResetToIdle",
       [](ShellUpdate& u) { u.ResetToIdle(); },
       {0, 0, 2, 3, 4, 0, 0, 7, 8, 9, 10},
       "...........",
       ""},
      {"SetChecking",
       [](ShellUpdate& u) { u.SetChecking(); },
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
       "...........",
       ""},
      {"OnUpdateNotFound",
       [](ShellUpdate& u) { u.OnUpdateNotFound(); },
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
       "...........",
       ""},
      {"OnExtracting",
       [](ShellUpdate& u) { u.OnExtracting(); },
       {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
       "...........",
       ""},
      {"OnUpdateUnusable",
       [](ShellUpdate& u) { u.OnUpdateUnusable("2.0.0"); },
       {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
       "...........",
       ""},
  };
  for (const Row& row : rows) {
    // Each of the 12 rows runs from 11 states, with a new model for each pair, so that no
    // dismissal or remembered failure leaks into the next.
    for (int32_t from = 0; from <= 10; ++from) {
      SCOPED_TRACE(std::string(row.name) + " from " + std::to_string(from));
      Restart();
      Register();
      Reach(from);
      // A copy, not a reference: status() refers to the live status, which would compare equal to
      // itself after the operation.
      const ShellUpdateStatus before = update_->status();
      row.run(*update_);
      EXPECT_EQ(update_->status().state, row.to[from]);
      EXPECT_EQ(calls_, row.called[from] == '1' ? Calls{row.call} : Calls());
      // Observers hear exactly of a change.
      EXPECT_EQ(observer_.count, before == update_->status() ? 0 : 1);
    }
  }
}

TEST_F(ShellUpdateTest, WithoutADriverNothingMoves) {
  update_->RegisterDriver(nullptr);
  EXPECT_FALSE(update_->HasDriver());
  EXPECT_FALSE(update_->AutoDownloadEnabled());
  EXPECT_TRUE(update_->LastCheckTime().is_null());
  // Registration notifies even when the driver is null, so the count starts again from here.
  observer_.count = 0;
  update_->CheckNow();
  update_->Download();
  update_->CancelDownload();
  update_->InstallAndRestart();
  update_->InstallCancellingDownloads();
  update_->Install();
  update_->SetAutoDownloadEnabled(true);
  EXPECT_EQ(update_->status(), ShellUpdateStatus());
  EXPECT_EQ(observer_.count, 0);
}

TEST_F(ShellUpdateTest, ASecondDriverIsDestroyedAndTheFirstKept) {
  RecordingDriver* first = Register();
  // Set on the first driver alone, as a mark: the answer true further down shows which driver the
  // model kept.
  first->auto_download = true;
  bool destroyed = false;
  update_->RegisterDriver(
      std::make_unique<RecordingDriver>(&calls_, &destroyed));
  EXPECT_TRUE(destroyed);
  EXPECT_TRUE(update_->AutoDownloadEnabled());
  update_->CheckNow();
  // Both drivers write into the same list, so a single entry also shows that the call was not sent
  // twice.
  EXPECT_EQ(calls_, Calls{"CheckNow"});
}

TEST_F(ShellUpdateTest, JustUpdatedOnlyAfterAnOlderVersion) {
  const struct {
    const char* stored;
    bool just_updated;
  } cases[] = {
      {"", false},    {"x", false},   {"0.0.9", true},   {"0.1.0", false},
      {"0.2", false}, {"0.1", false}, {"0.0.9.9", true}, {"0.1.0.", false},
  };
  for (const auto& c : cases) {
    // The version is compared and stored with a null driver too, so both ways have to give the
    // same result.
    for (bool with_driver : {true, false}) {
      SCOPED_TRACE(std::string(c.stored) + (with_driver ? " driver" : ""));
      Restart();
      local_state_.SetString(prefs::kUpdateLastVersion, c.stored);
      if (with_driver) {
        Register();
      } else {
        update_->RegisterDriver(nullptr);
      }
      EXPECT_EQ(update_->just_updated(), c.just_updated);
      EXPECT_EQ(local_state_.GetString(prefs::kUpdateLastVersion), "0.1.0");
      EXPECT_EQ(observer_.count, 1);
      update_->ClearJustUpdated();
      EXPECT_FALSE(update_->just_updated());
      EXPECT_EQ(observer_.count, 2);
    }
  }
}

TEST_F(ShellUpdateTest, AFoundUpdateStaysPostponedOnlyInTheBackground) {
  // Later holds for one version, and for as long as the user does not ask again. In the first case
  // 2.0.0 is found twice with nothing between and stays dismissed; a check in between or version
  // 2.1.0 brings the notice back.
  const struct {
    const char* name;
    bool checking_between;
    const char* found;
    bool dismissed;
  } cases[] = {
      {"background check, same version", false, "2.0.0", true},
      {"user's check, same version", true, "2.0.0", false},
      {"background check, other version", false, "2.1.0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Register();
    update_->OnUpdateFound("2.0.0", 5);
    update_->Later();
    ASSERT_TRUE(update_->status().dismissed);
    if (c.checking_between) {
      update_->SetChecking();
    }
    update_->OnUpdateFound(c.found, 5);
    EXPECT_EQ(update_->status().state, S(ShellUpdateState::kAvailable));
    EXPECT_EQ(update_->status().dismissed, c.dismissed);
  }
}

TEST_F(ShellUpdateTest, ProgressIsThinnedToWholePercents) {
  Register();
  update_->OnUpdateFound("2.0.0", 100 * kMegabyte);
  update_->Download();
  observer_.count = 0;
  // A report is passed on when its whole percent differs from the stored one. 900,000 of 100 MB is
  // 0.9 percent, still 0, so it is silent; 1,000,000 makes 1 percent and notifies; one byte more
  // is still 1. The rows build on each other, so their order matters.
  const struct {
    int64_t received;
    int64_t expected;
    bool notified;
  } reports[] = {
      {0, 100 * kMegabyte, false},
      {400 * 1000, 100 * kMegabyte, false},
      {900 * 1000, 100 * kMegabyte, false},
      {1 * kMegabyte, 100 * kMegabyte, true},
      {1 * kMegabyte + 1, 100 * kMegabyte, false},
      // A new size is always heard of.
      {1 * kMegabyte + 2, 101 * kMegabyte, true},
      // An unknown size keeps the known one.
      {1 * kMegabyte + 3, 0, false},
      {1 * kMegabyte + 4, -1, false},
      // Reports at the size or past it are not thinned.
      {101 * kMegabyte, 101 * kMegabyte, true},
      {200 * kMegabyte, 101 * kMegabyte, true},
  };
  for (const auto& r : reports) {
    SCOPED_TRACE(r.received);
    const int before = observer_.count;
    update_->OnDownloadProgress(r.received, r.expected);
    EXPECT_EQ(observer_.count - before, r.notified ? 1 : 0);
    // After a thinned report the status may still hold the older byte count, so the bytes are
    // compared for reports that notified.
    if (r.notified) {
      EXPECT_EQ(update_->status().received_bytes, r.received);
    }
  }
  EXPECT_EQ(update_->status().expected_bytes, 101 * kMegabyte);
}

TEST_F(ShellUpdateTest, SecondsLeftFromTheDownloadsStart) {
  Register();
  update_->OnUpdateFound("2.0.0", 100 * kMegabyte);
  update_->Download();
  task_environment_.FastForwardBy(base::Seconds(2));
  update_->OnDownloadProgress(10 * kMegabyte, 100 * kMegabyte);
  // Within the first 2 s there is no estimate.
  EXPECT_EQ(update_->status().seconds_left, 0);
  task_environment_.FastForwardBy(base::Seconds(58));
  update_->OnDownloadProgress(30 * kMegabyte, 100 * kMegabyte);
  // 30 MB in 60 s is 0.5 MB a second, and the 70 MB left take 140 s.
  EXPECT_EQ(update_->status().seconds_left, 140);

  // A download the driver starts by itself is timed from its first report.
  update_->OnUpdateFound("2.1.0", 100 * kMegabyte);
  // The found update above ended the downloading state, so this report begins a new download and
  // restarts the clock. 50 MB in 10 s then leaves 10 s; counted from the first download's start it
  // would be 70.
  update_->OnDownloadProgress(0, 100 * kMegabyte);
  task_environment_.FastForwardBy(base::Seconds(10));
  update_->OnDownloadProgress(50 * kMegabyte, 100 * kMegabyte);
  EXPECT_EQ(update_->status().seconds_left, 10);
}

TEST_F(ShellUpdateTest, SecondsLeftSaturates) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The 7 is the previous estimate, returned when no new one can be made. One byte of 1 GB in 3 s
  // gives 999,999,999 * 3, about 3.0 billion, past the int32_t limit of 2,147,483,647. Just under
  // the limit, 536,870,910 bytes left at 4 s each give 2,147,483,640 exactly. Almost done gives
  // 0.003 s but comes out as 1, since 0 means unknown.
  const struct {
    const char* name;
    double elapsed;
    int64_t received;
    int64_t expected;
    int32_t seconds_left;
  } cases[] = {
      {"1 byte of 1 GB after 3 s", 3, 1, 1000 * kMegabyte, kMax},
      {"infinite time", kInf, 1, 2, kMax},
      {"largest size", 3, 1, kHuge, kMax},
      {"just under the limit", 4, 1, kMax / 4, kMax / 4 * 4 - 4},
      {"almost done", 3, 999, 1000, 1},
      {"nothing received", 3, 0, 1000, 7},
      {"received negative", 3, -1, 1000, 7},
      {"received past the size", 3, 2000, 1000, 7},
      {"unknown size", 3, 10, 0, 7},
      {"in the first 2 s", 2, 1, 1000, 7},
      {"negative infinite time", -kInf, 1, 1000, 7},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), 1, 1000, 7},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EstimateSecondsLeft(c.elapsed, c.received, c.expected, 7),
              c.seconds_left)
        << c.name;
  }

  // Through the model: one percent of a gigabyte after a year.
  Register();
  update_->OnUpdateFound("2.0.0", 1000 * kMegabyte);
  update_->Download();
  task_environment_.FastForwardBy(base::Days(365));
  // One percent, so that the report is not thinned away. The 99 percent left would take 99 *
  // 31,536,000 s, about 3.1 billion, which has to be cut to kMax.
  update_->OnDownloadProgress(10 * kMegabyte, 1000 * kMegabyte);
  EXPECT_EQ(update_->status().seconds_left, kMax);
}

TEST_F(ShellUpdateTest, BadSizesKeepAStatusTheWindowsCanShow) {
  Register();
  // The rows share one model, so each starts from the status the row before left. The fourth gives
  // no size and keeps the kMegabyte of the third. With the int64_t maximum, a percentage computed
  // as received * 100 would overflow.
  const struct {
    int64_t received;
    int64_t expected;
    int64_t want_expected;
  } reports[] = {
      {0, 0, 0},
      {-1, -1, 0},
      {5, kMegabyte, kMegabyte},
      {-1, 0, kMegabyte},
      {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
       std::numeric_limits<int64_t>::max()},
      {1, std::numeric_limits<int64_t>::max(),
       std::numeric_limits<int64_t>::max()},
      {3 * kMegabyte, kMegabyte, kMegabyte},
  };
  for (const auto& r : reports) {
    update_->OnDownloadProgress(r.received, r.expected);
    EXPECT_EQ(update_->status().state, S(ShellUpdateState::kDownloading));
    EXPECT_EQ(update_->status().expected_bytes, r.want_expected);
    EXPECT_GE(update_->status().seconds_left, 0);
  }
}

TEST_F(ShellUpdateTest, TheFirstDownloadFailureRetriesOnceAfter30Seconds) {
  Register();
  update_->OnUpdateFound("2.0.0", 100 * kMegabyte);
  update_->Download();
  calls_.clear();
  update_->OnDownloadFailed();
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kIdle));
  // Idle here is not a bare state: the version stays, because the retry concerns this same update.
  EXPECT_EQ(update_->status().version, "2.0.0");
  task_environment_.FastForwardBy(base::Seconds(29));
  EXPECT_TRUE(calls_.empty());
  // The 30th second. Together with the empty list at 29 s this pins the delay from both sides.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(calls_, Calls{"Download"});
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kDownloading));

  // The second failure waits for the user.
  calls_.clear();
  update_->OnDownloadFailed();
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kDownloadFailed));
  task_environment_.FastForwardBy(base::Minutes(5));
  EXPECT_TRUE(calls_.empty());
  update_->Later();
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kIdle));
  EXPECT_TRUE(update_->status().dismissed);
}

TEST_F(ShellUpdateTest, TheRetryWaitsUnlessSomethingMovedTheState) {
  // The retry looks at the state when its time comes and goes ahead only from idle. A check or a
  // found update has moved the state on by then and owns the cycle; Later in idle leaves the state
  // at 0, so it does not stop the retry.
  const struct {
    const char* name;
    void (*between)(ShellUpdate&);
    int32_t state;
  } cases[] = {
      {"a check", [](ShellUpdate& u) { u.SetChecking(); }, 1},
      {"a found update", [](ShellUpdate& u) { u.OnUpdateFound("2.0.0", 1); },
       4},
      {"Later", [](ShellUpdate& u) { u.Later(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Register();
    update_->OnUpdateFound("2.0.0", 100 * kMegabyte);
    update_->OnDownloadFailed();
    c.between(*update_);
    // Later may call the driver itself in some states, so the list is emptied before the wait and
    // holds just what the 30 s bring.
    calls_.clear();
    task_environment_.FastForwardBy(base::Seconds(30));
    if (c.state == 0) {
      // Idle still: the retry goes ahead.
      EXPECT_EQ(calls_, Calls{"Download"});
    } else {
      EXPECT_TRUE(calls_.empty());
      EXPECT_EQ(update_->status().state, c.state);
    }
  }

  // Nothing runs once the model is gone.
  update_->OnDownloadFailed();
  update_->RemoveObserver(&observer_);
  update_.reset();
  task_environment_.FastForwardBy(base::Seconds(30));
  // TearDown removes the observer through update_, so a model has to be there again.
  update_ = std::make_unique<ShellUpdate>();
  update_->AddObserver(&observer_);
}

TEST_F(ShellUpdateTest, AStalledInstallationFallsBackToReadyAfter20Seconds) {
  RecordingDriver* driver = Register();
  update_->OnReadyToInstall("2.0.0");
  update_->InstallAndRestart();
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kInstalling));
  task_environment_.FastForwardBy(base::Seconds(19));
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kInstalling));
  task_environment_.FastForwardBy(base::Seconds(1));
  // The driver had agreed but the browser is still running. Going back to ready lets the user try
  // again, as the second Install below does.
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kReady));
  EXPECT_TRUE(update_->status().dismissed);

  // A refusal returns to ready at once.
  driver->install_answer = false;
  update_->Install();
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kReady));
  EXPECT_EQ(calls_, (Calls{"InstallAndRelaunch", "InstallAndRelaunch"}));
  // A refused installation must not leave the 20 s watch running, or it would later act on a state
  // it no longer belongs to.
  EXPECT_EQ(task_environment_.GetPendingMainThreadTaskCount(), 0u);
}

TEST_F(ShellUpdateTest, InstallWaitsForDownloadsAndSound) {
  Register();
  update_->OnReadyToInstall("2.0.0");
  const uint32_t id = StartDownload();
  update_->InstallAndRestart();
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kReady));
  EXPECT_TRUE(update_->status().waiting_for_downloads);
  // The count is taken at the moment of the request, for the window's question; the status stays
  // ready while it is asked.
  EXPECT_EQ(update_->status().downloads_in_progress, 1);
  EXPECT_FALSE(update_->status().audio_playing);
  EXPECT_TRUE(calls_.empty());

  // After the downloads: the first tick with none running installs.
  update_->RestartAfterDownloads();
  EXPECT_FALSE(update_->status().waiting_for_downloads);
  EXPECT_TRUE(update_->status().restart_pending);
  // Several polls pass in these 5 s, and each finds the download still running.
  task_environment_.FastForwardBy(base::Seconds(5));
  EXPECT_TRUE(calls_.empty());
  Downloads()->CompleteDownload(id);
  // One second is enough for the next poll after the download completes, so the restart follows
  // without another request.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(calls_, Calls{"InstallAndRelaunch"});
  EXPECT_EQ(update_->status().state, S(ShellUpdateState::kInstalling));
  EXPECT_FALSE(update_->status().restart_pending);
}

TEST_F(ShellUpdateTest, CancellingTheRestartLeavesNoPoll) {
  Register();
  update_->OnReadyToInstall("2.0.0");
  StartDownload();
  update_->InstallAndRestart();
  update_->RestartAfterDownloads();
  update_->CancelRestartAfterDownloads();
  EXPECT_FALSE(update_->status().restart_pending);
  EXPECT_FALSE(update_->status().waiting_for_downloads);
  // A repeating timer left running would always have its next tick pending, so zero tasks shows
  // that the poll has stopped, not just that it does nothing.
  EXPECT_EQ(task_environment_.GetPendingMainThreadTaskCount(), 0u);
  task_environment_.FastForwardBy(base::Minutes(1));
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ShellUpdateTest, DownloadsAreCancelledOnlyForAnInstallation) {
  // Cancelling loses the user's downloads, so it is done just where an installation follows. In 10
  // the installation is already under way and a second call changes nothing.
  const struct {
    int32_t state;
    bool cancelled;
  } cases[] = {{0, false}, {4, false}, {5, false}, {7, true}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Restart();
    Register();
    Reach(c.state);
    // Started after Reach, so the download is new in each case and is looked up by its own id.
    const uint32_t id = StartDownload();
    update_->InstallCancellingDownloads();
    EXPECT_EQ(Downloads()->GetDownload(id)->GetState(),
              c.cancelled ? download::DownloadItem::CANCELLED
                          : download::DownloadItem::IN_PROGRESS);
    EXPECT_EQ(calls_, c.cancelled ? Calls{"InstallAndRelaunch"} : Calls());
  }
}

TEST_F(ShellUpdateTest, ReadyKeepsDismissedOnlyWhenAlreadyReady) {
  Register();
  update_->OnReadyToInstall("2.0.0");
  update_->Later();
  // The driver may report the same readiness again; while the model is already ready this must not
  // undo the user's Later.
  update_->OnReadyToInstall("2.0.0");
  EXPECT_TRUE(update_->status().dismissed);
  // Leaving ready and coming back counts as a new readiness, so the notice may show again.
  update_->OnExtracting();
  update_->OnReadyToInstall("2.0.0");
  EXPECT_FALSE(update_->status().dismissed);
}

TEST_F(ShellUpdateTest, AutoDownloadAndLastCheckComeFromTheDriver) {
  RecordingDriver* driver = Register();
  driver->last_check = base::Time::FromSecondsSinceUnixEpoch(1000);
  EXPECT_EQ(update_->LastCheckTime(), driver->last_check);
  observer_.count = 0;
  update_->SetAutoDownloadEnabled(true);
  EXPECT_TRUE(update_->AutoDownloadEnabled());
  EXPECT_EQ(observer_.count, 1);
  // The flag is recorded as a number. Reading the setting and the last check time above left no
  // entries.
  EXPECT_EQ(calls_, Calls{"SetAutoDownloadEnabled(1)"});
}

// Removes itself, and another observer, while being told.
class RemovingObserver : public ShellUpdateObserver {
 public:
  RemovingObserver(ShellUpdate* update, ShellUpdateObserver* other)
      : update_(update), other_(other) {}
  void OnShellUpdateChanged() override {
    ++count;
    // Removal takes the observer out of the list but does not destroy it, so the next line may
    // still use its members.
    update_->RemoveObserver(this);
    update_->RemoveObserver(other_);
  }
  int count = 0;

 private:
  ShellUpdate* const update_;
  ShellUpdateObserver* const other_;
};

TEST_F(ShellUpdateTest, ObserversMayLeaveWhileTold) {
  Register();
  // Both observers live on the stack and must be out of the list before the test ends. The first
  // notice sees to that, as the remover takes out both.
  CountingObserver later;
  RemovingObserver remover(update_.get(), &later);
  update_->AddObserver(&remover);
  update_->AddObserver(&later);
  update_->SetChecking();
  update_->OnUpdateNotFound();
  // SetChecking reaches the fixture's observer, then the remover, which drops `later` before its
  // turn; OnUpdateNotFound then finds just the fixture's observer. That one counts 3 because the
  // registration notified it too.
  EXPECT_EQ(remover.count, 1);
  EXPECT_EQ(later.count, 0);
  EXPECT_EQ(observer_.count, 3);
}

TEST(ShellUpdateFunctionsTest, SwitchesDecideFeedAndRelaunch) {
  // A feed switch or a custom user-data folder is each enough alone to turn relaunching off;
  // neither needs the other.
  const struct {
    const char* feed;
    bool user_data_dir;
    const char* override_feed;
    bool relaunch;
  } cases[] = {
      {nullptr, false, "", true},
      {"http://127.0.0.1:8080/appcast.xml", false,
       "http://127.0.0.1:8080/appcast.xml", false},
      {nullptr, true, "", false},
      {"", false, "", false},
  };
  for (const auto& c : cases) {
    // Lives for one pass of the loop, so the switches of one case are gone before the next sets
    // its own.
    ScopedUpdateSwitches switches(c.feed, c.user_data_dir);
    EXPECT_EQ(UpdateFeedOverride(), c.override_feed);
    EXPECT_EQ(ShouldRelaunchAfterUpdate(), c.relaunch);
  }
}

TEST(ShellUpdateFunctionsTest, ReleaseNotesNameVersionProductAndSystem) {
  test::ScopedUiLocale ui_locale("en-US");
  const GURL english = ReleaseNotesUrl("2.0.0");
  EXPECT_EQ(english.path(), "/en/releases/2.0.0/");
  // Two versions are in the address: the path names the release asked about, the query the one
  // that is running.
  EXPECT_EQ(english.query(), "v=0.1.0&os=mac");
  ui_locale.Use("zh-CN");
  const GURL chinese = ReleaseNotesUrl("2.0.0");
  // Chinese pages sit at the root of the site, so the path has no language part, while English
  // ones are under /en/.
  EXPECT_EQ(chinese.path(), "/releases/2.0.0/");
  EXPECT_EQ(chinese.query(), "v=0.1.0&os=mac");
}

}  // namespace
}  // namespace halvex
