/*
 * Checks the reading and writing of device.json on real files in a temporary folder, largely by
 * comparing the exact text of the file. A typical test puts raw text in place, calls the functions
 * directly and then looks at the parsed settings or at the text left behind. The last test posts
 * its writers to a sequenced task runner instead, to show that their changes add up.
 */
#include "halvex/browser/library/device_settings.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/task/thread_pool.h"
#include "base/test/file_failure_injector.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/mac_device_name.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"

namespace halvex {
namespace {

// SetUp only names the Halvex folder and does not create it, so a test that skips WriteRaw starts
// with neither folder nor file.
class DeviceSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    folder_ = temp_dir_.GetPath().Append("Halvex");
    path_ = DeviceSettingsPath(folder_.Append("library.json"));
  }

  void WriteRaw(const std::string& text) {
    ASSERT_TRUE(base::CreateDirectory(folder_));
    ASSERT_TRUE(base::WriteFile(path_, text));
  }

  std::string ReadRaw() {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path_, &text));
    return text;
  }

  // A removed list of one device, its time given as text because that is how the file holds it.
  base::DictValue Removed(const std::string& id, const std::string& time) {
    base::DictValue removed;
    removed.Set(id, time);
    return removed;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath folder_;
  base::FilePath path_;
};

TEST_F(DeviceSettingsTest, PathIsBesideTheLibrary) {
  EXPECT_EQ(folder_.Append("device.json"), path_);
}

TEST_F(DeviceSettingsTest, MissingOrDamagedFileGivesTheDefaults) {
  // The null pointer stands for no file at all. The last text is a valid object, but has none of
  // the members that are read here.
  const char* const kTexts[] = {nullptr,     "",
                                "{not json", "[1, 2]",
                                "\"x\"",     R"({"id": "dv_01234567-89a"})"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text ? text : "(missing)");
    // Each text leaves a file behind, so without this the missing case would only work as the
    // first in the list.
    base::DeleteFile(path_);
    if (text) {
      WriteRaw(text);
    }
    DeviceSettings settings = ReadDeviceSettings(path_);
    EXPECT_EQ(u"", settings.custom_name);
    EXPECT_TRUE(settings.share_tabs);
    EXPECT_TRUE(settings.removed.empty());
    EXPECT_EQ(GetThisMacName(), settings.default_name);
    EXPECT_FALSE(settings.default_name.empty());
  }
}

TEST_F(DeviceSettingsTest, ReadsEachMemberOfTheRightTypeAndSkipsTheRest) {
  // The raw string leaves the escaped letter for the JSON parser to decode. Of the four removed
  // ids, dv_b is a number and dv_c is no time, so two remain; dv_d has no milliseconds, which read
  // as zero.
  WriteRaw(R"({"id": "dv_01234567-89a", "name": "Atelier \u00e9", "tabs": false,
      "removed": {"dv_a": "2026-05-06T07:08:09.010Z", "dv_b": 5,
                  "dv_c": "last week", "dv_d": "2026-05-06T07:08:09Z"}})");
  DeviceSettings settings = ReadDeviceSettings(path_);
  EXPECT_EQ(u"Atelier \u00e9", settings.custom_name);
  EXPECT_FALSE(settings.share_tabs);
  ASSERT_EQ(2u, settings.removed.size());
  EXPECT_EQ("2026-05-06T07:08:09.010Z",
            FormatSnapshotTime(settings.removed.at("dv_a")));
  EXPECT_EQ("2026-05-06T07:08:09.000Z",
            FormatSnapshotTime(settings.removed.at("dv_d")));

  // The object parses, but each member has the wrong type and so falls back to its own default.
  WriteRaw(R"({"name": 3, "tabs": "no", "removed": ["dv_a"]})");
  settings = ReadDeviceSettings(path_);
  EXPECT_EQ(u"", settings.custom_name);
  EXPECT_TRUE(settings.share_tabs);
  EXPECT_TRUE(settings.removed.empty());
}

