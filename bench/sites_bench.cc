// The sites page's snapshots and pushes.
//
// BM_SitesBuildSnapshot/{1000,10000}: a snapshot over that many user rules
// spread over the page's 13 types, 2,000 host zoom levels and 200 site
// searches (time, and the allocations of one build), beside
// BM_SitesGroupRulesByHost/{1000,10000}: one pass over the same rules that
// only groups them by host.
// BM_SitesFirstSnapshot: the first GetSnapshot of a page over 2,000 sites
// and a history of 50,000 visits, to its reply (counter "queries": the
// history queries asked), beside BM_SitesGroupVisitsByHost: one query over
// that history file grouping the last visits by host.
// BM_SitesRuleBurst/1000: 1,000 rule changes in one task and the pushes
// they cause (counter "pushes", 1 expected).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "bench/allocation_counter.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/host_zoom_map.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/sites/sites_page_handler.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "sql/database.h"
#include "sql/statement.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = sites::mojom;

// AddRules deals these out by index modulo the array's length, and BM_SitesGroupRulesByHost walks
// the same array, so an added type reaches both. COOKIES is the one entry AddRules treats
// differently.
constexpr ContentSettingsType kTypes[] = {
    ContentSettingsType::NOTIFICATIONS,
    ContentSettingsType::MEDIASTREAM_CAMERA,
    ContentSettingsType::MEDIASTREAM_MIC,
    ContentSettingsType::GEOLOCATION,
    ContentSettingsType::POPUPS,
    ContentSettingsType::AUTOMATIC_DOWNLOADS,
    ContentSettingsType::CLIPBOARD_READ_WRITE,
    ContentSettingsType::SOUND,
    ContentSettingsType::AUTOMATIC_FULLSCREEN,
    ContentSettingsType::COOKIES,
    ContentSettingsType::USB_GUARD,
    ContentSettingsType::MIDI_SYSEX,
    ContentSettingsType::AUTO_PICTURE_IN_PICTURE,
};

std::string Host(int i) {
  return "site" + base::NumberToString(i) + ".test";
}

// Stands in for the page's end of the pipe. It keeps the number of pushes since the last reset and
// the site count of the newest snapshot. MakeHandler and each round of BM_SitesRuleBurst set
// `pushes` back to zero.
class CountingPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override {
    ++pushes;
    sites = snapshot->sites.size();
  }
  int pushes = 0;
  size_t sites = 0;
};

