// Benchmarks of the main menu source. Every menu is rebuilt each time it
// opens, so each build must stay far inside the 16 ms of a frame: the
// Favorites menu over 10 spaces of 1,000 favorites each (nested folders),
// the History menu over 2 profiles of 25 closed tabs each, the whole menu
// as one list and the keyboard shortcuts sheet; and the Spaces and Dock
// menus over 10 and 1,000 spaces (every space entry carries a badge). Reported
// per build: time in µs, allocations, entries built and the share of a 16 ms
// frame.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/sessions/core/tab_restore_service.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/window/shell_main_menu.h"
#include "halvex/browser/window/shell_shortcut_sheet.h"
#include "halvex/browser/window/test/fake_shell_menu_windows.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr int kSpaces = 10;
constexpr int kFavoritesPerSpace = 1000;
// Favorites sit at the top level and in a chain of folders this deep.
constexpr int kFolderDepth = 8;
constexpr int kProfiles = 2;
constexpr int kClosedTabsPerProfile = 25;
// The 16 ms frame in microseconds, the unit in which RunMenuBench measures its elapsed time.
constexpr double kFrameMicroseconds = 16000.0;

// Counts a folder as one entry and adds everything below it: two entries, one with three children,
// give 5. An empty list gives 0, which ends the recursion. The benchmarks call it inside the timed
// build, so this walk is part of their figures.
size_t CountEntries(const std::vector<ShellMenuEntry>& entries) {
  size_t count = entries.size();
  for (const ShellMenuEntry& entry : entries) {
    count += CountEntries(entry.children);
  }
  return count;
}

// A browser process with a profile manager and local state, a library and
// one focused shell window holding a browser of every profile.
class MenuWorld {
 public:
  MenuWorld() {
    CHECK(temp_dir_.CreateUniqueTempDir());
    // Registered before local state is handed to the browser process, since a pref has to be
    // registered before it can be read.
    local_state_.registry()->RegisterBooleanPref(prefs::kDockSpaces, true);
    browser_process_->SetLocalState(&local_state_);
    browser_process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_dir_.GetPath()));
    library_ = LibraryModel::CreateForTesting(temp_dir_.GetPath());
    // Lets the library's load finish before the windows are given it and before favorites or
    // spaces are added to it.
    task_environment_.RunUntilIdle();
    windows_.set_library(library_.get());
    window_ = windows_.AddWindow();
    window_->widget_active = true;
    for (int p = 0; p < kProfiles; ++p) {
      // The folder names "Profile 0" and "Profile 1" are the ones AddFavorites and AddSpaces give
      // their spaces, so the spaces refer to profiles that exist here.
      Profile* profile = browser_process_->profile_manager()->GetProfile(
          temp_dir_.GetPath().Append("Profile " + base::NumberToString(p)));
      Browser* browser = Browser::Create(
          Browser::CreateParams(profile, /*user_gesture=*/true));
      browser->window()->Show();
      window_->browsers.push_back(browser);
      profiles_.push_back(profile);
    }
    // Takes the first profile's browser, so kProfiles must be at least 1.
    window_->active_browser = window_->browsers.front();
    window_->command_state.has_page = true;
    window_->command_state.has_address = true;
  }

  // Takes the world down in dependency order. The windows let go of the library before it is
  // freed, and the browsers are closed, with their pending tasks run, while the profile manager
  // still exists. Local state is cleared last, before the member it points to is destroyed.
  ~MenuWorld() {
    windows_.set_library(nullptr);
    for (Browser* browser : window_->browsers) {
      browser->window()->Close();
    }
    task_environment_.RunUntilIdle();
    library_.reset();
    browser_process_->SetProfileManager(nullptr);
    browser_process_->SetLocalState(nullptr);
  }

  void AddFavorites() {
    // All changes are made in one batch, closed by EndBatch below. A return added in between would
    // leave the batch open.
    library_->BeginBatch();
    for (int s = 0; s < kSpaces; ++s) {
      const std::string space = library_->CreateSpace(
          u"Space " + base::NumberToString16(s), "Profile 0", "", "teal");
      // Slot 0 is the top level and slots 1 to 8 are the folder chain. Each new folder takes the
      // last slot as its parent, which is what nests them.
      std::vector<std::string> folders = {std::string()};
      for (int d = 0; d < kFolderDepth; ++d) {
        folders.push_back(
            library_->AddFolder(space, u"Folder", folders.back(), -1));
      }
      for (int i = 0; i < kFavoritesPerSpace; ++i) {
        // Favorites go round the nine slots in turn, so slot 0 gets 112 of the 1,000 and the
        // others 111 each. Every tenth favorite has an empty title, 100 in a space; as 10 and 9
        // share no factor, these are spread over all the slots as well.
        library_->AddEntry(
            space, i % 10 ? u"Favorite " + base::NumberToString16(i) : u"",
            GURL("https://f" + base::NumberToString(i) + ".test/"),
            folders[i % folders.size()], -1);
      }
      // The first space becomes the window's active one, so the menus are built with an active
      // space that has favorites.
      if (s == 0) {
        window_->active_space_id = space;
      }
    }
    library_->EndBatch();
  }

  // Spaces whose names start with an emoji, a Latin or a Chinese letter.
  void AddSpaces(int count) {
    const char16_t* const kNames[] = {u"😀 Fun", u"Work", u"工作"};
    library_->BeginBatch();
    for (int i = 0; i < count; ++i) {
      // The number keeps names apart: "😀 Fun0", "Work1", "工作2", "😀 Fun3". Names repeat every three
      // spaces and profiles every two, so each kind of name occurs with both profiles once there
      // are six spaces.
      library_->CreateSpace(kNames[i % 3] + base::NumberToString16(i),
                            i % 2 ? "Profile 1" : "Profile 0", "", "blue");
    }
    library_->EndBatch();
  }

  void AddClosedTabs() {
    for (Profile* profile : profiles_) {
      sessions::TabRestoreService* service =
          TabRestoreServiceFactory::GetForProfile(profile);
      for (int i = 0; i < kClosedTabsPerProfile; ++i) {
        auto tab = std::make_unique<sessions::tab_restore::Tab>();
        sessions::SerializedNavigationEntry navigation;
        navigation.set_virtual_url(
            GURL("https://closed" + base::NumberToString(i) + ".test/"));
        // Tabs 0, 5, 10, 15 and 20 have no title, five for each profile.
        navigation.set_title(i % 5 ? u"Closed page" : u"");
        tab->navigations.push_back(navigation);
        tab->current_navigation_index = 0;
        // Tabs are one second apart, so a later one is newer within its profile. Both profiles use
        // the same times and addresses, so tab 3 of one ties with tab 3 of the other.
        tab->timestamp = base::Time::UnixEpoch() + base::Seconds(i);
        service->AddEntryForTesting(std::move(tab));
      }
    }
  }

 private:
  // Declared first, so it is destroyed last and the other members can still rely on it while they
  // go. Its mock clock does not affect RunMenuBench, which reads the steady clock.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  ScopedTestingBrowserProcess browser_process_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  FakeShellMenuWindows windows_;
  // Borrowed from windows_ and not freed here, like the browsers and profiles kept as plain
  // pointers.
  FakeShellMenuWindow* window_ = nullptr;
  std::vector<Profile*> profiles_;
};