TEST_F(DeviceSettingsTest, WriteKeepsTheDeviceIdAndOtherMembers) {
  WriteRaw(R"({"id": "dv_01234567-89a", "later": [1]})");
  WriteDeviceSettings(path_, "", false, base::DictValue());
  // The file is written compactly with its keys in sorted order, so the comparison can be exact
  // although the input had spaces.
  EXPECT_EQ(R"({"id":"dv_01234567-89a","later":[1],"tabs":false})", ReadRaw());

  WriteDeviceSettings(path_, "Studio", true,
                      Removed("dv_x", "2026-01-02T03:04:05.006Z"));
  EXPECT_EQ(R"({"id":"dv_01234567-89a","later":[1],"name":"Studio",)"
            R"("removed":{"dv_x":"2026-01-02T03:04:05.006Z"},"tabs":true})",
            ReadRaw());

  // An empty name and an empty removed list take their members away.
  WriteDeviceSettings(path_, "", true, base::DictValue());
  EXPECT_EQ(R"({"id":"dv_01234567-89a","later":[1],"tabs":true})", ReadRaw());
}

TEST_F(DeviceSettingsTest, WriteCreatesTheFolderAndFile) {
  WriteDeviceSettings(path_, "Studio", true, base::DictValue());
  EXPECT_EQ(R"({"name":"Studio","tabs":true})", ReadRaw());
}

TEST_F(DeviceSettingsTest, DamagedFileKeepsTheDeviceIdFoundInIt) {
  // The text breaks off inside the name, so it does not parse, but the id before the break is
  // whole and can be recovered.
  WriteRaw(R"({"id": "dv_01234567-89a", "name": "Stud)");
  WriteDeviceSettings(path_, "Home", true, base::DictValue());
  EXPECT_EQ(R"({"id":"dv_01234567-89a","name":"Home","tabs":true})", ReadRaw());
}

TEST_F(DeviceSettingsTest, UnreadableFileIsLeftAlone) {
  WriteRaw(R"({"id": "dv_01234567-89a"})");
  {
    // Confined to this block because ReadRaw below has to read the very file whose reads fail
    // here.
    base::test::ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(base::FileOperation::kRead, "device.json");
    WriteDeviceSettings(path_, "Home", false, base::DictValue());
  }
  // The space after the colon is still there; a compact rewrite would have removed it even with
  // the same members.
  EXPECT_EQ(R"({"id": "dv_01234567-89a"})", ReadRaw());
}

// The library model writes "id" and the device tabs write their members, each
// reading the file first, on the library's one sequenced runner: neither
// loses the other's members whatever the order.
TEST_F(DeviceSettingsTest, TwoWritersOnOneSequenceKeepEachOthersMembers) {
  // Has to exist before the runner is created, since it provides the thread pool.
  base::test::TaskEnvironment task_environment;
  scoped_refptr<base::SequencedTaskRunner> runner =
      base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  runner->PostTask(FROM_HERE,
                   base::BindOnce(&WriteDeviceSettings, path_, "First", false,
                                  base::DictValue()));
  // Filled by the reply, which runs on this thread, so it stays empty until RunUntilIdle.
  std::string id;
  runner->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(
          [](base::FilePath folder) { return ReadOrCreateDeviceId(folder); },
          folder_),
      base::BindOnce([](std::string* out, std::string made) { *out = made; },
                     &id));
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(&WriteDeviceSettings, path_, "Second", false,
                     Removed("dv_gone", "2026-01-02T03:04:05.006Z")));
  task_environment.RunUntilIdle();
  // An id such as dv_01234567-89a has 3 + 8 + 1 + 3 = 15 characters.
  ASSERT_EQ(15u, id.size());
  // The id comes from the middle task and survives the last one, whose name replaces the first
  // task's.
  EXPECT_EQ(R"({"id":")" + id +
                R"(","name":"Second","removed":{"dv_gone":)"
                R"("2026-01-02T03:04:05.006Z"},"tabs":false})",
            ReadRaw());
  // The library reads its id back unchanged.
  EXPECT_EQ(id, ReadOrCreateDeviceId(folder_));
  DeviceSettings settings = ReadDeviceSettings(path_);
  EXPECT_EQ(u"Second", settings.custom_name);
  EXPECT_FALSE(settings.share_tabs);
  EXPECT_EQ(1u, settings.removed.count("dv_gone"));
}

}  // namespace
}  // namespace halvex
