/*
 * Keeps the single status of the product's update and moves it from state to state. Commands such
 * as CheckNow and Download set the state and call the driver, whose reports come back through the
 * On... methods. The status changes only in SetStatus, which drops equal values and tells the
 * observers of the rest. A driver has to be registered first: without one, checks, downloads and
 * installations do nothing. Delayed steps hold weak pointers, and the state is tested again when
 * they fire, since it may have moved on meanwhile.
 */
#include "halvex/browser/update/shell_update.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "base/version.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/download/download_core_service.h"
#include "chrome/common/chrome_switches.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

namespace {

// The status holds its state as a number, so the enum's values are converted once, for the
// comparisons and case labels below.
constexpr int32_t State(ShellUpdateState state) {
  return static_cast<int32_t>(state);
}

constexpr int32_t kIdle = State(ShellUpdateState::kIdle);
constexpr int32_t kChecking = State(ShellUpdateState::kChecking);
constexpr int32_t kUpToDate = State(ShellUpdateState::kUpToDate);
constexpr int32_t kCheckFailed = State(ShellUpdateState::kCheckFailed);
constexpr int32_t kAvailable = State(ShellUpdateState::kAvailable);
constexpr int32_t kDownloading = State(ShellUpdateState::kDownloading);
constexpr int32_t kExtracting = State(ShellUpdateState::kExtracting);
constexpr int32_t kReady = State(ShellUpdateState::kReady);
constexpr int32_t kDownloadFailed = State(ShellUpdateState::kDownloadFailed);
constexpr int32_t kUnusable = State(ShellUpdateState::kUnusable);
constexpr int32_t kInstalling = State(ShellUpdateState::kInstalling);

constexpr base::TimeDelta kRestartPollInterval = base::Seconds(2);
// How long an installation the driver has accepted may leave the program running before it counts
// as stalled.
constexpr base::TimeDelta kInstallStallDelay = base::Seconds(20);
constexpr base::TimeDelta kDownloadRetryDelay = base::Seconds(30);

ShellUpdate* g_update = nullptr;

// received × 100 / size in integer division, exact for every int64 pair.
__int128 WholePercent(int64_t received, int64_t size) {
  // Widened before the multiplication, which would leave int64 above about 9.2 × 10^16 bytes.
  // `size` must not be 0; the caller tests that first. For example 1999 of 100000 gives 1.
  return static_cast<__int128>(received) * 100 / size;
}

// Whether `stored` names an older product version than this build's.
bool IsFirstRunAfterUpdate(const std::string& stored) {
  const base::Version last(stored);
  const base::Version current(kProductVersion);
  // Text that is empty or malformed is no valid version and so never counts as an update. Versions
  // compare number by number: 0.9.0 is older than 0.10.0, though as text it would sort after it.
  return last.IsValid() && current.IsValid() && last < current;
}

}  // namespace

// static
ShellUpdate* ShellUpdate::Get() {
  if (!g_update) {
    g_update = new ShellUpdate();
  }
  return g_update;
}

// static
void ShellUpdate::ResetForTesting() {
  if (!g_update) {
    return;
  }
  // An observer still registered would later call RemoveObserver on a deleted object.
  CHECK(g_update->observers_.empty());
  delete g_update;
  g_update = nullptr;
}

ShellUpdate::ShellUpdate() = default;
ShellUpdate::~ShellUpdate() = default;

void ShellUpdate::RegisterDriver(std::unique_ptr<ShellUpdateDriver> driver) {
  // Only the first registration counts, even one with a null driver; a driver passed later is
  // destroyed unused.
  if (registered_) {
    return;
  }
  registered_ = true;
  driver_ = std::move(driver);
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  if (local_state) {
    // The stored version is read before it is overwritten, so the mark holds for one run: the next
    // start finds the current version stored and sees no update.
    just_updated_ = IsFirstRunAfterUpdate(
        local_state->GetString(prefs::kUpdateLastVersion));
    local_state->SetString(prefs::kUpdateLastVersion, kProductVersion);
  }
  NotifyObservers();
}

