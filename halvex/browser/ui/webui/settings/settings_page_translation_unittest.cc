/*
 * Drives the translation setters and checks three results: the reply, the stored preferences and
 * the sections pushed to the page. The fixture builds the inputs and waits for replies, while a
 * scripted or echoing backend, or a chat server on this machine, stands in for the translation
 * service. Keys can be stored only once a test calls InstallEncryption(); tests that leave it out
 * check the failure path. Events() is also called just to empty the list of pushed sections before
 * the step that matters. Backends, services, log handlers and the interface language are
 * process-wide, so they have to be put back when a test is done.
 */
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/values.h"
#include "chrome/browser/on_device_translation/service_controller_manager.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/os_crypt/async/browser/os_crypt_async.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/settings/settings_page_setters.h"
#include "halvex/browser/ui/webui/settings/test/settings_setters_test_base.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_prefs.h"
#include "halvex/browser/window/test/chat_completions_server.h"
#include "halvex/browser/window/test/fake_on_device_translation.h"
#include "net/test/loopback_http_server.h"

namespace halvex {
namespace {

namespace mojom = settings::mojom;

// Keeps the order of the items, which counts when whole lists are compared.
base::Value::List List(const std::vector<std::string>& items) {
  base::Value::List list;
  for (const std::string& item : items) {
    list.Append(item);
  }
  return list;
}

// A backend that answers with a fixed result, or holds the answer until
// told.
class ScriptedBackend : public ShellTranslateBackend {
 public:
  std::string Id() const override { return "scripted"; }
  std::u16string Name(content::BrowserContext*) override { return u"S"; }
  std::u16string SetupHint(content::BrowserContext*) override { return hint; }
  // Records the request, then either parks the callback or answers before returning. The error and
  // the texts are both copied into the result, so a test can set both and see which one wins.
  void Translate(content::BrowserContext*,
                 const url::Origin&,
                 const std::string& source_language,
                 const std::string& target_language,
                 std::vector<std::string> texts,
                 ShellTranslateDone done) override {
    sources.push_back(source_language);
    targets.push_back(target_language);
    // Holds the texts of the latest call only, whereas sources and targets grow with each call.
    sent = std::move(texts);
    if (hold) {
      // A second held call would replace the first callback, so hold one request at a time.
      held = std::move(done);
      return;
    }
    ShellTranslateResult result;
    result.error = error;
    // The texts are copied, so the same script answers the next call too.
    for (const std::optional<std::string>& text : answer) {
      result.texts.push_back(text);
    }
    std::move(done).Run(std::move(result));
  }

  // Any text here makes TestTranslate stop before it calls Translate.
  std::u16string hint;
  std::u16string error;
  // A null entry stands for a text that came back without a translation.
  std::vector<std::optional<std::string>> answer;
  // Must be set before the request; the test then runs the held callback itself.
  bool hold = false;
  ShellTranslateDone held;
  std::vector<std::string> sources;
  std::vector<std::string> targets;
  std::vector<std::string> sent;
};

// Gives each test its own key directory and, at the end, drops whatever backend the test had put
// in place.
class SettingsTranslationTest : public test::SettingsSettersTestBase {
 protected:
  // CHECK is used because the fatal gtest assertions return from the function and so cannot be
  // used in a constructor.
  SettingsTranslationTest() { CHECK(key_dir_.CreateUniqueTempDir()); }
  ~SettingsTranslationTest() override {
    // The backends are locals of the test bodies and are gone by now, so the global pointer to
    // them must not reach the next test.
    SetTranslateBackendForTesting(nullptr);
  }

  PrefService* prefs() { return profile_.GetPrefs(); }

  // Each call installs a fresh service over the same key file path. The new service has to read
  // that file again, which gives a test a span of time in which a key store is still pending.
  void InstallEncryption() {
    TestingBrowserProcess::GetGlobal()->SetOSCryptAsync(
        std::make_unique<os_crypt_async::OSCryptAsync>(
            key_dir_.GetPath().Append(
                os_crypt_async::OSCryptAsync::kKeyFileName)));
  }

