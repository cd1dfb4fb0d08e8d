// Halvex's internal pages in headless Chromium (test/browser/
// internal_pages.mjs): each page is loaded from the files its data source
// serves and its generated page scripts, over a test pipe answered with
// the replies the C++ handlers produced; the test checks what each page
// shows and what it sends, and each page is written as a PNG.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "base/test/node_script.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/favicon/favicon_service_factory.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/favicon/core/favicon_service.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/mock_navigation_handle.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/components/components_page_handler.h"
#include "halvex/browser/ui/webui/credits/credits_page_handler.h"
#include "halvex/browser/ui/webui/developer/developer.mojom.h"
#include "halvex/browser/ui/webui/display_scheme.h"
#include "halvex/browser/ui/webui/extensions/extensions_page_handler.h"
#include "halvex/browser/ui/webui/favorites/favorites_page_handler.h"
#include "halvex/browser/ui/webui/flags/flags_page_handler.h"
#include "halvex/browser/ui/webui/footprints/footprints.mojom.h"
#include "halvex/browser/ui/webui/import/import_data.mojom.h"
#include "halvex/browser/ui/webui/lab/lab_page_handler.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/settings/test/ignoring_settings_page.h"
#include "halvex/browser/ui/webui/shell_crashed_page.h"
#include "halvex/browser/ui/webui/shell_error_pages.h"
#include "halvex/browser/ui/webui/sites/sites.mojom.h"
#include "halvex/browser/ui/webui/unsupported/unsupported_page_handler.h"
#include "halvex/browser/ui/webui/version/version_page_handler.h"
#include "halvex/browser/ui/webui/welcome/welcome.mojom.h"
#include "halvex/browser/ui/webui/welcome/welcome_page_handler.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/base/net_errors.h"
#include "ui/gfx/image/image.h"

namespace halvex {
namespace {

// Loads internal pages in a headless browser and checks what they show and send. A test takes
// records from C++ handlers or writes them by hand, encodes them as Mojo replies and joins them
// with the served page files into a case. Run hands the cases to a Node script through JSON files
// and returns the results by page name. The checks then read the shown text, selector counts,
// errors and the messages the page sent. File bytes travel as Base64 and messages as hex, because
// JSON holds text.
base::Value::Dict File(const std::string& mime, const std::string& bytes) {
  base::Value::Dict file;
  file.Set("mime", mime);
  file.Set("base64", base::Base64Encode(bytes));
  return file;
}

// The reply of `ordinal` as the browser writes it (request id 0; the test
// pipe puts the request's id in).
template <typename P>
std::string ReplyHex(uint32_t ordinal, P& params) {
  // Hex gives two digits for a byte, so a binary message fits in a JSON string. Sent reverses the
  // same encoding for messages that travel the other way. The ordinal passed here must match the
  // key the reply is stored under, or the page's call would be answered with another method's
  // reply.
  return base::HexEncodeLower(
      mojo::internal::EncodeBody(ordinal, mojo::kMessageIsResponse, 0, params)
          .bytes());
}

// Holds the process-wide state a page needs (WebUI configs, local state, a profile) and the two
// steps the tests share: PageCase collects what one page loads, Run executes a list of cases. A
// test fills in replies, clicks or a query between the two.
class InternalPagesBrowserTest : public testing::Test {
 protected:
  // The config map outlives a test, so it is emptied before the configs are registered again. The
  // local state gets its preferences registered before the process object points at it, so that no
  // reader finds it without them.
  InternalPagesBrowserTest() : state_(true) {
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterChromeWebUIConfigs();
    RegisterLocalState(local_state_.registry());
    process_->SetLocalState(&local_state_);
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&context_));
    // CHECK rather than ASSERT_TRUE: the gtest ASSERT macros return from the function, which a
    // constructor does not allow. Without the folder no test here could write its cases.
    CHECK(temp_.CreateUniqueTempDir());
  }
  // The contents go first, while the local state is still installed. The process must then drop
  // its pointer, because local_state_ is declared after process_ and so is destroyed before it.
  ~InternalPagesBrowserTest() override {
    contents_.reset();
    process_->SetLocalState(nullptr);
    content::WebUIConfigMap::GetInstance().ClearForTesting();
  }

  // The page of chrome://<host> as its data source serves it, with the
  // generated scripts of `module` (empty for a page without a pipe), found
  // in the generated folder `module_dir` (the module's name when empty).
  base::Value::Dict PageCase(const std::string& host,
                             const std::string& name,
                             const std::string& module,
                             const std::string& module_dir = std::string()) {
    // Creating a frame for the address gives the host its WebUI, and the CHECK stops the run at
    // once for a host that has no page. The requests below go by browser context and address, not
    // through this frame, which lives until the method returns.
    content::RenderFrameHostImpl frame(contents_.get(),
                                       GURL("chrome://" + host + "/"), true);
    CHECK(frame.GetWebUI()) << host;
    base::Value::Dict files;
    // The empty path is the page itself; the other three are its style, script and strings. The
    // strings are fixed here in the current interface language, so a test that wants a translated
    // page has to switch the language before calling PageCase.
    for (const char* path : {"", "index.css", "index.js", "strings.m.js"}) {
      std::optional<content::WebUIDataResponse> response =
          content::WebUIDataSource::ServeRequest(
              &context_, GURL("chrome://" + host + "/" + path));
      CHECK(response) << host << "/" << path;
      files.Set(path, File(response->mime_type, response->data));
    }
    if (!module.empty()) {
      // The file names come from the module and the folder from module_dir, as the two can differ.
      // For the import page the module is import_data and the folder import, giving
      // import/import_data.mojom-webui.js and import/import_data_bindings.js.
      const base::FilePath dir =
          base::FilePath(HALVEX_WEBUI_JS_DIR)
              .Append(module_dir.empty() ? module : module_dir);
      for (const std::string& file :
           {module + ".mojom-webui.js", module + "_bindings.js"}) {
        std::string script;
        CHECK(base::ReadFileToString(dir.Append(file), &script)) << file;
        files.Set(file, File("text/javascript", script));
      }
    }
    // The platform's shared resources the pages use.
    base::Value::Dict shared;
    // Here path is the key the browser script gets and source the place in the source tree. These
    // files are read straight from the tree instead of being asked from the page's data source.
    const struct {
      const char* path;
      const char* source;
      const char* mime;
    } kShared[] = {
        {"js/load_time_data.js",
         "platform/ui/webui/resources/js/load_time_data.js", "text/javascript"},
        {"halvex/page.js", "halvex/resources/shared/page.js",
         "text/javascript"},
        {"halvex/page.css", "halvex/resources/shared/page.css", "text/css"},
    };
    for (const auto& file : kShared) {
      std::string bytes;
      CHECK(base::ReadFileToString(base::test::SourceDir().Append(file.source),
                                   &bytes))
          << file.source;
      shared.Set(file.path, File(file.mime, bytes));
    }
    base::Value::Dict page;
    page.Set("host", host);
    page.Set("name", name);
    page.Set("files", std::move(files));
    page.Set("shared", std::move(shared));
    // An empty dictionary is stored even for a page without a pipe, so a test can call
    // FindDict("replies")->Set(...) without meeting a null pointer.
    page.Set("replies", base::Value::Dict());
    // The key is left out altogether for a page without a module, such as chrome-urls.
    if (!module.empty()) {
      page.Set("bindings", module + "_bindings.js");
    }
    return page;
  }

  // Runs the pages; the result of each by name.
  std::optional<base::Value::Dict> Run(base::Value::List pages) {
    // The pages of one call share a single script run, and the two JSON files in the temporary
    // folder are the whole exchange with it. A second Run in the same test would overwrite the
    // first one's files.
    base::Value::Dict cases;
    cases.Set("pages", std::move(pages));
    const base::FilePath cases_path = temp_.GetPath().Append("cases.json");
    const base::FilePath result_path = temp_.GetPath().Append("result.json");
    CHECK(base::WriteFile(cases_path, *base::WriteJson(cases)));
    std::vector<std::string> args = {cases_path.value(), result_path.value()};
    // The picture folder is an optional third argument. An unset variable gives a null pointer and
    // a variable set to nothing gives an empty string; both are tested, so the script does not
    // receive an empty path.
    if (const char* png_dir = std::getenv("HALVEX_TEST_PNG_DIR");
        png_dir && *png_dir) {
      args.push_back(png_dir);
    }
    const base::test::NodeScriptResult run = base::test::RunNodeScript(
        base::test::BrowserTestScriptDir().Append("internal_pages.mjs"), args);
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot return from a function that yields
    // a value. The script's own output is attached to the failure, and the caller learns of a
    // missing result through nullopt.
    EXPECT_TRUE(run.ok()) << run.errors << run.output;
    std::string json;
    // A script that stopped early may have left no result file. That case and text that is not a
    // JSON dictionary both end in nullopt, which the tests catch with ASSERT_TRUE(results).
    if (!base::ReadFileToString(result_path, &json)) {
      return std::nullopt;
    }
    std::optional<base::Value> result = base::JSONReader::Read(json);
    if (!result || !result->is_dict()) {
      return std::nullopt;
    }
    // Names are the keys, so two cases of one run need different names: a second result with the
    // same name would replace the first. This is why translated pages carry names such as
    // chrome-urls-zh.
    base::Value::Dict by_name;
    for (base::Value& page : *result->GetDict().FindList("pages")) {
      // The name is copied out before the page is moved into the dictionary, since FindString
      // returns a pointer into that same page.
      const std::string name = *page.GetDict().FindString("name");
      by_name.Set(name, std::move(page));
    }
    return by_name;
  }

  // Members are destroyed in reverse order, so the task environment, declared first, outlasts the
  // profile, the contents and whatever tasks they still post while going away.
  base::test::TaskEnvironment task_environment_;
  // Constructed with true, so the one-window state holds for the whole life of the fixture,
  // including the registration of the page configs in the constructor.
  ScopedOneWindowState state_;
  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  // A profile: the favorites page serves its site icons from it.
  TestingProfile context_;
  // Created for context_ and declared after it, so the contents cannot outlive their profile even
  // without the explicit reset in the destructor.
  std::unique_ptr<content::WebContents> contents_;
  // Holds the cases and results, and in several tests the library file and profile folders too.
  // The folder is deleted with its contents when the fixture goes.
  base::ScopedTempDir temp_;
};

// The messages a page sent on `interface`, as raw messages.
std::vector<mojo::Message> Sent(const base::Value::Dict& page,
                                const std::string& interface) {
  // Keeps the order in which the page sent its messages, which the tests rely on when they compare
  // lists of ordinals. Messages for other interfaces are skipped, so the factory's call does not
  // appear among the handler's calls.
  std::vector<mojo::Message> messages;
  for (const base::Value& sent : *page.FindList("sent")) {
    const base::Value::Dict& message = sent.GetDict();
    if (*message.FindString("interface") != interface) {
      continue;
    }
    const std::string& hex = *message.FindString("hex");
    std::vector<uint8_t> bytes;
    // Two digits make a byte: "04000000" becomes 4, 0, 0, 0. The condition i + 1 < size keeps
    // substr on complete pairs, so a single digit left at the end is ignored. A digit that is not
    // hex makes std::stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      bytes.push_back(
          static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    // The message is rebuilt from bytes alone, with an empty list of handles, so the tests decode
    // plain parameters from it and not pipes.
    messages.emplace_back(std::move(bytes),
                          std::vector<mojo::ScopedMessagePipeHandle>());
  }
  return messages;
}

// Puts the method number together from the four bytes at offset 8, lowest byte first: 04 00 00 00
// gives 4, and 00 01 00 00 gives 256. The message must be at least twelve bytes long, as the
// length is not tested here.
uint32_t OrdinalOf(const mojo::Message& message) {
  return message.bytes()[8] | message.bytes()[9] << 8 |
         message.bytes()[10] << 16 | message.bytes()[11] << 24;
}

