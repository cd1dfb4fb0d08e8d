/*
 * Runs a tab's translate manager against a scripted page and checks what its client records. A
 * fake script runner stands for the isolated world: it keeps each script it is given and feeds
 * prepared status answers to the polls, while a mock clock decides when the polls happen. The
 * tests cover when translation is offered, a whole translation with success, error and revert, and
 * the automatic start. A separate test checks language display names.
 */
#include "chrome/browser/translate/chrome_translate_client.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "url/gurl.h"

namespace {

// World 2 of every frame: status polls take the scripted answers in order
// (the empty string once they run out), answered in a later task; other
// scripts there (the product's own) get the empty string.
class ScriptedDriver : public content::ScopedIsolatedWorldScriptRunner {
 public:
  // Takes over the manager's own world, so the scripts the manager injects and its polls arrive in
  // Run.
  ScriptedDriver()
      : content::ScopedIsolatedWorldScriptRunner(
            translate::TranslateManager::kWorldId) {}
  void Run(
      content::RenderFrameHost* frame,
      const std::u16string& javascript,
      content::RenderFrameHost::JavaScriptResultCallback callback) override {
    // Recorded before the callback check, so scripts sent without a callback can be examined too.
    scripts.push_back(base::UTF16ToUTF8(javascript));
    if (!callback) {
      return;
    }
    std::string answer;
    // Only a status poll uses up a prepared answer; any other script would otherwise shift the
    // sequence and the polls would read the wrong status.
    if (scripts.back().find("cr.googleTranslate.status()") !=
            std::string::npos &&
        !statuses.empty()) {
      answer = statuses.front();
      statuses.pop_front();
    }
    // Posted and not run in place, as a renderer's answer also comes later; the manager is thus
    // not re-entered from within its own call.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), base::Value(answer)));
  }

  std::deque<std::string> statuses;
  std::vector<std::string> scripts;
};

class ChromeTranslateClientTest : public testing::Test {
 protected:
  ChromeTranslateClientTest() {
    // This and the element script are process-wide, so the destructor puts both back. Without the
    // missing key being ignored no offer would be made, as one row of the offer test shows.
    translate::SetTranslateIgnoreMissingKey(true);
    translate::SetTranslateElementScriptOverride("/* element script */");
    tab_ = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
    // The host of this address is the one the offer test blocks and unblocks.
    tab_->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(
            GURL("https://example.fr/")));
    ChromeTranslateClient::CreateForWebContents(tab_.get());
  }
  ~ChromeTranslateClientTest() override {
    translate::SetTranslateIgnoreMissingKey(false);
    translate::SetTranslateElementScriptOverride(std::string());
  }
  ChromeTranslateClient* client() {
    return ChromeTranslateClient::FromWebContents(tab_.get());
  }
  translate::TranslateManager* manager() {
    return client()->GetTranslateManager();
  }

  // Members are destroyed in reverse order: the tab goes first, while the driver, the profile and
  // the task environment it may still use are alive.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestingProfile profile_;
  ScriptedDriver driver_;
  std::unique_ptr<content::WebContents> tab_;
};

TEST_F(ChromeTranslateClientTest, OffersTranslationForAForeignPage) {
  // The first two rows expect an offer, with and without a region in the code. Each other row has
  // one reason against it: a page in en, an undetermined or empty language, a missing key that is
  // not ignored, offers turned off, or a blocked site.
  const struct {
    const char* language;
    bool ignore_missing_key;
    bool offer_enabled;
    bool blocked_site;
    bool offered;
  } kCases[] = {
      {"fr", true, true, false, true},   {"fr-CA", true, true, false, true},
      {"en", true, true, false, false},  {"und", true, true, false, false},
      {"", true, true, false, false},    {"fr", false, true, false, false},
      {"fr", true, false, false, false}, {"fr", true, true, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.language);
    translate::SetTranslateIgnoreMissingKey(c.ignore_missing_key);
    profile_.GetPrefs()->SetBoolean(translate::prefs::kOfferTranslateEnabled,
                                    c.offer_enabled);
    translate::TranslatePrefs* prefs = manager()->translate_prefs();
    // The rows share one profile, so a block left by an earlier row is removed before this row's
    // own setting is applied.
    prefs->RemoveSiteFromNeverPromptList("example.fr");
    if (c.blocked_site) {
      prefs->AddSiteToNeverPromptList("example.fr");
    }
    // The language comes last, so that the row's settings are in place when the manager hears of
    // it.
    manager()->SetPageLanguage(c.language);
    EXPECT_EQ(c.offered, manager()->GetLanguageState().translate_enabled());
  }
}

