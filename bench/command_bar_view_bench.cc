// The Mac command bar view on the toolkit stand-in: one key through the
// field editor with a delegate that answers at once with N rows and a
// completion, then layout and one display (time and allocations per key,
// and row views made after the first key: reused, so 0); Down over 200
// rows under headings; and the save prompt's layout for each kind. The
// model's own cost per key is BM_CommandBarKeystroke in command_bar_bench.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "halvex/browser/ui/mac/shell_command_bar_mac.h"
#include "halvex/browser/ui/mac/shell_save_prompt_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"

namespace halvex {
namespace {

// Consecutive rows share a heading: with per_section 5, rows 0 to 4 are in "Section 0" and rows 5
// to 9 in "Section 1". per_section must not be zero; a count of zero gives an empty list.
std::vector<ShellCommandResult> Rows(int count, int per_section) {
  std::vector<ShellCommandResult> rows;
  for (int i = 0; i < count; ++i) {
    ShellCommandResult row;
    row.kind = i % 11;
    row.title = u"Result " + base::NumberToString16(i);
    row.address = u"example.com/page/" + base::NumberToString16(i);
    row.badge = u"Open";
    row.hint = u"Switch to Tab";
    row.icon = i % 2 ? "tab" : "history";
    row.section = u"Section " + base::NumberToString16(i / per_section);
    rows.push_back(row);
  }
  return rows;
}

// Answers every edit at once, as the shell window's model does.
class AnsweringDelegate : public ShellCommandBarDelegate {
 public:
  // The rows are built here once, so that producing them adds nothing to the time or allocations
  // of a key.
  explicit AnsweringDelegate(int rows) : rows_(Rows(rows, 5)) {}
  void set_bar(HalvexCommandBar* bar) { bar_ = bar; }

  // Calls back into the bar before returning, while the edit is still being reported. set_bar must
  // have run by then, as bar_ is used unchecked.
  void OnCommandBarTextChanged(const std::u16string& text, int, bool) override {
    bar_->setResults(rows_, favicons_);
    bar_->setCompletion(u"ample.com", text);
  }
  void OnCommandBarResultChosen(const ShellCommandResult&, int, int) override {}
  void OnCommandBarDismissed() override {}
  void OnCommandBarBack() override {}
  void OnCommandBarRowActionsRequested(const ShellCommandResult&) override {}

