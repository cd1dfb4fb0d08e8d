// The whole translation flow over a real page: world 2 of the tab runs in
// headless Chromium (test/translate_bridge.mjs), and the platform's translate
// flow, the real pump and a real backend (echo, or the chat-completions
// backend against a loopback service) translate it.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/node_script.h"
#include "base/test/scoped_command_line.h"
#include "base/test/task_environment.h"
#include "base/timer/timer.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "components/translate/core/browser/translate_manager.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "halvex/browser/window/test/chat_completions_server.h"
#include "net/test/loopback_http_server.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// The selectors and expected strings below depend on this markup: a heading, a paragraph with a
// bold word in its middle, and a list that a test extends later.
constexpr char kPage[] = R"html(<!doctype html>
<html><head><meta charset="utf-8"><style>
  body { font: 18px sans-serif; margin: 24px; background: #fff; }
  h1 { color: #234; } li { margin: 4px 0; }
</style></head><body>
<h1>Le journal du matin</h1>
<p id="p">Bonjour <b>le</b> monde, voici les nouvelles.</p>
<ul id="feed"><li>Premier article</li><li>Second article</li></ul>
</body></html>)html";

// World 2 of every frame, answered by the page in Chromium.
class ChromiumWorld : public content::ScopedIsolatedWorldScriptRunner {
 public:
  // The bridge is not owned and is used by each call, so it must outlive this object.
  explicit ChromiumWorld(base::test::NodeScriptSession* bridge)
      : content::ScopedIsolatedWorldScriptRunner(kShellTranslateWorldId),
        bridge_(bridge) {}

  // The frame is not looked at, since there is one page to answer for all of them. The script has
  // already run in Chromium when this returns; only its result is delivered later.
  void Run(
      content::RenderFrameHost* frame,
      const std::u16string& javascript,
      content::RenderFrameHost::JavaScriptResultCallback callback) override {
    base::Value value = Ask("isolated", base::UTF16ToUTF8(javascript));
    if (callback) {
      // Posted rather than run here, so the caller is never re-entered from its own request. Under
      // mock time the callback waits until the test runs tasks.
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(std::move(callback), std::move(value)));
    }
  }

  // The result of `script` in `world` (see the bridge).
  base::Value Ask(const std::string& world, const std::string& script) {
    // One JSON line goes out and one comes back, for example {"script":"1+1","world":"main"}
    // answered by {"value":2}. Replies carry no id and are matched by order alone, so each request
    // must read its line before another is written.
    std::string request;
    base::JSONWriter::Write(
        base::Value::Dict().Set("world", world).Set("script", script),
        &request);
    if (!bridge_->WriteLine(request)) {
      ADD_FAILURE() << "the bridge is gone: " << bridge_->errors();
      return base::Value();
    }
    // A missing line and a line that is not a JSON dictionary both end in the same failure below.
    const std::optional<std::string> line = bridge_->ReadLine();
    std::optional<base::Value::Dict> reply =
        line ? base::JSONReader::ReadDict(*line) : std::nullopt;
    if (!reply) {
      ADD_FAILURE() << "no answer from the bridge: " << bridge_->errors();
      return base::Value();
    }
    // The failures in this method are non-fatal: the test is marked as failed but goes on with an
    // empty value, so callers need no error path of their own.
    if (const std::string* error = reply->FindString("error")) {
      ADD_FAILURE() << world << " script failed: " << *error;
      return base::Value();
    }
    // A reply with neither an error nor a value is accepted and gives an empty value, as for a
    // script that returns nothing.
    base::Value* value = reply->Find("value");
    return value ? std::move(*value) : base::Value();
  }

  // The selector is pasted between single quotes, so it must not contain one itself. A result that
  // is not a string reads as an empty text.
  std::string Text(const std::string& selector) {
    base::Value text =
        Ask("main", "document.querySelector('" + selector + "').textContent");
    return text.is_string() ? text.GetString() : std::string();
  }

 private:
  base::test::NodeScriptSession* const bridge_;
};

