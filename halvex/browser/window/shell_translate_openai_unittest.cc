/*
 * Exercises the chat-completions backend at two levels. Table-driven tests call its free functions
 * directly, while the fixture tests send whole batches through a real backend to a loopback HTTP
 * server, with the settings written to a test profile's preferences first. Replies queued on the
 * server are used up one per request before its standing handler answers, so a test can script
 * failures and then let the batch recover. Time is mocked, so retry delays and timeouts pass
 * without real waiting, and the server's request count shows how many sends a batch cost.
 */
#include "halvex/browser/window/shell_translate_openai.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_translate_prefs.h"
#include "halvex/browser/window/test/chat_completions_server.h"
#include "net/base/net_errors.h"
#include "net/test/loopback_http_server.h"
#include "url/origin.h"

namespace halvex {
namespace {

using net::test::LoopbackHttpServer;
using Texts = std::vector<std::optional<std::string>>;

// The check for an existing suffix looks at the path as typed, trailing slashes included. "/v1//"
// loses its slashes and gains the suffix, while "/v1/chat/completions/" does not end in the
// suffix, so it loses its slash and gets the suffix a second time. Slashes inside a query, as in
// "?a=b/c", play no part.
TEST(ShellTranslateOpenAITest, ChatCompletionsUrlAppendsOnThePath) {
  const struct {
    const char* endpoint;
    const char* url;  // empty: invalid
  } kCases[] = {
      {"  https://api.example.test/v1//  ",
       "https://api.example.test/v1/chat/completions"},
      {"https://api.example.test/v1/chat/completions",
       "https://api.example.test/v1/chat/completions"},
      {"https://api.example.test/v1/chat/completions/",
       "https://api.example.test/v1/chat/completions/chat/completions"},
      {"https://h.test/v1?api-version=1",
       "https://h.test/v1/chat/completions?api-version=1"},
      {"https://h.test/v1/?a=b/c#f",
       "https://h.test/v1/chat/completions?a=b/c#f"},
      {"https://h.test/v1/chat/completions?x=1",
       "https://h.test/v1/chat/completions?x=1"},
      {"///", ""},
      {" \t\n", ""},
      {"", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.endpoint);
    const GURL url = ChatCompletionsUrl(c.endpoint);
    if (*c.url) {
      ASSERT_TRUE(url.is_valid());
      EXPECT_EQ(url.spec(), c.url);
    } else {
      EXPECT_FALSE(url.is_valid());
    }
  }
}

TEST(ShellTranslateOpenAITest, OnlyHttpsOrThisMachineIsAllowed) {
  const struct {
    const char* url;
    bool allowed;
  } kCases[] = {
      {"https://anything.example.test/v1", true},
      {"https://10.0.0.1/v1", true},
      {"http://localhost:8080/v1", true},
      {"http://LOCALHOST./v1", true},
      {"http://api.localhost/v1", true},
      {"http://127.0.0.1:1/v1", true},
      {"http://127.8.9.10/v1", true},
      {"http://[::1]:9/v1", true},
      {"http://localhost.evil.test/v1", false},
      {"http://0.0.0.0/v1", false},
      {"http://10.0.0.1/v1", false},
      {"http://192.168.1.2/v1", false},
      {"http://example.test/v1", false},
      {"ftp://localhost/v1", false},
      {"not a url", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsAllowedTranslateEndpoint(GURL(c.url)), c.allowed);
  }
}

// An empty key passes because the check looks only for forbidden characters; whether there is a
// key at all is a separate question.
TEST(ShellTranslateOpenAITest, KeysWithLineBreaksOrNulAreNotUsable) {
  EXPECT_TRUE(IsUsableTranslateKey("sk-abc123"));
  EXPECT_TRUE(IsUsableTranslateKey(""));
  EXPECT_FALSE(IsUsableTranslateKey("sk-abc\r\nX-Injected: 1"));
  EXPECT_FALSE(IsUsableTranslateKey("sk-abc\n"));
  // The length is given because a plain literal would end at the NUL, leaving "sk", which is
  // usable.
  EXPECT_FALSE(IsUsableTranslateKey(std::string("sk\0abc", 6)));
}

TEST(ShellTranslateOpenAITest, PromptAndBodyAreExact) {
  const std::string tail =
      ") for display in a web page. The user message is a JSON object "
      "{\"t\": [[id, text], ...]}. Reply with only a JSON object of the same "
      "shape: the same ids in the same order, each text translated. Keep "
      "every <xN> and </xN> tag exactly as it is, around the words that "
      "correspond to the words it wraps in the original. Keep numbers, URLs, "
      "code and product names. Do not add notes or explanations. Return a "
      "text unchanged when it needs no translation.";
  ASSERT_EQ(tail.size(), 443u);
  EXPECT_EQ(BuildOpenAITranslatePrompt("fr", "en"),
            "You translate text from French (fr) to English (en" + tail);
  // An undetermined source and an empty one both give the wording that names no source language.
  for (const char* source : {"und", ""}) {
    EXPECT_EQ(BuildOpenAITranslatePrompt(source, "zh-CN"),
              "You translate text from the language they are written in to "
              "Chinese (China) (zh-CN" +
                  tail);
    EXPECT_TRUE(BuildOpenAITranslatePrompt(source, "de")
                    .starts_with("You translate text from the language they "
                                 "are written in to German "
                                 "(de)"));
  }

  const std::string body = BuildOpenAITranslateBody(
      "m1", "fr", "en", {"a<x1>b</x1>", "a", "a\xE2\x80\xA8"});
  const std::string prompt = BuildOpenAITranslatePrompt("fr", "en");
  std::string prompt_json;
  ASSERT_TRUE(base::JSONWriter::Write(base::Value(prompt), &prompt_json));
  // The body can be compared as a string because a dictionary is written in key order: "content"
  // before "role", and "messages", "model", "temperature".
  EXPECT_EQ(
      body,
      R"({"messages":[{"content":)" + prompt_json +
          R"(,"role":"system"},{"content":"{\"t\":[[0,\"a\\u003Cx1>b\\u003C/x1>\"],[1,\"a\"],[2,\"a\\u2028\"]]}","role":"user"}],"model":"m1","temperature":0})");
}

