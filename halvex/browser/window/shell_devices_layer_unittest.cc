/*
 * Drives the devices layer end to end against a real library and device list, with snapshot files
 * in a temporary folder as the input. The fixture is also the layer's delegate: it keeps the
 * latest record in last_ and logs requests as text in calls_, and the tests compare both with what
 * they expect. A case writes its snapshots, calls Start, and then acts on rows through their
 * string ids and numeric commands. The clock is mocked, so ages stay exact until a test moves time
 * forward. Snapshots written after Start reach the layer once ReadSnapshots has let time pass.
 */
#include "halvex/browser/window/shell_devices_layer.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_writer.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "ui/base/clipboard/clipboard.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Has the same shape as the ids from DeviceId, but the ending "-4ef" differs from their "-000", so
// no snapshot written with those ids can be taken for this device's own.
constexpr char kOwnDeviceId[] = "dv_0123abcd-4ef";

// One tab of a snapshot as another device writes it.
struct SnapshotTab {
  // Needs to be unique within one device only: tests give TabId(1) to tabs of two devices, and the
  // row ids still differ because they contain the device id too.
  std::string uid;
  std::string url;
  std::string title;
  // Where this number differs from that of the tab before, the tab's row starts a new group.
  int window = 0;
};

// Another device's snapshot file.
struct Snapshot {
  // The tests fill these fields by position, as in {id, name, age, tabs, recording, quit}, so a
  // field put in the middle would shift the values of the existing initializers.
  std::string id;
  std::string name;
  // How long before the read the snapshot was written; negative: from the
  // future.
  base::TimeDelta age;
  std::vector<SnapshotTab> tabs;
  // When false, the row says that the device doesn't record its tabs, has no check box, and is
  // passed over when a device is expanded by default.
  bool recording = true;
  bool quit = false;
  std::string platform = "mac";
  // Set: written as this time text instead of now - age.
  std::string updated_at;
};

// Pads the decimal digits with zeros to eight places: DeviceId(1) is "dv_00000001-000". The number
// may have at most eight digits, since a longer one would make the unsigned padding length wrap
// around.
std::string DeviceId(int n) {
  std::string hex = base::NumberToString(n);
  return "dv_" + std::string(8 - hex.size(), '0') + hex + "-000";
}

// Pads to twelve digits, so TabId(1) is "tb_000000000001". A non-negative int has at most ten
// digits, so the padding length can't wrap.
std::string TabId(int n) {
  std::string digits = base::NumberToString(n);
  return "tb_" + std::string(12 - digits.size(), '0') + digits;
}

// Numbers the tabs from 1 in the order given: the second address becomes TabId(2) with the title
// "Page 2". All of them stay in window 0, so their rows form one group.
std::vector<SnapshotTab> Tabs(std::initializer_list<std::string> urls) {
  std::vector<SnapshotTab> tabs;
  for (const std::string& url : urls) {
    tabs.push_back({TabId(static_cast<int>(tabs.size()) + 1), url,
                    "Page " + base::NumberToString(tabs.size() + 1)});
  }
  return tabs;
}

// Builds the id the layer gives a tab's row: "t:", the device id, a newline, then the tab's uid.
// Device rows are "d:" plus the device id, and the group row is plain "older".
std::string TabRow(const std::string& device, const std::string& uid) {
  return "t:" + device + "\n" + uid;
}

