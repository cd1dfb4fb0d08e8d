// The settings page's snapshots and pushes.
//
// BM_SettingsBuildGeneral: the general section with the manifest's seven
// icons and their previews, 200 site searches, 50 other devices and 1,000
// spaces (time, and the allocations and heap bytes of one build);
// BM_SettingsEncodeGeneral encodes that record as the pipe sends it
// (counter "bytes").
// BM_SettingsBuildSpaces/{100,1000}: the spaces section over 50,000
// favorites spread over the spaces.
// BM_SettingsOpenTabsBurst: 1,000 tab insertions in one burst, and the
// spaces pushes they cause (counter "pushes", 1 expected).
// BM_SettingsLibraryBurst/{0,1}: 100 library edits one by one (0) beside
// the same edits in one batch (1) (counters "pushes" and "bytes" pushed).
// BM_SettingsToggleBurst/{100,1}: 100 switch changes sent through the pipe
// one by one (each pushes the advanced section), beside a single change
// whose one push is the floor (counters "pushes" and "bytes").
// BM_SettingsValidateSiteSearch/200: the check of a new site search
// against 200 site searches.
// BM_SettingsDeleteProfile/1000spaces: deleting a profile that 1,000
// spaces use, with a replacement, until its folder is gone (counter
// "commits": the library commits, and saves, once).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "bench/allocation_counter.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/settings/settings_page_setters.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = settings::mojom;

// Counts the pushes and the encoded bytes of their records.
class CountingPage : public mojom::Page {
 public:
  // Called before each measured burst, and by MakeHandler, so that earlier pushes are not counted
  // with it.
  void Reset() {
    pushes = 0;
    space_pushes = 0;
    bytes = 0;
  }
  // The record arrives already decoded, so it is put back into the message's parameters and
  // encoded again to learn its size.
  void OnGeneralChanged(mojom::GeneralPtr general) override {
    mojom::internal::Page_OnGeneralChanged_Params params;
    params.general = std::move(general);
    Count(mojo::internal::EncodeBody(0, 0, 0, params).bytes().size());
  }
  void OnAdvancedChanged(mojom::AdvancedPtr advanced) override {
    mojom::internal::Page_OnAdvancedChanged_Params params;
    params.advanced = std::move(advanced);
    Count(mojo::internal::EncodeBody(1, 0, 0, params).bytes().size());
  }
  // Pushes counted with size 0 raise the push count but add no bytes, so the byte total covers
  // only the general, advanced and spaces records.
  void OnAccessibilityChanged(mojom::AccessibilityPtr a) override { Count(0); }
  void OnSiteSearchesChanged(std::vector<mojom::SiteSearchPtr> s) override {
    Count(0);
  }
  // Counted a second time on its own, because the tab burst asks for spaces pushes and must not
  // mix in other sections.
  void OnSpacesChanged(std::vector<mojom::SpacePtr> spaces,
                       std::vector<mojom::ProfileChoicePtr> profiles) override {
    ++space_pushes;
    mojom::internal::Page_OnSpacesChanged_Params params;
    params.spaces = std::move(spaces);
    params.profiles = std::move(profiles);
    Count(mojo::internal::EncodeBody(4, 0, 0, params).bytes().size());
  }
  void OnTranslateChanged(mojom::TranslatePtr translate) override { Count(0); }
  // The three sync folder calls leave all the counters alone.
  void OnSyncFolderHasLibrary(const std::string& folder) override {}
  void OnSyncFolderFailed(const std::string& folder, int32_t reason) override {}
  void OnSyncFolderQuestion(const std::string& folder,
                            int32_t question) override {}

  int pushes = 0;
  int space_pushes = 0;
  size_t bytes = 0;

 private:
  void Count(size_t size) {
    ++pushes;
    bytes += size;
  }
};