// The selector has to be one the browser script counted for this page, because both lookups are
// dereferenced directly. A selector that was counted but matched nothing gives 0.
int Count(const base::Value::Dict& page, const std::string& selector) {
  return *page.FindDict("counts")->FindInt(selector);
}

// A plain, case-sensitive substring search over the page's text. It tells that the text is there,
// not where or how often, so the tests that care about order compare positions themselves.
bool Shows(const base::Value::Dict& page, const std::string& text) {
  return page.FindString("text")->find(text) != std::string::npos;
}

// Prepares the credits, version, unsupported, chrome-urls and error pages first and runs them
// together, so the browser starts once for all of them. The checks common to the pages come in one
// loop, the checks for a single page after it.
TEST_F(InternalPagesBrowserTest, PagesShowTheirRecordsAndSendTheirCalls) {
  // Joins a script tag, quotes and a $i18n{} placeholder of the WebUI template syntax. Finding the
  // string unchanged in the page's text means that the tag was not parsed and the placeholder not
  // replaced.
  const std::string kHostile =
      "<script>window.__injected=1</script> \"quoted\" $i18n{x}";
  base::Value::List pages;

  // Credits: the handler's entries and one with markup in every field.
  std::vector<credits::mojom::CreditPtr> credits;
  {
    // The handler gets an empty receiver, since the test calls it directly in C++ and needs no
    // pipe. It may go at the end of the block because the reply has been moved into the outer
    // variable by then.
    CreditsPageHandler handler({});
    handler.GetCredits(base::BindLambdaForTesting(
        [&credits](std::vector<credits::mojom::CreditPtr> got) {
          credits = std::move(got);
        }));
    // The answer may be posted instead of given inside the call, so the queue is drained before
    // the list is looked at.
    task_environment_.RunUntilIdle();
  }
  ASSERT_FALSE(credits.empty());
  // Taken before the extra entry is added and before the list is moved into the reply; the counts
  // at the end of the test are derived from it.
  const size_t real_credits = credits.size();
  {
    credits::mojom::CreditPtr hostile = credits::mojom::Credit::New();
    hostile->title = kHostile;
    // An address that would run script if it became a link. The check for a.homepage further down
    // expects this entry to have none.
    hostile->homepage = "javascript:window.__injected=1";
    hostile->license = kHostile;
    credits.push_back(std::move(hostile));
  }
  base::Value::Dict credits_page = PageCase("credits", "credits", "credits");
  {
    credits::mojom::internal::PageHandler_GetCredits_ResponseParams reply;
    const std::string first_title = credits[0]->title;
    reply.credits = std::move(credits);
    base::Value::Dict replies;
    // Replies are stored under the method's ordinal written as text, and then under the full
    // interface name. Here "0" stands for GetCredits.
    replies.Set("0", ReplyHex(0, reply));
    credits_page.FindDict("replies")->Set("halvex.credits.mojom.PageHandler",
                                          std::move(replies));
    base::Value::List clicks;
    clicks.Append(".show-license");
    credits_page.Set("clicks", std::move(clicks));
  }
  pages.Append(std::move(credits_page));

  // Version: the handler's record for a profile folder with markup in its
  // name.
  const base::FilePath profile = temp_.GetPath().Append("<b>profile</b>");
  // The folder name is itself markup, and the path ends up in the record the page shows, so the
  // version page is tested with a value that came through the real handler.
  ASSERT_TRUE(base::CreateDirectory(profile));
  version::mojom::VersionInfoPtr info;
  {
    VersionPageHandler handler({}, profile);
    handler.GetVersionInfo(
        base::BindLambdaForTesting([&info](version::mojom::VersionInfoPtr got) {
          info = std::move(got);
        }));
    task_environment_.RunUntilIdle();
  }
  ASSERT_TRUE(info);
  // Both strings are copied now because info is moved into the reply below, while the expectations
  // need them after the run.
  const std::string profile_shown = info->profile_path;
  const std::string os_shown = info->os;
  base::Value::Dict version_page = PageCase("version", "version", "version");
  {
    version::mojom::internal::PageHandler_GetVersionInfo_ResponseParams reply;
    reply.info = std::move(info);
    base::Value::Dict replies;
    replies.Set("0", ReplyHex(0, reply));
    version_page.FindDict("replies")->Set("halvex.version.mojom.PageHandler",
                                          std::move(replies));
  }
  pages.Append(std::move(version_page));

  // Unsupported: the notice for net-internals; the user opens it anyway,
  // then the first page of the list.
  std::vector<unsupported::mojom::BlockedPagePtr> blocked;
  {
    // Unlike the two handlers above, no idle run follows the call. The ASSERT on 70 entries
    // therefore also requires the callback to run before GetBlockedPages returns.
    UnsupportedPageHandler handler({}, contents_.get());
    handler.GetBlockedPages(base::BindLambdaForTesting(
        [&blocked](std::vector<unsupported::mojom::BlockedPagePtr> got) {
          blocked = std::move(got);
        }));
  }
  ASSERT_EQ(70u, blocked.size());
  base::Value::Dict unsupported_page =
      PageCase("unsupported", "unsupported", "unsupported");
  {
    unsupported::mojom::internal::PageHandler_GetBlockedPages_ResponseParams
        reply;
    reply.pages = std::move(blocked);
    base::Value::Dict replies;
    replies.Set("0", ReplyHex(0, reply));
    unsupported_page.FindDict("replies")->Set(
        "halvex.unsupported.mojom.PageHandler", std::move(replies));
    unsupported_page.Set("query", "?address=halvex%3A%2F%2Fnet-internals%2F");
    base::Value::List clicks;
    // The order of the clicks gives the order of the opened addresses checked later. First the
    // page named in the query is opened, then the list is unfolded and the first entry of the list
    // is opened from there.
    for (const char* selector : {"#open", "#show-all", ".open-page"}) {
      clicks.Append(selector);
    }
    unsupported_page.Set("clicks", std::move(clicks));
  }
  pages.Append(std::move(unsupported_page));

  pages.Append(PageCase("chrome-urls", "chrome-urls", ""));
  // The language is set for the whole process, so it is switched just for the one PageCase call
  // that serves the Chinese page and set back at once. Left in place, it would change the pages
  // and error texts made after this point.
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  pages.Append(PageCase("chrome-urls", "chrome-urls-zh", ""));
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");

  // The error page in its three uses, each with markup in its texts.
  auto error_case = [](const std::string& name, const std::string& html) {
    // An error page is one HTML document handed over as text, not served by a data source. Its
    // case holds that file alone, with no shared files, replies or bindings, so the document has
    // to bring its own style and script.
    base::Value::Dict files;
    files.Set("", File("text/html", html));
    base::Value::Dict page;
    page.Set("host", "error");
    page.Set("name", name);
    page.Set("files", std::move(files));
    page.Set("shared", base::Value::Dict());
    page.Set("replies", base::Value::Dict());
    return page;
  };
  {
    // The markup sits in the message, between ordinary texts that are checked as well. The
    // sub-messages form a list; the later check looks for its second item, which shows that the
    // page goes past the first.
    CrashedPageTexts texts;
    texts.title = u"Aw, Snap!";
    texts.message = base::UTF8ToUTF16(kHostile);
    texts.sub_messages = {u"Reload the page", u"Close other tabs"};
    texts.error_code = u"Error code: 5";
    texts.button = u"Reload";
    pages.Append(error_case(
        "error-crashed",
        RenderErrorPage(MakeCrashedPageData(GURL("https://a.com/"), texts))));
  }
  {
    // The markup is put in two places that HTML treats differently: the document's title and a
    // paragraph of the body. The two need not be escaped in the same way, so one could pass while
    // the other failed.
    base::Value::Dict data;
    data.Set("type", "SSL");
    data.Set("tabTitle", kHostile);
    data.Set("heading", "Your connection is not private");
    data.Set("primaryParagraph", kHostile);
    data.Set("primaryButtonText", "Back to safety");
    data.Set("url", "https://bad.test/");
    std::optional<std::string> html =
        RenderInterstitialPage(nullptr, GURL("https://bad.test/"), &data);
    ASSERT_TRUE(html);
    pages.Append(error_case("error-interstitial", *html));
  }
  {
    // The navigation has an address but no frame (the null pointer), so the page must be built
    // from the address, the browser context and the error code alone.
    content::MockNavigationHandle navigation(GURL("https://a.com/"), nullptr);
    auto info =
        BuildNetErrorPage(&navigation, &context_, net::ERR_NAME_NOT_RESOLVED);
    ASSERT_TRUE(info);
    pages.Append(error_case(
        "error-net", RenderErrorPage(info->alternative_error_page_params)));
  }

  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);
  // These three checks hold for all the pages of this run. The text streamed after
  // FindString("failure") is evaluated only when the expectation fails, which is when the string
  // exists, so the dereference meets no null pointer.
  for (const auto [name, result] : *results) {
    SCOPED_TRACE(name);
    const base::Value::Dict& page = result.GetDict();
    EXPECT_FALSE(page.FindString("failure")) << *page.FindString("failure");
    EXPECT_TRUE(page.FindList("errors")->empty()) << page.DebugString();
    // A missing value counts as true. A page whose result lacks the flag therefore fails here
    // instead of passing unnoticed.
    EXPECT_FALSE(page.FindBool("injected").value_or(true));
  }

  const base::Value::Dict& credits_result = *results->FindDict("credits");
  // The added entry is shown like the others but must not become a link. With 40 real entries, for
  // example, the page would have 41 credits and 40 home page links.
  EXPECT_EQ(static_cast<int>(real_credits) + 1,
            Count(credits_result, ".credit"));
  // Every real entry has a web home page; the hostile one is not a link.
  EXPECT_EQ(static_cast<int>(real_credits),
            Count(credits_result, "a.homepage"));
  EXPECT_TRUE(Shows(credits_result, "simdjson"));
  EXPECT_TRUE(Shows(credits_result, kHostile));
  EXPECT_TRUE(Shows(credits_result, "Apache"));
  // One factory message and one handler message: the page asks for its handler once and fetches
  // the list once, and showing a license sends nothing to the browser.
  EXPECT_EQ(
      1u,
      Sent(credits_result, "halvex.credits.mojom.PageHandlerFactory").size());
  EXPECT_EQ(1u,
            Sent(credits_result, "halvex.credits.mojom.PageHandler").size());

  const base::Value::Dict& version_result = *results->FindDict("version");
  // The last two texts are those saved from the record before it was moved. The profile path
  // contains the folder named with tags, so finding it whole shows that the tags were kept as
  // text.
  for (const std::string& text :
       {std::string("Halvex"), std::string("0.1.0"),
        std::string("156.0.8078.114"), std::string("Developer build"), os_shown,
        profile_shown}) {
    EXPECT_TRUE(Shows(version_result, text)) << text;
  }
  EXPECT_EQ(1u,
            Sent(version_result, "halvex.version.mojom.PageHandler").size());

  const base::Value::Dict& unsupported_result =
      *results->FindDict("unsupported");
  EXPECT_EQ(70, Count(unsupported_result, ".blocked"));
  EXPECT_TRUE(Shows(unsupported_result, "halvex://net-internals/"));
  EXPECT_TRUE(Shows(unsupported_result, "halvex://actor-internals"));
  EXPECT_GT(Count(unsupported_result, ".internal-only"), 0);
  std::vector<std::string> opened;
  for (mojo::Message& message :
       Sent(unsupported_result, "halvex.unsupported.mojom.PageHandler")) {
    // Ordinal 1 is OpenBlockedPage. The request for the list, ordinal 0, travels on the same
    // interface and has other parameters, so it is passed over before decoding.
    if (OrdinalOf(message) != 1) {
      continue;
    }
    unsupported::mojom::internal::PageHandler_OpenBlockedPage_Params params;
    std::string error;
    ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error)) << error;
    opened.push_back(params.url);
  }
  EXPECT_EQ((std::vector<std::string>{"halvex://net-internals/",
                                      "halvex://actor-internals/"}),
            opened);

  const base::Value::Dict& crashed = *results->FindDict("error-crashed");
  for (const char* text :
       {"Aw, Snap!", "Close other tabs", "Error code: 5", "Reload"}) {
    EXPECT_TRUE(Shows(crashed, text)) << text;
  }
  EXPECT_TRUE(Shows(crashed, kHostile));
  const base::Value::Dict& interstitial =
      *results->FindDict("error-interstitial");
  EXPECT_TRUE(Shows(interstitial, "Your connection is not private"));
  EXPECT_TRUE(Shows(interstitial, kHostile));
  EXPECT_TRUE(Shows(interstitial, "Back to safety"));
  const base::Value::Dict& net = *results->FindDict("error-net");
  EXPECT_TRUE(Shows(net, "This site can't be reached"));
  EXPECT_TRUE(Shows(net, "ERR_NAME_NOT_RESOLVED"));

  const base::Value::Dict& urls = *results->FindDict("chrome-urls");
  // Counts list items over the whole page, so adding or removing a listed page changes this number
  // in step.
  EXPECT_EQ(10, Count(urls, "li"));
  EXPECT_TRUE(Shows(urls, "Halvex pages"));
  EXPECT_TRUE(Shows(urls, "halvex://settings"));
  EXPECT_EQ("en", *urls.FindString("lang"));
  const base::Value::Dict& urls_zh = *results->FindDict("chrome-urls-zh");
  EXPECT_TRUE(Shows(urls_zh, "Halvex 页面"));
  EXPECT_TRUE(Shows(urls_zh, "设置"));
  EXPECT_EQ("zh-CN", *urls_zh.FindString("lang"));
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The handler needs a page end for its pushes, but this test reads the records through the
// getters. Dropping the pushes keeps them from mattering.
class IgnoredLabPage : public lab::mojom::Page {
 public:
  void OnLibraryChanged(lab::mojom::LibrarySummaryPtr) override {}
  void OnVisitsChanged(std::vector<lab::mojom::VisitPtr>) override {}
};