void ShellUpdate::AddObserver(ShellUpdateObserver* observer) {
  observers_.AddObserver(observer);
}

void ShellUpdate::RemoveObserver(ShellUpdateObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool ShellUpdate::AutoDownloadEnabled() const {
  return driver_ && driver_->AutoDownloadEnabled();
}

base::Time ShellUpdate::LastCheckTime() const {
  return driver_ ? driver_->LastCheckTime() : base::Time();
}

void ShellUpdate::CheckNow() {
  if (!driver_) {
    return;
  }
  // In these states a check is already running, or an update is being fetched, waits to be
  // installed or is being installed. A new check would replace the status with a bare one and lose
  // that.
  switch (status_.state) {
    case kChecking:
    case kDownloading:
    case kExtracting:
    case kReady:
    case kInstalling:
      return;
  }
  // Set before the driver is called, so that a result reported during the call is not overwritten
  // by kChecking.
  SetBareState(kChecking);
  driver_->CheckNow();
}

void ShellUpdate::Download() {
  if (!driver_) {
    return;
  }
  // Starts from a copy, which keeps the version and expected size already known, and resets only
  // what belongs to an earlier attempt.
  ShellUpdateStatus status = status_;
  status.state = kDownloading;
  status.received_bytes = 0;
  status.seconds_left = 0;
  status.dismissed = false;
  SetStatus(status);
  // The clock starts here because OnDownloadProgress will find the state already at kDownloading
  // and leave the start time alone.
  download_start_ = base::TimeTicks::Now();
  driver_->Download();
}

void ShellUpdate::CancelDownload() {
  if (driver_) {
    driver_->CancelDownload();
  }
}

void ShellUpdate::Later() {
  ShellUpdateStatus status = status_;
  status.dismissed = true;
  status.waiting_for_downloads = false;
  // Postponing depends on the state. An available update is also dismissed with the driver, a
  // failed or unusable one goes back to idle, and a ready one stays ready with only its mark
  // changed.
  if (status.state == kAvailable) {
    if (driver_) {
      driver_->Dismiss();
    }
  } else if (status.state == kDownloadFailed || status.state == kUnusable) {
    status.state = kIdle;
  }
  SetStatus(status);
}

void ShellUpdate::InstallAndRestart() {
  const int downloads = InProgressDownloadCountAllProfiles();
  bool audio = false;
  for (ShellWindow* window : ShellWindow::GetMainWindows()) {
    if (window->HasAudibleTab()) {
      audio = true;
      break;
    }
  }
  // The flag is raised for sound alone too; then the count is 0 and `audio_playing` gives the
  // reason. Nothing is installed here: the next step is InstallCancellingDownloads, which gives up
  // the downloads, or RestartAfterDownloads, which waits for them.
  if (downloads > 0 || audio) {
    ShellUpdateStatus status = status_;
    status.downloads_in_progress = downloads;
    status.audio_playing = audio;
    status.waiting_for_downloads = true;
    SetStatus(status);
    return;
  }
  Install();
}

void ShellUpdate::InstallCancellingDownloads() {
  // Downloads are lost only for an installation that goes ahead.
  if (!driver_ || status_.state != kReady) {
    return;
  }
  CancelDownloadsAllProfiles();
  Install();
}

void ShellUpdate::RestartAfterDownloads() {
  ShellUpdateStatus status = status_;
  status.waiting_for_downloads = false;
  status.restart_pending = true;
  SetStatus(status);
  // The first look comes after one interval, so even with no download left the installation starts
  // about two seconds later.
  restart_poll_.Start(FROM_HERE, kRestartPollInterval,
                      base::BindRepeating(&ShellUpdate::OnRestartPoll,
                                          weak_factory_.GetWeakPtr()));
}

void ShellUpdate::CancelRestartAfterDownloads() {
  restart_poll_.Stop();
  ShellUpdateStatus status = status_;
  status.waiting_for_downloads = false;
  status.restart_pending = false;
  SetStatus(status);
}

void ShellUpdate::SetAutoDownloadEnabled(bool enabled) {
  if (!driver_) {
    return;
  }
  driver_->SetAutoDownloadEnabled(enabled);
  NotifyObservers();
}

void ShellUpdate::ClearJustUpdated() {
  just_updated_ = false;
  NotifyObservers();
}

void ShellUpdate::Install() {
  if (!driver_ || status_.state != kReady) {
    return;
  }
  ShellUpdateStatus status = status_;
  status.state = kInstalling;
  status.waiting_for_downloads = false;
  status.restart_pending = false;
  // The state leaves kReady before the driver is called, so another Install in the meantime
  // returns at the test above.
  SetStatus(status);
  if (driver_->InstallAndRelaunch()) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&ShellUpdate::OnInstallStalled,
                       weak_factory_.GetWeakPtr()),
        kInstallStallDelay);
    return;
  }
  // Read again, because observers or the driver may have changed the status since the copy was
  // made.
  status = status_;
  status.state = kReady;
  SetStatus(status);
}

