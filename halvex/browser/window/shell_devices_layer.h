// The devices layer: a panel over a shell window's sidebar listing the tabs
// that the user's other devices publish in the sync folder. This is its
// model side: it keeps the layer's state, turns the device list into the
// record the views show after every change, and carries out what the user
// does there. Everything it opens is a new local tab; the other devices'
// tabs are never changed.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DEVICES_LAYER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DEVICES_LAYER_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window_neighbours.h"

class GURL;

namespace halvex {

class LibraryModel;

// "just now", "5 minutes ago", "2 hours ago", "1 day ago" (or their
// Chinese forms) for a snapshot `age` old; a negative age (a snapshot from
// the future) reads "just now".
std::u16string DeviceAgeText(base::TimeDelta age, bool chinese);

// Whether a remote tab's address may be opened here or saved as a
// favorite: a valid http or https URL. Snapshots come from a shared
// folder, so every other scheme is shown but never acted on.
bool IsOpenableDeviceTabUrl(const GURL& url);

class ShellDeviceTabsLayer : public DeviceTabs::Observer,
                             public ShellWindowPart {
 public:
  // The shell window, as the layer sees it.
  class Delegate {
   public:
    // The id of the space in front; "halvex-private" for the private space.
    virtual std::string GetActiveSpaceId() = 0;
    // A new tab of the active space showing `url`, in front or behind; its
    // tab id, or 0 when nothing was opened.
    virtual int OpenUrl(const GURL& url, bool background) = 0;
    // True when the tab is still a tab of the active space; it is brought
    // to the front unless `background`.
    virtual bool ShowOpenedTab(int tab_id, bool background) = 0;
    virtual void RevealEntry(const std::string& entry_id) = 0;
    virtual void OpenSyncSettings() = 0;
    virtual void SetDeviceLayer(const ShellDeviceLayer& layer) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  static constexpr uint64_t kHalfRows = 7;
  // Snapshot ages, in microseconds of base::Time.
  static constexpr base::TimeDelta kRecentAge = base::Days(30);
  static constexpr base::TimeDelta kStaleAge = base::Days(7);
  // Titles, names and addresses longer than this are cut for display.
  static constexpr size_t kMaxShownLength = 1024;

  // Observes `device_tabs` and reads the sync folder and spaces from
  // `library`; both outlive the layer. Builds no record: call Refresh.
  ShellDeviceTabsLayer(Delegate* delegate,
                       DeviceTabs* device_tabs,
                       LibraryModel* library);
  ShellDeviceTabsLayer(const ShellDeviceTabsLayer&) = delete;
  ShellDeviceTabsLayer& operator=(const ShellDeviceTabsLayer&) = delete;
  ~ShellDeviceTabsLayer() override;

  // DeviceTabs::Observer:
  void OnDeviceTabsChanged() override;

  void Refresh();
  void SetOpen(bool open);
  void Toggle();
  void Close();
  void GoBack();
  void ToggleTall();
  void ActivateRow(const std::string& row_id, bool background);
  void CheckRow(const std::string& row_id);
  void RunRowCommand(const std::string& row_id, int32_t command);
  void ToggleSelecting();
  void OpenPicked();
  void SavePicked();
  void OpenSettings();

  // The record every refresh hands over.
  ShellDeviceLayer BuildLayer();

  bool is_open() const { return open_; }
  bool selecting() const { return selecting_; }

 private:
  using TabRef = std::pair<const RemoteDevice*, const DeviceTab*>;

  // What one record build knows of the moment.
  struct BuildContext {
    base::Time now;
    bool chinese = false;
    bool library_space = false;
    std::u16string space_name;
    std::string default_expanded;
    std::vector<ShellDeviceMenuItem> tab_menu;
  };

  std::vector<const RemoteDevice*> SortedDevices() const;
  const RemoteDevice* FindDeviceByRowId(std::string_view row_id) const;
  TabRef FindTabByRowId(std::string_view row_id) const;
  bool IsExpanded(const RemoteDevice& device,
                  const BuildContext& context) const;
  // The device expanded without the user's choice, or empty.
  std::string DefaultExpandedDevice(base::Time now) const;
  void SetExpanded(const RemoteDevice& device, bool expanded);
  BuildContext MakeContext() const;
  std::vector<ShellDeviceMenuItem> BuildTabMenu(
      const BuildContext& context) const;
  std::vector<ShellDeviceMenuItem> BuildDeviceMenu(
      const RemoteDevice& device,
      const BuildContext& context) const;
  void AppendDeviceRows(const RemoteDevice& device,
                        const BuildContext& context,
                        std::vector<ShellDeviceRow>& rows) const;
  std::u16string FolderNameForTabs(const std::vector<TabRef>& tabs,
                                   bool chinese) const;
  std::vector<TabRef> CollectPickedTabs() const;
  bool IsLibrarySpace(const std::string& space_id) const;
  void OpenTab(const RemoteDevice& device,
               const DeviceTab& tab,
               bool background);
  void OpenTabs(const std::vector<TabRef>& tabs);
  void AddTabToFavorites(const DeviceTab& tab);
  void SaveTabsAsFolder(const std::vector<TabRef>& tabs);
  // Closing: every transient state goes.
  void Reset();

  Delegate* const delegate_;
  DeviceTabs* const device_tabs_;
  LibraryModel* const library_;
  bool open_ = false;
  bool selecting_ = false;
  bool tall_ = false;
  std::map<std::string, bool> expanded_;
  bool older_expanded_ = false;
  std::set<std::string> picked_;
  std::set<std::string> opened_;
  std::map<std::string, int32_t> opened_tabs_;
  base::Time seen_at_;
  base::ScopedObservation<DeviceTabs, DeviceTabs::Observer> observation_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DEVICES_LAYER_H_