  // The defaults are valid numbers and no key. The spaces around the model are deliberate: a save
  // has to trim them, so "gpt-test" is what the tests expect to find.
  static mojom::OpenAIInputPtr Input(const std::string& endpoint,
                                     const std::string& key = "",
                                     bool clear_key = false,
                                     int32_t batch_chars = 3000,
                                     int32_t concurrency = 2) {
    auto input = mojom::OpenAIInput::New();
    input->endpoint = endpoint;
    input->model = " gpt-test ";
    input->key = key;
    input->clear_key = clear_key;
    input->batch_chars = batch_chars;
    input->concurrency = concurrency;
    return input;
  }

  // Sends the settings; the reply lands in `*result` once it comes.
  void SendOpenAI(mojom::OpenAIInputPtr input,
                  std::optional<mojom::EditResult>* result) {
    remote_->SetOpenAITranslate(std::move(input), ReplyInto(result));
  }

  // Running until idle also covers the thread pool work behind a key store. If no reply came, the
  // result stays empty and matches none of the expected values.
  std::optional<mojom::EditResult> SaveOpenAI(mojom::OpenAIInputPtr input) {
    std::optional<mojom::EditResult> result;
    SendOpenAI(std::move(input), &result);
    task_environment_.RunUntilIdle();
    return result;
  }

  // Asks for a test translation and waits for the answer.
  std::pair<bool, std::string> RunTestTranslate() {
    // A run loop is used because an answer may come over a socket, which running until idle need
    // not wait for. The callback writes the answer before it quits the loop, so the value is there
    // to read afterwards. A backend that holds its answer would keep this waiting.
    std::optional<std::pair<bool, std::string>> answer;
    base::RunLoop loop;
    remote_->TestTranslate(base::BindOnce(
        [](std::optional<std::pair<bool, std::string>>* out,
           base::OnceClosure quit, bool ok, std::string text) {
          *out = std::make_pair(ok, text);
          std::move(quit).Run();
        },
        &answer, loop.QuitClosure()));
    loop.Run();
    return *answer;
  }