void ShellUpdate::SetChecking() {
  SetBareState(kChecking);
}

void ShellUpdate::OnUpdateNotFound() {
  SetBareState(kUpToDate);
}

void ShellUpdate::OnCheckFailed() {
  SetBareState(kCheckFailed);
}

void ShellUpdate::OnUpdateFound(const std::string& version,
                                int64_t expected_bytes) {
  // Starts from a fresh status, so that byte counts and flags of an earlier update are not carried
  // over.
  ShellUpdateStatus status;
  status.state = kAvailable;
  status.version = version;
  status.expected_bytes = expected_bytes;
  // A background check keeps a postponed update quiet; a check the user
  // asked for shows it again.
  status.dismissed = status_.dismissed && status_.version == version &&
                     status_.state != kChecking;
  SetStatus(status);
}

void ShellUpdate::OnDownloadProgress(int64_t received, int64_t expected) {
  // A reference to the stored status: it shows the old values only until SetStatus replaces them.
  const ShellUpdateStatus& previous = status_;
  ShellUpdateStatus status = previous;
  status.state = kDownloading;
  status.received_bytes = received;
  // A report without a usable size keeps the size known before.
  if (expected >= 1) {
    status.expected_bytes = expected;
  }
  const bool was_downloading = previous.state == kDownloading;
  // A download the driver started by itself is timed from its first report.
  if (!was_downloading) {
    download_start_ = base::TimeTicks::Now();
  }
  const double elapsed =
      (base::TimeTicks::Now() - download_start_).InSecondsF();
  status.seconds_left = EstimateSecondsLeft(
      elapsed, received, status.expected_bytes, status.seconds_left);
  // At most one change per whole percent.
  const int64_t size = status.expected_bytes;
  // With a size of 1000 and 105 bytes stored, a report of 109 is still 10 percent and is dropped.
  // The stored count stays at 105, so 110 gives 11 percent and goes through. The first report, a
  // changed size and a finished download are always passed on to SetStatus.
  if (was_downloading && size > received && size > 0 &&
      previous.expected_bytes == size &&
      WholePercent(received, size) ==
          WholePercent(previous.received_bytes, size)) {
    return;
  }
  SetStatus(status);
}

void ShellUpdate::OnExtracting() {
  ShellUpdateStatus status = status_;
  status.state = kExtracting;
  SetStatus(status);
}

void ShellUpdate::OnReadyToInstall(const std::string& version) {
  ShellUpdateStatus status = status_;
  // Taken from the old state: a repeated report of a ready update keeps its postponement, while
  // the first one clears it.
  status.dismissed = status_.state == kReady && status_.dismissed;
  status.state = kReady;
  status.version = version;
  SetStatus(status);
}

void ShellUpdate::OnDownloadFailed() {
  const bool failed_before = download_failed_once_;
  download_failed_once_ = true;
  ShellUpdateStatus status = status_;
  // The first failure is kept quiet: the state goes back to kIdle and the download is tried again
  // after 30 seconds. A later failure finds the flag set and is shown as kDownloadFailed.
  if (failed_before) {
    status.state = kDownloadFailed;
    status.dismissed = false;
    SetStatus(status);
    return;
  }
  status.state = kIdle;
  SetStatus(status);
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&ShellUpdate::OnRetryDownload, weak_factory_.GetWeakPtr()),
      kDownloadRetryDelay);
}

