/*
 * Keeps this Mac's list of open tabs, publishes it as a snapshot file in the sync folder, and
 * holds the devices read from the other snapshots there. Tab strip, browser and library events
 * lead to Rebuild, which gathers the list anew; a changed list passes through UpdateTabs and
 * ScheduleWrite to a timer that decides whether and when to write. In the other direction the sync
 * cycle hands in its reads, and UpdateDevices filters and announces them. Settings arrive
 * asynchronously, and no snapshot is written before they do. State is handled on one sequence,
 * while file work is posted to the model's task runner.
 */
#include "halvex/browser/library/device_tabs.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window/internal/global_browser_collection.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/device_tab_windows.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Counted from the first change, since ScheduleWrite leaves a running timer alone: changes at 0 s
// and 1.5 s share the run at 2 s.
constexpr base::TimeDelta kWriteDelay = base::Seconds(2);
// Least time between two snapshots, unless one is forced or written at quit; the longer one
// applies when ids, URLs and settings are as last written.
constexpr base::TimeDelta kWriteSpacing = base::Seconds(10);
constexpr base::TimeDelta kTitleOnlyWriteSpacing = base::Seconds(30);

// Not owned; set by CreateForTesting and cleared by the destructor. While it is set, Get returns
// it and does not create the permanent instance.
DeviceTabs* g_testing_instance = nullptr;

// Schemes of pages that mean nothing on another device: internal and local
// pages, and addresses that carry their content or a script.
constexpr std::string_view kUnpublishedSchemes[] = {
    "about",         "chrome",   "halvex",      "chrome-untrusted",
    "chrome-search", "devtools", "view-source", "file",
    "filesystem",    "blob",     "data",        "javascript"};

bool IsPublishedUrl(const GURL& url) {
  if (!url.is_valid() || url.spec().empty()) {
    return false;
  }
  return std::find(std::begin(kUnpublishedSchemes),
                   std::end(kUnpublishedSchemes),
                   url.scheme()) == std::end(kUnpublishedSchemes);
}

// A browser whose tabs are published: a normal window (not a popup or an
// application window) of a profile that is not off the record.
bool IsEligibleBrowser(Browser* browser) {
  return browser->type() == Browser::TYPE_NORMAL &&
         browser->tab_strip_model() && browser->profile() &&
         !browser->profile()->IsOffTheRecord();
}

// Same length and, entry by entry, the same id and URL: only titles or
// window numbers differ.
bool SameIdsAndUrls(const std::vector<DeviceTab>& a,
                    const std::vector<DeviceTab>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const DeviceTab& x, const DeviceTab& y) {
                      return x.id == y.id && x.url == y.url;
                    });
}

}  // namespace

DeviceTabs::Observer::~Observer() = default;

// static
DeviceTabs* DeviceTabs::Get() {
  if (g_testing_instance) {
    return g_testing_instance;
  }
  // Never destroyed: replies, timers and the application-terminating
  // callbacks may refer to it until the process ends.
  static DeviceTabs* const instance = new DeviceTabs(LibraryModel::Get());
  return instance;
}

// static
std::unique_ptr<DeviceTabs> DeviceTabs::CreateForTesting(LibraryModel* model) {
  CHECK(!g_testing_instance);
  std::unique_ptr<DeviceTabs> device_tabs(new DeviceTabs(model));
  g_testing_instance = device_tabs.get();
  return device_tabs;
}

