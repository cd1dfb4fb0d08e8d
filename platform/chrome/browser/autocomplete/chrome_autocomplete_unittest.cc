/*
 * Tests how typed text becomes an input type, a list of matches or a destination. The parsing test
 * needs no profile; the others share a fixture with a profile on a temporary folder, one default
 * search engine and one visited page. Start() sends text to the controller, the recorder notes
 * each result change, and running the task environment until idle lets the history answer arrive.
 * Checks made before that run therefore see the first, immediate result.
 */
#include "components/omnibox/browser/autocomplete_controller.h"

#include "base/strings/utf_string_conversions.h"

#include <memory>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/browser/autocomplete/autocomplete_classifier_factory.h"
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"
#include "chrome/browser/autocomplete/chrome_autocomplete_scheme_classifier.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/test/base/testing_profile.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "gtest/gtest.h"

namespace {

using metrics::OmniboxInputType;

TEST(AutocompleteInputTest, ParsesWhatTheTextLooksLike) {
  // A null profile will do, because the classifier's constructor ignores it.
  ChromeAutocompleteSchemeClassifier classifier(nullptr);
  // Each case pairs a text with its expected type and canonical URL, "" where parsing yields none.
  // One character can decide: "intranet" is UNKNOWN though it has a candidate URL, "intranet/" is
  // URL, and a leading "?" turns "example.com" into a QUERY. "mailto:x@y" is a QUERY because the
  // classifier answers EMPTY for its scheme.
  struct Case {
    const char16_t* text;
    OmniboxInputType type;
    const char* url;
  } cases[] = {
      {u"", OmniboxInputType::EMPTY, ""},
      {u" \u3000 ", OmniboxInputType::EMPTY, ""},
      {u"example.com", OmniboxInputType::URL, "http://example.com/"},
      {u"https://example.com/a b", OmniboxInputType::URL,
       "https://example.com/a%20b"},
      {u"what is this", OmniboxInputType::QUERY, ""},
      {u"?example.com", OmniboxInputType::QUERY, ""},
      {u"intranet", OmniboxInputType::UNKNOWN, "http://intranet/"},
      {u"intranet/", OmniboxInputType::URL, "http://intranet/"},
      {u"localhost:8080", OmniboxInputType::URL, "http://localhost:8080/"},
      {u"192.168.0.1", OmniboxInputType::URL, "http://192.168.0.1/"},
      {u"chrome://settings", OmniboxInputType::URL, "chrome://settings/"},
      {u"mailto:x@y", OmniboxInputType::QUERY, ""},
  };
  for (const Case& c : cases) {
    // A new GURL for each case, so that a URL left by the case before can't satisfy this one.
    GURL url;
    EXPECT_EQ(c.type, AutocompleteInput::Parse(std::u16string(c.text),
                                               classifier, &url))
        << base::UTF16ToUTF8(c.text);
    // possibly_invalid_spec() can be read whether or not the URL is valid, so the cases that
    // expect "" need no separate branch.
    EXPECT_EQ(c.url, url.possibly_invalid_spec()) << base::UTF16ToUTF8(c.text);
  }
  GURL url;
  // The length is given because a plain pointer would end at the NUL and leave just "a". The seven
  // characters are a, NUL, b, dot, c, o, m, and the NUL keeps the text from counting as a host.
  EXPECT_EQ(OmniboxInputType::QUERY,
            AutocompleteInput::Parse(std::u16string(u"a\0b.com", 7), classifier,
                                     &url));
}

// Keeps one list of match types per notification. The size of `changes` is thus the number of
// notifications, and changes[0][0] is the type of the top match in the first one.
class ResultRecorder : public AutocompleteController::Observer {
 public:
  void OnResultChanged(AutocompleteController* controller,
                       bool default_match_changed) override {
    std::vector<AutocompleteMatch::Type> types;
    for (const AutocompleteMatch& match : controller->result()) {
      types.push_back(match.type);
    }
    changes.push_back(types);
  }
  std::vector<std::vector<AutocompleteMatch::Type>> changes;
};

class AutocompleteControllerTest : public testing::Test {
 protected:
  // Fills the profile before the controller exists, so the providers find the search engine and
  // the visited page from the first query on.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    profile_ = std::make_unique<TestingProfile>(temp_dir_.GetPath());
    TemplateURLService* service =
        TemplateURLServiceFactory::GetForProfile(profile_.get());
    TemplateURLData data;
    data.SetKeyword(u"web");
    data.SetShortName(u"Web");
    data.SetURL("https://web.example/?q={searchTerms}");
    service->SetUserSelectedDefaultSearchProvider(
        service->Add(std::make_unique<TemplateURL>(data)));
    history::HistoryAddPageArgs args;
    args.url = GURL("https://news.example.com/");
    args.time = base::Time::Now();
    args.title = u"Morning news";
    // Counts the visit as typed, which gives the typed_count of 1 that the history test expects.
    args.typed = true;
    HistoryServiceFactory::GetForProfile(profile_.get(),
                                         ServiceAccessType::EXPLICIT_ACCESS)
        ->AddPage(args);
    // Lets the work posted for the added page finish, so that a later query can find it.
    task_environment_.RunUntilIdle();
    controller_ = std::make_unique<AutocompleteController>(
        std::make_unique<ChromeAutocompleteProviderClient>(profile_.get()),
        AutocompleteClassifier::DefaultOmniboxProviders());
    controller_->AddObserver(&recorder_);
  }
  // The controller goes first, since its provider client holds a raw pointer to the profile. The
  // last run handles tasks posted during destruction, while the temporary folder still exists.
  void TearDown() override {
    controller_.reset();
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  void Start(const std::u16string& text) {
    ChromeAutocompleteSchemeClassifier classifier(profile_.get());
    controller_->Start(
        AutocompleteInput(text, metrics::OmniboxEventProto::OTHER, classifier));
  }

  // Declared first, so it is built before and destroyed after the members that post tasks to it.
  // With mock time, RunUntilIdle() runs the tasks that are due without moving the clock.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<AutocompleteController> controller_;
  ResultRecorder recorder_;
};

// Start() notifies once before it returns, with the search match on top and the controller not yet
// done. The history match comes with the second change, after the posted tasks have run.
TEST_F(AutocompleteControllerTest, HistoryAnswersInASecondChange) {
  Start(u"news");
  ASSERT_EQ(1u, recorder_.changes.size());
  EXPECT_FALSE(controller_->done());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, recorder_.changes.size());
  EXPECT_TRUE(controller_->done());
  const AutocompleteResult& result = controller_->result();
  ASSERT_FALSE(result.empty());
  // The history match may stand anywhere in the list, so the test looks for its type and not for a
  // position.
  bool found = false;
  for (const AutocompleteMatch& match : result) {
    if (match.type == AutocompleteMatchType::HISTORY_URL) {
      found = true;
      EXPECT_EQ(u"Morning news", match.description);
      EXPECT_EQ(1, match.typed_count);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED,
            recorder_.changes[0][0]);
}

// A clobbering stop empties the result at once. The count stays at 1, the change made by Start(),
// even after the pending tasks have run, so a late history answer is not reported.
TEST_F(AutocompleteControllerTest, ClobberingDropsResultAndLateAnswers) {
  Start(u"news");
  controller_->Stop(AutocompleteStopReason::kClobbered);
  EXPECT_TRUE(controller_->result().empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, recorder_.changes.size());
  EXPECT_TRUE(controller_->done());
}

TEST_F(AutocompleteControllerTest, ClassifierTellsAddressesFromSearches) {
  AutocompleteClassifier* classifier =
      AutocompleteClassifierFactory::GetForProfile(profile_.get());
  AutocompleteMatch match;
  classifier->Classify(u"example.com", false, false,
                       metrics::OmniboxEventProto::OTHER, &match, nullptr);
  EXPECT_EQ(AutocompleteMatchType::URL_WHAT_YOU_TYPED, match.type);
  EXPECT_EQ(GURL("http://example.com/"), match.destination_url);
  classifier->Classify(u"two words", false, false,
                       metrics::OmniboxEventProto::OTHER, &match, nullptr);
  EXPECT_EQ(AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED, match.type);
  EXPECT_EQ(GURL("https://web.example/?q=two+words"), match.destination_url);
  // `match` still holds the search URL of the call before, so this check passes only if Classify()
  // replaces it for empty text.
  classifier->Classify(u"", false, false, metrics::OmniboxEventProto::OTHER,
                       &match, nullptr);
  EXPECT_FALSE(match.destination_url.is_valid());
}

// An off-the-record profile has no history service, so the providers must cope with a null one.
// The controller is done as soon as Start() returns and still offers matches, none of them from
// history.
TEST_F(AutocompleteControllerTest, OffTheRecordHasNoHistory) {
  Profile* otr = profile_->GetPrimaryOTRProfile(true);
  EXPECT_FALSE(HistoryServiceFactory::GetForProfile(
      otr, ServiceAccessType::EXPLICIT_ACCESS));
  // A controller of its own, since the fixture's is tied to the regular profile. Being local, it
  // is gone before TearDown() destroys that profile.
  AutocompleteController controller(
      std::make_unique<ChromeAutocompleteProviderClient>(otr),
      AutocompleteClassifier::DefaultOmniboxProviders());
  ChromeAutocompleteSchemeClassifier classifier(otr);
  controller.Start(AutocompleteInput(u"news", metrics::OmniboxEventProto::OTHER,
                                     classifier));
  EXPECT_TRUE(controller.done());
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(controller.result().empty());
  for (const AutocompleteMatch& match : controller.result()) {
    EXPECT_NE(AutocompleteMatchType::HISTORY_URL, match.type);
    EXPECT_NE(AutocompleteMatchType::HISTORY_TITLE, match.type);
  }
}

}  // namespace
