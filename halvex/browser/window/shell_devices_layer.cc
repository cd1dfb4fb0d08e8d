/*
 * Builds the panel that lists tabs open on other devices and carries out what the user does with
 * its rows. Each action arrives with a row id, which is looked up again in the current device
 * list, since that list may have changed after the rows were sent. Handlers change the small view
 * state first and then call Refresh(), which rebuilds the complete ShellDeviceLayer and gives it
 * to the delegate. Opening goes through the delegate and favorites go to the library, in the space
 * that is active at that moment.
 */
#include "halvex/browser/window/shell_devices_layer.h"

#include <algorithm>
#include <limits>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"
#include "ui/base/clipboard/clipboard_buffer.h"
#include "ui/base/clipboard/scoped_clipboard_writer.h"
#include "url/gurl.h"

namespace halvex {

namespace {

constexpr char kPrivateSpaceId[] = "halvex-private";
// Has neither the "d:" nor the "t:" prefix, so it cannot match the id of a device or tab row.
constexpr char kOlderRowId[] = "older";
constexpr char16_t kSeparator[] = u" \u00b7 ";

// These numbers leave in the menu items and come back as the command of RunRowCommand(), so both
// menu builders and its switch have to agree on them.
enum Command : int32_t {
  kOpen = 0,
  kOpenInBackground = 1,
  kAddToFavorites = 2,
  kCopyAddress = 3,
  kOpenAll = 4,
  kSaveAll = 5,
  kSelectSome = 6,
  kRemoveDevice = 7,
};

std::u16string Pick(bool chinese,
                    std::u16string_view en,
                    std::u16string_view zh) {
  return std::u16string(chinese ? zh : en);
}

std::u16string Number(int64_t n) {
  return base::NumberToString16(n);
}

// English uses the singular for exactly 1, so 0 gives "0 tabs"; Chinese has one form for all
// counts.
std::u16string FormatCount(int64_t n,
                           bool chinese,
                           std::u16string_view zh_word,
                           std::u16string_view en_one,
                           std::u16string_view en_many) {
  return Number(n) + u" " +
         std::u16string(chinese ? zh_word : (n == 1 ? en_one : en_many));
}

bool IsLineBreak(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x0085 ||
         c == 0x2028 || c == 0x2029;
}

// Marks that reorder the text around them: embeddings, overrides,
// isolates and the direction marks.
bool IsBidiControl(char16_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Text from another device shown on one line: line breaks become spaces,
// direction controls go (they could make a name read as something else),
// and very long text is cut without splitting a surrogate pair.
std::u16string ShownText(std::u16string_view text) {
  std::u16string shown;
  // The limit counts UTF-16 units of the output, so removed direction controls do not use it up. A
  // cut text can be one unit longer than the limit because of the ellipsis.
  shown.reserve(std::min(text.size(), ShellDeviceTabsLayer::kMaxShownLength));
  for (char16_t c : text) {
    if (shown.size() >= ShellDeviceTabsLayer::kMaxShownLength) {
      // A high surrogate has the top six bits of 0xD800. If the cut falls inside the pair D83D
      // DE00, the last unit is D83D, which masks to D800 and is dropped; a trailing DE00 masks to
      // DC00 and stays.
      if (!shown.empty() && (shown.back() & 0xFC00) == 0xD800) {
        shown.pop_back();
      }
      shown += u"\u2026";
      break;
    }
    if (IsBidiControl(c)) {
      continue;
    }
    shown.push_back(IsLineBreak(c) ? u' ' : c);
  }
  return shown;
}

std::u16string ShownUrl(const std::string& url) {
  return ShownText(base::UTF8ToUTF16(url));
}

std::string DeviceRowId(const RemoteDevice& device) {
  return "d:" + device.id;
}

// Tab ids are looked up per device, so the device id is part of the key. The line break keeps the
// parts apart: "ab" with "c" and "a" with "bc" would otherwise give the same id.
std::string TabRowId(const RemoteDevice& device, const DeviceTab& tab) {
  return "t:" + device.id + "\n" + tab.id;
}

// Gates everything that acts on a whole device: expanding by default, selecting, opening all and
// saving all.
bool RecordsWithTabs(const RemoteDevice& device) {
  return device.recording && !device.tabs.empty();
}

// The title a favorite made from the tab gets.
std::u16string FavoriteTitle(const DeviceTab& tab) {
  // Uses the text as received, without the shortening that ShownText() does for rows.
  return tab.title.empty() ? base::UTF8ToUTF16(tab.url) : tab.title;
}

ShellDeviceMenuItem MenuItem(int32_t command,
                             std::u16string title,
                             bool separator = false) {
  ShellDeviceMenuItem item;
  item.command = command;
  item.title = std::move(title);
  item.separator = separator;
  return item;
}

}  // namespace

// Minutes are rounded down, hours and days to the nearest. 90 minutes gives (90 + 30) / 60 = 2
// hours. The switch to days is at 84,600 seconds, 23.5 hours, where the rounding would first reach
// 24: 1409 minutes still gives 23 hours, while 1410 gives 24 hours and then (24 + 12) / 24 = 1
// day. A negative age, from a device whose clock runs ahead, counts as "just now".
std::u16string DeviceAgeText(base::TimeDelta age, bool chinese) {
  const int64_t us = age.InMicroseconds();
  if (us <= 59'999'999) {
    return Pick(chinese, u"just now", u"刚刚");
  }
  const int64_t minutes =
      std::min<int64_t>(us / 60'000'000, std::numeric_limits<int32_t>::max());
  if (us <= 3'599'999'999) {
    return FormatCount(minutes, chinese, u"分钟前", u"minute ago",
                       u"minutes ago");
  }
  const int64_t hours = (minutes + 30) / 60;
  if (us < 84'600'000'000) {
    return FormatCount(hours, chinese, u"小时前", u"hour ago", u"hours ago");
  }
  const int64_t days = (hours + 12) / 24;
  return FormatCount(days, chinese, u"天前", u"day ago", u"days ago");
}

// The addresses come from another device, so opening and saving both pass through here; schemes
// such as file: or javascript: are refused.
bool IsOpenableDeviceTabUrl(const GURL& url) {
  return url.is_valid() && url.SchemeIsHTTPOrHTTPS();
}

// The delegate and the device list are required, while the library may be null and is tested
// before use. Starting seen_at_ at the current time means updates from before construction do not
// light the dot. Nothing is sent to the delegate until the first Refresh().
ShellDeviceTabsLayer::ShellDeviceTabsLayer(Delegate* delegate,
                                           DeviceTabs* device_tabs,
                                           LibraryModel* library)
    : delegate_(delegate),
      device_tabs_(device_tabs),
      library_(library),
      seen_at_(base::Time::Now()) {
  CHECK(delegate_);
  CHECK(device_tabs_);
  observation_.Observe(device_tabs_);
}

ShellDeviceTabsLayer::~ShellDeviceTabsLayer() = default;

void ShellDeviceTabsLayer::OnDeviceTabsChanged() {
  Refresh();
}

// The layer is always sent whole, so no state change needs its own update message.
void ShellDeviceTabsLayer::Refresh() {
  delegate_->SetDeviceLayer(BuildLayer());
}

// --- state -----------------------------------------------------------------

void ShellDeviceTabsLayer::Reset() {
  // Leaves expanded_ and opened_tabs_ alone: the user's choice of open devices and the link from
  // rows to local tabs outlast closing the panel. Callers have to call Refresh() themselves.
  open_ = false;
  selecting_ = false;
  tall_ = false;
  picked_.clear();
  opened_.clear();
  older_expanded_ = false;
}

void ShellDeviceTabsLayer::SetOpen(bool open) {
  if (open) {
    open_ = true;
    tall_ = false;
    // From here on, only devices updated later than this moment can light the dot on the closed
    // panel.
    seen_at_ = base::Time::Now();
  } else {
    Reset();
  }
  Refresh();
}

void ShellDeviceTabsLayer::Toggle() {
  SetOpen(!open_);
}

// Does nothing when already closed, which spares the delegate a needless update; SetOpen(false)
// always sends one.
void ShellDeviceTabsLayer::Close() {
  if (!open_) {
    return;
  }
  Reset();
  Refresh();
}

// Goes back one step at a time: the first call leaves selection mode and the next closes the
// panel.
void ShellDeviceTabsLayer::GoBack() {
  if (!selecting_) {
    Close();
    return;
  }
  selecting_ = false;
  picked_.clear();
  Refresh();
}

void ShellDeviceTabsLayer::ToggleTall() {
  tall_ = !tall_;
  Refresh();
}

// Picks are dropped on leaving, which keeps the rule that picked_ holds entries only while
// selecting_ is true.
void ShellDeviceTabsLayer::ToggleSelecting() {
  if (selecting_) {
    picked_.clear();
  }
  selecting_ = !selecting_;
  Refresh();
}

void ShellDeviceTabsLayer::OpenSettings() {
  // The panel is closed and the closed state sent before the settings are opened.
  Reset();
  Refresh();
  delegate_->OpenSyncSettings();
}

// Records an explicit choice, which from then on wins over the default in IsExpanded(). Collapsing
// also forgets the "opened" marks of the device's tabs, so they do not return when it is expanded
// again. The caller refreshes.
void ShellDeviceTabsLayer::SetExpanded(const RemoteDevice& device,
                                       bool expanded) {
  expanded_[device.id] = expanded;
  if (!expanded) {
    for (const DeviceTab& tab : device.tabs) {
      opened_.erase(TabRowId(device, tab));
    }
  }
}

// --- lookups ---------------------------------------------------------------

std::vector<const RemoteDevice*> ShellDeviceTabsLayer::SortedDevices() const {
  // The result points into the device list and is valid only until that list changes. Newest comes
  // first, which DefaultExpandedDevice() and the recent/older split in BuildLayer() depend on; the
  // stable sort keeps devices with equal times from swapping places between rebuilds.
  std::vector<const RemoteDevice*> sorted;
  sorted.reserve(device_tabs_->devices().size());
  for (const RemoteDevice& device : device_tabs_->devices()) {
    sorted.push_back(&device);
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const RemoteDevice* a, const RemoteDevice* b) {
                     return a->updated_at > b->updated_at;
                   });
  return sorted;
}

// Returns null for ids of another kind and for devices no longer in the list, so callers must
// check the result.
const RemoteDevice* ShellDeviceTabsLayer::FindDeviceByRowId(
    std::string_view row_id) const {
  if (!row_id.starts_with("d:")) {
    return nullptr;
  }
  for (const RemoteDevice& device : device_tabs_->devices()) {
    if (DeviceRowId(device) == row_id) {
      return &device;
    }
  }
  return nullptr;
}

// Both pointers are set or both are null, so testing the tab is enough.
ShellDeviceTabsLayer::TabRef ShellDeviceTabsLayer::FindTabByRowId(
    std::string_view row_id) const {
  if (!row_id.starts_with("t:")) {
    return {nullptr, nullptr};
  }
  for (const RemoteDevice& device : device_tabs_->devices()) {
    for (const DeviceTab& tab : device.tabs) {
      if (TabRowId(device, tab) == row_id) {
        return {&device, &tab};
      }
    }
  }
  return {nullptr, nullptr};
}

std::string ShellDeviceTabsLayer::DefaultExpandedDevice(base::Time now) const {
  for (const RemoteDevice* device : SortedDevices()) {
    if (RecordsWithTabs(*device)) {
      // Only the newest device with recorded tabs is considered. If that one is stale, the ones
      // after it are at least as old, so the search ends with an empty id, meaning none.
      return now - device->updated_at <= kStaleAge ? device->id : std::string();
    }
  }
  return std::string();
}

bool ShellDeviceTabsLayer::IsExpanded(const RemoteDevice& device,
                                      const BuildContext& context) const {
  auto choice = expanded_.find(device.id);
  if (choice != expanded_.end()) {
    return choice->second;
  }
  // The empty check keeps "no default" from matching a device whose id is empty.
  return !context.default_expanded.empty() &&
         device.id == context.default_expanded;
}

bool ShellDeviceTabsLayer::IsLibrarySpace(const std::string& space_id) const {
  return library_ && library_->FindSpace(space_id);
}

// Reads the time, language and active space once, so that the rows of one build agree with each
// other. The tab menu is not filled in here; BuildLayer() adds it, as ActivateRow() needs only the
// default expansion.
ShellDeviceTabsLayer::BuildContext ShellDeviceTabsLayer::MakeContext() const {
  BuildContext context;
  context.now = base::Time::Now();
  context.chinese = IsUiLanguageChinese();
  const std::string space_id = delegate_->GetActiveSpaceId();
  std::u16string name;
  if (space_id == kPrivateSpaceId) {
    name = Pick(context.chinese, u"Private Browsing", u"隐私模式");
  } else if (const LibrarySpace* space =
                 library_ ? library_->FindSpace(space_id) : nullptr) {
    name = ShownText(space->name);
    // Set only for a space the library knows; this is what makes the favorites commands appear in
    // the menus.
    context.library_space = true;
  }
  context.space_name = context.chinese ? u"\u300c" + name + u"\u300d"
                                       : u"\u201c" + name + u"\u201d";
  context.default_expanded = DefaultExpandedDevice(context.now);
  return context;
}

// --- the record --------------------------------------------------------------

std::vector<ShellDeviceMenuItem> ShellDeviceTabsLayer::BuildTabMenu(
    const BuildContext& context) const {
  // Nothing here depends on a particular tab, so BuildLayer() calls this once and each tab row
  // gets a copy.
  const bool zh = context.chinese;
  const std::u16string& s = context.space_name;
  std::vector<ShellDeviceMenuItem> menu;
  menu.push_back(MenuItem(kOpen, zh ? u"在" + s + u"打开" : u"Open in " + s));
  ShellDeviceMenuItem background =
      MenuItem(kOpenInBackground, Pick(zh, u"Open in Background", u"后台打开"));
  background.hint = Pick(zh, u"\u2318-Click", u"\u2318+点击");
  menu.push_back(std::move(background));
  menu.push_back(MenuItem(kCopyAddress, Pick(zh, u"Copy Address", u"复制网址"),
                          /*separator=*/true));
  if (context.library_space) {
    menu.push_back(MenuItem(kAddToFavorites,
                            zh ? u"收藏到" + s : u"Add to Favorites in " + s,
                            /*separator=*/true));
  }
  // This is an explanation, not an action: it is marked disabled and carries kOpen only because an
  // item needs some command.
  ShellDeviceMenuItem note =
      MenuItem(kOpen,
               Pick(zh, u"The other device's tabs stay as they are",
                    u"不会改动那台设备的标签页"),
               /*separator=*/true);
  note.disabled = true;
  menu.push_back(std::move(note));
  return menu;
}

std::vector<ShellDeviceMenuItem> ShellDeviceTabsLayer::BuildDeviceMenu(
    const RemoteDevice& device,
    const BuildContext& context) const {
  const bool zh = context.chinese;
  const std::u16string& s = context.space_name;
  std::vector<ShellDeviceMenuItem> menu;
  if (RecordsWithTabs(device)) {
    const std::u16string n = Number(static_cast<int64_t>(device.tabs.size()));
    menu.push_back(
        MenuItem(kOpenAll, zh ? u"在" + s + u"全部打开（" + n + u"）"
                              : u"Open All in " + s + u" (" + n + u")"));
    if (context.library_space) {
      menu.push_back(MenuItem(kSaveAll,
                              Pick(zh, u"Add All to Favorites in a New Folder",
                                   u"全部收藏到新文件夹"),
                              /*separator=*/true));
    }
    // The separator is set on whichever item follows "Open All", so it moves here when the
    // favorites item is left out.
    menu.push_back(MenuItem(
        kSelectSome, Pick(zh, u"Select Some\u2026", u"选择其中几个\u2026"),
        /*separator=*/!context.library_space));
  }
  // A device without recorded tabs has this as its only item, and then it gets no separator.
  ShellDeviceMenuItem remove =
      MenuItem(kRemoveDevice, Pick(zh, u"Remove from List", u"从列表移除"),
               /*separator=*/!menu.empty());
  remove.danger = true;
  menu.push_back(std::move(remove));
  return menu;
}

void ShellDeviceTabsLayer::AppendDeviceRows(
    const RemoteDevice& device,
    const BuildContext& context,
    std::vector<ShellDeviceRow>& rows) const {
  const bool zh = context.chinese;
  const base::TimeDelta age = context.now - device.updated_at;
  ShellDeviceRow row;
  row.kind = 0;
  row.id = DeviceRowId(device);
  row.title = ShownText(device.name);
  row.platform = device.platform;
  row.expandable = true;
  row.expanded = IsExpanded(device, context);
  row.stale = age > kStaleAge;
  if (device.recording) {
    // The parts end in a separator so that the age can always be added last, as in "3 tabs · quit
    // · 5 minutes ago".
    row.detail = FormatCount(static_cast<int64_t>(device.tabs.size()), zh,
                             u"个标签页", u"tab", u"tabs") +
                 kSeparator;
    if (device.quit) {
      row.detail += Pick(zh, u"quit", u"已退出") + kSeparator;
    }
  } else {
    row.detail =
        Pick(zh, u"Doesn't record its tabs", u"未记录标签页") + kSeparator;
  }
  row.detail += DeviceAgeText(age, zh);
  const bool checkable = RecordsWithTabs(device);
  if (selecting_ && checkable) {
    size_t picked = 0;
    for (const DeviceTab& tab : device.tabs) {
      picked += picked_.contains(TabRowId(device, tab));
    }
    // 1 is none, 2 is all and 3 is some. Of three tabs, 0 picked gives 1, 3 picked gives 2 and 1
    // picked gives 3. A device without recorded tabs is never given a check here.
    row.check = picked == 0 ? 1 : (picked == device.tabs.size() ? 2 : 3);
  }
  if (!selecting_) {
    row.menu = BuildDeviceMenu(device, context);
  }
  // Copied out first because row is moved from on the next line.
  const bool expanded = row.expanded;
  rows.push_back(std::move(row));
  if (!expanded) {
    return;
  }
  // Tab rows directly follow their device's row in one flat list; nothing but this order and the
  // kind ties them together.
  for (size_t i = 0; i < device.tabs.size(); ++i) {
    const DeviceTab& tab = device.tabs[i];
    ShellDeviceRow tab_row;
    tab_row.kind = 1;
    tab_row.id = TabRowId(device, tab);
    tab_row.detail = ShownUrl(tab.url);
    // A tab without a title shows its address in both places.
    tab_row.title = tab.title.empty() ? tab_row.detail : ShownText(tab.title);
    // Marks a change of window between neighbors, so windows 1, 1, 2 mark the third tab. The first
    // tab is never marked, and a window's tabs must stand next to each other to form one group.
    tab_row.group_start = i > 0 && tab.window != device.tabs[i - 1].window;
    // A row has either a check or a menu and an "opened" mark, depending on the mode, just as the
    // device row does.
    if (selecting_) {
      tab_row.check = picked_.contains(tab_row.id) ? 2 : 1;
    } else {
      tab_row.opened = opened_.contains(tab_row.id);
      tab_row.menu = context.tab_menu;
    }
    rows.push_back(std::move(tab_row));
  }
}

// Ends in one of three forms: no sync folder (empty is 1), no devices (empty is 2), or the list of
// rows. The common labels are set before the early returns, so the first two forms carry them as
// well.
ShellDeviceLayer ShellDeviceTabsLayer::BuildLayer() {
  const bool zh = IsUiLanguageChinese();
  ShellDeviceLayer layer;
  layer.open = open_;
  layer.half_rows = kHalfRows;
  layer.batch = selecting_;
  layer.button = Pick(zh, u"Tabs on Other Devices", u"其他设备的标签页");
  layer.title = Pick(zh, u"Other Devices", u"其他设备");
  layer.select =
      selecting_ ? Pick(zh, u"Done", u"完成") : Pick(zh, u"Select", u"选择");
  layer.close = Pick(zh, u"Close", u"收起");
  layer.height = tall_ ? Pick(zh, u"Back to Half Height", u"恢复半高")
                       : Pick(zh, u"Extend to Top", u"拉到顶部");
  layer.more = Pick(zh, u"More", u"更多");
  layer.open_picked = Pick(zh, u"Open", u"打开");
  layer.save_picked = Pick(zh, u"Add as a Folder", u"收藏为文件夹");
  layer.opened_mark = Pick(zh, u"Opened", u"已打开");

  if (!library_ || library_->sync_folder().empty()) {
    layer.empty = 1;
    layer.empty_title = Pick(zh, u"No Sync Folder Yet", u"还没有选同步文件夹");
    layer.empty_text =
        Pick(zh,
             u"Choose the same sync folder on each device (a folder in iCloud "
             u"Drive or OneDrive, for example) and the tabs open on your other "
             u"devices are listed here.",
             u"在每台设备上选同一个同步文件夹（例如 iCloud 云盘或 OneDrive "
             u"里的一个文件夹），这里就会列出其他设备打开的标签页。");
    layer.settings = Pick(zh, u"Open Settings", u"打开设置");
    return layer;
  }
  const std::vector<const RemoteDevice*> devices = SortedDevices();
  if (devices.empty()) {
    layer.empty = 2;
    layer.empty_title = Pick(zh, u"No Other Devices Yet", u"还没有其他设备");
    layer.empty_text = Pick(
        zh,
        u"Choose the same sync folder on another device and turn on "
        u"\u201cRecord this device's open tabs in the sync folder\u201d in "
        u"its settings; the tabs it has open show up here.",
        u"在另一台设备上选同一个同步文件夹，并打开设置里的「在同步文件夹中记录"
        u"本机打开的标签页」，它打开的标签页就会出现在这里。");
    return layer;
  }

  BuildContext context = MakeContext();
  context.tab_menu = BuildTabMenu(context);
  layer.tall = tall_;

  // Counted against the current list instead of taken from picked_.size(), since a picked tab may
  // have been closed on its device in the meantime. The number therefore matches what
  // CollectPickedTabs() returns.
  int64_t picked_count = 0;
  for (const RemoteDevice* device : devices) {
    // The dot announces news behind a closed panel, so it is not set while the panel is open.
    if (!open_ && device->updated_at > seen_at_) {
      layer.dot = true;
    }
    if (RecordsWithTabs(*device)) {
      layer.can_select = true;
    }
    if (!picked_.empty()) {
      for (const DeviceTab& tab : device->tabs) {
        picked_count += picked_.contains(TabRowId(*device, tab));
      }
    }
  }

  // The list is sorted newest first, so the first device that is too old ends the recent part and
  // the rest go into one group. With five devices and recent at 2, the group reads "3 devices".
  size_t recent = 0;
  while (recent < devices.size() &&
         context.now - devices[recent]->updated_at <= kRecentAge) {
    ++recent;
  }
  for (size_t i = 0; i < recent; ++i) {
    AppendDeviceRows(*devices[i], context, layer.rows);
  }
  if (recent < devices.size()) {
    ShellDeviceRow group;
    group.kind = 0;
    group.id = kOlderRowId;
    group.title = Pick(zh, u"Older Devices", u"较早的设备");
    // The 30 days are written into the text, not derived from kRecentAge, so the two have to be
    // changed together.
    group.detail = FormatCount(static_cast<int64_t>(devices.size() - recent),
                               zh, u"台", u"device", u"devices") +
                   kSeparator +
                   Pick(zh, u"over 30 days ago", u"超过 30 天没有更新");
    group.platform = kOlderRowId;
    group.expandable = true;
    group.expanded = older_expanded_;
    layer.rows.push_back(std::move(group));
    if (older_expanded_) {
      for (size_t i = recent; i < devices.size(); ++i) {
        AppendDeviceRows(*devices[i], context, layer.rows);
      }
    }
  }

  if (selecting_ && picked_count > 0) {
    const std::u16string n = Number(picked_count);
    layer.picked = zh ? u"已选 " + n + u" 个" : n + u" selected";
    layer.can_act = true;
    layer.can_save = context.library_space;
    if (layer.can_save) {
      // Uses the same naming as SaveTabsAsFolder(), so the hint shows the name the folder will
      // get.
      const std::u16string folder = FolderNameForTabs(CollectPickedTabs(), zh);
      const std::u16string& s = context.space_name;
      layer.save_hint =
          zh ? u"收藏到" + s + u"：" + folder
             : u"Adds \u201c" + folder + u"\u201d to the favorites in " + s;
    }
  }
  return layer;
}

// Uses the device's name when all tabs come from one device, found by comparing pointers, and a
// general name for a mix or an empty list. The local date follows, as in "Laptop · Mar 5".
std::u16string ShellDeviceTabsLayer::FolderNameForTabs(
    const std::vector<TabRef>& tabs,
    bool chinese) const {
  const RemoteDevice* single = tabs.empty() ? nullptr : tabs.front().first;
  for (const TabRef& tab : tabs) {
    if (tab.first != single) {
      single = nullptr;
      break;
    }
  }
  std::u16string name = single ? ShownText(single->name)
                               : Pick(chinese, u"Other Devices", u"其他设备");
  base::Time::Exploded today;
  base::Time::Now().LocalExplode(&today);
  static constexpr const char16_t* kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                u"May", u"Jun", u"Jul", u"Aug",
                                                u"Sep", u"Oct", u"Nov", u"Dec"};
  // Keeps the index into kMonths between 0 and 11 whatever month comes back.
  const int month = std::clamp(today.month, 1, 12);
  name += kSeparator;
  if (chinese) {
    name += Number(month) + u"月" + Number(today.day_of_month) + u"日";
  } else {
    name +=
        std::u16string(kMonths[month - 1]) + u" " + Number(today.day_of_month);
  }
  return name;
}