// Registers with the model in all cases, but watches browsers only with the one-window feature on.
// The model has to outlive this object: the flush callback holds it unretained and the destructor
// calls it again.
DeviceTabs::DeviceTabs(LibraryModel* model) : model_(model) {
  model_->AddObserver(this);
  model_->SetDeviceTabsSyncClient(this);
  // The reply opens the write gate; until then the sharing choice is not known. The weak pointer
  // drops a reply that arrives after destruction.
  model_->task_runner()->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ReadDeviceSettings, SettingsPath()),
      base::BindOnce(&DeviceTabs::OnSettingsRead, weak_factory_.GetWeakPtr()));
  library_flush_subscription_ = browser_shutdown::AddAppTerminatingCallback(
      base::BindOnce(&LibraryModel::SaveIfPending, base::Unretained(model_)));
  if (!IsOneWindowEnabled()) {
    // The settings are read and saved, but no list is built or written.
    return;
  }
  browser_collection_observation_.Observe(
      GlobalBrowserCollection::GetInstance());
  GlobalBrowserCollection::GetInstance()->ForEach(
      [this](Browser* browser) {
        ObserveTabStrip(browser);
        return true;
      },
      BrowserCollection::Order::kCreation);
  quit_subscription_ =
      browser_shutdown::AddAppTerminatingCallback(base::BindOnce(
          &DeviceTabs::OnAppTerminating, weak_factory_.GetWeakPtr()));
  Rebuild();
}

DeviceTabs::~DeviceTabs() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (TabStripModel* model : observed_tab_strips_) {
    model->RemoveObserver(this);
  }
  model_->SetDeviceTabsSyncClient(nullptr);
  model_->RemoveObserver(this);
  if (g_testing_instance == this) {
    g_testing_instance = nullptr;
  }
}

// --- this Mac's tab list -----------------------------------------------------

void DeviceTabs::ObserveTabStrip(Browser* browser) {
  TabStripModel* model = browser->tab_strip_model();
  // A model is observed once: a browser met both in the constructor's walk and in OnBrowserAdded
  // is turned away by the set.
  if (!model || !observed_tab_strips_.insert(model).second) {
    return;
  }
  model->AddObserver(this);
}

void DeviceTabs::OnBrowserAdded(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ObserveTabStrip(browser);
  // A new window ends the suspension that the closing of the last one began; this has to precede
  // Rebuild, which does nothing while suspended.
  suspended_ = false;
  Rebuild();
}

void DeviceTabs::OnBrowserRemoved(Browser* browser) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Rebuild();
}

void DeviceTabs::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (change.type() == TabStripModelChange::kSelectionOnly) {
    return;
  }
  // Closing the last window empties its tab strip. Suspending before Rebuild keeps the list as it
  // was, where otherwise it would shrink to nothing and be published that way.
  if (!suspended_ && IsLastWindowClosing(tab_strip_model)) {
    suspended_ = true;
  }
  Rebuild();
}

void DeviceTabs::TabChangedAt(content::WebContents* contents,
                              int index,
                              TabChangeType change_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Loading-state changes leave the address and the title as they were.
  if (change_type == TabChangeType::kAll) {
    Rebuild();
  }
}

void DeviceTabs::OnTabStripModelDestroyed(TabStripModel* tab_strip_model) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Keeps the set to living models, since the destructor calls each one that is left.
  observed_tab_strips_.erase(tab_strip_model);
}

void DeviceTabs::OnLibraryChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Sync turned off: the other devices are forgotten (their removal marks
  // stay).
  if (model_->sync_folder().empty() && !all_devices_.empty()) {
    all_devices_.clear();
    // With the stamps gone too, turning sync on again reads every file; kept stamps would let
    // unchanged ones be skipped although their devices were just dropped.
    file_stamps_.clear();
    stamps_folder_.clear();
    UpdateDevices();
  }
  // The order of the spaces may have changed.
  Rebuild();
}

// True while the strip is being closed as a whole and no other window has an eligible browser with
// tabs. Another browser in the same window does not count as another window. With windows A and B
// open, closing A gives false and the list shrinks to B's tabs; closing B after that gives true
// and they stay in the list.
bool DeviceTabs::IsLastWindowClosing(TabStripModel* model) const {
  if (!model || !model->closing_all()) {
    return false;
  }
  DeviceTabWindow closing = nullptr;
  bool found = false;
  GlobalBrowserCollection::GetInstance()->ForEach(
      [&](Browser* browser) {
        if (browser->tab_strip_model() != model) {
          return true;
        }
        closing = GetDeviceTabWindowOfBrowser(browser);
        found = true;
        return false;
      },
      BrowserCollection::Order::kCreation);
  if (!found || !closing) {
    return false;
  }
  bool other_window_has_tabs = false;
  GlobalBrowserCollection::GetInstance()->ForEach(
      [&](Browser* browser) {
        if (!IsEligibleBrowser(browser) ||
            browser->tab_strip_model()->empty() ||
            GetDeviceTabWindowOfBrowser(browser) == closing) {
          return true;
        }
        other_window_has_tabs = true;
        return false;
      },
      BrowserCollection::Order::kCreation);
  return !other_window_has_tabs;
}

