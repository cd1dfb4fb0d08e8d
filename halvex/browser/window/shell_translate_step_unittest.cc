/*
 * Tests the translation pump and the step handler without a renderer or a network. A scripted page
 * answers batch requests from a queue, a manual backend holds calls until the test answers them,
 * and mock time moves the polling timer. So a test queues page answers, starts the pump, runs the
 * pending tasks and answers the backend's calls; it then reads the recorded scripts and the pump's
 * counters. Page answers must be queued before the request that should get them, and the backend's
 * limits set before Start, as both are read at those moments. The last test checks the
 * process-wide setup alone.
 */
#include "halvex/browser/window/shell_translate_step.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/translate/core/browser/translate_manager.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/mock_navigation_handle.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/resources/translate/page_translate_script.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Must equal what Pump() builds, character for character; 3000 is ManualBackend's default
// max_chars.
constexpr char kNext[] = "window.__halvex ? __halvex.next(3000) : ''";
constexpr char kDeliverPrefix[] = "window.__halvex && __halvex.deliver(";
constexpr char kAbort[] = "window.__halvex && __halvex.abort(1)";

// The page script's side of world 2: each batch request takes the next
// scripted answer (the empty string once they run out), answered in a
// later task as a renderer would.
class ScriptedPage : public content::ScopedIsolatedWorldScriptRunner {
 public:
  ScriptedPage()
      : content::ScopedIsolatedWorldScriptRunner(kShellTranslateWorldId) {}

  // Takes the answer when the request is made but delivers it in a posted task, so a test must run
  // the task environment before OnBatch sees it, and a restart in between finds an old answer
  // under way.
  void Run(
      content::RenderFrameHost* frame,
      const std::u16string& javascript,
      content::RenderFrameHost::JavaScriptResultCallback callback) override {
    const std::string script = base::UTF16ToUTF8(javascript);
    scripts.push_back(script);
    // Deliveries and aborts come without a callback; leaving here keeps them from using up an
    // answer meant for a batch request.
    if (!callback) {
      return;
    }
    std::string answer;
    if (!answers.empty()) {
      answer = std::move(answers.front());
      answers.pop_front();
    }
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(callback), base::Value(answer)));
  }

  int Count(const std::string& script) const {
    return static_cast<int>(std::count(scripts.begin(), scripts.end(), script));
  }
  // Cuts the JSON out of each delivery. sizeof counts the final NUL, so the prefix is 36
  // characters and sizeof 37; a script of 39 characters that delivers {} gives substr(36, 2),
  // which also leaves off the closing parenthesis.
  std::vector<std::string> Deliveries() const {
    std::vector<std::string> deliveries;
    for (const std::string& script : scripts) {
      if (script.starts_with(kDeliverPrefix)) {
        deliveries.push_back(
            script.substr(sizeof(kDeliverPrefix) - 1,
                          script.size() - sizeof(kDeliverPrefix)));
      }
    }
    return deliveries;
  }

  std::deque<std::string> answers;
  std::vector<std::string> scripts;
};

// A backend whose answers the test gives, when it likes.
class ManualBackend : public ShellTranslateBackend {
 public:
  struct Call {
    std::vector<std::string> texts;
    ShellTranslateDone done;
  };

  std::string Id() const override { return "manual"; }
  std::u16string Name(content::BrowserContext* context) override {
    return u"Manual";
  }
  int MaxChars(content::BrowserContext* context) override { return max_chars; }
  int Concurrency(content::BrowserContext* context) override {
    return concurrency;
  }
  void Translate(content::BrowserContext* context,
                 const url::Origin& origin,
                 const std::string& source_language,
                 const std::string& target_language,
                 std::vector<std::string> texts,
                 ShellTranslateDone done) override {
    // Answers inside Translate(), and so inside OnBatch; such a batch does not appear in `calls`.
    if (answer_at_once) {
      std::move(done).Run(answer_at_once());
      return;
    }
    calls.push_back({std::move(texts), std::move(done)});
  }

