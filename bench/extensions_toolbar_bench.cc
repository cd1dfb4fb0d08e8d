// The extensions container's records with 100 extensions: the whole
// extensions menu, every item of it, and the pinned buttons of a pane bar
// (ten of them pinned, a badge on every third), per build.
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/sessions/content/session_tab_helper.h"
#include "extensions/browser/extension_action.h"
#include "extensions/browser/extension_action_manager.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/permissions_manager.h"
#include "extensions/test/test_extension_dir.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_extensions_window.h"
#include "url/gurl.h"

namespace {

constexpr int kExtensions = 100;
constexpr int kPinned = 10;

// Builds one window and tab with 100 loaded extensions, then a toolbar over them. The two fakes
// are declared ahead of env, so they exist before the browser is created and are destroyed after
// it.
struct ToolbarFixture {
  ToolbarFixture() {
    CHECK(temp.CreateUniqueTempDir());
    env = std::make_unique<TestBrowserEnvironment>(
        temp.GetPath().Append("Default"));
    Browser* browser = env->CreateBrowser();
    halvex::FakeShellBrowserWindow* adapter =
        halvex::FakeShellWindowFactory::AdapterOf(browser);
    adapter->set_extensions_window(&window);
    window.set_active_adapter(adapter);
    content::WebContents* tab =
        env->AddTab(browser, GURL("https://news.example.com/today"));
    const int tab_id = sessions::SessionTabHelper::IdForTab(tab).id();
    Profile* profile = env->profile();
    for (int i = 0; i < kExtensions; ++i) {
      dirs.push_back(std::make_unique<extensions::TestExtensionDir>());
      // Names in no particular order, a third of them asking for the site.
      const std::string name = "Extension " + std::to_string((i * 37) % 101);
      // The remainders i * 37 % 101 do not repeat for i below 101, so the 100 names are distinct.
      // The host pattern covers the site of the open tab.
      dirs.back()->WriteManifest(
          R"({"manifest_version": 3, "name": ")" + name +
          R"(", "version": "1", "action": {"default_title": "Title"},
             "host_permissions": ["https://*.example.com/*"]})");
      std::string error;
      scoped_refptr<const extensions::Extension> extension = dirs.back()->Load(
          &error, extensions::mojom::ManifestLocation::kInternal);
      CHECK(extension) << error;
      extensions::ExtensionRegistrar::Get(profile)->AddExtension(extension);
      // i = 0, 3, ..., 99 gives 34 extensions, each with its site access withheld and a badge on
      // the tab. The manifest's action entry is why there is an action to put the badge on.
      if (i % 3 == 0) {
        extensions::PermissionsManager::Get(profile)
            ->SetWithholdHostPermissions(extension->id(), true);
        extensions::ExtensionActionManager::Get(profile)
            ->GetExtensionAction(*extension)
            ->SetBadgeText(tab_id, std::to_string(i));
      }
      ids.push_back(extension->id());
    }
    toolbar = std::make_unique<halvex::ShellExtensionsToolbar>(adapter);
    for (int i = 0; i < kPinned; ++i) {
      // Indices 0, 7, ..., 63, spread over the load order. Four of them, 0, 21, 42 and 63, are
      // also multiples of 3 and so carry a badge. The largest index, (kPinned - 1) * 7, has to
      // stay below kExtensions.
      toolbar->PinExtension(ids[i * 7]);
    }
    // The icons load once; builds after that read the cached images.
    toolbar->GetExtensionsMenu();
    toolbar->GetExtensionItems(true);
    // The two results above are dropped; this run lets the loads they started finish before the
    // first measurement.
    env->task_environment().RunUntilIdle();
  }

  ~ToolbarFixture() {
    toolbar.reset();
    env->task_environment().RunUntilIdle();
    env.reset();
  }

  base::ScopedTempDir temp;
  halvex::FakeShellWindowFactory adapters;
  halvex::FakeShellExtensionsWindow window;
  std::unique_ptr<TestBrowserEnvironment> env;
  std::vector<std::unique_ptr<extensions::TestExtensionDir>> dirs;
  std::vector<std::string> ids;
  std::unique_ptr<halvex::ShellExtensionsToolbar> toolbar;
};

// One fixture serves the menu run and the two item runs. It is fetched before the loop, so loading
// 100 extensions is not timed.
ToolbarFixture& Fixture() {
  static ToolbarFixture* fixture = new ToolbarFixture();
  return *fixture;
}

void BM_GetExtensionsMenu(benchmark::State& state) {
  ToolbarFixture& fixture = Fixture();
  for (auto _ : state) {
    // The menu is returned as a value, so a turn pays for building it and for freeing it.
    halvex::ShellExtensionsMenu menu = fixture.toolbar->GetExtensionsMenu();
    CHECK_EQ(menu.items.size(), static_cast<size_t>(kExtensions));
    benchmark::DoNotOptimize(menu);
  }
  state.counters["extensions"] = kExtensions;
}
BENCHMARK(BM_GetExtensionsMenu)->Unit(benchmark::kMicrosecond);

void BM_GetExtensionItems(benchmark::State& state) {
  ToolbarFixture& fixture = Fixture();
  const bool pinned_only = state.range(0) != 0;
  for (auto _ : state) {
    std::vector<halvex::ShellExtensionItem> items =
        fixture.toolbar->GetExtensionItems(pinned_only);
    // Expects 10 items with pinned_only and 100 without, so a run over the wrong set stops instead
    // of reporting a misleading time.
    CHECK_EQ(items.size(),
             static_cast<size_t>(pinned_only ? kPinned : kExtensions));
    benchmark::DoNotOptimize(items);
  }
  // The number loaded, 100 in both runs, even where 10 items come back.
  state.counters["extensions"] = kExtensions;
}
BENCHMARK(BM_GetExtensionItems)
    ->ArgName("pinned_only")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
