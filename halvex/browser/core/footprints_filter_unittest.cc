/*
 * Checks the host filter alone and then through the history recorder that consults it. The first
 * fixture holds a profile whose exclusion list the tests fill, and calls the filter directly. The
 * second adds a tab, a history service and a recorder, feeds finished navigations to the recorder,
 * and reads back the visits the service stored. Some tests hand over mock navigation handles,
 * while the opener test loads pages through real navigation controllers.
 */
#include "halvex/browser/core/footprints_filter.h"

#include <map>
#include <string>

#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "base/values.h"
#include "chrome/browser/history/history_tab_helper.h"
#include "chrome/test/base/testing_profile.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_types.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/mock_navigation_handle.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Sets just the URL, the one field of the arguments the filter reads.
history::HistoryAddPageArgs ArgsFor(const char* url) {
  history::HistoryAddPageArgs args;
  args.url = GURL(url);
  return args;
}

// The profile is a member, so each test starts with the registered default list and leaves nothing
// behind for the next.
class FootprintsFilterTest : public testing::Test {
 protected:
  // Replaces the whole list, so a test gathers its entries first and calls this once.
  void SetExcluded(base::Value::List list) {
    profile_.GetPrefs()->SetList(prefs::kFootprintsExcluded, std::move(list));
  }

  TestingProfile profile_;
};

TEST_F(FootprintsFilterTest, NoContextAlwaysRecords) {
  EXPECT_TRUE(ShouldRecordInFootprints(nullptr, ArgsFor("https://a.com/")));
}

TEST_F(FootprintsFilterTest, EmptyListRecordsEverything) {
  EXPECT_TRUE(ShouldRecordInFootprints(&profile_, ArgsFor("https://a.com/")));
}

// Mixes exact hosts, subdomains, lookalikes and malformed entries in one list. The number 5 and
// the nested list are not strings, so they must be skipped without ending the search: "localhost"
// comes after them and still has to match.
TEST_F(FootprintsFilterTest, Table) {
  base::Value::List excluded;
  excluded.Append("example.com");
  excluded.Append("mail.google.com");
  excluded.Append("Upper.com");
  excluded.Append(5);
  base::Value::List nested;
  nested.Append("nested.com");
  excluded.Append(std::move(nested));
  excluded.Append("localhost");
  SetExcluded(std::move(excluded));

  // "example.com.evil.net" holds an entry at its start, not its end, and "google.com" is the
  // parent of an entry, so both are recorded. Port, path and query play no part. The last four
  // addresses yield no host, which means record.
  const struct {
    const char* url;
    bool record;
  } kCases[] = {
      {"https://example.com/page", false},
      {"http://www.example.com/", false},
      {"https://a.b.example.com:8443/x?y#z", false},
      {"https://notexample.com/", true},
      {"https://example.com.evil.net/", true},
      {"https://mail.google.com/", false},
      {"https://x.mail.google.com/", false},
      {"https://google.com/", true},
      {"https://upper.com/", true},
      {"https://UPPER.com/", true},
      {"https://nested.com/", true},
      {"http://localhost:3000/", false},
      {"file:///tmp/a.html", true},
      {"data:text/html,hello", true},
      {"about:blank", true},
      {"not a url", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.record, ShouldRecordInFootprints(&profile_, ArgsFor(c.url)));
  }
}

// The exclusion is the user's choice about their history, so it must hold whichever way the
// feature switch stands.
TEST_F(FootprintsFilterTest, AppliesWithTheFeatureOff) {
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  base::Value::List excluded;
  excluded.Append("example.com");
  SetExcluded(std::move(excluded));
  EXPECT_FALSE(
      ShouldRecordInFootprints(&profile_, ArgsFor("https://example.com/")));
}

// The recorder asks the filter after its own checks and before it adds the
// page.
class HistoryRecorderTest : public FootprintsFilterTest {
 protected:
  // The profile lives in the base class and is therefore ready before the tab is created from it.
  // The initializers run in the order the members are declared, so the tab and the service exist
  // when the recorder receives their pointers.
  HistoryRecorderTest()
      : web_contents_(content::WebContents::Create(
            content::WebContents::CreateParams(&profile_))),
        recorder_(web_contents_.get(), &history_) {}

  // Take() waits for the query's callback, which is why the fixture needs a task environment. An
  // unknown URL counts as 0 visits.
  size_t Visits(const char* url) {
    base::test::TestFuture<std::vector<history::VisitRow>> visits;
    history_.QueryVisitsForURL(GURL(url), visits.GetCallback());
    return visits.Take().size();
  }

  std::vector<history::VisitRow> AllVisits() {
    base::test::TestFuture<std::vector<history::VisitRow>> visits;
    history_.QueryAllVisits(visits.GetCallback());
    return visits.Take();
  }

  // Static and given the tab, since the opener test loads pages in tabs other than the fixture's.
  // A failed ASSERT_TRUE leaves this helper only; the calling test goes on.
  static void Load(content::WebContents* contents, const char* url) {
    content::NavigationController::LoadURLParams params{GURL(url)};
    ASSERT_TRUE(contents->GetController().LoadURLWithParams(params));
  }

