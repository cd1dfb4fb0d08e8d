/*
 * Checks the translation summary, its texts, the command row and the actions without installing a
 * source, mostly on a real WebContents with the platform's translate client. The text test fills
 * in a state by hand. The fixture's tests instead set flags on the tab's LanguageState and helper,
 * call the function and compare the outcome, usually with a table of cases. Each fixture has one
 * profile, so the cases of a test share its preferences and have to set again what they rely on.
 * The fixture's locale is en-US until a test overrides it.
 */
#include "halvex/browser/window/shell_translate_state.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

// One state with the texts expected for it in English and Chinese. The target is set to "English"
// in the loop for every case, and the Chinese texts contain that word as it is: the text functions
// insert the names they are given and don't translate them.
struct TextCase {
  int state;
  std::u16string source;
  std::u16string hint;
  std::u16string action_en;
  std::u16string detail_en;
  std::u16string action_zh;
  std::u16string detail_zh;
};

// State 3 carries the hint "ignored" to show that the detail line of a translated page leaves it
// out, and state 9 shows that an unknown code ends in empty texts.
TEST(ShellTranslateStateTest, TextsOfEveryStateInBothLanguages) {
  const std::vector<TextCase> cases = {
      {0, u"", u"", u"", u"", u"", u""},
      {1, u"French", u"", u"Translate to English", u"This page is in French",
       u"翻译成English", u"这个网页是French"},
      {1, u"French", u"Set up a key", u"Translate to English",
       u"This page is in French · Set up a key", u"翻译成English",
       u"这个网页是French · Set up a key"},
      {1, u"", u"Set up a key", u"Translate to English", u"Set up a key",
       u"翻译成English", u"Set up a key"},
      {2, u"French", u"", u"Translating…", u"This page is in French",
       u"正在翻译…", u"这个网页是French"},
      {3, u"French", u"ignored", u"Show Original",
       u"Translated from French to English", u"显示原文",
       u"已从French翻译成English"},
      {3, u"", u"", u"Show Original", u"Translated to English", u"显示原文",
       u"已翻译成English"},
      {4, u"French", u"Timed out", u"Translation Failed, Try Again",
       u"This page is in French · Timed out", u"翻译失败，重试",
       u"这个网页是French · Timed out"},
      {9, u"", u"", u"", u"", u"", u""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.state);
    ShellTranslateState state;
    state.state = c.state;
    state.source = c.source;
    state.target = u"English";
    state.hint = c.hint;
    // Built anew in each pass, so every case starts in English although the one before ended in
    // Chinese.
    test::ScopedUiLocale ui_locale("en-US");
    EXPECT_EQ(c.action_en, ShellTranslateActionText(state));
    EXPECT_EQ(c.detail_en, ShellTranslateDetailText(state));
    ui_locale.Use("zh-CN");
    EXPECT_EQ(c.action_zh, ShellTranslateActionText(state));
    EXPECT_EQ(c.detail_zh, ShellTranslateDetailText(state));
  }
}

