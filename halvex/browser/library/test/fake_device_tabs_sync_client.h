// A recording stand-in for the device tabs' side of the library's sync read.
#ifndef HALVEX_BROWSER_LIBRARY_TEST_FAKE_DEVICE_TABS_SYNC_CLIENT_H_
#define HALVEX_BROWSER_LIBRARY_TEST_FAKE_DEVICE_TABS_SYNC_CLIENT_H_

#include <vector>

#include "base/files/file_path.h"
#include "halvex/browser/library/device_snapshot_read.h"

namespace halvex::test {

class FakeDeviceTabsSyncClient : public DeviceTabsSyncClient {
 public:
  FakeDeviceTabsSyncClient();
  FakeDeviceTabsSyncClient(const FakeDeviceTabsSyncClient&) = delete;
  FakeDeviceTabsSyncClient& operator=(const FakeDeviceTabsSyncClient&) = delete;
  ~FakeDeviceTabsSyncClient() override;

  // Answers with the stamps of the last read handed over, for its folder,
  // as the device tabs do.
  DeviceFileStamps GetCachedFileStamps(const base::FilePath& folder) override;
  void MarkFolderUnavailable() override;
  void OnSnapshotsRead(DeviceSnapshotRead read) override;

  const std::vector<base::FilePath>& stamp_requests() const {
    return stamp_requests_;
  }
  int unavailable_count() const { return unavailable_count_; }
  const std::vector<DeviceSnapshotRead>& reads() const { return reads_; }

 private:
  std::vector<base::FilePath> stamp_requests_;
  int unavailable_count_ = 0;
  std::vector<DeviceSnapshotRead> reads_;
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_LIBRARY_TEST_FAKE_DEVICE_TABS_SYNC_CLIENT_H_
