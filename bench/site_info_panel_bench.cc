// The Mac panels of the toolbar over the stand-in toolkit, measured beside
// the records they show (BM_GetSiteInfo, BM_GetExtensionsMenu): the site
// information panel laid out with 60 permissions and 20 devices, every
// row's children open (us, views made, allocations per layout); one fold
// toggled (us); the extensions menu refreshed with 100 extensions of which
// one badge changed (us, cells made: 0); and the install card laid out with
// 200 permission lines (us).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "bench/allocation_counter.h"
#include "halvex/browser/ui/mac/shell_extension_bubble_mac.h"
#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"
#include "halvex/browser/ui/mac/shell_site_info_panel_mac.h"
#include "halvex/browser/ui/mac/shell_site_info_rows_mac.h"
#include "mac/appkit/ns_window.h"

namespace halvex {
namespace {

// Drives the Mac panels with large made-up contents and reports views, allocations and cells
// beside the time. The site information runs hand one big record to a shown panel and reach its
// rows by id through FindRow; the menu and install card runs hang their views from an anchor in a
// shown window. Two fixtures set up those windows, each with a task environment that outlives
// them, and the contents are prepared before the timed loop starts.
ShellSiteInfo BigSiteInfo() {
  ShellSiteInfo info;
  info.tab_id = 1;
  info.title = u"a.test";
  ShellSiteInfoSection connection;
  ShellSiteInfoRow secure;
  secure.id = "connection";
  secure.icon = 1;
  secure.title = u"Connection is secure";
  connection.rows.push_back(secure);
  ShellSiteInfoSection permissions;
  permissions.title = u"Permissions";
  permissions.button = {u"Reset", 20, false, false};
  for (int i = 0; i < 60; ++i) {
    ShellSiteInfoRow row;
    // Ids must be unique: FindRow returns the first match, and the panel reports its unfolded rows
    // by id.
    row.id = "perm:" + base::NumberToString(i);
    row.kind = kSiteInfoRowSwitch;
    row.icon = 11 + i % 5;
    row.title = u"Permission " + base::NumberToString16(i);
    row.detail = u"Allowed";
    row.on = i % 2;
    row.action = 10;
    ShellSiteInfoRow remember;
    remember.id = row.id + ":remember";
    remember.kind = kSiteInfoRowCheckbox;
    remember.title = u"Allow on every visit";
    remember.action = 11;
    // The child goes in before the row is copied into the section; added later, it would be
    // missing from the copy.
    row.children.push_back(remember);
    permissions.rows.push_back(row);
  }
  for (int i = 0; i < 20; ++i) {
    ShellSiteInfoRow row;
    row.id = "device:" + base::NumberToString(i);
    row.kind = kSiteInfoRowDevice;
    row.icon = 23;
    row.title = u"Device " + base::NumberToString16(i);
    row.detail = u"Forget";
    row.action = 13;
    permissions.rows.push_back(row);
  }
  // The order matters, because BM_SiteInfoLayout takes the rows to unfold from sections[1]. Both
  // sections are copied here and so must be complete.
  info.sections = {connection, permissions};
  return info;
}

// Searches only the direct subviews of the panel's document view and skips those of other classes.
// An unknown id ends the process, so callers use the result without a null check. They look the
// row up anew for every click and do not keep the pointer.
HalvexSiteInfoRowView* FindRow(const HalvexSiteInfoPanel& panel,
                               const std::string& id) {
  for (const mac::Strong<NSView>& view : panel.doc()->subviews()) {
    auto* row = dynamic_cast<HalvexSiteInfoRowView*>(view.get());
    if (row && row->row().id == id) {
      return row;
    }
  }
  LOG(FATAL) << "no row " << id;
  return nullptr;
}

struct PanelFixture {
  // Runs once the members below are initialised in their declared order, so the window, panel and
  // record are ready. The panel has to be showing before a benchmark looks up its rows.
  PanelFixture() {
    window->makeKeyAndOrderFront(nullptr);
    panel->showUnderRect(NSMakeRect(500, 800, 100, 28), window.get(), info);
    CHECK(panel->isShown());
  }
  base::test::TaskEnvironment env;
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(100, 100, 1000, 760));
  mac::Strong<HalvexSiteInfoPanel> panel = mac::Make<HalvexSiteInfoPanel>();
  ShellSiteInfo info = BigSiteInfo();
};

void BM_SiteInfoLayout(benchmark::State& state) {
  PanelFixture fixture;
  // Every row with children open.
  for (const ShellSiteInfoRow& row : fixture.info.sections[1].rows) {
    if (!row.children.empty()) {
      FindRow(*fixture.panel, row.id)->clicked();
    }
  }
  CHECK_EQ(fixture.panel->unfoldedIds().size(), 60u);
  size_t views = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = halvex_bench::AllocationCount();
    // The same record goes in each time with the 60 rows unfolded, so each pass lays out unchanged
    // content. Allocations are counted around this call alone and averaged below, while `views`
    // keeps the last count.
    fixture.panel->setInfo(fixture.info);
    allocations += halvex_bench::AllocationCount() - before;
    views = fixture.panel->doc()->subviews().size();
  }
  state.counters["views"] = static_cast<double>(views);
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SiteInfoLayout)->Unit(benchmark::kMicrosecond);