// As the delegate, the fixture decides what the layer gets back: which space is in front, whether
// opening works, and which tabs still exist. Tests change active_space_, open_succeeds_ and
// live_tabs_ directly to set up those answers.
class ShellDevicesLayerTest : public testing::Test,
                              public ShellDeviceTabsLayer::Delegate {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
    sync_folder_ = temp_dir_.GetPath().Append("Sync");
    ASSERT_TRUE(base::CreateDirectory(user_data_.Append(kLibraryFolderName)));
    ASSERT_TRUE(base::CreateDirectory(sync_folder_.Append("tabs")));
    // The replacement returns at once, so a pause between retries costs no time here. It is a
    // global setting, which is why TearDown puts an empty callback back.
    SetRetryPauseForTesting(base::BindRepeating([](base::TimeDelta) {}));
    // Snapshot times are written in whole milliseconds: start on one so
    // that ages come out exact.
    const int64_t us =
        (base::Time::Now() - base::Time::UnixEpoch()).InMicroseconds();
    // With 250 microseconds past a whole millisecond this moves 750 ahead. Already on a whole one,
    // it moves a full 1000, which lands on a whole millisecond again.
    task_environment_.FastForwardBy(base::Microseconds(1000 - us % 1000));
  }

  // The order matters: the layer observes the device tabs and holds plain pointers to them and to
  // the library, and the device tabs were built over the library. Running the loop afterwards lets
  // tasks they posted finish before the folder goes away.
  void TearDown() override {
    layer_.reset();
    device_tabs_.reset();
    library_.reset();
    task_environment_.RunUntilIdle();
    SetRetryPauseForTesting(RetryPauseCallback());
  }

  // A fresh folder, library and layer, for the next case of a table.
  void Restart() {
    // TearDown has to come before the delete so that nothing still uses the files. The locale,
    // refreshes_, last_tab_id_ and open_succeeds_ carry over, so a table test can choose the
    // locale first, and tab ids keep rising from case to case.
    TearDown();
    ASSERT_TRUE(temp_dir_.Delete());
    calls_.clear();
    live_tabs_.clear();
    last_ = ShellDeviceLayer();
    SetUp();
  }

  // Writes the file anew on each call, so a second call with the same id replaces that device's
  // snapshot. The age counts back from the mocked time at the moment of writing: an age of -400
  // days gives a time 400 days ahead.
  void WriteSnapshot(const Snapshot& snapshot) {
    base::DictValue object;
    object.Set("schema", 1);
    object.Set("name", snapshot.name);
    object.Set("updated_at",
               snapshot.updated_at.empty()
                   ? FormatSnapshotTime(base::Time::Now() - snapshot.age)
                   : snapshot.updated_at);
    object.Set("state", snapshot.quit ? "quit" : "running");
    object.Set("recording", snapshot.recording);
    object.Set("platform", snapshot.platform);
    base::ListValue tabs;
    for (const SnapshotTab& tab : snapshot.tabs) {
      base::DictValue element;
      element.Set("id", tab.uid);
      element.Set("url", tab.url);
      element.Set("title", tab.title);
      element.Set("window", tab.window);
      tabs.Append(std::move(element));
    }
    object.Set("tabs", std::move(tabs));
    // The device id goes into the file name and nowhere in the JSON, so the name is what ties the
    // snapshot to its device.
    ASSERT_TRUE(base::WriteFile(
        sync_folder_.Append("tabs").Append(snapshot.id + ".tabs.json"),
        *base::WriteJson(object)));
  }

  // The library (with the sync folder unless `with_sync_folder` is false),
  // the device tabs over it having read the snapshots written so far, a
  // space to work in, and the layer, refreshed once.
  void Start(bool with_sync_folder = true) {
    // Both files have to be in place before the library is created, because it loads its folder
    // and its own device id from them.
    const base::FilePath library_folder = user_data_.Append(kLibraryFolderName);
    if (with_sync_folder) {
      // Leaving this file out is what gives the "no sync folder" state. The path goes into the
      // JSON unescaped, which works as long as it has no quote or backslash.
      ASSERT_TRUE(base::WriteFile(
          library_folder.Append(kLocationFileName),
          "{\"folder\":\"" + sync_folder_.value() + "\",\"layout\":2}"));
    }
    ASSERT_TRUE(
        base::WriteFile(library_folder.Append(kDeviceFileName),
                        "{\"id\":\"" + std::string(kOwnDeviceId) + "\"}"));
    library_ = LibraryModel::CreateForTesting(user_data_);
    device_tabs_ = DeviceTabs::CreateForTesting(library_.get());
    // Loading runs in posted tasks. Without this wait the library would not be loaded yet, and the
    // space below could not be relied on. A failed assertion in this helper returns from the
    // helper only, not from the test that called it.
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(library_->loaded());
    space_id_ = library_->CreateSpace(u"Work", "", "", "");
    ASSERT_FALSE(space_id_.empty());
    // Puts a real library space in front, so that favorites can be saved. Tests switch to
    // "halvex-private" for the cases where they can't.
    active_space_ = space_id_;
    layer_ = std::make_unique<ShellDeviceTabsLayer>(this, device_tabs_.get(),
                                                    library_.get());
    // The constructor builds no record, so last_ would still be empty without this call.
    layer_->Refresh();
  }

  // The snapshots written since are read, as the next sync read does.
  void ReadSnapshots() { task_environment_.FastForwardBy(base::Seconds(5)); }

  // Points into last_.rows, which the next refresh replaces. Look the row up again after an
  // operation on the layer instead of keeping the pointer. Null means that the row isn't listed,
  // for example because its device is collapsed.
  const ShellDeviceRow* Row(const std::string& id) const {
    for (const ShellDeviceRow& row : last_.rows) {
      if (row.id == id) {
        return &row;
      }
    }
    return nullptr;
  }

  std::vector<std::string> RowIds() const {
    std::vector<std::string> ids;
    for (const ShellDeviceRow& row : last_.rows) {
      ids.push_back(row.id);
    }
    return ids;
  }

  static std::vector<std::u16string> Titles(
      const std::vector<ShellDeviceMenuItem>& menu) {
    std::vector<std::u16string> titles;
    for (const ShellDeviceMenuItem& item : menu) {
      titles.push_back(item.title);
    }
    return titles;
  }

  // The entries of the active space's top level, and of its folders, as
  // "title url" lines ("[folder]" for a folder).
  std::vector<std::string> SpaceContents() const {
    // Reads space_id_ and not active_space_, so a test can put the private space in front and
    // still check that nothing was added to the library space.
    std::vector<std::string> lines;
    for (const LibraryNode& node : library_->GetSpaceNodes(space_id_)) {
      if (node.is_folder()) {
        lines.push_back("[" + base::UTF16ToUTF8(node.title) + "]");
        // One level deep is enough here: the layer's folders hold plain entries. A folder inside a
        // folder would print like an entry.
        for (const LibraryNode& child : node.children) {
          lines.push_back("  " + base::UTF16ToUTF8(child.title) + " " +
                          child.url.spec());
        }
      } else {
        lines.push_back(base::UTF16ToUTF8(node.title) + " " + node.url.spec());
      }
    }
    return lines;
  }

  // ShellDeviceTabsLayer::Delegate:
  std::string GetActiveSpaceId() override { return active_space_; }
  int OpenUrl(const GURL& url, bool background) override {
    // Logged before the outcome is decided, so a failed open shows up in calls_ as well.
    calls_.push_back((background ? "behind " : "front ") + url.spec());
    if (!open_succeeds_) {
      return 0;
    }
    // The counter starts at 100 and is raised first, so the first opened tab is 101. A failed open
    // returns 0 and uses up no id.
    live_tabs_.insert(++last_tab_id_);
    return last_tab_id_;
  }
  bool ShowOpenedTab(int tab_id, bool background) override {
    // Clearing live_tabs_ plays the part of the user closing the tabs: the layer then gets false
    // for an id it remembers, and the log line ends in "(gone)".
    const bool live = live_tabs_.contains(tab_id);
    calls_.push_back(std::string(background ? "show behind " : "show front ") +
                     base::NumberToString(tab_id) + (live ? "" : " (gone)"));
    return live;
  }
  void RevealEntry(const std::string& entry_id) override {
    calls_.push_back("reveal " + entry_id);
  }
  void OpenSyncSettings() override { calls_.push_back("settings"); }
  void SetDeviceLayer(const ShellDeviceLayer& layer) override {
    // A copy of the whole record, so the tests check what the views would be given and not the
    // layer's own state.
    last_ = layer;
    // Tests compare this count before and after an operation to show that it did not rebuild the
    // record.
    ++refreshes_;
  }

  // Declared first so that it exists before the members that post tasks or read the time, and is
  // destroyed after them. Under MOCK_TIME the clock stands still until a test fast-forwards it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale_{"en-US"};
  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
  base::FilePath sync_folder_;
  // Each of these three uses the ones declared above it, so destroying them in reverse order is
  // correct even without TearDown.
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::unique_ptr<ShellDeviceTabsLayer> layer_;
  std::string space_id_;
  // What the layer is told is in front. It may differ from space_id_, which stays the library
  // space made by Start.
  std::string active_space_;
  ShellDeviceLayer last_;
  int refreshes_ = 0;
  std::vector<std::string> calls_;
  std::set<int> live_tabs_;
  int last_tab_id_ = 100;
  bool open_succeeds_ = true;
};

// --- texts -------------------------------------------------------------------

