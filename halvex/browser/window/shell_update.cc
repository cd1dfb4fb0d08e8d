/*
 * Holds the update state and tells observers when a setter or Later changes it. Reports come in
 * through SetStatus and SetJustUpdated, while most button actions go out to the framework given to
 * SetFramework. Observers are handed no data and read the new values back through the getters.
 */
#include "halvex/browser/window/shell_update.h"

#include "base/logging.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_tips.h"

namespace halvex {

// static
ShellUpdate* ShellUpdate::Get() {
  // Allocated once and never deleted, so its destructor does not run at process exit.
  static ShellUpdate* const update = new ShellUpdate();
  return update;
}

ShellUpdate::ShellUpdate() = default;
ShellUpdate::~ShellUpdate() = default;

void ShellUpdate::AddObserver(ShellUpdateObserver* observer) {
  observers_.AddObserver(observer);
}

void ShellUpdate::RemoveObserver(ShellUpdateObserver* observer) {
  observers_.RemoveObserver(observer);
}

// Replaces the whole status, dismissed included: a report with that flag false undoes an earlier
// Later.
void ShellUpdate::SetStatus(const ShellUpdateStatus& status) {
  if (status == status_) {
    return;
  }
  status_ = status;
  NotifyChanged();
}

void ShellUpdate::SetJustUpdated(bool just_updated) {
  if (just_updated == just_updated_) {
    return;
  }
  just_updated_ = just_updated;
  NotifyChanged();
}

void ShellUpdate::Download() {
  if (Framework* framework = RunningFramework("download")) {
    framework->Download();
  }
}

void ShellUpdate::Later() {
  if (status_.dismissed) {
    return;
  }
  status_.dismissed = true;
  // ReadyNotice tests this flag before dismissed, so leaving it set would keep the restart
  // question up.
  status_.waiting_for_downloads = false;
  NotifyChanged();
}

void ShellUpdate::CancelDownload() {
  if (Framework* framework = RunningFramework("cancel the download")) {
    framework->CancelDownload();
  }
}

void ShellUpdate::InstallAndRestart() {
  if (Framework* framework = RunningFramework("install")) {
    framework->InstallAndRestart();
  }
}

void ShellUpdate::InstallCancellingDownloads() {
  if (Framework* framework = RunningFramework("install")) {
    framework->InstallCancellingDownloads();
  }
}

void ShellUpdate::RestartAfterDownloads() {
  if (Framework* framework = RunningFramework("restart after downloads")) {
    framework->RestartAfterDownloads();
  }
}

void ShellUpdate::CancelRestartAfterDownloads() {
  if (Framework* framework = RunningFramework("cancel the restart")) {
    framework->CancelRestartAfterDownloads();
  }
}

void ShellUpdate::ClearJustUpdated() {
  SetJustUpdated(false);
}

// Logs and returns null when no framework is set, so callers test the result; `action` completes
// the logged sentence.
ShellUpdate::Framework* ShellUpdate::RunningFramework(
    const char* action) const {
  if (!framework_) {
    LOG(WARNING) << "halvex: no update framework to " << action;
  }
  return framework_;
}

// Called after the new value is stored, so observers reading it back see the change.
void ShellUpdate::NotifyChanged() {
  for (ShellUpdateObserver& observer : observers_) {
    observer.OnShellUpdateChanged();
  }
}

// 2.0.0 gives /en/releases/2.0.0/, or /releases/2.0.0/ in Chinese.
GURL ReleaseNotesUrl(const std::string& version) {
  return GetProductSiteUrl(std::string(IsUiLanguageChinese() ? "" : "/en") +
                           "/releases/" + version + "/");
}

}  // namespace halvex
