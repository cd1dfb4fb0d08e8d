/*
 * Checks which backend a profile gets and what the backends answer in the call itself, with no
 * translation service or network behind them. Tests steer the choice through the command-line
 * switch and the profile's preferences, then call the pointer that SelectTranslateBackend
 * returned. Those pointers are process-wide instances, so a test can collect several by changing
 * the switch or preference between calls and go on using them. Names and hints depend on the UI
 * locale and the preferences at the time of the call, so the order of settings and calls matters.
 */
#include "halvex/browser/window/shell_translate_backend.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/test/scoped_command_line.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/language/core/browser/language_model.h"
#include "components/prefs/pref_service.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "url/origin.h"

namespace halvex {
namespace {

// The callback takes its result by value, so a result must stay movable, while a copy would
// silently duplicate a whole batch of texts.
static_assert(!std::is_copy_constructible_v<ShellTranslateResult>);
static_assert(std::is_move_constructible_v<ShellTranslateResult>);

// Runs `backend`'s Translate and returns its answer if `done` ran before
// Translate returned.
std::optional<ShellTranslateResult> TranslateAtOnce(
    ShellTranslateBackend* backend,
    content::BrowserContext* context,
    std::vector<std::string> texts) {
  // Both locals are handed to the callback as raw pointers. This suits only a backend that answers
  // inside Translate: a callback run after the return would write to a dead stack frame.
  std::optional<ShellTranslateResult> answer;
  int calls = 0;
  backend->Translate(context, url::Origin(), "fr", "en", std::move(texts),
                     base::BindOnce(
                         [](std::optional<ShellTranslateResult>* answer,
                            int* calls, ShellTranslateResult result) {
                           ++*calls;
                           *answer = std::move(result);
                         },
                         &answer, &calls));
  // Zero calls is no failure here: the returned optional is then empty and the caller's
  // ASSERT_TRUE reports it.
  EXPECT_LE(calls, 1);
  return answer;
}

class ShellTranslateBackendTest : public testing::Test {
 protected:
  PrefService* prefs() { return profile_.GetPrefs(); }

  // Declared before the profile, so the profile is built and destroyed while tasks can still be
  // posted.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale_{"en-US"};
  TestingProfile profile_;
};

TEST_F(ShellTranslateBackendTest, SelectionBySwitchThenPreference) {
  // Both values are compared exactly. "openai " with its trailing space falls to on_device, "Echo"
  // as a switch is ignored so that the preference decides, and "echo" as a preference does not
  // select the echo backend.
  const struct {
    const char* switch_value;  // null: no switch
    const char* pref;
    const char* id;
  } kCases[] = {
      {nullptr, "on_device", "on_device"},  {nullptr, "openai", "openai"},
      {nullptr, "off", "on_device"},        {nullptr, "OpenAI", "on_device"},
      {nullptr, "openai ", "on_device"},    {nullptr, "", "on_device"},
      {nullptr, "echo", "on_device"},       {"echo", "on_device", "echo"},
      {"echo", "openai", "echo"},           {"echo", "off", "echo"},
      {"Echo", "openai", "openai"},         {"ECHO", "on_device", "on_device"},
      {"echo ", "on_device", "on_device"},  {"", "openai", "openai"},
      {"openai", "on_device", "on_device"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << (c.switch_value ? c.switch_value : "(none)") << " / "
                 << c.pref);
    // Made afresh for each row, so a switch from one row is gone in the next; the rows with a null
    // switch depend on that.
    base::test::ScopedCommandLine command_line;
    if (c.switch_value) {
      command_line.GetProcessCommandLine()->AppendSwitchASCII(
          "halvex-translate-backend", c.switch_value);
    }
    prefs()->SetString(prefs::kTranslateBackend, c.pref);
    ShellTranslateBackend* backend = SelectTranslateBackend(&profile_);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->Id(), c.id);
    // One instance of each backend for the process.
    EXPECT_EQ(SelectTranslateBackend(&profile_), backend);
  }
}

TEST_F(ShellTranslateBackendTest, OnlyOffDisablesTranslation) {
  // Rows with "Off", an empty string and an unknown word stay enabled, since anything but the
  // exact "off" counts as on.
  const struct {
    const char* pref;
    bool enabled;
  } kCases[] = {
      {"on_device", true}, {"openai", true}, {"off", false},
      {"Off", true},       {"", true},       {"bogus", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pref);
    prefs()->SetString(prefs::kTranslateBackend, c.pref);
    EXPECT_EQ(IsShellTranslateEnabled(&profile_), c.enabled);
  }
  // The registered default.
  prefs()->ClearPref(prefs::kTranslateBackend);
  EXPECT_TRUE(IsShellTranslateEnabled(&profile_));
}

TEST_F(ShellTranslateBackendTest, EchoMarksEveryTextAtOnce) {
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      "halvex-translate-backend", "echo");
  ShellTranslateBackend* echo = SelectTranslateBackend(&profile_);
  ASSERT_EQ(echo->Id(), "echo");
  // The escapes are the UTF-8 bytes of 译. An empty batch gives an empty list, an empty text still
  // gets the mark, and a text that already carries the mark gets a second one.
  const struct {
    std::vector<std::string> texts;
    std::vector<std::string> translated;
  } kCases[] = {
      {{}, {}},
      {{"Bonjour"}, {"[\xE8\xAF\x91]Bonjour"}},
      {{"", " a ", "[\xE8\xAF\x91]x"},
       {"[\xE8\xAF\x91]", "[\xE8\xAF\x91] a ",
        "[\xE8\xAF\x91][\xE8\xAF\x91]x"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.texts.size());
    std::optional<ShellTranslateResult> result =
        TranslateAtOnce(echo, &profile_, c.texts);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->error.empty());
    ASSERT_EQ(result->texts.size(), c.translated.size());
    for (size_t i = 0; i < c.translated.size(); ++i) {
      // An absent entry compares unequal to any string, so this also proves that the entry is
      // present.
      EXPECT_EQ(result->texts[i], c.translated[i]);
    }
  }
}