// Three sends is the limit: attempts 1 and 2 may be retried, and attempt 3 turns the same reply
// into a failure. A reply without headers waits 1 second, 429 and 503 wait 3 seconds. The other
// statuses listed outside 2xx fail on the first attempt, 408 among them.
TEST(ShellTranslateOpenAITest, RepliesAreClassifiedByStatusAndAttempt) {
  using Kind = OpenAIReplyOutcome::Kind;
  const struct {
    int status;
    int attempt;
    Kind kind;
    int delay_seconds;
    const char16_t* english;
    const char16_t* chinese;
  } kCases[] = {
      {0, 1, Kind::kRetry, 1, u"", u""},
      {0, 2, Kind::kRetry, 1, u"", u""},
      {0, 3, Kind::kFail, 0, u"Network error (ERR_TIMED_OUT)",
       u"网络错误（ERR_TIMED_OUT）"},
      {401, 1, Kind::kFail, 0, u"Authentication failed (HTTP 401)",
       u"认证失败（HTTP 401）"},
      {403, 1, Kind::kFail, 0, u"Authentication failed (HTTP 403)",
       u"认证失败（HTTP 403）"},
      {404, 1, Kind::kFail, 0, u"Endpoint not found (HTTP 404)",
       u"端点不存在（HTTP 404）"},
      {429, 2, Kind::kRetry, 3, u"", u""},
      {429, 3, Kind::kFail, 0, u"Over quota or rate limited (HTTP 429)",
       u"超出配额或限流（HTTP 429）"},
      {503, 1, Kind::kRetry, 3, u"", u""},
      {503, 3, Kind::kFail, 0, u"Service error (HTTP 503)",
       u"服务出错（HTTP 503）"},
      {200, 3, Kind::kRead, 0, u"", u""},
      {299, 1, Kind::kRead, 0, u"", u""},
      {302, 1, Kind::kFail, 0, u"HTTP 302", u"HTTP 302"},
      {101, 1, Kind::kFail, 0, u"HTTP 101", u"HTTP 101"},
      {408, 1, Kind::kFail, 0, u"HTTP 408", u"HTTP 408"},
  };
  for (const char* locale : {"en-US", "zh-CN"}) {
    test::ScopedUiLocale ui_locale(locale);
    for (const auto& c : kCases) {
      SCOPED_TRACE(testing::Message()
                   << locale << " " << c.status << " #" << c.attempt);
      const OpenAIReplyOutcome outcome =
          ClassifyOpenAIReply(c.status, net::ERR_TIMED_OUT, c.attempt);
      EXPECT_EQ(outcome.kind, c.kind);
      EXPECT_EQ(outcome.delay, base::Seconds(c.delay_seconds));
      EXPECT_EQ(outcome.error,
                std::string(locale) == "zh-CN" ? c.chinese : c.english);
    }
  }
}