  void Finish(content::MockNavigationHandle& handle) {
    recorder_.DidFinishNavigation(&handle);
  }

  // Declared first so that it is built before the service and destroyed after it. The recorder
  // comes last, so it goes before the tab and the service it points to.
  base::test::TaskEnvironment task_environment_;
  history::HistoryService history_;
  std::unique_ptr<content::WebContents> web_contents_;
  HistoryTabHelper recorder_;
};

TEST_F(HistoryRecorderTest, ExcludedHostsAreNotRecorded) {
  base::Value::List excluded;
  excluded.Append("example.com");
  SetExcluded(std::move(excluded));

  // A subdomain of the entry, so the suffix rule is exercised through the recorder as well.
  content::MockNavigationHandle excluded_page(GURL("https://www.example.com/a"),
                                              web_contents_.get());
  Finish(excluded_page);
  content::MockNavigationHandle other_page(GURL("https://other.com/"),
                                           web_contents_.get());
  Finish(other_page);

  EXPECT_EQ(0u, Visits("https://www.example.com/a"));
  EXPECT_EQ(1u, Visits("https://other.com/"));
  // The total shows that the excluded page was not stored under some other URL either.
  EXPECT_EQ(1u, AllVisits().size());
}

// Each navigation here differs from a recordable one in a single respect, and none of the hosts is
// excluded, so an empty history can only come from the recorder's own checks.
TEST_F(HistoryRecorderTest, PlatformDecisionsComeFirst) {
  content::MockNavigationHandle not_committed(GURL("https://a.com/"),
                                              web_contents_.get());
  not_committed.set_has_committed(false);
  Finish(not_committed);
  content::MockNavigationHandle subframe(GURL("https://b.com/"),
                                         web_contents_.get());
  subframe.set_is_in_primary_main_frame(false);
  Finish(subframe);
  content::MockNavigationHandle error_page(GURL("https://c.com/"),
                                           web_contents_.get());
  error_page.set_is_error_page(true);
  Finish(error_page);
  content::MockNavigationHandle internal(GURL("chrome://settings/"),
                                         web_contents_.get());
  Finish(internal);
  // The recorder already exists at this point, so it has to ask the profile when a navigation
  // finishes rather than remember the answer from its construction.
  profile_.set_off_the_record(true);
  content::MockNavigationHandle private_page(GURL("https://d.com/"),
                                             web_contents_.get());
  Finish(private_page);
  EXPECT_TRUE(AllVisits().empty());

  profile_.set_off_the_record(false);
  content::MockNavigationHandle redirected(GURL("https://e.com/final"),
                                           web_contents_.get());
  // Every address of a redirect chain gets its own visit, the start as well as the final page.
  redirected.set_redirect_chain(
      {GURL("https://e.com/start"), GURL("https://e.com/final")});
  Finish(redirected);
  EXPECT_EQ(1u, Visits("https://e.com/start"));
  EXPECT_EQ(1u, Visits("https://e.com/final"));
}

// A tab another page opened links its first visit to that page's visit;
// later visits in the tab, and tabs whose opener has gone, have none.
TEST_F(HistoryRecorderTest, OpenedTabsNameTheOpenersVisit) {
  auto opener = content::WebContents::Create(
      content::WebContents::CreateParams(&profile_));
  HistoryTabHelper opener_recorder(opener.get(), &history_);
  Load(opener.get(), "https://a.com/list");

  content::WebContents::CreateParams params(&profile_);
  params.opener = opener->GetPrimaryMainFrame();
  auto opened = content::WebContents::Create(params);
  HistoryTabHelper opened_recorder(opened.get(), &history_);
  Load(opened.get(), "https://b.com/item");
  Load(opened.get(), "https://b.com/next");

  // Created from the same parameters while the opener is still alive, because they hold a pointer
  // to its main frame. The opener is destroyed before this tab's first load, which leaves no visit
  // to link to.
  auto orphan = content::WebContents::Create(params);
  HistoryTabHelper orphan_recorder(orphan.get(), &history_);
  opener.reset();
  EXPECT_EQ(nullptr, orphan->GetOpener());
  Load(orphan.get(), "https://c.com/");

  std::map<std::string, history::VisitRow> by_url;
  for (const history::VisitRow& visit : AllVisits()) {
    by_url[visit.url.spec()] = visit;
  }
  // Four loads of four distinct URLs, so the map drops no visit. The count is asserted before the
  // lookups because operator[] would quietly insert an empty row for a missing URL.
  ASSERT_EQ(4u, by_url.size());
  const history::VisitID list = by_url["https://a.com/list"].visit_id;
  // 0 stands for no visit. Were the list page's id 0, the comparison with the opened tab's link
  // below would pass without any link.
  ASSERT_NE(0, list);
  EXPECT_EQ(0, by_url["https://a.com/list"].opener_visit);
  EXPECT_EQ(list, by_url["https://b.com/item"].opener_visit);
  EXPECT_EQ(0, by_url["https://b.com/next"].opener_visit);
  EXPECT_EQ(0, by_url["https://c.com/"].opener_visit);
}

}  // namespace
}  // namespace halvex