TEST(ShellTranslateStateTest, WithoutATabNothingIsOffered) {
  EXPECT_EQ(0, GetShellTranslateState(nullptr).state);
  // No expectation follows, because returning without touching the null tab is all that can be
  // seen.
  RunShellTranslateAction(nullptr, kTranslate);
  const std::string_view origin = ShellTranslateSecurityOrigin();
  EXPECT_EQ(0u, origin.find("https://"));
  EXPECT_NE(std::string_view::npos, origin.find(".invalid/"));
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// A backend with hints the test sets.
class HintBackend : public ShellTranslateBackend {
 public:
  std::string Id() const override { return "hint"; }
  std::u16string Name(content::BrowserContext* context) override {
    return u"Hint";
  }
  std::u16string SetupHint(content::BrowserContext* context) override {
    return setup_hint;
  }
  std::u16string LanguageHint(content::BrowserContext* context,
                              const url::Origin& origin,
                              const std::string& source_language,
                              const std::string& target_language,
                              base::OnceClosure on_change) override {
    // The languages, the origin and on_change are ignored, so a test sees only which of the two
    // hints was chosen.
    return language_hint;
  }
  // Drops the texts and never runs done, which is enough for tests that only read a state while
  // this backend is installed.
  void Translate(content::BrowserContext* context,
                 const url::Origin& origin,
                 const std::string& source_language,
                 const std::string& target_language,
                 std::vector<std::string> texts,
                 ShellTranslateDone done) override {}

  std::u16string setup_hint;
  std::u16string language_hint;
};

// A French page in a tab with the platform's translate client.
class ShellTranslateRealStateTest : public testing::Test {
 protected:
  ShellTranslateRealStateTest() {
    // Set before the tab is made and undone in the destructor, because the switch doesn't belong
    // to the fixture and would carry over into later tests.
    translate::SetTranslateIgnoreMissingKey(true);
    tab_ = MakeTab(&profile_);
  }
  ~ShellTranslateRealStateTest() override {
    translate::SetTranslateIgnoreMissingKey(false);
  }

  // Takes the profile as a parameter so that a test can also make an off-the-record tab. The URL
  // has a host because can_never_translate_site needs one.
  static std::unique_ptr<content::WebContents> MakeTab(Profile* profile) {
    std::unique_ptr<content::WebContents> tab = content::WebContents::Create(
        content::WebContents::CreateParams(profile));
    tab->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(
            GURL("https://example.fr/page")));
    // The client has to be attached before the next line, since Manager() uses it without a null
    // check.
    ChromeTranslateClient::CreateForWebContents(tab.get());
    Manager(tab.get())->SetPageLanguage("fr");
    return tab;
  }
  static translate::TranslateManager* Manager(content::WebContents* tab) {
    return ChromeTranslateClient::FromWebContents(tab)->GetTranslateManager();
  }
  translate::LanguageState& language() {
    return Manager(tab_.get())->GetLanguageState();
  }
  translate::TranslatePrefs* prefs() {
    return Manager(tab_.get())->translate_prefs();
  }
  // Creates the helper if the tab has none, unlike the code under test, which only looks it up and
  // copes with finding none.
  ShellTranslateTabHelper* helper() {
    return ShellTranslateTabHelper::GetOrCreateForWebContents(tab_.get());
  }

  // Declared first so that it outlives the other members. The tab comes last, because a
  // WebContents has to be destroyed before its browser context.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale_{"en-US"};
  TestingProfile profile_;
  std::unique_ptr<content::WebContents> tab_;
};