  // Answers call `index` with `texts` (absent where null) or `error`.
  void Answer(size_t index,
              std::vector<std::optional<std::string>> texts,
              std::u16string error = std::u16string()) {
    ShellTranslateResult result;
    result.texts = std::move(texts);
    result.error = std::move(error);
    std::move(calls[index].done).Run(std::move(result));
  }

  // Both limits equal the pump's own initial values, so a test that must show they come from the
  // backend sets others.
  int max_chars = 3000;
  int concurrency = 2;
  std::function<ShellTranslateResult()> answer_at_once;
  std::vector<Call> calls;
};

class ShellTranslatePumpTest : public testing::Test {
 protected:
  ShellTranslatePumpTest() {
    SetTranslateBackendForTesting(&backend_);
    tab_ = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
    tab_->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(
            GURL("https://example.fr/page")));
  }
  // Runs before the members go, so the global override never points at a destroyed backend.
  ~ShellTranslatePumpTest() override { SetTranslateBackendForTesting(nullptr); }

  // Makes the helper and pump directly, so the pump tests do not pass through OnTranslateStep.
  ShellTranslatePump& pump() {
    return *ShellTranslateTabHelper::GetOrCreateForWebContents(tab_.get())
                ->GetOrCreatePump();
  }
  // Starts the pump and lets the first batch request be answered.
  void StartAndSettle() {
    pump().Start("fr", "en");
    // RunUntilIdle() does not advance mock time: the answer and the requests it prompts are
    // handled, but no timer tick.
    task_environment_.RunUntilIdle();
  }

  // Declared first, so that it exists before and outlives the members that post tasks or run
  // timers on it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale_{"en-US"};
  TestingProfile profile_;
  ScriptedPage page_;
  ManualBackend backend_;
  // Declared last and so destroyed first: a WebContents must go before its profile.
  std::unique_ptr<content::WebContents> tab_;
};

// Requests go out at 0, 120, 240 and 360 ms, and empty answers leave that pace alone. The fifth,
// at 480 ms, gets "done", which restarts the timer: nothing more until 1480 ms.
TEST_F(ShellTranslatePumpTest, PollsEvery120msUntilDoneThenEverySecond) {
  pump().Start("fr", "en");
  EXPECT_EQ(1, page_.Count(kNext)) << "the first request goes at once";
  EXPECT_STREQ("Start", pump().timer().posted_from().function_name());
  task_environment_.FastForwardBy(base::Milliseconds(119));
  EXPECT_EQ(1, page_.Count(kNext));
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(2, page_.Count(kNext));
  task_environment_.FastForwardBy(base::Milliseconds(240));
  EXPECT_EQ(4, page_.Count(kNext));

  page_.answers.push_back("done");
  task_environment_.FastForwardBy(base::Milliseconds(120));
  EXPECT_EQ(5, page_.Count(kNext));
  EXPECT_STREQ("OnBatch", pump().timer().posted_from().function_name());
  task_environment_.FastForwardBy(base::Milliseconds(999));
  EXPECT_EQ(5, page_.Count(kNext));
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(6, page_.Count(kNext));
  EXPECT_TRUE(pump().running());
}

TEST_F(ShellTranslatePumpTest, DeliversEachAnswerInTheBatchOrder) {
  page_.answers.push_back(R"({"b":7,"s":[[3,"Bonjour"],[5,"le monde"]]})");
  StartAndSettle();
  ASSERT_EQ(1u, backend_.calls.size());
  EXPECT_EQ((std::vector<std::string>{"Bonjour", "le monde"}),
            backend_.calls[0].texts);
  EXPECT_EQ(1, pump().in_flight());
  EXPECT_EQ(1, pump().batches());

  // Answers beyond the batch's ids are ignored; texts with quotes, tags,
  // line separators and NUL travel as JSON strings.
  backend_.Answer(0, {std::string("He said \"hi\" </script>\u2028"),
                      std::string("a\0b", 3), std::string("extra")});
  ASSERT_EQ(1u, page_.Deliveries().size());
  base::Value::List pairs;
  pairs.Append(
      base::Value::List().Append(3).Append("He said \"hi\" </script>\u2028"));
  pairs.Append(base::Value::List().Append(5).Append(std::string("a\0b", 3)));
  // Compared as parsed values, so the test does not depend on how the writer escapes characters.
  EXPECT_EQ(
      base::Value(base::Value::Dict().Set("b", 7).Set("t", std::move(pairs))),
      base::JSONReader::Read(page_.Deliveries()[0]));
  EXPECT_EQ(0, pump().in_flight());
  EXPECT_EQ(1, pump().delivered());
}