std::vector<ShellDeviceTabsLayer::TabRef>
ShellDeviceTabsLayer::CollectPickedTabs() const {
  // Tabs come out by device, newest first, and then in the device's own order, not in the order
  // they were picked. Ids that no longer match a tab are passed over. The pointers last only as
  // long as the device list stays unchanged.
  std::vector<TabRef> tabs;
  if (picked_.empty()) {
    return tabs;
  }
  for (const RemoteDevice* device : SortedDevices()) {
    for (const DeviceTab& tab : device->tabs) {
      if (picked_.contains(TabRowId(*device, tab))) {
        tabs.emplace_back(device, &tab);
      }
    }
  }
  return tabs;
}

// --- actions
// -------------------------------------------------------------------

void ShellDeviceTabsLayer::ActivateRow(const std::string& row_id,
                                       bool background) {
  if (row_id == kOlderRowId) {
    older_expanded_ = !older_expanded_;
    Refresh();
    return;
  }
  if (const RemoteDevice* device = FindDeviceByRowId(row_id)) {
    // Flips what is shown now, default included, so the first press on a device that was expanded
    // by default collapses it.
    SetExpanded(*device, !IsExpanded(*device, MakeContext()));
    Refresh();
    return;
  }
  const auto [device, tab] = FindTabByRowId(row_id);
  if (!tab) {
    return;
  }
  if (!selecting_) {
    OpenTab(*device, *tab, background);
    return;
  }
  // erase() returns 0 when the row was not picked, so one call both tests and clears, and the row
  // is added only in that case.
  if (!picked_.erase(row_id)) {
    picked_.insert(row_id);
  }
  Refresh();
}

