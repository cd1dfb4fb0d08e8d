// The sidebar's keyboard over a real content view: handleKey Down,
// Shift-Down and End on 2,000 tab rows (each ring placement looks the key
// row up by key), renameEntryNow searching 5,000 favorites in nested
// folders for an id they do not hold, and the new-space form opened with
// 50 profiles, and a pane bar's keyDown moving its ring with the arrows
// over its ten controls. Reported per call: time and allocations.

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_space_form_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "halvex/browser/ui/mac/test/fake_shell_toolbar_delegate.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// A key window holding a sidebar content view, with helpers to fill it and to make key events. The
// members are public because the benchmarks drive the content directly. Either fill method
// replaces the rows through setEntryRows, so a benchmark calls the one it needs before it starts
// counting.
class World {
 public:
  World() {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 800));
    // Made the key window, since that is the window that receives keyboard input.
    window_->makeKeyAndOrderFront(nullptr);
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    content_->setFrame(NSMakeRect(0, 0, 280, 800));
    window_->contentView()->addSubview(content_.get());
  }
  ~World() {
    // Detached and released before the window, and while the delegate it points to is still alive.
    content_->removeFromSuperview();
    content_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  void Tabs(int count) {
    std::vector<ShellRow> tabs;
    for (int id = 1; id <= count; ++id) {
      ShellRow row;
      row.kind = kShellRowTab;
      row.tab_id = id;
      row.title = u"Tab " + base::NumberToString16(id);
      tabs.push_back(row);
    }
    content_->setEntryRows({}, tabs);
    window_->display();
  }
  // 50 folders, each 10 deep with 10 favorites per level.
  void Favorites() {
    // Makes 50 x 10 = 500 folders and 5,000 favorites. Each tree grows from the inside out: depth
    // 0 is the innermost folder, and each later level wraps the one finished before it.
    std::vector<ShellRow> top;
    int n = 0;
    for (int f = 0; f < 50; ++f) {
      ShellRow folder;
      for (int depth = 0; depth < 10; ++depth) {
        ShellRow level;
        level.kind = kShellRowFolder;
        // Folders and favorites draw on one counter, so no number is used twice: the first folder
        // is fd0, its favorites en1 to en10, and the folder around it fd11.
        level.entry_id = "fd" + base::NumberToString(n++);
        for (int i = 0; i < 10; ++i) {
          ShellRow entry;
          entry.kind = kShellRowEntry;
          entry.entry_id = "en" + base::NumberToString(n++);
          level.children.push_back(entry);
        }
        // At depth 0 there is no inner folder yet, only the default row. From then on the inner
        // folder goes after the ten favorites, as the last child.
        if (depth > 0) {
          level.children.push_back(folder);
        }
        folder = level;
      }
      top.push_back(folder);
    }
    content_->setEntryRows(top, {});
  }
  mac::Strong<NSEvent> Key(uint16_t code, uint64_t modifiers) {
    mac::Strong<NSEvent> event =
        mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
    event->set_key(code, mac::test::EventGenerator::CharactersOfKey(code), u"");
    event->set_modifier_flags(modifiers);
    return event;
  }

  // Stands first so that it is destroyed last, after the delegate, window and content that may use
  // its clock and task queue.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeShellSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
};

// Allocations per call since `before`.
void Report(benchmark::State& state, int64_t before) {
  // Takes the total, since kAvgIterations makes the library divide by the iteration count. The
  // allocation count is read here, so call this straight after the loop, before any cleanup.
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(halvex_bench::AllocationCount() - before),
      benchmark::Counter::kAvgIterations);
}