// Batches 1 and 2 fill both slots, so a second of ticks makes no request and batch 3 stays queued.
// One answer frees a slot; batch 3 takes it, and its own Pump() call finds the limit reached,
// hence exactly one more request.
TEST_F(ShellTranslatePumpTest, KeepsAtMostTheBackendsConcurrencyInside) {
  backend_.concurrency = 2;
  page_.answers = {R"({"b":1,"s":[[0,"a"]]})", R"({"b":2,"s":[[1,"b"]]})",
                   R"({"b":3,"s":[[2,"c"]]})"};
  StartAndSettle();
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(2u, backend_.calls.size());
  EXPECT_EQ(2, pump().in_flight());
  const int requests = page_.Count(kNext);

  backend_.Answer(0, {std::string("A")});
  task_environment_.RunUntilIdle();
  EXPECT_EQ(requests + 1, page_.Count(kNext)) << "an answer asks again at once";
  EXPECT_EQ(3u, backend_.calls.size());
}

TEST_F(ShellTranslatePumpTest, BudgetAndConcurrencyAreReadAtStart) {
  backend_.max_chars = 1234;
  backend_.concurrency = 1;
  pump().Start("fr", "en");
  EXPECT_EQ(1, page_.Count("window.__halvex ? __halvex.next(1234) : ''"));
  backend_.max_chars = 99;
  backend_.concurrency = 5;
  task_environment_.FastForwardBy(base::Milliseconds(120));
  EXPECT_EQ(2, page_.Count("window.__halvex ? __halvex.next(1234) : ''"));
  EXPECT_EQ(1, pump().concurrency());
}

TEST_F(ShellTranslatePumpTest, TheBackendIsChosenAgainForEveryBatch) {
  backend_.concurrency = 1;
  page_.answers = {R"({"b":1,"s":[[0,"a"]]})", R"({"b":2,"s":[[1,"b"]]})"};
  StartAndSettle();
  ASSERT_EQ(1u, backend_.calls.size());
  // A local object, so the override is set back to backend_ before it is destroyed.
  ManualBackend other;
  SetTranslateBackendForTesting(&other);
  // The old backend's answer is still accepted, because its callback is tied to the pump and not
  // to the chosen backend.
  backend_.Answer(0, {std::string("A")});
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, backend_.calls.size());
  EXPECT_EQ(1u, other.calls.size()) << "the second batch went to the new one";
  SetTranslateBackendForTesting(&backend_);
}

TEST_F(ShellTranslatePumpTest, IgnoresBatchesOfTheWrongShape) {
  // These lists alone are nested deeper than the 200 levels the reader accepts.
  std::string deep(201, '[');
  deep += std::string(201, ']');
  const struct {
    const char* name;
    std::string answer;
    std::vector<std::string> texts;  // what reaches the backend, if any
    // Not the same as `texts` being filled: a batch with an empty list still goes to the backend,
    // with no texts.
    bool reaches_backend;
  } kCases[] = {
      {"not JSON", "{\"b\":1,", {}, false},
      {"a list", "[1,2]", {}, false},
      {"no s", R"({"b":1})", {}, false},
      {"s not a list", R"({"b":1,"s":{}})", {}, false},
      {"float b", R"({"b":1.5,"s":[[0,"a"]]})", {}, false},
      {"string b", R"({"b":"1","s":[[0,"a"]]})", {}, false},
      {"201 deep", "{\"b\":1,\"s\":" + deep + "}", {}, false},
      {"bad elements skipped",
       R"({"b":1,"s":[[1],[2,"a","b"],["x","y"],[4,5],3,[6,"ok"]]})",
       {"ok"},
       true},
      {"no element", R"({"b":1,"s":[]})", {}, true},
  };
  // In "bad elements skipped", [1] is too short, [2,"a","b"] too long, "x" is no integer id, 5 is
  // no text and 3 is no list, so [6,"ok"] alone remains.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    backend_.calls.clear();
    page_.answers = {c.answer};
    StartAndSettle();
    ASSERT_EQ(c.reaches_backend ? 1u : 0u, backend_.calls.size());
    if (c.reaches_backend) {
      EXPECT_EQ(c.texts, backend_.calls[0].texts);
    }
    pump().Stop();
  }
}