void ShellUpdate::OnUpdateUnusable(const std::string& version) {
  ShellUpdateStatus status = status_;
  status.state = kUnusable;
  status.version = version;
  status.dismissed = false;
  SetStatus(status);
}

void ShellUpdate::ResetToIdle() {
  // Only work in progress falls back to idle; a result such as kAvailable or kReady is kept.
  if (status_.state != kChecking && status_.state != kDownloading &&
      status_.state != kExtracting) {
    return;
  }
  ShellUpdateStatus status;
  status.version = status_.version;
  SetStatus(status);
}

void ShellUpdate::SetStatus(const ShellUpdateStatus& status) {
  if (status == status_) {
    return;
  }
  status_ = status;
  NotifyObservers();
}

void ShellUpdate::SetBareState(int32_t state) {
  ShellUpdateStatus status;
  status.state = state;
  SetStatus(status);
}

void ShellUpdate::NotifyObservers() {
  for (ShellUpdateObserver& observer : observers_) {
    observer.OnShellUpdateChanged();
  }
}

void ShellUpdate::OnRestartPoll() {
  // Only downloads hold the restart back; sound that is playing does not.
  if (InProgressDownloadCountAllProfiles() > 0) {
    return;
  }
  restart_poll_.Stop();
  Install();
}

void ShellUpdate::OnInstallStalled() {
  if (status_.state != kInstalling) {
    return;
  }
  ShellUpdateStatus status = status_;
  // The program is still running, so the update is offered as ready again and can be installed by
  // another request.
  status.state = kReady;
  status.dismissed = true;
  SetStatus(status);
}

void ShellUpdate::OnRetryDownload() {
  // If a check has begun or an update was found during the delay, the state is no longer kIdle and
  // the retry is dropped.
  if (status_.state == kIdle) {
    Download();
  }
}

std::string UpdateFeedOverride() {
  return base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
      switches::kHalvexUpdateFeedForTesting);
}

bool ShouldRelaunchAfterUpdate() {
  const base::CommandLine* command_line =
      base::CommandLine::ForCurrentProcess();
  return !command_line->HasSwitch(switches::kHalvexUpdateFeedForTesting) &&
         !command_line->HasSwitch(::switches::kUserDataDir);
}

GURL ReleaseNotesUrl(const std::string& version) {
  // The path names the version asked about and the query the running one: for 0.2.0 under a
  // running 0.1.0, outside the Chinese interface, it is /en/releases/0.2.0/?v=0.1.0&os=mac.
  return GetProductSiteUrl(std::string(IsUiLanguageChinese() ? "" : "/en") +
                           "/releases/" + version + "/?v=" + kProductVersion +
                           "&os=mac");
}

int32_t EstimateSecondsLeft(double elapsed,
                            int64_t received,
                            int64_t expected,
                            int32_t previous) {
  // Too early or without a usable size, the previous estimate stands. The negated comparison also
  // catches an elapsed time that is not a number.
  if (received < 1 || !(elapsed > 2.0) || expected <= received) {
    return previous;
  }
  // In doubles: the product overflows 64 bits for large sizes, and an
  // infinite elapsed time stays infinite.
  const double estimate = elapsed * static_cast<double>(expected - received) /
                          static_cast<double>(received);
  // Tested before the cast, which is undefined for a double outside the range of int32_t. For
  // example 10 seconds for 200 of 1000 bytes gives 10 × 800 / 200 = 40.
  if (!(estimate < static_cast<double>(std::numeric_limits<int32_t>::max()))) {
    return std::numeric_limits<int32_t>::max();
  }
  // At least 1 while bytes are missing: 3 seconds for 99 of 100 bytes gives 0.03, which the cast
  // alone would turn into 0.
  return std::max<int32_t>(1, static_cast<int32_t>(estimate));
}

}  // namespace halvex
