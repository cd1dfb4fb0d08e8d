/*
 * Runs one argument at a time through GetURLsFromCommandLine and checks both outcomes: an accepted
 * argument yields one address and no warning, a refused one yields no address and one warning
 * naming it.
 */
#include "chrome/browser/ui/startup/startup_browser_creator.h"

#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "gtest/gtest.h"

namespace {

TEST(StartupBrowserCreatorTest, CommandLineAddressesAreFixedUpOrRefused) {
  const struct {
    const char* arg;
    const char* url;  // empty: refused
  } cases[] = {
      {"example.com", "http://example.com/"},
      {"localhost:8080", "http://localhost:8080/"},
      {"https://secure.example/a", "https://secure.example/a"},
      {"/tmp/page.html", "file:///tmp/page.html"},
      {"not an address", ""},
      {"example.com:port", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    std::vector<std::string> warnings;
    auto previous = logging::SetLogMessageHandler(
        [&warnings](logging::LogSeverity severity, const std::string& text) {
          if (severity == logging::LOGGING_WARNING) {
            warnings.push_back(text);
          }
        });
    // Only the last entry may count as an address; the program name and the switch must add
    // neither an address nor a warning.
    const base::CommandLine command_line(
        base::CommandLine::StringVector{"halvex", "--lang=en", c.arg});
    const std::vector<GURL> urls =
        StartupBrowserCreator::GetURLsFromCommandLine(command_line);
    // Put back before the checks, because a failing ASSERT_EQ returns from the test at once and
    // would leave a handler that writes to a destroyed vector.
    logging::SetLogMessageHandler(previous);
    if (std::string(c.url).empty()) {
      EXPECT_TRUE(urls.empty());
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(std::string("Not an address: ") + c.arg),
                std::string::npos)
          << warnings[0];
    } else {
      ASSERT_EQ(urls.size(), 1u);
      EXPECT_EQ(urls[0].spec(), c.url);
      EXPECT_TRUE(warnings.empty());
    }
  }
}

}  // namespace
