// The process-wide model of the browser's self-update: one status that
// says where the update cycle stands, the user's operations that the shell
// window's notices and the settings page call, and the reports of the
// platform driver that does the work. Without a driver the model stays
// idle.
#ifndef HALVEX_BROWSER_UPDATE_SHELL_UPDATE_H_
#define HALVEX_BROWSER_UPDATE_SHELL_UPDATE_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "url/gurl.h"

namespace halvex {

namespace switches {
// A feed address that replaces the built-in one; the update then installs
// without relaunching.
inline constexpr char kHalvexUpdateFeedForTesting[] =
    "halvex-update-feed-for-testing";
}  // namespace switches

// Stored in ShellUpdateStatus::state as its number; callers compare the
// numbers.
enum class ShellUpdateState : int32_t {
  kIdle = 0,
  kChecking = 1,
  kUpToDate = 2,
  kCheckFailed = 3,
  kAvailable = 4,
  kDownloading = 5,
  kExtracting = 6,
  kReady = 7,
  kDownloadFailed = 8,
  kUnusable = 9,
  kInstalling = 10,
};

struct ShellUpdateStatus {
  // A ShellUpdateState.
  int32_t state = 0;
  // The display version of the update concerned.
  std::string version;
  // The archive's size, 0 while unknown; always before received_bytes.
  int64_t expected_bytes = 0;
  int64_t received_bytes = 0;
  // Estimated seconds until the download completes, 0 while unknown.
  int32_t seconds_left = 0;
  // The user chose "Later" for this update.
  bool dismissed = false;
  // A restart was asked for while downloads ran or a page played sound;
  // the window now asks what to do.
  bool waiting_for_downloads = false;
  // The downloads running at that request.
  int32_t downloads_in_progress = 0;
  // A page of a main window played sound at that request.
  bool audio_playing = false;
  // The restart waits until no download runs any more.
  bool restart_pending = false;

  friend bool operator==(const ShellUpdateStatus&,
                         const ShellUpdateStatus&) = default;
};

// What does the work: the platform's update framework.
class ShellUpdateDriver {
 public:
  virtual ~ShellUpdateDriver() = default;
  virtual void CheckNow() = 0;
  virtual void Download() = 0;
  virtual void CancelDownload() = 0;
  virtual void Dismiss() = 0;
  // True when the installation started or starts once the update is found.
  virtual bool InstallAndRelaunch() = 0;
  virtual bool AutoDownloadEnabled() = 0;
  virtual void SetAutoDownloadEnabled(bool enabled) = 0;
  // Null when it never checked.
  virtual base::Time LastCheckTime() = 0;
};

class ShellUpdateObserver : public base::CheckedObserver {
 public:
  // After every status change, the driver's registration, a change of the
  // automatic download and ClearJustUpdated.
  virtual void OnShellUpdateChanged() = 0;
};

class ShellUpdate {
 public:
  // The single instance, made on first use and never destroyed.
  static ShellUpdate* Get();

  ShellUpdate();
  ShellUpdate(const ShellUpdate&) = delete;
  ShellUpdate& operator=(const ShellUpdate&) = delete;
  ~ShellUpdate();

  // Takes effect once: stores `driver` (which may be null), decides
  // just_updated from the last run's version and stores this one. A later
  // call destroys the driver it is given.
  void RegisterDriver(std::unique_ptr<ShellUpdateDriver> driver);

  void AddObserver(ShellUpdateObserver* observer);
  void RemoveObserver(ShellUpdateObserver* observer);

  const ShellUpdateStatus& status() const { return status_; }
  bool just_updated() const { return just_updated_; }
  bool HasDriver() const { return !!driver_; }
  bool AutoDownloadEnabled() const;
  base::Time LastCheckTime() const;

  // The user's operations.
  void CheckNow();
  void Download();
  void CancelDownload();
  void Later();
  void InstallAndRestart();
  void InstallCancellingDownloads();
  void RestartAfterDownloads();
  void CancelRestartAfterDownloads();
  void SetAutoDownloadEnabled(bool enabled);
  void ClearJustUpdated();
  // Installs and relaunches when the update is ready; else nothing.
  void Install();

  // The driver's reports, on the UI thread.
  void SetChecking();
  void OnUpdateNotFound();
  void OnCheckFailed();
  void OnUpdateFound(const std::string& version, int64_t expected_bytes);
  void OnDownloadProgress(int64_t received, int64_t expected);
  void OnExtracting();
  void OnReadyToInstall(const std::string& version);
  void OnDownloadFailed();
  void OnUpdateUnusable(const std::string& version);
  void ResetToIdle();

  // Puts the process-wide instance back as it was made, the driver
  // destroyed and the pending tasks cancelled; no observer may be left.
  static void ResetForTesting();

 private:
  // Replaces the status and notifies the observers when it differs.
  void SetStatus(const ShellUpdateStatus& status);
  // A status of `state` with every other field zero or empty.
  void SetBareState(int32_t state);
  void NotifyObservers();
  void OnRestartPoll();
  void OnInstallStalled();
  void OnRetryDownload();

  bool registered_ = false;
  std::unique_ptr<ShellUpdateDriver> driver_;
  ShellUpdateStatus status_;
  base::TimeTicks download_start_;
  bool just_updated_ = false;
  bool download_failed_once_ = false;
  base::RepeatingTimer restart_poll_;
  base::ObserverList<ShellUpdateObserver> observers_;
  base::WeakPtrFactory<ShellUpdate> weak_factory_{this};
};

// The feed address of --halvex-update-feed-for-testing, "" when absent.
std::string UpdateFeedOverride();

// False with a test feed or a custom user-data folder.
bool ShouldRelaunchAfterUpdate();

// The release notes of `version` on the product's web site.
GURL ReleaseNotesUrl(const std::string& version);

// The estimated seconds left of a download of `expected` bytes that
// received `received` in `elapsed` seconds, saturated at the int32 range;
// `previous` when no estimate can be made yet.
int32_t EstimateSecondsLeft(double elapsed,
                            int64_t received,
                            int64_t expected,
                            int32_t previous);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UPDATE_SHELL_UPDATE_H_
