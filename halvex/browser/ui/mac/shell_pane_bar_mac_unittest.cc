/*
 * Exercises the toolbar of one pane on a mock clock, feeding it records, frame sizes, pointer
 * moves and key presses and checking its frames, its visible controls and the calls a fake
 * delegate records. PaneBarTest keeps the bar in a window in its strip form; PaneBarRevealTest
 * switches it to the floating form, where the pointer or the keyboard reveals a cluster of buttons
 * and timed checks hide it again. Layout is lazy, so a test that changes the record or the size
 * lays the bar out before it reads frames. The reveal and hide delays count from the pointer move,
 * so each timed step moves first and then advances the clock.
 */
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_toolbar_delegate.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"
#include "mac/user_defaults.h"
#include "ui/events/event_constants.h"

namespace halvex {
namespace {

// A menu source that lists the pane's menu and records what runs.
class RecordingMenuSource : public ShellContextMenuSource {
 public:
  std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) override {
    // The target is kept whole, so a test can check what the bar filled in when it asked for the
    // menu.
    targets.push_back(target);
    ShellContextMenuItem item;
    item.command = "pane.extensions";
    item.title = u"Extensions";
    return {item};
  }
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command_id,
                      const std::string& value) override {
    // The command is joined with the tab of the target, so "pane.extensions 9" shows both that the
    // choice arrived and that it still named the right pane.
    runs.push_back(command_id + " " + base::NumberToString(target.pane_tab_id));
  }
  void OnConfirmationAnswered(int32_t id, bool confirmed) override {}

  std::vector<ShellMenuTarget> targets;
  std::vector<std::string> runs;
};

// A focused pane showing a page, with back allowed. Forward, loading, split, the notice and the
// extensions keep the record's defaults; the arrow key test relies on forward being off that way.
ShellPaneBar Pane(int tab_id) {
  ShellPaneBar pane;
  pane.tab_id = tab_id;
  pane.address = u"example.com";
  pane.url = u"https://example.com/";
  pane.focused = true;
  pane.can_back = true;
  return pane;
}

// Members go in reverse order of declaration: the bar before the window, and both before the
// delegate, to which the bar keeps a raw pointer. The task environment is declared first so that
// it outlives everything that may have posted delayed work.
class PaneBarTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1400, 600));
    bar_ = mac::Make<HalvexPaneBar>(&delegate_);
    // The window's content is 600 high with y growing upwards, so a bar 44 high at 556 touches the
    // top. The bar itself is flipped: a window point at y 580 is 20 down from its top edge. The
    // window is 400 wider than the bar, which leaves room for points past its right end.
    bar_->setFrame(NSMakeRect(0, 556, 1000, 44));
    window_->contentView()->addSubview(bar_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // Tests that free the bar early leave this null.
    if (bar_) {
      bar_->removeFromSuperview();
    }
    mac::test::ResetAppKitForTesting();
  }

  // The names of the visible controls, left to right, with their x.
  std::vector<std::string> Visible() {
    // Frames and hidden flags are settled by layout, so it has to run before they are read.
    bar_->layoutSubtreeIfNeeded();
    const struct {
      const char* name;
      NSView* view;
    } controls[] = {
        {"sidebar", bar_->sidebarButton()},
        {"back", bar_->backButton()},
        {"forward", bar_->forwardButton()},
        {"reload", bar_->reloadButton()},
        {"extensions", bar_->extensionsButton()},
        {"site", bar_->siteInfoButton()},
        {"float", bar_->toFloatButton()},
        {"split", bar_->splitButton()},
        {"more", bar_->moreButton()},
    };
    std::vector<std::pair<double, std::string>> shown;
    for (const auto& c : controls) {
      if (!c.view->isHidden()) {
        shown.emplace_back(NSMinX(c.view->frame()), c.name);
      }
    }
    for (const auto& pin : bar_->pinned()) {
      if (!pin->isHidden()) {
        shown.emplace_back(NSMinX(pin->frame()), "pin");
      }
    }
    // Sorting by x makes the result show the real order on the bar, whatever the order of the
    // table above. Pins share one name and are told apart by their x.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (const auto& [x, name] : shown) {
      names.push_back(name + "@" + base::NumberToString(static_cast<int>(x)));
    }
    return names;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeShellToolbarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexPaneBar> bar_;
};

using Names = std::vector<std::string>;