// Times a callable that builds once and returns a count. The counters are averages over the loop,
// except "entries", which is the last build's count. World and menu must be set up before the
// call, or their allocations would be charged to the builds.
template <typename Build>
void RunMenuBench(benchmark::State& state, Build build) {
  size_t entries = 0;
  const int64_t allocations_before = halvex_bench::AllocationCount();
  // A second clock beside the library's own, needed to work out the frame share. PauseTiming
  // inside a build would not stop it, so builds must not rely on pausing.
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    entries = build();
    benchmark::DoNotOptimize(entries);
  }
  const double elapsed_us = std::chrono::duration<double, std::micro>(
                                std::chrono::steady_clock::now() - start)
                                .count();
  const double builds = static_cast<double>(state.iterations());
  state.counters["allocs_per_build"] =
      static_cast<double>(halvex_bench::AllocationCount() -
                          allocations_before) /
      builds;
  state.counters["entries"] = static_cast<double>(entries);
  // The part of a 16 ms frame one build takes.
  state.counters["frame_share"] = elapsed_us / builds / kFrameMicroseconds;
}

void BM_FavoritesMenu(benchmark::State& state) {
  MenuWorld world;
  world.AddFavorites();
  // Declared after the world, so it is destroyed before it. The other benchmarks that use a menu
  // keep this order.
  ShellMainMenu menu;
  RunMenuBench(state,
               [&] { return CountEntries(menu.MenuItems("favorites")); });
}
BENCHMARK(BM_FavoritesMenu)->Unit(benchmark::kMicrosecond);

void BM_HistoryMenu(benchmark::State& state) {
  MenuWorld world;
  world.AddClosedTabs();
  ShellMainMenu menu;
  RunMenuBench(state, [&] { return CountEntries(menu.MenuItems("history")); });
}
BENCHMARK(BM_HistoryMenu)->Unit(benchmark::kMicrosecond);