// Builds the process-wide objects a settings handler needs, and connects the handler to a counting
// page over a real pipe pair. It installs itself in global slots (the browser process, its local
// state, the library), so only one may exist at a time. Fill it with spaces, searches and devices
// first and call MakeHandler last, as the benchmarks do; otherwise the pushes caused by filling
// are counted.
class Harness {
 public:
  Harness() {
    CHECK(temp_.CreateUniqueTempDir());
    TestingBrowserProcess::CreateInstance();
    // The preferences are registered before the process gets the local state, since reading an
    // unregistered one fails.
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    profile_ = std::make_unique<TestingProfile>();
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    // Installed as the global library before the device tabs and the web contents are made, so
    // code that looks it up from there on finds this one.
    LibraryModel::SetForTesting(library_.get());
    device_tabs_ = DeviceTabs::CreateForTesting(library_.get());
    tasks_.RunUntilIdle();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(profile_.get()));
  }
  // Takes things down in the reverse order of their making. The handler goes first, while the
  // contents it was given and the library are still there, and the tasks that its going leaves
  // behind are run before anything else is freed.
  ~Harness() {
    handler_.reset();
    tasks_.RunUntilIdle();
    contents_.reset();
    device_tabs_.reset();
    // The global pointer is cleared before the library is freed, so nothing can reach it through
    // the global afterwards.
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    profile_.reset();
    // The local state is a member and outlives this body, but the process must let go of it before
    // the process object is deleted.
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  // Favorites are dealt to the spaces in turn, so 50,000 over 100 spaces give 500 each and over
  // 1,000 spaces 50 each. The count must be above zero when there are favorites, because it is the
  // divisor in i % count. All the spaces start on the "Default" profile.
  void AddSpaces(int count, int favorites) {
    // One batch covers both loops, up to 51,000 edits in the largest case here.
    library_->BeginBatch();
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
      ids.push_back(library_->CreateSpace(u"Space " + base::NumberToString16(i),
                                          "Default", "", ""));
    }
    for (int i = 0; i < favorites; ++i) {
      library_->AddEntry(ids[i % count], u"f",
                         GURL("https://f" + base::NumberToString(i) + ".test/"),
                         "", -1);
    }
    library_->EndBatch();
    tasks_.RunUntilIdle();
  }

  // Makes s0.test, s1.test and so on. The validation benchmark looks for s199.test by name, so it
  // needs at least 200 of them.
  void AddSiteSearches(int count) {
    TemplateURLService* service =
        TemplateURLServiceFactory::GetForProfile(profile_.get());
    for (int i = 0; i < count; ++i) {
      TemplateURLData data;
      data.SetKeyword(u"s" + base::NumberToString16(i) + u".test");
      data.SetShortName(u"Search " + base::NumberToString16(i));
      data.SetURL("https://s" + base::NumberToString(i) +
                  ".test/?q={searchTerms}");
      service->Add(std::make_unique<TemplateURL>(data));
    }
    tasks_.RunUntilIdle();
  }

  // Other devices as a sync read finds their snapshots, five tabs each.
  void AddDevices(int count) {
    // The read result is built in memory and handed over directly: the folder is only named, and
    // no snapshot file is written or read.
    DeviceSnapshotRead read;
    read.folder = temp_.GetPath().Append("sync");
    for (int i = 0; i < count; ++i) {
      const std::string file =
          "device" + base::NumberToString(i) + kTabSnapshotSuffix;
      // Tab ids and addresses repeat from device to device, so only the file name and the device
      // name tell two snapshots apart.
      base::DictValue snapshot;
      snapshot.Set("schema", 1);
      snapshot.Set("name", "Mac " + base::NumberToString(i));
      snapshot.Set("updated_at", "2026-12-01T10:00:00Z");
      base::ListValue tabs;
      for (int t = 0; t < 5; ++t) {
        base::DictValue tab;
        tab.Set("id", "t" + base::NumberToString(t));
        tab.Set("url", "https://d" + base::NumberToString(t) + ".test/");
        tabs.Append(std::move(tab));
      }
      snapshot.Set("tabs", std::move(tabs));
      // The stamp and the snapshot are stored under the same file name, so each snapshot has its
      // stamp.
      read.stamps[file] = "1";
      read.snapshots[file] = std::move(snapshot);
    }
    device_tabs_->OnSnapshotsRead(std::move(read));
    tasks_.RunUntilIdle();
  }

  // Returns a handler that the harness owns; the pointer is good until the next call or the
  // harness's end.
  SettingsPageHandler* MakeHandler() {
    // Both ends are unbound first, because binding a new pipe to an end that is still bound is not
    // allowed.
    receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<SettingsPageHandler>(
        contents_.get(), receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
    // Anything the handler sends while starting is delivered here and then wiped from the
    // counters, so a benchmark starts from zero.
    tasks_.RunUntilIdle();
    page_.Reset();
    return handler_.get();
  }

  base::test::TaskEnvironment& tasks() { return tasks_; }
  mojo::Remote<mojom::PageHandler>& remote() { return remote_; }
  const base::FilePath& user_data() const { return temp_.GetPath(); }
  Profile* profile() { return profile_.get(); }
  LibraryModel* library() { return library_.get(); }
  DeviceTabs* device_tabs() { return device_tabs_.get(); }
  CountingPage& page() { return page_; }

 private:
  // Declared first so that it is destroyed last, after the members that post tasks. With mock
  // time, fast-forwarding a second fires delayed tasks without a real wait.
  base::test::TaskEnvironment tasks_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::unique_ptr<content::WebContents> contents_;
  CountingPage page_;
  // Holds a pointer to page_, which must therefore stay declared above it.
  mojo::Receiver<mojom::Page> receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<SettingsPageHandler> handler_;
};