// Works like a three-state checkbox: with one of three tabs picked, the first press picks all
// three and the next clears them. The device is then expanded so that the effect on its tabs can
// be seen.
void ShellDeviceTabsLayer::CheckRow(const std::string& row_id) {
  const RemoteDevice* device = FindDeviceByRowId(row_id);
  if (!selecting_ || !device || !RecordsWithTabs(*device)) {
    return;
  }
  const bool all = std::all_of(
      device->tabs.begin(), device->tabs.end(), [&](const DeviceTab& tab) {
        return picked_.contains(TabRowId(*device, tab));
      });
  for (const DeviceTab& tab : device->tabs) {
    if (all) {
      picked_.erase(TabRowId(*device, tab));
    } else {
      picked_.insert(TabRowId(*device, tab));
    }
  }
  expanded_[device->id] = true;
  Refresh();
}

// The first group of commands expects a tab row and the others a device row. A row that is no
// longer listed, or an unknown command, is ignored.
void ShellDeviceTabsLayer::RunRowCommand(const std::string& row_id,
                                         int32_t command) {
  switch (command) {
    case kOpen:
    case kOpenInBackground:
    case kAddToFavorites:
    case kCopyAddress: {
      const auto [device, tab] = FindTabByRowId(row_id);
      if (!tab) {
        return;
      }
      if (command == kAddToFavorites) {
        AddTabToFavorites(*tab);
      } else if (command == kCopyAddress) {
        // The writer puts the text on the clipboard when it goes out of scope.
        ui::ScopedClipboardWriter writer(ui::ClipboardBuffer::kCopyPaste);
        writer.WriteText(base::UTF8ToUTF16(tab->url));
      } else {
        OpenTab(*device, *tab, command == kOpenInBackground);
      }
      return;
    }
    case kOpenAll:
    case kSaveAll:
    case kSelectSome: {
      const RemoteDevice* device = FindDeviceByRowId(row_id);
      if (!device || !RecordsWithTabs(*device)) {
        return;
      }
      std::vector<TabRef> tabs;
      for (const DeviceTab& tab : device->tabs) {
        tabs.emplace_back(device, &tab);
      }
      if (command == kOpenAll) {
        OpenTabs(tabs);
      } else if (command == kSaveAll) {
        SaveTabsAsFolder(tabs);
      } else {
        // Enters selection mode with the device expanded, but picks nothing yet.
        selecting_ = true;
        expanded_[device->id] = true;
        Refresh();
      }
      return;
    }
    case kRemoveDevice:
      if (const RemoteDevice* device = FindDeviceByRowId(row_id)) {
        // The list changes under the lookup: copy the id first.
        const std::string id = device->id;
        // Refresh() is not called on this path; the layer is rebuilt when OnDeviceTabsChanged() is
        // reported.
        device_tabs_->RemoveDevice(id);
      }
      return;
    default:
      return;
  }
}

