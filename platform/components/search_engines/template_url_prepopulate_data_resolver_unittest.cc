/*
 * Tests the migration state and the update decision, with a hook that counts its calls. The
 * fixture installs the hook and removes it again, and ScopedMigrationState sets the state that
 * ComputeCurrentMigrationState reports while it is in scope. The decision table runs its cases
 * through a new Resolver each and checks the decision, the returned metadata and the number of
 * hook calls.
 */
#include "components/search_engines/template_url_prepopulate_data_resolver.h"

#include <vector>

#include "base/test/scoped_feature_list.h"
#include "components/search_engines/test/scoped_migration_state.h"
#include "gtest/gtest.h"

namespace TemplateURLPrepopulateData {
namespace {

// Global because the hook is a plain function pointer and carries no state.
int g_ahead_calls = 0;

void CountAhead() {
  ++g_ahead_calls;
}

class ResolverTest : public testing::Test {
 protected:
  ResolverTest() {
    g_ahead_calls = 0;
    SetMigrationStateAheadHook(&CountAhead);
  }
  ~ResolverTest() override { SetMigrationStateAheadHook(nullptr); }
};

TEST_F(ResolverTest, CurrentStateFollowsTheFeatures) {
  {
    // The block ends this feature list before state 3 is set up.
    base::test::ScopedFeatureList none;
    none.Init();
    EXPECT_EQ(ComputeCurrentMigrationState(), 0);
  }
  ScopedMigrationState state(3);
  EXPECT_EQ(ComputeCurrentMigrationState(), 3);
  EXPECT_EQ(Resolver(7, 44).ComputeCurrentMetadata(),
            (BuiltinKeywordsMetadata{7, 44, 3}));
}

struct DecisionCase {
  const char* name;
  BuiltinKeywordsMetadata stored;
  uint8_t current_state;
  bool force;
  bool updates;
  int ahead_notes;
};

TEST_F(ResolverTest, DecisionTable) {
  constexpr int kVersion = 10;
  constexpr int kCountry = 85;
  // Stored 2 with current 1 both notes and updates, as neither state holds the other's flag. The
  // forced case has a newer data version and would otherwise be left alone, and it still calls the
  // hook.
  const DecisionCase cases[] = {
      {"current", {kVersion, kCountry, 1}, 1, false, false, 0},
      {"stored ahead, otherwise current",
       {kVersion, kCountry, 3},
       1,
       false,
       false,
       1},
      {"stored behind", {kVersion, kCountry, 1}, 3, false, true, 0},
      {"stored 2, current 1", {kVersion, kCountry, 2}, 1, false, true, 1},
      {"newer data version", {kVersion + 1, kCountry, 0}, 1, false, false, 0},
      {"older data version", {kVersion - 1, kCountry, 1}, 1, false, true, 0},
      {"no stored country", {kVersion, std::nullopt, 1}, 1, false, true, 0},
      {"other country", {kVersion, kCountry + 1, 1}, 1, false, true, 0},
      {"forced", {kVersion + 1, kCountry, 3}, 1, true, true, 1},
  };
  for (const DecisionCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    g_ahead_calls = 0;
    ScopedMigrationState state(test_case.current_state);

    std::optional<BuiltinKeywordsMetadata> update =
        Resolver(kVersion, kCountry)
            .ComputeDatabaseUpdateRequirement(test_case.stored,
                                              test_case.force);
    EXPECT_EQ(update.has_value(), test_case.updates);
    if (update) {
      EXPECT_EQ(*update, (BuiltinKeywordsMetadata{kVersion, kCountry,
                                                  test_case.current_state}));
    }
    EXPECT_EQ(g_ahead_calls, test_case.ahead_notes);
  }
}

TEST_F(ResolverTest, WithoutAHookTheDecisionIsTheSame) {
  // Stored 3 against current 1 would call the fixture's hook, so this takes the branch where the
  // hook is null.
  SetMigrationStateAheadHook(nullptr);
  ScopedMigrationState state(1);
  EXPECT_FALSE(
      Resolver(5, 1).ComputeDatabaseUpdateRequirement({5, 1, 3}, false));
  EXPECT_EQ(g_ahead_calls, 0);
}

}  // namespace
}  // namespace TemplateURLPrepopulateData