// The lab page over a real history and library: hostile titles and
// addresses are shown as text, the visits newest first.
TEST_F(InternalPagesBrowserTest, LabPageShowsTheLibraryAndRecentVisits) {
  // The library file has to be in place before CreateForTesting, which is given the folder above
  // it. Of the two spaces, the first holds one entry and the second none, so the page is also
  // tested with an empty space.
  const base::FilePath folder = temp_.GetPath().Append(kLibraryFolderName);
  ASSERT_TRUE(base::CreateDirectory(folder));
  ASSERT_TRUE(base::WriteFile(folder.Append(kLibraryFileName), R"({
    "schema_version": 2, "active_space": "sp_a",
    "spaces": [
      {"id": "sp_a", "name": "<b>Alpha</b>", "profile": "Default", "nodes": [
        {"id": "en_1", "type": "entry", "title": "One",
         "url": "https://one.example/"}]},
      {"id": "sp_b", "name": "Beta", "profile": "Default", "nodes": []}]})"));
  std::unique_ptr<LibraryModel> library =
      LibraryModel::CreateForTesting(temp_.GetPath());
  history::HistoryService history;
  // Markup, a quote that would end an attribute, direction-changing characters, and a lone
  // surrogate. The last, 0xD800, is half of a UTF-16 pair and has no UTF-8 form, so it arrives as
  // the replacement character, written below as the bytes EF BF BD.
  const std::u16string kTitles[] = {
      u"<script>window.__injected=1</script>",
      u"\"><img src=x onerror=\"window.__injected=1\">",
      u"\u202eevil\u202c",
      std::u16string(u"broken ") + static_cast<char16_t>(0xd800),
  };
  // Starting an hour back keeps all the visits in the past. The four titled ones are at minutes 0
  // to 3 and the script address at minute 10, so their times differ and the order does not depend
  // on ties.
  const base::Time start = base::Time::Now() - base::Hours(1);
  for (size_t i = 0; i < std::size(kTitles); ++i) {
    history::HistoryAddPageArgs args;
    args.url = GURL("https://site" + base::NumberToString(i) + ".example/");
    args.time = start + base::Minutes(i);
    args.title = kTitles[i];
    history.AddPage(args);
  }
  {
    history::HistoryAddPageArgs args;
    args.url = GURL("javascript:window.__injected=1");
    args.time = start + base::Minutes(10);
    args.title = u"script address";
    history.AddPage(args);
  }
  // Lets the queued history and library work finish, so that the handler below starts from
  // complete data.
  task_environment_.RunUntilIdle();

  IgnoredLabPage page;
  mojo::Receiver<lab::mojom::Page> page_receiver(&page);
  mojo::Remote<lab::mojom::PageHandler> remote;
  // The handler keeps using the history and the library, which are plain pointers to it. Both are
  // declared earlier in the test and so are destroyed after the handler.
  LabPageHandler handler(temp_.GetPath().Append("Default"), &history,
                         library.get(),
                         page_receiver.BindNewPipeAndPassRemote(),
                         remote.BindNewPipeAndPassReceiver());
  base::test::TestFuture<lab::mojom::AboutPtr> about;
  handler.GetAbout(about.GetCallback());
  base::test::TestFuture<lab::mojom::LibrarySummaryPtr> summary;
  handler.GetLibrary(summary.GetCallback());
  base::test::TestFuture<std::vector<lab::mojom::VisitPtr>> visits;
  // The limit of 20 is above the five visits stored, so nothing is cut off and the size check
  // below can ask for exactly 5: four titled visits and the script address.
  handler.GetRecentVisits(20, visits.GetCallback());

  base::Value::Dict lab_page = PageCase("lab", "lab", "lab");
  {
    base::Value::Dict replies;
    lab::mojom::internal::PageHandler_GetAbout_ResponseParams about_reply;
    about_reply.about = about.Take();
    replies.Set("0", ReplyHex(0, about_reply));
    lab::mojom::internal::PageHandler_GetLibrary_ResponseParams library_reply;
    library_reply.summary = summary.Take();
    // A library that had not been read would still give a summary, and the later checks would then
    // fail in a less telling place.
    ASSERT_TRUE(library_reply.summary->loaded);
    // The keys 0, 1 and 2 are the ordinals of GetAbout, GetLibrary and GetRecentVisits. The click
    // adds a call with ordinal 3, for which no reply is stored; the test only needs to see it
    // sent.
    replies.Set("1", ReplyHex(1, library_reply));
    lab::mojom::internal::PageHandler_GetRecentVisits_ResponseParams
        visits_reply;
    visits_reply.visits = visits.Take();
    ASSERT_EQ(5u, visits_reply.visits.size());
    replies.Set("2", ReplyHex(2, visits_reply));
    lab_page.FindDict("replies")->Set("halvex.lab.mojom.PageHandler",
                                      std::move(replies));
    base::Value::List clicks;
    clicks.Append("#add-visit");
    lab_page.Set("clicks", std::move(clicks));
  }
  // The same page in Chinese.
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  base::Value::Dict lab_zh = PageCase("lab", "lab-zh", "lab");
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  // Cloned while lab_page still owns its replies, because the next lines move that page into the
  // list. The Chinese case has no clicks, so it just fetches and shows.
  lab_zh.Set("replies", lab_page.FindDict("replies")->Clone());
  base::Value::List pages;
  pages.Append(std::move(lab_page));
  pages.Append(std::move(lab_zh));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);
  const base::Value::Dict& result = *results->FindDict("lab");
  EXPECT_FALSE(result.FindString("failure")) << *result.FindString("failure");
  EXPECT_TRUE(result.FindList("errors")->empty()) << result.DebugString();
  EXPECT_FALSE(result.FindBool("injected").value_or(true));
  // Three facts, two spaces, five visits.
  EXPECT_EQ(10, Count(result, ".row"));
  for (const std::string text :
       {"156.0.8078.114", "<b>Alpha</b>", "Beta",
        "<script>window.__injected=1</script>", "broken \xEF\xBF\xBD",
        "javascript:window.__injected=1"}) {
    EXPECT_TRUE(Shows(result, text)) << text;
  }
  // The page asked for its data, then for one test visit.
  std::vector<uint32_t> ordinals;
  // The page's calls on this interface are gathered in the order sent, so the comparison below
  // fails for a missing call, an extra one or a changed order.
  for (mojo::Message& message : Sent(result, "halvex.lab.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), ordinals);

  const base::Value::Dict& zh = *results->FindDict("lab-zh");
  EXPECT_TRUE(zh.FindList("errors")->empty()) << zh.DebugString();
  EXPECT_EQ("zh-CN", *zh.FindString("lang"));
  // The third text carries a number: the library holds one entry, so the favorites count reads 1.
  for (const char* text : {"实验室", "最近访问", "收藏：1", "添加测试访问"}) {
    EXPECT_TRUE(Shows(zh, text)) << text;
  }
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Accepts the change notices of the handler and does nothing with them, as the test asks for the
// snapshot itself.
class IgnoredFavoritesPage : public favorites::mojom::Page {
 public:
  void OnChanged() override {}
};

// The favorites page over a real library: every space with its tree,
// hostile titles and addresses shown as text.
TEST_F(InternalPagesBrowserTest, FavoritesPageShowsEverySpaceTree) {
  // Read from top to bottom the tree gives en_1, then the folder with en_2 and en_3. The icon
  // requests checked at the end are expected in this same order. The entry inside the folder with
  // a javascript: address must be listed like the rest.
  const base::FilePath folder = temp_.GetPath().Append(kLibraryFolderName);
  ASSERT_TRUE(base::CreateDirectory(folder));
  ASSERT_TRUE(base::WriteFile(folder.Append(kLibraryFileName), R"({
    "schema_version": 2, "active_space": "sp_a",
    "spaces": [
      {"id": "sp_a", "name": "Work", "icon": "house", "profile": "Default",
       "nodes": [
        {"id": "en_1", "type": "entry",
         "title": "<img src=x onerror=window.__injected=1>",
         "url": "https://one.example/"},
        {"id": "fd_1", "type": "folder", "title": "Reading", "children": [
          {"id": "en_2", "type": "entry", "title": "\u202eevil\u202c",
           "url": "javascript:window.__injected=1"},
          {"id": "en_3", "type": "entry", "title": "Deep",
           "url": "https://deep.example/a?b=c"}]}]},
      {"id": "sp_b", "name": "<b>Home</b>", "profile": "Default",
       "nodes": []}]})"));
  std::unique_ptr<LibraryModel> library =
      LibraryModel::CreateForTesting(temp_.GetPath());
  task_environment_.RunUntilIdle();
  IgnoredFavoritesPage page;
  mojo::Receiver<favorites::mojom::Page> page_receiver(&page);
  mojo::Remote<favorites::mojom::PageHandler> remote;
  FavoritesPageHandler handler(contents_.get(), library.get(),
                               page_receiver.BindNewPipeAndPassRemote(),
                               remote.BindNewPipeAndPassReceiver());
  base::test::TestFuture<favorites::mojom::SnapshotPtr> snapshot;
  handler.GetSnapshot(snapshot.GetCallback());

  base::Value::Dict favorites_page =
      PageCase("favorites", "favorites", "favorites");
  {
    favorites::mojom::internal::PageHandler_GetSnapshot_ResponseParams reply;
    reply.snapshot = snapshot.Take();
    // The snapshot must come from a library that has been read; otherwise the page would rightly
    // show nothing and the text checks would say little about the page.
    ASSERT_TRUE(reply.snapshot->loaded);
    base::Value::Dict replies;
    replies.Set("0", ReplyHex(0, reply));
    favorites_page.FindDict("replies")->Set(
        "halvex.favorites.mojom.PageHandler", std::move(replies));
    base::Value::List clicks;
    // The selector fits the button of more than one entry. The decoded call below names en_1, the
    // first in the tree, as the one that was opened.
    clicks.Append(".entry button");
    favorites_page.Set("clicks", std::move(clicks));
  }
  // Site icons as the page's favicon source answers them: one site with a
  // stored icon, the others with the default.
  FaviconServiceFactory::GetForProfile(&context_,
                                       ServiceAccessType::EXPLICIT_ACCESS)
      ->SetFavicons(
          GURL("https://one.example/"), GURL("https://one.example/favicon.ico"),
          gfx::Image::CreateFromRGBA(2, 2, std::vector<uint8_t>(16, 0xc0)));
  {
    // The real icon source answers for each address in the library, and the browser script gets
    // the answers keyed by page address. The picture stored above is 2 by 2 pixels with 4 bytes
    // each, which is the 16 bytes given.
    base::Value::Dict icons;
    for (const char* url :
         {"https://one.example/", "javascript:window.__injected=1",
          "https://deep.example/a?b=c"}) {
      std::optional<content::WebUIDataResponse> icon =
          content::WebUIDataSource::ServeRequest(
              &context_,
              GURL(std::string("chrome://favicon2/?size=32&pageUrl=") +
                   base::EscapeQueryParamValue(url, false)));
      // An address without a stored icon has to be answered as well, even the javascript: one, so
      // a missing reply ends the test here.
      ASSERT_TRUE(icon) << url;
      icons.Set(url, File(icon->mime_type, icon->data));
    }
    favorites_page.Set("icons", std::move(icons));
  }
  base::Value::List pages;
  pages.Append(std::move(favorites_page));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);
  const base::Value::Dict& result = *results->FindDict("favorites");
  // Each entry asks for its site's icon at twice the shown size, its
  // address escaped into the query.
  std::vector<std::string> icons;
  for (const base::Value& image : *result.FindList("images")) {
    const std::string& src = *image.GetDict().FindString("src");
    // The page may hold other images, so the check is limited to those from the icon source. A
    // width of 32 is the picture's own size, matching size=32 in the request.
    if (src.starts_with("//favicon2/")) {
      EXPECT_EQ(32, image.GetDict().FindInt("width")) << src;
      icons.push_back(src);
    }
  }
  // Comparing whole addresses also fixes the escaping: the colon is %3A, the slash %2F, the
  // question mark %3F and the equals sign %3D. The order is that of the entries in the tree.
  EXPECT_EQ(
      (std::vector<std::string>{
          "//favicon2/?size=32&pageUrl=https%3A%2F%2Fone.example%2F",
          "//favicon2/?size=32&pageUrl=javascript%3Awindow.__injected%3D1",
          "//favicon2/?size=32&pageUrl=https%3A%2F%2Fdeep.example%2Fa%3Fb%"
          "3Dc"}),
      icons);
  EXPECT_FALSE(result.FindString("failure")) << *result.FindString("failure");
  EXPECT_TRUE(result.FindList("errors")->empty()) << result.DebugString();
  EXPECT_FALSE(result.FindBool("injected").value_or(true));
  for (const std::string text :
       {"Work", "<b>Home</b>", "<img src=x onerror=window.__injected=1>",
        "Reading", "javascript:window.__injected=1",
        "https://deep.example/a?b=c"}) {
    EXPECT_TRUE(Shows(result, text)) << text;
  }
  // The snapshot, then the first entry opened as a sidebar click would.
  std::vector<uint32_t> ordinals;
  for (mojo::Message& message :
       Sent(result, "halvex.favorites.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
    // Ordinal 7 is Open. Its parameters are decoded to make sure the click named the entry by its
    // id and asked for kActivate, since the ordinal alone would not show a wrong entry or mode.
    if (OrdinalOf(message) == 7) {
      favorites::mojom::internal::PageHandler_Open_Params params;
      std::string error;
      ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error))
          << error;
      EXPECT_EQ("en_1", params.id);
      EXPECT_EQ(favorites::mojom::OpenMode::kActivate, params.mode);
    }
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 7}), ordinals);
}

