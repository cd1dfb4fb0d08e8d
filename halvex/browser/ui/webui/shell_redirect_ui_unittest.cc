/*
 * Checks the redirects at two levels. The first test calls the response functions directly with a
 * table of hosts and paths. The second registers the real configs, creates frames on the
 * redirecting hosts and asks the data sources for their answers, once with the one-window feature
 * on and once with it off.
 */
#include "halvex/browser/ui/webui/shell_redirect_ui.h"

#include <optional>
#include <string>

#include "base/test/task_environment.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/ui/webui/shell_webui_registration.h"

namespace halvex {
namespace {

// The expected texts are spelled out again here because the originals are private to the
// implementation; a change to either copy alone fails the tests.
constexpr char kBookmarksDocument[] =
    "<!doctype html><meta charset=utf-8><script src=/go.js></script>";
constexpr char kFootprintsDocument[] =
    "<!doctype html><meta charset=utf-8><script src=go.js></script>";
constexpr char kToFavorites[] = "location.replace('chrome://favorites/');";
constexpr char kToFootprints[] = "location.replace('chrome://footprints/');";
constexpr char kToDownloads[] =
    "location.replace('chrome://footprints/?filter=dl');";

TEST(ShellRedirectTest, EachPathGetsTheDocumentOrTheScript) {
  // The rows show where the hosts differ: "go.jsx" on bookmarks gets the document, since only the
  // exact name counts there, while "go.js.map" on history gets the script. "go.js/a" gets the
  // document because its last segment is "a".
  const struct {
    const char* host;
    const char* path;
    const char* answer;
  } kCases[] = {
      {"bookmarks", "", kBookmarksDocument},
      {"bookmarks", "index.html", kBookmarksDocument},
      {"bookmarks", "go.js", kToFavorites},
      {"bookmarks", "go.jsx", kBookmarksDocument},
      {"bookmarks", "a/b", kBookmarksDocument},
      {"history", "", kFootprintsDocument},
      {"history", "go.js", kToFootprints},
      {"history", "go.js.map", kToFootprints},
      {"history", "index.html", kFootprintsDocument},
      {"history", "go.j", kFootprintsDocument},
      // Below a nested path the document asks for a/go.js: still the
      // script, so the tab does not stay on a blank document.
      {"history", "a/go.js", kToFootprints},
      {"history", "a/b/go.js", kToFootprints},
      {"history", "a/b", kFootprintsDocument},
      {"history", "go.js/a", kFootprintsDocument},
      {"downloads", "go.js", kToDownloads},
      {"downloads", "x/go.js", kToDownloads},
      {"downloads", "", kFootprintsDocument},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.host) + "/" + c.path);
    // Only the bookmarks function takes no host; the other needs it to tell downloads from
    // history.
    const std::string answer = std::string(c.host) == "bookmarks"
                                   ? BookmarksRedirectResponse(c.path)
                                   : FootprintsRedirectResponse(c.host, c.path);
    EXPECT_EQ(c.answer, answer);
  }
}

// The registered controllers serve those answers from their hosts' data
// sources, and only with the one-window feature on.
TEST(ShellRedirectTest, TheHostsServeTheRedirects) {
  base::test::TaskEnvironment env;
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    // The feature state has to be set before registration, which reads it to decide whether the
    // redirect configs are added at all.
    ScopedOneWindowState state(on);
    // The config map is a process-wide singleton, so it is emptied before registering; configs
    // left in it would collide with the ones added next.
    content::WebUIConfigMap::GetInstance().ClearForTesting();
    RegisterWebUIConfigs();
    content::TestBrowserContext context;
    std::unique_ptr<content::WebContents> contents =
        content::WebContents::Create(
            content::WebContents::CreateParams(&context));
    for (const char* host : {"bookmarks", "history", "downloads"}) {
      // The nested path "/a/b" shows that the config is chosen by host, whatever the path.
      content::RenderFrameHostImpl frame(
          contents.get(), GURL(std::string("chrome://") + host + "/a/b"), true);
      EXPECT_EQ(on, frame.GetWebUI() != nullptr) << host;
    }
    if (on) {
      // The frames are gone by now, but the sources their controllers added belong to the browser
      // context and still answer. The nested script path exercises the last-segment rule through
      // the whole chain.
      std::optional<content::WebUIDataResponse> script =
          content::WebUIDataSource::ServeRequest(
              &context, GURL("chrome://history/a/go.js"));
      ASSERT_TRUE(script);
      EXPECT_EQ(kToFootprints, script->data);
      EXPECT_EQ("text/javascript", script->mime_type);
      std::optional<content::WebUIDataResponse> document =
          content::WebUIDataSource::ServeRequest(&context,
                                                 GURL("chrome://bookmarks/"));
      ASSERT_TRUE(document);
      EXPECT_EQ(kBookmarksDocument, document->data);
      EXPECT_EQ("text/html", document->mime_type);
    }
    // The contents go first, while the context they were created with still exists; the map is
    // then emptied so that the next round and later tests start without these configs.
    contents.reset();
    content::WebUIConfigMap::GetInstance().ClearForTesting();
  }
}

}  // namespace
}  // namespace halvex