TEST_F(ShellTranslatePumpTest, HundredThousandSegmentsInOneBatch) {
  std::string batch = R"({"b":1,"s":[)";
  for (int i = 0; i < 100000; ++i) {
    batch += (i ? ",[" : "[") + std::to_string(i) + ",\"t\"]";
  }
  batch += "]}";
  page_.answers = {batch};
  StartAndSettle();
  ASSERT_EQ(1u, backend_.calls.size());
  EXPECT_EQ(100000u, backend_.calls[0].texts.size());
  std::vector<std::optional<std::string>> texts(100000, "u");
  backend_.Answer(0, std::move(texts));
  ASSERT_EQ(1u, page_.Deliveries().size());
  // Dictionary keys are written in sorted order, so "t" comes last and the string must end with
  // the last pair, then the list and the object closing.
  EXPECT_TRUE(page_.Deliveries()[0].ends_with("[99999,\"u\"]]}"));
}

TEST_F(ShellTranslatePumpTest, FailuresAbortThePageAndStop) {
  const struct {
    const char* name;
    const char* locale;
    int answered_before;  // batches answered with text first
    std::vector<std::optional<std::string>> texts;
    // Wins over `texts`: the third-batch case supplies both and must still stop.
    std::u16string error;
    std::u16string last_error;  // empty: the translation goes on
  } kCases[] = {
      {"backend error", "en-US", 0, {}, u"Quota exceeded", u"Quota exceeded"},
      {"backend error on the third batch",
       "en-US",
       2,
       {std::string("x")},
       u"Gone",
       u"Gone"},
      {"first answer without text",
       "en-US",
       0,
       {std::nullopt},
       u"",
       u"The service returned no usable translation"},
      {"first answer empty", "zh-CN", 0, {}, u"", u"服务没有返回可用的译文"},
      {"later answer without text", "en-US", 1, {std::nullopt}, u"", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Shadows the fixture's locale for this case, as the pump's own message is Chinese or English
    // by UI locale.
    test::ScopedUiLocale locale(c.locale);
    backend_.calls.clear();
    page_.scripts.clear();
    // With answered_before at 2, batches 1 to 3 hold ids 0 to 2; the first two get "ok" and the
    // case's answer goes to call 2. Those earlier deliveries are what turn off the first-answer
    // check.
    for (int i = 0; i <= c.answered_before; ++i) {
      page_.answers.push_back("{\"b\":" + std::to_string(i + 1) + ",\"s\":[[" +
                              std::to_string(i) + ",\"t\"]]}");
    }
    // One batch at a time, so the calls arrive in batch order and each waits for the answer before
    // it.
    backend_.concurrency = 1;
    StartAndSettle();
    for (int i = 0; i < c.answered_before; ++i) {
      backend_.Answer(i, {std::string("ok")});
      task_environment_.RunUntilIdle();
    }
    ASSERT_EQ(static_cast<size_t>(c.answered_before + 1),
              backend_.calls.size());
    backend_.Answer(c.answered_before, c.texts, c.error);
    EXPECT_EQ(c.last_error, pump().last_error());
    // An empty last_error means the translation goes on, so one column decides the three checks:
    // still running, no abort, a delivery.
    EXPECT_EQ(c.last_error.empty(), pump().running());
    EXPECT_EQ(c.last_error.empty() ? 0 : 1, page_.Count(kAbort));
    if (c.last_error.empty()) {
      EXPECT_EQ("{\"b\":2,\"t\":[[1,null]]}", page_.Deliveries().back());
    }
    pump().Stop();
  }
}

// Covers both ways to have no text, an absent entry and an answer that ends early; "B" keeps the
// batch past the first-answer check.
TEST_F(ShellTranslatePumpTest, FewerTextsThanIdsDeliverNulls) {
  page_.answers = {R"({"b":4,"s":[[1,"a"],[2,"b"],[3,"c"]]})"};
  StartAndSettle();
  backend_.Answer(0, {std::nullopt, std::string("B")});
  EXPECT_EQ(
      (std::vector<std::string>{R"({"b":4,"t":[[1,null],[2,"B"],[3,null]]})"}),
      page_.Deliveries());
}

// The failure comes back while OnBatch is still on the stack, so its closing Pump() call must find
// the pump stopped.
TEST_F(ShellTranslatePumpTest, ASynchronousFailureInsideOnBatchStops) {
  backend_.answer_at_once = [] {
    ShellTranslateResult result;
    result.error = u"No network";
    return result;
  };
  page_.answers = {R"({"b":1,"s":[[0,"a"]]})"};
  StartAndSettle();
  EXPECT_FALSE(pump().running());
  EXPECT_EQ(1, page_.Count(kAbort));
  EXPECT_EQ(0, pump().in_flight());
  const int requests = page_.Count(kNext);
  // At the busy pace five seconds would hold 41 ticks, so an unchanged count shows the timer is
  // off.
  task_environment_.FastForwardBy(base::Seconds(5));
  EXPECT_EQ(requests, page_.Count(kNext));
}

// A restart drops what the translation it replaces still has on its way.
TEST_F(ShellTranslatePumpTest, StartDropsTheAnswersOfTheTranslationBefore) {
  backend_.concurrency = 1;
  page_.answers = {R"({"b":1,"s":[[0,"old"]]})"};
  StartAndSettle();
  ASSERT_EQ(1u, backend_.calls.size());
  page_.answers = {R"({"b":2,"s":[[0,"new"]]})"};
  // The limit is 1 and the old batch was never answered, so the second batch reaches the backend
  // only because Start sets in_flight_ to zero.
  pump().Start("fr", "de");
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, backend_.calls.size());

  // The old batch's failure neither aborts nor stops the new translation,
  // nor pushes the count below zero.
  backend_.Answer(0, {}, u"Old failure");
  EXPECT_TRUE(pump().running());
  EXPECT_EQ(0, page_.Count(kAbort));
  EXPECT_TRUE(pump().last_error().empty());
  EXPECT_EQ(1, pump().in_flight());
  EXPECT_EQ(0, pump().delivered());

  // The new translation's first answer still meets the first-answer check.
  backend_.Answer(1, {std::nullopt});
  EXPECT_FALSE(pump().running());
  EXPECT_EQ(u"The service returned no usable translation", pump().last_error());
  EXPECT_EQ(0, pump().in_flight());
}