TEST(DeviceAgeTextTest, AgesReadInBothLanguages) {
  // The table pins the rounding. Minutes are cut off, so one microsecond short of an hour is still
  // 59 minutes. Hours and days go to the nearest, with halves going up: 89 minutes read as 1 hour
  // and 90 as 2, while 23 hours 30 minutes already read as 1 day. The last case equals 2147483647
  // minutes, the largest int, divided by 1440 minutes a day: 1491308 whole days.
  struct Case {
    base::TimeDelta age;
    const char16_t* english;
    const char16_t* chinese;
  } cases[] = {
      {base::Seconds(-3600), u"just now", u"刚刚"},
      {base::TimeDelta(), u"just now", u"刚刚"},
      {base::Microseconds(59'999'999), u"just now", u"刚刚"},
      {base::Seconds(60), u"1 minute ago", u"1 分钟前"},
      {base::Minutes(5), u"5 minutes ago", u"5 分钟前"},
      {base::Microseconds(3'599'999'999), u"59 minutes ago", u"59 分钟前"},
      {base::Minutes(60), u"1 hour ago", u"1 小时前"},
      {base::Minutes(89), u"1 hour ago", u"1 小时前"},
      {base::Minutes(90), u"2 hours ago", u"2 小时前"},
      {base::Hours(23) + base::Minutes(29), u"23 hours ago", u"23 小时前"},
      {base::Hours(23) + base::Minutes(30), u"1 day ago", u"1 天前"},
      {base::Hours(36) - base::Minutes(31), u"1 day ago", u"1 天前"},
      {base::Hours(36), u"2 days ago", u"2 天前"},
      {base::Days(31), u"31 days ago", u"31 天前"},
      // The whole minutes are clamped, so a snapshot of 1970 or a null time
      // still reads as a number of days.
      {base::TimeDelta::Max(), u"1491308 days ago", u"1491308 天前"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age.InMicroseconds());
    EXPECT_EQ(c.english, DeviceAgeText(c.age, /*chinese=*/false));
    EXPECT_EQ(c.chinese, DeviceAgeText(c.age, /*chinese=*/true));
  }
}

// Two reasons to refuse are covered: addresses that parse but have another scheme, such as ftp or
// about, and text that isn't a valid URL at all, including the empty string.
TEST(DeviceTabUrlTest, OnlyWebAddressesAct) {
  struct Case {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://a.test/page", true},
      {"http://a.test/", true},
      {"javascript:alert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"file:///etc/passwd", false},
      {"halvex://settings/", false},
      {"chrome://settings/", false},
      {"about:blank", false},
      {"ftp://a.test/file", false},
      {"not a url", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.openable, IsOpenableDeviceTabUrl(GURL(c.url)));
  }
}

// State 1 means that no sync folder is set, state 2 that there is one but no other device has
// published in it. A settings button is offered in state 1 only, since choosing a folder is what
// helps there.
TEST_F(ShellDevicesLayerTest, EmptyStatesInBothLanguages) {
  struct Case {
    const char* locale;
    bool with_sync_folder;
    int32_t empty;
    const char16_t* title;
    const char16_t* settings;
  } cases[] = {
      {"en-US", false, 1, u"No Sync Folder Yet", u"Open Settings"},
      {"zh-CN", false, 1, u"还没有选同步文件夹", u"打开设置"},
      {"en-US", true, 2, u"No Other Devices Yet", u""},
      {"zh-CN", true, 2, u"还没有其他设备", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.with_sync_folder ? " sync" : ""));
    // Chosen before Start, so the first record is already built in this language.
    ui_locale_.Use(c.locale);
    Restart();
    Start(c.with_sync_folder);
    EXPECT_EQ(c.empty, last_.empty);
    EXPECT_EQ(c.title, last_.empty_title);
    EXPECT_EQ(c.settings, last_.settings);
    EXPECT_FALSE(last_.empty_text.empty());
    EXPECT_TRUE(last_.rows.empty());
    EXPECT_FALSE(last_.tall);
    EXPECT_EQ(7u, last_.half_rows);
    // Operations on rows find nothing.
    layer_->ActivateRow("older", false);
    layer_->RunRowCommand("d:" + DeviceId(1), 4);
    EXPECT_TRUE(calls_.empty());
  }
}

TEST_F(ShellDevicesLayerTest, FixedTextsFollowTheLanguageAndState) {
  // The entries of closed follow the order of the fields compared below, from button to
  // opened_mark. The shorter list has the two texts that change with the state: "Select" turns
  // into "Done" while selecting, and the height text names the height to go to next.
  struct Case {
    const char* locale;
    std::vector<std::u16string> closed;
    std::vector<std::u16string> selecting_tall;
  } cases[] = {
      {"en-US",
       {u"Tabs on Other Devices", u"Other Devices", u"Select", u"Close",
        u"Extend to Top", u"More", u"Open", u"Add as a Folder", u"Opened"},
       {u"Done", u"Back to Half Height"}},
      {"zh-CN",
       {u"其他设备的标签页", u"其他设备", u"选择", u"收起", u"拉到顶部",
        u"更多", u"打开", u"收藏为文件夹", u"已打开"},
       {u"完成", u"恢复半高"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ui_locale_.Use(c.locale);
    Restart();
    WriteSnapshot(
        {DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a/"})});
    Start();
    EXPECT_EQ(c.closed,
              (std::vector<std::u16string>{
                  last_.button, last_.title, last_.select, last_.close,
                  last_.height, last_.more, last_.open_picked,
                  last_.save_picked, last_.opened_mark}));
    layer_->SetOpen(true);
    layer_->ToggleSelecting();
    layer_->ToggleTall();
    EXPECT_TRUE(last_.batch);
    EXPECT_TRUE(last_.tall);
    EXPECT_EQ(c.selecting_tall,
              (std::vector<std::u16string>{last_.select, last_.height}));
  }
}

// A detail line joins its parts with a middle dot: the tab count, "quit" where it applies, and the
// age. A device that doesn't record shows a sentence in place of the count, and a single tab gets
// the singular form in English.
TEST_F(ShellDevicesLayerTest, DeviceDetailsInBothLanguages) {
  struct Case {
    const char* locale;
    const char16_t* desk;
    const char16_t* phone;
    const char16_t* tablet;
  } cases[] = {
      {"en-US", u"3 tabs \u00b7 quit \u00b7 2 hours ago",
       u"Doesn't record its tabs \u00b7 5 minutes ago",
       u"1 tab \u00b7 3 days ago"},
      {"zh-CN", u"3 个标签页 \u00b7 已退出 \u00b7 2 小时前",
       u"未记录标签页 \u00b7 5 分钟前", u"1 个标签页 \u00b7 3 天前"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ui_locale_.Use(c.locale);
    Restart();
    WriteSnapshot({DeviceId(1), "Desk", base::Hours(2),
                   Tabs({"https://a/", "https://b/", "https://c/"}),
                   /*recording=*/true, /*quit=*/true});
    WriteSnapshot({DeviceId(2), "Phone", base::Minutes(5), {}, false});
    WriteSnapshot({DeviceId(3), "Tablet", base::Days(3), Tabs({"https://d/"})});
    Start();
    ASSERT_TRUE(Row("d:" + DeviceId(1)));
    EXPECT_EQ(c.desk, Row("d:" + DeviceId(1))->detail);
    EXPECT_EQ(c.phone, Row("d:" + DeviceId(2))->detail);
    EXPECT_EQ(c.tablet, Row("d:" + DeviceId(3))->detail);
  }
  // Newest first; the phone, which does not record, is never expanded, so
  // the desk (the newest that records and has tabs) is.
  EXPECT_EQ((std::vector<std::string>{
                "d:" + DeviceId(2), "d:" + DeviceId(1),
                TabRow(DeviceId(1), TabId(1)), TabRow(DeviceId(1), TabId(2)),
                TabRow(DeviceId(1), TabId(3)), "d:" + DeviceId(3)}),
            RowIds());
  // Outside the loop the record is still that of the last case, so the menu title checked below is
  // Chinese.
  const ShellDeviceRow& phone = *Row("d:" + DeviceId(2));
  EXPECT_EQ(u"Phone", phone.title);
  EXPECT_EQ("mac", phone.platform);
  EXPECT_TRUE(phone.expandable);
  EXPECT_FALSE(phone.expanded);
  // With no recorded tabs there is nothing to open, save or select, which leaves removal as the
  // whole menu.
  EXPECT_EQ(std::vector<std::u16string>{u"从列表移除"}, Titles(phone.menu));
}

TEST_F(ShellDevicesLayerTest, OlderDevicesGatherInAGroupRow) {
  WriteSnapshot({DeviceId(1), "Old", base::Days(31), Tabs({"https://a/"})});
  WriteSnapshot({DeviceId(2), "Edge", base::Days(30), Tabs({"https://b/"})});
  // The clock hasn't moved since the snapshots were written, so the second device is exactly 30
  // days old. That is the limit of kRecentAge and still counts as recent; 31 days put the first
  // one into the group.
  Start();
  EXPECT_EQ((std::vector<std::string>{"d:" + DeviceId(2), "older"}), RowIds());
  const ShellDeviceRow* group = Row("older");
  EXPECT_EQ(u"Older Devices", group->title);
  EXPECT_EQ(u"1 device \u00b7 over 30 days ago", group->detail);
  EXPECT_EQ("older", group->platform);
  EXPECT_TRUE(group->expandable);
  EXPECT_FALSE(group->expanded);
  EXPECT_TRUE(group->menu.empty());
  // Exactly 30 days old is still recent, but stale and not expanded.
  EXPECT_TRUE(Row("d:" + DeviceId(2))->stale);
  EXPECT_FALSE(Row("d:" + DeviceId(2))->expanded);

  // The devices of the group are listed after its row once it is expanded. This works while the
  // layer is closed too.
  layer_->ActivateRow("older", false);
  EXPECT_EQ((std::vector<std::string>{"d:" + DeviceId(2), "older",
                                      "d:" + DeviceId(1)}),
            RowIds());
  EXPECT_TRUE(Row("older")->expanded);
  // Closing folds the group again.
  layer_->SetOpen(true);
  // Closing an already closed layer does nothing, so it was opened first to make this a real
  // close.
  layer_->Close();
  EXPECT_FALSE(Row("older")->expanded);
}

TEST_F(ShellDevicesLayerTest, DefaultExpansionAndTheUsersChoice) {
  // One device at most is expanded without the user: the newest that records, has tabs and isn't
  // older than kStaleAge. In the second case A is newer but has no tabs, so B is taken at 6 days,
  // within the limit of 7. In the third case 8 days are too old, and nothing is expanded.
  struct Case {
    const char* name;
    std::vector<Snapshot> snapshots;
    std::set<std::string> expanded;
  } cases[] = {
      {"newest recording device",
       {{DeviceId(1), "A", base::Hours(1), Tabs({"https://a/"})},
        {DeviceId(2), "B", base::Hours(2), Tabs({"https://b/"})}},
       {DeviceId(1)}},
      {"newer device without tabs does not take it",
       {{DeviceId(1), "A", base::Hours(1), {}},
        {DeviceId(2), "B", base::Days(6), Tabs({"https://b/"})}},
       {DeviceId(2)}},
      {"older than a week",
       {{DeviceId(1), "A", base::Days(8), Tabs({"https://a/"})}},
       {}},
      {"same time keeps the list's order",
       {{DeviceId(1), "A", base::Hours(1), Tabs({"https://a/"})},
        {DeviceId(2), "B", base::Hours(1), Tabs({"https://b/"})}},
       {DeviceId(1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Makes a new layer for each case, so no remembered choice of the user reaches the next one.
    Restart();
    for (const Snapshot& snapshot : c.snapshots) {
      WriteSnapshot(snapshot);
    }
    Start();
    std::set<std::string> expanded;
    for (const Snapshot& snapshot : c.snapshots) {
      if (Row("d:" + snapshot.id)->expanded) {
        expanded.insert(snapshot.id);
      }
    }
    EXPECT_EQ(c.expanded, expanded);
  }
  // The user's choice holds for the layer's life, closing included.
  layer_->ActivateRow("d:" + DeviceId(1), false);
  // Continues from the last case, where the first device was expanded and the second collapsed.
  // Each activation flips its device, and unlike the folded group of older devices, that choice
  // survives Close.
  layer_->ActivateRow("d:" + DeviceId(2), false);
  layer_->SetOpen(true);
  layer_->Close();
  EXPECT_FALSE(Row("d:" + DeviceId(1))->expanded);
  EXPECT_TRUE(Row("d:" + DeviceId(2))->expanded);
}

TEST_F(ShellDevicesLayerTest, TabRowsShowWindowsAndFallBackToTheUrl) {
  // The windows run 1, 1, 2, so the third tab starts a group. The first tab doesn't, although no
  // tab comes before it. The second tab has no title, so its address serves as title and detail
  // both.
  std::vector<SnapshotTab> tabs = {{TabId(1), "https://a.test/", "A", 1},
                                   {TabId(2), "https://b.test/", "", 1},
                                   {TabId(3), "https://c.test/", "C", 2}};
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1), tabs});
  Start();
  const ShellDeviceRow* second = Row(TabRow(DeviceId(1), TabId(2)));
  ASSERT_TRUE(second);
  EXPECT_EQ(1, second->kind);
  EXPECT_EQ(u"https://b.test/", second->title);
  EXPECT_EQ(u"https://b.test/", second->detail);
  EXPECT_TRUE(second->platform.empty());
  EXPECT_FALSE(second->expandable);
  EXPECT_FALSE(Row(TabRow(DeviceId(1), TabId(1)))->group_start);
  EXPECT_FALSE(second->group_start);
  EXPECT_TRUE(Row(TabRow(DeviceId(1), TabId(3)))->group_start);
}

TEST_F(ShellDevicesLayerTest, MenusInALibrarySpaceAndInThePrivateSpace) {
  struct Case {
    const char* locale;
    std::string space;
    std::vector<std::u16string> tab_menu;
    std::vector<std::u16string> device_menu;
    // Separators of the device menu's items.
    std::vector<bool> device_separators;
  } cases[] = {
      {"en-US",
       "work",
       {u"Open in \u201cWork\u201d", u"Open in Background", u"Copy Address",
        u"Add to Favorites in \u201cWork\u201d",
        u"The other device's tabs stay as they are"},
       {u"Open All in \u201cWork\u201d (2)",
        u"Add All to Favorites in a New Folder", u"Select Some\u2026",
        u"Remove from List"},
       {false, true, false, true}},
      {"zh-CN",
       "work",
       {u"在\u300cWork\u300d打开", u"后台打开", u"复制网址",
        u"收藏到\u300cWork\u300d", u"不会改动那台设备的标签页"},
       {u"在\u300cWork\u300d全部打开（2）", u"全部收藏到新文件夹",
        u"选择其中几个\u2026", u"从列表移除"},
       {false, true, false, true}},
      {"en-US",
       "halvex-private",
       {u"Open in \u201cPrivate Browsing\u201d", u"Open in Background",
        u"Copy Address", u"The other device's tabs stay as they are"},
       {u"Open All in \u201cPrivate Browsing\u201d (2)", u"Select Some\u2026",
        u"Remove from List"},
       {false, true, true}},
      {"zh-CN",
       "halvex-private",
       {u"在\u300c隐私模式\u300d打开", u"后台打开", u"复制网址",
        u"不会改动那台设备的标签页"},
       {u"在\u300c隐私模式\u300d全部打开（2）", u"选择其中几个\u2026",
        u"从列表移除"},
       {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.space);
    ui_locale_.Use(c.locale);
    Restart();
    WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1),
                   Tabs({"https://a/", "https://b/"})});
    Start();
    if (c.space != "work") {
      active_space_ = c.space;
    }
    // The layer isn't told when active_space_ changes; it asks for the space while building a
    // record, so the menus need a refresh to follow.
    layer_->Refresh();
    const ShellDeviceRow* device = Row("d:" + DeviceId(1));
    const ShellDeviceRow* tab = Row(TabRow(DeviceId(1), TabId(1)));
    ASSERT_TRUE(tab);
    EXPECT_EQ(c.tab_menu, Titles(tab->menu));
    EXPECT_EQ(c.device_menu, Titles(device->menu));
    // In a library space the item that adds all to favorites carries the first separator. The
    // private space has no such item, so the separator moves to "Select Some" and the flags read
    // false, true, true.
    std::vector<bool> separators;
    for (const ShellDeviceMenuItem& item : device->menu) {
      separators.push_back(item.separator);
    }
    EXPECT_EQ(c.device_separators, separators);
    EXPECT_TRUE(device->menu.back().danger);
    EXPECT_EQ(1, tab->menu[1].command);
    EXPECT_FALSE(tab->menu[1].hint.empty());
    // The last line of a tab's menu is a note, not an action. It has to stay disabled because its
    // command is 0, the same number that opens a tab in front.
    EXPECT_TRUE(tab->menu.back().disabled);
    EXPECT_EQ(0, tab->menu.back().command);
  }
}

// --- selection ---------------------------------------------------------------

TEST_F(ShellDevicesLayerTest, PickingTabsChecksTheirDevice) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1),
                 Tabs({"https://a/", "https://b/"})});
  WriteSnapshot({DeviceId(2), "Phone", base::Hours(2), {}, false});
  Start();
  layer_->SetOpen(true);
  layer_->ToggleSelecting();
  const std::string a = TabRow(DeviceId(1), TabId(1));
  const std::string b = TabRow(DeviceId(1), TabId(2));
  // The values of check, as this test shows them: 0 for no box, 1 for nothing picked, 2 for
  // picked, and 3 for a device with some but not all of its tabs picked.
  EXPECT_EQ(1, Row("d:" + DeviceId(1))->check);
  EXPECT_EQ(0, Row("d:" + DeviceId(2))->check);
  // Row menus are left empty while selecting.
  EXPECT_TRUE(Row("d:" + DeviceId(1))->menu.empty());
  EXPECT_TRUE(Row(a)->menu.empty());
  EXPECT_FALSE(last_.can_act);

  // While selecting, activating a tab row picks it instead of opening it, which is why calls_
  // stays empty below.
  layer_->ActivateRow(a, false);
  EXPECT_EQ(3, Row("d:" + DeviceId(1))->check);
  EXPECT_EQ(2, Row(a)->check);
  EXPECT_EQ(1, Row(b)->check);
  EXPECT_EQ(u"1 selected", last_.picked);
  EXPECT_TRUE(last_.can_act);
  EXPECT_TRUE(last_.can_save);
  EXPECT_TRUE(calls_.empty());

  layer_->ActivateRow(b, false);
  EXPECT_EQ(2, Row("d:" + DeviceId(1))->check);
  EXPECT_EQ(u"2 selected", last_.picked);

  // Checking a fully picked device unpicks it and keeps it expanded.
  layer_->CheckRow("d:" + DeviceId(1));
  EXPECT_EQ(1, Row("d:" + DeviceId(1))->check);
  EXPECT_TRUE(Row("d:" + DeviceId(1))->expanded);
  EXPECT_TRUE(last_.picked.empty());
  layer_->CheckRow("d:" + DeviceId(1));
  EXPECT_EQ(u"2 selected", last_.picked);
  // A device that does not record has no check box to use.
  const int refreshes = refreshes_;
  layer_->CheckRow("d:" + DeviceId(2));
  EXPECT_EQ(refreshes, refreshes_);

  // In the private space the tabs can be opened but not saved.
  active_space_ = "halvex-private";
  // The picks outlast the change of space; what changes is that the private space has no favorites
  // to save to, so the hint goes as well.
  layer_->Refresh();
  EXPECT_TRUE(last_.can_act);
  EXPECT_FALSE(last_.can_save);
  EXPECT_TRUE(last_.save_hint.empty());

  // Escape leaves selection mode and forgets the picks; again closes.
  layer_->GoBack();
  EXPECT_FALSE(last_.batch);
  EXPECT_TRUE(last_.open);
  // Selecting again is how the test sees that the picks were dropped and not just hidden.
  layer_->ToggleSelecting();
  EXPECT_TRUE(last_.picked.empty());
  // Two steps are needed: the first leaves selection mode, the second closes the layer.
  layer_->GoBack();
  layer_->GoBack();
  EXPECT_FALSE(last_.open);
}

TEST_F(ShellDevicesLayerTest, SaveHintNamesTheFolderInBothLanguages) {
  // A folder is named after the device if the picked tabs come from one, and "Other Devices" if
  // they come from several, followed by today's local date. The expected date is taken from the
  // same mocked clock, in local time too.
  base::Time::Exploded today;
  base::Time::Now().LocalExplode(&today);
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr",
                                            "May", "Jun", "Jul", "Aug",
                                            "Sep", "Oct", "Nov", "Dec"};
  const std::string day = base::NumberToString(today.day_of_month);
  // Exploded months count from 1, so January is index 0 of the table.
  const std::string en_date = std::string(kMonths[today.month - 1]) + " " + day;
  const std::string zh_date =
      base::NumberToString(today.month) + "月" + day + "日";
  struct Case {
    const char* locale;
    bool both_devices;
    std::string hint;
  } cases[] = {
      {"en-US", false,
       "Adds \u201cLaptop \u00b7 " + en_date +
           "\u201d to the favorites in \u201cWork\u201d"},
      {"en-US", true,
       "Adds \u201cOther Devices \u00b7 " + en_date +
           "\u201d to the favorites in \u201cWork\u201d"},
      {"zh-CN", true, "收藏到\u300cWork\u300d：其他设备 \u00b7 " + zh_date},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    ui_locale_.Use(c.locale);
    Restart();
    WriteSnapshot(
        {DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a/"})});
    WriteSnapshot({DeviceId(2), "Phone", base::Hours(2), Tabs({"https://b/"})});
    Start();
    layer_->SetOpen(true);
    // Command 6 starts selection mode with nothing picked. If it picked the device's tabs, the
    // CheckRow that follows would unpick them again.
    layer_->RunRowCommand("d:" + DeviceId(1), 6);
    layer_->CheckRow("d:" + DeviceId(1));
    if (c.both_devices) {
      layer_->CheckRow("d:" + DeviceId(2));
    }
    EXPECT_EQ(base::UTF8ToUTF16(c.hint), last_.save_hint);
  }
  // Still the last case, with one tab picked on each of two devices.
  EXPECT_EQ(u"已选 2 个", last_.picked);
}

// --- opening and saving ------------------------------------------------------

TEST_F(ShellDevicesLayerTest, OpeningATabTwiceShowsTheFirstOneAgain) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1),
                 Tabs({"https://a.test/", "https://b.test/"})});
  Start();
  layer_->SetOpen(true);
  const std::string a = TabRow(DeviceId(1), TabId(1));

  // Behind: the layer stays open and marks the row.
  layer_->ActivateRow(a, /*background=*/true);
  EXPECT_TRUE(last_.open);
  EXPECT_TRUE(Row(a)->opened);
  // In front: shown again, not opened twice; the layer closes and the
  // marks go.
  layer_->RunRowCommand(a, 0);
  // Closing drops the mark but not the memory of which tab was opened, so the next request still
  // asks for tab 101.
  EXPECT_FALSE(last_.open);
  layer_->SetOpen(true);
  EXPECT_FALSE(Row(a)->opened);
  // Once the tab is gone, a new one replaces it.
  live_tabs_.clear();
  layer_->RunRowCommand(a, 1);
  layer_->RunRowCommand(a, 1);
  // The first request opens tab 101, and the one in front shows it again. After live_tabs_ is
  // cleared, 101 is reported gone and the layer falls back to a new tab, 102. The last request
  // finds 102 alive and opens nothing.
  EXPECT_EQ(
      (std::vector<std::string>{"behind https://a.test/", "show front 101",
                                "show behind 101 (gone)",
                                "behind https://a.test/", "show behind 102"}),
      calls_);

  // Collapsing the device takes the marks away.
  EXPECT_TRUE(Row(a)->opened);
  layer_->ActivateRow("d:" + DeviceId(1), false);
  // The second activation expands the device again; while it is collapsed the tab has no row to
  // look at.
  layer_->ActivateRow("d:" + DeviceId(1), false);
  EXPECT_FALSE(Row(a)->opened);
}