// Takes the pushed snapshots without using them; the test fetches one of its own with GetSnapshot.
class IgnoredExtensionsPage : public extensions::mojom::Page {
 public:
  void OnChanged(extensions::mojom::SnapshotPtr snapshot) override {}
};

// The extensions page over two loaded extensions, one of them turned off:
// both listed, names and descriptions with markup shown as text, the
// switch sends SetEnabled.
TEST_F(InternalPagesBrowserTest, ExtensionsPageShowsEveryExtension) {
  // The profile manager is set to the temporary folder before the profile is made in its Default
  // subfolder, so that the two agree on where profiles live.
  process_->SetProfileManager(
      std::make_unique<ProfileManager>(temp_.GetPath()));
  std::unique_ptr<LibraryModel> library =
      LibraryModel::CreateForTesting(temp_.GetPath());
  // This sets a global pointer to an object the test owns, so it has to be cleared again before
  // the library goes out of scope at the end of the test.
  LibraryModel::SetForTesting(library.get());
  task_environment_.RunUntilIdle();
  {
    // The inner block makes the profile, the extensions and the handler go away first, while the
    // global library and the profile manager are still set. The test removes those two after the
    // block.
    TestingProfile profile(temp_.GetPath().Append("Default"));
    ::extensions::TestExtensionDir on_dir;
    // The leading :: is needed in this namespace: halvex::extensions holds the page's Mojo types
    // and would otherwise hide Chromium's extensions namespace.
    on_dir.WriteFile("icon.png",
                     ::extensions::EncodeTestPng(48, 48, 0xFF2060E0));
    on_dir.WriteManifest(R"({"manifest_version": 3, "version": "2.1",
        "name": "<img src=x onerror=window.__injected=1>",
        "description": "Reads <b>pages</b>", "icons": {"48": "icon.png"},
        "action": {}, "permissions": ["tabs"],
        "host_permissions": ["https://*.example.com/*"],
        "commands": {"go": {"description": "Go somewhere",
                            "suggested_key": {"default": "Ctrl+Shift+Y"}}}})");
    ::extensions::TestExtensionDir off_dir;
    off_dir.WriteManifest(R"({"manifest_version": 3, "version": "1.0",
        "name": "Quiet helper", "description": "Turned off"})");
    ::extensions::ExtensionRegistrar* registrar =
        ::extensions::ExtensionRegistrar::Get(&profile);
    scoped_refptr<const ::extensions::Extension> on = on_dir.Load();
    // A load location other than the default, so that the page has two origins to tell apart: this
    // extension is expected to read "From the command line", the other one "Loaded from a folder".
    scoped_refptr<const ::extensions::Extension> off = off_dir.Load(
        nullptr, ::extensions::mojom::ManifestLocation::kCommandLine);
    ASSERT_TRUE(on && off);
    registrar->AddExtension(on);
    registrar->AddExtension(off);
    // An extension has to be added before it can be disabled. With the user's own action as the
    // reason, the page should offer an ordinary switch to turn it on again.
    registrar->DisableExtension(
        off->id(), ::extensions::disable_reason::DISABLE_USER_ACTION);

    IgnoredExtensionsPage page;
    mojo::Receiver<extensions::mojom::Page> page_receiver(&page);
    mojo::Remote<extensions::mojom::PageHandler> remote;
    ExtensionsPageHandler handler(&profile, contents_.get(),
                                  page_receiver.BindNewPipeAndPassRemote(),
                                  remote.BindNewPipeAndPassReceiver());
    base::test::TestFuture<extensions::mojom::SnapshotPtr> snapshot;
    handler.GetSnapshot(snapshot.GetCallback());

    base::Value::Dict extensions_page =
        PageCase("extensions", "extensions", "extensions");
    {
      extensions::mojom::internal::PageHandler_GetSnapshot_ResponseParams reply;
      reply.snapshot = snapshot.Take();
      // Both must be in the list, so a disabled extension is still reported.
      ASSERT_EQ(2u, reply.snapshot->extensions.size());
      base::Value::Dict replies;
      replies.Set("0", ReplyHex(0, reply));
      extensions_page.FindDict("replies")->Set(
          "halvex.extensions.mojom.PageHandler", std::move(replies));
      base::Value::List clicks;
      // The class off narrows the selector to the disabled extension, so the click turns it on
      // instead of turning the other one off.
      clicks.Append(".extension.off input[type=checkbox]");
      extensions_page.Set("clicks", std::move(clicks));
    }
    base::Value::List pages;
    pages.Append(std::move(extensions_page));
    std::optional<base::Value::Dict> results = Run(std::move(pages));
    ASSERT_TRUE(results);
    const base::Value::Dict& result = *results->FindDict("extensions");
    EXPECT_FALSE(result.FindString("failure")) << *result.FindString("failure");
    // The harness serves the page over http, where chrome:// icons cannot
    // load: those two refusals (the second one grey) are the only errors.
    std::vector<std::string> errors;
    // This page cannot be held to an empty error list as the others are, so the errors are
    // collected and compared with the exact refusals expected.
    for (const base::Value& error : *result.FindList("errors")) {
      errors.push_back(error.GetString());
    }
    const std::string kRefused =
        "Not allowed to load local resource: chrome://extension-icon/";
    // The order in which the two icons are refused is not fixed, and neither is the order of the
    // two ids. Sorting both lists makes the comparison independent of that while still catching an
    // extra or a missing error.
    std::sort(errors.begin(), errors.end());
    std::vector<std::string> expected = {
        kRefused + on->id() + "/48/1",
        kRefused + off->id() + "/48/1?grayscale=true"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, errors);
    EXPECT_FALSE(result.FindBool("injected").value_or(true));
    // Some of these texts are not in the manifests but derived from them. "Read your browsing
    // history" is Chromium's wording for the tabs permission, and "Go somewhere" is the
    // description of the declared command.
    for (const std::string text :
         {"<img src=x onerror=window.__injected=1>", "Reads <b>pages</b>",
          "Quiet helper", "From the command line", "Loaded from a folder",
          "Go somewhere", "Read your browsing history"}) {
      EXPECT_TRUE(Shows(result, text)) << text;
    }
    // The snapshot, then the turned-off one switched on.
    std::vector<uint32_t> ordinals;
    for (mojo::Message& message :
         Sent(result, "halvex.extensions.mojom.PageHandler")) {
      ordinals.push_back(OrdinalOf(message));
      // Ordinal 1 is SetEnabled. The id must be that of the extension that was off and the flag
      // true, which shows that the switch sends the new state and not the one it was drawn with.
      if (OrdinalOf(message) == 1) {
        extensions::mojom::internal::PageHandler_SetEnabled_Params params;
        std::string error;
        ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error))
            << error;
        EXPECT_EQ(off->id(), params.id);
        EXPECT_TRUE(params.enabled);
      }
    }
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), ordinals);
  }
  // Destroying the profile may leave tasks behind. They run while the library and the profile
  // manager are still in place, and the globals are cleared after that.
  task_environment_.RunUntilIdle();
  LibraryModel::SetForTesting(nullptr);
  process_->SetProfileManager(nullptr);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The settings page over a real handler, library and search engines: every
