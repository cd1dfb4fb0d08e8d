/*
 * Pins down the snapshot format and the files that carry it: the path, the time text, the JSON
 * built from a list of tabs, and what the parser accepts, repairs or refuses. The cases feed
 * literal text, or text made by BuildDeviceSnapshot and DeviceSnapshotToText, into
 * ParseDeviceSnapshot and compare the resulting device. A last group writes to a temporary folder
 * to show when WriteSnapshotFile may create a directory.
 */
#include "halvex/browser/library/device_snapshot.h"

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

base::Time MakeTime(int year, int month, int day, int h, int m, int s, int ms) {
  base::Time::Exploded exploded;
  exploded.year = year;
  exploded.month = month;
  exploded.day_of_month = day;
  exploded.hour = h;
  exploded.minute = m;
  exploded.second = s;
  exploded.millisecond = ms;
  base::Time time;
  // A function that returns a value cannot use ASSERT_TRUE, so an impossible date is reported here
  // and the test runs on.
  EXPECT_TRUE(base::Time::FromUTCExploded(exploded, &time));
  return time;
}

base::DictValue Parse(const std::string& json) {
  std::optional<base::DictValue> dict = base::JSONReader::ReadDict(json);
  EXPECT_TRUE(dict) << json;
  // After a failed parse an empty dictionary is returned, so that the test goes on without reading
  // an empty optional.
  return dict ? std::move(*dict) : base::DictValue();
}

TEST(DeviceSnapshotTest, PathIsTabsFolderAndDeviceFileName) {
  EXPECT_EQ(
      "/sync/tabs/dv_01234567-89a.tabs.json",
      DeviceSnapshotPath(base::FilePath("/sync"), "dv_01234567-89a").value());
}

// Milliseconds are either absent or given with at least three digits: ".04Z" is refused rather
// than read as 40 ms, while ".042917Z" gives 42 ms. Dates and hours that do not exist, such as 30
// February or hour 24, are refused too.
TEST(DeviceSnapshotTest, ParseSnapshotTime) {
  const base::Time kMs = MakeTime(2026, 1, 31, 8, 5, 9, 42);
  const base::Time kWhole = MakeTime(2026, 1, 31, 8, 5, 9, 0);
  struct Case {
    const char* text;
    std::optional<base::Time> expected;
  } cases[] = {
      {"2026-01-31T08:05:09.042Z", kMs},
      {"2026-01-31T08:05:09Z", kWhole},
      // Digits past the milliseconds and other characters before the "Z"
      // are not looked at.
      {"2026-01-31T08:05:09.042917Z", kMs},
      {"2026-01-31T08:05:09+Z", kWhole},
      {"2026-01-31T08:05:09.04Z", std::nullopt},
      {"2026-01-31T08:05:09.0Z", std::nullopt},
      {"2026-01-31T08:05:09.042+01:00", std::nullopt},
      {"2026-01-31T08:05:09.042", std::nullopt},
      {"2026-01-31 08:05:09.042Z", std::nullopt},
      {"2026/01/31T08:05:09.042Z", std::nullopt},
      {"2026-0a-31T08:05:09.042Z", std::nullopt},
      {"2026-01-31T08:05:09.x42Z", std::nullopt},
      {"2026-02-30T08:05:09.042Z", std::nullopt},
      {"2026-01-31T24:05:09.042Z", std::nullopt},
      {"2026-01-31T08:05Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at 2 January 1970, a value no case expects, so the last check shows that a refused
    // text leaves the output time alone.
    base::Time time = base::Time::UnixEpoch() + base::Days(1);
    const base::Time untouched = time;
    EXPECT_EQ(c.expected.has_value(), ParseSnapshotTime(c.text, &time));
    EXPECT_EQ(c.expected.value_or(untouched), time);
  }
}

TEST(DeviceSnapshotTest, TimeTextRoundTripsAtMillisecondPrecision) {
  const base::Time time = MakeTime(2031, 12, 9, 23, 59, 58, 7);
  // The extra 650 microseconds are cut off, not rounded: 7.65 ms is written as .007 and reads back
  // as the time without them.
  const std::string text = FormatSnapshotTime(time + base::Microseconds(650));
  EXPECT_EQ("2031-12-09T23:59:58.007Z", text);
  base::Time parsed;
  ASSERT_TRUE(ParseSnapshotTime(text, &parsed));
  EXPECT_EQ(time, parsed);
}

TEST(DeviceSnapshotTest, SnapshotTextListsMembersInKeyOrder) {
  const std::vector<DeviceTab> tabs = {
      {"tb_000000000001", "https://a.example/", u"A é", 1},
      {"tb_000000000002", "https://b.example/x?q=1", u"", 2},
  };
  const std::string text = DeviceSnapshotToText(BuildDeviceSnapshot(
      "dv_01234567-89a", u"Studio", MakeTime(2026, 3, 4, 5, 6, 7, 8),
      /*quit=*/false, /*share_tabs=*/true, tabs));
  // The comparison covers the whole text, including the indentation, the unescaped "é" and the
  // newline at the end; a tab with an empty title still gets a title member.
  EXPECT_EQ(R"({
   "device": "dv_01234567-89a",
   "name": "Studio",
   "platform": "mac",
   "schema": 1,
   "state": "running",
   "tabs": [ {
      "id": "tb_000000000001",
      "title": "A é",
      "url": "https://a.example/",
      "window": 1
   }, {
      "id": "tb_000000000002",
      "title": "",
      "url": "https://b.example/x?q=1",
      "window": 2
   } ],
   "updated_at": "2026-03-04T05:06:07.008Z"
}
)",
            text);
}

