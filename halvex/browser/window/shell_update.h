// The process-wide state of the application update that every main shell
// window shows as its update notices: the status the update framework
// reports, the first-run-after-an-update flag, the observers, and the
// actions of the notices' buttons, which the framework carries out.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_UPDATE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_UPDATE_H_

#include <cstdint>
#include <string>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "url/gurl.h"

namespace halvex {

struct ShellUpdateStatus {
  // 0 idle, 1 checking, 2 up to date, 3 check failed, 4 available,
  // 5 downloading, 6 extracting, 7 ready to install, 8 download failed,
  // 9 update unusable, 10 installing.
  int32_t state = 0;
  std::string version;
  int64_t expected_bytes = 0;
  int64_t received_bytes = 0;
  int32_t seconds_left = 0;
  // The user chose "Later" for this update.
  bool dismissed = false;
  // A restart was asked for while downloads ran or a page played sound.
  bool waiting_for_downloads = false;
  int32_t downloads_in_progress = 0;
  // The restart waits until the downloads end.
  bool restart_pending = false;

  friend bool operator==(const ShellUpdateStatus&,
                         const ShellUpdateStatus&) = default;
};

class ShellUpdateObserver : public base::CheckedObserver {
 public:
  virtual void OnShellUpdateChanged() = 0;
};

class ShellUpdate {
 public:
  // What runs the update: checking, downloading, installing, restarting.
  class Framework {
   public:
    virtual ~Framework() = default;
    virtual void Download() = 0;
    virtual void CancelDownload() = 0;
    virtual void InstallAndRestart() = 0;
    virtual void InstallCancellingDownloads() = 0;
    virtual void RestartAfterDownloads() = 0;
    virtual void CancelRestartAfterDownloads() = 0;
  };

  // The process-wide update state, made on first use.
  static ShellUpdate* Get();

  ShellUpdate();
  ShellUpdate(const ShellUpdate&) = delete;
  ShellUpdate& operator=(const ShellUpdate&) = delete;
  ~ShellUpdate();

  const ShellUpdateStatus& status() const { return status_; }
  bool just_updated() const { return just_updated_; }

  void AddObserver(ShellUpdateObserver* observer);
  void RemoveObserver(ShellUpdateObserver* observer);

  // The framework reports; observers hear of every change.
  void SetFramework(Framework* framework) { framework_ = framework; }
  void SetStatus(const ShellUpdateStatus& status);
  void SetJustUpdated(bool just_updated);

  // The buttons of the update notices. Without a framework the framework's
  // actions are logged and do nothing.
  void Download();
  // Hides the notice of this update: the status is marked dismissed.
  void Later();
  void CancelDownload();
  void InstallAndRestart();
  void InstallCancellingDownloads();
  void RestartAfterDownloads();
  void CancelRestartAfterDownloads();
  void ClearJustUpdated();

 private:
  Framework* RunningFramework(const char* action) const;
  void NotifyChanged();

  ShellUpdateStatus status_;
  bool just_updated_ = false;
  Framework* framework_ = nullptr;
  base::ObserverList<ShellUpdateObserver> observers_;
};

// The release notes of `version` on the product's web site.
GURL ReleaseNotesUrl(const std::string& version);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_UPDATE_H_
