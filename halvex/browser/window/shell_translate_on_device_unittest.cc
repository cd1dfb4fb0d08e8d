/*
 * Drives the on-device backend against a fake translation service, so that each test decides when
 * a question is answered and how. A batch waits until AnswerCreate settles the creation of its
 * translator; running tasks then passes its texts through the fake one by one until the callback
 * fills the test's optional. Language hints take a separate path, through the fake's lists of
 * questions and answers. The two meet where a successful creation empties the hint cache. Nothing
 * moves by itself, so a test must answer first and run tasks second.
 */
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "chrome/browser/on_device_translation/service_controller_manager.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/test/fake_on_device_translation.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

using Texts = std::vector<std::optional<std::string>>;
using test::FakeTranslationService;
using test::FakeTranslator;

// Start is public because callbacks inside the tests call it through a pointer to this class, and
// a derived test class may not reach a protected member that way.
class ShellOnDeviceTranslateTest : public testing::Test {
 public:
  // The preferences are registered before the browser process gets the local state, and the fake
  // is in place before the profile exists, so nothing can look up either too early.
  ShellOnDeviceTranslateTest() {
    on_device_translation::RegisterLocalStatePrefs(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    UseLocale("en-US");
    OnDeviceTranslationServiceControllerManager::SetServiceForTesting(
        &service_);
    profile_ = std::make_unique<TestingProfile>();
  }
  // Undone in reverse: the profile goes while the fake and the local state are still set, then
  // both pointers are cleared, since the objects behind them are members that are about to be
  // destroyed.
  ~ShellOnDeviceTranslateTest() override {
    profile_.reset();
    OnDeviceTranslationServiceControllerManager::SetServiceForTesting(nullptr);
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    UseLocale("en-US");
  }

  // The UI language, on this test's own browser process.
  static void UseLocale(const std::string& locale) {
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
  }

  // Starts a batch from `origin`; its answer lands in `*answer`.
  void Start(std::vector<std::string> texts,
             std::optional<ShellTranslateResult>* answer,
             const char* source = "fr",
             const char* target = "en",
             const char* origin = "https://a.test") {
    // The callback keeps the raw `answer` pointer, so the optional must live until the batch has
    // been answered. The optional also serves as the guard against a second answer.
    backend_.Translate(profile_.get(), url::Origin::Create(GURL(origin)),
                       source, target, std::move(texts),
                       base::BindOnce(
                           [](std::optional<ShellTranslateResult>* answer,
                              ShellTranslateResult result) {
                             ASSERT_FALSE(*answer) << "answered twice";
                             *answer = std::move(result);
                           },
                           answer));
  }

 protected:
  // The callback may run long after this returns, when the service answers, so a `changed` flag
  // must live until then. Null means that the caller does not care whether it ran.
  std::u16string Hint(const char* source,
                      const char* target,
                      bool* changed = nullptr) {
    return backend_.LanguageHint(profile_.get(),
                                 url::Origin::Create(GURL("https://a.test")),
                                 source, target,
                                 base::BindOnce(
                                     [](bool* changed) {
                                       if (changed) {
                                         *changed = true;
                                       }
                                     },
                                     changed));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Members are built before the constructor's body, which needs the global browser process that
  // this provides.
  ScopedTestingBrowserProcess browser_process_;
  TestingPrefServiceSimple local_state_;
  FakeTranslationService service_;
  std::unique_ptr<TestingProfile> profile_;
  // Declared last and so destroyed first, while the fake service and the task environment still
  // exist.
  ShellOnDeviceTranslateBackend backend_;
};

TEST(ShellOnDeviceLanguageMapTest, MapsPlatformCodesToTheKitsCodes) {
  // Only zh-TW and zh-HK lead to "zh-Hant". The code "zh-Hant" itself is cut at its first dash and
  // gives "zh", and "-x" gives an empty code because nothing stands before the dash.
  const struct {
    const char* code;
    const char* kit;
  } kCases[] = {
      {"zh", "zh"},         {"zh-CN", "zh"},   {"zh-TW", "zh-Hant"},
      {"zh-HK", "zh-Hant"}, {"zh-Hant", "zh"}, {"en-GB", "en"},
      {"en-US", "en"},      {"pt-BR", "pt"},   {"de", "de"},
      {"und", "und"},       {"", ""},          {"-x", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MapLanguageForTranslateKit(c.code), c.kit) << c.code;
  }
}

TEST_F(ShellOnDeviceTranslateTest, HintsNeverWaitAndAskOncePerPair) {
  bool changed = false;
  EXPECT_EQ(Hint("fr", "en-US", &changed), u"");
  EXPECT_EQ(Hint("fr-CA", "en", &changed), u"");  // still out: not again
  // Both calls map to the pair fr|en: en-US loses its region in the first and fr-CA in the second.
  // The second call finds the question still unanswered and does not repeat it.
  EXPECT_EQ(service_.questions, (std::vector<std::string>{"fr|en"}));
  EXPECT_FALSE(changed);
  // Nothing to ask about.
  for (auto [source, target] :
       {std::pair("und", "en"), std::pair("", "en"), std::pair("fr", ""),
        std::pair("en-GB", "en-US")}) {
    bool ran = false;
    EXPECT_EQ(Hint(source, target, &ran), u"");
    EXPECT_FALSE(ran);
  }
  EXPECT_EQ(service_.questions.size(), 1u);

  std::move(service_.answers[0]).Run(2);
  EXPECT_TRUE(changed);
  // Codes 1 and 3 share one text, as do 5 and 6. Codes without a text, such as 7 and -1, give an
  // empty hint rather than an error.
  const struct {
    int32_t code;
    const char16_t* english;
    const char16_t* chinese;
  } kHints[] = {
      {0, u"", u""},
      {1, u"downloads a language pack first", u"首次需要下载语言包"},
      {3, u"downloads a language pack first", u"首次需要下载语言包"},
      {4, u"TranslateKit does not support this language",
       u"TranslateKit 不支持这个语言"},
      {5, u"on-device translation is unavailable right now",
       u"端侧翻译服务暂时不可用"},
      {6, u"on-device translation is unavailable right now",
       u"端侧翻译服务暂时不可用"},
      {7, u"", u""},
      {-1, u"", u""},
  };
  for (size_t i = 0; i < std::size(kHints); ++i) {
    // A target of its own for each row, "t0", "t1" and so on, makes each row a new pair. It
    // therefore asks a new question, and the last entry in `answers` belongs to it.
    const std::string target = "t" + std::to_string(i);
    bool ran = false;
    EXPECT_EQ(Hint("fr", target.c_str(), &ran), u"");
    std::move(service_.answers.back()).Run(kHints[i].code);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Hint("fr", target.c_str()), kHints[i].english) << i;
    UseLocale("zh-CN");
    // The cache holds the service's code and not the sentence, so the same answer reads in Chinese
    // after a change of locale with no further question.
    EXPECT_EQ(Hint("fr", target.c_str()), kHints[i].chinese) << i;
    UseLocale("en-US");
  }
}

TEST_F(ShellOnDeviceTranslateTest, OneCreateThenBatchesInOrderOneTextAtATime) {
  // All three batches start before the creation is answered. en-GB maps to "en" and fr-FR to "fr",
  // so they share one key and queue up behind a single translator.
  std::optional<ShellTranslateResult> first, second, other_tab;
  Start({"a", "?b", "c"}, &first);
  Start({"d"}, &second, "fr", "en-GB");
  Start({"e"}, &other_tab, "fr-FR", "en");
  EXPECT_EQ(service_.creates,
            (std::vector<std::string>{"https://a.test|fr|en"}));
  // Without an argument the creation succeeds; with a number it fails with that code. The texts
  // travel only when tasks run.
  FakeTranslator* translator = service_.AnswerCreate();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(first && second && other_tab);
  EXPECT_EQ(first->error, u"");
  // The fake gives no translation for "?b". Only that entry is absent, the batch carries on with
  // "c", and the error stays empty.
  EXPECT_EQ(first->texts, (Texts{"en:a", std::nullopt, "en:c"}));
  EXPECT_EQ(second->texts, (Texts{"en:d"}));
  EXPECT_EQ(other_tab->texts, (Texts{"en:e"}));
  EXPECT_EQ(translator->inputs,
            (std::vector<std::string>{"a", "?b", "c", "d", "e"}));
  // The limit holds across batches too: "d" was not sent before "c" had its answer.
  EXPECT_EQ(translator->max_outstanding, 1);

  // Another origin, another profile: translators of their own.
  std::optional<ShellTranslateResult> other_origin;
  Start({"f"}, &other_origin, "fr", "en", "https://b.test");
  TestingProfile other_profile;
  std::optional<ShellTranslateResult> other_profile_answer;
  backend_.Translate(
      &other_profile, url::Origin::Create(GURL("https://a.test")), "fr", "en",
      {"g"},
      base::BindOnce(
          [](std::optional<ShellTranslateResult>* answer,
             ShellTranslateResult result) { *answer = std::move(result); },
          &other_profile_answer));
  // Three creations: one for the batches above, one for the second origin, and one for the second
  // profile, although it uses the first origin and the same languages. The last two are left
  // unanswered.
  EXPECT_EQ(service_.creates.size(), 3u);
  EXPECT_NE(profile_->UniqueId(), other_profile.UniqueId());
}

TEST_F(ShellOnDeviceTranslateTest, UnknownOrEqualLanguagesAnswerAtOnce) {
  std::optional<ShellTranslateResult> unknown, same, chinese;
  Start({"a", "b"}, &unknown, "und", "en");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->error, u"TranslateKit cannot tell this page's language");
  // Parentheses make this a list of two absent entries, one for each input, so a failed batch
  // still has the size that the caller expects.
  EXPECT_EQ(unknown->texts, (Texts(2)));
  Start({"a"}, &same, "en", "en-US");
  ASSERT_TRUE(same);
  // Equal languages after mapping ("en" and "en-US") count as success: no error, and the absent
  // entry leaves the text alone. An unknown source language is a failure instead.
  EXPECT_EQ(same->error, u"");
  EXPECT_EQ(same->texts, (Texts(1)));
  UseLocale("zh-CN");
  Start({"a"}, &chinese, "", "en");
  ASSERT_TRUE(chinese);
  EXPECT_EQ(chinese->error, u"TranslateKit 无法识别这个页面的语言");
  EXPECT_TRUE(service_.creates.empty());
}

