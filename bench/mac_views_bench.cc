// The Mac views on the toolkit stand-in: a 1,000-row page-dialog card laid
// out and recorded (all rows drawn beside the visible ones only), hit
// testing over 10,000 views and a list's rowAtPoint, text measured with and
// without the cache, and one picture-in-picture guard check over 10, 100 and
// 500 controls of a covered card.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "halvex/browser/ui/mac/shell_mac_geometry.h"
#include "halvex/browser/ui/mac/shell_page_dialog_card_mac.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "halvex/browser/ui/mac/shell_pip_window_mac.h"
#include "halvex/browser/ui/mac/shell_toast_mac.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"

namespace halvex {
namespace {

// Builds the dialog that the card and list benchmarks share: rows "Device 0" to "Device 999", all
// selectable, each with a detail and an icon letter. The number makes every title different, so no
// two rows draw the same text.
ShellPageDialog ThousandRows() {
  ShellPageDialog dialog;
  dialog.layout = 1;
  dialog.origin = u"devices.example";
  dialog.title = u"Choose a device";
  dialog.accept = u"Connect";
  dialog.cancel = u"Cancel";
  dialog.items_selectable = true;
  for (int i = 0; i < 1000; ++i) {
    ShellPageDialogItem item;
    item.title = u"Device " + base::UTF8ToUTF16(std::to_string(i));
    item.detail = u"Bluetooth";
    item.icon_letter = u"D";
    dialog.items.push_back(item);
  }
  return dialog;
}

// Estimates the size of a recording from its groups, its items and the UTF-16 text they hold. A
// group of two items with texts of 5 and 3 characters adds sizeof(group) + 2 *
// sizeof(NSDisplayItem) + 16. Spare vector capacity and other heap data are left out, so the
// figure suits comparing two recordings, not measuring memory.
size_t DisplayBytes(const NSDisplayList& list) {
  size_t bytes = 0;
  for (const NSDisplayGroup& group : list.groups) {
    bytes += sizeof(group) + group.items.size() * sizeof(NSDisplayItem);
    for (const NSDisplayItem& item : group.items) {
      bytes += item.text.size() * sizeof(char16_t);
    }
  }
  return bytes;
}

// Layout and recording of the card; the list draws only what shows.
void BM_PageDialogCardVisibleRows(benchmark::State& state) {
  base::test::TaskEnvironment env;
  mac::Strong<NSWindow> parent =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 1200, 800));
  parent->orderFront(nullptr);
  const ShellPageDialog dialog = ThousandRows();
  size_t bytes = 0;
  for (auto _ : state) {
    // Each pass makes, shows, draws and closes a new card, so the time covers its whole life and
    // no layout is carried over in the card itself. The parent window is made once, outside the
    // loop.
    mac::Strong<HalvexPageDialogController> card =
        mac::Make<HalvexPageDialogController>(dialog);
    card->showOverPage(NSMakeRect(0, 0, 1000, 700), parent.get());
    card->window()->display();
    // Read before the card is closed, while its window still holds the recording. The walk over
    // the display list is timed too.
    bytes = DisplayBytes(card->window()->displayList());
    card->close();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PageDialogCardVisibleRows)->Unit(benchmark::kMicrosecond);

// The same list recorded with every row drawn.
void BM_PageDialogListAllRows(benchmark::State& state) {
  mac::Strong<HalvexPageDialogList> list =
      mac::Make<HalvexPageDialogList>(ThousandRows().items);
  // The frame is as tall as all the rows together, so the bounds handed to drawRect below take in
  // every one of them.
  list->setFrame(NSMakeRect(0, 0, 300, list->naturalHeight()));
  size_t bytes = 0;
  for (auto _ : state) {
    // A new list each pass, so that one pass's recording is not added to the last one's and the
    // byte count stays that of a single drawing.
    NSDisplayList recorded;
    NSGraphicsContext::BeginRecording(&recorded);
    // The list has no window here and drawRect is called directly, so the benchmark opens the
    // recording and its group itself. DisplayBytes reaches items only through groups.
    NSGraphicsContext::currentContext()->BeginGroup(NSDisplayGroup(),
                                                    NSAppearance());
    list->drawRect(list->bounds());
    NSGraphicsContext::EndRecording();
    bytes = DisplayBytes(recorded);
    benchmark::DoNotOptimize(recorded);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PageDialogListAllRows)->Unit(benchmark::kMicrosecond);

void BM_HitTest10000Views(benchmark::State& state) {
  mac::Strong<NSView> root = mac::Make<NSView>(NSMakeRect(0, 0, 1000, 1000));
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Cells of 10 by 10 tile the 1000 by 1000 root without gaps or overlaps, so a point inside
      // the root falls on a cell.
      mac::Strong<NSView> cell =
          mac::Make<NSView>(NSMakeRect(x * 10, y * 10, 10, 10));
      root->addSubview(cell.get());
    }
  }
  int i = 0;
  for (auto _ : state) {
    // Steps of 37 share no factor with 1000, so x takes all 1,000 whole values before one repeats:
    // 0, 37, 74 and so on, which are columns 0, 3 and 7. The y is fixed where two rows of cells
    // meet.
    benchmark::DoNotOptimize(root->hitTest({double(i % 1000), 500}));
    i += 37;
  }
}
BENCHMARK(BM_HitTest10000Views)->Unit(benchmark::kNanosecond);