TEST_F(ShellDevicesLayerTest, AFailedOpenStillMarksOrCloses) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a/"})});
  Start();
  // OpenUrl now answers 0, so the layer gets no tab id to remember. If it stored the 0, the second
  // request would be logged as "show front 0" instead of another open.
  open_succeeds_ = false;
  layer_->SetOpen(true);
  const std::string a = TabRow(DeviceId(1), TabId(1));
  layer_->ActivateRow(a, true);
  EXPECT_TRUE(Row(a)->opened);
  layer_->ActivateRow(a, false);
  EXPECT_FALSE(last_.open);
  // Nothing was stored: each request opens again.
  EXPECT_EQ((std::vector<std::string>{"behind https://a/", "front https://a/"}),
            calls_);
}

TEST_F(ShellDevicesLayerTest, OpenPickedBringsTheFirstToTheFront) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1),
                 Tabs({"https://a/", "https://b/", "https://c/"})});
  Start();
  layer_->SetOpen(true);
  layer_->ToggleSelecting();
  for (int i = 1; i <= 3; ++i) {
    layer_->ActivateRow(TabRow(DeviceId(1), TabId(i)), false);
  }
  layer_->OpenPicked();
  EXPECT_EQ((std::vector<std::string>{"front https://a/", "behind https://b/",
                                      "behind https://c/"}),
            calls_);
  // Opening the picked tabs ends selection mode but leaves the layer open and the rows unmarked,
  // whereas activating a single tab in front closes the layer.
  EXPECT_TRUE(last_.open);
  EXPECT_FALSE(last_.batch);
  EXPECT_TRUE(last_.picked.empty());
  EXPECT_FALSE(Row(TabRow(DeviceId(1), TabId(2)))->opened);

  // Opening all of them again shows the same tabs, the first in front.
  calls_.clear();
  // Command 4 opens all tabs of a device. Their ids 101 to 103 were remembered by OpenPicked, so
  // they are shown again, and the first is once more the one in front.
  layer_->RunRowCommand("d:" + DeviceId(1), 4);
  EXPECT_EQ((std::vector<std::string>{"show front 101", "show behind 102",
                                      "show behind 103"}),
            calls_);
}

