// The page-dialog host's placing of dialogs with 10, 100 and 1,000 queued
// entries over 50 pages: one pane refresh (Update walks the whole queue)
// and one post (queued, placed at once, withdrawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/test/fake_shell_page_dialog_window.h"

namespace halvex {
namespace {

// Entries are dealt over these pages in turn: 10 entries reach only the first 10 pages, while
// 1,000 give each page 20.
constexpr int kPages = 50;

// Holds a queue of a fixed length for as long as the fixture lives. The task environment is
// declared first, so it is destroyed after everything that may still use it.
struct QueueFixture {
  explicit QueueFixture(int entries) {
    window = std::make_unique<FakeShellPageDialogWindow>();
    for (int i = 0; i < kPages; ++i) {
      auto page = std::make_unique<content::WebContentsImpl>(&profile);
      page->SetContainerBounds(gfx::Rect(0, 0, 800, 600));
      page->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(
              GURL("https://site" + std::to_string(i) + ".example/")));
      windows.AddTab(page.get(), window.get());
      pages.push_back(std::move(page));
    }
    ShellPageDialog dialog;
    dialog.title = u"Queued";
    dialog.accept = u"OK";
    for (int i = 0; i < entries; ++i) {
      queue.push_back(
          PostPageDialog(pages[i % kPages].get(), dialog, base::DoNothing()));
    }
  }
  // The entries go first, while their pages and the window still exist. The tasks this leaves are
  // run before the window goes, and the pages follow as members.
  ~QueueFixture() {
    queue.clear();
    env.RunUntilIdle();
    window.reset();
  }

  base::test::TaskEnvironment env;
  TestingProfile profile;
  FakeShellPageDialogWindows windows;
  std::unique_ptr<FakeShellPageDialogWindow> window;
  std::vector<std::unique_ptr<content::WebContentsImpl>> pages;
  std::vector<std::unique_ptr<ShellPageDialogEntry>> queue;
};

// Stepping by two shows pages 0 and 1, then 2 and 3, up to 48 and 49, and then starts over.
// Neighbouring pairs share no page, so both panes change each round.
void BM_PageDialogHostPaneRefresh(benchmark::State& state) {
  QueueFixture fixture(static_cast<int>(state.range(0)));
  int next = 0;
  for (auto _ : state) {
    // A tab switch: another pair of pages in the split; their cards show,
    // the previous pair's close.
    fixture.window->ShowPanes(fixture.pages[next % kPages].get(),
                              fixture.pages[(next + 1) % kPages].get());
    next += 2;
  }
  // An item is one queued entry, so the rates for the three queue lengths can be compared per
  // entry.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PageDialogHostPaneRefresh)->Arg(10)->Arg(100)->Arg(1000);

// Posts go round all 50 pages while pages 0 and 1 stay in the panes, so two in every 50 are for a
// shown page.
void BM_PageDialogPost(benchmark::State& state) {
  QueueFixture fixture(static_cast<int>(state.range(0)));
  fixture.window->ShowPanes(fixture.pages[0].get(), fixture.pages[1].get());
  ShellPageDialog dialog;
  dialog.title = u"Posted";
  dialog.accept = u"OK";
  int next = 0;
  for (auto _ : state) {
    // The entry is dropped at the end of the round, which keeps the queue at its starting length
    // for the next post.
    auto entry = PostPageDialog(fixture.pages[next++ % kPages].get(), dialog,
                                base::DoNothing());
    benchmark::DoNotOptimize(entry.get());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["entries"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PageDialogPost)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace halvex

BENCHMARK_MAIN();
