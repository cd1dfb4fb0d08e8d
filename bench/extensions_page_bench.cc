// The extensions page's handler over 50 extensions with 20 permissions and
// 10 commands each: a whole snapshot, the pushes of one burst of
// notifications, the conflict walk of a new shortcut and the parsing of a
// typed site. (The toolbar's menu over extensions is in
// extensions_toolbar_bench.cc: its header and the page's interface
// namespace cannot share one file.)
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/command_line.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/test_browser_environment.h"
#include "chrome/test/base/testing_browser_process.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/test/test_extension_dir.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/extensions/extensions_page_handler.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace {

namespace mojom = halvex::extensions::mojom;

constexpr int kExtensions = 50;
constexpr int kPermissions = 20;
constexpr int kCommands = 10;

constexpr const char* kApiNames[] = {"bookmarks",
                                     "debugger",
                                     "declarativeWebRequest",
                                     "history",
                                     "nativeMessaging",
                                     "sessions",
                                     "tabs",
                                     "topSites",
                                     "webRequest",
                                     "storage",
                                     "alarms",
                                     "cookies",
                                     "downloads",
                                     "idle",
                                     "contextMenus",
                                     "notifications",
                                     "scripting",
                                     "activeTab",
                                     "clipboardRead",
                                     "clipboardWrite"};
// Nothing else reads kPermissions; the assert ties it to the array that the manifests are built
// from.
static_assert(std::size(kApiNames) == kPermissions);

// Receives the handler's pushes through the fixture's pipe and keeps their number. The count runs
// on across benchmarks, so a reader takes the difference of two readings.
class CountingPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override { ++pushes; }
  int pushes = 0;
};

// Builds the manifest of extension i as JSON text. The name's number is i * 37 mod 101, which
// gives 0, 37, 74, 10 for the first four: distinct for 50 extensions, and not in load order.
std::string ManifestOf(int i) {
  std::string permissions;
  for (const char* name : kApiNames) {
    permissions +=
        std::string(permissions.empty() ? "" : ",") + "\"" + name + "\"";
  }
  std::string commands;
  for (int c = 0; c < kCommands; ++c) {
    // Commands 0 and 1 suggest a key, the rest have none. The digit is (i * 2 + c) % 10: extension
    // 0 asks for 0 and 1, extension 4 for 8 and 9, extension 5 for 0 and 1 again, so ten
    // extensions suggest each digit.
    commands += std::string(c ? "," : "") + "\"command-" + std::to_string(c) +
                "\": {\"description\": \"Command " + std::to_string(c) + "\"" +
                (c < 2 ? ", \"suggested_key\": {\"default\": \"Ctrl+Shift+" +
                             std::to_string((i * 2 + c) % 10) + "\"}"
                       : "") +
                "}";
  }
  return R"({"manifest_version": 3, "version": "1", "name": "Extension )" +
         std::to_string((i * 37) % 101) +
         R"(", "action": {}, "permissions": [)" + permissions +
         R"(], "host_permissions": ["https://*.example.com/*"], "commands": {)" +
         commands + "}}";
}

// The state the page benchmarks share: a profile with the loaded extensions, one tab, the library,
// and the handler joined to a counting page. The handler is built last because it is given the
// profile and the tab.
struct PageFixture {
  PageFixture() {
    // The handler asks the command line for the listing switches.
    if (!base::CommandLine::InitializedForCurrentProcess()) {
      // BENCHMARK_MAIN does not set up base's command line, so it is done here, with no arguments.
      base::CommandLine::Init(0, nullptr);
    }
    CHECK(temp.CreateUniqueTempDir());
    // The snapshot's profile block reads the profile list and the library.
    TestingBrowserProcess::CreateInstance();
    TestingBrowserProcess::GetGlobal()->SetProfileManager(
        std::make_unique<ProfileManager>(temp.GetPath()));
    env = std::make_unique<TestBrowserEnvironment>(
        temp.GetPath().Append("Default"));
    library = halvex::LibraryModel::CreateForTesting(temp.GetPath());
    halvex::LibraryModel::SetForTesting(library.get());
    Browser* browser = env->CreateBrowser();
    content::WebContents* tab =
        env->AddTab(browser, GURL("https://news.example.com/today"));
    Profile* profile = env->profile();
    for (int i = 0; i < kExtensions; ++i) {
      // The directory objects stay in the fixture because each deletes its folder, with the
      // extension's files, when it is destroyed.
      dirs.push_back(std::make_unique<extensions::TestExtensionDir>());
      dirs.back()->WriteManifest(ManifestOf(i));
      std::string error;
      scoped_refptr<const extensions::Extension> extension = dirs.back()->Load(
          &error, extensions::mojom::ManifestLocation::kInternal);
      CHECK(extension) << error;
      extensions::ExtensionRegistrar::Get(profile)->AddExtension(extension);
      ids.push_back(extension->id());
    }
    handler = std::make_unique<halvex::ExtensionsPageHandler>(
        profile, tab, page_receiver.BindNewPipeAndPassRemote(),
        remote.BindNewPipeAndPassReceiver());
    // Runs what loading and connecting have queued, so that it does not land in the first measured
    // turn.
    env->task_environment().RunUntilIdle();
  }

