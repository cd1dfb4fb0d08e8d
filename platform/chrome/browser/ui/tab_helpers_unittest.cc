/*
 * Attaches the helpers to a tab of a normal and of an off-the-record profile, loads a page in it
 * and counts the visits in the normal profile's history. The presence of the recorder and its
 * effect are checked separately.
 */
#include "chrome/browser/ui/tab_helpers.h"

#include <memory>
#include <vector>

#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/history/history_tab_helper.h"
#include "chrome/test/base/testing_profile.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_types.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

// A tab of a normal profile records its pages in the profile's history; a
// tab of an off-the-record profile gets no recorder and leaves the history
// of the profile it came from untouched.
TEST(TabHelpersTest, HistoryIsRecordedOnlyForNormalProfiles) {
  const struct {
    const char* name;
    bool off_the_record;
  } kCases[] = {
      {"normal profile", false},
      {"off-the-record profile", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Environment and profile are made anew for each row, so the visit recorded in the first row
    // can't be counted in the second.
    base::test::TaskEnvironment task_environment;
    TestingProfile profile;
    Profile* tab_profile =
        c.off_the_record ? profile.GetPrimaryOTRProfile(true) : &profile;
    std::unique_ptr<content::WebContents> contents =
        content::WebContents::Create(
            content::WebContents::CreateParams(tab_profile));
    TabHelpers::AttachTabHelpers(contents.get());
    EXPECT_EQ(!c.off_the_record,
              HistoryTabHelper::FromWebContents(contents.get()) != nullptr);

    contents->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(
            GURL("https://visited.test/")));
    // Lets the load and the work it posted finish; a query made earlier could miss the visit.
    task_environment.RunUntilIdle();

    // Asks the normal profile in both rows, since a leak from the off-the-record tab would show up
    // there.
    history::HistoryService* history = HistoryServiceFactory::GetForProfile(
        &profile, ServiceAccessType::EXPLICIT_ACCESS);
    ASSERT_TRUE(history);
    base::test::TestFuture<std::vector<history::VisitRow>> visits;
    history->QueryAllVisits(visits.GetCallback());
    // Take() waits for the query's answer. One load gives one visit in the first row and 0 in the
    // second.
    EXPECT_EQ(c.off_the_record ? 0u : 1u, visits.Take().size());
  }
}

}  // namespace
