// The Mac overview strip on the toolkit stand-in: a new card list of 500
// pages, then the same list with one page more (card views made: 500, then
// 1); 1,000 wheel events over 500 cards with 392 x 244 thumbnails given
// for what the strip reports near the visible part (viewport reports,
// thumbnails kept, peak memory); placing 500 cards in 20 groups; and
// filling the popup-window bar. The capture side's cost is
// BM_OverviewRecaptureOnScrollBack in shell_overview_bench.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "bench/bench_report.h"
#include "halvex/browser/ui/mac/shell_overview_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_popup_bar_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "ui/gfx/image/image.h"

namespace halvex {
namespace {

// Hands each reported card a thumbnail, as the window's overview does once
// its captures come back.
class ThumbnailingDelegate : public ShellOverviewDelegate {
 public:
  void ChooseTab(int tab_id) override {}
  void DismissFromUser() override {}
  // Only the latest report is kept: a second report before Deliver replaces the ids of the first,
  // while the report counter still goes up for both.
  void ReportViewport(const std::vector<int>& tab_ids) override {
    ++reports;
    pending = tab_ids;
  }
  // The ids are moved out and the pending list is cleared before the first thumbnail is set, so a
  // report that arrives from inside setThumbnail fills a fresh list and does not disturb the one
  // being walked. With nothing pending this does nothing.
  void Deliver(HalvexOverview* overview) {
    std::vector<int> ids = std::move(pending);
    pending.clear();
    // Each picture takes 392 x 244 x 4 = 382,592 bytes of its own, so thumbnails the strip keeps
    // show up in the peak memory.
    for (int id : ids) {
      // A fresh picture per capture, as a real one is.
      auto rgba = std::make_shared<std::vector<uint8_t>>(392 * 244 * 4, 128);
      overview->setThumbnail(NSImage::imageWithRGBA(392, 244, rgba), id);
    }
  }
  int reports = 0;
  std::vector<int> pending;
};

// Tab ids run from 1, and the addresses repeat over 40 hosts. The group number spreads the cards
// evenly and in order: with 500 cards in 20 groups, cards 0 to 24 get i * 20 / 500 = 0, card 25
// gets 1 and card 499 gets 19. The fourth card is the current one, so a list of three or fewer has
// none.
std::vector<ShellOverviewCard> Cards(int count, int groups) {
  std::vector<ShellOverviewCard> cards;
  for (int i = 0; i < count; ++i) {
    ShellOverviewCard card;
    card.tab_id = i + 1;
    card.title = u"Page " + base::NumberToString16(i);
    card.url = u"https://site" + base::NumberToString16(i % 40) + u".test/";
    card.group = groups ? static_cast<size_t>(i * groups / count) : 0;
    card.current = i == 3;
    cards.push_back(card);
  }
  return cards;
}

// Give this the same count as Cards, so that each group number a card carries has a record at that
// position.
std::vector<ShellOverviewGroup> Groups(int count) {
  std::vector<ShellOverviewGroup> groups;
  for (int i = 0; i < count; ++i) {
    ShellOverviewGroup group;
    group.name = u"Space " + base::NumberToString16(i);
    group.icon = i % 2 ? "symbol:star" : "";
    group.color = "blue";
    groups.push_back(group);
  }
  return groups;
}

// A window with the strip filling it. The strip gets a plain pointer to the delegate member, so
// the destructor cuts that link before the members go.
struct Strip {
  Strip() {
    window = mac::Make<NSWindow>(NSMakeRect(0, 0, 1400, 900));
    overview = mac::Make<HalvexOverview>(&delegate);
    overview->setFrame(NSMakeRect(0, 0, 1400, 900));
    window->contentView()->addSubview(overview.get());
  }
  ~Strip() { overview->detachDelegate(); }
  // Counts the views now in the document, from which the benchmark below takes a difference: 501
  // after 500 gives 1.
  size_t CardViews() const { return overview->document()->subviews().size(); }