TEST_F(ShellDevicesLayerTest, SavingPickedTabsFromTwoDevicesMakesOneFolder) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1),
                 Tabs({"https://a.test/", "https://b.test/"})});
  WriteSnapshot({DeviceId(2),
                 "Phone",
                 base::Hours(2),
                 {{TabId(1), "https://c.test/", ""}}});
  Start();
  layer_->SetOpen(true);
  layer_->ToggleSelecting();
  // The phone's tab is picked first on purpose. The saved folder still lists the laptop's tab
  // before it, following the order of the list and not of the picks.
  layer_->ActivateRow(TabRow(DeviceId(2), TabId(1)), false);
  layer_->ActivateRow(TabRow(DeviceId(1), TabId(2)), false);
  // Cuts the folder name out of the hint: "Adds " and the opening quote take up 6 characters, so
  // the name starts at index 6 and runs to the closing quote.
  const std::u16string folder =
      last_.save_hint.substr(6, last_.save_hint.find(u"\u201d") - 6);
  ASSERT_TRUE(folder.starts_with(u"Other Devices \u00b7 "));
  layer_->SavePicked();
  EXPECT_EQ((std::vector<std::string>{"[" + base::UTF16ToUTF8(folder) + "]",
                                      "  Page 2 https://b.test/",
                                      "  https://c.test/ https://c.test/"}),
            SpaceContents());
  // Saving closes the layer and asks the window to reveal the new folder, not the entries in it.
  EXPECT_FALSE(last_.open);
  ASSERT_EQ(1u, calls_.size());
  EXPECT_EQ("reveal " + library_->GetSpaceNodes(space_id_).front().id,
            calls_[0]);
}