// section is drawn from the handler's records, hostile names and addresses
// as text, in both interface languages.
TEST_F(InternalPagesBrowserTest, SettingsPageShowsEverySection) {
  namespace mojom = settings::mojom;
  // If a page took this for markup, the image would fail to load and onerror would set
  // window.__injected. Shown as text it does nothing. Below, it is used as the name of a search
  // engine.
  const std::string kHostile = "<img src=x onerror=window.__injected=1>";
  // Three entries, two of them inside a folder, in two spaces. The English page is expected to sum
  // this up as "3 favorites · 0 open" and "2 spaces", so nested entries count and folders do not.
  const base::FilePath folder = temp_.GetPath().Append(kLibraryFolderName);
  ASSERT_TRUE(base::CreateDirectory(folder));
  ASSERT_TRUE(base::WriteFile(folder.Append(kLibraryFileName), R"({
    "schema_version": 2, "active_space": "sp_a",
    "spaces": [
      {"id": "sp_a", "name": "<b>Alpha</b>", "icon": "house",
       "profile": "Default", "nodes": [
        {"id": "en_1", "type": "entry", "title": "One",
         "url": "https://one.example/"},
        {"id": "fd_1", "type": "folder", "title": "Reading", "children": [
          {"id": "en_2", "type": "entry", "title": "Two",
           "url": "https://two.example/"},
          {"id": "en_3", "type": "entry", "title": "Three",
           "url": "https://three.example/"}]}]},
      {"id": "sp_b", "name": "Beta", "profile": "Default", "nodes": []}]})"));
  std::unique_ptr<LibraryModel> library =
      LibraryModel::CreateForTesting(temp_.GetPath());
  // The library is made global before the device tabs, the profile and the handler are created, as
  // these may look it up while they are being built.
  LibraryModel::SetForTesting(library.get());
  std::unique_ptr<DeviceTabs> device_tabs =
      DeviceTabs::CreateForTesting(library.get());
  // A profile of the test's own instead of the fixture's, held by pointer so that it can be
  // destroyed at a chosen moment in the clean-up at the end.
  auto profile = std::make_unique<TestingProfile>();
  profile->GetPrefs()->SetString("intl.accept_languages", "en-US, fr");
  // Chromium's zoom levels are powers of 1.2, so level 1 is a factor of 1.2, and the page is
  // expected to show 120%.
  content::HostZoomMap::GetDefaultForBrowserContext(profile.get())
      ->SetDefaultZoomLevel(1);
  TemplateURLService* engines =
      TemplateURLServiceFactory::GetForProfile(profile.get());
  {
    TemplateURLData data;
    data.SetShortName(base::UTF8ToUTF16(kHostile));
    data.SetKeyword(u"docs.example");
    data.SetURL("https://docs.example/search?q={searchTerms}");
    engines->Add(std::make_unique<TemplateURL>(data));
  }
  task_environment_.RunUntilIdle();

  // These contents belong to the profile prepared above. The fixture's contents_ would lead the
  // handler to another profile, without this zoom, these languages and this search engine.
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(profile.get()));
  IgnoringSettingsPage page;
  mojo::Receiver<mojom::Page> page_receiver(&page);
  mojo::Remote<mojom::PageHandler> remote;
  auto handler = std::make_unique<SettingsPageHandler>(
      contents.get(), page_receiver.BindNewPipeAndPassRemote(),
      remote.BindNewPipeAndPassReceiver());
  // The replies of the eight getters, as the handler builds them.
  auto replies = [&handler](bool with_update) {
    // The replies are built anew on each call because some of their texts depend on the interface
    // language. The callers run the lambda while the wanted language is set.
    base::Value::Dict replies;
    base::test::TestFuture<mojom::GeneralPtr> general;
    handler->GetGeneral(general.GetCallback());
    mojom::internal::PageHandler_GetGeneral_ResponseParams general_reply;
    general_reply.general = general.Take();
    // A device name and an import summary with markup.
    general_reply.general->sync->device_name =
        "<script>window.__injected=1</script>";
    general_reply.general->import_summary = "\"><b>imported</b>";
    replies.Set("0", ReplyHex(0, general_reply));
    mojom::internal::PageHandler_GetAdvanced_ResponseParams advanced;
    advanced.advanced = handler->BuildAdvanced();
    // An update on its way, its byte counts 64-bit; without an update
    // framework the page gets none.
    if (with_update) {
      // The counts are 3 and 8 times 2^32, that is 12884901888 of 34359738368 bytes. The share is
      // 37.5 percent, expected as "37%". The low 32 bits of both are zero, so a page that dropped
      // the upper half would be left with 0 of 0.
      advanced.advanced->update = mojom::UpdateStatus::New();
      advanced.advanced->update->state = mojom::UpdateState::kDownloading;
      advanced.advanced->update->version = "0.2.0";
      advanced.advanced->update->expected = int64_t{8} << 32;
      advanced.advanced->update->received = int64_t{3} << 32;
    }
    replies.Set("1", ReplyHex(1, advanced));
    mojom::internal::PageHandler_GetAccessibility_ResponseParams accessibility;
    accessibility.accessibility = handler->BuildAccessibility();
    replies.Set("2", ReplyHex(2, accessibility));
    mojom::internal::PageHandler_GetSiteSearches_ResponseParams searches;
    searches.site_searches = handler->BuildSiteSearches();
    replies.Set("3", ReplyHex(3, searches));
    mojom::internal::PageHandler_GetSpaces_ResponseParams spaces;
    spaces.spaces = handler->BuildSpaces();
    // This reply has two fields: the spaces and the profiles a space can be given. The other
    // getters answer with one.
    spaces.profiles = handler->BuildProfileChoices();
    replies.Set("4", ReplyHex(4, spaces));
    mojom::internal::PageHandler_GetLanguages_ResponseParams languages;
    languages.languages = handler->BuildLanguages();
    replies.Set("5", ReplyHex(5, languages));
    mojom::internal::PageHandler_GetTranslate_ResponseParams translate;
    translate.translate = handler->BuildTranslate();
    replies.Set("6", ReplyHex(6, translate));
    mojom::internal::PageHandler_GetShortcuts_ResponseParams shortcuts;
    shortcuts.groups = handler->BuildShortcuts();
    // EXPECT and not ASSERT, since the lambda returns a value. An empty list would still be sent
    // to the page.
    EXPECT_FALSE(shortcuts.groups.empty());
    replies.Set("7", ReplyHex(7, shortcuts));
    base::Value::Dict by_interface;
    by_interface.Set("halvex.settings.mojom.PageHandler", std::move(replies));
    return by_interface;
  };
  base::Value::Dict english = PageCase("settings", "settings", "settings");
  english.Set("replies", replies(true));
  // Both the served strings and the handler's replies for the Chinese page are made between these
  // two switches. Switching back before calling replies(false) would mix English records into a
  // Chinese page.
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  base::Value::Dict chinese = PageCase("settings", "settings-zh", "settings");
  chinese.Set("replies", replies(false));
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  // The handler was given a plain pointer to the contents, so it goes first. Both can go before
  // the run, because the replies are already encoded.
  handler.reset();
  contents.reset();

  base::Value::List pages;
  pages.Append(std::move(english));
  pages.Append(std::move(chinese));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);
  for (const auto [name, result] : *results) {
    SCOPED_TRACE(name);
    const base::Value::Dict& shown = result.GetDict();
    EXPECT_FALSE(shown.FindString("failure")) << *shown.FindString("failure");
    EXPECT_TRUE(shown.FindList("errors")->empty()) << shown.DebugString();
    EXPECT_FALSE(shown.FindBool("injected").value_or(true));
    // These texts are names, addresses and numbers that do not change with the language, so one
    // list serves both pages.
    for (const std::string& text :
         {kHostile, std::string("<b>Alpha</b>"), std::string("Beta"),
          std::string("https://docs.example/search?q=%s"),
          std::string("<script>window.__injected=1</script>"),
          std::string("\"><b>imported</b>"), std::string("120%"),
          std::string("Halvex 0.1.0"), std::string("156.0.8078.114")}) {
      EXPECT_TRUE(Shows(shown, text)) << text;
    }
    // The factory once, then the eight getters, General first.
    EXPECT_EQ(1u,
              Sent(shown, "halvex.settings.mojom.PageHandlerFactory").size());
    std::vector<uint32_t> ordinals;
    for (mojo::Message& message :
         Sent(shown, "halvex.settings.mojom.PageHandler")) {
      ordinals.push_back(OrdinalOf(message));
    }
    // By name the calls are General, Spaces, SiteSearches, Languages, Translate, Accessibility,
    // Advanced and Shortcuts. The numbers are method ordinals, so they show the order of the
    // requests and need not rise.
    EXPECT_EQ((std::vector<uint32_t>{0, 4, 3, 5, 6, 2, 1, 7}), ordinals);
  }
  const base::Value::Dict& english_result = *results->FindDict("settings");
  EXPECT_EQ("en", *english_result.FindString("lang"));
  for (const char* text :
       {"Settings", "General", "Spaces", "Site searches", "Keyboard shortcuts",
        "3 favorites · 0 open", "2 spaces", "None; only on this device",
        "Downloading… 0.2.0", "37%"}) {
    EXPECT_TRUE(Shows(english_result, text)) << text;
  }
  const base::Value::Dict& chinese_result = *results->FindDict("settings-zh");
  EXPECT_EQ("zh-CN", *chinese_result.FindString("lang"));
  // The Chinese replies were built without an update, so its version number must not appear. The
  // browser's own version, 0.1.0, is still expected in the loop above.
  EXPECT_FALSE(Shows(chinese_result, "0.2.0"));
  for (const char* text : {"设置", "通用", "空间", "站内搜索", "键盘快捷键",
                           "3 个收藏 · 0 个打开", "未选择，只在这台设备上"}) {
    EXPECT_TRUE(Shows(chinese_result, text)) << text;
  }

  // The device tabs were built on the library and go before it. The global pointer is cleared
  // next, then the profile goes, and the library itself follows when the test returns.
  device_tabs.reset();
  LibraryModel::SetForTesting(nullptr);
  profile.reset();
}

// The sites page over a scripted snapshot: every site with its
// permissions, data and zoom, hostile site keys shown as text, and the
// page's calls.
TEST_F(InternalPagesBrowserTest, SitesPageShowsItsSites) {
  namespace mojom = sites::mojom;
  // Used as a site's key, which the page prints as the heading of a record, a place where a plain
  // host name would normally stand.
  const std::string kHostile = "<img src=x onerror=window.__injected=1>";
  // Saves repeating the three lines needed to make one permission. Each call returns a new record,
  // which the caller moves into a list.
  auto permission = [](mojom::PermissionType type,
                       mojom::PermissionSetting setting) {
    auto made = mojom::Permission::New();
    made->type = type;
    made->setting = setting;
    return made;
  };
  auto snapshot = mojom::Snapshot::New();
  {
    auto site = mojom::Site::New();
    site->site = "example.com";
    // The size is given in bytes: 3.5 times 1024 times 1024 is 3670016, which the page should
    // print as "3.5 MB". The zoom below is a percentage already and appears as "Zoom 125%".
    site->data_bytes = 3.5 * 1024 * 1024;
    site->last_visit = 1767225600000;
    site->zoom = 125;
    site->has_site_search = true;
    site->site_search_active = true;
    site->permissions.push_back(permission(mojom::PermissionType::kCamera,
                                           mojom::PermissionSetting::kAllow));
    site->permissions.push_back(
        permission(mojom::PermissionType::kNotifications,
                   mojom::PermissionSetting::kBlock));
    snapshot->sites.push_back(std::move(site));
    auto hostile = mojom::Site::New();
    // This site has neither data, zoom nor a last visit set, so the page must also cope with a
    // record that holds nothing but a key and one permission.
    hostile->site = kHostile;
    hostile->permissions.push_back(permission(mojom::PermissionType::kCookies,
                                              mojom::PermissionSetting::kAsk));
    snapshot->sites.push_back(std::move(hostile));
  }
  snapshot->default_zoom = 110;
  // Adds a default of Ask for the values 0 to 12 with 9 left out, twelve in all. The cookies
  // default is added separately after the loop, because it is Block and not Ask.
  for (int type = 0; type <= 12; ++type) {
    if (type != 9) {
      snapshot->defaults.push_back(
          permission(static_cast<mojom::PermissionType>(type),
                     mojom::PermissionSetting::kAsk));
    }
  }
  snapshot->defaults.push_back(permission(mojom::PermissionType::kCookies,
                                          mojom::PermissionSetting::kBlock));
  snapshot->auto_revoke = true;
  snapshot->profile = mojom::Profile::New();
  snapshot->profile->key = "Default";
  snapshot->profile->name = "Work";
  // The second profile gets a key and no name, so the page meets an unnamed profile too. back() is
  // needed because the record was moved into the list.
  snapshot->other_profiles.push_back(mojom::Profile::New());
  snapshot->other_profiles.back()->key = "Profile 1";
  mojom::internal::PageHandler_GetSnapshot_ResponseParams reply;
  reply.snapshot = std::move(snapshot);
  base::Value::Dict replies;
  replies.Set("0", ReplyHex(0, reply));
  base::Value::Dict by_interface;
  by_interface.Set("halvex.sites.mojom.PageHandler", std::move(replies));
  base::Value::Dict page = PageCase("sites", "sites", "sites");
  page.Set("replies", std::move(by_interface));

  base::Value::List pages;
  pages.Append(std::move(page));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);
  const base::Value::Dict& shown = *results->FindDict("sites");
  EXPECT_FALSE(shown.FindString("failure")) << *shown.FindString("failure");
  EXPECT_TRUE(shown.FindList("errors")->empty()) << shown.DebugString();
  EXPECT_FALSE(shown.FindBool("injected").value_or(true));
  // The expected words come from the values set above: Camera and the cookies label from
  // permission types, 110% from the default zoom, and Work from the profile's name.
  for (const std::string& text :
       {kHostile, std::string("example.com"), std::string("3.5 MB"),
        std::string("Zoom 125%"), std::string("Site search"),
        std::string("Camera"), std::string("Cross-site cookies"),
        std::string("110%"), std::string("Profile: Work"),
        std::string("Remove permissions")}) {
    EXPECT_TRUE(Shows(shown, text)) << text;
  }
  EXPECT_EQ(1u, Sent(shown, "halvex.sites.mojom.PageHandlerFactory").size());
  std::vector<uint32_t> ordinals;
  for (mojo::Message& message : Sent(shown, "halvex.sites.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
  }
  // The case has no clicks, so the page must do no more than fetch its snapshot. Drawing the sites
  // and their controls may not send a command.
  EXPECT_EQ(std::vector<uint32_t>{0}, ordinals);
}