void DeviceTabs::RefreshIfSettled() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!suspended_) {
    for (TabStripModel* model : observed_tab_strips_) {
      if (IsLastWindowClosing(model)) {
        suspended_ = true;
        break;
      }
    }
  }
  Rebuild();
}

void DeviceTabs::Rebuild() {
  const base::TimeTicks start = base::TimeTicks::Now();
  // While quitting or suspended the list stays frozen, so that the quit snapshot still carries the
  // tabs that the closing windows held.
  if (shut_down_ || suspended_ || browser_shutdown::IsTryingToQuit() ||
      !IsOneWindowEnabled()) {
    return;
  }
  const std::vector<DeviceTabWindow> windows = GetDeviceTabWindows();
  const std::vector<LibrarySpace>& spaces = model_->spaces();

  // Sort key of a tab. With three spaces, a tab in one of them gets 0 to 2, a tab of no known
  // space 3 and a tab in the box 4, so that the last two kinds follow the spaces.
  struct Collected {
    size_t window;
    size_t space;
    content::WebContents* contents;
  };
  std::vector<Collected> collected;
  GlobalBrowserCollection::GetInstance()->ForEach(
      [&](Browser* browser) {
        if (!IsEligibleBrowser(browser)) {
          return true;
        }
        const DeviceTabWindow shown_in = GetDeviceTabWindowOfBrowser(browser);
        const size_t window =
            std::find(windows.begin(), windows.end(), shown_in) -
            windows.begin();
        TabStripModel* model = browser->tab_strip_model();
        for (int i = 0; i < model->count(); ++i) {
          content::WebContents* contents = model->GetWebContentsAt(i);
          if (!contents || !IsPublishedUrl(contents->GetVisibleURL())) {
            continue;
          }
          size_t space = spaces.size();
          if (IsTabInBox(contents)) {
            space = spaces.size() + 1;
          } else if (std::optional<std::string> space_id =
                         GetTabSpaceId(contents)) {
            auto it = std::find_if(
                spaces.begin(), spaces.end(),
                [&](const LibrarySpace& s) { return s.id == *space_id; });
            space = it - spaces.begin();
          }
          collected.push_back({window, space, contents});
        }
        return true;
      },
      BrowserCollection::Order::kCreation);

  // Has to be stable: within one window and space the tabs keep the order they were gathered in,
  // by browser creation and then by position in the strip.
  std::stable_sort(collected.begin(), collected.end(),
                   [](const Collected& a, const Collected& b) {
                     return a.window != b.window ? a.window < b.window
                                                 : a.space < b.space;
                   });

  // Windows are numbered only when the tabs are in more than one.
  std::map<size_t, int32_t> window_numbers;
  // After the sort, a first and last tab of the same window mean that there is only one.
  if (!collected.empty() &&
      collected.front().window != collected.back().window) {
    for (const Collected& tab : collected) {
      // The size is taken before the insertion, and emplace leaves an existing entry alone: window
      // positions 0, 0, 2 become numbers 1, 1, 2, without a gap for the window that has no
      // published tab.
      window_numbers.emplace(tab.window,
                             static_cast<int32_t>(window_numbers.size() + 1));
    }
  }

  std::vector<DeviceTab> tabs;
  tabs.reserve(collected.size());
  std::set<std::string> uids;
  for (const Collected& tab : collected) {
    std::string uid = GetTabUid(tab.contents);
    // A duplicated tab carries the uid of its original along: the later
    // one in this list gets a new one, which it keeps.
    if (!uids.insert(uid).second) {
      uid = CreateTabUid(tab.contents);
      uids.insert(uid);
    }
    auto number = window_numbers.find(tab.window);
    tabs.push_back({std::move(uid), tab.contents->GetVisibleURL().spec(),
                    tab.contents->GetTitle(),
                    number == window_numbers.end() ? 0 : number->second});
  }
  VLOG(2) << "halvex: device tabs rebuilt " << tabs.size() << " in "
          << (base::TimeTicks::Now() - start).InMicroseconds() << " us";
  UpdateTabs(std::move(tabs));
}

