/*
 * Checks that the installed names and the logging callback take effect inside the platform's own
 * code. The fixture installs them before each test body and captures the severities of matching
 * log lines, so a test asks the resolver for a decision and then looks at both the answer and the
 * captured list. The log handler and the callback are process-wide, which is why the fixture's
 * destructor puts them back.
 */
#include "halvex/browser/core/platform_names.h"

#include <string>
#include <vector>

#include "base/logging.h"
#include "components/os_crypt/common/keychain_password_mac.h"
#include "components/os_crypt/common/test/mock_apple_keychain.h"
#include "components/search_engines/template_url_prepopulate_data_resolver.h"
#include "components/search_engines/test/scoped_migration_state.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

constexpr char kAheadLine[] =
    "halvex: keywords database ahead of the prepopulated engines migration "
    "state; kept as it is";

class PlatformNamesTest : public testing::Test {
 protected:
  PlatformNamesTest() {
    InstallPlatformNames();
    // The handler captures `this`, so it must be removed before the fixture's members go away.
    previous_handler_ = logging::SetLogMessageHandler(
        [this](logging::LogSeverity severity, const std::string& message) {
          if (message.find(kAheadLine) != std::string::npos) {
            ahead_severities_.push_back(severity);
          }
        });
  }
  ~PlatformNamesTest() override {
    logging::SetLogMessageHandler(previous_handler_);
    TemplateURLPrepopulateData::SetMigrationStateAheadHook(nullptr);
  }

  // Asks the resolver about a database with |stored_state| and otherwise
  // current metadata, under a build whose state is |current_state|.
  bool Updates(uint8_t stored_state, uint8_t current_state) {
    TemplateURLPrepopulateData::ScopedMigrationState state(current_state);
    // Versions 20 and 1 are the same on both sides, so the two migration states alone decide the
    // answer.
    return TemplateURLPrepopulateData::Resolver(20, 1)
        .ComputeDatabaseUpdateRequirement({20, 1, stored_state}, false)
        .has_value();
  }

  logging::LogMessageHandler previous_handler_;
  std::vector<logging::LogSeverity> ahead_severities_;
};

TEST_F(PlatformNamesTest, KeychainItemNamesForLookupAndCreation) {
  EXPECT_EQ(KeychainPassword::GetServiceName(), "Halvex Safe Storage");
  EXPECT_EQ(KeychainPassword::GetAccountName(), "Halvex");

  crypto::MockAppleKeychain keychain;
  KeychainPassword(keychain).GetPassword();
  const crypto::MockAppleKeychain::ItemName item{"Halvex Safe Storage",
                                                 "Halvex"};
  EXPECT_EQ(keychain.lookups(), std::vector{item});
  EXPECT_EQ(keychain.creations(), std::vector{item});
}

// The first read fixes the names: a later SetItemNames leaves them unchanged.
TEST_F(PlatformNamesTest, NamesAreFixedOnceUsed) {
  KeychainPassword::GetServiceName();
  KeychainPassword::SetItemNames("Other", "Other");
  EXPECT_EQ(KeychainPassword::GetServiceName(), "Halvex Safe Storage");
}

TEST_F(PlatformNamesTest, StoredStateAheadIsLoggedAndKept) {
  // As bits, 3 is 11 and 1 is 01: the database has a flag the build lacks and lacks none of the
  // build's, so there is no update.
  EXPECT_FALSE(Updates(/*stored_state=*/3, /*current_state=*/1));
  EXPECT_EQ(ahead_severities_,
            std::vector<logging::LogSeverity>{logging::LOGGING_ERROR});
}

TEST_F(PlatformNamesTest, StoredStateBehindUpdatesSilently) {
  EXPECT_TRUE(Updates(/*stored_state=*/1, /*current_state=*/3));
  EXPECT_TRUE(ahead_severities_.empty());
}

// A stored flag that the build lacks is noted even when the platform then
// updates the database for a flag the database lacks.
TEST_F(PlatformNamesTest, StoredStateNeitherAheadNorBehindIsLoggedAndUpdated) {
  // As bits, 2 is 10 and 1 is 01, so each side has a flag the other lacks.
  EXPECT_TRUE(Updates(/*stored_state=*/2, /*current_state=*/1));
  EXPECT_EQ(ahead_severities_.size(), 1u);
}

}  // namespace
}  // namespace halvex