TEST_F(ShellOnDeviceTranslateTest, CreateFailuresNameWhatIsMissing) {
  const struct {
    const char* binary_path;
    const char16_t* english;
    const char16_t* chinese;
  } kCases[] = {
      {"",
       u"The on-device translation component is not installed; it can't "
       u"be used on this device yet",
       u"端侧翻译组件还没装好，这台设备暂时不能用端侧翻译"},
      {"/Library/TranslateKit",
       u"On-device translation unavailable: no language pack for these "
       u"languages",
       u"端侧翻译不可用：这个语言对的语言包没有下载"},
  };
  // The preference for the binary's path picks the message: an empty path means that the component
  // is missing, a set one that the language pack is.
  for (const auto& c : kCases) {
    local_state_.SetString(on_device_translation::kTranslateKitBinaryPath,
                           c.binary_path);
    for (const char* locale : {"en-US", "zh-CN"}) {
      UseLocale(locale);
      std::optional<ShellTranslateResult> first, second;
      Start({"a", "b"}, &first);
      Start({"c"}, &second);
      // The same code for both paths, so the difference in the message cannot come from the
      // service's answer. Both batches wait on this one creation and fail together, each with as
      // many absent entries as it had texts.
      service_.AnswerCreate(2);
      ASSERT_TRUE(first && second);
      const std::u16string expected =
          std::string(locale) == "zh-CN" ? c.chinese : c.english;
      EXPECT_EQ(first->error, expected);
      EXPECT_EQ(first->texts, (Texts(2)));
      EXPECT_EQ(second->error, expected);
      EXPECT_EQ(second->texts, (Texts(1)));
    }
  }
  // Every batch after a failure asks again.
  EXPECT_EQ(service_.creates.size(), 4u);
}

