// The macOS driver of the update model: it loads the appcast update
// framework from the bundle's private Frameworks folder once, serves the
// framework as its user driver and updater delegate, turns every request
// into a report to ShellUpdate, and answers the kept replies when the user
// acts through the notices or the settings page.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_UPDATER_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_UPDATER_MAC_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/appcast/appcast_updater.h"
#include "halvex/browser/update/shell_update.h"
#include "mac/foundation/ns_object.h"

namespace halvex {

class HalvexUpdaterDriver : public NSObject,
                            public APCUserDriver,
                            public APCUpdaterDelegate {
 public:
  HalvexUpdaterDriver();
  ~HalvexUpdaterDriver() override;

  APCUpdater* updater() const { return updater_.get(); }
  void setUpdater(mac::Strong<APCUpdater> updater) {
    updater_ = std::move(updater);
  }

  // What ShellUpdateDriverMac forwards.
  void checkNow();
  void download();
  void cancelDownload();
  void dismiss();
  // YES in every case.
  bool installAndRelaunch();
  // Terminates the application 2 s from now.
  void quitSoon();
  // Drops every pending reply and cancellation and both wishes; installNow
  // and the version stay.
  void clear();

  // APCUserDriver:
  void showUpdatePermissionRequest(
      base::OnceCallback<void(bool automatic_checks, bool send_profile)> reply)
      override;
  void showUserInitiatedUpdateCheck(base::OnceClosure cancellation) override;
  void showUpdateFound(APCAppcastItem* item,
                       APCUserUpdateState* state,
                       APCChoiceReply reply) override;
  void showUpdateReleaseNotes(NSData* data) override;
  void showUpdateReleaseNotesFailedToDownload(NSError* error) override;
  void showUpdateNotFound(NSError* error,
                          base::OnceClosure acknowledgement) override;
  void showUpdaterError(NSError* error,
                        base::OnceClosure acknowledgement) override;
  void showDownloadInitiated(base::OnceClosure cancellation) override;
  void showDownloadDidReceiveExpectedContentLength(uint64_t expected) override;
  void showDownloadDidReceiveDataOfLength(uint64_t length) override;
  void showDownloadDidStartExtractingUpdate() override;
  void showExtractionReceivedProgress(double progress) override;
  void showReadyToInstallAndRelaunch(APCChoiceReply reply) override;
  void showInstallingUpdate(
      bool application_terminated,
      base::RepeatingClosure retry_terminating_application) override;
  void showUpdateInstalledAndRelaunched(
      bool relaunched,
      base::OnceClosure acknowledgement) override;
  void dismissUpdateInstallation() override;

  // APCUpdaterDelegate:
  std::string feedURLStringForUpdater(APCUpdater* updater) override;
  void updaterDidFindValidUpdate(APCUpdater* updater,
                                 APCAppcastItem* item) override;
  std::vector<std::string> allowedSystemProfileKeysForUpdater(
      APCUpdater* updater) override;
  bool updaterShouldDownloadReleaseNotes(APCUpdater* updater) override;
  bool updaterShouldRelaunchApplication(APCUpdater* updater) override;
  bool updaterWillInstallUpdateOnQuit(
      APCUpdater* updater,
      APCAppcastItem* item,
      base::RepeatingClosure immediate_installation) override;
  void updaterDidAbortWithError(APCUpdater* updater, NSError* error) override;
  void updaterDidFinishUpdateCycle(APCUpdater* updater,
                                   APCUpdateCheck check,
                                   NSError* error) override;

  // What a test reads of the driver's state.
  bool has_found_reply() const { return !!found_reply_; }
  bool has_ready_reply() const { return !!ready_reply_; }
  bool has_retry_quit() const { return !!retry_quit_; }
  bool has_cancel_check() const { return !!cancel_check_; }
  bool has_cancel_download() const { return !!cancel_download_; }
  bool has_install_now() const { return !!install_now_; }
  const std::string& version() const { return version_; }
  bool download_when_found() const { return download_when_found_; }
  bool install_when_found() const { return install_when_found_; }

 private:
  mac::Strong<APCUpdater> updater_;
  APCChoiceReply found_reply_;
  APCChoiceReply ready_reply_;
  base::RepeatingClosure retry_quit_;
  base::OnceClosure cancel_check_;
  base::OnceClosure cancel_download_;
  base::RepeatingClosure install_now_;
  std::string version_;
  uint64_t received_ = 0;
  uint64_t expected_ = 0;
  bool download_when_found_ = false;
  bool install_when_found_ = false;
};

// ShellUpdateDriver over a HalvexUpdaterDriver.
class ShellUpdateDriverMac : public ShellUpdateDriver {
 public:
  explicit ShellUpdateDriverMac(mac::Strong<HalvexUpdaterDriver> driver);
  ~ShellUpdateDriverMac() override;

  void CheckNow() override;
  void Download() override;
  void CancelDownload() override;
  void Dismiss() override;
  bool InstallAndRelaunch() override;
  bool AutoDownloadEnabled() override;
  void SetAutoDownloadEnabled(bool enabled) override;
  base::Time LastCheckTime() override;

  HalvexUpdaterDriver* driver() const { return driver_.get(); }

 private:
  mac::Strong<HalvexUpdaterDriver> driver_;
};

// Loads and starts the update framework once per process and registers the
// driver with ShellUpdate (null without a signing key, a loadable framework
// or a started updater); every shell window's native widget calls it.
void StartShellUpdater();

// Lets the next StartShellUpdater act again.
void ResetShellUpdaterForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_UPDATER_MAC_H_