// Times `build`, then counts the allocations of one build and the heap its
// record holds.
template <typename Build>
void ReportRecordCost(benchmark::State& state, Build build) {
  // The timed builds are dropped at once; the counters come from a separate build after the loop.
  for (auto _ : state) {
    benchmark::DoNotOptimize(build());
  }
  const int64_t allocations = halvex_bench::AllocationCount();
  const int64_t heap = halvex_bench::LiveHeapBytes();
  // The record stays alive until the heap has been read again. If it were a temporary, its memory
  // would already be freed and the difference would miss it.
  auto record = build();
  state.counters["allocations"] =
      static_cast<double>(halvex_bench::AllocationCount() - allocations);
  state.counters["bytes"] =
      static_cast<double>(halvex_bench::LiveHeapBytes() - heap);
  benchmark::DoNotOptimize(record);
}

// These amounts are checked in BM_SettingsBuildGeneral, so a change here needs the same change
// there.
void FillGeneral(Harness& harness) {
  harness.AddSpaces(1000, 0);
  harness.AddSiteSearches(200);
  harness.AddDevices(50);
}

void BM_SettingsBuildGeneral(benchmark::State& state) {
  Harness harness;
  FillGeneral(harness);
  SettingsPageHandler* handler = harness.MakeHandler();
  mojom::GeneralPtr general = handler->BuildGeneral();
  // A section that came out short would build faster and give a flattering time, so the run is
  // reported as an error instead. The icons are the one amount here that FillGeneral does not
  // supply.
  if (general->app_icons->icons.size() != 7 ||
      general->site_search_count != 200 ||
      general->sync->devices.size() != 50 || general->space_count != 1000) {
    state.SkipWithError("the general section is not filled as meant");
    return;
  }
  ReportRecordCost(state, [handler] { return handler->BuildGeneral(); });
}
BENCHMARK(BM_SettingsBuildGeneral);

// The record is built once and encoded each round. Encoding leaves the parameters as they were, so
// each round does the same work and the last size stands for all. The call matches the one in
// CountingPage::OnGeneralChanged, so the two sizes can be compared.
void BM_SettingsEncodeGeneral(benchmark::State& state) {
  Harness harness;
  FillGeneral(harness);
  SettingsPageHandler* handler = harness.MakeHandler();
  mojom::internal::Page_OnGeneralChanged_Params params;
  params.general = handler->BuildGeneral();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = mojo::internal::EncodeBody(0, 0, 0, params).bytes().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SettingsEncodeGeneral);

// The favorites stay at 50,000 for both arguments, so a difference between the two runs comes from
// the number of spaces and how the favorites are spread.
void BM_SettingsBuildSpaces(benchmark::State& state) {
  Harness harness;
  harness.AddSpaces(static_cast<int>(state.range(0)), 50000);
  SettingsPageHandler* handler = harness.MakeHandler();
  ReportRecordCost(state, [handler] { return handler->BuildSpaces(); });
}
BENCHMARK(BM_SettingsBuildSpaces)->Arg(100)->Arg(1000);

