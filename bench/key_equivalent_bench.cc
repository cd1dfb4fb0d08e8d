// Benchmarks of a browser window's key equivalents: from the application's
// event routing through the window's command dispatcher to the native
// widget's command operations, over the platform's main menu grown by a
// menu of 200 items. The widget counts the commands it is asked to run, so
// the figures are the dispatch alone.
//   BM_ReservedKeyEquivalent   Command-T, run before the page (us).
//   BM_MenuKeyEquivalent       Command-F, chosen from the main menu and
//                              validated by the widget (us).
//   BM_RedispatchedKey         Command-Option-I given back by the page: the
//                              menu declines, the default table has it (us).
//   BM_UnknownKey              Command-K, which nothing takes (us).

#include <memory>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "benchmark/benchmark.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/cocoa/browser_window_command_handler.h"
#include "chrome/browser/ui/cocoa/chrome_command_dispatcher_delegate.h"
#include "chrome/browser/ui/cocoa/main_menu_builder.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"
#include "ui/views/widget/native_widget_mac.h"
#include "ui/views/widget/widget.h"

namespace {

constexpr int kFillerItems = 200;

class CountingWidget : public views::NativeWidgetMac {
 public:
  using NativeWidgetMac::NativeWidgetMac;

  void ValidateUserInterfaceItem(
      int32_t,
      remote_cocoa::mojom::ValidateUserInterfaceItemResult* result) override {
    result->enable = true;
  }
  bool WillExecuteCommand(int32_t command,
                          WindowOpenDisposition,
                          bool before) override {
    return !before || command == IDC_NEW_TAB;
  }
  bool ExecuteCommand(int32_t command,
                      WindowOpenDisposition disposition,
                      bool before) override {
    ++executed;
    return WillExecuteCommand(command, disposition, before);
  }

  int64_t executed = 0;

 protected:
  void OnWindowInitialized() override {
    GetNSWindowHost()->GetInProcessNSWindowBridge()->SetCommandDispatcher(
        std::make_unique<ChromeCommandDispatcherDelegate>(),
        std::make_unique<BrowserWindowCommandHandler>());
  }
};

// A shown window with its widget, under the platform's menu and a long one.
class KeyWorld {
 public:
  KeyWorld() {
    mac::test::ResetAppKitForTesting();
    mac::Strong<NSMenu> bar = chrome::BuildMainMenu();
    NSMenu* file = bar->itemAtIndex(1)->submenu();
    NSMenuItem* new_tab = file->itemWithTag(IDC_NEW_TAB);
    new_tab->setKeyEquivalent(u"t");
    new_tab->setKeyEquivalentModifierMask(NSEventModifierFlagCommand);
    NSMenuItem* find = bar->itemAtIndex(2)->submenu()->itemWithTag(IDC_FIND);
    find->setKeyEquivalent(u"f");
    find->setKeyEquivalentModifierMask(NSEventModifierFlagCommand);
    mac::Strong<NSMenu> filler = mac::Make<NSMenu>(u"Filler");
    for (int i = 0; i < kFillerItems; ++i) {
      filler->addItemWithTitle(u"Item " + base::NumberToString16(i), 50000 + i)
          ->setActionSelector(SEL("commandDispatch:"));
    }
    bar->addItemWithTitle(u"Filler")->setSubmenu(filler);
    NSApp->setMainMenu(bar);

    widget_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 1000, 700);
    auto native = std::make_unique<CountingWidget>(widget_.get());
    native_ = native.get();
    params.native_widget = std::move(native);
    widget_->Init(std::move(params));
    widget_->Show();
  }
  ~KeyWorld() {
    widget_.reset();
    NSApp->setMainMenu(nullptr);
    mac::test::ResetAppKitForTesting();
  }

  mac::Strong<NSEvent> Key(std::u16string characters, uint64_t flags) {
    mac::Strong<NSEvent> event =
        mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks());
    event->set_modifier_flags(flags);
    event->set_key(0, characters, characters);
    event->SetWindow(native_->GetNativeNSWindow());
    return event;
  }
  remote_cocoa::NativeWidgetNSWindowBridge* bridge() const {
    return native_->GetNSWindowHost()->GetInProcessNSWindowBridge();
  }
  int64_t executed() const { return native_->executed; }

 private:
  std::unique_ptr<views::Widget> widget_;
  CountingWidget* native_ = nullptr;
};

void RunSent(benchmark::State& state, std::u16string key, uint64_t flags) {
  base::test::TaskEnvironment task_environment;
  KeyWorld world;
  mac::Strong<NSEvent> event = world.Key(std::move(key), flags);
  for (auto _ : state) {
    NSApp->sendEvent(event.get());
  }
  state.counters["executed_per_key"] = benchmark::Counter(
      static_cast<double>(world.executed()) / state.iterations());
}

void BM_ReservedKeyEquivalent(benchmark::State& state) {
  RunSent(state, u"t", NSEventModifierFlagCommand);
}
BENCHMARK(BM_ReservedKeyEquivalent)->Unit(benchmark::kMicrosecond);

void BM_MenuKeyEquivalent(benchmark::State& state) {
  RunSent(state, u"f", NSEventModifierFlagCommand);
}
BENCHMARK(BM_MenuKeyEquivalent)->Unit(benchmark::kMicrosecond);

void BM_RedispatchedKey(benchmark::State& state) {
  base::test::TaskEnvironment task_environment;
  KeyWorld world;
  mac::Strong<NSEvent> event =
      world.Key(u"i", NSEventModifierFlagCommand | NSEventModifierFlagOption);
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.bridge()->RedispatchKeyEvent(event.get()));
  }
  state.counters["executed_per_key"] = benchmark::Counter(
      static_cast<double>(world.executed()) / state.iterations());
}
BENCHMARK(BM_RedispatchedKey)->Unit(benchmark::kMicrosecond);

void BM_UnknownKey(benchmark::State& state) {
  RunSent(state, u"k", NSEventModifierFlagCommand);
}
BENCHMARK(BM_UnknownKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