TEST_F(ShellTranslateBackendTest, EveryBackendsNameAndLimits) {
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      "halvex-translate-backend", "echo");
  // Fetched while the switch is set. The switch outranks the preference, so it has to be removed
  // before the other two backends can be selected.
  ShellTranslateBackend* echo = SelectTranslateBackend(&profile_);
  command_line.GetProcessCommandLine()->RemoveSwitch(
      "halvex-translate-backend");
  prefs()->SetString(prefs::kTranslateBackend, "on_device");
  ShellTranslateBackend* on_device = SelectTranslateBackend(&profile_);
  prefs()->SetString(prefs::kTranslateBackend, "openai");
  ShellTranslateBackend* openai = SelectTranslateBackend(&profile_);

  EXPECT_EQ(echo->Name(&profile_), u"Echo");
  EXPECT_EQ(on_device->Name(&profile_), u"TranslateKit");
  EXPECT_EQ(openai->Name(&profile_), u"OpenAI-compatible service");
  // The same pointer now gives a Chinese name, because the name is worked out at each call. Once a
  // model is set, the model's own name replaces the generic one in either language.
  ui_locale_.Use("zh-CN");
  EXPECT_EQ(openai->Name(&profile_), u"OpenAI 兼容服务");
  prefs()->SetString(prefs::kTranslateOpenAiModel,
                     "gpt-\xE6\xA8\xA1\xE5\x9E\x8B");
  EXPECT_EQ(openai->Name(&profile_), u"gpt-模型");

  // The locale is still zh-CN here, and the model is set but no endpoint is, so the chat backend
  // is the one that asks for setup.
  for (ShellTranslateBackend* backend : {echo, on_device, openai}) {
    SCOPED_TRACE(backend->Id());
    EXPECT_EQ(backend->SetupHint(&profile_),
              backend == openai ? u"没有填写服务端点" : u"");
    EXPECT_EQ(backend->MaxChars(&profile_), 3000);
    EXPECT_EQ(backend->Concurrency(&profile_), 2);
  }
  // Only the on-device backend has more to say about a language pair.
  for (ShellTranslateBackend* backend : {echo, openai}) {
    SCOPED_TRACE(backend->Id());
    bool ran = false;
    EXPECT_EQ(backend->LanguageHint(
                  &profile_, url::Origin(), "fr", "en",
                  base::BindOnce([](bool* ran) { *ran = true; }, &ran)),
              u"");
    // Gives a posted on_change the chance to run before the flag is read; without this the check
    // would pass for a callback that was merely late.
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(ran);
  }
}

TEST_F(ShellTranslateBackendTest, DefaultTargetFollowsRecentTargetThenModel) {
  // A usable recent target wins ("ja"), while "und" and "bogus" are passed over and the UI locale
  // decides. With the unknown locale xx-YY the accept languages are tried in order: "yy, iw" skips
  // yy and gives "he" for iw. When nothing fits, the answer is "en".
  const struct {
    const char* locale;
    const char* accept_languages;
    const char* recent_target;
    const char* target;
  } kCases[] = {
      {"en-US", "en-US,en", "", "en"}, {"zh-CN", "zh-CN", "", "zh-CN"},
      {"zh-TW", "", "", "zh-TW"},      {"de-CH", "fr", "", "de"},
      {"xx-YY", "fr-FR,de", "", "fr"}, {"xx-YY", "yy, iw", "", "he"},
      {"xx-YY", "", "", "en"},         {"en-US", "en-US", "ja", "ja"},
      {"en-US", "de", "und", "en"},    {"fr-FR", "de", "bogus", "fr"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.locale << " / " << c.accept_languages
                                    << " / " << c.recent_target);
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    TestingProfile profile;
    profile.GetPrefs()->SetString(language::prefs::kAcceptLanguages,
                                  c.accept_languages);
    profile.GetPrefs()->SetString(translate::prefs::kPrefTranslateRecentTarget,
                                  c.recent_target);
    EXPECT_EQ(DefaultTranslateTargetLanguage(&profile), c.target);
  }
  // The last row leaves fr-FR in force, so the fixture's en-US is put back.
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
}

}  // namespace
}  // namespace halvex