void BM_HandleKeyOn2000Rows(benchmark::State& state) {
  World world;
  world.Tabs(2000);
  // Gives the content the keyboard before any key is sent to it.
  world.content_->takeKeys();
  const uint16_t code = state.range(0) == 2 ? kVK_End : kVK_DownArrow;
  const uint64_t modifiers = state.range(0) == 1 ? NSEventModifierFlagShift : 0;
  mac::Strong<NSEvent> key = world.Key(code, modifiers);
  mac::Strong<NSEvent> home = world.Key(kVK_Home, 0);
  int64_t allocations = 0;
  for (auto _ : state) {
    // From the middle, so that Down never reaches the end.
    state.PauseTiming();
    // Every pass starts at row 1000 again, with the timer paused. Without this, Down would walk
    // through the list, and End would find the key row already at the end from the second pass on.
    world.content_->setKeyRow(1000);
    // Read after setKeyRow, so that the allocations of moving back are left out. This is why the
    // passes are summed here instead of using Report, which would count the whole loop.
    const int64_t before = halvex_bench::AllocationCount();
    state.ResumeTiming();
    benchmark::DoNotOptimize(world.content_->handleKey(key.get()));
    allocations += halvex_bench::AllocationCount() - before;
  }
  state.counters["allocs_per_call"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  world.content_->handleKey(home.get());
}
BENCHMARK(BM_HandleKeyOn2000Rows)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("down_shiftdown_end")
    ->Unit(benchmark::kMicrosecond);

void BM_RenameEntryNowOver5000Nodes(benchmark::State& state) {
  World world;
  world.Favorites();
  // The favorites' ids are "en" and a number and the folders' "fd" and a number, so this one
  // matches none of them and the search cannot stop early at a hit.
  const std::string missing = "en-missing";
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    world.content_->renameEntryNow(&missing);
  }
  Report(state, before);
}
BENCHMARK(BM_RenameEntryNowOver5000Nodes)->Unit(benchmark::kMicrosecond);

void BM_ShowSpaceFormWith50Profiles(benchmark::State& state) {
  World world;
  ShellSpaceForm form;
  form.name = u"Work";
  for (int i = 0; i < 50; ++i) {
    form.profiles.push_back({"P" + base::NumberToString(i),
                             u"Person " + base::NumberToString16(i)});
  }
  // The last of the profiles P0 to P49, so a search for it from the front passes all the others.
  form.profile = "P49";
  // One form serves every pass and is closed after the loop, so neither making nor closing it is
  // part of the figures.
  mac::Strong<HalvexNewSpaceForm> space_form = mac::Make<HalvexNewSpaceForm>();
  const int64_t before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    space_form->showAbove(world.content_->spaceBar(), &form);
  }
  Report(state, before);
  space_form->close();
}
BENCHMARK(BM_ShowSpaceFormWith50Profiles)->Unit(benchmark::kMicrosecond);

void BM_PaneBarArrowKeys(benchmark::State& state) {
  World world;
  FakeShellToolbarDelegate delegate;
  mac::Strong<HalvexPaneBar> bar = mac::Make<HalvexPaneBar>(&delegate);
  bar->setFrame(NSMakeRect(0, 0, 1000, 44));
  ShellPaneBar pane;
  pane.tab_id = 1;
  pane.address = u"example.com";
  pane.can_back = true;
  pane.can_forward = true;
  pane.focused = true;
  pane.sidebar_button = true;
  pane.is_entry = true;
  pane.extensions.resize(1);
  bar->setPane(pane);
  world.window_->contentView()->addSubview(bar.get());
  // Stops the run if the bar does not take the keyboard, as the figures would then not be those of
  // a moving ring.
  CHECK(bar->takeKeys());
  // Used as a divisor in the loop, so it must not be zero.
  const size_t controls = bar->keyControls().size();
  mac::Strong<NSEvent> right = world.Key(kVK_RightArrow, 0);
  mac::Strong<NSEvent> home = world.Key(kVK_Home, 0);
  const int64_t before = halvex_bench::AllocationCount();
  size_t steps = 0;
  for (auto _ : state) {
    // Home takes the place of every controls-th key, which returns the ring to the start instead
    // of pressing Right at the end. With ten controls, steps 1 to 9 are Right, from the first
    // control to the tenth, and step 10 is Home.
    bar->keyDown(++steps % controls == 0 ? home.get() : right.get());
  }
  Report(state, before);
  state.counters["controls"] = static_cast<double>(controls);
  // The bar has to leave the window here: the local delegate it points to is destroyed before the
  // world, whose window would otherwise still hold the bar.
  bar->removeFromSuperview();
}
BENCHMARK(BM_PaneBarArrowKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