TEST(DeviceSnapshotTest, SnapshotOmitsWindowZeroAndMarksQuitAndNotSharing) {
  const std::vector<DeviceTab> tabs = {
      {"tb_000000000001", "https://a.example/", u"A", 0}};
  base::DictValue shared =
      BuildDeviceSnapshot("dv_x", u"N", base::Time::Now(), /*quit=*/true,
                          /*share_tabs=*/true, tabs);
  EXPECT_EQ("quit", *shared.FindString("state"));
  // The recording member is written only when tabs are not shared; the parser takes its absence as
  // true.
  EXPECT_FALSE(shared.Find("recording"));
  const base::DictValue& element = shared.FindList("tabs")->front().GetDict();
  // Window 0 stands for a tab without a window number and is written by leaving the member out.
  EXPECT_FALSE(element.Find("window"));

  base::DictValue private_mac =
      BuildDeviceSnapshot("dv_x", u"N", base::Time::Now(), /*quit=*/false,
                          /*share_tabs=*/false, {});
  EXPECT_EQ(std::optional<bool>(false), private_mac.FindBool("recording"));
  EXPECT_TRUE(private_mac.FindList("tabs")->empty());
  EXPECT_EQ("running", *private_mac.FindString("state"));
  EXPECT_EQ("N", *private_mac.FindString("name"));
}

TEST(DeviceSnapshotTest, WrittenSnapshotReadsBackAsTheSameDevice) {
  const base::Time time = MakeTime(2026, 3, 4, 5, 6, 7, 8);
  const std::vector<DeviceTab> tabs = {
      {"tb_000000000001", "https://a.example/", u"\u4e2d\u6587", 1},
      {"tb_000000000002", "https://b.example/", u"", 2}};
  const std::string text = DeviceSnapshotToText(BuildDeviceSnapshot(
      "dv_other", u"Office", time, /*quit=*/true, /*share_tabs=*/true, tabs));
  std::optional<RemoteDevice> device =
      ParseDeviceSnapshot(Parse(text), "dv_fromname");
  ASSERT_TRUE(device);
  // The identifier passed in wins over the one in the text: the file says dv_other, the device
  // becomes dv_fromname.
  EXPECT_EQ("dv_fromname", device->id);
  EXPECT_EQ(u"Office", device->name);
  EXPECT_EQ(time, device->updated_at);
  EXPECT_TRUE(device->quit);
  EXPECT_TRUE(device->recording);
  EXPECT_EQ("mac", device->platform);
  EXPECT_EQ(tabs, device->tabs);
}

TEST(DeviceSnapshotTest, FilesThatAreNoSnapshotGiveNoDevice) {
  // Each text has a single defect, either in the schema, which has to be the integer 1, or in the
  // tabs, which have to be present as a list.
  const char* const kRefused[] = {
      R"({"tabs": []})",
      R"({"schema": 2, "tabs": []})",
      R"({"schema": "1", "tabs": []})",
      R"({"schema": 1.5, "tabs": []})",
      R"({"schema": true, "tabs": []})",
      R"({"schema": 1})",
      R"({"schema": 1, "tabs": {}})",
      R"({"schema": 1, "tabs": "none"})",
  };
  for (const char* json : kRefused) {
    SCOPED_TRACE(json);
    EXPECT_FALSE(ParseDeviceSnapshot(Parse(json), "dv_a"));
  }
}