std::string ReplyWithContent(const std::string& content) {
  return test::ChatCompletionsReply(content);
}

// A bad entry costs only itself. In "skipped entries" a string id, 1.5, -1 and 5 (outside 0 to 2)
// are dropped, as are a number for a text and lists that are not exactly two long. The first valid
// entry for id 1 wins over "again", so one slot is filled. "two objects" yields nothing, because
// the span from the first "{" to the last "}" takes in the words between them and does not parse.
TEST(ShellTranslateOpenAITest, ReplyReadingTakesValidEntriesOnce) {
  const struct {
    const char* name;
    std::string body;
    Texts slots;
    size_t found;
  } kCases[] = {
      {"bare",
       ReplyWithContent(R"({"t":[[0,"A"],[1,"B"],[2,"C"]]})"),
       {"A", "B", "C"},
       3},
      {"fenced",
       ReplyWithContent("Sure:\n```json\n{\"t\":[[2,\"C\"],[0,\"A\"],"
                        "[1,\"B\"]]}\n```"),
       {"A", "B", "C"},
       3},
      {"skipped entries",
       ReplyWithContent(
           R"({"t":[["1","s"],[1.5,"f"],[-1,"n"],[5,"o"],[0,7],[1,"B"],[1,"again"],[0],[0,"A","x"]]})"),
       {std::nullopt, "B", std::nullopt},
       1},
      {"no t",
       ReplyWithContent(R"({"u":[[0,"A"]]})"),
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"two objects",
       ReplyWithContent(R"({"t":[[0,"A"]]} and {"t":[[1,"B"]]})"),
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"escapes",
       ReplyWithContent(R"({"t":[[0,"a\u0000b"],[1,"\u2028"],[2,"x"]]})"),
       {std::string("a\0b", 3), "\xE2\x80\xA8", "x"},
       3},
      {"choices empty",
       R"({"choices":[]})",
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"choices object",
       R"({"choices":{}})",
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"choices null",
       R"({"choices":[null]})",
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"content number",
       R"({"choices":[{"message":{"content":5}}]})",
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"malformed",
       R"({"choices":[)",
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"html",
       "<html><body>Bad gateway</body></html>",
       {std::nullopt, std::nullopt, std::nullopt},
       0},
      {"too deep",
       std::string(201, '[') + std::string(201, ']'),
       {std::nullopt, std::nullopt, std::nullopt},
       0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    OpenAIReplyTranslations reply = ReadOpenAIReplyTranslations(&c.body, 3);
    EXPECT_EQ(reply.slots, c.slots);
    EXPECT_EQ(reply.found, c.found);
  }
  // A missing body still gives one empty slot per text, so the slots can be indexed by text
  // whatever came back.
  OpenAIReplyTranslations none = ReadOpenAIReplyTranslations(nullptr, 2);
  EXPECT_EQ(none.slots, (Texts{std::nullopt, std::nullopt}));
  EXPECT_EQ(none.found, 0u);
}

class ShellTranslateOpenAIJobTest : public testing::Test {
 protected:
  void SetUp() override {
    // The server comes first because its URL is not known until it listens. Its http address
    // passes the endpoint check as loopback.
    ASSERT_TRUE(server_.Start());
    prefs()->SetString(prefs::kTranslateOpenAiEndpoint,
                       server_.GetURL("/v1").spec());
    prefs()->SetString(prefs::kTranslateOpenAiModel, "m1");
  }

  PrefService* prefs() { return profile_->GetPrefs(); }

  // Every text comes back as "T:" + text, except those `drop` names.
  void ServeTranslations(std::vector<std::string> drop = {}) {
    server_.Handle(
        kPath,
        test::ChatCompletionsHandler(
            [drop](const std::string& text) -> std::optional<std::string> {
              if (std::find(drop.begin(), drop.end(), text) != drop.end()) {
                return std::nullopt;
              }
              return "T:" + text;
            }));
  }

  // Starts a batch; its answer lands in `*answer`.
  void Start(std::vector<std::string> texts,
             std::optional<ShellTranslateResult>* answer) {
    // `answer` is bound as a plain pointer, so it has to outlive the batch.
    backend_.Translate(profile_.get(), url::Origin(), "fr", "en",
                       std::move(texts),
                       base::BindOnce(
                           [](ShellTranslateOpenAIJobTest* test,
                              std::optional<ShellTranslateResult>* answer,
                              ShellTranslateResult result) {
                             ASSERT_FALSE(*answer) << "answered twice";
                             *answer = std::move(result);
                             // There is a loop to quit only inside Wait. An answer given during
                             // Start, or while a test pumps tasks itself, just lands in its slot.
                             if (test->quit_) {
                               test->quit_.Run();
                             }
                           },
                           this, answer));
  }

  // Runs until `answer` is in: the clock moves to each delayed task only
  // while no transfer is on its way.
  void Wait(const std::optional<ShellTranslateResult>& answer) {
    // Any batch's answer quits the loop, not only the awaited one. With several batches open the
    // loop may therefore end early, and it is run again until this answer is in.
    while (!answer) {
      base::RunLoop loop;
      quit_ = loop.QuitClosure();
      loop.Run();
      quit_.Reset();
    }
  }

  base::RepeatingClosure quit_;

  ShellTranslateResult Translate(std::vector<std::string> texts) {
    std::optional<ShellTranslateResult> answer;
    Start(std::move(texts), &answer);
    Wait(answer);
    return std::move(*answer);
  }

  static constexpr char kPath[] = "/v1/chat/completions";

  // Members are destroyed in reverse order: the backend goes first, then the server and the
  // profile, and the task environment they run on goes last. Keep it declared before them.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale_{"en-US"};
  // Held by pointer so that a test can destroy the profile while a batch is still open.
  std::unique_ptr<TestingProfile> profile_ = std::make_unique<TestingProfile>();
  LoopbackHttpServer server_;
  ShellOpenAITranslateBackend backend_;
};

TEST_F(ShellTranslateOpenAIJobTest, TranslatesThenAnswersFromTheCache) {
  server_.Handle(kPath, test::ChatCompletionsHandler(test::TableTranslation(
                            {{"un", "one"}, {"deux", "two"}})));
  // A text repeated within a batch is not merged: "un" is sent twice, under ids 0 and 2, as the
  // body check below shows.
  ShellTranslateResult first = Translate({"un", "deux", "un"});
  EXPECT_EQ(first.error, u"");
  EXPECT_EQ(first.texts, (Texts{"one", "two", "one"}));
  ASSERT_EQ(server_.request_count(), 1u);
  const LoopbackHttpServer::Request request = server_.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.headers.count("authorization"), 0u);
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_EQ(request.body,
            BuildOpenAITranslateBody("m1", "fr", "en", {"un", "deux", "un"}));

  // Fully cached: answered after the current task, with no request.
  std::optional<ShellTranslateResult> cached;
  Start({"deux", "un"}, &cached);
  EXPECT_FALSE(cached);
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->texts, (Texts{"two", "one"}));
  EXPECT_EQ(server_.request_count(), 1u);

  // An empty batch is posted too.
  std::optional<ShellTranslateResult> empty;
  Start({}, &empty);
  EXPECT_FALSE(empty);
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->texts.empty());

  // Another model is another cache.
  prefs()->SetString(prefs::kTranslateOpenAiModel, "m2");
  ShellTranslateResult again = Translate({"un"});
  EXPECT_EQ(again.texts, (Texts{"one"}));
  EXPECT_EQ(server_.request_count(), 2u);
}