class ShellTranslateChromiumTest : public testing::Test {
 protected:
  // The page must be on disk before the bridge starts, because the bridge gets its path as an
  // argument. A fatal failure here keeps the test body from running against a half-built fixture.
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    // HALVEX_TEST_PNG_DIR keeps the pictures for a person to look at.
    const char* png_dir = std::getenv("HALVEX_TEST_PNG_DIR");
    pictures_ = png_dir ? base::FilePath(png_dir) : dir_.GetPath();
    const base::FilePath page = dir_.GetPath().Append("page.html");
    ASSERT_TRUE(base::WriteFile(page, kPage));
    bridge_ = std::make_unique<base::test::NodeScriptSession>(
        base::test::SourceDir().Append(
            "halvex/browser/window/test/translate_bridge.mjs"),
        std::vector<std::string>{page.value()});
    ASSERT_TRUE(bridge_->started()) << bridge_->errors();
    // This line has to be consumed before the first Ask, which would otherwise take it for the
    // reply to its own request and leave every later reply one step behind.
    ASSERT_EQ("{\"ready\":true}", bridge_->ReadLine().value_or(""))
        << bridge_->errors();
    world_ = std::make_unique<ChromiumWorld>(bridge_.get());
    InstallShellTranslateScript();
  }

  // A tab of `profile_` showing the French page.
  std::unique_ptr<content::WebContents> OpenPage() {
    // The address exists for the browser side only; the text that gets translated is that of
    // page.html in the bridge.
    std::unique_ptr<content::WebContents> tab = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
    tab->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(
            GURL("https://journal.example.fr/")));
    ChromeTranslateClient::CreateForWebContents(tab.get());
    // The language is stated outright instead of being detected, and both tests expect state 1
    // directly afterwards.
    ChromeTranslateClient::FromWebContents(tab.get())
        ->GetTranslateManager()
        ->SetPageLanguage("fr");
    return tab;
  }

  // Runs tasks until the tab's translate state is `state`; the clock moves
  // only while no transfer is on its way.
  void RunUntilState(content::WebContents* tab, int state) {
    // Polls every 100 ms of mock time and has no limit of its own, so a state that never comes
    // shows up as a hanging run loop. The timer is declared after the loop and therefore stops
    // before the loop it points to is destroyed.
    base::RunLoop loop;
    base::RepeatingTimer poll;
    poll.Start(
        FROM_HERE, base::Milliseconds(100),
        base::BindRepeating(
            [](content::WebContents* tab, int state, base::RunLoop* loop) {
              if (GetShellTranslateState(tab).state == state) {
                loop->Quit();
              }
            },
            tab, state, &loop));
    loop.Run();
  }

  base::FilePath Picture(const char* name) const {
    return pictures_.Append(name);
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale_{"en-US"};
  base::ScopedTempDir dir_;
  base::FilePath pictures_;
  // Must stay above world_, which holds a raw pointer to it: members are destroyed in reverse
  // order, so the world goes first.
  std::unique_ptr<base::test::NodeScriptSession> bridge_;
  std::unique_ptr<ChromiumWorld> world_;
  TestingProfile profile_;
};

TEST_F(ShellTranslateChromiumTest, ThePumpAndEchoTranslateARealPage) {
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      "halvex-translate-backend", "echo");
  std::unique_ptr<content::WebContents> tab = OpenPage();
  ChromiumWorld& world = *world_;
  auto& task_environment = task_environment_;
  ASSERT_EQ(1, GetShellTranslateState(tab.get()).state);
  world.Ask("shot", Picture("translate-before.png").value());

  RunShellTranslateAction(tab.get(), kTranslate);
  // Checked before any task has run: the action itself moves the state from 1 to 2.
  EXPECT_EQ(2, GetShellTranslateState(tab.get()).state);
  // Allows at most 50 steps of 100 ms, that is 5 seconds of mock time, and stops early at state 3.
  // The assertion after the loop catches a translation that did not finish.
  for (int i = 0; i < 50 && GetShellTranslateState(tab.get()).state != 3; ++i) {
    task_environment.FastForwardBy(base::Milliseconds(100));
  }
  ASSERT_EQ(3, GetShellTranslateState(tab.get()).state);
  EXPECT_EQ("[译]Le journal du matin", world.Text("h1"));
  // The mark stands once, at the front, although the paragraph consists of text, a bold word and
  // more text. It was translated as one unit and then spread over its elements again.
  EXPECT_EQ("[译]Bonjour le monde, voici les nouvelles.", world.Text("#p"));
  EXPECT_EQ("le", world.Text("#p b")) << "the bold word keeps its element";
  EXPECT_EQ("[译]Second article", world.Text("#feed li:last-child"));
  world.Ask("shot", Picture("translate-after.png").value());

  // A later feed item: the page collects it after 250 ms of its own time,
  // and the pump's idle poll takes it.
  world.Ask("main",
            "document.querySelector('#feed').appendChild("
            "document.createElement('li')).textContent = 'Nouvel article'");
  // Two clocks are at work. This wait passes in the page, beyond its 250 ms, and does not move the
  // mock clock; the second of mock time after it lets the pump poll. In the opposite order the
  // poll could come before the page has collected the item.
  world.Ask("wait", "400");
  task_environment.FastForwardBy(base::Seconds(1));
  EXPECT_EQ("[译]Nouvel article", world.Text("#feed li:last-child"));
  world.Ask("shot", Picture("translate-feed.png").value());

  RunShellTranslateAction(tab.get(), kShowOriginal);
  // No tasks are run between the action and this check: the restoring script is executed while the
  // action is still in progress.
  EXPECT_EQ("Bonjour le monde, voici les nouvelles.", world.Text("#p"));
  EXPECT_EQ("Le journal du matin", world.Text("h1"));
  EXPECT_EQ(1, GetShellTranslateState(tab.get()).state);
  world.Ask("shot", Picture("translate-restored.png").value());
  std::string before;
  std::string after;
  ASSERT_TRUE(base::ReadFileToString(Picture("translate-before.png"), &before));
  ASSERT_TRUE(base::ReadFileToString(Picture("translate-after.png"), &after));
  // P is not a hex digit, so the escape ends after 89 and the string is the start of the PNG
  // signature. Comparing the bytes then shows that the picture changed, not what changed in it.
  EXPECT_TRUE(before.starts_with("\x89PNG"));
  EXPECT_NE(before, after);
}