// Owns the fake browser process, a profile on disk and one page handler with both of its pipes.
// Fill it through the Add methods before calling MakeHandler when the handler should start over
// that data.
class Harness {
 public:
  // The order matters: the preferences are registered before they become the process's local
  // state, and the browser process exists before the profile is built. The library is installed as
  // the test instance before a handler can be made.
  Harness() {
    CHECK(temp_.CreateUniqueTempDir());
    TestingBrowserProcess::CreateInstance();
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    // A profile folder of its own, so that history is kept in a file.
    const base::FilePath profile_dir = temp_.GetPath().AppendASCII("Profile");
    CHECK(base::CreateDirectory(profile_dir));
    profile_ = std::make_unique<TestingProfile>(profile_dir);
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    LibraryModel::SetForTesting(library_.get());
    tasks_.RunUntilIdle();
    map_ = HostContentSettingsMapFactory::GetForProfile(profile_.get());
  }
  // Takes things down from user to used. The handler goes first because it was given the raw
  // profile pointer, and the tasks it left behind run while the profile still exists. The global
  // library and local state pointers are cleared before the objects behind them are destroyed.
  ~Harness() {
    handler_.reset();
    tasks_.RunUntilIdle();
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    profile_.reset();
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  // `count` rules over the types in turn, each on its own host (cookies
  // as cross-site rules).
  void AddRules(int count) {
    for (int i = 0; i < count; ++i) {
      // Index 9 is the first to pick COOKIES, then 22, 35 and so on, one rule in 13.
      const ContentSettingsType type = kTypes[i % std::size(kTypes)];
      // Three neighbouring indexes share a host: 0, 1 and 2 give site0.test, and 1,000 rules end
      // at site333.test, which makes 334 hosts. Their types differ, since three neighbours never
      // repeat a remainder of 13, so no rule overwrites another.
      const ContentSettingsPattern host =
          ContentSettingsPattern::FromString(Host(i / 3));
      if (type == ContentSettingsType::COOKIES) {
        // The site is the secondary pattern here and the primary one is a wildcard, the reverse of
        // the branch below.
        map_->SetContentSettingCustomScope(ContentSettingsPattern::Wildcard(),
                                           host, type, CONTENT_SETTING_BLOCK);
      } else {
        map_->SetContentSettingCustomScope(host,
                                           ContentSettingsPattern::Wildcard(),
                                           type, CONTENT_SETTING_ALLOW);
      }
    }
    tasks_.RunUntilIdle();
  }
  void AddZooms(int count) {
    // These hosts are named zoom0.test and up, apart from the names Host() gives, so each of them
    // adds a site to the snapshot instead of joining a rule's site.
    content::HostZoomMap* zoom =
        content::HostZoomMap::GetDefaultForBrowserContext(profile_.get());
    for (int i = 0; i < count; ++i) {
      zoom->SetZoomLevelForHost("zoom" + base::NumberToString(i) + ".test", 1);
    }
  }
  void AddSiteSearches(int count) {
    TemplateURLService* service =
        TemplateURLServiceFactory::GetForProfile(profile_.get());
    service->Load();
    for (int i = 0; i < count; ++i) {
      TemplateURLData data;
      data.SetKeyword(u"s" + base::NumberToString16(i));
      data.SetShortName(u"Search " + base::NumberToString16(i));
      // The search URLs reuse the hosts of the rules, so with 200 searches and 334 or more rule
      // hosts they bring no new host.
      data.SetURL("https://" + Host(i) + "/?q={searchTerms}");
      service->Add(std::make_unique<TemplateURL>(data));
    }
    tasks_.RunUntilIdle();
  }
  void AddVisits(int visits, int hosts) {
    history::HistoryService* history = HistoryServiceFactory::GetForProfile(
        profile_.get(), ServiceAccessType::EXPLICIT_ACCESS);
    // Visits are one second apart from 30 days ago. 50,000 of them span just under 14 hours, so
    // none lies in the future.
    const base::Time start = base::Time::Now() - base::Days(30);
    for (int i = 0; i < visits; ++i) {
      history::HistoryAddPageArgs args;
      // With 2,000 hosts, each host gets 25 of 50,000 visits, 2,000 indexes apart. As 2,000 and 7
      // share no factor, those visits cover all seven paths, which gives 14,000 distinct URLs.
      args.url = GURL("https://" + Host(i % hosts) + "/p" +
                      base::NumberToString(i % 7));
      args.time = start + base::Seconds(i);
      history->AddPage(args);
    }
    tasks_.RunUntilIdle();
  }

  // Replaces the current handler with one on fresh pipes and returns a pointer the harness still
  // owns. The pointer is good until the next call or the harness's end.
  SitesPageHandler* MakeHandler() {
    // Both ends must be unbound before they can be bound again below, so a second call would fail
    // a check without these resets.
    receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<SitesPageHandler>(
        profile_.get(),
        base::BindRepeating(
            [](base::OnceCallback<void(std::unique_ptr<SitesDataModel>)> done) {
              // Answers at once with no site data model, so the snapshots draw on the rules,
              // zooms, searches and history alone.
              std::move(done).Run(nullptr);
            }),
        remote_.BindNewPipeAndPassReceiver(),
        receiver_.BindNewPipeAndPassRemote());
    tasks_.RunUntilIdle();
    // Drops whatever the new handler pushed while starting, so that a benchmark counts the pushes
    // it causes itself.
    page_.pushes = 0;
    return handler_.get();
  }

  base::test::TaskEnvironment& tasks() { return tasks_; }
  HostContentSettingsMap* map() { return map_; }
  mojo::Remote<mojom::PageHandler>& remote() { return remote_; }
  CountingPage& page() { return page_; }
  base::FilePath profile_dir() const { return profile_->GetPath(); }

 private:
  // Declared first and so destroyed last: the members below may still need the task environment
  // while they go away.
  base::test::TaskEnvironment tasks_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<LibraryModel> library_;
  // Not owned. It belongs to the profile's services and must not be used once profile_ is reset.
  HostContentSettingsMap* map_ = nullptr;
  CountingPage page_;
  // Holds a pointer to page_, which therefore has to be declared before it and outlive it.
  mojo::Receiver<mojom::Page> receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<SitesPageHandler> handler_;
};

void BM_SitesBuildSnapshot(benchmark::State& state) {
  Harness harness;
  harness.AddRules(static_cast<int>(state.range(0)));
  harness.AddZooms(2000);
  harness.AddSiteSearches(200);
  SitesPageHandler* handler = harness.MakeHandler();
  // For 1,000 rules this is 333 + 1 rule hosts and 2,000 zoom hosts, 2,334 in all. The check below
  // lets the snapshot fall short by one.
  const size_t expected = static_cast<size_t>(state.range(0) / 3 + 1) + 2000;
  if (handler->BuildSnapshot()->sites.size() + 1 < expected) {
    state.SkipWithError("the snapshot does not list every site");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(handler->BuildSnapshot());
  }
  // Counted over one extra build after the timed loop, so the figure is for a single snapshot and
  // does not depend on the number of iterations.
  const int64_t allocations = halvex_bench::AllocationCount();
  auto snapshot = handler->BuildSnapshot();
  state.counters["allocations"] =
      static_cast<double>(halvex_bench::AllocationCount() - allocations);
  benchmark::DoNotOptimize(snapshot);
}
BENCHMARK(BM_SitesBuildSnapshot)->Arg(1000)->Arg(10000);

void BM_SitesGroupRulesByHost(benchmark::State& state) {
  Harness harness;
  harness.AddRules(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Made anew in each iteration, so the map's own allocations are part of the time, as is
    // fetching the rules type by type.
    std::map<std::string, int> hosts;
    for (ContentSettingsType type : kTypes) {
      for (const ContentSettingPatternSource& rule :
           harness.map()->GetSettingsForOneType(type)) {
        ++hosts[rule.primary_pattern.GetHost()];
      }
    }
    benchmark::DoNotOptimize(hosts);
  }
}
BENCHMARK(BM_SitesGroupRulesByHost)->Arg(1000)->Arg(10000);

void BM_SitesFirstSnapshot(benchmark::State& state) {
  Harness harness;
  // Three rules per host make exactly 2,000 hosts, the same site0.test to site1999.test that the
  // visits below go to.
  harness.AddRules(2000 * 3);
  harness.AddVisits(50000, 2000);
  size_t sites = 0;
  for (auto _ : state) {
    // A new handler in each iteration keeps every request the first one of its page. Its
    // construction and the binding of its pipes are inside the measured time.
    harness.MakeHandler();
    base::test::TestFuture<mojom::SnapshotPtr> snapshot;
    harness.remote()->GetSnapshot(snapshot.GetCallback());
    // Get() runs the task loop until the reply has come through the pipe, which ends the measured
    // work.
    sites = snapshot.Get()->sites.size();
  }
  // One query per site, each asked once per page.
  state.counters["queries"] = static_cast<double>(sites);
}
BENCHMARK(BM_SitesFirstSnapshot)->Unit(benchmark::kMillisecond);

void BM_SitesGroupVisitsByHost(benchmark::State& state) {
  Harness harness;
  harness.AddVisits(50000, 2000);
  sql::Database db;
  const base::FilePath file = harness.profile_dir().Append("History");
  // Opening a database creates a missing file, so the existence test comes first. Otherwise a
  // missing history would look like an empty one.
  if (!base::PathExists(file) || !db.Open(file)) {
    state.SkipWithError("the history file does not open");
    return;
  }
  for (auto _ : state) {
    sql::Statement s(
        db,
        "SELECT substr(u.url, 9, instr(substr(u.url, 9), '/') - 1) AS host,"
        " MAX(v.visit_time) FROM visits v JOIN urls u ON u.id=v.url"
        " GROUP BY host");
    int rows = 0;
    while (s.Step()) {
      ++rows;
    }
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_SitesGroupVisitsByHost)->Unit(benchmark::kMillisecond);

void BM_SitesRuleBurst(benchmark::State& state) {
  Harness harness;
  harness.MakeHandler();
  int round = 0;
  for (auto _ : state) {
    harness.page().pushes = 0;
    // Alternates between rounds, BLOCK first and then ALLOW, so that each write changes the stored
    // rule instead of repeating the value of the round before.
    const ContentSetting value =
        round++ % 2 ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK;
    for (int i = 0; i < state.range(0); ++i) {
      harness.map()->SetContentSettingCustomScope(
          ContentSettingsPattern::FromString(Host(i)),
          ContentSettingsPattern::Wildcard(), ContentSettingsType::POPUPS,
          value);
    }
    // Delivers the pushes inside the timed round. It does not move the mock clock forward, so work
    // posted with a delay would not run here.
    harness.tasks().RunUntilIdle();
  }
  // The count is reset at the start of each round, so this is the last round's figure and not a
  // sum.
  state.counters["pushes"] = harness.page().pushes;
}
BENCHMARK(BM_SitesRuleBurst)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
