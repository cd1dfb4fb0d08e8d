// The sidebar's drop answer and drag scroll step over 1000 visible rows
// nested up to 8 deep (favorites, then tabs), with the pointer moving down
// the list, beside a naive answer that flattens the outline tree into rows
// again on every move. Figures: microseconds per call (us_per_call).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "halvex/browser/window/shell_drop_targets.h"

namespace halvex {
namespace {

constexpr int kRows = 1000;
constexpr int kTabs = 200;
constexpr int kDepth = 8;
constexpr float kRowHeight = 28;

// The favorites outline as the sidebar keeps it.
struct OutlineNode {
  bool folder = false;
  bool dragged = false;
  std::u16string title;
  std::vector<std::unique_ptr<OutlineNode>> children;
};

// A chain of folders 8 deep every few rows, entries beside them.
std::vector<std::unique_ptr<OutlineNode>> MakeOutline(int count) {
  std::vector<std::unique_ptr<OutlineNode>> top;
  int made = 0;
  while (made < count) {
    std::vector<std::unique_ptr<OutlineNode>>* level = &top;
    for (int depth = 0; depth < kDepth && made < count; ++depth) {
      auto folder = std::make_unique<OutlineNode>();
      folder->folder = true;
      folder->title = u"Folder " + std::u16string(1, u'A' + depth);
      ++made;
      for (int i = 0; i < 3 && made < count; ++i, ++made) {
        auto entry = std::make_unique<OutlineNode>();
        entry->title = u"Entry";
        entry->dragged = made == count / 2;
        folder->children.push_back(std::move(entry));
      }
      level->push_back(std::move(folder));
      level = &level->back()->children;
    }
  }
  return top;
}

void Flatten(const std::vector<std::unique_ptr<OutlineNode>>& nodes,
             int level,
             float* y,
             std::vector<ShellDropRow>* rows) {
  for (const std::unique_ptr<OutlineNode>& node : nodes) {
    ShellDropRow row;
    row.level = level;
    row.folder = node->folder;
    row.dragged = node->dragged;
    row.top = *y;
    row.height = kRowHeight;
    row.label = node->title;
    rows->push_back(std::move(row));
    *y += kRowHeight;
    Flatten(node->children, level + 1, y, rows);
  }
}

ShellDropList FlattenList(
    const std::vector<std::unique_ptr<OutlineNode>>& outline) {
  ShellDropList list;
  list.library_top = 0;
  float y = 0;
  Flatten(outline, 0, &y, &list.rows);
  list.tabs_top = y + 8;
  y += 30;
  list.tab_rows_top = y;
  for (int i = 0; i < kTabs; ++i) {
    ShellDropRow row;
    row.in_tabs = true;
    row.top = y;
    row.height = kRowHeight;
    row.label = u"Tab";
    list.rows.push_back(std::move(row));
    y += kRowHeight;
  }
  return list;
}

const ShellDragSummary kOneEntry{true, false, true, false, false};

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  state.counters["us_per_call"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 1e6,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DescribeSidebarDrop(benchmark::State& state) {
  const auto outline = MakeOutline(kRows - kTabs);
  const ShellDropList list = FlattenList(outline);
  const float bottom = list.rows.back().top + kRowHeight;
  float y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DescribeSidebarDrop(list, kOneEntry, 90, y));
    y = y + 7 > bottom ? 0 : y + 7;
  }
  Report(state);
}
BENCHMARK(BM_DescribeSidebarDrop);

// What a sidebar that keeps only its tree would pay: the rows rebuilt from
// the outline on every pointer move before the answer.
void BM_DescribeSidebarDropFlatteningEachMove(benchmark::State& state) {
  const auto outline = MakeOutline(kRows - kTabs);
  const float bottom = FlattenList(outline).rows.back().top + kRowHeight;
  float y = 0;
  for (auto _ : state) {
    const ShellDropList list = FlattenList(outline);
    benchmark::DoNotOptimize(DescribeSidebarDrop(list, kOneEntry, 90, y));
    y = y + 7 > bottom ? 0 : y + 7;
  }
  Report(state);
}
BENCHMARK(BM_DescribeSidebarDropFlatteningEachMove);

void BM_SidebarDragScrollStep(benchmark::State& state) {
  float y = -50;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SidebarDragScrollStep(y, 800));
    y = y > 850 ? -50 : y + 0.5f;
  }
  Report(state);
}
BENCHMARK(BM_SidebarDragScrollStep);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