void BM_SiteInfoFold(benchmark::State& state) {
  PanelFixture fixture;
  bool open = false;
  for (auto _ : state) {
    // The first click opens the row and the next closes it, so the figure mixes both directions.
    // It also includes the search for the row and the check.
    FindRow(*fixture.panel, "perm:30")->clicked();
    open = !open;
    CHECK_EQ(fixture.panel->unfoldedIds().count("perm:30"), open ? 1u : 0u);
  }
}
BENCHMARK(BM_SiteInfoFold)->Unit(benchmark::kMicrosecond);

// A shown window with a button-sized anchor near its top right.
struct AnchoredWindow {
  // The anchor joins the window first, so a caller can show a menu or bubble under it straight
  // away.
  AnchoredWindow() {
    window->contentView()->addSubview(anchor.get());
    window->makeKeyAndOrderFront(nullptr);
  }
  base::test::TaskEnvironment env;
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(100, 100, 1000, 760));
  mac::Strong<NSView> anchor = mac::Make<NSView>(NSMakeRect(900, 700, 22, 22));
};

void BM_ExtensionsMenuSetMenu(benchmark::State& state) {
  AnchoredWindow fixture;
  NSView* anchor = fixture.anchor.get();
  ShellExtensionsMenu menu;
  for (int i = 0; i < 100; ++i) {
    ShellExtensionItem item;
    item.id = "ext" + base::NumberToString(i);
    item.name = u"Extension " + base::NumberToString16(i);
    item.title = item.name;
    // Indices divisible by 3 get a badge, 34 of the 100. Item 50 starts without one, since 50 % 3
    // is 2.
    item.badge_text = i % 3 ? u"" : u"7";
    menu.items.push_back(item);
  }
  menu.manage_text = u"Manage extensions";
  menu.store_text = u"Store";
  auto view = mac::Make<HalvexExtensionsMenu>();
  view->showUnder(anchor, menu);
  CHECK(view->isShown());
  // Read after the first showing, so that the cells made for it are not counted.
  const int made = view->cellsMade();
  int badge = 0;
  for (auto _ : state) {
    // The number grows with every pass, so the text always differs from the last one: item 50 goes
    // from blank to 1, then 2. The other 99 items stay the same.
    menu.items[50].badge_text = base::NumberToString16(++badge);
    view->setMenu(menu);
  }
  // A total over all iterations, not an average, so even one cell made in a single pass shows up.
  state.counters["cells_made"] = view->cellsMade() - made;
}
BENCHMARK(BM_ExtensionsMenuSetMenu)->Unit(benchmark::kMicrosecond);

void BM_BubbleConfirmLayout(benchmark::State& state) {
  AnchoredWindow fixture;
  NSView* anchor = fixture.anchor.get();
  ShellExtensionConfirm confirm;
  confirm.id = "ext";
  confirm.title = u"Add \u201cReader\u201d?";
  confirm.heading = u"It can:";
  confirm.cancel_text = u"Cancel";
  confirm.accept_text = u"Add extension";
  for (int i = 0; i < 200; ++i) {
    confirm.lines.push_back(
        {u"Read and change your data on site " + base::NumberToString16(i),
         i % 10 == 0});
  }
  auto bubble = mac::Make<HalvexExtensionInstalledBubble>();
  for (auto _ : state) {
    // The same bubble is shown again with no close in between, so passes after the first repeat
    // the layout on an existing bubble.
    bubble->showUnder(anchor, confirm);
  }
  CHECK(bubble->popup()->isShown());
}
BENCHMARK(BM_BubbleConfirmLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