TEST_F(ShellTranslateOpenAIJobTest, SetupHintFailsAtOnceWithoutARequest) {
  prefs()->SetString(prefs::kTranslateOpenAiEndpoint, "http://10.0.0.1/v1");
  std::optional<ShellTranslateResult> answer;
  Start({"a", "b"}, &answer);
  // No loop has run yet, so the answer was given inside Translate itself, unlike the cached and
  // empty batches, which are posted.
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error,
            u"The endpoint must be https://, or http://localhost on this Mac");
  EXPECT_EQ(answer->texts, (Texts{std::nullopt, std::nullopt}));

  // The endpoint is judged before the model: the second row lacks a model too, yet only the
  // endpoint is reported. A blank endpoint counts as not set, while "///" is set but invalid. The
  // model is not trimmed, so a single space passes as a model.
  const struct {
    const char* endpoint;
    const char* model;
    const char16_t* english;
    const char16_t* chinese;
  } kHints[] = {
      {"  ", "", u"No endpoint set", u"没有填写服务端点"},
      {"http://localhost.evil.test/v1", "",
       u"The endpoint must be https://, or http://localhost on this Mac",
       u"端点要是 https:// 网址，或本机的 http://localhost"},
      {"///", "m",
       u"The endpoint must be https://, or http://localhost on this Mac",
       u"端点要是 https:// 网址，或本机的 http://localhost"},
      {"https://h.test/v1", "", u"No model set", u"没有填写模型"},
      {"https://h.test/v1", " ", u"", u""},
  };
  for (const auto& hint : kHints) {
    SCOPED_TRACE(hint.endpoint);
    prefs()->SetString(prefs::kTranslateOpenAiEndpoint, hint.endpoint);
    prefs()->SetString(prefs::kTranslateOpenAiModel, hint.model);
    EXPECT_EQ(backend_.SetupHint(profile_.get()), hint.english);
    test::ScopedUiLocale chinese("zh-CN");
    EXPECT_EQ(backend_.SetupHint(profile_.get()), hint.chinese);
  }
  EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(ShellTranslateOpenAIJobTest, ServerErrorsAreSentAgainThreeSecondsLater) {
  LoopbackHttpServer::Resource unavailable;
  unavailable.status = 503;
  // Two queued failures use up sends 1 and 2; the third send finds the queue empty and reaches the
  // handler.
  server_.Queue(kPath, unavailable);
  server_.Queue(kPath, unavailable);
  ServeTranslations();
  const base::TimeTicks start = task_environment_.NowTicks();
  ShellTranslateResult result = Translate({"a"});
  EXPECT_EQ(result.error, u"");
  EXPECT_EQ(result.texts, (Texts{"T:a"}));
  EXPECT_EQ(server_.request_count(), 3u);
  // Two waits of 3 s; the transfers themselves take no mock time to speak
  // of.
  EXPECT_GE(task_environment_.NowTicks() - start, base::Seconds(6));
  EXPECT_LT(task_environment_.NowTicks() - start, base::Seconds(7));

  // Three failures use up all the sends of one batch, so the last one's error is the answer. The
  // count starts afresh for this batch: 3 sends before plus 3 now make 6.
  for (int i = 0; i < 3; ++i) {
    server_.Queue(kPath, unavailable);
  }
  ShellTranslateResult failed = Translate({"b"});
  EXPECT_EQ(failed.error, u"Service error (HTTP 503)");
  EXPECT_EQ(server_.request_count(), 6u);
}

