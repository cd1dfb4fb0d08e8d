// The whole translation flow over a real page: world 2 of the tab runs in
// headless Chromium (test/translate_bridge.mjs), and the platform's translate
// flow, the real pump and the echo backend translate it.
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
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/test/base/testing_profile.h"
#include "components/translate/core/browser/translate_manager.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "url/gurl.h"

namespace halvex {
namespace {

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
  explicit ChromiumWorld(base::test::NodeScriptSession* bridge)
      : content::ScopedIsolatedWorldScriptRunner(kShellTranslateWorldId),
        bridge_(bridge) {}

  void Run(
      content::RenderFrameHost* frame,
      const std::u16string& javascript,
      content::RenderFrameHost::JavaScriptResultCallback callback) override {
    base::Value value = Ask("isolated", base::UTF16ToUTF8(javascript));
    if (callback) {
      base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
          FROM_HERE, base::BindOnce(std::move(callback), std::move(value)));
    }
  }

  // The result of `script` in `world` (see the bridge).
  base::Value Ask(const std::string& world, const std::string& script) {
    std::string request;
    base::JSONWriter::Write(
        base::Value::Dict().Set("world", world).Set("script", script),
        &request);
    if (!bridge_->WriteLine(request)) {
      ADD_FAILURE() << "the bridge is gone: " << bridge_->errors();
      return base::Value();
    }
    const std::optional<std::string> line = bridge_->ReadLine();
    std::optional<base::Value::Dict> reply =
        line ? base::JSONReader::ReadDict(*line) : std::nullopt;
    if (!reply) {
      ADD_FAILURE() << "no answer from the bridge: " << bridge_->errors();
      return base::Value();
    }
    if (const std::string* error = reply->FindString("error")) {
      ADD_FAILURE() << world << " script failed: " << *error;
      return base::Value();
    }
    base::Value* value = reply->Find("value");
    return value ? std::move(*value) : base::Value();
  }

  std::string Text(const std::string& selector) {
    base::Value text =
        Ask("main", "document.querySelector('" + selector + "').textContent");
    return text.is_string() ? text.GetString() : std::string();
  }

 private:
  base::test::NodeScriptSession* const bridge_;
};

TEST(ShellTranslateChromiumTest, ThePumpAndEchoTranslateARealPage) {
  base::test::TaskEnvironment task_environment{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale ui_locale("en-US");
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      "halvex-translate-backend", "echo");
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // HALVEX_TEST_PNG_DIR keeps the pictures for a person to look at.
  const char* png_dir = std::getenv("HALVEX_TEST_PNG_DIR");
  const base::FilePath pictures =
      png_dir ? base::FilePath(png_dir) : dir.GetPath();
  const base::FilePath page = dir.GetPath().Append("page.html");
  ASSERT_TRUE(base::WriteFile(page, kPage));

  base::test::NodeScriptSession bridge(
      base::test::SourceDir().Append(
          "halvex/browser/window/test/translate_bridge.mjs"),
      {page.value()});
  ASSERT_TRUE(bridge.started()) << bridge.errors();
  ASSERT_EQ("{\"ready\":true}", bridge.ReadLine().value_or(""))
      << bridge.errors();
  ChromiumWorld world(&bridge);

  InstallShellTranslateScript();
  TestingProfile profile;
  std::unique_ptr<content::WebContents> tab = content::WebContents::Create(
      content::WebContents::CreateParams(&profile));
  tab->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("https://journal.example.fr/")));
  ChromeTranslateClient::CreateForWebContents(tab.get());
  ChromeTranslateClient::FromWebContents(tab.get())
      ->GetTranslateManager()
      ->SetPageLanguage("fr");
  ASSERT_EQ(1, GetShellTranslateState(tab.get()).state);
  world.Ask("shot", pictures.Append("translate-before.png").value());

  RunShellTranslateAction(tab.get(), kTranslate);
  EXPECT_EQ(2, GetShellTranslateState(tab.get()).state);
  for (int i = 0; i < 50 && GetShellTranslateState(tab.get()).state != 3; ++i) {
    task_environment.FastForwardBy(base::Milliseconds(100));
  }
  ASSERT_EQ(3, GetShellTranslateState(tab.get()).state);
  EXPECT_EQ("[译]Le journal du matin", world.Text("h1"));
  EXPECT_EQ("[译]Bonjour le monde, voici les nouvelles.", world.Text("#p"));
  EXPECT_EQ("le", world.Text("#p b")) << "the bold word keeps its element";
  EXPECT_EQ("[译]Second article", world.Text("#feed li:last-child"));
  world.Ask("shot", pictures.Append("translate-after.png").value());

  // A later feed item: the page collects it after 250 ms of its own time,
  // and the pump's idle poll takes it.
  world.Ask("main",
            "document.querySelector('#feed').appendChild("
            "document.createElement('li')).textContent = 'Nouvel article'");
  world.Ask("wait", "400");
  task_environment.FastForwardBy(base::Seconds(1));
  EXPECT_EQ("[译]Nouvel article", world.Text("#feed li:last-child"));
  world.Ask("shot", pictures.Append("translate-feed.png").value());

  RunShellTranslateAction(tab.get(), kShowOriginal);
  EXPECT_EQ("Bonjour le monde, voici les nouvelles.", world.Text("#p"));
  EXPECT_EQ("Le journal du matin", world.Text("h1"));
  EXPECT_EQ(1, GetShellTranslateState(tab.get()).state);
  world.Ask("shot", pictures.Append("translate-restored.png").value());
  std::string before;
  std::string after;
  ASSERT_TRUE(
      base::ReadFileToString(pictures.Append("translate-before.png"), &before));
  ASSERT_TRUE(
      base::ReadFileToString(pictures.Append("translate-after.png"), &after));
  EXPECT_TRUE(before.starts_with("\x89PNG"));
  EXPECT_NE(before, after);
}

}  // namespace
}  // namespace halvex
