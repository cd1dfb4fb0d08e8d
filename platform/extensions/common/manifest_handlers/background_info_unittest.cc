/*
 * Checks the background lookups against extensions created from short JSON manifests. Each row of
 * a table pairs a "background" value with the page path and worker script expected from it, and
 * gets an extension of its own.
 */
#include "extensions/common/manifest_handlers/background_info.h"

#include <string>

#include "base/json/json_reader.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

// `background_json` is spliced in as it stands, so it must be valid JSON of any type; an empty
// string leaves the key out.
scoped_refptr<Extension> Make(const std::string& background_json) {
  std::string json = R"({"name": "E", "version": "1", "manifest_version": 3)";
  if (!background_json.empty()) {
    json += R"(, "background": )" + background_json;
  }
  json += "}";
  std::optional<base::Value> manifest = base::JSONReader::Read(json);
  std::string error;
  scoped_refptr<Extension> extension = Extension::Create(
      base::FilePath("/ext"), mojom::ManifestLocation::kUnpacked,
      manifest->GetDict(), Extension::NO_FLAGS, &error);
  EXPECT_TRUE(extension) << error;
  return extension;
}

TEST(BackgroundInfoTest, ReadsWhatRunsInTheBackground) {
  struct Case {
    const char* background;
    const char* page;  // path of the page's URL, "" for none
    const char* worker;
  } cases[] = {
      {"", "", ""},
      {R"({"page": "bg.html"})", "/bg.html", ""},
      {R"({"scripts": ["a.js"]})", "/_generated_background_page.html", ""},
      {R"({"scripts": []})", "", ""},
      {R"({"service_worker": "sw.js"})", "", "sw.js"},
      {R"({"service_worker": 3, "page": 4})", "", ""},
      {R"("bg.html")", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    scoped_refptr<Extension> extension = Make(c.background);
    ASSERT_TRUE(extension);
    const GURL page = BackgroundInfo::GetBackgroundURL(extension.get());
    // An invalid URL is turned into "" so that one comparison covers both a path and no page.
    EXPECT_EQ(page.is_valid() ? page.path() : "", c.page);
    // The first character is nul only for "", so this expects true just in rows that name a page.
    EXPECT_EQ(BackgroundInfo::HasBackgroundPage(extension.get()), *c.page != 0);
    EXPECT_EQ(BackgroundInfo::GetBackgroundServiceWorkerScript(extension.get()),
              c.worker);
  }
}

}  // namespace
}  // namespace extensions