void DeviceTabs::UpdateTabs(std::vector<DeviceTab> tabs) {
  if (tabs == tabs_) {
    return;
  }
  tabs_ = std::move(tabs);
  ScheduleWrite(/*force=*/false);
}

// --- snapshot writes ---------------------------------------------------------

void DeviceTabs::ScheduleWrite(bool force) {
  // Without the feature this Mac builds no list and writes no snapshot.
  if (shut_down_ || !IsOneWindowEnabled()) {
    return;
  }
  // Remembered before the early return, so that a forced request made while the timer runs counts
  // at that run. Write clears it.
  force_write_ = force_write_ || force;
  if (write_timer_.IsRunning()) {
    return;
  }
  // Unretained holds because the timer is a member, and its destruction cancels the task.
  write_timer_.Start(
      FROM_HERE, kWriteDelay,
      base::BindOnce(&DeviceTabs::OnWriteTimer, base::Unretained(this)));
}

// Conditions for any snapshot write, the one at quit included. A run that finds the gate closed is
// not repeated by itself: OnSettingsRead, OnSnapshotsRead or a later change starts the timer
// again, and a pending force flag survives until then.
bool DeviceTabs::WriteGateOpen() const {
  return settings_loaded_ && model_->loaded() && model_->sync_enabled() &&
         !model_->device_id().empty() && !model_->sync_folder().empty() &&
         !model_->sync_folder_missing() && !folder_unavailable_;
}

// Decides between dropping the write, doing it now and waiting for the spacing. A forced or first
// write skips the spacing; for the rest, with the last write at 100 s and a run at 105 s, a new
// URL waits until 110 s and a mere title change until 130 s.
void DeviceTabs::OnWriteTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!WriteGateOpen()) {
    return;
  }
  const base::FilePath path =
      DeviceSnapshotPath(model_->sync_folder(), model_->device_id());
  // With sharing off the published list is empty, so what counts is whether the last written one
  // was empty too, not how tabs_ has changed.
  const bool tabs_unchanged =
      share_tabs_ ? tabs_ == written_tabs_ : written_tabs_.empty();
  const bool write_now = force_write_ || last_write_.is_null();
  base::TimeDelta spacing = kWriteSpacing;
  // Comparing with the last snapshot makes sense only for the same file; another folder or device
  // id needs a write even with an equal list.
  if (path == written_path_) {
    const bool settings_unchanged =
        GetDeviceName() == written_name_ && share_tabs_ == written_share_tabs_;
    if (settings_unchanged && tabs_unchanged && !force_write_) {
      return;
    }
    const bool only_titles_or_windows =
        share_tabs_ ? SameIdsAndUrls(tabs_, written_tabs_)
                    : written_tabs_.empty();
    if (settings_unchanged && only_titles_or_windows) {
      spacing = kTitleOnlyWriteSpacing;
    }
  }
  if (write_now) {
    Write(/*quit=*/false);
    return;
  }
  const base::TimeTicks due = last_write_ + spacing;
  const base::TimeTicks now = base::TimeTicks::Now();
  if (now < due) {
    write_timer_.Start(
        FROM_HERE, due - now,
        base::BindOnce(&DeviceTabs::OnWriteTimer, base::Unretained(this)));
    return;
  }
  Write(/*quit=*/false);
}

