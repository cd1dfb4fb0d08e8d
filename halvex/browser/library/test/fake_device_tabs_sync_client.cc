/*
 * Keeps each call for the test to inspect, and answers stamp requests from the newest read it was
 * handed.
 */
#include "halvex/browser/library/test/fake_device_tabs_sync_client.h"

#include <utility>

namespace halvex::test {

FakeDeviceTabsSyncClient::FakeDeviceTabsSyncClient() = default;
FakeDeviceTabsSyncClient::~FakeDeviceTabsSyncClient() = default;

DeviceFileStamps FakeDeviceTabsSyncClient::GetCachedFileStamps(
    const base::FilePath& folder) {
  stamp_requests_.push_back(folder);
  // After reads for A and then B, a request for A gets empty stamps.
  if (reads_.empty() || reads_.back().folder != folder) {
    return DeviceFileStamps();
  }
  return reads_.back().stamps;
}

void FakeDeviceTabsSyncClient::MarkFolderUnavailable() {
  ++unavailable_count_;
}

void FakeDeviceTabsSyncClient::OnSnapshotsRead(DeviceSnapshotRead read) {
  reads_.push_back(std::move(read));
}

}  // namespace halvex::test
