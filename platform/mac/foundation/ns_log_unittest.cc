/*
 * Checks which capture receives a line and how numbers are written in log lines and rectangle
 * strings.
 */
#include "mac/foundation/ns_log.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

TEST(NSLogTest, CapturesFormattedLinesInnermostFirst) {
  mac::ScopedNSLogCapture outer;
  NSLog("laid out %lu views, content %.0f", 3ul, 41.6);
  {
    mac::ScopedNSLogCapture inner;
    // Conversions in the arguments are text, never formats.
    NSLog("title %s", "%@ %lu %n");
    EXPECT_EQ(inner.lines(), std::vector<std::string>{"title %@ %lu %n"});
  }
  // The inner capture has ended, so this line goes to the outer one again.
  NSLog("doc %s", NSStringFromRect(NSMakeRect(0, -2.5, 340, 1e6)).c_str());
  // The inner title is absent because a line goes to one capture only; 41.6 becomes 42 under %.0f.
  EXPECT_EQ(outer.lines(),
            (std::vector<std::string>{"laid out 3 views, content 42",
                                      "doc {{0, -2.5}, {340, 1000000}}"}));
}

TEST(NSLogTest, RectStrings) {
  EXPECT_EQ(NSStringFromRect(NSRect{}), "{{0, 0}, {0, 0}}");
  EXPECT_EQ(NSStringFromRect(NSMakeRect(1, 2, 3.25, 4)), "{{1, 2}, {3.25, 4}}");
}

}  // namespace
