// DeviceTabs: this Mac's list of open tabs, published as a snapshot file in
// the sync folder, and the other Macs' lists read from theirs. It also keeps
// this Mac's device settings (name, tab sharing, removed devices).
//
// One process-wide instance, created by the library model once it has
// loaded and never destroyed. Everything runs on the UI sequence (checked);
// file work runs on the library model's task runner.
#ifndef HALVEX_BROWSER_LIBRARY_DEVICE_TABS_H_
#define HALVEX_BROWSER_LIBRARY_DEVICE_TABS_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/ui/browser_window/public/browser_collection.h"
#include "chrome/browser/ui/browser_window/public/browser_collection_observer.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "halvex/browser/library/device_settings.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/library_model.h"

class Browser;
class TabStripModel;

namespace content {
class WebContents;
}

namespace halvex {

class DeviceTabs : public BrowserCollectionObserver,
                   public TabStripModelObserver,
                   public LibraryModel::Observer,
                   public DeviceTabsSyncClient {
 public:
  // Told whenever the list of other devices or this Mac's device settings
  // change; implementers then read devices() and the settings again.
  class Observer : public base::CheckedObserver {
   public:
    ~Observer() override;
    virtual void OnDeviceTabsChanged() = 0;
  };

  // The process-wide instance over LibraryModel::Get(), created on the first
  // call; while an instance made by CreateForTesting lives, that one.
  static DeviceTabs* Get();

  // An instance over `model`, for tests; Get() returns it while it lives.
  static std::unique_ptr<DeviceTabs> CreateForTesting(LibraryModel* model);

  DeviceTabs(const DeviceTabs&) = delete;
  DeviceTabs& operator=(const DeviceTabs&) = delete;
  ~DeviceTabs() override;

  // Called by the shell window each time it updates its Temporary Box view,
  // once the library has loaded and while no session restore runs.
  void RefreshIfSettled();

  // --- other devices -------------------------------------------------------

  // The other devices shown to the user, by name, then id.
  const std::vector<RemoteDevice>& devices() const { return devices_; }
  // Adding an observer twice is a fatal error.
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  // Hides another device until it writes a newer snapshot.
  void RemoveDevice(const std::string& id);
  // The snapshot stamps of the last read of `folder` (empty for another
  // folder), handed to the next read so that only changed files are read.
  DeviceFileStamps GetCachedFileStamps(const base::FilePath& folder) override;
  // The last sync read found no sync folder: snapshot writes are held.
  void MarkFolderUnavailable() override;
  // The sync cycle's read of the other devices' snapshots.
  void OnSnapshotsRead(DeviceSnapshotRead read) override;

  // --- device settings -----------------------------------------------------

  // The custom name, else this Mac's own name (empty until device.json has
  // been read).
  std::u16string GetDeviceName() const;
  bool share_tabs() const { return share_tabs_; }
  void SetDeviceName(const std::u16string& name);
  void SetShareTabs(bool share);

  // --- for tests -----------------------------------------------------------

  const std::vector<DeviceTab>& tabs_for_testing() const { return tabs_; }
  bool settings_loaded_for_testing() const { return settings_loaded_; }
  bool write_timer_running_for_testing() const {
    return write_timer_.IsRunning();
  }
  bool suspended_for_testing() const { return suspended_; }

 private:
  explicit DeviceTabs(LibraryModel* model);

  // BrowserCollectionObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents,
                    int index,
                    TabChangeType change_type) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;

  // LibraryModel::Observer:
  void OnLibraryChanged() override;

  // Starts observing the browser's tab strip unless it already does.
  void ObserveTabStrip(Browser* browser);
  // The last window with tabs closes all of them.
  bool IsLastWindowClosing(TabStripModel* model) const;
  // Builds this Mac's tab list from the browsers.
  void Rebuild();
  // Replaces `tabs_` by `tabs` when they differ, and schedules a write.
  void UpdateTabs(std::vector<DeviceTab> tabs);

  // Snapshot writes.
  void ScheduleWrite(bool force);
  void OnWriteTimer();
  bool WriteGateOpen() const;
  void Write(bool quit);
  void OnAppTerminating();

  // Other devices.
  void UpdateDevices();

  // Settings.
  void SaveSettings();
  void OnSettingsRead(DeviceSettings settings);
  base::FilePath SettingsPath() const;

  LibraryModel* const model_;

  std::vector<RemoteDevice> all_devices_;
  std::vector<RemoteDevice> devices_;
  std::map<std::string, base::Time> removed_;
  std::map<std::string, std::string> file_stamps_;
  base::FilePath stamps_folder_;
  bool settings_loaded_ = false;
  bool share_tabs_ = true;
  std::u16string custom_name_;
  std::u16string default_name_;
  std::vector<DeviceTab> tabs_;
  std::vector<DeviceTab> written_tabs_;
  std::u16string written_name_;
  bool written_share_tabs_ = true;
  base::FilePath written_path_;
  base::TimeTicks last_write_;
  bool force_write_ = false;
  bool folder_unavailable_ = false;
  bool shut_down_ = false;
  bool suspended_ = false;
  base::OneShotTimer write_timer_;
  std::set<TabStripModel*> observed_tab_strips_;
  base::ScopedObservation<BrowserCollection, BrowserCollectionObserver>
      browser_collection_observation_{this};
  base::CallbackListSubscription quit_subscription_;
  base::CallbackListSubscription library_flush_subscription_;
  base::ObserverList<Observer> observers_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DeviceTabs> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_DEVICE_TABS_H_