TEST_F(ShellTranslatePumpTest, AStalePageAnswerAfterRestartIsDropped) {
  // The first translation's request gets a batch, still on its way when
  // the second translation starts.
  page_.answers = {R"({"b":9,"s":[[0,"stale"]]})"};
  pump().Start("fr", "en");
  // No task runs between the two starts, so the stale answer is posted but not yet handled. It has
  // emptied the queue, so the second request gets an empty string.
  pump().Start("fr", "de");
  task_environment_.RunUntilIdle();
  // Only the second translation's (empty) answer counts.
  EXPECT_EQ(0u, backend_.calls.size());
  EXPECT_EQ(0, pump().batches());
}

TEST_F(ShellTranslatePumpTest, StopDropsAnswersAndTheNextStartResets) {
  page_.answers = {R"({"b":1,"s":[[0,"a"]]})"};
  StartAndSettle();
  pump().Stop();
  backend_.Answer(0, {std::string("A")});
  EXPECT_TRUE(page_.Deliveries().empty());
  EXPECT_EQ(1, pump().in_flight()) << "the answer was dropped unseen";
  // Stop() does not touch in_flight_, and a dropped answer never lowers it; a start is what frees
  // the slot.
  pump().Start("fr", "en");
  EXPECT_EQ(0, pump().in_flight());
}

