/*
 * Captures log lines through a temporary handler to check the text and the verbosity filter, and
 * runs a failing CHECK as a death test.
 */
#include "base/logging.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

TEST(LoggingTest, HandlerReceivesLinesAndVlogFollowsVerbosity) {
  std::vector<std::string> lines;
  auto previous = logging::SetLogMessageHandler(
      [&](logging::LogSeverity, const std::string& line) {
        lines.push_back(line);
      });
  logging::SetVlogVerbosity(0);
  LOG(WARNING) << "halvex: cannot write "
               << "/tmp/x";
  VLOG(1) << "hidden";
  logging::SetVlogVerbosity(1);
  VLOG(1) << "shown";
  logging::SetVlogVerbosity(0);
  // The handler refers to the local vector, so it has to be replaced before the test returns.
  logging::SetLogMessageHandler(std::move(previous));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"halvex: cannot write /tmp/x", "shown"}));
}

TEST(LoggingDeathTest, FailedCheckAborts) {
  EXPECT_DEATH(CHECK(1 == 2) << "boom", "Check failed: 1 == 2");
}

}  // namespace