// Makes a visit with the four fields all the test's visits need; flags such as hidden or favorite
// are set afterwards on the list's last element. The time is in milliseconds, and the text address
// is parsed into a GURL.
footprints::mojom::VisitPtr PageVisit(const std::string& id,
                                      double time,
                                      const std::string& url,
                                      const std::string& title) {
  auto visit = footprints::mojom::Visit::New();
  visit->id = id;
  visit->time = time;
  visit->url = GURL(url);
  visit->title = title;
  return visit;
}

// The footprints page: visits by day newest first, downloads and closed
// tabs, hostile texts shown as text, and the page's calls.
TEST_F(InternalPagesBrowserTest, FootprintsPageShowsItsRecords) {
  auto snapshot = footprints::mojom::Snapshot::New();
  // 2026-12-28 10:00 and 09:00 UTC, and the day before.
  const double day = 1798452000000.0;
  // The page gets its idea of now from the snapshot, one hour after the newest visit. The grouping
  // by day therefore does not depend on when the test is run.
  snapshot->now = day + 3600000.0;
  // The ids run 3, 2, 1 while the times go back: the same moment as day, one hour earlier (3600000
  // ms) and one day earlier (86400000 ms). The list is already newest first, and an id cannot be
  // mistaken for a position.
  snapshot->visits.push_back(
      PageVisit("3", day, "https://news.example/today", "Today's news"));
  snapshot->visits.push_back(
      PageVisit("2", day - 3600000.0, "https://evil.example/",
                "<img src=x onerror=window.__injected=1>"));
  snapshot->visits.back()->hidden = true;
  snapshot->visits.push_back(PageVisit("1", day - 86400000.0,
                                       "javascript:window.__injected=1",
                                       "\u202eevil\u202c"));
  snapshot->visits.back()->favorite = true;
  snapshot->visits.back()->kind = footprints::mojom::VisitKind::kTyped;
  auto download = footprints::mojom::Download::New();
  download->guid = "g-1";
  download->start_time = day;
  download->file_name = "<b>report</b>.pdf";
  download->url = GURL("https://files.example/report.pdf");
  // A failed state together with an error text. Both the file name, with its tags, and the error
  // must be found on the downloads view.
  download->state = footprints::mojom::DownloadState::kFailed;
  download->error = "Download failed";
  snapshot->downloads.push_back(std::move(download));
  auto tab = footprints::mojom::ClosedTab::New();
  tab->id = 7;
  tab->closed_time = day;
  tab->url = GURL("halvex://settings/");
  tab->title = "Settings";
  snapshot->closed_tabs.push_back(std::move(tab));
  // A host on the list of sites that are not recorded; no visit uses it, so finding the name on
  // the page shows that this list is drawn.
  snapshot->excluded.push_back("private.example");
  snapshot->profile = footprints::mojom::Profile::New();
  snapshot->profile->key = "Default";
  snapshot->profile->name = "Work";

  footprints::mojom::internal::PageHandler_GetSnapshot_ResponseParams reply;
  reply.snapshot = std::move(snapshot);
  base::Value::Dict replies;
  replies.Set("0", ReplyHex(0, reply));
  base::Value::Dict all;
  all.Set("halvex.footprints.mojom.PageHandler", std::move(replies));

  base::Value::Dict visits_page =
      PageCase("footprints", "footprints", "footprints");
  // One set of replies serves three cases. Each gets a copy, because a moved dictionary would be
  // empty for the next.
  visits_page.Set("replies", all.Clone());
  {
    base::Value::List clicks;
    // Names the last button in the first visit row. The newest visit is drawn first and has the id
    // 3, which is the id the delete call is checked for.
    clicks.Append(".row.visit:first-child button:last-child");
    visits_page.Set("clicks", std::move(clicks));
  }
  base::Value::Dict downloads_page =
      PageCase("footprints", "footprints-dl", "footprints");
  downloads_page.Set("replies", all.Clone());
  // The query selects the downloads view from the start. The check that "Today's news" is absent
  // shows that the filter hides visits and does not just add downloads.
  downloads_page.Set("query", "?filter=dl");
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  base::Value::Dict zh_page =
      PageCase("footprints", "footprints-zh", "footprints");
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  zh_page.Set("replies", all.Clone());

  base::Value::List pages;
  pages.Append(std::move(visits_page));
  pages.Append(std::move(downloads_page));
  pages.Append(std::move(zh_page));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);
  const base::Value::Dict& result = *results->FindDict("footprints");
  EXPECT_FALSE(result.FindString("failure")) << *result.FindString("failure");
  EXPECT_TRUE(result.FindList("errors")->empty()) << result.DebugString();
  EXPECT_FALSE(result.FindBool("injected").value_or(true));
  const std::string& shown = *result.FindString("text");
  for (const std::string text :
       {"Today's news", "<img src=x onerror=window.__injected=1>",
        "javascript:window.__injected=1", "private.example"}) {
    EXPECT_TRUE(Shows(result, text)) << text;
  }
  // Newest first.
  EXPECT_LT(shown.find("Today's news"), shown.find("<img src=x"));
  EXPECT_LT(shown.find("<img src=x"), shown.find("javascript:"));
  // The snapshot, then the first visit deleted by its id.
  std::vector<uint32_t> ordinals;
  for (mojo::Message& message :
       Sent(result, "halvex.footprints.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
    // Ordinal 1 is Delete. It takes a list of ids, and a single id is expected, so deleting one
    // row must not take the rest of the day with it.
    if (OrdinalOf(message) == 1) {
      footprints::mojom::internal::PageHandler_Delete_Params params;
      std::string error;
      ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error))
          << error;
      EXPECT_EQ(std::vector<std::string>{"3"}, params.ids);
    }
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 1}), ordinals);

  const base::Value::Dict& dl = *results->FindDict("footprints-dl");
  EXPECT_TRUE(dl.FindList("errors")->empty()) << dl.DebugString();
  EXPECT_TRUE(Shows(dl, "<b>report</b>.pdf"));
  EXPECT_TRUE(Shows(dl, "Download failed"));
  EXPECT_FALSE(Shows(dl, "Today's news"));

  const base::Value::Dict& zh = *results->FindDict("footprints-zh");
  EXPECT_TRUE(zh.FindList("errors")->empty()) << zh.DebugString();
  EXPECT_EQ("zh-CN", *zh.FindString("lang"));
  for (const char* text :
       {"足迹", "历史记录", "删除今天的记录", "不记录的网站"}) {
    EXPECT_TRUE(Shows(zh, text)) << text;
  }
}

// Writes the import page's state by hand: Chrome with two profiles, Safari without access and
// without profiles, and two spaces. Without with_result the result stays a null pointer, which is
// how the page learns that there is no earlier import to show.
import_data::mojom::StatePtr ImportState(bool with_result) {
  namespace mojom = import_data::mojom;
  auto state = mojom::State::New();
  auto chrome = mojom::Source::New();
  chrome->kind = mojom::SourceKind::kChrome;
  chrome->name = "Chrome";
  // The first element names its type and the second does not: the type of the list is taken from
  // the first, and the bare braces are converted to it. The tuple loop further down works the same
  // way.
  for (const auto& [path, name] :
       {std::pair<std::string, std::string>{"Default", "Home"},
        {"Profile 1", "<b>Work</b>"}}) {
    auto profile = mojom::SourceProfile::New();
    profile->path = path;
    profile->name = name;
    chrome->profiles.push_back(std::move(profile));
  }
  state->sources.push_back(std::move(chrome));
  auto safari = mojom::Source::New();
  safari->kind = mojom::SourceKind::kSafari;
  safari->name = "Safari";
  safari->access_denied = true;
  state->sources.push_back(std::move(safari));
  for (const auto& [id, name, letter, color] :
       {std::tuple<std::string, std::string, std::string, std::string>{
            "sp_1", "<img src=x onerror=window.__injected=1>", "I", "#d97706"},
        {"sp_2", "Reading", "R", "#0a84ff"}}) {
    auto space = mojom::Space::New();
    space->id = id;
    space->name = name;
    space->letter = letter;
    space->color = color;
    state->spaces.push_back(std::move(space));
  }
  // The current space is the second in the list, so the test can tell a page that honors this
  // field from one that simply picks the first space.
  state->current_space_id = "sp_2";
  if (with_result) {
    // The numbers and names here return in one sentence on the page. The skipped list holds
    // markup, as it is text from outside that the page has to print.
    auto result = mojom::Result::New();
    result->label = "Chrome (Home)";
    result->favorites = 120;
    result->folders = 8;
    result->history = 3400;
    result->skipped = {"<script>window.__injected=1</script>"};
    result->space_name = "Reading";
    result->folder_name = "Chrome";
    state->result = std::move(result);
  }
  return state;
}