// The flow: the driver and the element script go into world 2 once, and
// the polls report steps 1, 2 and, on an error, 4.
TEST_F(ChromeTranslateClientTest, TranslatesThroughTheDriverInWorldTwo) {
  manager()->SetPageLanguage("fr");
  // One answer for each poll: no status yet, then 40 percent, then finished. The first two must
  // leave the translation pending.
  driver_.statuses = {"", R"({"finished":false,"error":0,"percent":40})",
                      R"({"finished":true,"error":0,"percent":100})"};
  manager()->TranslatePage("fr", "en", translate::TranslationType::kManual);
  // No time has passed yet: the translating step is reported from within TranslatePage itself.
  EXPECT_EQ(translate::TRANSLATE_STEP_TRANSLATING, client()->last_step());
  ASSERT_FALSE(driver_.scripts.empty());
  // The element script and the translate call are looked for in the same script, the last one
  // sent.
  const std::string& injected = driver_.scripts.back();
  EXPECT_NE(std::string::npos, injected.find("/* element script */"));
  EXPECT_NE(std::string::npos,
            injected.find("cr.googleTranslate.translate(\"fr\", \"en\")"));
  EXPECT_TRUE(manager()->GetLanguageState().translation_pending());

  // Two periods use up the empty answer and the 40 percent one; the third poll, below, reads the
  // finished status.
  task_environment_.FastForwardBy(translate::TranslateManager::kPollPeriod * 2);
  EXPECT_TRUE(manager()->GetLanguageState().translation_pending());
  task_environment_.FastForwardBy(translate::TranslateManager::kPollPeriod);
  EXPECT_EQ(translate::TRANSLATE_STEP_AFTER_TRANSLATE, client()->last_step());
  EXPECT_FALSE(manager()->GetLanguageState().translation_pending());
  EXPECT_EQ("en", manager()->GetLanguageState().current_language());
  auto polls = [this] {
    return std::count_if(driver_.scripts.begin(), driver_.scripts.end(),
                         [](const std::string& script) {
                           return script.find("cr.googleTranslate.status()") !=
                                  std::string::npos;
                         });
  };
  // A finished status has to stop the polling, so a further second of mock time may add no status
  // script.
  const auto polled = polls();
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(polled, polls()) << "polling ends with the page";

  // Finished together with a non-zero error counts as a failure. The page then keeps the language
  // of the earlier success, en, and does not become de.
  driver_.statuses = {R"({"finished":true,"error":1,"percent":0})"};
  manager()->TranslatePage("fr", "de", translate::TranslationType::kManual);
  task_environment_.FastForwardBy(translate::TranslateManager::kPollPeriod);
  EXPECT_EQ(translate::TRANSLATE_STEP_TRANSLATE_ERROR, client()->last_step());
  EXPECT_TRUE(manager()->GetLanguageState().translation_error());
  EXPECT_EQ("en", manager()->GetLanguageState().current_language());

  // Reverting goes back to the page's own language, fr, past both the successful translation and
  // the failed one.
  manager()->RevertTranslation();
  EXPECT_EQ("fr", manager()->GetLanguageState().current_language());
  EXPECT_EQ(translate::TRANSLATE_STEP_BEFORE_TRANSLATE, client()->last_step());
}

TEST_F(ChromeTranslateClientTest, AlwaysTranslatedLanguagesStartAtOnce) {
  // The pair has to be stored before the language is reported, since that report alone starts the
  // translation; TranslatePage is not called here.
  manager()->translate_prefs()->AddLanguagePairToAlwaysTranslateList("fr",
                                                                     "de");
  manager()->SetPageLanguage("fr");
  std::string source;
  std::string target;
  ASSERT_TRUE(ChromeTranslateClient::GetTranslateLanguages(tab_.get(), &source,
                                                           &target, true));
  EXPECT_EQ("fr", source);
  // The stored pair decides the target: de, where the flow test asked for en.
  EXPECT_EQ("de", target);
  EXPECT_TRUE(manager()->GetLanguageState().translation_pending());
  // The state gives the type as a plain number, hence the cast.
  EXPECT_EQ(static_cast<int>(translate::TranslationType::kAutomatic),
            manager()->GetLanguageState().translation_type());
}

// The name depends on both locales: fr is French when shown in en-US but 法语 in zh-CN, and en shown
// in fr is anglais. An empty code gives an empty name, not a fallback.
TEST(L10nDisplayNameTest, NamesLanguagesInTheDisplayLocale) {
  const struct {
    const char* locale;
    const char* display;
    std::u16string name;
  } kCases[] = {
      {"fr", "en-US", u"French"},
      {"fr", "zh-CN", u"法语"},
      {"en", "fr", u"anglais"},
      {"", "en-US", u""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.name,
              l10n_util::GetDisplayNameForLocale(c.locale, c.display, true));
  }
}

}  // namespace