void BM_RowAtPoint(benchmark::State& state) {
  mac::Strong<HalvexPageDialogList> list =
      mac::Make<HalvexPageDialogList>(ThousandRows().items);
  list->setFrame(NSMakeRect(0, 0, 300, list->naturalHeight()));
  int i = 0;
  for (auto _ : state) {
    // Steps of 101 share no factor with 36000, so the points spread over the whole range before
    // one repeats. Pass 357 gives 36057, which wraps to 57.
    benchmark::DoNotOptimize(list->rowAtPoint({50, double(i % 36000)}));
    i += 101;
  }
}
BENCHMARK(BM_RowAtPoint)->Unit(benchmark::kNanosecond);

// Called inside both timed loops, so making the font and attributes costs the same in each and
// does not favour either.
NSTextAttributes BodyText() {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(12);
  return attributes;
}

const std::u16string kBody =
    u"This site wants to connect to a device near you. Choose one below; "
    u"the site can then talk to it until you close the page.";

void BM_TextCached(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(mac::LayoutText(kBody, BodyText(), 298));
  }
}
BENCHMARK(BM_TextCached)->Unit(benchmark::kMicrosecond);

// Text, attributes and width must match BM_TextCached, or the two figures would differ by more
// than the cache.
void BM_TextBare(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(mac::LayoutTextUncached(kBody, BodyText(), 298));
  }
}
BENCHMARK(BM_TextBare)->Unit(benchmark::kMicrosecond);

// A toast's text of 40 runs, half of them keys, drawn into a display list.
void BM_ToastTextDraw(benchmark::State& state) {
  base::test::TaskEnvironment env;
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 4000, 100));
  mac::Strong<HalvexToastText> text = mac::Make<HalvexToastText>();
  text->setFrame(NSMakeRect(0, 0, 4000, 30));
  window->contentView()->addSubview(text.get());
  std::vector<ShellToastSegment> runs;
  for (int i = 0; i < 40; ++i) {
    // Even runs are plain text and odd runs are keys, 20 of each, so the drawing keeps switching
    // between the two kinds.
    runs.push_back({i % 2 ? u"⌘K" : u" then press ", i % 2 == 1});
  }
  text->setSegments(runs);
  size_t items = 0;
  for (auto _ : state) {
    window->display();
    // Needs the drawing to have recorded at least one group under this name, as the first is taken
    // unchecked. The sum over all passes makes the reported rate display items per second, not
    // toasts.
    items += window->displayList().GroupsOf("HalvexToastText")[0]->items.size();
  }
  state.SetItemsProcessed(static_cast<int64_t>(items));
}
BENCHMARK(BM_ToastTextDraw)->Unit(benchmark::kMicrosecond);

// One check of a covered card's guard (the walk for controls turned back
// on).
void BM_PipGuardTick(benchmark::State& state) {
  base::test::TaskEnvironment env;
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 800, 600));
  window->orderFront(nullptr);
  mac::Strong<NSView> card = mac::Make<NSView>(NSMakeRect(0, 0, 400, 400));
  window->contentView()->addSubview(card.get());
  for (int i = 0; i < state.range(0); ++i) {
    mac::Strong<NSButton> button =
        NSButton::buttonWithTitle(u"B", nullptr, SEL());
    // Forty buttons to a row: button 499 lands at x 190, y 120, so even the largest count stays
    // inside the 400 by 400 card.
    button->setFrame(NSMakeRect(i % 40 * 10, i / 40 * 10, 10, 10));
    card->addSubview(button.get());
  }
  // Only its address is used, as a distinct non-null value for the page. No WebContents stands
  // behind it, so nothing reached from here may use it as one.
  static char page;
  PictureInPictureWindowManager::GetInstance()->EnterPictureInPicture(
      reinterpret_cast<content::WebContents*>(&page), nullptr,
      PlatformRectFromCocoa(NSMakeRect(0, 0, 200, 200)));
  mac::Strong<HalvexPipGuard> guard = mac::Make<HalvexPipGuard>(card.get());
  for (auto _ : state) {
    guard->check();
  }
  // The manager is a single shared instance, so its state outlives this run. The guard is stopped
  // first, then the picture is closed, so that the next count starts without one.
  guard->stop();
  PictureInPictureWindowManager::GetInstance()->ExitPictureInPicture();
}
BENCHMARK(BM_PipGuardTick)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