  ~PageFixture() {
    handler.reset();
    env->task_environment().RunUntilIdle();
    env.reset();
  }

  base::ScopedTempDir temp;
  std::unique_ptr<halvex::LibraryModel> library;
  std::unique_ptr<TestBrowserEnvironment> env;
  std::vector<std::unique_ptr<extensions::TestExtensionDir>> dirs;
  std::vector<std::string> ids;
  CountingPage page;
  // Holds a pointer to page, so it is declared after it: members are destroyed in reverse order
  // and the receiver must go first.
  mojo::Receiver<mojom::Page> page_receiver{&page};
  mojo::Remote<mojom::PageHandler> remote;
  std::unique_ptr<halvex::ExtensionsPageHandler> handler;
};

// Built on the first call and then shared, since the library may call a benchmark function several
// times to settle on an iteration count. Callers fetch it before their loop, which keeps the
// loading out of the time.
PageFixture& Fixture() {
  static PageFixture* fixture = new PageFixture();
  return *fixture;
}

void BM_BuildSnapshot(benchmark::State& state) {
  PageFixture& fixture = Fixture();
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    // Called directly, not over the pipe, so no message is encoded. Freeing the snapshot at the
    // end of the turn is in the time, but not in the allocation count.
    mojom::SnapshotPtr snapshot = fixture.handler->BuildSnapshot();
    allocations += halvex_bench::AllocationCount() - before;
    CHECK_EQ(snapshot->extensions.size(), static_cast<size_t>(kExtensions));
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["extensions"] = kExtensions;
  // The sum is divided by the iterations: 900 allocations in 3 turns are reported as 300.
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildSnapshot)->Unit(benchmark::kMicrosecond);

// 100 notifications in one turn, then the pushes they cause.
void BM_PushesPerUpdateBurst(benchmark::State& state) {
  PageFixture& fixture = Fixture();
  extensions::ExtensionPrefs* prefs =
      extensions::ExtensionPrefs::Get(fixture.env->profile());
  int pushes = 0;
  for (auto _ : state) {
    const int before = fixture.page.pushes;
    for (int i = 0; i < 100; ++i) {
      prefs->SetAllowFileAccess(fixture.ids[i % kExtensions], i % 2 == 0);
    }
    // Pushes travel over a pipe and arrive when the loop runs. Without this the count would miss
    // them and they would spill into the next turn.
    fixture.env->task_environment().RunUntilIdle();
    pushes += fixture.page.pushes - before;
  }
  state.counters["pushes_per_burst"] = benchmark::Counter(
      static_cast<double>(pushes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PushesPerUpdateBurst)->Unit(benchmark::kMicrosecond);

// A shortcut the suggested keys already use: the walk goes through the
// shown extensions in page order until the first command that holds it,
// and nothing is stored.
void BM_SetCommandKeyConflictWalk(benchmark::State& state) {
  PageFixture& fixture = Fixture();
  for (auto _ : state) {
    auto key = mojom::Shortcut::New();
    // Control, shift and 1 match the Ctrl+Shift+1 that ManifestOf suggests for command 1 of
    // extension 0.
    key->key = "1";
    key->control = true;
    key->shift = true;
    std::string reply;
    // The asking extension is the last one loaded, i = 49. Its own suggested digits are 8 and 9,
    // so the conflict is with another extension.
    fixture.handler->SetCommandKey(
        fixture.ids.back(), 2, std::move(key),
        base::BindOnce([](std::string* out,
                          std::string error) { *out = std::move(error); },
                       &reply));
    // The callback writes through a pointer to a local string, so it has to run before
    // SetCommandKey returns. An empty reply means that it did not, or that it reported no error.
    CHECK(!reply.empty());
    benchmark::DoNotOptimize(reply);
  }
  state.counters["commands"] = kExtensions * (kCommands + 1);
}
BENCHMARK(BM_SetCommandKeyConflictWalk)->Unit(benchmark::kMicrosecond);

void BM_HostPatternFromText(benchmark::State& state) {
  for (auto _ : state) {
    // The text combines spaces at both ends, capitals in scheme and host, a path and a query. No
    // fixture is used, so run alone this starts without loading extensions.
    std::optional<extensions::URLPattern> pattern =
        halvex::HostPatternFromText(" HTTPS://Docs.Example.COM/path?q=1 ");
    CHECK(pattern);
    benchmark::DoNotOptimize(pattern);
  }
}
BENCHMARK(BM_HostPatternFromText)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
