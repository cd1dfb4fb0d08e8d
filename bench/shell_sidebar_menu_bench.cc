// The sidebar's menu for a selection of 500 rows (tabs, favorites with and
// without tabs, folders) in a library of 200 spaces, built and torn down as
// on every right-click. Figures: microseconds per menu (us_per_menu) and
// heap allocations per menu (allocs_per_menu).
// BM_SidebarMenuBuild500Rows200Spaces is the model's share (the item list);
// BM_SidebarMenuForRow the whole right-click in the sidebar view: the
// target of a row of the selected 500, the item list, and the AppKit menu
// with its 200 space images.

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "halvex/browser/window/shell_sidebar_menu.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// Also the number that BM_SidebarMenuForRow checks its selection against before it measures.
constexpr int kRows = 500;
constexpr int kSpaces = 200;

ShellMenuTarget MakeSelection() {
  ShellMenuTarget target;
  target.kind = kMenuTargetSelection;
  for (int i = 0; i < kRows; ++i) {
    ShellRow row;
    // Kind 2 is a folder, 1 a tab and 0 a favorite. The folder test comes first, so row 9 is a
    // folder although 3 divides it; row 3 is a tab and row 1 a favorite. Of 500 rows, 50 are
    // folders, 150 tabs and 300 favorites.
    row.kind = i % 10 == 9 ? 2 : i % 3 == 0 ? 1 : 0;
    const std::u16string n = base::NumberToString16(i);
    row.title = u"Row " + n;
    row.url = u"https://site" + n + u".test/page";
    row.entry_id = row.kind == 1 ? "" : "en_" + base::NumberToString(i);
    // The condition reads as (folder or odd) ? 0 : 1000 + i. Favorite 4 thus has tab 1004, while
    // favorite 1 has tab id 0, which stands for no tab.
    row.tab_id = row.kind == 2 || i % 2 ? 0 : 1000 + i;
    target.rows.push_back(std::move(row));
  }
  // A copy of the first row, taken after the loop because front() needs a row to be there.
  target.row = target.rows.front();
  return target;
}

ShellContextMenuState MakeState() {
  ShellContextMenuState state;
  state.single_page = true;
  state.box_allowed = true;
  for (int i = 0; i < kSpaces; ++i) {
    // The last field is true for the first space alone.
    state.spaces.push_back({"sp_" + base::NumberToString(i),
                            u"Space " + base::NumberToString16(i), i == 0});
  }
  return state;
}

void BM_SidebarMenuBuild500Rows200Spaces(benchmark::State& state) {
  // The selection and the state are built once, before the count is read, so the figures cover
  // BuildSidebarContextMenu and the release of its items.
  const ShellMenuTarget target = MakeSelection();
  const ShellContextMenuState menu_state = MakeState();
  const int64_t allocations_before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    std::vector<ShellContextMenuItem> items =
        BuildSidebarContextMenu(target, menu_state);
    benchmark::DoNotOptimize(items.data());
  }
  const double menus = static_cast<double>(state.iterations());
  // kIsRate divides by the elapsed seconds and kInvert turns the result over, which leaves
  // microseconds per menu. For 2,000 menus in 0.5 s: 0.002 / 0.5 = 0.004, inverted 250.
  state.counters["us_per_menu"] = benchmark::Counter(
      menus * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // A plain number, not a rate, so the division by the menus is done here.
  state.counters["allocs_per_menu"] =
      (halvex_bench::AllocationCount() - allocations_before) / menus;
}
BENCHMARK(BM_SidebarMenuBuild500Rows200Spaces)->Unit(benchmark::kMicrosecond);

// Answers with the model's items for the target, as the window does.
class ModelMenuDelegate : public FakeShellSidebarDelegate,
                          public ShellContextMenuSource {
 public:
  // The delegate is its own menu source, so the pointer is good for as long as the delegate lives.
  ShellContextMenuSource* GetMenuSource() override { return this; }
  std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) override {
    // The same builder that the model's benchmark times alone, so the two results can be set side
    // by side.
    return BuildSidebarContextMenu(target, state);
  }
  // Menus are only built here and no item is chosen, so commands and confirmations need no answer.
  void RunMenuCommand(const ShellMenuTarget&,
                      const std::string&,
                      const std::string&) override {}
  void OnConfirmationAnswered(int, bool) override {}

  ShellContextMenuState state = MakeState();
};

void BM_SidebarMenuForRow(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  mac::test::ResetAppKitForTesting();
  // Declared before the content, which keeps a pointer to it and so has to be destroyed first.
  ModelMenuDelegate delegate;
  mac::Strong<HalvexSidebarContent> content =
      mac::Make<HalvexSidebarContent>(&delegate);
  content->setFrame(NSMakeRect(0, 0, 280, 800));
  const ShellMenuTarget selection = MakeSelection();
  std::vector<ShellRow> entries;
  std::vector<ShellRow> tabs;
  // Each row is copied, because its children are cleared and it is then moved into a list, while
  // the selection stays as it was. Folders go in with the favorites, giving 350 entries and 150
  // tabs.
  for (ShellRow row : selection.rows) {
    if (row.kind == 2) {
      // Folders hold nothing here, so that every row shows.
      row.children.clear();
    }
    (row.kind == 1 ? tabs : entries).push_back(std::move(row));
  }
  content->setEntryRows(entries, tabs);
  std::vector<ShellSpaceRow> spaces;
  // The sidebar gets the same space ids and names as the delegate's menu state, so that both
  // describe the same 200 spaces.
  for (const ShellContextMenuSpace& space : delegate.state.spaces) {
    ShellSpaceRow row;
    row.id = space.id;
    row.name = space.name;
    row.icon = "emoji:" + std::string("\xF0\x9F\x8C\xB4");
    spaces.push_back(std::move(row));
  }
  content->setSpaceRows(spaces);
  HalvexSidebarOutline* outline = content->outline();
  NSMutableIndexSet all;
  NSInteger clicked = -1;
  // Selects every row but the section headings, which are no part of the selection. The clicked
  // row ends up as the last one found, so it lies inside the selection; it stays -1 if there is
  // none.
  for (NSInteger row = 0; row < outline->numberOfRows(); ++row) {
    if (!static_cast<HalvexSidebarItem*>(outline->itemAtRow(row))
             ->isSection()) {
      all.addIndex(row);
      clicked = row;
    }
  }
  // False replaces the selection instead of extending it.
  outline->selectRowIndexes(all, false);
  // Clicking a selected row should give the whole selection as target. If it does not, the run is
  // skipped with an error, because the time of a menu for fewer rows would pass for that of 500.
  if (content->menuTargetForRow(clicked).rows.size() !=
      static_cast<size_t>(kRows)) {
    state.SkipWithError("the selection does not hold every row");
    return;
  }
  const int64_t allocations_before = halvex_bench::AllocationCount();
  for (auto _ : state) {
    // The menu is released at the end of each pass, so taking it down is timed along with building
    // it.
    mac::Strong<NSMenu> menu = content->menuForRow(clicked);
    benchmark::DoNotOptimize(menu.get());
  }
  const double menus = static_cast<double>(state.iterations());
  state.counters["us_per_menu"] = benchmark::Counter(
      menus * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_menu"] =
      (halvex_bench::AllocationCount() - allocations_before) / menus;
}
BENCHMARK(BM_SidebarMenuForRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