TEST_F(ShellTranslateOpenAIJobTest, RedirectsAndAuthFailuresEndTheBatch) {
  LoopbackHttpServer::Resource moved;
  moved.status = 302;
  moved.extra_headers = {"Location: /elsewhere"};
  server_.Queue(kPath, moved);
  EXPECT_EQ(Translate({"a"}).error, u"HTTP 302");
  LoopbackHttpServer::Resource denied;
  denied.status = 401;
  server_.Queue(kPath, denied);
  // The same text is sent a second time here, because a failed batch leaves nothing in the cache.
  EXPECT_EQ(Translate({"a"}).error, u"Authentication failed (HTTP 401)");
  // A followed redirect would show up here as a request for /elsewhere.
  for (const auto& request : server_.requests()) {
    EXPECT_EQ(request.path, kPath);
  }
}

TEST_F(ShellTranslateOpenAIJobTest, IncompleteRepliesAreSplitInHalves) {
  // 4 of 5 come back: halves [0, 2) and [2, 5) go again, in that order
  // (one at a time here, so the server sees that order).
  prefs()->SetInteger(prefs::kTranslateOpenAiConcurrency, 1);
  // A text that is still left out when it is sent alone cannot be split further. Its slot stays
  // empty and the batch has no error.
  ServeTranslations({"e"});
  ShellTranslateResult result = Translate({"a", "b", "c", "d", "e"});
  EXPECT_EQ(result.error, u"");
  EXPECT_EQ(result.texts, (Texts{"T:a", "T:b", "T:c", "T:d", std::nullopt}));
  // 1 + [a b] + [c d e] + [c] [d e] + [d] [e].
  const std::vector<LoopbackHttpServer::Request> requests = server_.requests();
  ASSERT_EQ(requests.size(), 7u);
  // The halves are sent whole: "a" and "b" go again although the first reply had already
  // translated them.
  EXPECT_EQ(requests[1].body,
            BuildOpenAITranslateBody("m1", "fr", "en", {"a", "b"}));
  EXPECT_EQ(requests[2].body,
            BuildOpenAITranslateBody("m1", "fr", "en", {"c", "d", "e"}));
}

