// The two records rebuilt on every change of a window's pages: the notices
// of 50 tabs with 3 infobars each (the same three on every tab, so every
// build merges them pairwise), and the site information panel of a page
// with 60 permission rows and 20 devices. Figure: microseconds per build
// (us_per_build).

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/test/base/testing_profile.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "components/page_info/page_info_ui.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_notices.h"
#include "halvex/browser/window/shell_site_info_model.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {
namespace {

// Times how long two models take to build their records, with a pair of clock reads around each
// build. One World, made in main and reached through g_world, serves every run; its task
// environment is declared first, so it exists before the profile and outlives it. Each run opens a
// browser, fills a model, checks the size of every record and closes the browser again, since the
// library may call a benchmark function several times to settle on an iteration count.
struct World {
  base::test::TaskEnvironment task_environment;
  TestingProfile profile;
  FakeShellWindowFactory shell_windows;
};

// Null except while main runs the benchmarks, which dereference it without a check.
World* g_world = nullptr;

class BenchInfoBar : public ConfirmInfoBarDelegate {
 public:
  // The identifier is a parameter so that one class can supply different infobars, and equal ones
  // on several tabs.
  BenchInfoBar(int identifier, std::u16string message)
      : identifier_(identifier), message_(std::move(message)) {}
  InfoBarIdentifier GetIdentifier() const override {
    return static_cast<InfoBarIdentifier>(identifier_);
  }
  std::u16string GetMessageText() const override { return message_; }

 private:
  const int identifier_;
  const std::u16string message_;
};

// Call it after the loop, when the iteration count is final: 1000 builds totalling 50 ms report
// 50. The library's own time column also covers the checks and clock reads around each build.
void ReportBuildTime(benchmark::State& state,
                     std::chrono::steady_clock::duration total) {
  state.counters["us_per_build"] =
      std::chrono::duration<double, std::micro>(total).count() /
      static_cast<double>(state.iterations());
}

void BM_GetNotices(benchmark::State& state) {
  constexpr int kTabs = 50;
  Browser* browser = Browser::Create(
      Browser::CreateParams(&g_world->profile, /*user_gesture=*/true));
  browser->window()->Show();
  std::vector<content::WebContents*> tabs;
  for (int i = 0; i < kTabs; ++i) {
    content::WebContents* tab = chrome::AddTabAt(
        browser, GURL("https://t" + base::NumberToString(i) + ".test/"), -1,
        /*foreground=*/false);
    // Creates the manager if the tab has none yet; without one, FromWebContents would return null.
    infobars::ContentInfoBarManager::CreateForWebContents(tab);
    auto* manager = infobars::ContentInfoBarManager::FromWebContents(tab);
    // Identifier and text depend only on `id`, so the 50 tabs hold equal sets: 150 infobars that
    // must come out as 3 notices.
    for (int id : {15, 73, 96}) {
      manager->AddInfoBar(
          std::make_unique<infobars::InfoBar>(std::make_unique<BenchInfoBar>(
              id, u"Notice " + base::NumberToString16(id))));
    }
    tabs.push_back(tab);
  }
  // The first callback keeps a pointer to the local list and returns a copy on each call. `tabs`
  // is declared before the model and so outlives it.
  ShellNoticesModel model(
      base::BindRepeating(
          [](std::vector<content::WebContents*>* tabs) { return *tabs; },
          &tabs),
      base::DoNothing());
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<ShellNotice> notices = model.GetNotices();
    // The clock is read before the check, and the notices are destroyed at the end of the
    // iteration, so neither adds to the total.
    total += std::chrono::steady_clock::now() - start;
    CHECK_EQ(3u, notices.size());
    benchmark::DoNotOptimize(notices);
  }
  ReportBuildTime(state, total);
  chrome::CloseAllBrowsers();
  // Runs what the closing posted, so that it does not spill into the next run on the same World.
  g_world->task_environment.RunUntilIdle();
}
BENCHMARK(BM_GetNotices)->Unit(benchmark::kMicrosecond);

void BM_GetSiteInfo(benchmark::State& state) {
  constexpr int kPermissions = 60;
  constexpr int kDevices = 20;
  Browser* browser = Browser::Create(
      Browser::CreateParams(&g_world->profile, /*user_gesture=*/true));
  browser->window()->Show();
  content::WebContents* tab =
      chrome::AddTabAt(browser, GURL("https://a.test/"), -1, true);
  ShellSiteInfoModel model(tab, base::DoNothing(), base::DoNothing());
  constexpr ContentSettingsType kTypes[] = {
      ContentSettingsType::GEOLOCATION, ContentSettingsType::MEDIASTREAM_CAMERA,
      ContentSettingsType::MEDIASTREAM_MIC, ContentSettingsType::NOTIFICATIONS,
      ContentSettingsType::STORAGE_ACCESS};
  PageInfoUI::PermissionInfoList permissions;
  // Five types against two alternating settings give each type 12 rows, 6 allowed and 6 blocked.
  // Every row has its own origin: row 7 is an allowed microphone for e7.test.
  for (int i = 0; i < kPermissions; ++i) {
    PageInfoUI::PermissionInfo permission;
    permission.type = kTypes[i % std::size(kTypes)];
    permission.setting = i % 2 ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK;
    permission.requesting_origin = url::Origin::Create(
        GURL("https://e" + base::NumberToString(i) + ".test/"));
    permissions.push_back(permission);
  }
  // The devices share one chooser kind and one site, so only their names tell them apart.
  PageInfoUI::ChosenObjectInfoList devices;
  for (int i = 0; i < kDevices; ++i) {
    base::Value::Dict value;
    value.Set("name", "Device " + base::NumberToString(i));
    devices.push_back(std::make_unique<PageInfoUI::ChosenObjectInfo>(
        PageInfoUI::GetChooserUIInfos().front(),
        url::Origin::Create(GURL("https://a.test/")), std::move(value),
        SettingSource::kUser, u"Device"));
  }
  // Set once before the loop; each GetSiteInfo call then builds from what the model holds. The
  // device list has to be moved, because its unique_ptr entries cannot be copied.
  model.SetPermissionInfo(permissions, std::move(devices));
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ShellSiteInfo info = model.GetSiteInfo();
    total += std::chrono::steady_clock::now() - start;
    // Permissions and devices share the second section: 60 + 20 = 80 rows.
    CHECK_EQ(size_t{kPermissions + kDevices}, info.sections[1].rows.size());
    benchmark::DoNotOptimize(info);
  }
  ReportBuildTime(state, total);
  chrome::CloseAllBrowsers();
  g_world->task_environment.RunUntilIdle();
}
BENCHMARK(BM_GetSiteInfo)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

// Written out instead of using BENCHMARK_MAIN because the World must exist before the first
// benchmark runs and last until the final one is done. The pointer is cleared before `world` is
// destroyed on return.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  halvex::World world;
  halvex::g_world = &world;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  halvex::g_world = nullptr;
  return 0;
}