void BM_SpacesAndDockMenus(benchmark::State& state) {
  MenuWorld world;
  world.AddSpaces(static_cast<int>(state.range(0)));
  ShellMainMenu menu;
  // One pass builds both menus, so time, allocations and entries are the sum for the two.
  RunMenuBench(state, [&] {
    return CountEntries(menu.MenuItems("spaces")) +
           CountEntries(menu.MenuItems("dock"));
  });
}
BENCHMARK(BM_SpacesAndDockMenus)
    ->ArgName("spaces")
    ->Arg(10)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

void BM_AllMenus(benchmark::State& state) {
  MenuWorld world;
  world.AddFavorites();
  world.AddClosedTabs();
  ShellMainMenu menu;
  RunMenuBench(state, [&] { return CountEntries(menu.AllMenus()); });
}
BENCHMARK(BM_AllMenus)->Unit(benchmark::kMicrosecond);

void BM_ShortcutSections(benchmark::State& state) {
  MenuWorld world;
  world.AddFavorites();
  world.AddClosedTabs();
  // This local hides the mac namespace for the rest of the function.
  const bool mac = state.range(0) != 0;
  RunMenuBench(state, [&] {
    size_t rows = 0;
    // Only rows are counted, not the sections, so "entries" here means shortcuts listed.
    for (const ShellShortcutSection& section : BuildShortcutSections(mac)) {
      rows += section.rows.size();
    }
    return rows;
  });
}
BENCHMARK(BM_ShortcutSections)
    ->ArgName("mac")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond);

// The native side: the change signature of 300 entries (each tenth with
// three children), and a refresh of a native menu over them that finds
// them unchanged or rebuilds the items because one title changed.
std::vector<ShellMenuEntry> NativeMenuEntries(int count) {
  std::vector<ShellMenuEntry> entries;
  for (int i = 0; i < count; ++i) {
    ShellMenuEntry entry;
    entry.title = u"Entry " + base::NumberToString16(i);
    entry.id = "entry." + base::NumberToString(i);
    entry.argument = base::NumberToString(i);
    if (i % 10 == 0) {
      // With 300 entries, i = 0, 10, ... 290 makes 30 parents. The children are copies of their
      // parent, so they repeat its title, id and argument.
      entry.children.resize(3, entry);
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void BM_MainMenuSignature(benchmark::State& state) {
  const std::vector<ShellMenuEntry> entries =
      NativeMenuEntries(static_cast<int>(state.range(0)));
  // Returns the signature's length, so the "entries" counter shows that length here and not a
  // number of entries. The list itself is built once, outside the timing.
  RunMenuBench(state, [&] { return ShellMenuSignature(entries).size(); });
}
BENCHMARK(BM_MainMenuSignature)->Arg(300)->Unit(benchmark::kMicrosecond);

// A source whose menu is the same fixed list whatever name is asked for. MenuItems returns a copy,
// so each call also pays for copying 300 entries. The list is public so that the benchmark can
// change a title between refreshes.
class NativeMenuSource : public ShellMainMenuSource {
 public:
  std::vector<ShellTopMenu> TopMenus() override { return {}; }
  std::vector<ShellMenuEntry> MenuItems(const std::string&) override {
    return entries;
  }
  void RunEntry(const ShellMenuEntry&) override {}
  std::vector<ShellMenuEntry> AllMenus() override { return {}; }
  std::vector<ShellMenuEntry> entries = NativeMenuEntries(300);
};

void BM_MainMenuRefresh(benchmark::State& state, bool changed) {
  // Declared before the controller, which is given its address, so that it is destroyed after it.
  NativeMenuSource source;
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"Spaces");
  mac::Strong<HalvexMainMenu> controller =
      mac::Make<HalvexMainMenu>(&source, "spaces", menu.get());
  // The first refresh fills the menu outside the timing. Without it the unchanged case would time
  // one full build as well.
  controller->refresh();
  int round = 0;
  RunMenuBench(state, [&] {
    if (changed) {
      // Counting up before use matters: the first title becomes "Entry 1", which differs from the
      // "Entry 0" already shown, and each later pass differs from the one before it.
      source.entries[0].title = u"Entry " + base::NumberToString16(++round);
    }
    controller->refresh();
    // Counts top-level items only, without the children in submenus.
    return static_cast<size_t>(menu->numberOfItems());
  });
}
BENCHMARK_CAPTURE(BM_MainMenuRefresh, unchanged, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MainMenuRefresh, changed, true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