TEST_F(ShellOnDeviceTranslateTest, ASuccessfulCreateEmptiesTheHintCache) {
  EXPECT_EQ(Hint("fr", "en"), u"");
  std::move(service_.answers[0]).Run(1);
  EXPECT_EQ(Hint("fr", "en"), u"downloads a language pack first");
  std::optional<ShellTranslateResult> answer;
  Start({"a"}, &answer);
  service_.AnswerCreate();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(answer);
  // Empty again because the cached answer was dropped when the creation succeeded. The pair now
  // counts as unasked, which the second question below confirms.
  EXPECT_EQ(Hint("fr", "en"), u"");
  EXPECT_EQ(service_.questions.size(), 2u);
}

TEST_F(ShellOnDeviceTranslateTest, ADisconnectFailsTheBatchesAndLateAnswersGo) {
  std::optional<ShellTranslateResult> busy, queued;
  Start({"a", "b"}, &busy);
  Start({"c"}, &queued);
  FakeTranslator* translator = service_.AnswerCreate();
  // Set before any task runs, so the first text reaches the translator but its answer is held
  // back.
  translator->hold = true;
  task_environment_.RunUntilIdle();
  // Only "a" is held, since "b" is not sent before "a" has been answered.
  ASSERT_EQ(translator->held.size(), 1u);
  // The answer is still on its way when the translator goes.
  std::move(translator->held.front()).Run("late");
  translator->held.pop_front();
  // Follows with no task run in between, so the answer "late" and the disconnection are on their
  // way together.
  translator->Disconnect();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(busy && queued);
  EXPECT_EQ(busy->error, u"On-device translation disconnected");
  // Both entries are absent although an answer for the first had been sent: a batch that fails as
  // a whole hands over no partial results.
  EXPECT_EQ(busy->texts, (Texts(2)));
  EXPECT_EQ(queued->error, u"On-device translation disconnected");

  // The next batch makes a new translator.
  std::optional<ShellTranslateResult> after;
  Start({"d"}, &after);
  // The broken translator is not used again: one creation from before and one for this batch.
  EXPECT_EQ(service_.creates.size(), 2u);
  service_.AnswerCreate();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->texts, (Texts{"en:d"}));
}