void DeviceTabs::Write(bool quit) {
  const base::TimeTicks start = base::TimeTicks::Now();
  const base::FilePath path =
      DeviceSnapshotPath(model_->sync_folder(), model_->device_id());
  // Stays empty with sharing off, so the file still announces the device but names no tab.
  std::vector<DeviceTab> published;
  if (share_tabs_) {
    published = tabs_;
  }
  const std::u16string name = GetDeviceName();
  std::string text = DeviceSnapshotToText(
      BuildDeviceSnapshot(model_->device_id(), name, base::Time::Now(), quit,
                          share_tabs_, published));
  VLOG(1) << "halvex: device tabs snapshot of " << published.size()
          << " tab(s), " << text.size() << " bytes in "
          << (base::TimeTicks::Now() - start).InMicroseconds() << " us";
  model_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&WriteSnapshotFile, model_->sync_folder(), path,
                                std::move(text)));
  // Recorded whatever the file write will do: a failed write is written
  // again only after a further change, a forced write or the quit.
  written_tabs_ = std::move(published);
  written_path_ = path;
  written_name_ = name;
  written_share_tabs_ = share_tabs_;
  last_write_ = base::TimeTicks::Now();
  force_write_ = false;
  write_timer_.Stop();
}

void DeviceTabs::OnAppTerminating() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The quit snapshot bypasses the timer, change detection and spacing, and
  // carries the tabs as they stood when quitting began.
  if (WriteGateOpen()) {
    Write(/*quit=*/true);
  }
  write_timer_.Stop();
  // Set after the write; from here on Rebuild and ScheduleWrite return at once, so closing windows
  // cannot replace the quit snapshot.
  shut_down_ = true;
  browser_collection_observation_.Reset();
}

// --- other devices -----------------------------------------------------------

void DeviceTabs::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void DeviceTabs::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

DeviceFileStamps DeviceTabs::GetCachedFileStamps(const base::FilePath& folder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (folder != stamps_folder_) {
    return {};
  }
  return file_stamps_;
}

void DeviceTabs::MarkFolderUnavailable() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  folder_unavailable_ = true;
}

void DeviceTabs::OnSnapshotsRead(DeviceSnapshotRead read) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::TimeTicks start = base::TimeTicks::Now();
  bool changed = false;
  if (read.folder != stamps_folder_) {
    changed = !all_devices_.empty();
    all_devices_.clear();
    stamps_folder_ = read.folder;
  }
  // Devices whose file is gone from the folder.
  const size_t before = all_devices_.size();
  // The stamps list unchanged files as well, so a device whose file was merely not read again
  // stays.
  std::erase_if(all_devices_, [&](const RemoteDevice& device) {
    return !read.stamps.contains(device.id + kTabSnapshotSuffix);
  });
  changed = changed || all_devices_.size() != before;

  const std::string own_file = model_->device_id() + kTabSnapshotSuffix;
  // sizeof counts the terminating zero: 11 - 1 = 10, which turns "dv_a.tabs.json" into "dv_a".
  constexpr size_t kSuffixLength = sizeof(kTabSnapshotSuffix) - 1;
  for (const auto& [file_name, object] : read.snapshots) {
    // This Mac's own file is no other device. A file without an object leaves the device known
    // from an earlier read as it was.
    if (file_name == own_file || !object || file_name.size() <= kSuffixLength ||
        !file_name.ends_with(kTabSnapshotSuffix)) {
      continue;
    }
    const std::string id =
        file_name.substr(0, file_name.size() - kSuffixLength);
    std::optional<RemoteDevice> device = ParseDeviceSnapshot(*object, id);
    if (!device) {
      continue;
    }
    auto existing =
        std::find_if(all_devices_.begin(), all_devices_.end(),
                     [&](const RemoteDevice& d) { return d.id == device->id; });
    if (existing != all_devices_.end()) {
      *existing = std::move(*device);
    } else {
      all_devices_.push_back(std::move(*device));
    }
    changed = true;
  }

  // A file that could not be read or parsed is read again next time.
  file_stamps_ = std::move(read.stamps);
  // Files whose object ParseDeviceSnapshot refused keep their stamp and are read again only once
  // it changes.
  for (const auto& [file_name, object] : read.snapshots) {
    if (!object) {
      file_stamps_.erase(file_name);
    }
  }

  if (changed) {
    SortRemoteDevices(all_devices_);
    UpdateDevices();
    VLOG(1) << "halvex: device tabs read " << read.snapshots.size()
            << " file(s), " << all_devices_.size() << " device(s) in "
            << (base::TimeTicks::Now() - start).InMicroseconds() << " us";
  }

  // The folder is back, or this is the first read of a folder: this Mac's
  // snapshot is written at the next timer run.
  if (folder_unavailable_) {
    folder_unavailable_ = false;
    ScheduleWrite(/*force=*/true);
  } else if (DeviceSnapshotPath(read.folder, model_->device_id()) !=
             written_path_) {
    // Write records the path, so later reads of the same folder do not force again.
    ScheduleWrite(/*force=*/true);
  }
}

