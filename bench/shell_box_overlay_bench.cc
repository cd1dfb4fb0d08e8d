// The page overlay and the Temporary Box card on the toolkit stand-in: a
// layout of the overlay with every subview visible, hit tests over a grid
// of 10,000 points, the card's fold frame by frame with one display each
// (beside shell_fold_bench, which times the fold geometry alone), and one
// resize drag event through to the card record coming back.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "halvex/browser/ui/mac/shell_page_overlay_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {
namespace {

// Answers every card move with the record the shell window would send.
class EchoDelegate : public ShellPageOverlayDelegate {
 public:
  void OnBoxAction(int, int) override {}
  ShellContextMenuSource* GetMenuSource() override { return nullptr; }
  void OnBoxCardMoved(const gfx::Size& wanted, bool) override {
    if (!view) {
      return;
    }
    ShellTemporaryBox box = view->box();
    const gfx::Rect card = box.card;
    box.card = gfx::Rect(card.right() - wanted.width(),
                         card.bottom() - wanted.height(), wanted.width(),
                         wanted.height());
    view->setBox(box);
  }
  void OnBoxFolding(bool) override {}
  void OnZoomNoticeAction(int, int) override {}
  void OnFindTextChanged(const std::u16string&) override {}
  void OnFindNext(bool) override {}
  void OnFindBarClosed() override {}
  void OnFindBarFolded(bool) override {}
  void OnToastAction(int) override {}
  void OnToastHovered(int, bool) override {}
  void OnToastShown(int) override {}
  void OnPageDrop(int,
                  const std::vector<ShellRow>&,
                  const std::u16string&) override {}
  void ReturnKeysFromOverlay(int) override {}

  HalvexBoxView* view = nullptr;
};

ShellTemporaryBox Box(int state) {
  ShellTemporaryBox box;
  box.state = state;
  box.card = gfx::Rect(560, 50, 600, 700);
  box.bar_height = 36;
  box.pages.resize(3);
  box.current = 1;
  box.address = u"example.com/a/page";
  box.focused = true;
  return box;
}

struct Fixture {
  Fixture()
      : window(mac::Make<NSWindow>(NSMakeRect(0, 0, 1200, 800))),
        bridge(std::make_unique<ShellPageOverlayBridgeMac>(&delegate)) {
    delegate.view = bridge->boxView();
    bridge->overlay()->setFrame(NSMakeRect(0, 0, 1200, 800));
    bridge->boxView()->setFrame(NSMakeRect(0, 0, 1200, 800));
    window->contentView()->addSubview(bridge->boxView());
    window->contentView()->addSubview(bridge->overlay());
    window->makeKeyAndOrderFront(nullptr);
  }
  ~Fixture() {
    bridge.reset();
    NSRunLoop::mainRunLoop()->ResetForTesting();
  }

  // Every overlay subview shown.
  void ShowEverything() {
    ShellNotice notice;
    notice.id = "n";
    notice.text = u"Saved";
    notice.critical = true;
    bridge->SetNotices({notice}, false, true);
    bridge->SetDownloadButtonShown(true);
    bridge->SetStatus(u"https://example.com/a/long/link/target");
    bridge->SetEmptyState(true, 0);
    ShellSplitPanes panes;
    panes.focused = gfx::Rect(600, 0, 600, 800);
    panes.other = gfx::Rect(0, 0, 600, 800);
    panes.line = true;
    panes.left = gfx::Rect(0, 0, 600, 800);
    panes.right = gfx::Rect(600, 0, 600, 800);
    bridge->SetSplitPanes(panes);
    ShellFindBarState find;
    find.shown = true;
    find.text = u"needle";
    find.total = 4;
    find.current = 1;
    bridge->SetFindBar(find);
    ShellZoomNotice zoom;
    zoom.serial = 1;
    zoom.percent = 120;
    bridge->SetZoomNotice(zoom);
    ShellToast toast;
    toast.serial = 1;
    toast.text = {{u"Copied", false}};
    toast.action_text = u"Undo";
    toast.edge = 1;
    toast.offset = 20;
    bridge->SetToast(toast);
  }

  base::test::TaskEnvironment env{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  EchoDelegate delegate;
  mac::Strong<NSWindow> window;
  std::unique_ptr<ShellPageOverlayBridgeMac> bridge;
};

void BM_PageOverlayPlace(benchmark::State& state) {
  Fixture fixture;
  fixture.ShowEverything();
  HalvexPageOverlay* overlay = fixture.bridge->overlay();
  overlay->place();
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    overlay->place();
    allocations += halvex_bench::AllocationCount() - before;
  }
  state.counters["allocs_per_place"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageOverlayPlace)->Unit(benchmark::kMicrosecond);

// ns per point: 10,000 points per iteration.
void BM_PageOverlayHitTest(benchmark::State& state) {
  Fixture fixture;
  fixture.ShowEverything();
  HalvexPageOverlay* overlay = fixture.bridge->overlay();
  std::vector<NSPoint> points;
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      points.push_back({i * 12.0 + 3, j * 8.0 + 2});
    }
  }
  int hits = 0;
  for (auto _ : state) {
    for (const NSPoint& point : points) {
      hits += overlay->hitTest(point) != nullptr;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(points.size()));
  // Seconds per point, printed with its SI prefix (n: nanoseconds).
  state.counters["time_per_point"] = benchmark::Counter(
      static_cast<double>(state.iterations() * points.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PageOverlayHitTest)->Unit(benchmark::kMillisecond);

// One frame of a fold: the step and a display of the window; a whole fold
// away is run per iteration, the time given per frame.
void BM_BoxFoldFrames(benchmark::State& state) {
  Fixture fixture;
  HalvexBoxView* view = fixture.bridge->boxView();
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view->setBox(Box(1));
    view->setBox(Box(2));
    state.ResumeTiming();
    while (view->folding()) {
      fixture.env.AdvanceClock(base::Seconds(1.0 / 60));
      view->stepFold();
      fixture.window->display();
      ++frames;
    }
  }
  // Seconds per frame, printed with its SI prefix (u: microseconds).
  state.counters["time_per_frame"] = benchmark::Counter(
      static_cast<double>(frames),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frames_per_fold"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxFoldFrames)->Unit(benchmark::kMicrosecond);

// One drag event of the left edge to OnBoxCardMoved and the record back.
void BM_BoxResizeDrag(benchmark::State& state) {
  Fixture fixture;
  HalvexBoxView* view = fixture.bridge->boxView();
  view->setBox(Box(1));
  NSWindow* window = fixture.window.get();
  const NSPoint start = window->convertPointToScreen(
      view->convertPointToView(NSPoint{558, 300}, nullptr));
  auto event = [&](NSEventType type, double dx) {
    mac::Strong<NSEvent> e = mac::Make<NSEvent>(type, base::TimeTicks::Now());
    e->SetWindow(window);
    e->set_screen_location({start.x + dx, start.y});
    e->set_click_count(1);
    return e;
  };
  view->mouseDown(event(NSEventTypeLeftMouseDown, 0).get());
  mac::Strong<NSEvent> left = event(NSEventTypeLeftMouseDragged, -20);
  mac::Strong<NSEvent> right = event(NSEventTypeLeftMouseDragged, 0);
  bool flip = false;
  for (auto _ : state) {
    view->mouseDragged((flip ? right : left).get());
    flip = !flip;
  }
  view->mouseUp(event(NSEventTypeLeftMouseUp, 0).get());
}
BENCHMARK(BM_BoxResizeDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
