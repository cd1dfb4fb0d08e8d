// A scripted stand-in of the appcast update framework: tests place its
// bundle at the private Frameworks path of a main bundle they make, and
// then play the framework's requests against the driver and read the
// answers it gave.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_APPCAST_FRAMEWORK_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_APPCAST_FRAMEWORK_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "halvex/browser/ui/mac/appcast/appcast_updater.h"

namespace halvex {

// Writes a main bundle at `bundle`: "Contents/Info.plist" with the signing
// key `public_key` (no key when null; any plist text when `info_plist` is
// given instead).
void WriteMainBundle(const base::FilePath& bundle,
                     const char* public_key,
                     const std::string* info_plist = nullptr);

// Places the fake framework's bundle in `bundle`'s private Frameworks
// folder; `loadable` false writes an executable nothing registered.
void InstallFakeAppcastFramework(const base::FilePath& bundle,
                                 bool loadable = true);

class FakeAppcastUpdater : public APCUpdater {
 public:
  // The updater made last; null before any.
  static FakeAppcastUpdater* last();
  // How many were made in the process.
  static int made_count();
  // An error startUpdater gives from now on; none by default.
  static void SetStartError(std::optional<std::string> description);

  FakeAppcastUpdater(NSBundle* host_bundle,
                     NSBundle* application_bundle,
                     APCUserDriver* user_driver,
                     APCUpdaterDelegate* delegate);
  ~FakeAppcastUpdater() override;

  // APCUpdater:
  bool startUpdater(mac::Strong<NSError>* error) override;
  void checkForUpdates() override { ++checks; }
  bool automaticallyDownloadsUpdates() const override { return auto_download; }
  void setAutomaticallyDownloadsUpdates(bool automatic) override {
    auto_download = automatic;
  }
  NSDate* lastUpdateCheckDate() const override { return last_check.get(); }

  APCUserDriver* user_driver() const { return user_driver_; }
  APCUpdaterDelegate* delegate() const { return delegate_; }
  NSBundle* host_bundle() const { return host_bundle_; }
  NSBundle* application_bundle() const { return application_bundle_; }

  // The choice each reply got, in order.
  std::vector<APCUserUpdateChoice> choices;
  // What cancellation, acknowledgement, retry and installation blocks ran.
  std::vector<std::string> blocks;
  int checks = 0;
  bool auto_download = false;
  mac::Strong<NSDate> last_check;

  // Blocks for the requests, recording into the lists above when they run.
  APCChoiceReply Reply();
  base::OnceClosure Block(const std::string& name);
  base::RepeatingClosure RepeatingBlock(const std::string& name);

  // The framework's requests.
  void UpdateFound(const std::string& version,
                   uint64_t length,
                   APCUserUpdateStage stage = APCUserUpdateStageNotDownloaded);
  void UserCheckBegan();
  void UpdateNotFound();
  // An updater error of `codes`, the first the outer one, each next one the
  // underlying error of the one before, all in `domain`.
  void Error(const std::vector<NSInteger>& codes,
             const std::string& domain = APCErrorDomain);
  void DownloadStarted();
  void ExpectedLength(uint64_t length);
  void Received(uint64_t length);
  void Extracting();
  void ReadyToInstall();
  void Installing(bool terminated);
  void WillInstallOnQuit(const std::string& version);
  void Dismissed();
  void CycleFinished(APCUpdateCheck check);
  void Aborted(const std::vector<NSInteger>& codes);

 private:
  NSBundle* const host_bundle_;
  NSBundle* const application_bundle_;
  APCUserDriver* const user_driver_;
  APCUpdaterDelegate* const delegate_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_APPCAST_FRAMEWORK_H_