// Each later row changes one flag of the first, the only row that stops, so each condition is
// shown to matter by itself.
TEST_F(ShellTranslatePumpTest, NavigationToANewDocumentStops) {
  const struct {
    bool primary;
    bool committed;
    bool same_document;
    bool stops;
  } kCases[] = {
      {true, true, false, true},
      {true, true, true, false},
      {true, false, false, false},
      {false, true, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.primary << c.committed << c.same_document);
    pump().Start("fr", "en");
    content::MockNavigationHandle navigation(GURL("https://example.fr/b"),
                                             tab_.get());
    navigation.set_is_in_primary_main_frame(c.primary);
    navigation.set_has_committed(c.committed);
    navigation.set_is_same_document(c.same_document);
    pump().DidFinishNavigation(&navigation);
    EXPECT_EQ(!c.stops, pump().running());
  }
}

TEST_F(ShellTranslatePumpTest, ATabClosedMidAnswerDropsTheAnswer) {
  page_.answers = {R"({"b":1,"s":[[0,"a"]]})"};
  StartAndSettle();
  ASSERT_EQ(1u, backend_.calls.size());
  // Destroys the pump with its tab; the backend still holds the callback, whose weak pointer is
  // now invalid, so the answer goes nowhere.
  tab_.reset();
  backend_.Answer(0, {std::string("A")});
  EXPECT_TRUE(page_.Deliveries().empty());
}

class ShellTranslateStepTest : public ShellTranslatePumpTest {
 protected:
  // Looks the helper up without making one, so null shows that no step has made it.
  ShellTranslateTabHelper* helper() {
    return ShellTranslateTabHelper::FromWebContents(tab_.get());
  }
};

TEST_F(ShellTranslateStepTest, StepsStartAndStopThePump) {
  using translate::TranslateErrors;
  const struct {
    // Plain numbers: 1 is TRANSLATING, 2 AFTER_TRANSLATE and 4 TRANSLATE_ERROR, which counts as a
    // failure even with NONE.
    int step;
    TranslateErrors error;
    bool running_after;  // the pump ran before the step
    bool failed;
  } kCases[] = {
      {1, TranslateErrors::NONE, true, false},
      {2, TranslateErrors::NONE, true, false},
      {0, TranslateErrors::NONE, false, false},
      {3, TranslateErrors::NONE, false, false},
      {4, TranslateErrors::NONE, false, true},
      {1, TranslateErrors::NETWORK, false, true},
      {2, TranslateErrors::NETWORK, false, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.step << " " << static_cast<int>(c.error));
    // Gives each case a running pump and a cleared failure flag, whatever the one before it left.
    ASSERT_TRUE(OnTranslateStep(tab_.get(),
                                translate::TRANSLATE_STEP_TRANSLATING, "fr",
                                "en", TranslateErrors::NONE));
    ASSERT_TRUE(helper()->pump()->running());
    EXPECT_TRUE(OnTranslateStep(tab_.get(),
                                static_cast<translate::TranslateStep>(c.step),
                                "fr", "de", c.error));
    EXPECT_EQ(c.running_after, helper()->pump()->running());
    EXPECT_EQ(c.failed, helper()->last_failed());
  }
}

TEST_F(ShellTranslateStepTest, AnErrorNeverStartsAPump) {
  EXPECT_TRUE(OnTranslateStep(tab_.get(), translate::TRANSLATE_STEP_TRANSLATING,
                              "fr", "en", translate::TranslateErrors::NETWORK));
  // The helper is made first, as it has to record the failure; the pump is not.
  ASSERT_TRUE(helper());
  EXPECT_TRUE(helper()->last_failed());
  EXPECT_FALSE(helper()->pump());
  EXPECT_TRUE(page_.scripts.empty());
}