// As the bar narrows it gives things up in a fixed order to keep 200 points for the address, with
// 10 more on either side: first reload, then the pins, then extensions, float and split together,
// in whose place More appears. Widths such as 390 and 389 lie on the two sides of one limit.
TEST_F(PaneBarTest, LayoutByWidthSidebarButtonAndPins) {
  // At 390 the left group ends at 52 + 22 = 74 and the right one starts at 390 - 8 - 4 * 22 = 294;
  // less 20 for the gaps that leaves exactly 200. At 389 it is 199, so reload goes. The sidebar
  // button moves the limits by 30 and two pins by 44. At 411 the pins would leave 271 - 52 - 20 =
  // 199, so they go too, and reload stays away although it would fit again without them.
  const struct {
    double width;
    bool sidebar_button;
    int pins;
    Names visible;
  } cases[] = {
      {390,
       false,
       0,
       {"back@8", "forward@30", "reload@52", "extensions@294", "site@316",
        "float@338", "split@360"}},
      {389,
       false,
       0,
       {"back@8", "forward@30", "extensions@293", "site@315", "float@337",
        "split@359"}},
      {368,
       false,
       0,
       {"back@8", "forward@30", "extensions@272", "site@294", "float@316",
        "split@338"}},
      {367, false, 0, {"back@8", "forward@30", "site@315", "more@337"}},
      {420,
       true,
       0,
       {"sidebar@8", "back@38", "forward@60", "reload@82", "extensions@324",
        "site@346", "float@368", "split@390"}},
      {419,
       true,
       0,
       {"sidebar@8", "back@38", "forward@60", "extensions@323", "site@345",
        "float@367", "split@389"}},
      {398,
       true,
       0,
       {"sidebar@8", "back@38", "forward@60", "extensions@302", "site@324",
        "float@346", "split@368"}},
      {397,
       true,
       0,
       {"sidebar@8", "back@38", "forward@60", "site@345", "more@367"}},
      {434,
       false,
       2,
       {"back@8", "forward@30", "reload@52", "pin@294", "pin@316",
        "extensions@338", "site@360", "float@382", "split@404"}},
      {433,
       false,
       2,
       {"back@8", "forward@30", "pin@293", "pin@315", "extensions@337",
        "site@359", "float@381", "split@403"}},
      {411,
       false,
       2,
       {"back@8", "forward@30", "extensions@315", "site@337", "float@359",
        "split@381"}},
      {100, false, 0, {"back@8", "forward@30", "site@48", "more@70"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << " " << c.sidebar_button << " " << c.pins);
    ShellPaneBar pane = Pane(1);
    pane.sidebar_button = c.sidebar_button;
    // The layout depends on how many extensions there are, so blank items will do.
    pane.extensions.resize(c.pins);
    bar_->setPane(pane);
    bar_->setFrameSize(NSSize{c.width, 44});
    // Asks for a layout outright, so the case doesn't depend on the new record or size having
    // caused one.
    bar_->setNeedsLayout(true);
    EXPECT_EQ(Visible(), c.visible);
    // Buttons are 22 square, centred on the bar's height.
    EXPECT_EQ(bar_->backButton()->frame().origin.y, 11);
  }
}

TEST_F(PaneBarTest, AddressPillFrames) {
  // At 400 the left group ends at 74 and the right one starts at 304; 10 off each side leaves 84
  // to 294, which is 210 wide. At 100 the room would run from 62 to 38, so the width is held at
  // zero instead of turning negative. Without an address the pill is hidden but still gets a
  // frame, 20 wide and centred: (1000 - 20) / 2 = 490.
  const struct {
    const char* name;
    double width;
    bool empty;
    std::u16string address;
    NSRect frame;
    bool hidden;
  } cases[] = {
      // Empty: 460 wide, centred, 20 high.
      {"empty, wide", 1000, true, u"", NSMakeRect(270, 12, 460, 20), false},
      // Narrower than 460: fills the room between the groups exactly.
      {"empty, narrow", 400, true, u"", NSMakeRect(84, 12, 210, 20), false},
      // No room at all: zero wide at the left edge of the room.
      {"empty, none", 100, true, u"", NSMakeRect(62, 12, 0, 20), false},
      {"no address", 1000, false, u"", NSMakeRect(490, 14, 20, 16), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellPaneBar pane = Pane(1);
    pane.empty = c.empty;
    pane.address = c.address;
    bar_->setPane(pane);
    bar_->setFrameSize(NSSize{c.width, 44});
    bar_->setNeedsLayout(true);
    bar_->layoutSubtreeIfNeeded();
    EXPECT_EQ(bar_->address()->frame(), c.frame);
    EXPECT_EQ(bar_->address()->isHidden(), c.hidden);
  }

  // An address: its preferred width, centred, then clamped to the room.
  ShellPaneBar pane = Pane(1);
  bar_->setPane(pane);
  bar_->setFrameSize(NSSize{1000, 44});
  bar_->layoutSubtreeIfNeeded();
  // The width of the text depends on the font, so it is taken from the pill and not written down.
  // The left edge is rounded to a whole point, and the expected frame must round the same way.
  const double k = bar_->address()->preferredWidth();
  EXPECT_EQ(bar_->address()->frame(),
            NSMakeRect(std::round((1000 - k) / 2), 14, k, 16));
  // At 1000 the room between the groups is 904 - 74 - 20 = 810, so what stops this long address is
  // the 460 limit and not the neighbouring buttons.
  pane.address = std::u16string(2000, u'w');
  bar_->setPane(pane);
  bar_->layoutSubtreeIfNeeded();
  EXPECT_EQ(NSWidth(bar_->address()->frame()), 460);
}

TEST_F(PaneBarTest, SetPaneStatesInBothLanguages) {
  const struct {
    int notice;
    const char* symbol;
    const char16_t* english;
    const char16_t* chinese;
    NSColor tint;
    bool dot;
  } notices[] = {
      {0, "info.circle", u"Site Information", u"网站信息", NSColor(), false},
      {1, "exclamationmark.circle", u"Site Information: Needs Attention",
       u"网站信息：有待处理的提醒", NSColor::systemYellowColor(), false},
      {2, "exclamationmark.circle", u"Site Information: Needs Attention",
       u"网站信息：有待处理的提醒", NSColor::systemRedColor(), false},
      {3, "info.circle", u"Site Information: Reload to Apply",
       u"网站信息：重新加载以应用更改", NSColor(), true},
      {4, "info.circle",
       u"Site Information: Site May Not Work Because of Third-Party Cookies",
       u"网站信息：网站可能因第三方 Cookie 不正常", NSColor(), true},
  };
  for (const char* locale : {"en-US", "zh-CN"}) {
    test::ScopedUiLocale ui_locale(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    // The bar is made inside the locale's scope, so the texts set when its buttons are made come
    // from the language under test as well as those set by setPane.
    auto bar = mac::Make<HalvexPaneBar>(&delegate_);
    for (const auto& c : notices) {
      SCOPED_TRACE(testing::Message() << locale << " " << c.notice);
      ShellPaneBar pane = Pane(1);
      pane.notice = c.notice;
      bar->setPane(pane);
      HalvexBarButton* site = bar->siteInfoButton();
      EXPECT_EQ(site->symbolName(), c.symbol);
      EXPECT_EQ(site->toolTip(), chinese ? c.chinese : c.english);
      // A null colour in the table means the button is not tinted at all; the colour itself is
      // compared just for the two notices that have one.
      EXPECT_EQ(site->tinted(), !c.tint.IsNull());
      if (!c.tint.IsNull()) {
        EXPECT_EQ(site->imageView()->contentTintColor(), c.tint);
      }
      EXPECT_EQ(site->dot(), c.dot);
      // Values outside the table keep what was, and show no dot.
      for (int odd : {7, -1}) {
        // The bar goes straight from a known notice to an unknown one, so the symbol and tool tip
        // checked here are left over from the step before. For notices 3 and 4 the dot has to go
        // out as well.
        pane.notice = odd;
        bar->setPane(pane);
        EXPECT_EQ(site->symbolName(), c.symbol);
        EXPECT_EQ(site->toolTip(), chinese ? c.chinese : c.english);
        EXPECT_FALSE(site->dot());
      }
    }

    // Loading turns reload into stop, and split turns the split button into close. Both then use
    // the same symbol, so the tool tips are what tells them apart.
    ShellPaneBar pane = Pane(1);
    pane.loading = true;
    pane.split = true;
    bar->setPane(pane);
    EXPECT_EQ(bar->reloadButton()->symbolName(), "xmark");
    EXPECT_EQ(bar->reloadButton()->toolTip(),
              chinese ? u"停止载入" : u"Stop Loading");
    EXPECT_EQ(bar->splitButton()->symbolName(), "xmark");
    EXPECT_EQ(bar->splitButton()->toolTip(),
              chinese ? u"关闭这一格" : u"Close This Pane");
    // The same bar is set back, which shows that setPane restores the first state and doesn't just
    // switch to the second.
    pane.loading = false;
    pane.split = false;
    bar->setPane(pane);
    EXPECT_EQ(bar->reloadButton()->toolTip(),
              chinese ? u"重新载入" : u"Reload");
    EXPECT_EQ(bar->splitButton()->toolTip(), chinese ? u"分屏" : u"Split View");
    EXPECT_EQ(bar->moreButton()->toolTip(), chinese ? u"更多" : u"More");
  }
}

TEST_F(PaneBarTest, EmptyPanesAndOpacity) {
  ShellPaneBar pane = Pane(1);
  pane.empty = true;
  // Back and forward follow their own flags even on an empty pane, while the buttons in the loop
  // below are switched off by the pane being empty. Setting the two flags to opposite values keeps
  // one from passing for the other.
  pane.can_back = false;
  pane.can_forward = true;
  bar_->setPane(pane);
  EXPECT_FALSE(bar_->backButton()->enabled());
  EXPECT_TRUE(bar_->forwardButton()->enabled());
  for (HalvexBarButton* button :
       {bar_->reloadButton(), bar_->extensionsButton(), bar_->siteInfoButton(),
        bar_->toFloatButton(), bar_->splitButton(), bar_->moreButton()}) {
    EXPECT_FALSE(button->enabled());
  }
  EXPECT_TRUE(bar_->address()->empty());

  // The bar dims in one combination: unfocused while the strip shows. Floating, it stays at full
  // alpha whether focused or not.
  const struct {
    bool focused;
    bool shown;
    double alpha;
  } opacities[] = {{true, true, 1},
                   {false, true, 0.45},
                   {false, false, 1},
                   {true, false, 1}};
  for (const auto& c : opacities) {
    pane.focused = c.focused;
    bar_->setBarShown(c.shown);
    bar_->setPane(pane);
    EXPECT_EQ(bar_->alphaValue(), c.alpha);
  }
}

TEST_F(PaneBarTest, ActionsReachTheDelegateUntilDetached) {
  ShellPaneBar pane = Pane(7);
  bar_->setPane(pane);
  // Running an action directly passes by the button's enabled and hidden state, so forward and the
  // sidebar button report here although this record neither enables nor shows them.
  bar_->backButton()->action().Run();
  bar_->forwardButton()->action().Run();
  bar_->reloadButton()->action().Run();
  bar_->siteInfoButton()->action().Run();
  bar_->toFloatButton()->action().Run();
  bar_->splitButton()->action().Run();
  bar_->address()->action().Run();
  bar_->sidebarButton()->action().Run();
  // With loading and split set, the same two buttons send other codes: reload sends 3 instead of
  // 2, and split sends 4 instead of 3.
  pane.loading = true;
  pane.split = true;
  bar_->setPane(pane);
  bar_->reloadButton()->action().Run();
  bar_->splitButton()->action().Run();
  EXPECT_EQ(delegate_.calls(),
            (Names{"navigate 7 0", "navigate 7 1", "navigate 7 2", "pane 7 0",
                   "pane 7 2", "pane 7 3", "address 7", "pin sidebar",
                   "navigate 7 3", "pane 7 4"}));

  // Detached, the bar reports nothing.
  delegate_.clear_calls();
  bar_->setDelegate(nullptr);
  bar_->backButton()->action().Run();
  bar_->address()->action().Run();
  bar_->showMoreMenu();
  // A detached bar still returns a menu, with nothing in it, so a caller needs no null check.
  EXPECT_FALSE(bar_->historyMenuForward(false)->numberOfItems());
  EXPECT_TRUE(delegate_.calls().empty());
}

TEST_F(PaneBarTest, ViewsForActions) {
  bar_->setPane(Pane(1));
  // Actions 3 and 4 share one button, since it either splits or closes. Action 5 gives null
  // because at 1000 the bar has room for the whole cluster and More is hidden; numbers outside the
  // table give null too.
  const struct {
    int action;
    NSView* view;
  } cases[] = {
      {0, bar_->siteInfoButton()},
      {1, bar_->extensionsButton()},
      {2, bar_->toFloatButton()},
      {3, bar_->splitButton()},
      {4, bar_->splitButton()},
      {5, nullptr},
      {6, nullptr},
      {-1, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bar_->viewForAction(c.action), c.view) << c.action;
  }
  // Narrow: the compact cluster hides extensions and shows More.
  bar_->setFrameSize(NSSize{300, 44});
  bar_->setNeedsLayout(true);
  EXPECT_EQ(bar_->viewForAction(1), nullptr);
  EXPECT_EQ(bar_->viewForAction(5), bar_->moreButton());
}

TEST_F(PaneBarTest, HistoryMenus) {
  ShellHistoryMenuItem a;
  // Doubled ampersands in a label stand for one. Pairs are taken from the left and a lone one is
  // kept: "&&&" is a pair and a single, so it becomes "&&", and "&&" becomes "&".
  a.label = u"Tom &&& Jerry && Co";
  ShellHistoryMenuItem separator;
  separator.kind = 1;
  ShellHistoryMenuItem b;
  b.label = u"&&";
  delegate_.set_history({a, separator, b});
  bar_->setPane(Pane(3));
  mac::Strong<NSMenu> menu = bar_->historyMenuForward(true);
  EXPECT_EQ(menu->itemTitles(),
            (std::vector<std::u16string>{u"Tom && Jerry & Co", u"-", u"&"}));
  EXPECT_FALSE(menu->autoenablesItems());
  // The tag is the position in the delegate's list with separators counted, so the third entry has
  // tag 2. It is what a choice reports back, and it would point at the wrong entry if separators
  // were skipped.
  EXPECT_EQ(menu->itemAtIndex(2)->tag(), 2);
  EXPECT_EQ(delegate_.calls(), (Names{"history 3 forward"}));

  // The back button's menu, long pressed; choosing reports the index and
  // the modifiers held.
  mac::test::MenuChooser chooser;
  chooser.ChooseNext({u"&"});
  bar_->layoutSubtreeIfNeeded();
  mac::test::EventGenerator generator(&task_environment_);
  generator.MoveTo(mac::test::EventGenerator::CenterOf(bar_->backButton()));
  // A right press opens the history menu as well, without waiting for a long press.
  generator.PressRight();
  generator.Run();
  EXPECT_EQ(delegate_.calls(),
            (Names{"history 3 forward", "history 3 back", "history item 2 0"}));
  // Sends the menu's selector to the bar by hand. The item is from the forward menu built earlier,
  // and its tag 0 is reported with no modifiers held.
  ASSERT_TRUE(
      bar_->performAction(SEL("historyItemChosen:"), menu->itemAtIndex(0)));
  EXPECT_EQ(delegate_.calls().back(), "history item 0 0");
}

TEST_F(PaneBarTest, MoreMenuAsksTheSourceAtChoiceTime) {
  RecordingMenuSource source;
  delegate_.set_menu_source(&source);
  ShellPaneBar pane = Pane(9);
  pane.empty = false;
  pane.split = true;
  bar_->setPane(pane);
  mac::test::MenuChooser chooser;
  // The choice is lined up before the menu opens, so it is already made when showMoreMenu returns.
  chooser.ChooseNext({u"Extensions"});
  bar_->showMoreMenu();
  ASSERT_EQ(source.targets.size(), 1u);
  EXPECT_EQ(source.targets[0].kind, 6);
  EXPECT_EQ(source.targets[0].row.kind, 1);
  EXPECT_EQ(source.targets[0].pane_tab_id, 9);
  EXPECT_FALSE(source.targets[0].pane_empty);
  EXPECT_TRUE(source.targets[0].pane_split);
  EXPECT_EQ(source.runs, (Names{"pane.extensions 9"}));
  EXPECT_EQ(chooser.lastView(), bar_->moreButton());
  // The menu opens at the button's left edge, 4 points further than the button's height of 22.
  EXPECT_EQ(chooser.lastLocation(), (NSPoint{0, 26}));

  // The menu is up when the window's source goes: nothing runs.
  mac::Strong<NSMenu> held;
  // The hook holds on to the menu after showMoreMenu has returned. An item can then be chosen once
  // the source or the bar is gone, which the menu's action has to survive.
  mac::MenuTrackingHook hook = base::BindRepeating(
      [](mac::Strong<NSMenu>* held, const mac::MenuPopUp& pop_up) {
        *held = mac::Strong<NSMenu>(pop_up.menu);
        return false;
      },
      &held);
  mac::SetMenuTrackingHookForTesting(hook);
  bar_->showMoreMenu();
  ASSERT_TRUE(held);
  delegate_.set_menu_source(nullptr);
  // The source is looked up when an item is chosen, not when the menu is built; a pointer kept
  // from the build would reach a source the window has already dropped.
  held->performActionForItemAtIndex(0);
  // And when the bar itself went.
  delegate_.set_menu_source(&source);
  bar_->showMoreMenu();
  bar_->removeFromSuperview();
  bar_.reset();
  held->performActionForItemAtIndex(0);
  // The hook points at a local variable of this test, so it is taken out before that variable
  // goes.
  mac::SetMenuTrackingHookForTesting({});
  // Still the one run from the first choice, so neither of the late choices got through.
  EXPECT_EQ(source.runs.size(), 1u);
}

TEST_F(PaneBarTest, PinnedExtensionButtons) {
  ShellPaneBar pane = Pane(4);
  pane.extensions.resize(3);
  pane.extensions[0].id = "ext-a";
  pane.extensions[2].id = "ext-c";
  bar_->setPane(pane);
  ASSERT_EQ(bar_->pinned().size(), 3u);
  // A strong reference, so the comparison below is between live objects. Shrinking from three
  // extensions to one has to keep the first button and drop the rest, not build new ones.
  mac::Strong<HalvexExtensionButton> first = bar_->pinned()[0];
  pane.extensions.resize(1);
  bar_->setPane(pane);
  ASSERT_EQ(bar_->pinned().size(), 1u);
  EXPECT_EQ(bar_->pinned()[0], first);
  EXPECT_EQ(first->item().id, "ext-a");

  // Without the root-rect conversion a click is ignored.
  bar_->extensionButton(first.get(), false);
  EXPECT_TRUE(delegate_.calls().empty());
  bar_->setRootRect(
      base::BindRepeating([](NSRect screen) { return gfx::Rect(1, 2, 3, 4); }));
  bar_->extensionButton(first.get(), false);
  bar_->extensionButton(first.get(), true);
  // A null button is ignored: the two calls checked next come from the two lines above.
  bar_->extensionButton(nullptr, true);
  EXPECT_EQ(delegate_.calls(),
            (Names{"extension 4 ext-a bar", "extension context 4 ext-a bar"}));
  EXPECT_EQ(delegate_.anchors().back(), gfx::Rect(1, 2, 3, 4));
}

TEST_F(PaneBarTest, AddressDrag) {
  // The pasteboard type for dragged rows starts with the bundle identifier, so a known one is set
  // first and cleared again at the end of the test.
  mac::SetMainBundleIdentifier("org.example.Halvex");
  // A drag needs a pane that isn't empty, a URL and a tab id other than 0. Each case after the
  // first takes away one of the three.
  const struct {
    const char* name;
    bool empty;
    std::u16string url;
    int tab_id;
    bool drags;
  } cases[] = {
      {"a page", false, u"https://example.com/", 5, true},
      {"empty pane", true, u"https://example.com/", 5, false},
      {"no url", false, u"", 5, false},
      {"no tab", false, u"https://example.com/", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellPaneBar pane = Pane(c.tab_id);
    pane.empty = c.empty;
    pane.url = c.url;
    bar_->setPane(pane);
    bar_->layoutSubtreeIfNeeded();
    NSEvent event(NSEventTypeLeftMouseDragged, base::TimeTicks());
    bar_->dragAddress(&event);
    NSDraggingSession* session = NSDraggingSession::current();
    ASSERT_EQ(static_cast<bool>(session), c.drags);
    if (!c.drags) {
      // A refused drag must not leave the drag mode on, since no end of a session would follow to
      // clear it.
      EXPECT_EQ(ShellDragMode(), 0u);
      continue;
    }
    ASSERT_EQ(session->items().size(), 1u);
    NSPasteboardItem* item = session->items()[0]->item();
    EXPECT_EQ(item->types(), (std::vector<std::string>{
                                 "org.example.Halvex.sidebar.rows",
                                 NSPasteboardTypeURL, NSPasteboardTypeString}));
    // The pasteboard carries a mere marker under this type. The row itself travels inside the
    // process and is read through ShellDraggedRows, as checked below.
    EXPECT_EQ(item->stringForType("org.example.Halvex.sidebar.rows"), u"row");
    EXPECT_EQ(item->stringForType(NSPasteboardTypeURL), c.url);
    EXPECT_EQ(session->items()[0]->draggingFrame(), bar_->address()->bounds());
    const NSDisplayList* snapshot =
        mac::CachedDisplayOf(session->items()[0]->image());
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->FindText(u"example.com"));
    EXPECT_EQ(ShellDragMode(), 1u);
    ASSERT_EQ(ShellDraggedRows().size(), 1u);
    EXPECT_EQ(ShellDraggedRows()[0].kind, 1);
    EXPECT_EQ(ShellDraggedRows()[0].tab_id, c.tab_id);
    EXPECT_EQ(ShellDraggedRows()[0].url, c.url);
    EXPECT_EQ(ShellDraggedRows()[0].title, u"example.com");
    // A drop inside the application may move the tab, while another application is offered a copy
    // and nothing more.
    EXPECT_EQ(
        session->SourceOperationMask(NSDraggingContext::kWithinApplication),
        NSDragOperationCopy | NSDragOperationMove);
    EXPECT_EQ(
        session->SourceOperationMask(NSDraggingContext::kOutsideApplication),
        NSDragOperationCopy);
    // Ending the session clears the mode and the rows, and lets the next case start with no drag
    // under way.
    session->EndAt(NSPoint{}, NSDragOperationCopy);
    EXPECT_EQ(ShellDragMode(), 0u);
    EXPECT_TRUE(ShellDraggedRows().empty());
  }

  // The bar removed mid-drag still ends the drag mode.
  bar_->setPane(Pane(5));
  NSEvent event(NSEventTypeLeftMouseDragged, base::TimeTicks());
  bar_->dragAddress(&event);
  // A strong reference keeps the session usable after the test has let go of the bar.
  mac::Strong<NSDraggingSession> session(NSDraggingSession::current());
  bar_->removeFromSuperview();
  bar_.reset();
  // Removing the bar doesn't end the drag by itself; the mode stays on until the session ends and
  // would otherwise stay on for good.
  ASSERT_EQ(ShellDragMode(), 1u);
  session->EndAt(NSPoint{}, NSDragOperationNone);
  EXPECT_EQ(ShellDragMode(), 0u);
  bar_ = mac::Make<HalvexPaneBar>(&delegate_);
  mac::SetMainBundleIdentifier("");
}

TEST_F(PaneBarTest, FloatingBarTakesTheKeysOnItsCluster) {
  ShellPaneBar pane = Pane(1);
  pane.extensions.resize(1);
  bar_->setPane(pane);
  bar_->setBarShown(false);
  bar_->layoutSubtreeIfNeeded();
  // The cluster waits hidden for the pointer.
  EXPECT_EQ(Visible(), Names{});
  EXPECT_TRUE(bar_->address()->isHidden());
  // The cluster shows and takes the keyboard, the ring on its first
  // control.
  EXPECT_TRUE(bar_->takeKeys());
  // The floating cluster ends 5 points from the right edge, not 8 as in the strip: split starts at
  // 1000 - 5 - 22 = 973, and four more steps of 22 to the left reach the pin at 885.
  EXPECT_EQ(Visible(), (Names{"pin@885", "extensions@907", "site@929",
                              "float@951", "split@973"}));
  EXPECT_TRUE(bar_->hasKeys());
  // The ring starts on extensions although the pin is further left, because pinned buttons don't
  // take the ring.
  EXPECT_EQ(bar_->keyControl(), bar_->extensionsButton());
  window_->makeFirstResponder(nullptr);
  EXPECT_FALSE(bar_->hasKeys());
  // Its background and the glass let clicks through.
  EXPECT_EQ(bar_->hitTest(NSPoint{500, 580}), nullptr);
  bar_->setBarShown(true);
  bar_->layoutSubtreeIfNeeded();
  EXPECT_FALSE(bar_->address()->isHidden());
  EXPECT_TRUE(bar_->glass()->isHidden());
}

// The ring's control by name ("none" for none).
std::string RingOn(HalvexPaneBar* bar) {
  const struct {
    const char* name;
    NSView* view;
  } controls[] = {
      {"sidebar", bar->sidebarButton()},
      {"back", bar->backButton()},
      {"forward", bar->forwardButton()},
      {"reload", bar->reloadButton()},
      {"address", bar->address()},
      {"extensions", bar->extensionsButton()},
      {"site", bar->siteInfoButton()},
      {"float", bar->toFloatButton()},
      {"split", bar->splitButton()},
      {"more", bar->moreButton()},
  };
  for (const auto& c : controls) {
    if (c.view == bar->keyControl()) {
      const bool marked =
          dynamic_cast<HalvexBarButton*>(c.view)
              ? static_cast<HalvexBarButton*>(c.view)->keyFocused()
              : static_cast<HalvexBarAddress*>(c.view)->keyFocused();
      return marked ? c.name : std::string(c.name) + " unmarked";
    }
  }
  return "none";
}

TEST_F(PaneBarTest, ArrowKeysOverDisabledAndHiddenControls) {
  mac::test::EventGenerator generator(&task_environment_);
  ShellPaneBar pane = Pane(4);
  pane.can_back = false;
  bar_->setPane(pane);
  ASSERT_TRUE(bar_->takeKeys());
  EXPECT_EQ(window_->firstResponder(), bar_.get());
  // Back and forward are disabled: the arrows skip them.
  const std::vector<NSView*> controls = bar_->keyControls();
  ASSERT_GE(controls.size(), 4u);
  EXPECT_EQ(controls.end(),
            std::find(controls.begin(), controls.end(), bar_->backButton()));
  EXPECT_EQ(controls.end(),
            std::find(controls.begin(), controls.end(), bar_->forwardButton()));
  EXPECT_EQ(controls[0], bar_->keyControl());
  const int last = static_cast<int>(controls.size()) - 1;
  struct Step {
    uint16_t code;
    uint64_t modifiers;
    int ring;
  } steps[] = {
      {kVK_LeftArrow, 0, 0},
      {kVK_End, 0, last},
      {kVK_RightArrow, 0, last},
      {kVK_Home, 0, 0},
      {kVK_RightArrow, 0, 1},
      {kVK_RightArrow, NSEventModifierFlagCommand, 1},
      {kVK_RightArrow, NSEventModifierFlagCapsLock, 2},
  };
  for (const Step& step : steps) {
    generator.PressKey(step.code, u"", step.modifiers);
    EXPECT_EQ(controls[step.ring], bar_->keyControl()) << step.code;
    EXPECT_NE("none", RingOn(bar_.get()));
    EXPECT_EQ(std::string::npos, RingOn(bar_.get()).find("unmarked"));
  }
  // The address is a key control like the buttons.
  generator.PressKey(kVK_Home);
  while (bar_->keyControl() != bar_->address()) {
    // Ends the loop with a failure if the address is never reached; without it the ring would sit
    // on the last control and the loop would not finish.
    ASSERT_NE(bar_->keyControl(), controls.back());
    generator.PressKey(kVK_RightArrow);
  }
  // Return presses the ring's control; Tab gives the keyboard back.
  delegate_.clear_calls();
  generator.PressKey(kVK_Return, u"\r");
  ASSERT_FALSE(delegate_.calls().empty());
  EXPECT_EQ(delegate_.calls().back().find("address"), 0u);
  delegate_.clear_calls();
  generator.PressKey(kVK_Tab, u"\t");
  // Tab merely asks the delegate to focus the pane. The fake does nothing about it, so the bar
  // still has the keyboard and the Escape presses below reach it.
  EXPECT_EQ((Names{"focus pane 4"}), delegate_.calls());
  generator.PressKey(kVK_Escape, u"\x1b", NSEventModifierFlagOption);
  // Escape with Option held is not taken, so the list has not grown; the plain Escape that follows
  // adds the second call.
  EXPECT_EQ((Names{"focus pane 4"}), delegate_.calls());
  generator.PressKey(kVK_Escape, u"\x1b");
  EXPECT_EQ((Names{"focus pane 4", "focus pane 4"}), delegate_.calls());

  // A ring whose control dropped out of the list counts as on the first.
  ASSERT_TRUE(bar_->takeKeys());
  generator.PressKey(kVK_End);
  NSView* ringed = bar_->keyControl();
  ASSERT_EQ(controls.back(), ringed);
  // Hiding the control drops it from keyControls while the ring still points at it. The right
  // arrow then counts from position 0 and lands on 1, instead of searching for a place that is
  // gone.
  ringed->setHidden(true);
  generator.PressKey(kVK_RightArrow);
  EXPECT_EQ(bar_->keyControls()[1], bar_->keyControl());
  ringed->setHidden(false);
  // Leaving the keyboard clears the ring.
  window_->makeFirstResponder(nullptr);
  EXPECT_FALSE(bar_->hasKeys());
  EXPECT_EQ("none", RingOn(bar_.get()));
  // Keys without the keyboard do nothing here.
  delegate_.clear_calls();
  bar_->keyDown(
      mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now()).get());
  EXPECT_TRUE(delegate_.calls().empty());
}

TEST_F(PaneBarTest, NoKeysWithoutAWindowOrControls) {
  mac::Strong<HalvexPaneBar> loose = mac::Make<HalvexPaneBar>(&delegate_);
  loose->setPane(Pane(1));
  // This bar was never added to a window, so there is no first responder for it to become.
  EXPECT_FALSE(loose->takeKeys());
  // A bar 0 wide keeps the ring on a control it lists, if any.
  bar_->setPane(Pane(2));
  bar_->setFrame(NSMakeRect(0, 556, 0, 44));
  // Either answer is accepted at this width. What must hold is that a ring, if there is one, sits
  // on a control the bar lists.
  if (bar_->takeKeys()) {
    const std::vector<NSView*> controls = bar_->keyControls();
    EXPECT_NE(controls.end(),
              std::find(controls.begin(), controls.end(), bar_->keyControl()));
  }
  window_->makeFirstResponder(nullptr);
  // Hidden, it has no control to take the keys.
  bar_->setFrame(NSMakeRect(0, 556, 1000, 44));
  bar_->setHidden(true);
  EXPECT_TRUE(bar_->keyControls().empty());
  EXPECT_FALSE(bar_->takeKeys());
  EXPECT_FALSE(bar_->hasKeys());
  EXPECT_NE(window_->firstResponder(), bar_.get());
}

TEST_F(PaneBarTest, BadInput) {
  ShellPaneBar pane = Pane(0);
  // About a million right-to-left override characters, then half of a surrogate pair and two
  // control characters: text that is very long, reverses direction and isn't valid UTF-16.
  pane.address = std::u16string(1 << 20, u'\u202E') + u"\xD800\n\t";
  pane.extensions.resize(200);
  pane.notice = 7;
  bar_->setPane(pane);
  bar_->layoutSubtreeIfNeeded();
  // All 200 buttons are made although at 22 points each they would need 4400; whether they show is
  // left to the layout.
  EXPECT_EQ(bar_->pinned().size(), 200u);
  EXPECT_LE(NSWidth(bar_->address()->frame()), 460);
  EXPECT_GE(NSWidth(bar_->address()->frame()), 0);
  // A negative width, none and a huge one; in each the pill's width must not fall below zero.
  for (double width : {-10.0, 0.0, 1e6}) {
    bar_->setFrameSize(NSSize{width, 44});
    bar_->setNeedsLayout(true);
    bar_->layoutSubtreeIfNeeded();
    EXPECT_GE(NSWidth(bar_->address()->frame()), 0);
  }
  ShellHistoryMenuItem huge;
  huge.label = std::u16string(1 << 20, u'&');
  ShellHistoryMenuItem ampersands;
  ampersands.label = u"&&&";
  delegate_.set_history({huge, ampersands});
  mac::Strong<NSMenu> menu = bar_->historyMenuForward(false);
  // Ampersands are folded in pairs, so 2^20 of them leave 2^19.
  EXPECT_EQ(menu->itemAtIndex(0)->title().size(), size_t{1 << 19});
  EXPECT_EQ(menu->itemAtIndex(1)->title(), u"&&");
}

// A floating bar 1000 wide across the top of the window, under the mock
// pointer.
class PaneBarRevealTest : public PaneBarTest {
 protected:
  void SetUp() override {
    PaneBarTest::SetUp();
    bar_->setPane(Pane(1));
    bar_->setBarShown(false);
    bar_->layoutSubtreeIfNeeded();
    // Starts with the pointer outside the zone, so that no reveal is pending when a test begins.
    MoveTo(kAway);
  }

  // Window points: the cluster's top right, and far from it.
  static constexpr NSPoint kNear{950, 580};
  static constexpr NSPoint kAway{300, 100};

  void MoveTo(NSPoint in_window) {
    generator_.MoveTo(window_->convertPointToScreen(in_window));
    generator_.Run();
  }
  void Wait(int ms) { task_environment_.FastForwardBy(base::Milliseconds(ms)); }
  void Reveal() {
    MoveTo(kNear);
    // The reveal waits 150 ms, so 160 is just past it. A failed assertion here leaves this helper
    // but not the test that called it.
    Wait(160);
    ASSERT_TRUE(bar_->revealed());
  }

  // The extensions, site information, back-to-box and split buttons and
  // the glass: '-' hidden, 'v' shown, '~' shown but faded.
  std::string Cluster() const {
    std::string state;
    for (NSView* view :
         {static_cast<NSView*>(bar_->extensionsButton()),
          static_cast<NSView*>(bar_->siteInfoButton()),
          static_cast<NSView*>(bar_->toFloatButton()),
          static_cast<NSView*>(bar_->splitButton()), bar_->glass()}) {
      // An animated alpha reads as its final value as soon as the fade starts, so 'v' can be seen
      // while a fade in is still running. '~' is the state between the start of a fade out and its
      // end, when the views are hidden.
      state += view->isHidden() ? '-' : view->alphaValue() == 1 ? 'v' : '~';
    }
    return state;
  }

  // The alpha changes animated so far, as "to@duration".
  static std::vector<std::string> Fades() {
    std::vector<std::string> fades;
    for (const auto& a : NSAnimationContext::RecordedForTesting()) {
      if (a.property == "alphaValue") {
        fades.push_back(base::NumberToString(a.to_alpha) + "@" +
                        base::NumberToString(a.duration));
      }
    }
    return fades;
  }

  mac::test::EventGenerator generator_{&task_environment_};
};

TEST_F(PaneBarRevealTest, PointerInTheZoneRevealsAndLeavingHides) {
  EXPECT_TRUE(bar_->fits());
  // Four buttons make 88, and 1000 - 5 - 88 = 907. The zone reaches 16 points further on each
  // side, cut to the bar: left 907 - 16 = 891, bottom 27 + 16 = 43, while the top and right would
  // pass the edges and stop at 0 and 1000.
  EXPECT_EQ(bar_->clusterFrame(), NSMakeRect(907, 5, 88, 22));
  EXPECT_EQ(bar_->zoneRect(), NSMakeRect(891, 0, 109, 43));
  ASSERT_TRUE(bar_->zone());
  EXPECT_EQ(bar_->zone()->rect(), bar_->zoneRect());
  EXPECT_EQ(Cluster(), "-----");
  // The steps run on from one another, so each starts from the state and the pending checks the
  // one before left. The hide check comes 400 ms after leaving: coming back at 300 cancels it, and
  // 401 is one into the fade, which another 150 completes.
  const struct {
    NSPoint to;
    int wait_ms;
    bool revealed;
    const char* cluster;
  } steps[] = {
      {kNear, 100, false, "-----"},        // not yet
      {kAway, 300, false, "-----"},        // passed through in under 0.15 s
      {kNear, 160, true, "vvvvv"},         // lingered
      {kAway, 300, true, "vvvvv"},         // within the hide delay
      {kNear, 600, true, "vvvvv"},         // came back: the hide is cancelled
      {kAway, 401, false, "~~~~~"},        // hidden, fading out
      {kAway, 150, false, "-----"},        // faded out
      {{1200, 100}, 500, false, "-----"},  // past the bar: not in the zone
      {kNear, 160, true, "vvvvv"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.to.x << " " << step.wait_ms);
    MoveTo(step.to);
    Wait(step.wait_ms);
    EXPECT_EQ(bar_->revealed(), step.revealed);
    EXPECT_EQ(Cluster(), step.cluster);
  }
  EXPECT_FALSE(bar_->revealPending());
  // Each reveal fades the four buttons and the glass in over 0.15 s, the
  // hide fades them out; the glass covers the cluster.
  EXPECT_EQ(Fades(), (Names{"1@0.15", "1@0.15", "1@0.15", "1@0.15", "1@0.15",
                            "0@0.15", "0@0.15", "0@0.15", "0@0.15", "0@0.15",
                            "1@0.15", "1@0.15", "1@0.15", "1@0.15", "1@0.15"}));
  EXPECT_EQ(bar_->glass()->frame(), bar_->clusterFrame());
  // The cluster's own buttons take clicks; the glass does not.
  EXPECT_EQ(bar_->hitTest(NSPoint{918, 584}), bar_->extensionsButton());
  // x 996 is one point right of the cluster's end at 995, and 6 down from the top: still on the
  // bar, but on no button.
  EXPECT_EQ(bar_->hitTest(NSPoint{996, 594}), nullptr);
}

TEST_F(PaneBarRevealTest, KeptWhileAMenuAChildWindowOrTheKeysNeedIt) {
  enum Keeper { kMenu, kChildKeyWindow, kKeys };
  bool menu_open = false;
  int asked = 0;
  bar_->setKeepRevealed(base::BindRepeating(
      [](bool* open, int* asked, HalvexPaneBar*) {
        // Counting the calls shows when the bar asks, apart from what it is told.
        ++*asked;
        return *open;
      },
      &menu_open, &asked));
  mac::Strong<NSWindow> child =
      mac::Make<NSWindow>(NSMakeRect(100, 100, 150, 100));
  for (Keeper keeper : {kMenu, kChildKeyWindow, kKeys}) {
    SCOPED_TRACE(keeper);
    Reveal();
    switch (keeper) {
      case kMenu:
        menu_open = true;
        break;
      case kChildKeyWindow:
        window_->addChildWindow(child.get(), NSWindowOrderingMode::kAbove);
        child->makeKeyAndOrderFront(nullptr);
        ASSERT_EQ(NSApp->keyWindow(), child.get());
        break;
      case kKeys:
        ASSERT_TRUE(bar_->takeKeys());
        break;
    }
    // Reset after the keeper is in place, so only the checks after the pointer leaves are counted.
    asked = 0;
    MoveTo(kAway);
    // Rechecked every 0.4 s, and kept.
    Wait(1000);
    EXPECT_TRUE(bar_->revealed());
    EXPECT_EQ(Cluster(), "vvvvv");
    // The bridge is asked at every check.
    EXPECT_EQ(asked, 2);
    switch (keeper) {
      case kMenu:
        menu_open = false;
        break;
      case kChildKeyWindow:
        child->close();
        window_->removeChildWindow(child.get());
        window_->makeKeyAndOrderFront(nullptr);
        break;
      case kKeys:
        window_->makeFirstResponder(nullptr);
        ASSERT_FALSE(bar_->hasKeys());
        break;
    }
    // Whether the check already pending at 1200 hides the cluster or a new one started now, it
    // comes within 400 ms; the 150 after that cover the fade.
    Wait(410);
    EXPECT_FALSE(bar_->revealed());
    Wait(150);
    EXPECT_EQ(Cluster(), "-----");
  }
  // The pointer in the zone keeps it before anything is asked.
  Reveal();
  // Taking the keyboard and giving it up again starts a hide check while the pointer is still
  // near. That check finds the pointer in the zone and stops there, which is why the callback is
  // not asked.
  ASSERT_TRUE(bar_->takeKeys());
  window_->makeFirstResponder(nullptr);
  asked = 0;
  Wait(2000);
  EXPECT_TRUE(bar_->revealed());
  EXPECT_EQ(asked, 0);
}

TEST_F(PaneBarRevealTest, TakingTheKeysRevealsAndGivingThemUpHides) {
  ASSERT_FALSE(bar_->revealed());
  // The hidden cluster shows at once for the keyboard, the ring on its
  // first control.
  ASSERT_TRUE(bar_->takeKeys());
  EXPECT_TRUE(bar_->revealed());
  EXPECT_EQ(Cluster(), "vvvvv");
  EXPECT_EQ(bar_->keyControl(), bar_->extensionsButton());
  EXPECT_EQ(bar_->accessibilityFocusedUIElement(), bar_->extensionsButton());
  generator_.PressKey(kVK_LeftArrow);
  EXPECT_EQ(bar_->keyControl(), bar_->extensionsButton());
  generator_.PressKey(kVK_End);
  EXPECT_EQ(bar_->keyControl(), bar_->splitButton());
  Wait(2000);
  EXPECT_TRUE(bar_->revealed());
  // Tab hands the keyboard to the page; once the bar has lost it, the
  // cluster hides as after the pointer left.
  generator_.PressKey(kVK_Tab, u"\t");
  EXPECT_EQ(delegate_.calls().back(), "focus pane 1");
  // Stands in for the page taking the keyboard, as the fake delegate doesn't move it. The 400 ms
  // to the hide count from here, so 390 is still too early and 410 is enough.
  window_->makeFirstResponder(nullptr);
  EXPECT_EQ(bar_->accessibilityFocusedUIElement(), nullptr);
  Wait(390);
  EXPECT_TRUE(bar_->revealed());
  Wait(20);
  EXPECT_FALSE(bar_->revealed());
  Wait(150);
  EXPECT_EQ(Cluster(), "-----");

  // An empty pane has no enabled control: nothing takes the keys and the
  // cluster shown on the way hides again.
  ShellPaneBar empty = Pane(1);
  empty.empty = true;
  bar_->setPane(empty);
  EXPECT_FALSE(bar_->takeKeys());
  EXPECT_FALSE(bar_->hasKeys());
  Wait(410);
  EXPECT_FALSE(bar_->revealed());
  Wait(150);
  EXPECT_EQ(Cluster(), "-----");
}

TEST_F(PaneBarRevealTest, AHideCutByARevealLeavesTheClusterShown) {
  Reveal();
  MoveTo(kAway);
  Wait(401);
  ASSERT_EQ(Cluster(), "~~~~~");
  // The keyboard command comes while it fades out.
  ASSERT_TRUE(bar_->takeKeys());
  EXPECT_EQ(Cluster(), "vvvvv");
  // The interrupted fade would have ended within these 300 ms. Its end must not hide the buttons
  // that have been shown again since.
  Wait(300);
  EXPECT_TRUE(bar_->revealed());
  EXPECT_EQ(Cluster(), "vvvvv");
}

TEST_F(PaneBarRevealTest, ANoticeKeepsTheSiteButtonOnItsOwnGlass) {
  ShellPaneBar pane = Pane(1);
  pane.notice = 1;
  bar_->setPane(pane);
  bar_->layoutSubtreeIfNeeded();
  EXPECT_EQ(Cluster(), "-v--v");
  const NSRect site = bar_->siteInfoButton()->frame();
  // The button keeps its place in the full cluster, 907 + 22 = 929, so it doesn't move when its
  // neighbours appear.
  EXPECT_EQ(site, NSMakeRect(929, 5, 22, 22));
  EXPECT_EQ(bar_->glass()->frame(), site);
  // Revealing grows the glass to the whole cluster with the fade.
  NSAnimationContext::ResetForTesting();
  Reveal();
  EXPECT_EQ(Cluster(), "vvvvv");
  EXPECT_EQ(bar_->glass()->frame(), bar_->clusterFrame());
  // Three fades and not five: the site button and the glass were already showing at full alpha,
  // and the glass changes its frame instead.
  EXPECT_EQ(Fades(), (Names{"1@0.15", "1@0.15", "1@0.15"}));
  const auto& recorded = NSAnimationContext::RecordedForTesting();
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back().property, "frame");
  EXPECT_EQ(recorded.back().to_frame, bar_->clusterFrame());
  EXPECT_EQ(recorded.back().duration, 0.15);
  // Hiding shrinks it back to the button, which stays.
  MoveTo(kAway);
  // 400 ms to the hide and 150 for the fade make 550.
  Wait(560);
  EXPECT_EQ(Cluster(), "-v--v");
  EXPECT_EQ(bar_->glass()->frame(), site);
  // Each notice state counts; none hides the button again.
  for (int notice : {2, 3, 4, 0}) {
    pane.notice = notice;
    bar_->setPane(pane);
    bar_->layoutSubtreeIfNeeded();
    // Notice 0 is the one state that lets the whole cluster hide, so it comes last.
    EXPECT_EQ(Cluster(), notice ? "-v--v" : "-----") << notice;
  }
}

TEST_F(PaneBarRevealTest, ReduceMotionShowsAndHidesAtOnce) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce);
    NSWorkspace::sharedWorkspace()->SetReduceMotion(reduce);
    NSAnimationContext::ResetForTesting();
    Reveal();
    EXPECT_EQ(Cluster(), "vvvvv");
    EXPECT_EQ(Fades().size(), reduce ? 0u : 5u);
    MoveTo(kAway);
    // Exactly the hide delay, so nothing of the fade has passed. With reduced motion the views are
    // hidden in the same step; otherwise they have just begun to fade.
    Wait(400);
    ASSERT_FALSE(bar_->revealed());
    EXPECT_EQ(Cluster(), reduce ? "-----" : "~~~~~");
    Wait(150);
    EXPECT_EQ(Cluster(), "-----");
  }
}

