/*
 * Connects the update framework's callbacks with the ShellUpdate model. StartShellUpdater loads
 * the framework, gives it one HalvexUpdaterDriver as both user driver and delegate, and registers
 * a ShellUpdateDriverMac that forwards the model's requests to it. Callbacks that need a later
 * answer are kept in members until the user acts. When the user asks to download or install and
 * nothing is kept, the driver records the wish and starts a check, and showUpdateFound then
 * fulfils the wish. An error, an empty check or a dismissed installation drops what is kept.
 */
#include "halvex/browser/ui/mac/shell_updater_mac.h"

#include <memory>
#include <utility>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "halvex/browser/window/shell_tips.h"
#include "mac/appkit/ns_application.h"
#include "mac/foundation/dispatch.h"
#include "mac/foundation/ns_bundle.h"
#include "mac/foundation/ns_error.h"
#include "mac/foundation/ns_property_list.h"

namespace halvex {

namespace {

// Counted from the install choice, so the framework has its answer before the application is asked
// to terminate.
constexpr base::TimeDelta kQuitDelay = base::Seconds(2);
constexpr char kFeedPath[] = "/appcast/mac.xml";
// Seconds from the Unix epoch to NSDate's reference date, 2001-01-01.
constexpr double kReferenceDateFromUnixEpoch = 978307200;

// Set before the key and the framework are looked at, so a failed start is not tried again when
// another window opens.
bool g_started = false;

ShellUpdate* Model() {
  return ShellUpdate::Get();
}

// Whether the error or an error under it is the framework's rejection of a
// downloaded update.
bool IsRejectedUpdate(NSError* error) {
  // Walks the whole chain because a rejection can be wrapped: an outer 2001 over an inner 3001
  // counts as rejected. Code and domain must match on the same error.
  for (NSError* e = error; e; e = e->underlyingError()) {
    if (e->domain() == APCErrorDomain &&
        (e->code() == APCValidationError || e->code() == APCSignatureError ||
         e->code() == APCArchiveError)) {
      return true;
    }
  }
  return false;
}

// Accepts null, since a bundle that cannot be created leaves no error behind to describe.
std::string Description(NSError* error) {
  return error ? error->localizedDescription() : std::string();
}

// Empties the member before the caller runs the callback. A callback that calls back into the
// driver then finds the slot free, and no reply can be run twice.
template <typename Callback>
Callback Take(Callback& callback) {
  return std::exchange(callback, Callback());
}

}  // namespace

HalvexUpdaterDriver::HalvexUpdaterDriver() = default;
HalvexUpdaterDriver::~HalvexUpdaterDriver() = default;

void HalvexUpdaterDriver::checkNow() {
  if (updater_) {
    updater_->checkForUpdates();
  }
}

// Answers the kept reply if there is one. Otherwise the wish outlives this call and
// showUpdateFound answers the next found update with Install by itself.
void HalvexUpdaterDriver::download() {
  if (found_reply_) {
    Take(found_reply_).Run(APCUserUpdateChoiceInstall);
    return;
  }
  download_when_found_ = true;
  checkNow();
}

void HalvexUpdaterDriver::cancelDownload() {
  if (cancel_download_) {
    Take(cancel_download_).Run();
  }
}

// Uses up the reply, so a later download() has to go through a new check.
void HalvexUpdaterDriver::dismiss() {
  if (found_reply_) {
    Take(found_reply_).Run(APCUserUpdateChoiceDismiss);
  }
}

// Tries the most direct way first: the framework's own install block, then the ready reply, then
// another try at a termination that did not happen. With none of them it checks again, and the
// quit is scheduled once showUpdateFound reports a downloaded update.
bool HalvexUpdaterDriver::installAndRelaunch() {
  if (install_now_) {
    // Run without being taken, so the block can serve again; clear() leaves it alone too.
    install_now_.Run();
    quitSoon();
  } else if (ready_reply_) {
    Take(ready_reply_).Run(APCUserUpdateChoiceInstall);
    quitSoon();
  } else if (retry_quit_) {
    retry_quit_.Run();
    quitSoon();
  } else {
    install_when_found_ = true;
    checkNow();
  }
  return true;
}

// The posted block uses nothing of the driver and clear() does not cancel it. Each call schedules
// a termination of its own.
void HalvexUpdaterDriver::quitSoon() {
  dispatch_after(kQuitDelay, dispatch_get_main_queue(),
                 base::BindOnce([] { NSApp->terminate(nullptr); }));
}

void HalvexUpdaterDriver::clear() {
  found_reply_.Reset();
  ready_reply_.Reset();
  retry_quit_.Reset();
  cancel_check_.Reset();
  cancel_download_.Reset();
  download_when_found_ = false;
  install_when_found_ = false;
}

void HalvexUpdaterDriver::showUpdatePermissionRequest(
    base::OnceCallback<void(bool automatic_checks, bool send_profile)> reply) {
  std::move(reply).Run(true, false);
}

void HalvexUpdaterDriver::showUserInitiatedUpdateCheck(
    base::OnceClosure cancellation) {
  cancel_check_ = std::move(cancellation);
  // A check started by download() or installAndRelaunch() is only a means to that wish, so the
  // model keeps the state it had instead of showing a check.
  if (!download_when_found_ && !install_when_found_) {
    Model()->SetChecking();
  }
}

void HalvexUpdaterDriver::showUpdateFound(APCAppcastItem* item,
                                          APCUserUpdateState* state,
                                          APCChoiceReply reply) {
  cancel_check_.Reset();
  version_ = item->displayVersionString();
  // Both wishes are used up here whichever way the update goes; left set, they would also answer a
  // later update nobody asked for.
  const bool download_now = std::exchange(download_when_found_, false);
  const bool install_now = std::exchange(install_when_found_, false);
  if (state->stage() == APCUserUpdateStageReadyToInstall) {
    if (install_now) {
      std::move(reply).Run(APCUserUpdateChoiceInstall);
      quitSoon();
    } else {
      // The update is already downloaded, so no reply is kept. A later installAndRelaunch()
      // without an install block checks again with the install wish set and comes back to the
      // branch above.
      std::move(reply).Run(APCUserUpdateChoiceDismiss);
      Model()->OnReadyToInstall(version_);
    }
    return;
  }
  // Sizes past the int64 range are unknown sizes.
  const int64_t length =
      item->contentLength() > static_cast<uint64_t>(INT64_MAX)
          ? 0
          : static_cast<int64_t>(item->contentLength());
  Model()->OnUpdateFound(version_, length);
  // An install wish counts as a download wish here, because the update still has to be fetched.
  if (download_now || install_now ||
      (updater_ && updater_->automaticallyDownloadsUpdates())) {
    // Reported before the reply runs, so the model is already downloading if the framework calls
    // back from inside it.
    Model()->OnDownloadProgress(0, length);
    std::move(reply).Run(APCUserUpdateChoiceInstall);
    return;
  }
  found_reply_ = std::move(reply);
}

void HalvexUpdaterDriver::showUpdateReleaseNotes(NSData* data) {}

void HalvexUpdaterDriver::showUpdateReleaseNotesFailedToDownload(
    NSError* error) {}

void HalvexUpdaterDriver::showUpdateNotFound(
    NSError* error,
    base::OnceClosure acknowledgement) {
  clear();
  std::move(acknowledgement).Run();
  Model()->OnUpdateNotFound();
}

void HalvexUpdaterDriver::showUpdaterError(NSError* error,
                                           base::OnceClosure acknowledgement) {
  LOG(ERROR) << "Update: " << Description(error);
  // version_ survives clear(), and a version from an earlier callback is what tells a download
  // error from a failed check.
  const bool found = !version_.empty();
  // Cleared before the model hears of the error; clearing afterwards would drop a wish the model
  // sets while it reacts.
  clear();
  std::move(acknowledgement).Run();
  // Comes first because a rejection may sit under an ordinary code such as 2001, which would
  // otherwise count as a failed download.
  if (IsRejectedUpdate(error)) {
    Model()->OnUpdateUnusable(version_);
    return;
  }
  const NSInteger code = error ? error->code() : 0;
  // Has to precede the range test: the postponed code, 4007 in the tests, is also above 2000.
  if (code == APCInstallationPostponedError) {
    Model()->ResetToIdle();
  } else if (code >= 2000 && found) {
    Model()->OnDownloadFailed();
  } else {
    Model()->OnCheckFailed();
  }
}

void HalvexUpdaterDriver::showDownloadInitiated(
    base::OnceClosure cancellation) {
  cancel_download_ = std::move(cancellation);
  // Starts the counters afresh, or a second download would add to the bytes of the first.
  received_ = 0;
  expected_ = 0;
  Model()->OnDownloadProgress(0, 0);
}

void HalvexUpdaterDriver::showDownloadDidReceiveExpectedContentLength(
    uint64_t expected) {
  // Only stored; the model learns of it with the next piece of data.
  expected_ = expected;
}

void HalvexUpdaterDriver::showDownloadDidReceiveDataOfLength(uint64_t length) {
  // Counts past the int64 range stay at its end.
  received_ = length > UINT64_MAX - received_ ? UINT64_MAX : received_ + length;
  const auto clamp = [](uint64_t value) {
    return value > static_cast<uint64_t>(INT64_MAX)
               ? INT64_MAX
               : static_cast<int64_t>(value);
  };
  Model()->OnDownloadProgress(clamp(received_), clamp(expected_));
}

void HalvexUpdaterDriver::showDownloadDidStartExtractingUpdate() {
  // From here on a cancel request finds no closure and does nothing.
  cancel_download_.Reset();
  Model()->OnExtracting();
}

void HalvexUpdaterDriver::showExtractionReceivedProgress(double progress) {}

void HalvexUpdaterDriver::showReadyToInstallAndRelaunch(APCChoiceReply reply) {
  ready_reply_ = std::move(reply);
  Model()->OnReadyToInstall(version_);
}

void HalvexUpdaterDriver::showInstallingUpdate(
    bool application_terminated,
    base::RepeatingClosure retry_terminating_application) {
  if (!application_terminated) {
    // Kept for installAndRelaunch(), which runs it when neither an install block nor a ready reply
    // is there.
    retry_quit_ = std::move(retry_terminating_application);
  }
}

void HalvexUpdaterDriver::showUpdateInstalledAndRelaunched(
    bool relaunched,
    base::OnceClosure acknowledgement) {
  std::move(acknowledgement).Run();
}

void HalvexUpdaterDriver::dismissUpdateInstallation() {
  clear();
  Model()->ResetToIdle();
}

std::string HalvexUpdaterDriver::feedURLStringForUpdater(APCUpdater* updater) {
  const std::string feed = UpdateFeedOverride();
  return feed.empty() ? GetProductSiteUrl(kFeedPath).spec() : feed;
}

// Records the version as soon as the framework knows it, so that a later error or abort can name
// it.
void HalvexUpdaterDriver::updaterDidFindValidUpdate(APCUpdater* updater,
                                                    APCAppcastItem* item) {
  version_ = item->displayVersionString();
}

std::vector<std::string>
HalvexUpdaterDriver::allowedSystemProfileKeysForUpdater(APCUpdater* updater) {
  return {};
}

bool HalvexUpdaterDriver::updaterShouldDownloadReleaseNotes(
    APCUpdater* updater) {
  return false;
}

bool HalvexUpdaterDriver::updaterShouldRelaunchApplication(
    APCUpdater* updater) {
  return ShouldRelaunchAfterUpdate();
}

bool HalvexUpdaterDriver::updaterWillInstallUpdateOnQuit(
    APCUpdater* updater,
    APCAppcastItem* item,
    base::RepeatingClosure immediate_installation) {
  // An install on quit may be announced without showUpdateFound, so the version is taken here as
  // well.
  version_ = item->displayVersionString();
  install_now_ = std::move(immediate_installation);
  Model()->OnReadyToInstall(version_);
  return true;
}

void HalvexUpdaterDriver::updaterDidAbortWithError(APCUpdater* updater,
                                                   NSError* error) {
  // Other aborts leave the model's state untouched. Kept replies are not dropped here either.
  if (IsRejectedUpdate(error)) {
    Model()->OnUpdateUnusable(version_);
  }
}

void HalvexUpdaterDriver::updaterDidFinishUpdateCycle(APCUpdater* updater,
                                                      APCUpdateCheck check,
                                                      NSError* error) {
  // A cycle the user started leaves the state alone: a download in progress stays shown as
  // downloading when it ends.
  if (check != APCUpdateCheckUserInitiated) {
    Model()->ResetToIdle();
  }
}

ShellUpdateDriverMac::ShellUpdateDriverMac(
    mac::Strong<HalvexUpdaterDriver> driver)
    : driver_(std::move(driver)) {}

ShellUpdateDriverMac::~ShellUpdateDriverMac() = default;

void ShellUpdateDriverMac::CheckNow() {
  driver_->checkNow();
}

void ShellUpdateDriverMac::Download() {
  driver_->download();
}

void ShellUpdateDriverMac::CancelDownload() {
  driver_->cancelDownload();
}

void ShellUpdateDriverMac::Dismiss() {
  driver_->dismiss();
}

bool ShellUpdateDriverMac::InstallAndRelaunch() {
  return driver_->installAndRelaunch();
}

bool ShellUpdateDriverMac::AutoDownloadEnabled() {
  APCUpdater* updater = driver_->updater();
  return updater && updater->automaticallyDownloadsUpdates();
}

void ShellUpdateDriverMac::SetAutoDownloadEnabled(bool enabled) {
  if (APCUpdater* updater = driver_->updater()) {
    updater->setAutomaticallyDownloadsUpdates(enabled);
  }
}

// A null time means that there is no updater or that it has no date of a last check.
base::Time ShellUpdateDriverMac::LastCheckTime() {
  APCUpdater* updater = driver_->updater();
  NSDate* date = updater ? updater->lastUpdateCheckDate() : nullptr;
  if (!date) {
    return base::Time();
  }
  // NSDate counts from 2001 and base::Time here from 1970: 86400 becomes 978307200 + 86400 =
  // 978393600.
  return base::Time::FromSecondsSinceUnixEpoch(
      date->timeIntervalSinceReferenceDate() + kReferenceDateFromUnixEpoch);
}

// Every way out after the first line registers something, null on failure, because the model does
// its own start-up work on registration even without a driver.
void StartShellUpdater() {
  if (g_started) {
    return;
  }
  g_started = true;
  ShellUpdate* update = ShellUpdate::Get();

  NSBundle* main_bundle = NSBundle::mainBundle();
  // The cast gives null for a value that is not a string, so a number under this key counts as no
  // key.
  const NSString* key = mac::ObjCCast<NSString>(
      main_bundle->objectForInfoDictionaryKey(kAPCPublicEDKey));
  // A bundle without a key is not an error and logs nothing.
  if (!key || key->UTF8String().empty()) {
    update->RegisterDriver(nullptr);
    return;
  }

  const std::string framework_path =
      base::FilePath(main_bundle->privateFrameworksPath())
          .Append(kAPCFrameworkBundleName)
          .value();
  mac::Strong<NSBundle> framework = NSBundle::bundleWithPath(framework_path);
  mac::Strong<NSError> error;
  if (!framework || !framework->loadAndReturnError(&error)) {
    LOG(ERROR) << "Update: the update framework is missing or cannot be "
                  "loaded: "
               << Description(error.get());
    update->RegisterDriver(nullptr);
    return;
  }

  const auto* updater_class = static_cast<const APCUpdaterClass*>(
      framework->classNamed(kAPCUpdaterClassName));
  if (!updater_class || !updater_class->create) {
    LOG(ERROR) << "Update: the update framework is missing or cannot be "
                  "loaded: it has no updater";
    update->RegisterDriver(nullptr);
    return;
  }
  mac::Strong<HalvexUpdaterDriver> driver = mac::Make<HalvexUpdaterDriver>();
  // The same object is passed twice, as user driver and as delegate.
  driver->setUpdater(updater_class->create(main_bundle, main_bundle,
                                           driver.get(), driver.get()));
  // Started only after setUpdater(), so callbacks made during the start can already reach the
  // updater.
  if (!driver->updater() || !driver->updater()->startUpdater(&error)) {
    LOG(ERROR) << "Update: " << Description(error.get());
    update->RegisterDriver(nullptr);
    return;
  }
  update->RegisterDriver(std::make_unique<ShellUpdateDriverMac>(driver));
}

// Leaves the registered driver in place; ShellUpdate has to be reset separately.
void ResetShellUpdaterForTesting() {
  g_started = false;
}

}  // namespace halvex