TEST_F(ShellDevicesLayerTest, AddingOneTabToFavoritesRevealsIt) {
  WriteSnapshot(
      {DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a.test/"})});
  Start();
  layer_->SetOpen(true);
  const std::string a = TabRow(DeviceId(1), TabId(1));
  // Not in the private space.
  active_space_ = "halvex-private";
  // The private space's menu has no such command, but the layer checks the space again when the
  // command runs, so nothing is saved and the layer stays open.
  layer_->RunRowCommand(a, 2);
  EXPECT_TRUE(SpaceContents().empty());
  EXPECT_TRUE(last_.open);
  // No refresh is needed here: running a command asks the delegate for the space in front at that
  // moment.
  active_space_ = space_id_;
  layer_->RunRowCommand(a, 2);
  EXPECT_EQ(std::vector<std::string>{"Page 1 https://a.test/"},
            SpaceContents());
  EXPECT_FALSE(last_.open);
  EXPECT_EQ(
      std::vector<std::string>{"reveal " +
                               library_->GetSpaceNodes(space_id_).front().id},
      calls_);
}

TEST_F(ShellDevicesLayerTest, CopyAddressPutsTheUrlOnTheClipboard) {
  WriteSnapshot(
      {DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a.test/x"})});
  Start();
  const int refreshes = refreshes_;
  // Copying changes nothing that the record shows, so no refresh follows.
  layer_->RunRowCommand(TabRow(DeviceId(1), TabId(1)), 3);
  std::u16string text;
  ui::Clipboard::GetForCurrentThread()->ReadText(
      ui::ClipboardBuffer::kCopyPaste, nullptr, &text);
  EXPECT_EQ(u"https://a.test/x", text);
  EXPECT_EQ(refreshes, refreshes_);
  // Commands on the wrong kind of row, or unknown ones, do nothing.
  layer_->RunRowCommand("d:" + DeviceId(1), 0);
  // Commands 0 to 3 belong to tab rows: open in front, open behind, add to favorites, copy the
  // address. Commands 4 to 7 belong to device rows: open all, save all, select, remove. So 4 on a
  // tab row is ignored, like 8, which no row has.
  layer_->RunRowCommand(TabRow(DeviceId(1), TabId(1)), 4);
  layer_->RunRowCommand(TabRow(DeviceId(1), TabId(1)), 8);
  layer_->RunRowCommand("d:nobody", 7);
  layer_->ActivateRow("x:unknown", false);
  EXPECT_EQ(refreshes, refreshes_);
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ShellDevicesLayerTest, RemovingADeviceRefreshesThroughTheDeviceList) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a/"})});
  WriteSnapshot({DeviceId(2), "Phone", base::Hours(2), Tabs({"https://b/"})});
  Start();
  // The record already lacks the device when the command returns, without a wait or a call to
  // Refresh: the device list reports its change to the layer, and that rebuilds the record.
  layer_->RunRowCommand("d:" + DeviceId(1), 7);
  EXPECT_EQ(nullptr, Row("d:" + DeviceId(1)));
  EXPECT_NE(nullptr, Row("d:" + DeviceId(2)));
}

TEST_F(ShellDevicesLayerTest, CloseAndSettingsRefreshAsTheyShould) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a/"})});
  Start();
  const int refreshes = refreshes_;
  layer_->Close();
  EXPECT_EQ(refreshes, refreshes_);
  // Unlike closing a closed layer, this hands over one new record, even though the layer wasn't
  // open.
  layer_->OpenSettings();
  EXPECT_EQ(refreshes + 1, refreshes_);
  EXPECT_EQ(std::vector<std::string>{"settings"}, calls_);
}

TEST_F(ShellDevicesLayerTest, TheDotShowsNewerSnapshotsWhileClosed) {
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1), Tabs({"https://a/"})});
  Start();
  // What the first refresh finds counts as seen, so a snapshot that was there from the start gives
  // no dot.
  EXPECT_FALSE(last_.dot);
  // Moves the clock so that the rewritten snapshot has a later time than the one already seen.
  task_environment_.FastForwardBy(base::Minutes(1));
  WriteSnapshot(
      {DeviceId(1), "Laptop", base::TimeDelta(), Tabs({"https://bb.test/"})});
  ReadSnapshots();
  EXPECT_TRUE(last_.dot);
  layer_->Toggle();
  EXPECT_TRUE(last_.open);
  EXPECT_FALSE(last_.dot);
  // Opening has marked the snapshot as seen, so the dot stays off after closing until a newer one
  // arrives.
  layer_->Toggle();
  EXPECT_FALSE(last_.dot);
}