TEST_F(ShellTranslateStepTest, StepOneTwiceRestartsWithTheNewLanguages) {
  OnTranslateStep(tab_.get(), translate::TRANSLATE_STEP_TRANSLATING, "fr", "en",
                  translate::TranslateErrors::NONE);
  ShellTranslatePump* first = helper()->pump();
  OnTranslateStep(tab_.get(), translate::TRANSLATE_STEP_TRANSLATING, "fr", "de",
                  translate::TranslateErrors::NONE);
  EXPECT_EQ(first, helper()->pump()) << "the pump is kept and reused";
  EXPECT_EQ("de", helper()->pump()->target_language());
  EXPECT_TRUE(helper()->pump()->running());
}

TEST_F(ShellTranslateStepTest, FeatureOffMakesNothing) {
  base::test::ScopedFeatureList features;
  // The check comes before the helper is made, so a disabled feature leaves nothing attached to
  // the tab.
  features.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_FALSE(OnTranslateStep(tab_.get(),
                               translate::TRANSLATE_STEP_TRANSLATING, "fr",
                               "en", translate::TranslateErrors::NONE));
  EXPECT_FALSE(helper());
  EXPECT_FALSE(OnTranslateStep(nullptr, translate::TRANSLATE_STEP_TRANSLATING,
                               "fr", "en", translate::TranslateErrors::NONE));
}

// The step alone marks the failure here, without an error code; the load then makes another page
// primary, which clears it.
TEST_F(ShellTranslateStepTest, ANewPrimaryPageClearsTheFailure) {
  OnTranslateStep(tab_.get(), translate::TRANSLATE_STEP_TRANSLATE_ERROR, "fr",
                  "en", translate::TranslateErrors::NONE);
  ASSERT_TRUE(helper()->last_failed());
  tab_->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("https://example.fr/other")));
  EXPECT_FALSE(helper()->last_failed());
}

TEST(ShellTranslateInstallTest, HandsOverTheScriptAndKeepsAGivenOrigin) {
  const struct {
    const char* given;  // null: no switch
    std::string expected;
  } kCases[] = {
      {nullptr, std::string(ShellTranslateSecurityOrigin())},
      {"https://mine.example/", "https://mine.example/"},
  };
  for (const auto& c : kCases) {
    base::test::ScopedCommandLine command_line;
    // An earlier window of this process may have installed it already.
    command_line.GetProcessCommandLine()->RemoveSwitch(
        "translate-security-origin");
    if (c.given) {
      command_line.GetProcessCommandLine()->AppendSwitchASCII(
          "translate-security-origin", c.given);
    }
    // Process-wide state, put to the opposite value first so that the final check shows this call
    // set it.
    translate::SetTranslateIgnoreMissingKey(false);
    InstallShellTranslateScript();
    const base::CommandLine* line = base::CommandLine::ForCurrentProcess();
    EXPECT_EQ(c.expected,
              line->GetSwitchValueASCII("translate-security-origin"));
    // GetSwitchValueASCII gives one value even when a switch was appended twice, so duplicates are
    // looked for in argv; each matching argument adds 1.
    size_t count = 0;
    for (const std::string& arg : line->argv()) {
      count += arg.starts_with("--translate-security-origin=");
    }
    EXPECT_EQ(1u, count);
    EXPECT_EQ(kShellTranslatePageScript,
              translate::GetTranslateElementScriptOverride());
    EXPECT_TRUE(translate::GetTranslateIgnoreMissingKey());
  }
  // The .invalid top-level domain is reserved and never resolves, so the placeholder cannot be a
  // real site's origin.
  EXPECT_TRUE(GURL(ShellTranslateSecurityOrigin()).SchemeIs("https"));
  EXPECT_TRUE(
      GURL(ShellTranslateSecurityOrigin()).host().ends_with(".invalid"));
}

}  // namespace
}  // namespace halvex