void ShellDeviceTabsLayer::OpenPicked() {
  OpenTabs(CollectPickedTabs());
}

void ShellDeviceTabsLayer::SavePicked() {
  SaveTabsAsFolder(CollectPickedTabs());
}

// A row opened before is brought up again through the local tab id kept in opened_tabs_, so
// repeated presses do not pile up copies. If the delegate cannot show that tab, the address is
// opened anew and the new id replaces the old one. An address that may not be opened leaves the
// panel as it was.
void ShellDeviceTabsLayer::OpenTab(const RemoteDevice& device,
                                   const DeviceTab& tab,
                                   bool background) {
  const std::string row_id = TabRowId(device, tab);
  auto opened = opened_tabs_.find(row_id);
  const bool shown_again = opened != opened_tabs_.end() &&
                           delegate_->ShowOpenedTab(opened->second, background);
  if (!shown_again) {
    const GURL url(tab.url);
    if (!IsOpenableDeviceTabUrl(url)) {
      return;
    }
    if (const int tab_id = delegate_->OpenUrl(url, background)) {
      opened_tabs_[row_id] = tab_id;
    }
  }
  // Opening in the background keeps the panel up and marks the row, so more tabs can be opened in
  // turn; opening in front closes the panel.
  if (background) {
    opened_.insert(row_id);
  } else {
    Reset();
  }
  Refresh();
}

