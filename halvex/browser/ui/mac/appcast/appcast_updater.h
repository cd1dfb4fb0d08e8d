// The interface of the appcast update framework that the application bundle
// carries in its private Frameworks folder as "Appcast.framework" and that
// is loaded at run time: the updater class, the user-driver and delegate
// protocols, and the framework's values. Nothing of the framework is linked
// in; its class comes from the loaded bundle by name.
#ifndef HALVEX_BROWSER_UI_MAC_APPCAST_APPCAST_UPDATER_H_
#define HALVEX_BROWSER_UI_MAC_APPCAST_APPCAST_UPDATER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mac/foundation/ns_bundle.h"
#include "mac/foundation/ns_error.h"
#include "mac/foundation/ns_object.h"
#include "mac/foundation/ns_property_list.h"

// The framework's bundle in the private Frameworks folder, and its updater
// class.
inline constexpr char kAPCFrameworkBundleName[] = "Appcast.framework";
inline constexpr char kAPCUpdaterClassName[] = "APCUpdater";
// The Info.plist key of the public key that update archives are signed
// with; without it the framework cannot verify updates.
inline constexpr char kAPCPublicEDKey[] = "APCPublicEDKey";

inline constexpr char APCErrorDomain[] = "APCAppcastErrorDomain";

// Codes of APCErrorDomain.
enum : NSInteger {
  // From this value up: failures of downloading an update.
  APCDownloadError = 2001,
  // A downloaded update that did not pass the framework's checks.
  APCValidationError = 3000,
  APCSignatureError = 3001,
  APCArchiveError = 3002,
  // The installation was put off.
  APCInstallationPostponedError = 4007,
};

// A reply's answer to an update-found or ready-to-install request.
enum APCUserUpdateChoice : NSInteger {
  APCUserUpdateChoiceSkip = 0,
  APCUserUpdateChoiceInstall = 1,
  APCUserUpdateChoiceDismiss = 2,
};

enum APCUserUpdateStage : NSInteger {
  APCUserUpdateStageNotDownloaded = 0,
  APCUserUpdateStageDownloading = 1,
  // Downloaded and waiting to be installed.
  APCUserUpdateStageReadyToInstall = 2,
};

enum APCUpdateCheck : NSInteger {
  APCUpdateCheckUserInitiated = 0,
  APCUpdateCheckBackground = 1,
  APCUpdateCheckInformationOnly = 2,
};

// An update of the appcast feed.
class APCAppcastItem : public NSObject {
 public:
  APCAppcastItem(std::string display_version, uint64_t content_length)
      : display_version_(std::move(display_version)),
        content_length_(content_length) {}
  const std::string& displayVersionString() const { return display_version_; }
  uint64_t contentLength() const { return content_length_; }

 private:
  const std::string display_version_;
  const uint64_t content_length_;
};

class APCUserUpdateState : public NSObject {
 public:
  APCUserUpdateState(APCUserUpdateStage stage, bool user_initiated)
      : stage_(stage), user_initiated_(user_initiated) {}
  APCUserUpdateStage stage() const { return stage_; }
  bool userInitiated() const { return user_initiated_; }

 private:
  const APCUserUpdateStage stage_;
  const bool user_initiated_;
};

class APCUpdater;

using APCChoiceReply = base::OnceCallback<void(APCUserUpdateChoice)>;

// What the framework asks the application to show of each step of an update
// and what it asks the user. Called on the main thread.
class APCUserDriver {
 public:
  virtual ~APCUserDriver() = default;
  virtual void showUpdatePermissionRequest(
      base::OnceCallback<void(bool automatic_checks, bool send_profile)>
          reply) = 0;
  virtual void showUserInitiatedUpdateCheck(base::OnceClosure cancellation) = 0;
  virtual void showUpdateFound(APCAppcastItem* item,
                               APCUserUpdateState* state,
                               APCChoiceReply reply) = 0;
  virtual void showUpdateReleaseNotes(NSData* data) = 0;
  virtual void showUpdateReleaseNotesFailedToDownload(NSError* error) = 0;
  virtual void showUpdateNotFound(NSError* error,
                                  base::OnceClosure acknowledgement) = 0;
  virtual void showUpdaterError(NSError* error,
                                base::OnceClosure acknowledgement) = 0;
  virtual void showDownloadInitiated(base::OnceClosure cancellation) = 0;
  virtual void showDownloadDidReceiveExpectedContentLength(
      uint64_t expected) = 0;
  virtual void showDownloadDidReceiveDataOfLength(uint64_t length) = 0;
  virtual void showDownloadDidStartExtractingUpdate() = 0;
  virtual void showExtractionReceivedProgress(double progress) = 0;
  virtual void showReadyToInstallAndRelaunch(APCChoiceReply reply) = 0;
  virtual void showInstallingUpdate(
      bool application_terminated,
      base::RepeatingClosure retry_terminating_application) = 0;
  virtual void showUpdateInstalledAndRelaunched(
      bool relaunched,
      base::OnceClosure acknowledgement) = 0;
  virtual void dismissUpdateInstallation() = 0;
};

// What the framework asks the application for. Called on the main thread.
class APCUpdaterDelegate {
 public:
  virtual ~APCUpdaterDelegate() = default;
  virtual std::string feedURLStringForUpdater(APCUpdater* updater) = 0;
  virtual void updaterDidFindValidUpdate(APCUpdater* updater,
                                         APCAppcastItem* item) = 0;
  virtual std::vector<std::string> allowedSystemProfileKeysForUpdater(
      APCUpdater* updater) = 0;
  virtual bool updaterShouldDownloadReleaseNotes(APCUpdater* updater) = 0;
  virtual bool updaterShouldRelaunchApplication(APCUpdater* updater) = 0;
  virtual bool updaterWillInstallUpdateOnQuit(
      APCUpdater* updater,
      APCAppcastItem* item,
      base::RepeatingClosure immediate_installation) = 0;
  virtual void updaterDidAbortWithError(APCUpdater* updater,
                                        NSError* error) = 0;
  virtual void updaterDidFinishUpdateCycle(APCUpdater* updater,
                                           APCUpdateCheck check,
                                           NSError* error) = 0;
};

// The framework's updater. It keeps its user driver and delegate unowned.
class APCUpdater : public NSObject {
 public:
  // Starts the update cycle; false with `*error` set when it cannot.
  virtual bool startUpdater(mac::Strong<NSError>* error) = 0;
  // A user-initiated check.
  virtual void checkForUpdates() = 0;
  virtual bool automaticallyDownloadsUpdates() const = 0;
  virtual void setAutomaticallyDownloadsUpdates(bool automatic) = 0;
  // Null before the first check.
  virtual NSDate* lastUpdateCheckDate() const = 0;
};

// The updater class, as the loaded bundle's classNamed gives it.
struct APCUpdaterClass {
  // initWithHostBundle:applicationBundle:userDriver:delegate:
  mac::Strong<APCUpdater> (*create)(NSBundle* host_bundle,
                                    NSBundle* application_bundle,
                                    APCUserDriver* user_driver,
                                    APCUpdaterDelegate* delegate);
};

#endif  // HALVEX_BROWSER_UI_MAC_APPCAST_APPCAST_UPDATER_H_