void BM_SettingsOpenTabsBurst(benchmark::State& state) {
  Harness harness;
  harness.AddSpaces(1, 0);
  const std::string space = harness.library()->spaces().front().id;
  FakeShellWindowFactory shell_windows;
  Browser* browser = Browser::Create(
      Browser::CreateParams(Browser::TYPE_NORMAL, harness.profile(), true));
  browser->window()->Show();
  // The browser keeps one tab, so that closing the burst's tabs leaves it.
  chrome::AddTabAt(browser, GURL("https://first.test/"), -1, true);
  // Made after the browser has its first tab, so the push that tab may cause is not counted.
  harness.MakeHandler();
  int pushes = 0;
  for (auto _ : state) {
    // Needed each round, as closing the previous round's tabs may have pushed too.
    harness.page().Reset();
    for (int i = 0; i < 1000; ++i) {
      content::WebContents* contents = chrome::AddTabAt(
          browser, GURL("https://t" + base::NumberToString(i) + ".test/"), -1,
          false);
      // The tab is already in the strip when it gets its space, so a tab can bring two changes,
      // and the burst has to absorb both.
      SetTabSpaceId(contents, space);
    }
    // Moves the mock clock far enough for a delayed push to fire and travel through the pipe, all
    // within the measured time.
    harness.tasks().FastForwardBy(base::Seconds(1));
    // Read before the tabs are closed, so that the cleanup's own pushes stay out of the result.
    pushes = harness.page().space_pushes;
    state.PauseTiming();
    TabStripModel* tabs = browser->tab_strip_model();
    // Closing from the end leaves the first tab at index 0 untouched.
    while (tabs->count() > 1) {
      tabs->CloseWebContentsAt(tabs->count() - 1, 0);
    }
    // Lets the pushes from closing arrive while the timer is paused; otherwise they would land in
    // the next round's count.
    harness.tasks().FastForwardBy(base::Seconds(1));
    state.ResumeTiming();
  }
  state.counters["pushes"] = pushes;
  // The browser goes before the profile does.
  browser->tab_strip_model()->CloseAllTabs();
  harness.tasks().RunUntilIdle();
}
BENCHMARK(BM_SettingsOpenTabsBurst)->Iterations(3);

// The first space starts with 1,000 / 20 = 50 favorites and grows by 100 a round, to 350 after the
// three rounds. The fixed number of iterations keeps that growth the same for both arguments.
void BM_SettingsLibraryBurst(benchmark::State& state) {
  const bool batched = state.range(0) == 1;
  Harness harness;
  harness.AddSpaces(20, 1000);
  harness.MakeHandler();
  const std::string space = harness.library()->spaces().front().id;
  for (auto _ : state) {
    harness.page().Reset();
    if (batched) {
      harness.library()->BeginBatch();
    }
    for (int i = 0; i < 100; ++i) {
      harness.library()->AddEntry(space, u"e", GURL("https://e.test/"), "", -1);
    }
    if (batched) {
      harness.library()->EndBatch();
    }
    // The pushes reach the counting page only when the tasks run, so this must come before the
    // counters are read.
    harness.tasks().RunUntilIdle();
  }
  // The counters are reset at the start of each round, so these are the last round's figures and
  // not a sum.
  state.counters["pushes"] = harness.page().pushes;
  state.counters["bytes"] = static_cast<double>(harness.page().bytes);
}
BENCHMARK(BM_SettingsLibraryBurst)->Arg(0)->Arg(1)->Iterations(3);

void BM_SettingsToggleBurst(benchmark::State& state) {
  const int changes = static_cast<int>(state.range(0));
  Harness harness;
  FillGeneral(harness);
  harness.MakeHandler();
  // Kept across rounds so that each call is a real change. If it went back to false each round,
  // the run with a single change would send true every time, and from the second round on nothing
  // would change.
  bool on = false;
  for (auto _ : state) {
    harness.page().Reset();
    for (int i = 0; i < changes; ++i) {
      on = !on;
      harness.remote()->SetToggle(mojom::Toggle::kDoNotTrack, on);
    }
    harness.tasks().RunUntilIdle();
  }
  // Looks at the last round. The count covers pushes of every section, so an extra push from
  // another one fails the check as well.
  if (harness.page().pushes != changes) {
    state.SkipWithError("each change should push once");
    return;
  }
  state.counters["pushes"] = harness.page().pushes;
  state.counters["bytes"] = static_cast<double>(harness.page().bytes);
}
BENCHMARK(BM_SettingsToggleBurst)->Arg(100)->Arg(1);