  // Holds the encryption key file; it is deleted together with the fixture.
  base::ScopedTempDir key_dir_;
};

TEST_F(SettingsTranslationTest, BackendsStoreTheirNames) {
  const struct {
    mojom::TranslateBackend backend;
    const char* stored;
  } kCases[] = {
      {mojom::TranslateBackend::kOff, "off"},
      {mojom::TranslateBackend::kOpenAI, "openai"},
      {mojom::TranslateBackend::kOnDevice, "on_device"},
  };
  // Each case differs from the one before, so each call is a real change and pushes both sections
  // again.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    remote_->SetTranslateBackend(c.backend);
    EXPECT_EQ((std::vector<std::string>{"general", "translate"}), Events());
    // The preference is named by its literal path, so a change of the name that profiles already
    // hold would show up here.
    EXPECT_EQ(c.stored, prefs()->GetString("halvex.translate.backend"));
  }
}

TEST_F(SettingsTranslationTest, TargetsFromTheSupportedListOnly) {
  remote_->SetTranslateTarget("de");
  EXPECT_EQ((std::vector<std::string>{"general", "translate"}), Events());
  EXPECT_EQ("de", prefs()->GetString("translate_recent_target"));
  // The target is kept twice, as a single value and in a list of recent ones; both have to follow.
  EXPECT_EQ(List({"de"}), prefs()->GetList("translate_recent_targets"));

  // An unknown code, the wrong case, a trailing space and a string of ten million characters: the
  // value is neither trimmed nor case-folded before the lookup.
  for (const std::string& bad :
       {std::string("xx"), std::string("DE"), std::string("de "),
        std::string(10 << 20, 'd')}) {
    // Only the first eight characters are traced, to keep the huge value out of a failure message.
    SCOPED_TRACE(bad.substr(0, 8));
    remote_->SetTranslateTarget(bad);
    // Only the refusal's own push arrives. A stored change would have brought "general" as well.
    EXPECT_EQ((std::vector<std::string>{"translate"}), Events());
    EXPECT_EQ("de", prefs()->GetString("translate_recent_target"));
  }

  // An empty target is a reset, not a bad value, and empties both preferences.
  remote_->SetTranslateTarget("");
  EXPECT_EQ((std::vector<std::string>{"general", "translate"}), Events());
  EXPECT_EQ("", prefs()->GetString("translate_recent_target"));
  EXPECT_TRUE(prefs()->GetList("translate_recent_targets").empty());
}

// Endpoints: the refused ones store nothing at all; the others are kept as
// typed (trimmed), with the numbers held in their ranges.
TEST_F(SettingsTranslationTest, ServiceSettingsInputs) {
  // Marker values that a refused save must leave alone.
  prefs()->SetString(prefs::kTranslateOpenAiModel, "kept");
  prefs()->SetInteger(prefs::kTranslateOpenAiBatchChars, 1234);
  const struct {
    const char* endpoint;
    mojom::EditResult result;
    const char* stored;
  } kEndpoints[] = {
      {"http://localhost.evil.com", mojom::EditResult::kRejected, ""},
      {"http://example.com/v1", mojom::EditResult::kRejected, ""},
      {"ftp://localhost/v1", mojom::EditResult::kRejected, ""},
      {"javascript:alert(1)", mojom::EditResult::kRejected, ""},
      {"not a url", mojom::EditResult::kRejected, ""},
      {" http://localhost:8080/v1/x ", mojom::EditResult::kOk,
       "http://localhost:8080/v1/x"},
      {"https://api.example.test/v1/", mojom::EditResult::kOk,
       "https://api.example.test/v1/"},
      {"", mojom::EditResult::kOk, ""},
  };
  // The order of the cases matters. The endpoint and model are reset in each round but the batch
  // size is not, so 1234 survives only while saves are refused; the refused endpoints must
  // therefore stay ahead of the accepted ones, which store 700.
  for (const auto& c : kEndpoints) {
    SCOPED_TRACE(c.endpoint);
    prefs()->SetString(prefs::kTranslateOpenAiEndpoint, "");
    prefs()->SetString(prefs::kTranslateOpenAiModel, "kept");
    EXPECT_EQ(c.result, SaveOpenAI(Input(c.endpoint, "", false, 700, 3)));
    EXPECT_EQ(c.stored, prefs()->GetString(prefs::kTranslateOpenAiEndpoint));
    const bool saved = c.result == mojom::EditResult::kOk;
    // The model tells whether the other fields were written too: a refusal leaves "kept", a save
    // stores the trimmed name.
    EXPECT_EQ(saved ? "gpt-test" : "kept",
              prefs()->GetString(prefs::kTranslateOpenAiModel));
    EXPECT_EQ(saved ? 700 : 1234,
              prefs()->GetInteger(prefs::kTranslateOpenAiBatchChars));
  }

  // Below and above the ranges, the extremes of the type, the limits themselves and values inside.
  // For example, 100 and 0 are raised to 500 and 1, and 50000 and 12 are lowered to 20000 and 8.
  const struct {
    int32_t batch_chars;
    int32_t concurrency;
    int stored_batch;
    int stored_concurrency;
  } kNumbers[] = {
      {100, 0, 500, 1},           {50000, 12, 20000, 8},
      {INT_MIN, INT_MIN, 500, 1}, {INT_MAX, INT_MAX, 20000, 8},
      {500, 1, 500, 1},           {20000, 8, 20000, 8},
      {4000, 5, 4000, 5},
  };
  for (const auto& c : kNumbers) {
    SCOPED_TRACE(testing::Message() << c.batch_chars << " " << c.concurrency);
    // With no endpoint and no key the save is answered at once, so only the numbers are being
    // tested.
    EXPECT_EQ(mojom::EditResult::kOk,
              SaveOpenAI(Input("", "", false, c.batch_chars, c.concurrency)));
    EXPECT_EQ(c.stored_batch,
              prefs()->GetInteger(prefs::kTranslateOpenAiBatchChars));
    EXPECT_EQ(c.stored_concurrency,
              prefs()->GetInteger(prefs::kTranslateOpenAiConcurrency));
  }
}

TEST_F(SettingsTranslationTest, KeysAreStoredClearedOrKept) {
  InstallEncryption();
  const std::string key = "sk-test-0123456789abcdef";
  EXPECT_EQ(mojom::EditResult::kOk, SaveOpenAI(Input("", "  " + key + " ")));
  // The hint is the last four characters of the trimmed key; an untrimmed one would end in a
  // space.
  EXPECT_EQ("cdef", prefs()->GetString(prefs::kTranslateOpenAiKeyHint));
  // The stored form is not the typed text, so the test only checks that it exists and, later, that
  // it has not changed.
  const std::string stored = prefs()->GetString(prefs::kTranslateOpenAiKey);
  EXPECT_FALSE(stored.empty());

  // An empty key field saves the rest and keeps the key, at once.
  std::optional<mojom::EditResult> result;
  // Three spaces trim to nothing, which takes the same path as an empty field.
  SendOpenAI(Input("https://a.test/v1", "   "), &result);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(mojom::EditResult::kOk, result);
  EXPECT_EQ(stored, prefs()->GetString(prefs::kTranslateOpenAiKey));
  EXPECT_EQ("https://a.test/v1",
            prefs()->GetString(prefs::kTranslateOpenAiEndpoint));

  // A 1 MB key is stored whole.
  const std::string big(1 << 20, 'k');
  // The key is 1,048,576 letters plus four others; the hint can show those four only if the end
  // was not cut off.
  EXPECT_EQ(mojom::EditResult::kOk, SaveOpenAI(Input("", big + "WXYZ")));
  EXPECT_EQ("WXYZ", prefs()->GetString(prefs::kTranslateOpenAiKeyHint));

  // Clearing wins over a typed key.
  EXPECT_EQ(mojom::EditResult::kOk, SaveOpenAI(Input("", key, true)));
  EXPECT_EQ("", prefs()->GetString(prefs::kTranslateOpenAiKey));
  EXPECT_EQ("", prefs()->GetString(prefs::kTranslateOpenAiKeyHint));
}

// Without encryption the key cannot be stored: kInvalid, and the old key
// stays.
TEST_F(SettingsTranslationTest, AKeyThatCannotBeStoredIsInvalid) {
  // The old key is written straight to the preferences, because this test installs no encryption
  // that could store one.
  prefs()->SetString(prefs::kTranslateOpenAiKey, "b2xk");
  prefs()->SetString(prefs::kTranslateOpenAiKeyHint, "oldk");
  // kInvalid speaks of the key alone: the endpoint, model and numbers are written before the store
  // is asked.
  EXPECT_EQ(mojom::EditResult::kInvalid,
            SaveOpenAI(Input("", "sk-new-key-5678")));
  EXPECT_EQ("b2xk", prefs()->GetString(prefs::kTranslateOpenAiKey));
  EXPECT_EQ("oldk", prefs()->GetString(prefs::kTranslateOpenAiKeyHint));
}

// Two saves in flight: each reply says what became of its own key, even
// though the stored key changed between the first save's start and end.
TEST_F(SettingsTranslationTest, OverlappingSavesAnswerByTheirOwnResult) {
  InstallEncryption();
  std::optional<mojom::EditResult> first;
  std::optional<mojom::EditResult> second;
  // Both requests go out before any task runs, so the second starts while the first is still
  // waiting for encryption.
  SendOpenAI(Input("", "sk-first-1111"), &first);
  SendOpenAI(Input("", "sk-second-2222"), &second);
  task_environment_.RunUntilIdle();
  // The later save wins. The first must not claim success just because the stored key is no longer
  // what it was at the start.
  EXPECT_EQ(mojom::EditResult::kInvalid, first);
  EXPECT_EQ(mojom::EditResult::kOk, second);
  EXPECT_EQ("2222", prefs()->GetString(prefs::kTranslateOpenAiKeyHint));
  std::string read;
  // Reading the key back shows that the stored text belongs to the second key, which the hint
  // alone would not prove.
  GetTranslateApiKey(
      prefs(), base::BindOnce([](std::string* out,
                                 std::string key) { *out = std::move(key); },
                              &read));
  task_environment_.RunUntilIdle();
  EXPECT_EQ("sk-second-2222", read);

  // A key being stored when a clear overtakes it: the stored text changed
  // meanwhile (to nothing), yet this key was not stored. A fresh encryption
  // service reads its key file on the thread pool again.
  InstallEncryption();
  // Without the reset, the replies from the first half could pass for the new ones.
  first.reset();
  second.reset();
  SendOpenAI(Input("", "sk-third-3333"), &first);
  SendOpenAI(Input("", "", true), &second);
  task_environment_.RunUntilIdle();
  // The overtaken key must not come back after the clear, and its own reply has to say that it was
  // not stored.
  EXPECT_EQ(mojom::EditResult::kInvalid, first);
  EXPECT_EQ(mojom::EditResult::kOk, second);
  EXPECT_EQ("", prefs()->GetString(prefs::kTranslateOpenAiKey));
}

// The key shows up in no log line and no pushed section, stored or not.
TEST_F(SettingsTranslationTest, TheKeyIsNeverLoggedOrPushed) {
  // The tests below look for the whole key and also for its middle part, so a shortened key is
  // caught too. The middle part does not match the last four characters, which the hint may show.
  const std::string key = "sk-secret-7f3a9c2e11";
  std::vector<std::string> lines;
  // Returning true marks a message as handled, so it is collected here and not printed. The
  // handler refers to a local list, so the earlier one must be put back before the test ends.
  logging::LogMessageHandler previous = logging::SetLogMessageHandler(
      [&lines](logging::LogSeverity, const std::string& message) {
        lines.push_back(message);
      });
  const int verbosity = logging::GetVlogVerbosity();
  // Raised so that verbose log lines are checked as well.
  logging::SetVlogVerbosity(2);
  // Not stored (no encryption), then stored, then refused with a bad
  // endpoint.
  EXPECT_EQ(mojom::EditResult::kInvalid, SaveOpenAI(Input("", key)));
  InstallEncryption();
  EXPECT_EQ(mojom::EditResult::kOk, SaveOpenAI(Input("", key)));
  EXPECT_EQ(mojom::EditResult::kRejected,
            SaveOpenAI(Input("http://evil.test", key)));
  logging::SetVlogVerbosity(verbosity);
  logging::SetLogMessageHandler(previous);

  // With no lines captured the loop below would pass without checking anything.
  EXPECT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(std::string::npos, line.find(key)) << line;
    EXPECT_EQ(std::string::npos, line.find("7f3a9c2e")) << line;
  }
  ASSERT_FALSE(page_.translates().empty());
  for (const mojom::TranslatePtr& translate : page_.translates()) {
    const mojom::OpenAI& openai = *translate->openai;
    for (const std::string* text :
         {&openai.endpoint, &openai.model, &openai.key_hint}) {
      EXPECT_EQ(std::string::npos, text->find("7f3a9c2e"));
    }
  }
  // The last save was refused for its endpoint, so the page must still show the key stored by the
  // save before it.
  EXPECT_TRUE(page_.translates().back()->openai->has_key);
  EXPECT_EQ("2e11", page_.translates().back()->openai->key_hint);
}

