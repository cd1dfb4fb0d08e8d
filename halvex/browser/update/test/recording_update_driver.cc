/*
 * Commands append one string each to a list the caller owns, so a test can check their order,
 * while AutoDownloadEnabled and LastCheckTime answer from fields without leaving an entry.
 */
#include "halvex/browser/update/test/recording_update_driver.h"

namespace halvex {

RecordingUpdateDriver::RecordingUpdateDriver(std::vector<std::string>* calls,
                                             bool* destroyed)
    : calls_(calls), destroyed_(destroyed) {}

RecordingUpdateDriver::~RecordingUpdateDriver() {
  // Written during destruction, so the flag has to outlive the driver; null means that nobody is
  // watching.
  if (destroyed_) {
    *destroyed_ = true;
  }
}

void RecordingUpdateDriver::CheckNow() {
  calls_->push_back("CheckNow");
}

void RecordingUpdateDriver::Download() {
  calls_->push_back("Download");
}

void RecordingUpdateDriver::CancelDownload() {
  calls_->push_back("CancelDownload");
}

void RecordingUpdateDriver::Dismiss() {
  calls_->push_back("Dismiss");
}

bool RecordingUpdateDriver::InstallAndRelaunch() {
  calls_->push_back("InstallAndRelaunch");
  return install_answer;
}

bool RecordingUpdateDriver::AutoDownloadEnabled() {
  return auto_download;
}

void RecordingUpdateDriver::SetAutoDownloadEnabled(bool enabled) {
  // The argument goes into the recorded string, and the next AutoDownloadEnabled answers with the
  // value just set.
  calls_->push_back(enabled ? "SetAutoDownloadEnabled(1)"
                            : "SetAutoDownloadEnabled(0)");
  auto_download = enabled;
}

base::Time RecordingUpdateDriver::LastCheckTime() {
  return last_check;
}

}  // namespace halvex