// Splitting down to single texts makes a binary tree with one leaf per text. For 4 texts that is 1
// + 2 + 4 = 7 requests.
TEST_F(ShellTranslateOpenAIJobTest, NothingBackCosts2nMinus1Requests) {
  ServeTranslations({"a", "b", "c", "d"});
  ShellTranslateResult result = Translate({"a", "b", "c", "d"});
  EXPECT_EQ(result.error, u"");
  EXPECT_EQ(result.texts, (Texts(4)));
  EXPECT_EQ(server_.request_count(), 7u);
}

TEST_F(ShellTranslateOpenAIJobTest, AFailingHalfFailsTheBatch) {
  // Only "A" of three comes back first, so the batch splits into [a] and [b c]. With two sends at
  // a time either half may meet the 404, while the other goes to the handler, which leaves "c"
  // out. The 404 becomes the whole batch's error in both cases, so arrival order does not matter.
  ServeTranslations({"c"});
  LoopbackHttpServer::Resource first;
  first.status = 200;
  first.body = ReplyWithContent(R"({"t":[[0,"A"]]})");
  LoopbackHttpServer::Resource missing;
  missing.status = 404;
  server_.Queue(kPath, first);
  server_.Queue(kPath, missing);
  ShellTranslateResult result = Translate({"a", "b", "c"});
  EXPECT_EQ(result.error, u"Endpoint not found (HTTP 404)");
}