// The page closes while a key is being stored: the store still finishes,
// and the reply, which holds nothing of the handler, runs safely after it.
TEST_F(SettingsTranslationTest, PageClosedWithAKeyStorePending) {
  InstallEncryption();
  std::optional<mojom::EditResult> result;
  // Calls the handler directly, so the request has already started when the next lines look at the
  // state.
  handler_->SetOpenAITranslate(Input("", "sk-pending-9999"),
                               ReplyInto(&result));
  // The key file is read on the thread pool: nothing is stored yet.
  EXPECT_FALSE(result);
  EXPECT_EQ("", prefs()->GetString(prefs::kTranslateOpenAiKeyHint));
  // The pending store works on the profile's preferences, which outlive the handler.
  handler_.reset();
  task_environment_.RunUntilIdle();
  // This callback was given to the handler directly and not over a message pipe, so it still
  // arrives although the handler is gone.
  EXPECT_EQ(mojom::EditResult::kOk, result);
  EXPECT_EQ("9999", prefs()->GetString(prefs::kTranslateOpenAiKeyHint));
}

TEST_F(SettingsTranslationTest, NeverAndAlwaysListsLoseEntries) {
  // First the list holds one language, which stays even though its removal is asked for; with two,
  // the named one goes.
  prefs()->SetList("translate_blocked_languages", List({"fr"}));
  remote_->RemoveNeverTranslateLanguage("fr");
  Events();
  EXPECT_EQ(List({"fr"}), prefs()->GetList("translate_blocked_languages"));
  prefs()->SetList("translate_blocked_languages", List({"fr", "de"}));
  Events();
  remote_->RemoveNeverTranslateLanguage("fr");
  EXPECT_EQ((std::vector<std::string>{"translate"}), Events());
  EXPECT_EQ(List({"de"}), prefs()->GetList("translate_blocked_languages"));

  // Sites of any age go.
  base::Value::Dict sites;
  // The times range from zero to large values, so a removal that looked only at a certain span of
  // time would miss some of them.
  sites.Set("a.test", "13100000000000000");
  sites.Set("b.test", "0");
  sites.Set("c.test", "13400000000000000");
  prefs()->SetDict("translate_site_blocklist_with_time", std::move(sites));
  Events();
  // The empty name returns early and the unknown one matches nothing, so neither may push a
  // section.
  remote_->RemoveNeverTranslateSite("");
  remote_->RemoveNeverTranslateSite("d.test");
  EXPECT_TRUE(Events().empty());
  remote_->RemoveNeverTranslateSite("a.test");
  remote_->RemoveNeverTranslateSite("c.test");
  // One push for each real removal, which shows that the two are not merged.
  EXPECT_EQ((std::vector<std::string>{"translate", "translate"}), Events());
  EXPECT_EQ((std::vector<std::string>{"b.test"}),
            page_.translates().back()->never_sites);

  // Maps each source language to its target; the removal names the source only.
  base::Value::Dict always;
  always.Set("fr", "en");
  always.Set("ja", "en");
  prefs()->SetDict("translate_allowlists", std::move(always));
  Events();
  remote_->RemoveAlwaysTranslateLanguage("fr");
  EXPECT_EQ((std::vector<std::string>{"translate"}), Events());
  const base::Value::Dict& left = prefs()->GetDict("translate_allowlists");
  EXPECT_FALSE(left.Find("fr"));
  EXPECT_TRUE(left.Find("ja"));
}