 private:
  HalvexCommandBar* bar_ = nullptr;
  const std::vector<ShellCommandResult> rows_;
  const std::map<std::string, gfx::Image> favicons_;
};

mac::Strong<NSEvent> KeyEvent(uint16_t code, const std::u16string& text) {
  mac::Strong<NSEvent> event =
      mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
  event->set_key(code, text, text);
  return event;
}

// Puts a bar in a key window and ties it to the delegate. Each needs the other: the bar takes the
// delegate when made, so the delegate learns of the bar afterwards, but before showWithMode, in
// case showing reports an edit. The delegate must outlive the fixture, which is why the benchmarks
// declare it first; the destructor detaches it before the window goes.
struct BarFixture {
  explicit BarFixture(AnsweringDelegate* delegate) {
    window = mac::Make<NSWindow>(NSMakeRect(0, 0, 1200, 800));
    bar = mac::Make<HalvexCommandBar>(delegate);
    bar->setFrame(NSMakeRect(0, 0, 1200, 800));
    window->contentView()->addSubview(bar.get());
    window->makeKeyAndOrderFront(nullptr);
    delegate->set_bar(bar.get());
    bar->showWithMode(0, u"");
  }
  ~BarFixture() {
    bar->detachDelegate();
    window->orderOut(nullptr);
  }
  mac::Strong<NSWindow> window;
  mac::Strong<HalvexCommandBar> bar;
};

// state.range(0) is the number of rows the delegate answers with. Each iteration covers the key,
// the tasks it posted and one display, in that order, so that the display shows what those tasks
// changed.
void BM_CommandBarViewKeystroke(benchmark::State& state) {
  base::test::TaskEnvironment env;
  AnsweringDelegate delegate(static_cast<int>(state.range(0)));
  BarFixture fixture(&delegate);
  NSTextView* editor = fixture.bar->editor();
  // The first key makes the row views.
  editor->keyDown(KeyEvent(0, u"e").get());
  env.RunUntilIdle();
  fixture.window->display();
  // Both baselines are taken after the first key has been handled and displayed, so the counters
  // leave out the cost of making the first row views.
  const int rows_before = fixture.bar->rowsMade();
  const int64_t allocations_before = halvex_bench::AllocationCount();
  int64_t keys = 0;
  for (auto _ : state) {
    editor->keyDown(KeyEvent(0, keys % 2 ? u"x" : u"e").get());
    env.RunUntilIdle();
    fixture.window->display();
    ++keys;
    // Empties the field every 32 keys, off the clock, so that the text stays short and the cost of
    // a key does not grow with the number of iterations.
    if (keys % 32 == 0) {
      state.PauseTiming();
      fixture.bar->input()->setStringValue(u"");
      state.ResumeTiming();
    }
  }
  state.counters["allocations_per_key"] =
      static_cast<double>(halvex_bench::AllocationCount() -
                          allocations_before) /
      static_cast<double>(std::max<int64_t>(keys, 1));
  state.counters["rows_made_after_warm_up"] =
      fixture.bar->rowsMade() - rows_before;
}
// With five rows to a heading, these make 2, 10 and 40 sections.
BENCHMARK(BM_CommandBarViewKeystroke)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

// Only keyDown is in the loop: no posted tasks are run and nothing is displayed, so the figure
// covers what the bar does while handling the key.
void BM_CommandBarScroll(benchmark::State& state) {
  base::test::TaskEnvironment env;
  // The delegate holds no rows here; the 200 rows, under 40 headings, are given to the bar
  // directly.
  AnsweringDelegate delegate(0);
  BarFixture fixture(&delegate);
  fixture.bar->setResults(Rows(200, 5), {});
  NSTextView* editor = fixture.bar->editor();
  // One event serves every iteration, which keeps making events out of the time.
  mac::Strong<NSEvent> down = KeyEvent(kVK_DownArrow, u"");
  for (auto _ : state) {
    editor->keyDown(down.get());
  }
  benchmark::DoNotOptimize(fixture.bar->firstRow());
}
BENCHMARK(BM_CommandBarScroll)->Unit(benchmark::kMicrosecond);

// Fills in the text, card and account fields alike for every kind, so that the runs differ only in
// `kind` and a difference in time comes from how the view lays that kind out.
void BM_SavePromptLayout(benchmark::State& state) {
  base::test::TaskEnvironment env;
  ShellSavePrompt prompt;
  prompt.tab_id = 1;
  prompt.kind = static_cast<int>(state.range(0));
  prompt.title = u"Save address?";
  prompt.lines = {{u"Ann Example", true},
                  {u"1 Main Street", false},
                  {u"Springfield", false}};
  prompt.card_label = u"Visa •••• 4242";
  prompt.card_detail = u"Expires 04/30";
  for (int i = 0; i < 20; ++i) {
    ShellPageDialogItem item;
    item.title = u"Account " + base::NumberToString16(i);
    item.detail = u"user" + base::NumberToString16(i) + u"@example.com";
    item.icon_letter = u"A";
    prompt.items.push_back(item);
  }
  prompt.body = u"Saved on this Mac only.";
  prompt.accept = u"Save";
  prompt.decline = u"Not now";
  prompt.close = u"Close";
  prompt.link = u"Manage";
  mac::Strong<HalvexSavePrompt> view = mac::Make<HalvexSavePrompt>();
  double height = 0;
  for (auto _ : state) {
    height = view->layout(&prompt);
  }
  // The height from the last layout; reporting it also keeps the result in use and shows when a
  // layout change, not just speed, lies behind a new figure.
  state.counters["height"] = height;
}
BENCHMARK(BM_SavePromptLayout)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