TEST_F(ShellTranslateOpenAIJobTest, ConcurrencyLimitsRequestsInFlight) {
  LoopbackHttpServer::Resource held;
  held.hold_headers = true;
  held.status = 200;
  held.body = ReplyWithContent(R"({"t":[[0,"X"]]})");
  for (int i = 0; i < 5; ++i) {
    server_.Queue(kPath, held);
  }
  std::optional<ShellTranslateResult> answers[5];
  for (int i = 0; i < 5; ++i) {
    Start({"t" + std::to_string(i)}, &answers[i]);
  }
  // Checked before any loop runs: the default limit of 2 is already reached inside the five Start
  // calls.
  EXPECT_EQ(backend_.running_count(), 2);
  // Pumping tasks this way leaves the mock clock where it is, so no timeout can fire before both
  // requests have arrived.
  while (server_.holding_count() < 2) {
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(server_.request_count(), 2u);
  server_.ReleaseHeld();
  // Each finished request makes room for one that waits. Five requests in total show that nothing
  // was retried or split.
  for (auto& answer : answers) {
    Wait(answer);
    EXPECT_EQ(answer->texts, (Texts{"X"}));
    EXPECT_LE(backend_.running_count(), 2);
  }
  EXPECT_EQ(server_.request_count(), 5u);
}

// Each send takes the full 90 seconds, and the first two are followed by the 1 second delay used
// when no headers arrive: 90 + 1 + 90 + 1 + 90 = 272 seconds of mock time.
TEST_F(ShellTranslateOpenAIJobTest, ThreeTimeOutsGiveANetworkError) {
  LoopbackHttpServer::Resource held;
  held.hold_headers = true;
  for (int i = 0; i < 3; ++i) {
    server_.Queue(kPath, held);
  }
  std::optional<ShellTranslateResult> answer;
  Start({"a"}, &answer);
  for (int send = 1; send <= 3; ++send) {
    // The held count adds up over the sends, as a timed-out request still counts. Moving the clock
    // before the new request arrives could time it out before the server holds it.
    while (server_.holding_count() < send) {
      base::RunLoop().RunUntilIdle();
    }
    task_environment_.FastForwardBy(base::Seconds(90));
    if (send < 3) {
      EXPECT_FALSE(answer);
      task_environment_.FastForwardBy(base::Seconds(1));
    }
  }
  Wait(answer);
  EXPECT_EQ(answer->error, u"Network error (ERR_TIMED_OUT)");
  EXPECT_EQ(server_.request_count(), 3u);
}

TEST_F(ShellTranslateOpenAIJobTest, OversizedRepliesAreIncomplete) {
  LoopbackHttpServer::Resource big;
  big.body = ReplyWithContent(R"({"t":[[0,"A"]]})");
  // Spaces after the JSON do not change what it parses to, so only the size tells the two replies
  // apart: 4194304 bytes are read, one more is not.
  big.body.resize(ShellOpenAITranslateBackend::kMaxReplyBytes + 1, ' ');
  server_.Queue(kPath, big);
  LoopbackHttpServer::Resource fits;
  fits.body = ReplyWithContent(R"({"t":[[0,"A"]]})");
  fits.body.resize(ShellOpenAITranslateBackend::kMaxReplyBytes, ' ');
  server_.Queue(kPath, fits);
  // The oversized reply is not retried: a second send would have taken the queued reply that fits
  // and given "A". A single text cannot be split either, so its slot stays empty.
  EXPECT_EQ(Translate({"a"}).texts, (Texts{std::nullopt}));
  EXPECT_EQ(Translate({"a"}).texts, (Texts{"A"}));
}

TEST_F(ShellTranslateOpenAIJobTest, AProfileGoneWhileASendWaitsFailsIt) {
  LoopbackHttpServer::Resource unavailable;
  unavailable.status = 503;
  server_.Queue(kPath, unavailable);
  std::optional<ShellTranslateResult> answer;
  Start({"a"}, &answer);
  // Waits for the state between two sends: the 503 has been handled and the batch sits out its 3
  // second delay, during which it does not count as running.
  while (server_.request_count() < 1 || backend_.running_count() > 0) {
    base::RunLoop().RunUntilIdle();
  }
  profile_.reset();
  while (!answer) {
    task_environment_.FastForwardBy(base::Seconds(1));
    base::RunLoop().RunUntilIdle();
  }
  EXPECT_EQ(answer->error, u"Network error (ERR_FAILED)");
  EXPECT_EQ(server_.request_count(), 1u);
}

TEST_F(ShellTranslateOpenAIJobTest, TheKeyGoesOnlyIntoItsHeader) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Storing a key needs an encryptor from the browser process; without this service
  // SetTranslateApiKey would report false for a key that is not empty. Its key file goes into the
  // temporary directory.
  TestingBrowserProcess::GetGlobal()->SetOSCryptAsync(
      std::make_unique<os_crypt_async::OSCryptAsync>(
          dir.GetPath().Append(os_crypt_async::OSCryptAsync::kKeyFileName)));
  std::vector<std::string> lines;
  logging::LogMessageHandler previous = logging::SetLogMessageHandler(
      [&lines](logging::LogSeverity, const std::string& message) {
        lines.push_back(message);
      });
  logging::SetVlogVerbosity(2);
  ServeTranslations();

  // The three keys with a line break or NUL are stored like any other and dropped only at sending,
  // so their batches still succeed without the header.
  const struct {
    std::string key;
    const char* header;  // null: no Authorization header
  } kCases[] = {
      {"sk-good-key-123", "Bearer sk-good-key-123"},
      {"sk-bad-key\r\nX-Injected: 1", nullptr},
      {"sk-bad-key\n", nullptr},
      {std::string("sk-bad-key\0tail", 15), nullptr},
      {"", nullptr},
  };
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(i);
    bool stored = false;
    SetTranslateApiKey(
        prefs(), kCases[i].key,
        base::BindOnce([](bool* stored, bool ok) { *stored = ok; }, &stored));
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(stored);
    // A text of its own each time: nothing comes from the cache.
    ShellTranslateResult result = Translate({"text " + std::to_string(i)});
    EXPECT_EQ(result.error, u"");
    const LoopbackHttpServer::Request request = server_.requests().back();
    EXPECT_EQ(request.headers.count("x-injected"), 0u);
    if (kCases[i].header) {
      EXPECT_EQ(request.headers.at("authorization"), kCases[i].header);
    } else {
      EXPECT_EQ(request.headers.count("authorization"), 0u);
    }
  }

  // The log handler writes into the local `lines`, and all of these settings are process-wide, so
  // they are undone before the test ends.
  logging::SetVlogVerbosity(0);
  logging::SetLogMessageHandler(previous);
  TestingBrowserProcess::GetGlobal()->SetOSCryptAsync(nullptr);
  int warnings = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("sk-"), std::string::npos) << line;
    EXPECT_EQ(line.find("Bearer"), std::string::npos) << line;
    if (line.find("holds a line break or NUL") != std::string::npos) {
      ++warnings;
    }
  }
  // One warning for each of the three unusable keys; the empty key is simply absent and gives
  // none.
  EXPECT_EQ(warnings, 3);
  // With no captured line the searches above would pass without having checked anything.
  EXPECT_FALSE(lines.empty()) << "the verbose request lines were logged";
}

}  // namespace
}  // namespace halvex