// What a test translation answers, by backend state and result, in both
// interface languages.
TEST_F(SettingsTranslationTest, TestTranslateAnswers) {
  // Declared outside the loops and rescripted for each case.
  ScriptedBackend backend;
  SetTranslateBackendForTesting(&backend);
  struct Case {
    const char* name;
    // Only "off" matters to the outcome here. The test backend replaces the real choice, so the
    // other values all lead to it.
    const char* backend_pref;
    std::u16string hint;
    std::u16string error;
    std::vector<std::optional<std::string>> answer;
    bool ok;
    const char* english;
    const char* chinese;
  };
  // The cases that must fail early still carry the answer "x": if the request reached the backend
  // or the error were ignored, the test would see success with "x". The last case has two texts to
  // show that only the first is returned.
  const Case kCases[] = {
      {"off",
       "off",
       u"",
       u"",
       {"x"},
       false,
       "Translation is off",
       "翻译已关闭"},
      {"hint",
       "on_device",
       u"Set it up",
       u"",
       {"x"},
       false,
       "Set it up",
       "Set it up"},
      {"error",
       "openai",
       u"",
       u"Quota exceeded",
       {"x"},
       false,
       "Quota exceeded",
       "Quota exceeded"},
      {"no texts",
       "on_device",
       u"",
       u"",
       {},
       false,
       "The service returned no translation",
       "服务没有返回译文"},
      {"null text",
       "on_device",
       u"",
       u"",
       {std::nullopt},
       false,
       "The service returned no translation",
       "服务没有返回译文"},
      {"translated",
       "on_device",
       u"",
       u"",
       {"<x1>Bonjour</x1>", "y"},
       true,
       "<x1>Bonjour</x1>",
       "<x1>Bonjour</x1>"},
  };
  // Only the handler's own messages change with the language; hints and errors from the backend
  // pass through as they are.
  for (const char* locale : {"en-US", "zh-CN"}) {
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << locale << " " << c.name);
      prefs()->SetString(prefs::kTranslateBackend, c.backend_pref);
      backend.hint = c.hint;
      backend.error = c.error;
      backend.answer = c.answer;
      EXPECT_EQ(
          std::make_pair(c.ok, std::string(chinese ? c.chinese : c.english)),
          RunTestTranslate());
    }
  }
  // The interface language belongs to the process, so later tests need it put back.
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
}