// The import page: the sources with their profiles, Safari without access,
// the spaces with the window's own chosen, a kept result with hostile
// texts shown as text, and the calls it sends.
TEST_F(InternalPagesBrowserTest, ImportPageShowsSourcesAndTheLastImport) {
  namespace mojom = import_data::mojom;
  // Answers the two methods the page calls on its own: GetState under 0 and Inspect under 1.
  // Starting an import and undoing one have no stored reply.
  auto replies = [](bool with_result) {
    mojom::internal::PageHandler_GetState_ResponseParams state;
    state.state = ImportState(with_result);
    mojom::internal::PageHandler_Inspect_ResponseParams inspection;
    inspection.inspection = mojom::Inspection::New();
    inspection.inspection->favorites = 120;
    inspection.inspection->folders = 8;
    inspection.inspection->history = 3400;
    base::Value::Dict handler;
    handler.Set("0", ReplyHex(0, state));
    handler.Set("1", ReplyHex(1, inspection));
    base::Value::Dict all;
    all.Set("halvex.import_data.mojom.PageHandler", std::move(handler));
    return all;
  };
  base::Value::Dict choose_page =
      PageCase("import", "import", "import_data", "import");
  choose_page.Set("replies", replies(false));
  {
    base::Value::List clicks;
    // The click comes without choosing anything first, so the import that follows shows the page's
    // own defaults for source, profile, kinds of data and space.
    clicks.Append("#start");
    choose_page.Set("clicks", std::move(clicks));
  }
  base::Value::Dict result_page =
      PageCase("import", "import-result", "import_data", "import");
  result_page.Set("replies", replies(true));
  {
    base::Value::List clicks;
    clicks.Append("#undo");
    result_page.Set("clicks", std::move(clicks));
  }
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  // Only the served files need the other language. The replies are fixed texts and numbers from
  // this test, so they can be added after the language has been set back.
  base::Value::Dict zh_page =
      PageCase("import", "import-zh", "import_data", "import");
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  zh_page.Set("replies", replies(false));

  base::Value::List pages;
  pages.Append(std::move(choose_page));
  pages.Append(std::move(result_page));
  pages.Append(std::move(zh_page));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);

  const base::Value::Dict& choose = *results->FindDict("import");
  EXPECT_FALSE(choose.FindString("failure")) << *choose.FindString("failure");
  EXPECT_TRUE(choose.FindList("errors")->empty()) << choose.DebugString();
  EXPECT_FALSE(choose.FindBool("injected").value_or(true));
  for (const char* text :
       {"Import favorites and history", "Chrome", "Safari",
        "Needs Full Disk Access", "Bookmarks file (HTML)",
        "120 favorites, 8 folders, 3400 history items (last 90 days)"}) {
    EXPECT_TRUE(Shows(choose, text)) << text;
  }
  // The listing, the first profile read, then the import into the
  // window's space.
  std::vector<uint32_t> ordinals;
  for (mojo::Message& message :
       Sent(choose, "halvex.import_data.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
    // Ordinal 1 is Inspect, sent by the page itself for the first profile of the first source; its
    // answer gives the line with 120 favorites, 8 folders and 3400 history items.
    if (OrdinalOf(message) == 1) {
      mojom::internal::PageHandler_Inspect_Params params;
      std::string error;
      ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error))
          << error;
      EXPECT_EQ(mojom::SourceKind::kChrome, params.kind);
      EXPECT_EQ("Default", params.profile);
    }
    // Ordinal 3 is StartImport. The profile is sent as its path, "Default", not as the shown name
    // "Home", and the space is sp_2, the current one in the state.
    if (OrdinalOf(message) == 3) {
      mojom::internal::PageHandler_StartImport_Params params;
      std::string error;
      ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error))
          << error;
      EXPECT_EQ(mojom::SourceKind::kChrome, params.kind);
      EXPECT_EQ("Default", params.profile);
      EXPECT_TRUE(params.favorites);
      EXPECT_TRUE(params.history);
      EXPECT_EQ("sp_2", params.space_id);
    }
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 3}), ordinals);

  const base::Value::Dict& result = *results->FindDict("import-result");
  EXPECT_TRUE(result.FindList("errors")->empty()) << result.DebugString();
  EXPECT_FALSE(result.FindBool("injected").value_or(true));
  // The sentence is put together from the result: 120, 8 and 3400 are the counts, “Chrome” the
  // folder made by the import, Reading the space, and Chrome (Home) the label of the source.
  EXPECT_TRUE(Shows(result,
                    "Imported 120 favorites in 8 folders and 3400 history "
                    "items into “Chrome” in Reading from Chrome (Home)."));
  std::vector<uint32_t> result_ordinals;
  for (mojo::Message& message :
       Sent(result, "halvex.import_data.mojom.PageHandler")) {
    result_ordinals.push_back(OrdinalOf(message));
  }
  // Undo (5) after the listing and the reading.
  ASSERT_FALSE(result_ordinals.empty());
  EXPECT_EQ(5u, result_ordinals.back());

  const base::Value::Dict& zh = *results->FindDict("import-zh");
  EXPECT_TRUE(zh.FindList("errors")->empty()) << zh.DebugString();
  EXPECT_EQ("zh-CN", *zh.FindString("lang"));
  for (const char* text :
       {"导入收藏和历史记录", "需要“完全磁盘访问权限”", "书签文件（HTML）",
        "导入到空间", "120 个收藏，8 个文件夹，3400 条历史记录"}) {
    EXPECT_TRUE(Shows(zh, text)) << text;
  }
}