TEST_F(ShellOnDeviceTranslateTest, DoneMayTranslateAgainFromAFailure) {
  std::optional<ShellTranslateResult> again;
  bool failed = false;
  backend_.Translate(profile_.get(),
                     url::Origin::Create(GURL("https://a.test")), "fr", "en",
                     {"a"},
                     base::BindOnce(
                         [](ShellOnDeviceTranslateTest* test, bool* failed,
                            std::optional<ShellTranslateResult>* again,
                            ShellTranslateResult result) {
                           *failed = !result.error.empty();
                           // Runs while the failed queue is still being answered. The backend must
                           // have let go of that queue by now, or "b" would join batches that are
                           // being thrown away.
                           test->Start({"b"}, again);
                         },
                         this, &failed, &again));
  service_.AnswerCreate(1);
  EXPECT_TRUE(failed);
  // The second creation was requested from inside the callback, before AnswerCreate returned.
  EXPECT_EQ(service_.creates.size(), 2u);
  service_.AnswerCreate();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->texts, (Texts{"en:b"}));
}

TEST_F(ShellOnDeviceTranslateTest, DoneMayTranslateAgainWhenABatchEnds) {
  std::optional<ShellTranslateResult> first, again, queued;
  backend_.Translate(profile_.get(),
                     url::Origin::Create(GURL("https://a.test")), "fr", "en",
                     {"a"},
                     base::BindOnce(
                         [](ShellOnDeviceTranslateTest* test,
                            std::optional<ShellTranslateResult>* first,
                            std::optional<ShellTranslateResult>* again,
                            ShellTranslateResult result) {
                           *first = std::move(result);
                           // The same translator, while its batch is being
                           // finished.
                           test->Start({"b"}, again);
                         },
                         this, &first, &again));
  // The queue is now "a", "c". When "a" ends, its callback adds "b" at the back, which gives the
  // order a, c, b.
  Start({"c"}, &queued);
  FakeTranslator* translator = service_.AnswerCreate();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(first && again && queued);
  EXPECT_EQ(first->texts, (Texts{"en:a"}));
  EXPECT_EQ(queued->texts, (Texts{"en:c"}));
  EXPECT_EQ(again->texts, (Texts{"en:b"}));
  // The batch that waited goes before the one added meanwhile.
  EXPECT_EQ(translator->inputs, (std::vector<std::string>{"a", "c", "b"}));
  // The call from inside the callback must only queue "b": sending it at once would put it beside
  // "c" in the translator.
  EXPECT_EQ(translator->max_outstanding, 1);
  EXPECT_EQ(service_.creates.size(), 1u);
}

TEST_F(ShellOnDeviceTranslateTest, ManyTextsAndAnUnansweringTranslator) {
  std::vector<std::string> texts;
  // Each answer leads to the next send. If those sends were nested in one another, the stack would
  // grow with the number of texts, and a batch this long would show it.
  for (int i = 0; i < 10000; ++i) {
    texts.push_back("t" + std::to_string(i));
  }
  std::optional<ShellTranslateResult> answer;
  Start(texts, &answer);
  FakeTranslator* translator = service_.AnswerCreate();
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->texts.size(), 10000u);
  // The last entry shows that answers still match their inputs at the far end of the batch.
  EXPECT_EQ(answer->texts[9999], "en:t9999");
  EXPECT_EQ(translator->max_outstanding, 1);

  // A translator that never answers keeps its batch waiting; nothing runs.
  translator->hold = true;
  std::optional<ShellTranslateResult> stuck;
  Start({"x"}, &stuck);
  // An hour of mock time would fire any timeout, so this fixes that a silent translator neither
  // fails its batch nor completes it.
  task_environment_.FastForwardBy(base::Hours(1));
  EXPECT_FALSE(stuck);
}

TEST_F(ShellOnDeviceTranslateTest, InThisBuildEveryCreateFails) {
  // With the fake removed, the backend meets the platform's own service controller. The profile
  // below is made afterwards, so it has had no contact with the fake.
  OnDeviceTranslationServiceControllerManager::SetServiceForTesting(nullptr);
  TestingProfile profile;
  std::optional<ShellTranslateResult> answer;
  backend_.Translate(
      &profile, url::Origin::Create(GURL("https://a.test")), "fr", "en", {"a"},
      base::BindOnce(
          [](std::optional<ShellTranslateResult>* answer,
             ShellTranslateResult result) { *answer = std::move(result); },
          &answer));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(answer);
  // The path preference is left at its registered default here, which leads to the message about
  // the missing component.
  EXPECT_EQ(answer->error,
            u"The on-device translation component is not installed; it "
            u"can't be used on this device yet");
}

}  // namespace
}  // namespace halvex