void ShellDeviceTabsLayer::OpenTabs(const std::vector<TabRef>& tabs) {
  // Opening tabs may change what the device list holds: keep values only.
  std::vector<std::pair<std::string, GURL>> wanted;
  wanted.reserve(tabs.size());
  for (const auto& [device, tab] : tabs) {
    wanted.emplace_back(TabRowId(*device, *tab), GURL(tab->url));
  }
  // The first tab that really opens or is shown again comes to the front, and the rest go to the
  // background. If the first address is refused, the flag stays false and the second tab gets the
  // front place.
  bool front_taken = false;
  for (const auto& [row_id, url] : wanted) {
    auto opened = opened_tabs_.find(row_id);
    if (opened != opened_tabs_.end() &&
        delegate_->ShowOpenedTab(opened->second, front_taken)) {
      front_taken = true;
      continue;
    }
    if (!IsOpenableDeviceTabUrl(url)) {
      continue;
    }
    if (const int tab_id = delegate_->OpenUrl(url, front_taken)) {
      opened_tabs_[row_id] = tab_id;
      front_taken = true;
    }
  }
  // Ends selection mode but leaves the panel open, unlike opening a single tab in front.
  selecting_ = false;
  picked_.clear();
  Refresh();
}

void ShellDeviceTabsLayer::AddTabToFavorites(const DeviceTab& tab) {
  const std::string space_id = delegate_->GetActiveSpaceId();
  const GURL url(tab.url);
  // The space check also covers a null library, so library_ can be used below. A refusal leaves
  // the panel as it is.
  if (!IsLibrarySpace(space_id) || !IsOpenableDeviceTabUrl(url)) {
    return;
  }
  const std::string entry_id =
      library_->AddEntry(space_id, FavoriteTitle(tab), url, "", -1);
  if (entry_id.empty()) {
    return;
  }
  // The panel is closed before the new entry is revealed.
  Reset();
  Refresh();
  delegate_->RevealEntry(entry_id);
}

void ShellDeviceTabsLayer::SaveTabsAsFolder(const std::vector<TabRef>& tabs) {
  const std::string space_id = delegate_->GetActiveSpaceId();
  if (!IsLibrarySpace(space_id) || tabs.empty()) {
    return;
  }
  const std::u16string folder_name =
      FolderNameForTabs(tabs, IsUiLanguageChinese());
  // The batch groups the folder and its entries into one library change. EndBatch() comes before
  // the check for a failed folder, so that every path closes the batch it began.
  library_->BeginBatch();
  const std::string folder_id =
      library_->AddFolder(space_id, folder_name, "", -1);
  if (!folder_id.empty()) {
    for (const auto& [device, tab] : tabs) {
      const GURL url(tab->url);
      // Tabs that may not be opened are left out, so the folder can hold fewer entries than tabs
      // were passed in.
      if (IsOpenableDeviceTabUrl(url)) {
        library_->AddEntry(space_id, FavoriteTitle(*tab), url, folder_id, -1);
      }
    }
  }
  library_->EndBatch();
  if (folder_id.empty()) {
    return;
  }
  Reset();
  Refresh();
  delegate_->RevealEntry(folder_id);
}

}  // namespace halvex