TEST_F(PaneBarRevealTest, NarrowBarsHaveNoZone) {
  // The cluster needs its buttons' width and 10 points.
  const struct {
    size_t pins;
    double width;
    bool fits;
  } cases[] = {
      {0, 0, false},   {0, 97, false}, {0, 98, true},
      {1, 119, false}, {1, 120, true}, {0, 1000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pins << " " << c.width);
    ShellPaneBar pane = Pane(1);
    pane.extensions.resize(c.pins);
    bar_->setPane(pane);
    bar_->setFrameSize(NSSize{c.width, 44});
    bar_->layoutSubtreeIfNeeded();
    EXPECT_EQ(bar_->fits(), c.fits);
    EXPECT_EQ(bar_->zone() != nullptr, c.fits);
    // Two points inside the bar's right edge and 10 down from its top, which is in the zone
    // whenever there is one.
    MoveTo({c.width - 2, 590});
    Wait(500);
    EXPECT_EQ(bar_->revealed(), c.fits);
    EXPECT_EQ(Cluster(), c.fits ? "vvvvv" : "-----");
    MoveTo(kAway);
    Wait(600);
    EXPECT_FALSE(bar_->revealed());
  }
  bar_->setFrameSize(NSSize{98, 44});
  bar_->layoutSubtreeIfNeeded();
  // The cluster takes 5 to 93 here, and 16 points more on either side pass both edges, so the zone
  // is as wide as the bar.
  EXPECT_EQ(bar_->zoneRect(), NSMakeRect(0, 0, 98, 43));
  // A revealed bar made too narrow hides at once and loses its zone.
  MoveTo({96, 590});
  Wait(160);
  ASSERT_TRUE(bar_->revealed());
  bar_->setFrameSize(NSSize{97, 44});
  bar_->layoutSubtreeIfNeeded();
  // No time has passed since the new size, so layout itself hides the cluster, with no fade and
  // without waiting for the hide check. The pointer hasn't moved either, yet nothing may be left
  // scheduled to reveal it again.
  EXPECT_FALSE(bar_->revealed());
  EXPECT_FALSE(bar_->zone());
  EXPECT_EQ(Cluster(), "-----");
  EXPECT_EQ(mac::PendingPerformRequests(bar_.get()), 0);
}

