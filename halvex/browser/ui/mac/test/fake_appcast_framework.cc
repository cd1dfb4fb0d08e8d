/*
 * Builds bundles on disk and an updater that can be made from them, then lets a test act as the
 * framework. Installation registers a class whose factory makes a FakeAppcastUpdater, and the
 * newest one becomes reachable through a process-wide pointer. From there each request method
 * calls the driver or the delegate directly, handing over callbacks that write into the updater's
 * own lists. The count of updaters made and the start error are process-wide too, and carry over
 * from one test to the next.
 */
#include "halvex/browser/ui/mac/test/fake_appcast_framework.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"

namespace halvex {

namespace {

constexpr char kExecutable[] = "Appcast";
// Serves both as the name the class is registered under and as the text of the executable file,
// while `kExecutable` is that file's name.
constexpr char kRegisteredExecutable[] = "fake-appcast-framework";

// Not owned; the destructor clears it so that it doesn't dangle.
FakeAppcastUpdater* g_last = nullptr;
int g_made = 0;
// Stays set for later updaters until SetStartError is called with nullopt.
std::optional<std::string> g_start_error;

mac::Strong<APCUpdater> CreateUpdater(NSBundle* host_bundle,
                                      NSBundle* application_bundle,
                                      APCUserDriver* user_driver,
                                      APCUpdaterDelegate* delegate) {
  return mac::Make<FakeAppcastUpdater>(host_bundle, application_bundle,
                                       user_driver, delegate);
}

const APCUpdaterClass kUpdaterClass = {&CreateUpdater};

// `entries` goes in unescaped, so it must already be well-formed plist XML.
std::string Plist(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\"><dict>" +
         entries + "</dict></plist>\n";
}

mac::Strong<NSError> ErrorChain(const std::vector<NSInteger>& codes,
                                const std::string& domain) {
  mac::Strong<NSError> error;
  // Runs from the innermost error outwards, since each error takes its underlying one when it is
  // made. Codes {1, 2} first make error 2 with nothing under it, then error 1 holding error 2. An
  // empty list gives null.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    error = NSError::errorWithDomain(
        domain, *it, "Error " + base::NumberToString(*it), std::move(error));
  }
  return error;
}

}  // namespace

void WriteMainBundle(const base::FilePath& bundle,
                     const char* public_key,
                     const std::string* info_plist) {
  const base::FilePath contents = bundle.Append("Contents");
  CHECK(base::CreateDirectory(contents));
  std::string entries =
      "<key>CFBundleIdentifier</key><string>org.halvex.test</string>";
  if (public_key) {
    entries += std::string("<key>") + kAPCPublicEDKey + "</key><string>" +
               public_key + "</string>";
  }
  // A given `info_plist` replaces the whole text, so `public_key` then has no effect, and a
  // malformed plist can be written on purpose.
  CHECK(base::WriteFile(contents.Append("Info.plist"),
                        info_plist ? *info_plist : Plist(entries)));
}

void InstallFakeAppcastFramework(const base::FilePath& bundle, bool loadable) {
  // Done even when `loadable` is false; the two cases differ only in the text of the executable
  // file written below.
  mac::RegisterBundleExecutable(kRegisteredExecutable,
                                {{kAPCUpdaterClassName, &kUpdaterClass}});
  const base::FilePath framework = bundle.Append("Contents")
                                       .Append("Frameworks")
                                       .Append(kAPCFrameworkBundleName);
  CHECK(base::CreateDirectory(framework));
  CHECK(base::WriteFile(
      framework.Append("Info.plist"),
      Plist(std::string("<key>CFBundleExecutable</key><string>") + kExecutable +
            "</string>")));
  // The file holds plain text, not machine code: it has to match the name registered above for the
  // class to be found.
  CHECK(base::WriteFile(framework.Append(kExecutable),
                        loadable ? kRegisteredExecutable : "not-registered"));
}

// static
FakeAppcastUpdater* FakeAppcastUpdater::last() {
  return g_last;
}

// static
int FakeAppcastUpdater::made_count() {
  return g_made;
}

// static
void FakeAppcastUpdater::SetStartError(std::optional<std::string> description) {
  g_start_error = std::move(description);
}

FakeAppcastUpdater::FakeAppcastUpdater(NSBundle* host_bundle,
                                       NSBundle* application_bundle,
                                       APCUserDriver* user_driver,
                                       APCUpdaterDelegate* delegate)
    : host_bundle_(host_bundle),
      application_bundle_(application_bundle),
      user_driver_(user_driver),
      delegate_(delegate) {
  g_last = this;
  ++g_made;
}

FakeAppcastUpdater::~FakeAppcastUpdater() {
  // With two updaters alive, destroying the older one must leave the pointer at the newer. If the
  // newer goes first, the pointer becomes null and doesn't fall back to the older.
  if (g_last == this) {
    g_last = nullptr;
  }
}

