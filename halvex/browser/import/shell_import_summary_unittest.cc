/*
 * Checks the import summary by storing a record in a testing profile's prefs and comparing the
 * returned text. The fixture builds a complete record; the tests vary its language, date and
 * count, or spoil one field at a time and expect an empty string. Times are made from local dates
 * because the summary shows local dates.
 */
#include "halvex/browser/import/shell_import_summary.h"

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

// Milliseconds since 1970 of a local date at noon.
double LocalNoon(int year, int month, int day) {
  // Going through local fields mirrors the LocalExplode() call in the summary, so March 5 comes
  // back as March 5 in whatever time zone the test runs.
  base::Time::Exploded exploded;
  exploded.year = year;
  exploded.month = month;
  exploded.day_of_month = day;
  exploded.hour = 12;
  base::Time time;
  EXPECT_TRUE(base::Time::FromLocalExploded(exploded, &time));
  return static_cast<double>(time.InMillisecondsSinceUnixEpoch());
}

class ShellImportSummaryTest : public testing::Test {
 protected:
  void SetLast(base::Value::Dict last) {
    profile_.GetPrefs()->SetDict(prefs::kImportLast, std::move(last));
  }

  base::Value::Dict Last(double time, int bookmarks) {
    return base::Value::Dict()
        .Set("time", time)
        .Set("source", "Chrome")
        .Set("bookmarks", bookmarks);
  }

  // Members are built in this order and destroyed in reverse, so the profile is created after the
  // task environment and gone before it.
  base::test::TaskEnvironment task_environment_;
  test::ScopedUiLocale locale_{"en-US"};
  TestingProfile profile_;
};

TEST_F(ShellImportSummaryTest, BothLanguages) {
  const struct {
    const char* locale;
    int month;
    int day;
    int bookmarks;
    std::u16string expected;
  } kCases[] = {
      {"en-US", 3, 5, 1, u"1 favorite from Chrome on Mar 5"},
      {"en-US", 12, 31, 0, u"0 favorites from Chrome on Dec 31"},
      {"en-US", 1, 1, 12345, u"12,345 favorites from Chrome on Jan 1"},
      {"zh-CN", 3, 5, 1, u"3 月 5 日从 Chrome 导入 1 个收藏"},
      {"zh-CN", 11, 20, 1234567, u"11 月 20 日从 Chrome 导入 1,234,567 个收藏"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.expected));
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    SetLast(Last(LocalNoon(2026, c.month, c.day), c.bookmarks));
    EXPECT_EQ(LastImportSummaryText(&profile_), c.expected);
  }
  // The last case leaves zh-CN in use, so the process is put back to en-US here.
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
}

TEST_F(ShellImportSummaryTest, EmptyWithoutACompleteRecord) {
  EXPECT_EQ(LastImportSummaryText(nullptr), u"");
  EXPECT_EQ(LastImportSummaryText(&profile_), u"");
  const double time = LocalNoon(2026, 3, 5);
  // Each record is complete except for one field of the wrong type or a time far outside the
  // accepted range. The range cases must be rejected before the summary casts the time to an
  // integer.
  const base::Value::Dict kRecords[] = {
      Last(time, 1).Set("time", "1767225600000"),
      Last(time, 1).Set("source", 3),
      Last(time, 1).Set("bookmarks", 1.5),
      Last(time, 1).Set("bookmarks", "1"),
      Last(1e300, 1),
      Last(-1e300, 1),
  };
  for (const base::Value::Dict& record : kRecords) {
    SCOPED_TRACE(record.DebugString());
    SetLast(record.Clone());
    EXPECT_EQ(LastImportSummaryText(&profile_), u"");
  }
  // Starts from a complete record each time, so that the removed key alone accounts for the empty
  // result.
  for (const char* key : {"time", "source", "bookmarks"}) {
    SCOPED_TRACE(key);
    base::Value::Dict record = Last(time, 1);
    record.Remove(key);
    SetLast(std::move(record));
    EXPECT_EQ(LastImportSummaryText(&profile_), u"");
  }
}

TEST_F(ShellImportSummaryTest, WholeNumberTimeIsATime) {
  base::Value::Dict record = Last(0, 2);
  // Noon on the second day is about 129,600,000 ms, shifted by the zone offset, which fits an int.
  // The value is therefore stored as an integer and not as a double.
  record.Set("time", static_cast<int>(LocalNoon(1970, 1, 2)));
  SetLast(std::move(record));
  EXPECT_EQ(LastImportSummaryText(&profile_),
            u"2 favorites from Chrome on Jan 2");
}

}  // namespace
}  // namespace halvex