// English targets translate the Chinese sentence; every other target the
// English one.
TEST_F(SettingsTranslationTest, TestSentenceByTarget) {
  // Answers each text with a fixed prefix, so the reply reveals which sentence was sent.
  ShellEchoTranslateBackend echo;
  SetTranslateBackendForTesting(&echo);
  const std::string chinese = "你好！这是来自 <x1>Halvex</x1> 的一句测试。";
  const std::string english =
      "Hello! This is a <x1>test sentence</x1> from Halvex.";
  const struct {
    const char* recent_target;
    std::string text;
  } kCases[] = {
      {"en", chinese},
      {"de", english},
      {"ja", english},
      {"zh-CN", english},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.recent_target);
    prefs()->SetString("translate_recent_target", c.recent_target);
    EXPECT_EQ(std::make_pair(true, "[译]" + c.text), RunTestTranslate());
  }
  // Called directly for targets that the table does not cover: a regional English, an empty
  // target, and "eng", which must not be taken for English.
  EXPECT_EQ("zh-CN", TestTranslateSentenceFor("en-GB").source_language);
  EXPECT_EQ(chinese, TestTranslateSentenceFor("en-GB").text);
  EXPECT_EQ("en", TestTranslateSentenceFor("").source_language);
  EXPECT_EQ("en", TestTranslateSentenceFor("eng").source_language);

  // The echo shows only the text. This backend also records the language codes, proving that the
  // source matches the sentence and the target is the stored one.
  ScriptedBackend scripted;
  scripted.answer = {"ok"};
  SetTranslateBackendForTesting(&scripted);
  prefs()->SetString("translate_recent_target", "de");
  RunTestTranslate();
  EXPECT_EQ((std::vector<std::string>{"en"}), scripted.sources);
  EXPECT_EQ((std::vector<std::string>{"de"}), scripted.targets);
  EXPECT_EQ((std::vector<std::string>{english}), scripted.sent);
}

