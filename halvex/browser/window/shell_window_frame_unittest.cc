/*
 * Runs the frame settings' read and write functions against an in-memory preference service.
 * Preferences are planted directly to test reading, while writes are checked both by reading the
 * record back and by looking at the stored style name.
 */
#include "halvex/browser/window/shell_window_frame.h"

#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"

namespace halvex {
namespace {

class ShellWindowFrameTest : public testing::Test {
 protected:
  // The preferences must be registered before a test reads or sets them, so the fixture does it on
  // construction.
  ShellWindowFrameTest() { RegisterWindowFramePrefs(local_state_.registry()); }
  TestingPrefServiceSimple local_state_;
};

TEST_F(ShellWindowFrameTest, ReadsStoredValuesWithTheirFallbacks) {
  struct Case {
    const char* style;
    int width;
    int expected_style;
    int expected_width;
  } cases[] = {
      {"solar_panel", 8, 0, 8}, {"hull_rivets", 16, 1, 16},
      {"telemetry", 16, 2, 16}, {"Telemetry", 8, 1, 8},
      {"", 12, 1, 8},           {"telemetry ", -16, 1, 8},
  };
  // Nothing has been set yet, so this reads the registered defaults.
  EXPECT_EQ(ReadWindowFrameSettings(&local_state_),
            (ShellWindowFrameSettings{true, 1, 8}));
  // Each row overwrites both preferences, so no row depends on the one before it.
  for (const Case& c : cases) {
    local_state_.SetUserPref(prefs::kWindowFrameStyle, base::Value(c.style));
    local_state_.SetUserPref(prefs::kWindowFrameWidth, base::Value(c.width));
    const ShellWindowFrameSettings read =
        ReadWindowFrameSettings(&local_state_);
    EXPECT_EQ(read.style, c.expected_style) << c.style;
    EXPECT_EQ(read.width, c.expected_width) << c.width;
  }
}

TEST_F(ShellWindowFrameTest, WritesOnlyAValidWidth) {
  WriteWindowFrameSettings(&local_state_, {false, 2, 16});
  EXPECT_EQ(ReadWindowFrameSettings(&local_state_),
            (ShellWindowFrameSettings{false, 2, 16}));
  EXPECT_EQ(local_state_.GetString(prefs::kWindowFrameStyle), "telemetry");
  // Every field differs from the stored record, so a partial write would show up in the comparison
  // below.
  WriteWindowFrameSettings(&local_state_, {true, 0, 12});
  EXPECT_EQ(ReadWindowFrameSettings(&local_state_),
            (ShellWindowFrameSettings{false, 2, 16}));
  // Any style number other than 0 and 2 is stored as "hull_rivets".
  WriteWindowFrameSettings(&local_state_, {true, 7, 8});
  EXPECT_EQ(local_state_.GetString(prefs::kWindowFrameStyle), "hull_rivets");
  WriteWindowFrameSettings(&local_state_, {true, 0, 8});
  EXPECT_EQ(local_state_.GetString(prefs::kWindowFrameStyle), "solar_panel");
}

}  // namespace
}  // namespace halvex