// Flags come from the real handler and are then altered; components are written by hand. Both
// pages and a Chinese components page go through one run.
TEST_F(InternalPagesBrowserTest, FlagsAndComponentsPagesShowTheirRecords) {
  const std::string kHostile = "<img src=x onerror=window.__injected=1>";
  // The flags page: the browser's own snapshot, with one flag changed since
  // launch, one of hostile text, and an undo pending.
  ResetFlagsLaunchValuesForTesting();
  // Declared outside the block so that the snapshot outlives the handler and its pipes. It is a
  // complete record of its own by then.
  flags::mojom::SnapshotPtr snapshot;
  {
    // The page end is never read: the snapshot is taken, not pushed.
    mojo::PendingReceiver<flags::mojom::Page> page_end;
    mojo::Remote<flags::mojom::PageHandler> remote;
    mojo::Remote<flags::mojom::Page> page_remote;
    // The page remote is bound just to create the pipe; Unbind then turns it back into the pending
    // end the handler's constructor takes. page_end keeps the other side open while the handler
    // lives.
    page_end = page_remote.BindNewPipeAndPassReceiver();
    FlagsPageHandler handler(&local_state_, page_remote.Unbind(),
                             remote.BindNewPipeAndPassReceiver());
    snapshot = handler.BuildSnapshot();
  }
  // The same reset as before the handler was made. The function takes no argument, so the values
  // it clears do not belong to this handler and would otherwise stay for the next one.
  ResetFlagsLaunchValuesForTesting();
  ASSERT_FALSE(snapshot->flags.empty());
  snapshot->flags[0]->value = "enabled";
  auto hostile = flags::mojom::Flag::New();
  // The options of the extra flag keep the internal names of a real flag and get markup as their
  // descriptions. New records are made because a Mojo struct pointer owns its struct and cannot be
  // copied.
  for (const auto& option : snapshot->flags[0]->options) {
    auto copy = flags::mojom::FlagOption::New();
    copy->internal_name = option->internal_name;
    copy->description = kHostile;
    hostile->options.push_back(std::move(copy));
  }
  hostile->value = "disabled";
  hostile->default_value = "disabled";
  hostile->launch_value = "disabled";
  hostile->internal_name = "hostile";
  hostile->name = kHostile;
  hostile->description = "\u202eevil\u202c $i18n{x}";
  // Inserted as the second flag, so real flags stand before and after it. The list must not be
  // empty for begin() + 1 to be valid, which the ASSERT above makes sure of.
  snapshot->flags.insert(snapshot->flags.begin() + 1, std::move(hostile));
  // A token set here makes the page offer the undo, and the page must send it back unchanged. That
  // it looks like the ordinal of the undo call is a coincidence.
  snapshot->undo_token = "3";
  flags::mojom::internal::PageHandler_GetSnapshot_ResponseParams flags_reply;
  flags_reply.snapshot = std::move(snapshot);
  base::Value::Dict flags_replies;
  flags_replies.Set("0", ReplyHex(0, flags_reply));
  base::Value::Dict flags_page = PageCase("flags", "flags", "flags");
  // Set on a temporary dictionary returns that dictionary, so the one-entry table from interface
  // to replies needs no variable of its own.
  flags_page.Set("replies",
                 base::Value::Dict().Set("halvex.flags.mojom.PageHandler",
                                         std::move(flags_replies)));
  base::Value::List flags_clicks;
  flags_clicks.Append("#undo");
  flags_clicks.Append("#restart");
  flags_page.Set("clicks", std::move(flags_clicks));

  // The components page: a component updated, one of hostile text with no
  // version that failed, one never checked.
  std::vector<components::mojom::ComponentPtr> list;
  // Makes one component and appends it to the list, so the order of the calls is the order on the
  // page. The captured list is moved into the reply once the last call is done.
  auto add = [&list](const char* id, const std::string& name,
                     const char* version,
                     components::mojom::ComponentState state) {
    auto component = components::mojom::Component::New();
    component->id = id;
    component->name = name;
    component->version = version;
    component->state = state;
    list.push_back(std::move(component));
  };
  add("abcdefghijklmnop", "Certificate lists", "2026.12.1",
      components::mojom::ComponentState::kUpdated);
  // An empty version and a failed update in one record; the page should print "no version" and
  // "Update failed" instead of leaving gaps.
  add("hostileid", kHostile, "",
      components::mojom::ComponentState::kUpdateError);
  add("qrstuvwxyzabcdef", "Safety tips", "7",
      components::mojom::ComponentState::kNew);
  components::mojom::internal::PageHandler_GetComponents_ResponseParams
      components_reply;
  components_reply.components = std::move(list);
  base::Value::Dict components_replies;
  components_replies.Set("0", ReplyHex(0, components_reply));
  base::Value::Dict components_page =
      PageCase("components", "components", "components");
  // The first of the two component pages takes a copy of the replies and the second takes the
  // original. In the other order there would be nothing left to copy.
  components_page.Set(
      "replies", base::Value::Dict().Set("halvex.components.mojom.PageHandler",
                                         components_replies.Clone()));
  base::Value::List components_clicks;
  // Points at the second component, the one with markup for a name. The id in the call checked
  // below must then be hostileid.
  components_clicks.Append(".component:nth-child(2) button");
  components_page.Set("clicks", std::move(components_clicks));
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  base::Value::Dict components_zh =
      PageCase("components", "components-zh", "components");
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  components_zh.Set(
      "replies", base::Value::Dict().Set("halvex.components.mojom.PageHandler",
                                         std::move(components_replies)));

  base::Value::List pages;
  pages.Append(std::move(flags_page));
  pages.Append(std::move(components_page));
  pages.Append(std::move(components_zh));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);

  const base::Value::Dict& flags = *results->FindDict("flags");
  EXPECT_FALSE(flags.FindString("failure")) << flags.DebugString();
  EXPECT_TRUE(flags.FindList("errors")->empty()) << flags.DebugString();
  EXPECT_FALSE(flags.FindBool("injected").value_or(true));
  for (const std::string& text :
       {kHostile, std::string("Smooth Scrolling"),
        std::string("Not supported on this system"),
        std::string("#force-color-profile"), std::string("Undo reset"),
        std::string("take effect the next time")}) {
    EXPECT_TRUE(Shows(flags, text)) << text;
  }
  std::vector<uint32_t> ordinals;
  for (mojo::Message& message : Sent(flags, "halvex.flags.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
    // Ordinal 3 is UndoResetAll, caused by the first click, and 4 comes from the click on
    // #restart. The token is decoded because the browser needs the same one it handed out.
    if (OrdinalOf(message) == 3) {
      flags::mojom::internal::PageHandler_UndoResetAll_Params params;
      std::string error;
      ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error))
          << error;
      EXPECT_EQ("3", params.token);
    }
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 4}), ordinals);

  const base::Value::Dict& components = *results->FindDict("components");
  EXPECT_FALSE(components.FindString("failure")) << components.DebugString();
  EXPECT_TRUE(components.FindList("errors")->empty())
      << components.DebugString();
  EXPECT_FALSE(components.FindBool("injected").value_or(true));
  for (const std::string& text :
       {kHostile, std::string("Certificate lists"), std::string("2026.12.1"),
        std::string("Update failed"), std::string("Updated"),
        std::string("Not checked"), std::string("no version")}) {
    EXPECT_TRUE(Shows(components, text)) << text;
  }
  std::vector<mojo::Message> sent =
      Sent(components, "halvex.components.mojom.PageHandler");
  // The size is asserted first, because the second message is read by index: the list request and
  // one update.
  ASSERT_EQ(2u, sent.size());
  EXPECT_EQ(0u, OrdinalOf(sent[0]));
  components::mojom::internal::PageHandler_UpdateComponent_Params update;
  std::string error;
  ASSERT_TRUE(mojo::internal::DecodeBody(sent[1], &update, &error)) << error;
  EXPECT_EQ("hostileid", update.id);

  const base::Value::Dict& zh = *results->FindDict("components-zh");
  EXPECT_TRUE(zh.FindList("errors")->empty()) << zh.DebugString();
  for (const char* text : {"组件", "已更新", "更新失败", "检查更新"}) {
    EXPECT_TRUE(Shows(zh, text)) << text;
  }
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The welcome page over its handler's state: the keys as key caps (a
// hostile key shown as text), the import offer, and the page's requests in
// the order the user makes them; in Chinese too.
TEST_F(InternalPagesBrowserTest, WelcomePageShowsTheKeysAndSendsItsRequests) {
  // The state comes from the real handler and is then varied twice. English shows a first run with
  // the import offer, Chinese a later one without the offer and with an additional key.
  welcome::mojom::StatePtr state;
  {
    // An empty receiver again, as the method is called directly. No idle run follows, so the
    // ASSERT on state requires the callback to run before GetState returns.
    WelcomePageHandler handler(contents_.get(), {});
    handler.GetState(base::BindLambdaForTesting(
        [&state](welcome::mojom::StatePtr got) { state = std::move(got); }));
  }
  ASSERT_TRUE(state);
  ASSERT_EQ(state->keys, (std::vector<std::string>{"⌘", "T"}));
  // Out of a card the state is no first show; the card's first page is.
  EXPECT_FALSE(state->first_show);
  // Each page needs a state of its own to alter and give away, while the pointer cannot be copied.
  // The fields are listed one by one, so a field added to State has to be added here as well.
  auto copy = [&state] {
    welcome::mojom::StatePtr copied = welcome::mojom::State::New();
    copied->keys = state->keys;
    copied->show_import = state->show_import;
    copied->first_show = state->first_show;
    return copied;
  };
  // Takes the state by value and moves it into the reply, so a caller cannot go on using it by
  // mistake.
  auto replies_with = [](welcome::mojom::StatePtr shown) {
    welcome::mojom::internal::PageHandler_GetState_ResponseParams reply;
    reply.state = std::move(shown);
    base::Value::Dict replies;
    replies.Set("0", ReplyHex(0, reply));
    base::Value::Dict all;
    all.Set("halvex.welcome.mojom.PageHandler", std::move(replies));
    return all;
  };

  base::Value::Dict english = PageCase("welcome", "welcome", "welcome");
  {
    welcome::mojom::StatePtr first = copy();
    first->first_show = true;
    english.Set("replies", replies_with(std::move(first)));
    base::Value::List clicks;
    // The clicks follow the user's way through the page. Their order decides the order of the
    // calls compared below, where the numbers 3, 1 and 2 are method ordinals and not positions.
    for (const char* selector : {"#import", "#start", "#finish"}) {
      clicks.Append(selector);
    }
    english.Set("clicks", std::move(clicks));
  }
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  base::Value::Dict chinese = PageCase("welcome", "welcome-zh", "welcome");
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  {
    welcome::mojom::StatePtr hostile = copy();
    // Appended as a third key after ⌘ and T, so markup is tried in the key caps as well. With
    // show_import off, the import button's label must be missing from the page.
    hostile->keys.push_back("<img src=x onerror=window.__injected=1>");
    hostile->show_import = false;
    chinese.Set("replies", replies_with(std::move(hostile)));
  }
  base::Value::List pages;
  pages.Append(std::move(english));
  pages.Append(std::move(chinese));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);

  const base::Value::Dict& shown = *results->FindDict("welcome");
  EXPECT_FALSE(shown.FindString("failure")) << *shown.FindString("failure");
  EXPECT_TRUE(shown.FindList("errors")->empty()) << shown.DebugString();
  EXPECT_EQ("en", *shown.FindString("lang"));
  for (const char* text :
       {"Welcome to Halvex", "⌘", "Import…", "Not Now", "Open a New Tab"}) {
    EXPECT_TRUE(Shows(shown, text)) << text;
  }
  // State first, then the import, the bar and the plain finish.
  std::vector<uint32_t> ordinals;
  for (mojo::Message& message :
       Sent(shown, "halvex.welcome.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 3, 1, 2}), ordinals);
  EXPECT_EQ(1u, Sent(shown, "halvex.welcome.mojom.PageHandlerFactory").size());

  const base::Value::Dict& zh = *results->FindDict("welcome-zh");
  EXPECT_FALSE(zh.FindString("failure")) << *zh.FindString("failure");
  EXPECT_TRUE(zh.FindList("errors")->empty()) << zh.DebugString();
  EXPECT_FALSE(zh.FindBool("injected").value_or(true));
  EXPECT_EQ("zh-CN", *zh.FindString("lang"));
  for (const char* text : {"欢迎使用 Halvex", "打开新标签页", "以后再说",
                           "<img src=x onerror=window.__injected=1>"}) {
    EXPECT_TRUE(Shows(zh, text)) << text;
  }
  // Without the offer there is nothing to import.
  EXPECT_FALSE(Shows(zh, "导入…"));
  // No clicks are given for this page, so fetching the state is all it may send.
  EXPECT_EQ(1u, Sent(zh, "halvex.welcome.mojom.PageHandler").size());
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The developer page over a scripted snapshot: a local site with a worker
// and stored data before a remote one with cookies and HSTS, a developer
// extension with its errors and another one; names with markup are shown
// as text, and the buttons send their commands with the site, port and
// scope they were drawn for.
TEST_F(InternalPagesBrowserTest, DeveloperPageShowsSitesExtensionsAndVersion) {
  namespace mojom = developer::mojom;
  // Used three times in the snapshot: as a database name, as an extension's name and inside the
  // command line row. One search for the text cannot tell these places apart, but the injected
  // check covers them all.
  const std::string kHostile = "<img src=x onerror=window.__injected=1>";
  auto snapshot = mojom::Snapshot::New();
  {
    auto local = mojom::Site::New();
    local->host = "localhost";
    local->is_local = true;
    auto origin = mojom::SiteOrigin::New();
    // The port is held apart from the host, and the clearing command at the end must bring both
    // back. The 2048 bytes below appear on the page as "2.0 KB", at 1024 bytes to the kilobyte.
    origin->port = 3000;
    origin->local_storage_bytes = 2048;
    origin->indexed_db_names = {kHostile};
    origin->indexed_db_bytes = 4096;
    auto worker = mojom::ServiceWorker::New();
    // Scope and script are joined into a single line, "/app/ → /sw.js", which is the text looked
    // for after the run.
    worker->scope = "/app/";
    worker->script = "/sw.js";
    worker->version_id = 3;
    worker->running = true;
    origin->service_workers.push_back(std::move(worker));
    origin->client_hints = {"sec-ch-ua-platform"};
    local->origins.push_back(std::move(origin));
    snapshot->sites.push_back(std::move(local));
    auto remote = mojom::Site::New();
    // A second site with no origins, just cookies and an HSTS expiry, so the page has to draw a
    // site that has no port or storage to list.
    remote->host = "news.example";
    remote->cookie_count = 4;
    remote->partitioned_cookie_count = 1;
    remote->hsts_expiry = 1.8e12;
    snapshot->sites.push_back(std::move(remote));
  }
  {
    auto extension = mojom::DeveloperExtension::New();
    extension->id = "abcdefghijklmnopabcdefghijklmnop";
    extension->name = kHostile;
    extension->version = "1.0";
    extension->path = "/Users/dev/ext";
    // The icons are data: URLs, which carry the picture in the address. The page thus loads them
    // without help, and the error list can be required to be empty, unlike in the extensions test.
    extension->icon_url = GURL(
        "data:image/"
        "png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
        "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    extension->enabled = true;
    auto error = mojom::ExtensionError::New();
    // Message, place and count are separate fields here. The page is expected to join the last two
    // into "js/bg.js:12 ×3".
    error->message = "Uncaught TypeError";
    error->location = "js/bg.js:12";
    error->occurrences = 3;
    extension->errors.push_back(std::move(error));
    snapshot->developer_extensions.push_back(std::move(extension));
    auto other = mojom::OtherExtension::New();
    other->id = "ponmlkjihgfedcbaponmlkjihgfedcba";
    other->name = "Managed helper";
    other->icon_url = GURL(
        "data:image/"
        "png;base64,"
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
        "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    // Stands for an extension the developer did not load. The page should say who installed it,
    // and the check looks for this very text.
    other->installed_by = "your administrator";
    snapshot->other_extensions.push_back(std::move(other));
  }
  snapshot->developer_mode = true;
  // The rows are labels and values the page prints as they come. The second value contains markup,
  // since a command line can hold any text.
  for (const auto& [label, value] :
       std::vector<std::pair<std::string, std::string>>{
           {"Browser", "Halvex 0.1.0 · Chromium 156.0.8078.114 (arm64)"},
           {"Command line", "halvex --enable-features=" + kHostile}}) {
    auto row = mojom::VersionRow::New();
    row->label = label;
    row->value = value;
    snapshot->version_rows.push_back(std::move(row));
  }
  snapshot->flags_count = 2;
  snapshot->components_count = 0;
  snapshot->credits_count = 40;
  snapshot->profile = mojom::Profile::New();
  snapshot->profile->key = "Default";
  snapshot->profile->name = "Default profile";

  base::Value::Dict page = PageCase("developer", "developer", "developer");
  {
    mojom::internal::PageHandler_GetSnapshot_ResponseParams reply;
    reply.snapshot = std::move(snapshot);
    base::Value::Dict replies;
    replies.Set("0", ReplyHex(0, reply));
    page.FindDict("replies")->Set("halvex.developer.mojom.PageHandler",
                                  std::move(replies));
    base::Value::List clicks;
    // Takes the first button of the worker's block. The call expected from it is checked below,
    // down to the site and port it was drawn for.
    clicks.Append(".worker button:nth-of-type(1)");
    page.Set("clicks", std::move(clicks));
  }
  base::Value::List pages;
  pages.Append(std::move(page));
  std::optional<base::Value::Dict> results = Run(std::move(pages));
  ASSERT_TRUE(results);
  const base::Value::Dict& result = *results->FindDict("developer");
  EXPECT_FALSE(result.FindString("failure")) << *result.FindString("failure");
  EXPECT_TRUE(result.FindList("errors")->empty()) << result.DebugString();
  EXPECT_FALSE(result.FindBool("injected").value_or(true));
  for (const std::string& text : std::vector<std::string>{
           kHostile, "localhost", "news.example", "/app/ → /sw.js",
           "Uncaught TypeError", "js/bg.js:12 ×3", "your administrator",
           "Halvex 0.1.0 · Chromium 156.0.8078.114 (arm64)", "Cookies: 4",
           "sec-ch-ua-platform", "2.0 KB"}) {
    EXPECT_TRUE(Shows(result, text)) << text;
  }
  // The local site comes first, as the snapshot has it.
  const std::string& shown = *result.FindString("text");
  // Both hosts were required in the loop above, so neither position is the value find gives for a
  // missing text and the comparison speaks of the real order.
  EXPECT_LT(shown.find("localhost"), shown.find("news.example"));
  // The snapshot, then the local storage of localhost:3000 cleared.
  std::vector<uint32_t> ordinals;
  for (mojo::Message& message :
       Sent(result, "halvex.developer.mojom.PageHandler")) {
    ordinals.push_back(OrdinalOf(message));
    // Ordinal 4 is ClearStorageType. Host, port and type are all compared, because a command that
    // lost one of them could clear the data of another origin or of another kind.
    if (OrdinalOf(message) == 4) {
      mojom::internal::PageHandler_ClearStorageType_Params params;
      std::string error;
      ASSERT_TRUE(mojo::internal::DecodeBody(message, &params, &error))
          << error;
      EXPECT_EQ(params.site, "localhost");
      EXPECT_EQ(params.port, 3000);
      EXPECT_EQ(params.type, mojom::StorageType::kLocalStorage);
    }
  }
  EXPECT_EQ((std::vector<uint32_t>{0, 4}), ordinals);
}

}  // namespace
}  // namespace halvex
