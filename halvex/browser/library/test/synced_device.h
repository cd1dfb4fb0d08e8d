// One Mac of a sync test: a user-data folder whose location.json names a
// shared sync folder, the library model over it and a recording stand-in for
// its device tabs. Tests run several of them over one temporary sync folder
// under a TaskEnvironment with mock time.
#ifndef HALVEX_BROWSER_LIBRARY_TEST_SYNCED_DEVICE_H_
#define HALVEX_BROWSER_LIBRARY_TEST_SYNCED_DEVICE_H_

#include <memory>
#include <set>
#include <string>

#include "base/files/file_path.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/test/fake_device_tabs_sync_client.h"

namespace halvex::test {

class SyncedDevice : public LibraryModel::Observer {
 public:
  // `user_data` receives Halvex/location.json naming `sync_folder` (none
  // when it is empty) and, when given, Halvex/library.json.
  SyncedDevice(const base::FilePath& user_data,
               const base::FilePath& sync_folder,
               const std::string& library_json = std::string());
  SyncedDevice(const SyncedDevice&) = delete;
  SyncedDevice& operator=(const SyncedDevice&) = delete;
  ~SyncedDevice() override;

  // Creates the model, which posts its load; the caller runs the tasks.
  void Start();
  // Writes a pending change and drops the model, as quitting does.
  void Quit();
  bool running() const { return model_ != nullptr; }

  LibraryModel& model() { return *model_; }
  const LibraryModel& model() const { return *model_; }
  FakeDeviceTabsSyncClient& tabs() { return tabs_; }

  base::FilePath library_folder() const;
  // A file of the library folder, or "<missing>".
  std::string ReadLibraryFile(const std::string& name) const;
  // The library as DescribeLibrary shows it, for comparisons.
  std::string Describe() const;
  // The ids of every space, node and profile.
  std::set<std::string> Ids() const;

  int notifications() const { return notifications_; }

  // LibraryModel::Observer:
  void OnLibraryChanged() override;

 private:
  const base::FilePath user_data_;
  std::unique_ptr<LibraryModel> model_;
  FakeDeviceTabsSyncClient tabs_;
  int notifications_ = 0;
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_LIBRARY_TEST_SYNCED_DEVICE_H_
