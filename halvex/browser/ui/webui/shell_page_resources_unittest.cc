// The page files in the resource table: each page's files take consecutive
// ids in the order its data source lists them, its generated scripts
// included.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/grit/halvex_resources.h"

namespace halvex {
namespace {

TEST(ShellPageResourcesTest, PageFilesTakeConsecutiveIdsInOrder) {
  const struct {
    const char* folder;
    const char* module;
  } kPages[] = {
      {"settings", "settings"},     {"sites", "sites"},
      {"developer", "developer"},   {"flags", "flags"},
      {"components", "components"}, {"import", "import_data"},
      {"welcome", "welcome"},
  };
  std::map<std::string, int> ids;
  for (const webui::ResourcePath& path : GetHalvexResourcePaths()) {
    ids[path.path] = path.id;
  }
  for (const auto& page : kPages) {
    SCOPED_TRACE(page.folder);
    const std::string prefix = std::string(page.folder) + "/";
    const std::string order[] = {
        prefix + "index.css",
        prefix + "index.html",
        prefix + "index.js",
        prefix + page.module + "_bindings.js",
        prefix + page.module + ".mojom-webui.js",
    };
    // The generated scripts are always there; the front end may not be yet.
    ASSERT_TRUE(ids.count(order[3]));
    ASSERT_TRUE(ids.count(order[4]));
    int previous = -1;
    for (const std::string& file : order) {
      if (!ids.count(file)) {
        continue;
      }
      if (previous != -1) {
        EXPECT_EQ(previous + 1, ids[file]) << file;
      }
      previous = ids[file];
    }
  }
}

// The settings page's five files hold their fixed ids, 58330 to 58334, in
// the order its data source lists them; the other pages keep theirs.
TEST(ShellPageResourcesTest, SettingsFilesHoldTheirFixedIds) {
  EXPECT_EQ(58330, IDR_HALVEX_SETTINGS_INDEX_CSS);
  EXPECT_EQ(58331, IDR_HALVEX_SETTINGS_INDEX_HTML);
  EXPECT_EQ(58332, IDR_HALVEX_SETTINGS_INDEX_JS);
  EXPECT_EQ(58333, IDR_HALVEX_SETTINGS_SETTINGS_BINDINGS_JS);
  EXPECT_EQ(58334, IDR_HALVEX_SETTINGS_SETTINGS_MOJOM_WEBUI_JS);
  std::map<int, std::string> paths;
  for (const webui::ResourcePath& path : GetHalvexResourcePaths()) {
    EXPECT_TRUE(paths.emplace(path.id, path.path).second)
        << path.path << " shares id " << path.id;
  }
  EXPECT_EQ("settings/index.html", paths[58331]);
}

}  // namespace
}  // namespace halvex