void BM_SettingsValidateSiteSearch(benchmark::State& state) {
  Harness harness;
  harness.AddSiteSearches(static_cast<int>(state.range(0)));
  harness.MakeHandler();
  TemplateURLService* service =
      TemplateURLServiceFactory::GetForProfile(harness.profile());
  // One input that matches none of the added searches and one that repeats the last of them.
  // Together they show that the list is really filled and consulted before the timing starts.
  // Inputs mark the search words with %s, while the stored searches use {searchTerms}.
  mojom::SiteSearchInput fresh;
  fresh.url = "https://fresh.test/search?q=%s";
  mojom::SiteSearchInput taken;
  taken.url = "https://s199.test/?q=%s";
  if (ValidateSiteSearchInput(service, fresh, nullptr) !=
          mojom::EditResult::kOk ||
      ValidateSiteSearchInput(service, taken, nullptr) !=
          mojom::EditResult::kRejected) {
    state.SkipWithError("the site searches are not listed as meant");
    return;
  }
  // Times the accepted input, which clashes with none of the listed searches.
  for (auto _ : state) {
    benchmark::DoNotOptimize(ValidateSiteSearchInput(service, fresh, nullptr));
  }
}
BENCHMARK(BM_SettingsValidateSiteSearch)->Arg(200);
// Counts the library's commits.
class CommitCounter : public LibraryModel::Observer {
 public:
  // Registers itself here and leaves in the destructor, so the library must outlive it. In the
  // benchmark below the harness is declared first and so goes last.
  explicit CommitCounter(LibraryModel* library) : library_(library) {
    library_->AddObserver(this);
  }
  ~CommitCounter() override { library_->RemoveObserver(this); }
  void OnLibraryChanged() override { ++count; }
  int count = 0;

 private:
  LibraryModel* const library_;
};

void BM_SettingsDeleteProfile(benchmark::State& state) {
  constexpr int kSpaces = 1000;
  Harness harness;
  TestingBrowserProcess* process = TestingBrowserProcess::GetGlobal();
  // The manager works in the same temporary folder where the loop creates the profile folders, so
  // these are the ones it deletes.
  process->SetProfileManager(
      std::make_unique<ProfileManager>(harness.user_data()));
  ProfileAttributesStorage& storage =
      process->profile_manager()->GetProfileAttributesStorage();
  // The replacement profile has to be listed before a deletion can name it.
  storage.AddProfile(harness.user_data().Append("Default"), u"Me", false);
  harness.AddSpaces(kSpaces, 0);
  LibraryModel* library = harness.library();
  CommitCounter commits(library);
  SettingsPageHandler* handler = harness.MakeHandler();
  int made = 0;
  int last_commits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new name each round, "Profile 1", "Profile 2" and so on, so no round meets the remains of
    // a profile that was deleted before.
    const std::string gone = "Profile " + base::NumberToString(++made);
    const base::FilePath folder = harness.user_data().Append(gone);
    CHECK(base::CreateDirectory(folder));
    storage.AddProfile(folder, u"Gone " + base::NumberToString16(made), false);
    library->BeginBatch();
    // The ids are copied first, because the next loop changes the library and should not do so
    // while walking its own list of spaces.
    std::vector<std::string> ids;
    for (const LibrarySpace& space : library->spaces()) {
      ids.push_back(space.id);
    }
    // Each round has to move all 1,000 spaces over again, since the previous deletion left them on
    // "Default".
    for (const std::string& id : ids) {
      library->SetSpaceProfile(id, gone);
    }
    library->EndBatch();
    harness.tasks().RunUntilIdle();
    // Cleared once the setup batch has settled, so that only the commits of the deletion are
    // counted.
    commits.count = 0;
    state.ResumeTiming();

    handler->DeleteProfile(gone, "Default");
    // Running the tasks is part of the measured time, because the deletion counts as done only
    // when the folder is gone.
    harness.tasks().RunUntilIdle();

    state.PauseTiming();
    last_commits = commits.count;
    // Stays true only if every space ended on the replacement; one space left behind turns it
    // false for good.
    bool moved = true;
    for (const LibrarySpace& space : library->spaces()) {
      moved &= space.profile == "Default";
    }
    // The result is checked with the timer paused, and a failure ends the run, so a time for an
    // incomplete deletion is not reported as a good one.
    if (base::PathExists(folder) || !moved) {
      state.SkipWithError("the profile was not deleted as meant");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["commits"] = last_commits;
}
// Each round sets up a profile and 1,000 space changes outside the timer, so a fixed five rounds
// bound the total run. The number of spaces is a constant and not an argument, so the name spells
// it out.
BENCHMARK(BM_SettingsDeleteProfile)
    ->Name("BM_SettingsDeleteProfile/1000spaces")
    ->Iterations(5);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