TEST_F(ShellTranslateChromiumTest, TheChatServiceTranslatesARealPage) {
  // Declared before the tab, so the service is still there while the tab is torn down.
  net::test::LoopbackHttpServer server;
  ASSERT_TRUE(server.Start());
  // Every text comes back as "EN " followed by the text.
  server.Handle("/v1/chat/completions",
                test::ChatCompletionsHandler(test::PrefixTranslation("EN ")));
  PrefService* prefs = profile_.GetPrefs();
  prefs->SetString(prefs::kTranslateBackend, "openai");
  // The preference holds only the base "/v1", while the handler sits at "/v1/chat/completions":
  // the backend adds the rest of the path.
  prefs->SetString(prefs::kTranslateOpenAiEndpoint,
                   server.GetURL("/v1").spec());
  prefs->SetString(prefs::kTranslateOpenAiModel, "page-model");

  std::unique_ptr<content::WebContents> tab = OpenPage();
  ASSERT_EQ(1, GetShellTranslateState(tab.get()).state);
  RunShellTranslateAction(tab.get(), kTranslate);
  // Real network transfers take part here, so the test waits for the state instead of advancing
  // the clock by a fixed amount.
  RunUntilState(tab.get(), 3);
  EXPECT_EQ("EN Le journal du matin", world_->Text("h1"));
  EXPECT_EQ("EN Bonjour le monde, voici les nouvelles.", world_->Text("#p"));
  EXPECT_EQ("le", world_->Text("#p b")) << "the bold word keeps its element";
  EXPECT_EQ("EN Second article", world_->Text("#feed li:last-child"));
  world_->Ask("shot", Picture("translate-openai.png").value());
  // Only a lower bound, because the number of requests depends on how the texts are split into
  // batches.
  ASSERT_GE(server.request_count(), 1u);
  EXPECT_EQ(server.requests()[0].method, "POST");

  // A service that refuses the request: the page stays as it is and the
  // state names the failure.
  RunShellTranslateAction(tab.get(), kShowOriginal);
  // The page must be French again before the second run, or the check at the end could not tell an
  // untouched page from leftovers of the first translation.
  EXPECT_EQ("Le journal du matin", world_->Text("h1"));
  net::test::LoopbackHttpServer::Resource denied;
  denied.status = 401;
  denied.body = R"({"error":{"message":"bad key"}})";
  // The same path now answers with the refusal, so the tab and the endpoint can stay as they are.
  server.Handle("/v1/chat/completions",
                [denied](const auto&) { return denied; });
  // Another model: nothing comes from the cache.
  prefs->SetString(prefs::kTranslateOpenAiModel, "other-model");
  RunShellTranslateAction(tab.get(), kTranslate);
  // A failed translation ends in state 4 rather than 3, so waiting for 3 here would not return.
  RunUntilState(tab.get(), 4);
  const ShellTranslateState failed = GetShellTranslateState(tab.get());
  // The hint is made from the HTTP status; the "bad key" of the response body does not appear in
  // it.
  EXPECT_EQ(u"Authentication failed (HTTP 401)", failed.hint);
  // Only the end of the detail text is fixed, which leaves open what stands before the failure.
  EXPECT_TRUE(ShellTranslateDetailText(failed).ends_with(
      u"Authentication failed (HTTP 401)"))
      << base::UTF16ToUTF8(ShellTranslateDetailText(failed));
  EXPECT_EQ("Le journal du matin", world_->Text("h1"));
  world_->Ask("shot", Picture("translate-openai-401.png").value());
}

}  // namespace
}  // namespace halvex
