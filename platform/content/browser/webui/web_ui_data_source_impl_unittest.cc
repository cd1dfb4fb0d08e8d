/*
 * Fills a WebUIDataSource through its setters, asks for URLs and compares the answers. The fixture
 * registers two text resources, makes a context and adds a source for the host page. Serve sends a
 * URL through the static ServeRequest with that context, so the lookup of the host and of the path
 * are both exercised, and an empty optional means that nothing answered. The steps of a test share
 * one source, so their order matters.
 */
#include "content/public/browser/web_ui_data_source.h"

#include <string>

#include "base/functional/bind.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"

namespace content {
namespace {

constexpr int kIndexId = 9001;
constexpr int kScriptId = 9002;
// Not in kTestResources, so a path mapped to this id is known to the source but has no data behind
// it.
constexpr int kMissingId = 9999;

constexpr ui::ResourceBundle::DataResource kTestResources[] = {
    {kIndexId, "<!doctype html>index"},
    {kScriptId, "console.log(1);"},
};

class WebUIDataSourceTest : public testing::Test {
 protected:
  WebUIDataSourceTest() {
    ui::ResourceBundle::AddDataResources(kTestResources);
    source_ = WebUIDataSource::CreateAndAdd(&context_, "page");
  }

  std::optional<WebUIDataResponse> Serve(const std::string& url) {
    return WebUIDataSource::ServeRequest(&context_, GURL(url));
  }

  TestBrowserContext context_;
  WebUIDataSource* source_;
};

TEST_F(WebUIDataSourceTest, ServesResourcesByHostAndPath) {
  source_->AddResourcePath("index.html", kIndexId);
  source_->AddResourcePaths(std::vector<webui::ResourcePath>{
      {"app.js", kScriptId}, {"gone.js", kMissingId}});

  // The query and the fragment play no part in the lookup: this finds the entry index.html.
  auto page = Serve("chrome://page/index.html?x=1#y");
  ASSERT_TRUE(page);
  EXPECT_EQ("<!doctype html>index", page->data);
  EXPECT_EQ("text/html", page->mime_type);
  auto script = Serve("chrome://page/app.js");
  ASSERT_TRUE(script);
  EXPECT_EQ("text/javascript", script->mime_type);

  // No default resource: unknown paths and missing resources fail.
  EXPECT_FALSE(Serve("chrome://page/other"));
  EXPECT_FALSE(Serve("chrome://page/gone.js"));
  EXPECT_FALSE(Serve("chrome://nothing/index.html"));

  source_->SetDefaultResource(kIndexId);
  // Neither path was added, so both get resource 9001, with type text/html though neither path has
  // an extension.
  for (const char* url : {"chrome://page/", "chrome://page/deep/route"}) {
    auto fallback = Serve(url);
    ASSERT_TRUE(fallback) << url;
    EXPECT_EQ("<!doctype html>index", fallback->data);
    EXPECT_EQ("text/html", fallback->mime_type);
  }
}

TEST_F(WebUIDataSourceTest, StringsAreServedOnlyWhenAsked) {
  source_->AddString("title", std::string("Hi <b>"));
  source_->AddBoolean("on", true);
  source_->AddInteger("count", 3);
  EXPECT_FALSE(Serve("chrome://page/strings.js"));

  source_->UseStringsJs();
  auto strings = Serve("chrome://page/strings.js");
  ASSERT_TRUE(strings);
  EXPECT_EQ("text/javascript", strings->mime_type);
  EXPECT_EQ(
      "loadTimeData.data = {\"count\":3,\"on\":true,\"title\":\"Hi "
      "\\u003Cb>\"};\n",
      strings->data);
  auto module = Serve("chrome://page/strings.m.js");
  ASSERT_TRUE(module);
  EXPECT_NE(std::string::npos, module->data.find("import {loadTimeData}"));
}

TEST_F(WebUIDataSourceTest, PolicyDefaultsAndOverrides) {
  source_->AddResourcePath("index.html", kIndexId);
  // Copied into a string because the response is a temporary that dies at the end of the
  // statement.
  const std::string defaults =
      Serve("chrome://page/index.html")->content_security_policy;
  EXPECT_NE(std::string::npos, defaults.find("object-src 'none';"));
  EXPECT_NE(std::string::npos,
            defaults.find("script-src chrome://resources 'self';"));

  source_->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kScriptSrc, "script-src 'self';");
  const std::string changed =
      Serve("chrome://page/index.html")->content_security_policy;
  EXPECT_NE(std::string::npos, changed.find("script-src 'self';"));
  // Shows that the override took the place of the default script-src instead of being added to it.
  EXPECT_EQ(std::string::npos, changed.find("chrome://resources"));
}

TEST_F(WebUIDataSourceTest, RequestFilterComesFirst) {
  // The same path is also mapped to the index resource, so the JSON body below can only come from
  // the filter.
  source_->AddResourcePath("data.json", kIndexId);
  source_->SetRequestFilter(
      base::BindRepeating(
          [](const std::string& path) { return path == "data.json"; }),
      base::BindRepeating([](const std::string& path,
                             WebUIDataSource::GotDataCallback callback) {
        std::move(callback).Run("{\"answer\":42}");
      }));
  auto data = Serve("chrome://page/data.json");
  ASSERT_TRUE(data);
  EXPECT_EQ("{\"answer\":42}", data->data);
  EXPECT_EQ("application/json", data->mime_type);
}

TEST_F(WebUIDataSourceTest, ANewSourceReplacesTheOldOneOfItsName) {
  source_->AddResourcePath("index.html", kIndexId);
  WebUIDataSource* again = WebUIDataSource::CreateAndAdd(&context_, "page");
  EXPECT_EQ(again, WebUIDataSource::Get(&context_, "page"));
  // The path was added to the first source; the new one starts without it.
  EXPECT_FALSE(Serve("chrome://page/index.html"));
  // Each context has its own sources.
  TestBrowserContext other;
  EXPECT_EQ(nullptr, WebUIDataSource::Get(&other, "page"));
}

}  // namespace
}  // namespace content