  ThumbnailingDelegate delegate;
  mac::Strong<NSWindow> window;
  mac::Strong<HalvexOverview> overview;
};

// Each round needs a new strip, because the first setCards has to meet an empty one. Making and
// dropping the strip happen with the timer paused.
void BM_OverviewSetCards(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  const std::vector<ShellOverviewCard> cards = Cards(500, 0);
  std::vector<ShellOverviewCard> more = cards;
  ShellOverviewCard extra = cards.back();
  // Cards gave out ids 1 to 500, so 501 makes the copied card a new page and not a repeat of the
  // last one.
  extra.tab_id = 501;
  more.push_back(extra);
  const std::map<std::string, gfx::Image> favicons;
  size_t made_first = 0;
  size_t made_second = 0;
  int64_t allocations = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto strip = std::make_unique<Strip>();
    state.ResumeTiming();
    // Read after the strip is made, so the count covers the two setCards calls and not the
    // window's setup.
    const int64_t before = halvex_bench::AllocationCount();
    strip->overview->setCards(cards, {}, favicons);
    made_first = strip->CardViews();
    strip->overview->setCards(more, {}, favicons);
    made_second = strip->CardViews() - made_first;
    allocations += halvex_bench::AllocationCount() - before;
    ++rounds;
    state.PauseTiming();
    strip.reset();
    state.ResumeTiming();
  }
  state.counters["views_made_first"] = static_cast<double>(made_first);
  state.counters["views_made_second"] = static_cast<double>(made_second);
  state.counters["allocations"] =
      static_cast<double>(allocations) / static_cast<double>(rounds);
}
BENCHMARK(BM_OverviewSetCards)->Unit(benchmark::kMicrosecond);

void BM_OverviewScroll(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  Strip strip;
  strip.overview->setCards(Cards(500, 0), {}, {});
  strip.overview->show();
  // Serves what showing the strip reported, so the loop starts with those cards already pictured.
  strip.delegate.Deliver(strip.overview.get());
  HalvexOverviewScrollView* scroll = strip.overview->scroll();
  auto event = mac::Make<NSEvent>(NSEventTypeScrollWheel, base::TimeTicks());
  int64_t events = 0;
  double direction = -1;
  size_t kept_max = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // Back and forth across the whole strip, a line at a time.
      const double x = scroll->contentView()->bounds().origin.x;
      // The position is read before each event, so the turn comes on the event after an end is
      // reached. A negative delta moves the strip right, away from 0; the far end is the
      // document's width less the visible width.
      if (x <= 0) {
        direction = -1;
      } else if (x >= NSWidth(strip.overview->document()->frame()) -
                          NSWidth(scroll->contentView()->bounds())) {
        direction = 1;
      }
      event->set_scroll(0, direction * 4, false, false);
      scroll->scrollWheel(event.get());
      // Delivering after each event answers a report at once, and the count read next therefore
      // includes the pictures just handed over.
      strip.delegate.Deliver(strip.overview.get());
      kept_max = std::max(kept_max, strip.overview->thumbnailCountForTesting());
      ++events;
    }
  }
  // Scaled to 1,000 events whatever the number of rounds: 50 reports over 10,000 events give 5.
  state.counters["viewport_reports"] =
      benchmark::Counter(static_cast<double>(strip.delegate.reports) /
                         static_cast<double>(events) * 1000);
  state.counters["thumbnails_kept_max"] = static_cast<double>(kept_max);
  state.SetItemsProcessed(events);
  halvex_bench::ReportPeakRss(state);
}
BENCHMARK(BM_OverviewScroll)->Unit(benchmark::kMillisecond);

// The cards are set once, 25 to a group, so the loop times placing alone with nothing changed
// between rounds.
void BM_OverviewLayoutCards(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  Strip strip;
  strip.overview->setCards(Cards(500, 20), Groups(20), {});
  for (auto _ : state) {
    strip.overview->layoutCards();
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_OverviewLayoutCards)->Unit(benchmark::kMicrosecond);

void BM_PopupBarSetBar(benchmark::State& state) {
  base::test::TaskEnvironment environment;
  auto window = mac::Make<NSWindow>(NSMakeRect(0, 0, 700, 400));
  auto bar = mac::Make<HalvexPopupBar>(nullptr);
  // The bar sits at the window's top edge, as AppKit counts y from the bottom: 372 + 28 = 400.
  bar->setFrame(NSMakeRect(0, 372, 700, 28));
  window->contentView()->addSubview(bar.get());
  ShellPopupBar record;
  record.tab_id = 1;
  record.title = u"Sign in to your account";
  record.address = u"accounts.example.com/login?continue=home";
  record.insecure = true;
  record.icon_letter = u"A";
  record.can_move_to_main = true;
  const gfx::Image none;
  // The same record is set each round, and layout is called directly so that placing the bar's
  // parts falls inside the measured time.
  for (auto _ : state) {
    bar->setBar(record, none);
    bar->layout();
  }
}
BENCHMARK(BM_PopupBarSetBar)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