TEST(DeviceSnapshotTest, DeviceFieldsFallBackWhenMissingOrMistyped) {
  // Unlike the schema and the tabs, these members may be absent or of the wrong type without
  // costing the device. The name falls back to the identifier, the state is compared exactly
  // ("Quit" is not "quit"), and the number 1767225600000 is not taken as a time, although it is
  // the same moment as the text in the case before.
  struct Case {
    const char* json;
    std::u16string name;
    bool quit;
    bool recording;
    std::string platform;
    bool has_time;
  } cases[] = {
      {R"({"schema":1,"tabs":[]})", u"dv_a", false, true, "", false},
      {R"({"schema":1,"tabs":[],"name":""})", u"dv_a", false, true, "", false},
      {R"({"schema":1,"tabs":[],"name":7,"state":"Quit","recording":"no",
          "platform":3,"updated_at":"yesterday"})",
       u"dv_a", false, true, "", false},
      {R"({"schema":1,"tabs":[],"name":"Home","state":"quit",
          "recording":false,"platform":"mac",
          "updated_at":"2026-01-01T00:00:00.000Z"})",
       u"Home", true, false, "mac", true},
      {R"({"schema":1,"tabs":[],"updated_at":1767225600000})", u"dv_a", false,
       true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::optional<RemoteDevice> device =
        ParseDeviceSnapshot(Parse(c.json), "dv_a");
    ASSERT_TRUE(device);
    EXPECT_EQ(c.name, device->name);
    EXPECT_EQ(c.quit, device->quit);
    EXPECT_EQ(c.recording, device->recording);
    EXPECT_EQ(c.platform, device->platform);
    EXPECT_EQ(c.has_time, !device->updated_at.is_null());
  }
}

// Of the ten elements four survive. The first tb_1 wins over its duplicate, and an element without
// a usable identifier or address is dropped, whereas a bad title becomes empty and a window of -1,
// "3" or 1.5 becomes 0.
TEST(DeviceSnapshotTest, BrokenTabElementsAreDroppedOneByOne) {
  std::optional<RemoteDevice> device =
      ParseDeviceSnapshot(Parse(R"({"schema": 1, "tabs": [
        {"id": "tb_1", "url": "https://one/", "title": "One", "window": 2},
        {"id": "tb_1", "url": "https://dup/"},
        "not an object",
        {"id": "tb_2"},
        {"id": "tb_3", "url": ""},
        {"id": "", "url": "https://no-id/"},
        {"id": 4, "url": "https://number-id/"},
        {"id": "tb_5", "url": "https://five/", "window": -1, "title": 5},
        {"id": "tb_6", "url": "https://six/", "window": "3"},
        {"id": "tb_7", "url": "https://seven/", "window": 1.5}
      ]})"),
                          "dv_a");
  ASSERT_TRUE(device);
  const std::vector<DeviceTab> expected = {
      {"tb_1", "https://one/", u"One", 2},
      {"tb_5", "https://five/", u"", 0},
      {"tb_6", "https://six/", u"", 0},
      {"tb_7", "https://seven/", u"", 0},
  };
  EXPECT_EQ(expected, device->tabs);
}

TEST(DeviceSnapshotTest, DevicesSortByNameCodeUnitsThenById) {
  auto device = [](std::string id, std::u16string name) {
    RemoteDevice d;
    d.id = std::move(id);
    d.name = std::move(name);
    return d;
  };
  std::vector<RemoteDevice> devices = {
      device("dv_1", u"Office"), device("dv_3", u"home"),
      device("dv_2", u"Home"),   device("dv_b", u"Ho"),
      device("dv_a", u"Ho"),     device("dv_4", u"\u00c9cole"),
  };
  SortRemoteDevices(devices);
  std::vector<std::string> ids;
  for (const RemoteDevice& d : devices) {
    ids.push_back(d.id);
  }
  // Code units order the names: H (0x48), O (0x4F), h (0x68), then É (0xC9), so these capitals
  // come before the small h. "Ho" precedes "Home" as its prefix, and the two devices named "Ho"
  // are ordered by identifier.
  EXPECT_EQ((std::vector<std::string>{"dv_a", "dv_b", "dv_2", "dv_1", "dv_3",
                                      "dv_4"}),
            ids);
}

// Gives each test an existing folder without a tabs directory in it, standing for the sync folder.
class SnapshotWriteTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  base::FilePath folder() const { return temp_dir_.GetPath(); }

  std::string Read(const base::FilePath& path) {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path, &text)) << path;
    return text;
  }

  base::ScopedTempDir temp_dir_;
};

TEST_F(SnapshotWriteTest, SnapshotFileCreatesTabsFolderInAnExistingFolder) {
  const base::FilePath path = DeviceSnapshotPath(folder(), "dv_me");
  WriteSnapshotFile(folder(), path, "{}\n");
  EXPECT_EQ("{}\n", Read(path));
  // Truncates what was there.
  WriteSnapshotFile(folder(), path, "1");
  // The new text is shorter than the old, so a write without truncation would leave "}" and the
  // newline behind.
  EXPECT_EQ("1", Read(path));
}

TEST_F(SnapshotWriteTest, VanishedSyncFolderIsNeverRecreated) {
  const base::FilePath gone = folder().Append("gone");
  WriteSnapshotFile(gone, DeviceSnapshotPath(gone, "dv_me"), "{}\n");
  // The writer may create the tabs directory but not its parent, so a write into a missing sync
  // folder leaves nothing behind.
  EXPECT_FALSE(base::PathExists(gone));
}

}  // namespace
}  // namespace halvex
