// An update driver for tests: it records the model's calls by name and
// answers from settable fields.
#ifndef HALVEX_BROWSER_UPDATE_TEST_RECORDING_UPDATE_DRIVER_H_
#define HALVEX_BROWSER_UPDATE_TEST_RECORDING_UPDATE_DRIVER_H_

#include <string>
#include <vector>

#include "base/time/time.h"
#include "halvex/browser/update/shell_update.h"

namespace halvex {

class RecordingUpdateDriver : public ShellUpdateDriver {
 public:
  // Calls go to `*calls`; `*destroyed` (when given) is set by the
  // destructor.
  explicit RecordingUpdateDriver(std::vector<std::string>* calls,
                                 bool* destroyed = nullptr);
  ~RecordingUpdateDriver() override;

  void CheckNow() override;
  void Download() override;
  void CancelDownload() override;
  void Dismiss() override;
  bool InstallAndRelaunch() override;
  bool AutoDownloadEnabled() override;
  // Recorded as "SetAutoDownloadEnabled(1)" or "(0)".
  void SetAutoDownloadEnabled(bool enabled) override;
  base::Time LastCheckTime() override;

  bool install_answer = true;
  bool auto_download = false;
  base::Time last_check;

 private:
  std::vector<std::string>* const calls_;
  bool* const destroyed_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UPDATE_TEST_RECORDING_UPDATE_DRIVER_H_