TEST_F(PaneBarRevealTest, ShowingTheStripResetsTheCluster) {
  // A pending reveal is cancelled.
  MoveTo(kNear);
  ASSERT_TRUE(bar_->revealPending());
  // Checked before any layout: setBarShown drops the pending reveal and the zone itself, so a
  // check can't fire in between.
  bar_->setBarShown(true);
  EXPECT_FALSE(bar_->revealPending());
  EXPECT_FALSE(bar_->zone());
  EXPECT_EQ(mac::PendingPerformRequests(bar_.get()), 0);
  Wait(500);
  EXPECT_FALSE(bar_->revealed());
  // Back to floating with the pointer in the zone: it reveals.
  bar_->setBarShown(false);
  bar_->layoutSubtreeIfNeeded();
  // The pointer hasn't moved since the bar went back to floating, so the reveal has to start from
  // where it already is.
  Wait(160);
  ASSERT_TRUE(bar_->revealed());
  // A fading cluster comes back whole in the toolbar.
  MoveTo({960, 585});
  MoveTo(kAway);
  Wait(401);
  ASSERT_EQ(Cluster(), "~~~~~");
  bar_->setBarShown(true);
  bar_->layoutSubtreeIfNeeded();
  EXPECT_FALSE(bar_->revealed());
  // A fade out leaves the views at alpha 0. The strip shows the same buttons, so each has to be
  // back at 1 or it would be there but invisible.
  for (const mac::Strong<NSView>& view : bar_->subviews()) {
    EXPECT_EQ(view->alphaValue(), 1);
  }
  EXPECT_FALSE(bar_->backButton()->isHidden());
  EXPECT_FALSE(bar_->address()->isHidden());
  // The four buttons belong to the strip too and stay shown; the last mark is the glass, which is
  // used just for the floating cluster.
  EXPECT_EQ(Cluster(), "vvvv-");
  // The cut fade's end leaves them be.
  Wait(300);
  EXPECT_EQ(Cluster(), "vvvv-");
}

