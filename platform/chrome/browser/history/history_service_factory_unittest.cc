#include "chrome/browser/history/history_service_factory.h"

#include "base/test/task_environment.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

// Who reaches a profile's history: off-the-record profiles never; with
// saving turned off, what the user asked for still does (an import) while
// what browsing records on its own does not; the history itself stays.
TEST(HistoryServiceFactoryTest, AccessBySavingAndKind) {
  const struct {
    const char* name;
    bool saving_disabled;
    bool off_the_record;
    ServiceAccessType access;
    bool reached;
  } kCases[] = {
      {"saving, explicit", false, false, ServiceAccessType::EXPLICIT_ACCESS,
       true},
      {"saving, implicit", false, false, ServiceAccessType::IMPLICIT_ACCESS,
       true},
      {"not saving, explicit", true, false, ServiceAccessType::EXPLICIT_ACCESS,
       true},
      {"not saving, implicit", true, false, ServiceAccessType::IMPLICIT_ACCESS,
       false},
      {"off the record, explicit", false, true,
       ServiceAccessType::EXPLICIT_ACCESS, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    base::test::TaskEnvironment task_environment;
    TestingProfile profile;
    history::HistoryService* made = HistoryServiceFactory::GetForProfile(
        &profile, ServiceAccessType::EXPLICIT_ACCESS);
    ASSERT_TRUE(made);
    profile.GetPrefs()->SetBoolean(prefs::kSavingBrowserHistoryDisabled,
                                   c.saving_disabled);
    Profile* asking =
        c.off_the_record ? profile.GetPrimaryOTRProfile(true) : &profile;
    EXPECT_EQ(c.reached ? made : nullptr,
              HistoryServiceFactory::GetForProfile(asking, c.access));
    EXPECT_EQ(c.reached ? made : nullptr,
              HistoryServiceFactory::GetForProfileIfExists(asking, c.access));
    // Turning saving back on gives implicit access the same service.
    profile.GetPrefs()->SetBoolean(prefs::kSavingBrowserHistoryDisabled, false);
    EXPECT_EQ(made, HistoryServiceFactory::GetForProfile(
                        &profile, ServiceAccessType::IMPLICIT_ACCESS));
  }
}

}  // namespace