// --- what another device may write -------------------------------------------

TEST_F(ShellDevicesLayerTest, OtherSchemesAreShownButNeverAct) {
  const std::vector<std::string> urls = {
      "javascript:alert(document.cookie)",
      "data:text/html,<script>alert(1)</script>",
      "file:///Users/me/secret.txt",
      "halvex://settings/",
      "chrome://flags/",
      "https://ok.test/",
  };
  std::vector<SnapshotTab> tabs;
  for (const std::string& url : urls) {
    tabs.push_back({TabId(static_cast<int>(tabs.size()) + 1), url, ""});
  }
  WriteSnapshot({DeviceId(1), "Laptop", base::Hours(1), tabs});
  Start();
  layer_->SetOpen(true);
  // Stops before the last address, the https one, which is allowed to act and is checked after the
  // loop.
  for (size_t i = 0; i + 1 < urls.size(); ++i) {
    SCOPED_TRACE(urls[i]);
    const std::string row = TabRow(DeviceId(1), TabId(static_cast<int>(i) + 1));
    ASSERT_TRUE(Row(row));
    // The address is still listed as text, so the user can see what the other device has open.
    EXPECT_EQ(base::UTF8ToUTF16(urls[i]), Row(row)->detail);
    const int refreshes = refreshes_;
    layer_->ActivateRow(row, false);
    layer_->ActivateRow(row, true);
    layer_->RunRowCommand(row, 0);
    layer_->RunRowCommand(row, 1);
    layer_->RunRowCommand(row, 2);
    // Not even a refresh happens: the address is checked before any state changes, so the row
    // isn't marked as opened and the layer doesn't close.
    EXPECT_EQ(refreshes, refreshes_);
    EXPECT_TRUE(last_.open);
    EXPECT_FALSE(Row(row)->opened);
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(SpaceContents().empty());

  // Opening or saving all of them takes the web address only.
  layer_->RunRowCommand("d:" + DeviceId(1), 4);
  // The https tab is last in the list but the first that may be opened, so it is the one that
  // comes to the front.
  EXPECT_EQ(std::vector<std::string>{"front https://ok.test/"}, calls_);
  layer_->RunRowCommand("d:" + DeviceId(1), 5);
  const std::vector<std::string> saved = SpaceContents();
  // One line for the folder and one for its single entry. The folder's name contains the date, so
  // only the entry is compared.
  ASSERT_EQ(2u, saved.size());
  EXPECT_EQ("  https://ok.test/ https://ok.test/", saved[1]);
}

TEST_F(ShellDevicesLayerTest, HostileSnapshotTextIsShownSafely) {
  const std::string long_title(100'000, 'x');
  WriteSnapshot({DeviceId(1),
                 "Evil\nName\u202etxt.exe",
                 base::Hours(1),
                 {{TabId(1), "https://a.test/", long_title},
                  {TabId(1), "https://dup.test/", "Duplicate uid"},
                  {TabId(2), "https://b.test/", "Line\r\nbreak\u2066"}}});
  Start();
  const ShellDeviceRow* device = Row("d:" + DeviceId(1));
  ASSERT_TRUE(device);
  // The line break becomes a space, and the direction override U+202E is dropped without one, so
  // "Name" and "txt" run together.
  EXPECT_EQ(u"Evil Nametxt.exe", device->title);
  // The second tab with the same uid is left out when the snapshot is read.
  EXPECT_EQ(u"2 tabs \u00b7 1 hour ago", device->detail);
  const ShellDeviceRow* first = Row(TabRow(DeviceId(1), TabId(1)));
  ASSERT_TRUE(first);
  // 1024 characters of the title plus the ellipsis make 1025.
  EXPECT_EQ(ShellDeviceTabsLayer::kMaxShownLength + 1, first->title.size());
  EXPECT_TRUE(first->title.ends_with(u"\u2026"));
  // The carriage return and the line feed turn into one space each, which gives two; the direction
  // mark U+2066 is dropped.
  EXPECT_EQ(u"Line  break", Row(TabRow(DeviceId(1), TabId(2)))->title);
  // The favorite keeps the device's title as written.
  layer_->RunRowCommand(TabRow(DeviceId(1), TabId(1)), 2);
  ASSERT_EQ(1u, library_->GetSpaceNodes(space_id_).size());
  // Cutting and cleaning are for display only; the favorite is made from the tab itself and not
  // from the row.
  EXPECT_EQ(100'000u, library_->GetSpaceNodes(space_id_).front().title.size());
}

TEST_F(ShellDevicesLayerTest, TimestampsFromTheFutureAndFrom1970) {
  WriteSnapshot(
      {DeviceId(1), "Future", base::Days(-400), Tabs({"https://a/"})});
  WriteSnapshot({DeviceId(2), "Epoch", base::TimeDelta(), Tabs({"https://b/"}),
                 true, false, "mac", "1970-01-01T00:00:00.000Z"});
  Start();
  EXPECT_EQ((std::vector<std::string>{"d:" + DeviceId(1),
                                      TabRow(DeviceId(1), TabId(1)), "older"}),
            RowIds());
  // The age is -400 days here, which reads as "just now" and passes as fresh, so this device is
  // the one expanded by default.
  EXPECT_EQ(u"1 tab \u00b7 just now", Row("d:" + DeviceId(1))->detail);
  EXPECT_FALSE(Row("d:" + DeviceId(1))->stale);
  layer_->ActivateRow("older", false);
  const ShellDeviceRow* epoch = Row("d:" + DeviceId(2));
  ASSERT_TRUE(epoch);
  EXPECT_TRUE(epoch->stale);
  // The number of days depends on the date the test starts from, so only the ending is compared.
  EXPECT_TRUE(epoch->detail.ends_with(u" days ago"));
}

TEST_F(ShellDevicesLayerTest, TenThousandTabsAreAllListed) {
  std::vector<SnapshotTab> tabs;
  for (int i = 1; i <= 10'000; ++i) {
    // Dividing by 100 puts tabs 1 to 99 into window 0 and tab 100 into window 1. Row 0 is the
    // device, so row 100 is tab 100, the first one of a new window.
    tabs.push_back({TabId(i), "https://t" + base::NumberToString(i) + ".test/",
                    "T", i / 100});
  }
  WriteSnapshot({DeviceId(1), "Busy", base::Hours(1), tabs});
  Start();
  ASSERT_EQ(10'001u, last_.rows.size());
  EXPECT_EQ(u"10000 tabs \u00b7 1 hour ago", last_.rows[0].detail);
  EXPECT_TRUE(last_.rows[100].group_start);
  layer_->SetOpen(true);
  layer_->RunRowCommand("d:" + DeviceId(1), 6);
  // Picks every tab of the device in one step, with no limit on how many.
  layer_->CheckRow("d:" + DeviceId(1));
  EXPECT_EQ(u"10000 selected", last_.picked);
}

}  // namespace

}  // namespace halvex