// `error` is written only on failure and must not be null then; on success it is left untouched.
bool FakeAppcastUpdater::startUpdater(mac::Strong<NSError>* error) {
  if (!g_start_error) {
    return true;
  }
  *error = NSError::errorWithDomain(APCErrorDomain, 1, *g_start_error);
  return false;
}

// The callback holds a bare pointer to `choices`, so it must not run after this updater is
// destroyed. The same holds for the two block makers below, which point to `blocks`.
APCChoiceReply FakeAppcastUpdater::Reply() {
  return base::BindOnce(
      [](std::vector<APCUserUpdateChoice>* choices,
         APCUserUpdateChoice choice) { choices->push_back(choice); },
      &choices);
}

base::OnceClosure FakeAppcastUpdater::Block(const std::string& name) {
  return base::BindOnce(
      [](std::vector<std::string>* blocks, const std::string& name) {
        blocks->push_back(name);
      },
      &blocks, name);
}

// Unlike Block, the result may run many times, and each run adds `name` once more.
base::RepeatingClosure FakeAppcastUpdater::RepeatingBlock(
    const std::string& name) {
  return base::BindRepeating(
      [](std::vector<std::string>* blocks, const std::string& name) {
        blocks->push_back(name);
      },
      &blocks, name);
}

void FakeAppcastUpdater::UpdateFound(const std::string& version,
                                     uint64_t length,
                                     APCUserUpdateStage stage) {
  mac::Strong<APCAppcastItem> item = mac::Make<APCAppcastItem>(version, length);
  mac::Strong<APCUserUpdateState> state =
      mac::Make<APCUserUpdateState>(stage, false);
  // The delegate hears of the item before the driver is asked to show it. Both get bare pointers
  // to objects that these local references hold, so a receiver that keeps one past the call needs
  // a reference of its own.
  delegate_->updaterDidFindValidUpdate(this, item.get());
  user_driver_->showUpdateFound(item.get(), state.get(), Reply());
}

void FakeAppcastUpdater::UserCheckBegan() {
  user_driver_->showUserInitiatedUpdateCheck(Block("cancel check"));
}

void FakeAppcastUpdater::UpdateNotFound() {
  user_driver_->showUpdateNotFound(nullptr, Block("acknowledged"));
}

void FakeAppcastUpdater::Error(const std::vector<NSInteger>& codes,
                               const std::string& domain) {
  // Empty `codes` reach the driver as a null error.
  mac::Strong<NSError> error = ErrorChain(codes, domain);
  user_driver_->showUpdaterError(error.get(), Block("acknowledged"));
}

void FakeAppcastUpdater::DownloadStarted() {
  user_driver_->showDownloadInitiated(Block("cancel download"));
}

void FakeAppcastUpdater::ExpectedLength(uint64_t length) {
  user_driver_->showDownloadDidReceiveExpectedContentLength(length);
}

void FakeAppcastUpdater::Received(uint64_t length) {
  user_driver_->showDownloadDidReceiveDataOfLength(length);
}

void FakeAppcastUpdater::Extracting() {
  user_driver_->showDownloadDidStartExtractingUpdate();
  // One fixed step at half progress; no completed extraction is reported.
  user_driver_->showExtractionReceivedProgress(0.5);
}

void FakeAppcastUpdater::ReadyToInstall() {
  user_driver_->showReadyToInstallAndRelaunch(Reply());
}

void FakeAppcastUpdater::Installing(bool terminated) {
  user_driver_->showInstallingUpdate(terminated, RepeatingBlock("retry quit"));
}

void FakeAppcastUpdater::WillInstallOnQuit(const std::string& version) {
  mac::Strong<APCAppcastItem> item = mac::Make<APCAppcastItem>(version, 0);
  // The CHECK requires the delegate to accept the deferred installation; a false answer ends the
  // test process. The "install now" block is recorded only if the delegate runs it.
  CHECK(delegate_->updaterWillInstallUpdateOnQuit(
      this, item.get(), RepeatingBlock("install now")));
}

void FakeAppcastUpdater::Dismissed() {
  user_driver_->dismissUpdateInstallation();
}

void FakeAppcastUpdater::CycleFinished(APCUpdateCheck check) {
  // The cycle is always reported as ending without an error, whatever was played before.
  delegate_->updaterDidFinishUpdateCycle(this, check, nullptr);
}

// Goes to the delegate alone, whereas Error goes to the driver alone; a test of a full failure
// plays both.
void FakeAppcastUpdater::Aborted(const std::vector<NSInteger>& codes) {
  mac::Strong<NSError> error = ErrorChain(codes, APCErrorDomain);
  delegate_->updaterDidAbortWithError(this, error.get());
}

}  // namespace halvex