TEST_F(PaneBarRevealTest, FreedWithChecksPending) {
  int asked = 0;
  const auto keep = [](int* asked, HalvexPaneBar*) {
    ++*asked;
    return true;
  };
  bar_->setKeepRevealed(base::BindRepeating(keep, &asked));
  enum Pending { kReveal, kHide, kFade };
  for (Pending pending : {kReveal, kHide, kFade}) {
    SCOPED_TRACE(pending);
    // The first pass takes out the bar from SetUp. Later passes find null, since each one frees
    // its own bar at the end.
    if (bar_) {
      bar_->removeFromSuperview();
    }
    bar_ = mac::Make<HalvexPaneBar>(&delegate_);
    bar_->setFrame(NSMakeRect(0, 556, 1000, 44));
    bar_->setPane(Pane(1));
    bar_->setBarShown(false);
    window_->contentView()->addSubview(bar_.get());
    bar_->layoutSubtreeIfNeeded();
    MoveTo(kNear);
    if (pending != kReveal) {
      Wait(160);
      ASSERT_TRUE(bar_->revealed());
      MoveTo(kAway);
    }
    if (pending == kFade) {
      // The callback answers true, which would keep the cluster up for good. It is taken away
      // until the fade has started, then put back so that late calls would be counted.
      bar_->setKeepRevealed({});
      Wait(401);
      ASSERT_EQ(Cluster(), "~~~~~");
      bar_->setKeepRevealed(base::BindRepeating(keep, &asked));
    }
    // Leaving the window cancels the checks, which would hold the bar.
    bar_->removeFromSuperview();
    EXPECT_EQ(mac::PendingPerformRequests(bar_.get()), 0);
    EXPECT_FALSE(bar_->zone());
    mac::Weak<HalvexPaneBar> weak(bar_.get());
    bar_.reset();
    // Nothing else may own the bar by now, neither a pending check nor a fade that is still
    // running.
    EXPECT_FALSE(weak.Lock());
    asked = 0;
    // Long enough for any reveal, hide or fade started above to come due, so a check that outlived
    // the bar would show up in the count.
    Wait(2000);
    EXPECT_EQ(asked, 0);
  }
}

}  // namespace
}  // namespace halvex