TEST_F(ShellTranslateRealStateTest, StateFromThePlatformAndTheTab) {
  // Each row sets the inputs of GetShellTranslateState and names the state they must give. Rows
  // with several inputs set fix the precedence: pending with an error is 2, pending with a failure
  // is 4, and the backend "off" hides an offered page but not a translated one.
  const struct {
    const char* name;
    bool offered;
    bool translated;
    bool pending;
    bool error;
    int type;
    bool failed;
    const char* backend;
    int state;
    // True only in the row that ends in state 1, the one state in which the site can be ruled out.
    bool can_never;
  } kCases[] = {
      {"not offered", false, false, false, false, 0, false, "on_device", 0,
       false},
      {"offered", true, false, false, false, 0, false, "on_device", 1, true},
      {"not offered but translated", false, true, false, false, 0, false,
       "on_device", 3, false},
      {"not offered but failed", false, false, false, false, 0, true,
       "on_device", 4, false},
      {"pending", true, false, true, false, 0, false, "on_device", 2, false},
      {"started", true, false, false, false, 1, false, "on_device", 2, false},
      {"pending with error", true, false, true, true, 0, false, "on_device", 2,
       false},
      {"error", true, false, false, true, 0, false, "on_device", 4, false},
      {"failed beats pending", true, false, true, false, 0, true, "on_device",
       4, false},
      {"translated", true, true, false, false, 0, false, "on_device", 3, false},
      {"off", true, false, false, false, 0, false, "off", 0, false},
      {"off but translated", true, true, false, false, 0, false, "off", 3,
       false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    profile_.GetPrefs()->SetString(prefs::kTranslateBackend, c.backend);
    language().SetSourceLanguage("fr");
    // The rows share one tab, so the flags are written in each pass even when they are false; a
    // failure left set would otherwise decide the next row.
    language().SetTranslateEnabled(c.offered);
    if (c.translated) {
      language().SetCurrentLanguage("en");
    }
    language().set_translation_pending(c.pending);
    language().set_translation_error(c.error);
    language().set_translation_type(c.type);
    helper()->set_last_failed(c.failed);
    const ShellTranslateState state = GetShellTranslateState(tab_.get());
    EXPECT_EQ(c.state, state.state);
    // State 0 is returned before the names and flags are filled in, so the checks below don't
    // apply to it.
    if (c.state == 0) {
      EXPECT_TRUE(state.source.empty());
      continue;
    }
    EXPECT_EQ(u"French", state.source);
    EXPECT_EQ(u"English", state.target);
    // French and English differ and the profile is a recorded one, so this holds in every state
    // but 0, also while translating or after a failure.
    EXPECT_TRUE(state.can_always_translate);
    EXPECT_EQ(c.can_never, state.can_never_translate_site);
    EXPECT_FALSE(state.always_translate);
  }
}

TEST_F(ShellTranslateRealStateTest, FlagsNeedTwoLanguagesAndARecordedProfile) {
  prefs()->AddLanguagePairToAlwaysTranslateList("fr", "en");
  Manager(tab_.get())->RevertTranslation();  // the always rule translated it
  EXPECT_TRUE(GetShellTranslateState(tab_.get()).always_translate);

  std::unique_ptr<content::WebContents> private_tab =
      MakeTab(profile_.GetPrimaryOTRProfile(/*create_if_needed=*/true));
  Manager(private_tab.get())->RevertTranslation();
  const ShellTranslateState private_state =
      GetShellTranslateState(private_tab.get());
  // State 1 on a page with a host would allow both choices in a recorded profile, so the false
  // flags here come from the off-the-record check and not from the state.
  EXPECT_EQ(1, private_state.state);
  EXPECT_FALSE(private_state.always_translate);
  EXPECT_FALSE(private_state.can_always_translate);
  EXPECT_FALSE(private_state.can_never_translate_site);

  // A page of unknown language that is translated: no source name, no flags.
  language().SetSourceLanguage("und");
  language().SetCurrentLanguage("en");
  // The codes "und" and "en" differ, so comparing them alone would leave the flags on; the empty
  // display name is what turns them off.
  const ShellTranslateState unknown = GetShellTranslateState(tab_.get());
  EXPECT_EQ(3, unknown.state);
  EXPECT_TRUE(unknown.source.empty());
  EXPECT_FALSE(unknown.can_always_translate);
  EXPECT_EQ(u"Translated to English", ShellTranslateDetailText(unknown));
}

TEST_F(ShellTranslateRealStateTest, HintsOfTheBackendAndOfTheFailure) {
  HintBackend backend;
  SetTranslateBackendForTesting(&backend);
  // The middle row sets both hints and expects the setup hint; the last one shows that the
  // language hint comes through when setup has none.
  const struct {
    const char* setup;
    const char* language;
    std::u16string hint;
  } kCases[] = {
      {"", "", u""},
      {"Set up a key", "Download the pack", u"Set up a key"},
      {"", "Download the pack", u"Download the pack"},
  };
  for (const auto& c : kCases) {
    backend.setup_hint = base::UTF8ToUTF16(c.setup);
    backend.language_hint = base::UTF8ToUTF16(c.language);
    const ShellTranslateState state = GetShellTranslateState(tab_.get());
    EXPECT_EQ(1, state.state);
    EXPECT_EQ(c.hint, state.hint);
  }
  backend.setup_hint = u"Set up a key";
  EXPECT_EQ(u"This page is in French · Set up a key",
            ShellTranslateDetailText(GetShellTranslateState(tab_.get())));
  // Taken out before the pump starts, since this backend never answers a batch and no error would
  // come back. It also lives on this stack frame, so it mustn't stay installed after the test.
  SetTranslateBackendForTesting(nullptr);

  // A failure before any pump was asked for: there is no error text to show, and the backend isn't
  // asked for a hint in state 4.
  helper()->set_last_failed(true);
  EXPECT_TRUE(GetShellTranslateState(tab_.get()).hint.empty());
  ShellTranslatePump* pump = helper()->GetOrCreatePump();
  // This build's on-device service cannot make a translator.
  pump->Start("fr", "en");
  pump->OnBatch(base::Value(R"({"b":1,"s":[[0,"Bonjour"]]})"));
  // The answer to the batch may come through posted tasks, so they are run before the pump's error
  // is read.
  task_environment_.RunUntilIdle();
  const ShellTranslateState failed = GetShellTranslateState(tab_.get());
  EXPECT_EQ(4, failed.state);
  // The failed flag was already set by hand above, so it is this text that shows the pump's error
  // reaching the summary.
  EXPECT_EQ(
      u"The on-device translation component is not installed; it can't be "
      u"used on this device yet",
      failed.hint);
}

TEST_F(ShellTranslateRealStateTest, DisplayNamesInBothLanguages) {
  // An empty code and "und" must give an empty name in both languages, because
  // GetShellTranslateState takes the empty name as the sign of an unknown language.
  const struct {
    const char* code;
    std::u16string en;
    std::u16string zh;
  } kCases[] = {
      {"", u"", u""},
      {"und", u"", u""},
      {"fr", u"French", u"法语"},
      {"de", u"German", u"德语"},
      {"ja", u"Japanese", u"日语"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    test::ScopedUiLocale locale("en-US");
    EXPECT_EQ(c.en, TranslateLanguageDisplayName(c.code));
    locale.Use("zh-CN");
    EXPECT_EQ(c.zh, TranslateLanguageDisplayName(c.code));
  }
}

TEST_F(ShellTranslateRealStateTest, ActionsDriveThePlatform) {
  const struct {
    const char* name;
    // An int32_t and not the enum, so that the last row can pass the unknown code 9.
    int32_t action;
    bool translated;
    bool pending;
    bool always_before;
    bool translating_after;  // a translation was started
    bool shows_original_after;
    bool always_after;
    bool site_blocked;
    // How much the denied count for French must grow, which is 1 for kNeverTranslateSite and 0 in
    // the other rows.
    int denied;
  } kCases[] = {
      {"translate", kTranslate, false, false, false, true, true, false, false,
       0},
      {"translate while pending", kTranslate, false, true, false, true, true,
       false, false, 0},
      {"translate a translated page", kTranslate, true, false, false, false,
       false, false, false, 0},
      {"show original", kShowOriginal, true, false, false, false, true, false,
       false, 0},
      {"always on translates", kToggleAlwaysTranslate, false, false, false,
       true, true, true, false, 0},
      {"always off only switches", kToggleAlwaysTranslate, true, false, true,
       false, false, false, false, 0},
      {"never this site", kNeverTranslateSite, false, false, false, false, true,
       false, true, 1},
      {"unknown action", 9, false, false, false, false, true, false, false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<content::WebContents> tab = MakeTab(&profile_);
    translate::TranslateManager* manager = Manager(tab.get());
    translate::TranslatePrefs* translate_prefs = manager->translate_prefs();
    // The tab is new for each row but the profile isn't, so what an earlier row stored is removed
    // first. Without this, the site blocked by "never this site" would still be blocked in
    // "unknown action", which expects that it isn't.
    translate_prefs->RemoveLanguagePairFromAlwaysTranslateList("fr");
    translate_prefs->RemoveSiteFromNeverPromptList("example.fr");
    if (c.always_before) {
      translate_prefs->AddLanguagePairToAlwaysTranslateList("fr", "en");
    }
    translate::LanguageState& state = manager->GetLanguageState();
    if (c.translated) {
      state.SetCurrentLanguage("en");
    }
    state.set_translation_pending(c.pending);
    // Set in every row, so that the last check can tell whether the action cleared it.
    ShellTranslateTabHelper::GetOrCreateForWebContents(tab.get())
        ->set_last_failed(true);
    // The count stays in the shared profile from row to row, so only the difference is compared.
    const int denied_before = translate_prefs->GetTranslationDeniedCount("fr");

    RunShellTranslateAction(tab.get(), c.action);
    // In "translate while pending" this is true because the row set it beforehand; the action
    // itself skips a page that is already being translated.
    EXPECT_EQ(c.translating_after, state.translation_pending());
    // A translation started here doesn't finish, so the page still counts as original after
    // kTranslate. Switching the always rule off keeps a translated page translated, which is why
    // that row expects false.
    EXPECT_EQ(c.shows_original_after, !state.IsPageTranslated());
    EXPECT_EQ(c.always_after,
              translate_prefs->IsLanguagePairOnAlwaysTranslateList("fr", "en"));
    EXPECT_EQ(c.site_blocked,
              translate_prefs->IsSiteOnNeverPromptList("example.fr"));
    EXPECT_EQ(c.denied,
              translate_prefs->GetTranslationDeniedCount("fr") - denied_before);
    // Only a translation that the action started clears the flag. The row that was already pending
    // is left out, since the action does nothing there and the flag stays set.
    if (c.translating_after && !c.pending) {
      EXPECT_FALSE(
          ShellTranslateTabHelper::FromWebContents(tab.get())->last_failed());
    }
  }
}

TEST_F(ShellTranslateRealStateTest, CommandResults) {
  const struct {
    bool translated;
    bool pending;
    bool failed;
    const char* command;  // null: no result
    // For a failure this is the command row's own "Translate Again" and not the longer text of
    // ShellTranslateActionText. The detail of that row has no hint because the test creates no
    // pump.
    std::u16string title;
    std::u16string detail;
  } kCases[] = {
      {false, false, false, "translate", u"Translate to English",
       u"This page is in French"},
      {false, true, false, nullptr, u"", u""},
      {true, false, false, "translate.revert", u"Show Original",
       u"Translated from French to English"},
      {false, false, true, "translate", u"Translate Again",
       u"This page is in French"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command ? c.command : "none");
    language().SetSourceLanguage("fr");
    if (c.translated) {
      language().SetCurrentLanguage("en");
    }
    language().set_translation_pending(c.pending);
    helper()->set_last_failed(c.failed);
    const std::optional<ShellCommandResult> result =
        BuildTranslateCommandResult(tab_.get(), 17);
    // A mismatch has to end the test here: going on with a result but a null command would build a
    // string from a null pointer further down.
    ASSERT_EQ(c.command != nullptr, result.has_value());
    if (!result) {
      continue;
    }
    ShellCommandResult expected;
    expected.kind = kCommandResultCommand;
    expected.tab_id = 17;
    expected.icon = "translate";
    expected.command = c.command;
    expected.title = c.title;
    expected.hint = c.detail;
    EXPECT_EQ(expected, *result);
  }
  // With the offer, pending and failure all off there is no row. Setting only the failure below
  // brings it back, although translation still isn't offered for the page.
  language().SetTranslateEnabled(false);
  language().set_translation_pending(false);
  helper()->set_last_failed(false);
  EXPECT_FALSE(BuildTranslateCommandResult(tab_.get(), 17));
  test::ScopedUiLocale chinese("zh-CN");
  helper()->set_last_failed(true);
  EXPECT_EQ(u"重新翻译", BuildTranslateCommandResult(tab_.get(), 1)->title);
}

TEST_F(ShellTranslateRealStateTest, WithoutAClientOrManagerNothingIsOffered) {
  std::unique_ptr<content::WebContents> bare = content::WebContents::Create(
      content::WebContents::CreateParams(&profile_));
  // This tab has no translate client at all, while the one further down has a client that lost its
  // manager; both must end like a null tab.
  EXPECT_EQ(0, GetShellTranslateState(bare.get()).state);
  RunShellTranslateAction(bare.get(), kTranslate);
  EXPECT_FALSE(BuildTranslateCommandResult(bare.get(), 1));
  // Done last, because language() and prefs() use the manager without a check and can't be called
  // after this.
  ChromeTranslateClient::FromWebContents(tab_.get())->ResetTranslateManager();
  EXPECT_EQ(0, GetShellTranslateState(tab_.get()).state);
  RunShellTranslateAction(tab_.get(), kTranslate);
}

}  // namespace
}  // namespace halvex