// Copies the devices that are not hidden from all_devices_, keeping its order, and tells the
// observers even when the result is the same: settings changes are announced this way too.
void DeviceTabs::UpdateDevices() {
  devices_.clear();
  for (const RemoteDevice& device : all_devices_) {
    auto removed = removed_.find(device.id);
    // A removed device stays hidden until it publishes something newer: removed at an updated_at
    // of 10:00, it returns with a snapshot of 10:01.
    if (removed != removed_.end() && device.updated_at <= removed->second) {
      continue;
    }
    devices_.push_back(device);
  }
  for (Observer& observer : observers_) {
    observer.OnDeviceTabsChanged();
  }
}

void DeviceTabs::RemoveDevice(const std::string& id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto device = std::find_if(all_devices_.begin(), all_devices_.end(),
                             [&](const RemoteDevice& d) { return d.id == id; });
  if (device == all_devices_.end()) {
    return;
  }
  // Marks the snapshot's own time, not the current one, so a difference between the two devices'
  // clocks does not matter. The device stays in all_devices_ and its file is left alone.
  removed_[id] = device->updated_at;
  SaveSettings();
  UpdateDevices();
}

// --- device settings ---------------------------------------------------------

base::FilePath DeviceTabs::SettingsPath() const {
  return DeviceSettingsPath(model_->library_path());
}

std::u16string DeviceTabs::GetDeviceName() const {
  return custom_name_.empty() ? default_name_ : custom_name_;
}

void DeviceTabs::SetDeviceName(const std::u16string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::u16string trimmed(base::TrimWhitespace(name, base::TRIM_ALL));
  // The default name is stored as no custom name: with the default "Studio", entering " Studio "
  // or only spaces clears custom_name_, and GetDeviceName gives the default.
  if (trimmed == default_name_) {
    trimmed.clear();
  }
  if (trimmed == custom_name_) {
    return;
  }
  custom_name_ = std::move(trimmed);
  SaveSettings();
  ScheduleWrite(/*force=*/false);
  UpdateDevices();
}

void DeviceTabs::SetShareTabs(bool share) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (share == share_tabs_) {
    return;
  }
  share_tabs_ = share;
  SaveSettings();
  // With sharing turned off, this leads to a snapshot with an empty list in place of the published
  // tabs, once the spacing has passed.
  ScheduleWrite(/*force=*/false);
  UpdateDevices();
}

void DeviceTabs::SaveSettings() {
  base::DictValue removed;
  for (const auto& [id, time] : removed_) {
    removed.Set(id, FormatSnapshotTime(time));
  }
  model_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&WriteDeviceSettings, SettingsPath(),
                                base::UTF16ToUTF8(custom_name_), share_tabs_,
                                std::move(removed)));
}

void DeviceTabs::OnSettingsRead(DeviceSettings settings) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  settings_loaded_ = true;
  custom_name_ = std::move(settings.custom_name);
  share_tabs_ = settings.share_tabs;
  default_name_ = std::move(settings.default_name);
  removed_ = std::move(settings.removed);
  // Timer runs before this point found the gate closed and did nothing, so a new one is started.
  ScheduleWrite(/*force=*/false);
  // Devices may have been read before the removal marks were known; they are filtered again with
  // them.
  UpdateDevices();
}

}  // namespace halvex