// The page closes with a test translation pending: the late answer drops.
TEST_F(SettingsTranslationTest, PageClosedWithATestTranslationPending) {
  ScriptedBackend backend;
  backend.hold = true;
  SetTranslateBackendForTesting(&backend);
  bool answered = false;
  // The flag changes only if the reply gets back to the page's end of the connection.
  remote_->TestTranslate(base::BindOnce(
      [](bool* answered, bool, std::string) { *answered = true; }, &answered));
  task_environment_.RunUntilIdle();
  // Fatal on failure, because running a null callback below would crash.
  ASSERT_TRUE(backend.held);
  // Closes the handler's end while the backend still owns the reply callback.
  handler_.reset();
  ShellTranslateResult result;
  result.texts.push_back("late");
  // The bound reply function holds nothing of the handler, so it can still run here; its answer
  // just has nowhere to go.
  std::move(backend.held).Run(std::move(result));
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

// A real chat-completions service on this machine: the sentence goes out
// and its translation comes back; without a model the hint answers.
TEST_F(SettingsTranslationTest, TestTranslateThroughALoopbackChatServer) {
  net::test::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  // The address must be this machine's own, since the save below uses plain http and such an
  // endpoint is refused for other hosts.
  ASSERT_EQ("127.0.0.1", server.GetURL("/").host());
  server.Handle("/v1/chat/completions",
                test::ChatCompletionsHandler(test::PrefixTranslation("T:")));
  prefs()->SetString(prefs::kTranslateBackend, "openai");
  prefs()->SetString("translate_recent_target", "de");
  EXPECT_EQ(mojom::EditResult::kOk,
            SaveOpenAI(Input(server.GetURL("/v1").spec())));
  // The save has just stored "gpt-test", so the model can be emptied only after it.
  prefs()->SetString(prefs::kTranslateOpenAiModel, "");
  EXPECT_EQ(std::make_pair(false, std::string("No model set")),
            RunTestTranslate());
  prefs()->SetString(prefs::kTranslateOpenAiModel, "m1");
  EXPECT_EQ(
      std::make_pair(
          true, std::string("T:Hello! This is a <x1>test sentence</x1> from "
                            "Halvex.")),
      RunTestTranslate());
  // One request for two tests: the attempt without a model stopped at the hint and sent nothing.
  EXPECT_EQ(1u, server.request_count());
}

TEST_F(SettingsTranslationTest, InstalledLanguagePacksAreListed) {
  // Before a fake service is installed the page's list is empty.
  EXPECT_TRUE(handler_->BuildTranslate()->language_packs.empty());
  test::FakeTranslationService service;
  service.installed_packs = {{"en", "ja"}, {"de", "en"}};
  // Has to be set before the new profile is used, since its manager is made at that point.
  OnDeviceTranslationServiceControllerManager::SetServiceForTesting(&service);
  // The manager of a profile is made on first use.
  TestingProfile other;
  EXPECT_EQ(
      (std::vector<std::string>{"English ↔ Japanese", "German ↔ English"}),
      InstalledLanguagePackTexts(&other));
  // The service is a local, so the global pointer to it must be dropped before it goes out of
  // scope.
  OnDeviceTranslationServiceControllerManager::SetServiceForTesting(nullptr);
}

}  // namespace
}  // namespace halvex
