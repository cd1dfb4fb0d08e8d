/*
 * Prepares a user-data folder on disk, then runs a library model over it as an observer that
 * counts change notifications. The constructor writes only files; Start builds the model over
 * them, and Quit saves and drops it. A device can therefore be started again after Quit, over
 * whatever the last run left. Describe and Ids read the live model and need it running, while
 * ReadLibraryFile looks only at the disk.
 */
#include "halvex/browser/library/test/synced_device.h"

#include <vector>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/test/sync_test_util.h"

namespace halvex::test {

namespace {

void CollectIds(const std::vector<LibraryNode>& nodes,
                std::set<std::string>& ids) {
  // Goes down to children at any depth; an id that occurs twice ends up in the set once.
  for (const LibraryNode& node : nodes) {
    ids.insert(node.id);
    CollectIds(node.children, ids);
  }
}

}  // namespace

SyncedDevice::SyncedDevice(const base::FilePath& user_data,
                           const base::FilePath& sync_folder,
                           const std::string& library_json)
    : user_data_(user_data) {
  const base::FilePath folder = library_folder();
  CHECK(base::CreateDirectory(folder));
  if (!sync_folder.empty()) {
    LibraryLocation location;
    location.folder = sync_folder;
    CHECK(WriteLocationFile(folder, location));
  }
  if (!library_json.empty()) {
    CHECK(base::WriteFile(folder.Append(kLibraryFileName), library_json));
  }
}

SyncedDevice::~SyncedDevice() {
  // Still set only when Quit did not follow the last Start. Unlike Quit, this path makes no
  // SaveIfPending call.
  if (model_) {
    model_->RemoveObserver(this);
  }
}

void SyncedDevice::Start() {
  CHECK(!model_);
  model_ = LibraryModel::CreateForTesting(user_data_);
  model_->SetDeviceTabsSyncClient(&tabs_);
  model_->AddObserver(this);
}

void SyncedDevice::Quit() {
  CHECK(model_);
  // Has to come before the reset, which destroys the model along with its pending change.
  model_->SaveIfPending();
  model_->RemoveObserver(this);
  model_.reset();
}

base::FilePath SyncedDevice::library_folder() const {
  return user_data_.Append(kLibraryFolderName);
}

std::string SyncedDevice::ReadLibraryFile(const std::string& name) const {
  std::string text;
  if (!base::ReadFileToString(library_folder().Append(name), &text)) {
    return "<missing>";
  }
  return text;
}

std::string SyncedDevice::Describe() const {
  return DescribeLibrary(model_->spaces(), model_->profiles());
}

std::set<std::string> SyncedDevice::Ids() const {
  std::set<std::string> ids;
  for (const LibrarySpace& space : model_->spaces()) {
    ids.insert(space.id);
    CollectIds(space.nodes, ids);
  }
  for (const LibraryProfile& profile : model_->profiles()) {
    ids.insert(profile.id);
  }
  return ids;
}

void SyncedDevice::OnLibraryChanged() {
  ++notifications_;
}

}  // namespace halvex::test
