/*
 * Drives a ShellToolbarBridgeMac through its public calls and checks three things: the frames and
 * rectangles it computes, the state of its panels, and the ordered strings that the fake delegate
 * records for each report. The fixture's bridge runs over fake panels; the tests near the end
 * build bridges of their own over the real ones. Most tests first put the host view in the widget
 * and the strip in a window of the same size, because coordinates can only be converted once both
 * exist. SetPanes then supplies the bars that tab ids refer to.
 */
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_toolbar_delegate.h"
#include "halvex/browser/ui/mac/test/fake_toolbar_panels_mac.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_site_info.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

using Names = std::vector<std::string>;

// The rectangle is in widget coordinates, so tests that use the host give y 20, the top of the
// host view, and expect a bar at y 0.
ShellPaneBar Pane(int tab_id, const gfx::Rect& rect, bool focused = false) {
  ShellPaneBar pane;
  pane.tab_id = tab_id;
  pane.rect = rect;
  pane.address = u"page.test";
  pane.url = u"https://page.test/";
  pane.focused = focused;
  return pane;
}

// Two records for the same tab differ only in their title, which is how the tests make a record
// count as changed or unchanged.
ShellSiteInfo Info(int tab_id, const std::u16string& title) {
  ShellSiteInfo info;
  info.tab_id = tab_id;
  info.title = title;
  return info;
}

class ToolbarBridgeMacTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    bridge_ =
        std::make_unique<ShellToolbarBridgeMac>(&delegate_, panels_.Makers());
    widget_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 1000, 600);
    widget_->Init(std::move(params));
    // The window has the widget's size, so a widget rectangle maps to window coordinates by
    // flipping y alone: window y = 600 - widget y - height.
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 1000, 600));
    window_->makeKeyAndOrderFront(nullptr);
  }
  // The bridge goes before the widget, whose view tree owns the host view, and before the window
  // that holds the strip. The delegate and the fake panels are still alive at that point, as
  // members declared ahead of the bridge.
  void TearDown() override {
    bridge_.reset();
    widget_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // The host across the top of the widget below a 20-point band; the strip
  // in the window where the host is.
  void AddHost() {
    // The host comes back as a raw pointer that nobody owns yet; wrapping it in a unique_ptr on
    // the next line hands it to the root view. The raw pointer stays usable because the tree keeps
    // the view.
    views::View* host = bridge_->CreateHostView();
    widget_->GetRootView()->AddChildView(std::unique_ptr<views::View>(host));
    host->SetBoundsRect(gfx::Rect(0, 20, 1000, 44));
    // The same band as the host, measured from the bottom of the window: 600 - 20 - 44 = 536.
    bridge_->strip()->setFrame(NSMakeRect(0, 536, 1000, 44));
    window_->contentView()->addSubview(bridge_->strip());
  }
  // Index 0 is the panel made for the fixture's own bridge. These accessors are valid as soon as
  // SetUp has run, because the panels are made together with the bridge and not at their first
  // showing.
  FakeExtensionsMenu* menu() { return panels_.menus[0].get(); }
  FakeInstalledBubble* bubble() { return panels_.bubbles[0].get(); }
  // Both site information panels come from one maker, so only the order of making tells them
  // apart: the anchored panel first, the centred card second. Swapping that order in the bridge
  // would swap these two accessors.
  FakeSiteInfoPanel* anchored() { return panels_.site_infos[0].get(); }
  FakeSiteInfoPanel* centered() { return panels_.site_infos[1].get(); }
  HalvexSavePrompt* prompt() { return panels_.prompts[0].get(); }

  // Mock time stands still until a test forwards it, which makes the 500 ms limit of the install
  // card exact. Declared first, the environment is constructed before the other members and
  // destroyed after them.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared ahead of the bridge because the bridge keeps a raw pointer to its delegate.
  FakeShellToolbarDelegate delegate_;
  FakeToolbarPanels panels_;
  std::unique_ptr<ShellToolbarBridgeMac> bridge_;
  std::unique_ptr<views::Widget> widget_;
  mac::Strong<NSWindow> window_;
};

TEST_F(ToolbarBridgeMacTest, HeightsAndPanels) {
  // No call has been made on the bridge yet, so these counts show that its construction alone
  // makes the panels, with two from the site information maker.
  ASSERT_EQ(panels_.menus.size(), 1u);
  ASSERT_EQ(panels_.bubbles.size(), 1u);
  ASSERT_EQ(panels_.site_infos.size(), 2u);
  ASSERT_EQ(panels_.prompts.size(), 1u);
  EXPECT_EQ(bridge_->GetStripHeight(), 24);
  EXPECT_EQ(bridge_->GetPaneBarHeight(), 44);
  EXPECT_TRUE(bridge_->EnsurePopupBar());
  // Asking again must succeed as well. Having the popup bar raises the strip height from 24 to 28
  // and leaves the pane bar height at 44.
  EXPECT_TRUE(bridge_->EnsurePopupBar());
  EXPECT_EQ(bridge_->GetStripHeight(), 28);
  EXPECT_EQ(bridge_->GetPaneBarHeight(), 44);
  // Without any bar there is no tab holding the keys, reported as 0, and no tab that could take
  // them.
  EXPECT_EQ(bridge_->GetKeysTab(), 0);
  EXPECT_FALSE(bridge_->TakeKeys(1));
}

TEST_F(ToolbarBridgeMacTest, HitTest) {
  // No host yet: the whole strip drags the window.
  EXPECT_EQ(bridge_->HitTest(gfx::Point(5, 25)), 1);
  AddHost();
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 1000, 44), true)});
  // The button frames are read next, and they are only meaningful after layout. They are relative
  // to the bar, which sits at the top of the host, so the cases add 20 to y to get widget points.
  bridge_->bars()[0]->layoutSubtreeIfNeeded();
  const NSRect back = bridge_->bars()[0]->backButton()->frame();
  const NSRect pill = bridge_->bars()[0]->address()->frame();
  // Code 1 stands for a point that drags the window and 0 for one that does not. Points outside
  // the strip, even absurdly far ones, also give 1.
  const struct {
    const char* name;
    gfx::Point point;
    int code;
  } cases[] = {
      {"bar background", {600, 25}, 1},
      {"back button",
       {static_cast<int>(NSMidX(back)), 20 + static_cast<int>(NSMidY(back))},
       0},
      {"address",
       {static_cast<int>(NSMidX(pill)), 20 + static_cast<int>(NSMidY(pill))},
       0},
      {"below the strip", {500, 300}, 1},
      {"far away", {1000000, -1000000}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bridge_->HitTest(c.point), c.code);
  }
  // The point (600, 25) gave 1 as bar background a moment ago; with the strip hidden it gives 0.
  bridge_->SetStripShown(false);
  EXPECT_EQ(bridge_->HitTest(gfx::Point(600, 25)), 0);
}

TEST_F(ToolbarBridgeMacTest, SetPanesPlacesBarsAndTheDivider) {
  AddHost();
  // The first pane ends at x 500 and the second starts at 501, which leaves a one-point gap. The
  // divider is expected in that gap, at 500, and each bar keeps the height of its own rectangle,
  // 44 and 40.
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 500, 44), true),
                     Pane(2, gfx::Rect(501, 20, 499, 40))});
  ASSERT_EQ(bridge_->bars().size(), 2u);
  // Widget coordinates become the host's (the host sits 20 down).
  EXPECT_EQ(bridge_->bars()[0]->frame(), NSMakeRect(0, 0, 500, 44));
  EXPECT_EQ(bridge_->bars()[1]->frame(), NSMakeRect(501, 0, 499, 40));
  EXPECT_EQ(bridge_->strip()->dividerX(), 500);

  // The extensions menu opened on the second bar closes when it goes.
  bridge_->bars()[1]->extensionsButton()->action().Run();
  ASSERT_TRUE(menu()->isShown());
  // A strong reference keeps the removed bar alive, so that the test can check that the bridge
  // took it out of its superview and cleared its delegate.
  mac::Strong<HalvexPaneBar> second = bridge_->bars()[1];
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 1000, 44), true)});
  EXPECT_EQ(bridge_->bars().size(), 1u);
  EXPECT_EQ(bridge_->strip()->dividerX(), 0);
  EXPECT_FALSE(menu()->isShown());
  EXPECT_EQ(second->superview(), nullptr);
  EXPECT_EQ(second->delegate(), nullptr);

  // Hidden strip: bars are 44 high whatever the rectangles say, and no
  // divider.
  bridge_->SetStripShown(false);
  // The rectangles are 10 high, yet the frames must come out 44 high.
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 500, 10)),
                     Pane(2, gfx::Rect(501, 20, 499, 10))});
  EXPECT_EQ(bridge_->bars()[0]->frame().size.height, 44);
  EXPECT_EQ(bridge_->bars()[1]->frame().size.height, 44);
  EXPECT_EQ(bridge_->strip()->dividerX(), 0);
  EXPECT_FALSE(bridge_->bars()[1]->barShown());
  EXPECT_TRUE(bridge_->strip()->floating());

  // Bad rectangles and counts.
  const std::vector<std::vector<gfx::Rect>> bad = {
      {},
      {gfx::Rect(-50, -50, 0, 0)},
      {gfx::Rect(0, 0, 1000000, 1000000), gfx::Rect(-5, 0, 0, 44),
       gfx::Rect(10, 10, 10, 10)},
  };
  // The lists hold no, one and three panes. Only the number of bars is checked, one per rectangle
  // however odd, and that laying them out gets through; no particular frame is promised.
  for (const auto& rects : bad) {
    std::vector<ShellPaneBar> panes;
    for (size_t i = 0; i < rects.size(); ++i) {
      panes.push_back(Pane(static_cast<int>(i) + 1, rects[i]));
    }
    bridge_->SetPanes(panes);
    EXPECT_EQ(bridge_->bars().size(), rects.size());
    for (const auto& bar : bridge_->bars()) {
      bar->layoutSubtreeIfNeeded();
    }
  }
}

TEST_F(ToolbarBridgeMacTest, LightsZoneFollowsTheFirstPane) {
  AddHost();
  ShellPaneBar first = Pane(1, gfx::Rect(0, 20, 1000, 44), true);
  // The zone needs both conditions: a sidebar button in the first pane and a hidden strip. With
  // the strip still shown, the button alone gives none.
  first.sidebar_button = true;
  bridge_->SetPanes({first});
  EXPECT_FALSE(bridge_->strip()->lightsZone());
  bridge_->SetStripShown(false);
  EXPECT_TRUE(bridge_->strip()->lightsZone());
  first.sidebar_button = false;
  // Setting the panes again must update the zone by itself, without another SetStripShown.
  bridge_->SetPanes({first});
  EXPECT_FALSE(bridge_->strip()->lightsZone());
}

TEST_F(ToolbarBridgeMacTest, ExtensionsMenuToggles) {
  AddHost();
  bridge_->SetPanes({Pane(3, gfx::Rect(0, 20, 1000, 44), true)});
  // The raw pointer holds for the whole test because the panes are not set again.
  HalvexBarButton* button = bridge_->bars()[0]->extensionsButton();
  button->action().Run();
  EXPECT_TRUE(menu()->isShown());
  EXPECT_EQ(menu()->button(), button);
  // A second press of the same button closes the menu, so the show by tab id that follows is the
  // second show and not a third.
  button->action().Run();
  EXPECT_FALSE(menu()->isShown());
  bridge_->ShowExtensionsMenu(3);
  EXPECT_TRUE(menu()->isShown());
  EXPECT_EQ(menu()->shows, 2);
  // Tab 99 has no bar to anchor the menu on, so the count stays at 2 and the delegate is not asked
  // for a menu.
  bridge_->ShowExtensionsMenu(99);
  EXPECT_EQ(menu()->shows, 2);
  // A refresh while the menu is open fetches the records again and passes them to it, and also
  // tells the installed bubble that icons may have changed.
  bridge_->RefreshExtensionsMenu();
  EXPECT_EQ(menu()->menus_set, 1);
  EXPECT_EQ(bubble()->icons_changed, 1);

  // The panel gives its rectangle in screen coordinates and names no tab. The bridge converts the
  // rectangle to widget coordinates and adds the tab the menu was opened for, here 3.
  menu()->ClickExtension(
      "ext", window_->convertRectToScreen(NSMakeRect(10, 546, 20, 20)), false);
  menu()->ClickExtension("ext", NSRect{}, true);
  menu()->RunCommand(2, "ext");
  // The menu is asked for three times: at the first opening, at the opening by tab id and at the
  // refresh. Closing it asks for nothing.
  EXPECT_EQ(
      delegate_.calls(),
      (Names{"extensions menu 3", "extensions menu 3", "extensions menu 3",
             "extension 3 ext menu", "extension context 3 ext menu",
             "extensions action 3 2 ext"}));
  // Screen to widget: the window's point (10, 546) is 34 below the top,
  // which is 14 into the strip and 34 into the widget.
  EXPECT_EQ(delegate_.anchors()[0], gfx::Rect(10, 34, 20, 20));
}

TEST_F(ToolbarBridgeMacTest, InstallAnchors) {
  ShellExtensionConfirm confirm;
  // There is no bar to anchor on yet. Two bars of which neither is focused, further down, are
  // refused in the same way.
  EXPECT_FALSE(bridge_->ShowExtensionInstallConfirm(confirm));
  AddHost();
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 500, 44)),
                     Pane(2, gfx::Rect(501, 20, 499, 44))});
  EXPECT_FALSE(bridge_->ShowExtensionInstallConfirm(confirm));
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 500, 44)),
                     Pane(2, gfx::Rect(501, 20, 499, 44), true)});
  EXPECT_TRUE(bridge_->ShowExtensionInstallConfirm(confirm));
  // At 499 points wide the focused bar still offers its extensions button as the anchor; at 300
  // the same bar is compact and the anchor moves to More.
  EXPECT_EQ(bubble()->anchor, bridge_->bars()[1]->extensionsButton());
  // Compact, the More button anchors it.
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 500, 44)),
                     Pane(2, gfx::Rect(501, 20, 300, 44), true)});
  ShellExtensionInstalledInfo info;
  bridge_->ShowExtensionInstalled(info);
  EXPECT_EQ(bubble()->anchor, bridge_->bars()[1]->moreButton());
  // The confirmation card went through this same bubble earlier and is not part of this count.
  EXPECT_EQ(bubble()->shows, 1);

  // The delegate's answer must travel back to the bubble as the result of its own call, and the
  // accept is reported whether it is refused or not.
  delegate_.set_installed_answer(false);
  EXPECT_FALSE(bubble()->Answer("ext", true));
  delegate_.set_installed_answer(true);
  EXPECT_TRUE(bubble()->Answer("ext", true));
  bubble()->Pin("ext");
  bubble()->Manage("ext");
  EXPECT_EQ(delegate_.calls(), (Names{"installed ext yes", "installed ext yes",
                                      "pin ext", "manage ext"}));
}

TEST_F(ToolbarBridgeMacTest, SiteInfoAndSavePrompt) {
  ShellSavePrompt record;
  record.tab_id = 4;
  // No window: nothing shows.
  EXPECT_FALSE(bridge_->ShowSiteInfo(Info(4, u"a"), gfx::Rect(0, 0, 10, 10)));
  bridge_->ShowSavePrompt(record, gfx::Rect());
  // The result is an optional, so this checks that no prompt is up at all, which differs from a
  // prompt for tab 0.
  EXPECT_FALSE(bridge_->GetShownSavePromptTab());
  AddHost();
  bridge_->SetPanes({Pane(4, gfx::Rect(0, 20, 1000, 44), true)});

  EXPECT_TRUE(bridge_->ShowSiteInfo(Info(4, u"a"), gfx::Rect(10, 30, 20, 10)));
  // Widget y 30 with height 10 becomes window y 600 - 30 - 10 = 560, which is then moved to the
  // screen by the window's origin.
  EXPECT_EQ(anchored()->rect,
            window_->convertRectToScreen(NSMakeRect(10, 560, 20, 10)));
  EXPECT_TRUE(bridge_->IsSiteInfoShownFor(4));
  EXPECT_FALSE(bridge_->IsSiteInfoShownFor(5));
  // The panel shows tab 4, so the record for tab 5 is dropped and only the next one reaches it:
  // one record set, not two.
  bridge_->UpdateSiteInfo(Info(5, u"b"));
  bridge_->UpdateSiteInfo(Info(4, u"b"));
  EXPECT_EQ(anchored()->infos_set, 1);
  anchored()->Act("row", 2, 3, 1);
  // Closing the anchored panel through the bridge still reports "site info closed 4"; the centred
  // card keeps quiet in the same situation.
  bridge_->CloseSiteInfo();

  bridge_->ShowSavePrompt(record, gfx::Rect(10, 30, 20, 10));
  EXPECT_EQ(bridge_->GetShownSavePromptTab(), 4);
  bridge_->CloseSavePrompt(5);
  EXPECT_EQ(bridge_->GetShownSavePromptTab(), 4);
  // A chosen row comes with its answer, tab first.
  prompt()->answer(static_cast<int>(ShellSavePromptAnswer::kRow), 2);
  // An answer takes the prompt down by itself, without a CloseSavePrompt.
  EXPECT_FALSE(bridge_->GetShownSavePromptTab());
  bridge_->ShowSavePrompt(record, gfx::Rect(10, 30, 20, 10));
  // Closed by the bridge, the prompt gives no answer: the list below holds a single "save" entry,
  // made of the tab, the answer and the row.
  bridge_->CloseSavePrompt(4);
  EXPECT_FALSE(bridge_->GetShownSavePromptTab());
  EXPECT_EQ(delegate_.calls(), (Names{"site info 4 row 2 3 1",
                                      "site info closed 4", "save 4 5 2"}));
}

TEST_F(ToolbarBridgeMacTest, CentredCard) {
  EXPECT_FALSE(bridge_->ShowSiteInfoCentered(Info(1, u"a"), gfx::Rect()));
  AddHost();
  // The area below the bars: the host ends at 20 + 44 = 64, which leaves 600 - 64 = 536.
  const gfx::Rect area(0, 64, 1000, 536);
  EXPECT_TRUE(bridge_->ShowSiteInfoCentered(Info(1, u"a"), area));
  EXPECT_EQ(centered()->shows, 1);
  // The same record again only moves the card; a changed one is sent once.
  EXPECT_TRUE(bridge_->ShowSiteInfoCentered(Info(1, u"a"), area));
  EXPECT_TRUE(bridge_->ShowSiteInfoCentered(Info(1, u"b"), area));
  EXPECT_TRUE(bridge_->ShowSiteInfoCentered(Info(1, u"b"), area));
  EXPECT_EQ(centered()->shows, 1);
  // The first showing is not a move; each of the three calls after it is one, including the call
  // that also sends the changed record.
  EXPECT_EQ(centered()->moves, 3);
  EXPECT_EQ(centered()->infos_set, 1);
  // Another tab: closed silently, then opened anew.
  EXPECT_TRUE(bridge_->ShowSiteInfoCentered(Info(2, u"b"), area));
  EXPECT_EQ(centered()->shows, 2);
  // Of the card's action only the code is passed on, with the tab in front: "request 2 7".
  centered()->Act("", 7, 0, 0);
  bridge_->CloseSiteInfoCentered();
  EXPECT_EQ(delegate_.calls(), (Names{"request 2 7"}));
  // Closed by the user, it reports.
  EXPECT_TRUE(bridge_->ShowSiteInfoCentered(Info(3, u"c"), area));
  // Only this way of closing reports. The earlier change of tab and the CloseSiteInfoCentered call
  // added nothing to the list.
  centered()->CloseByUser();
  EXPECT_EQ(delegate_.calls(), (Names{"request 2 7", "request closed 3"}));
}

TEST_F(ToolbarBridgeMacTest, ActionAnchorsAreWidgetRectangles) {
  EXPECT_TRUE(bridge_->GetActionAnchor(1, 0).IsEmpty());
  AddHost();
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 1000, 44), true)});
  bridge_->bars()[0]->layoutSubtreeIfNeeded();
  // The frame is relative to the bar, so the expected widget rectangle adds the host's 20 to y.
  const NSRect site = bridge_->bars()[0]->siteInfoButton()->frame();
  EXPECT_GT(NSMinX(site), 0);
  EXPECT_EQ(bridge_->GetActionAnchor(1, 0),
            gfx::Rect(static_cast<int>(NSMinX(site)),
                      20 + static_cast<int>(NSMinY(site)), 22, 22));
  EXPECT_TRUE(bridge_->GetActionAnchor(2, 0).IsEmpty());
  EXPECT_TRUE(bridge_->GetActionAnchor(1, 5).IsEmpty());  // More hidden
  EXPECT_TRUE(bridge_->GetActionAnchor(1, 9).IsEmpty());
  // A popup window's bar has no anchors until it is built.
  bridge_->EnsurePopupBar();
  // The same call gave a 22 by 22 rectangle before the popup bar existed; from then on the pane
  // bar no longer answers for it.
  EXPECT_TRUE(bridge_->GetActionAnchor(1, 0).IsEmpty());
}

TEST_F(ToolbarBridgeMacTest, BarsOutlivingTheBridgeReportNothing) {
  AddHost();
  bridge_->SetPanes({Pane(1, gfx::Rect(0, 20, 1000, 44), true)});
  // Held past the bridge so that its buttons can still be pressed once the bridge is gone.
  mac::Strong<HalvexPaneBar> bar = bridge_->bars()[0];
  // An open panel makes the empty call list below say more: the bridge must also close it without
  // a "site info closed" report.
  bridge_->ShowSiteInfo(Info(1, u"a"), gfx::Rect(0, 0, 10, 10));
  bridge_->SetStripShown(false);
  // The window resets its bridges before its widget: the host view, the
  // strip and the bars stay a while.
  bridge_.reset();
  EXPECT_FALSE(bridge_);
  // The bar's actions outlive what they were meant for, so each must turn into a no-op and not
  // reach the destroyed bridge or its delegate.
  bar->backButton()->action().Run();
  bar->siteInfoButton()->action().Run();
  bar->address()->action().Run();
  bar->showMoreMenu();
  bar->historyMenuForward(false);
  EXPECT_TRUE(delegate_.calls().empty());
  EXPECT_FALSE(bar->extensionsMenu());
  EXPECT_FALSE(bar->rootRect());
  EXPECT_FALSE(bar->keepRevealed());
}

// Closes its pane (the bridge drops the bar) when a pane action comes.
class ClosingDelegate : public FakeShellToolbarDelegate {
 public:
  // The call is recorded first; then every bar is dropped while the button's action that led here
  // is still running.
  void OnPaneAction(int tab_id, int action) override {
    FakeShellToolbarDelegate::OnPaneAction(tab_id, action);
    bridge->SetPanes({});
  }
  // Set after construction, because the bridge needs its delegate first.
  ShellToolbarBridgeMac* bridge = nullptr;
};

TEST_F(ToolbarBridgeMacTest, ABarRemovedByItsOwnClick) {
  ClosingDelegate closing;
  auto bridge = std::make_unique<ShellToolbarBridgeMac>(
      &closing, DefaultShellToolbarPanelMakers());
  closing.bridge = bridge.get();
  bridge->SetPanes({Pane(2, gfx::Rect(0, 0, 1000, 44), true)});
  mac::Strong<HalvexPaneBar> bar = bridge->bars()[0];
  // The split button's own action removes its bar on the way.
  const base::RepeatingClosure close = bar->splitButton()->action();
  // With the test's reference gone, the bridge's list is no longer backed by one here, and the bar
  // may be destroyed in the middle of the run. The copied closure keeps its own bound state alive
  // meanwhile.
  bar.reset();
  close.Run();
  EXPECT_TRUE(bridge->bars().empty());
  EXPECT_EQ(closing.calls(), (Names{"pane 2 3"}));
  // Tab ids of no bar do nothing.
  bridge->ShowExtensionsMenu(0);
  bridge->CloseSavePrompt(0);
  EXPECT_FALSE(bridge->TakeKeys(0));
  EXPECT_TRUE(bridge->GetActionAnchor(0, 0).IsEmpty());
}

TEST_F(ToolbarBridgeMacTest, DestroyedWithLightsRevealedAndPanelsUp) {
  AddHost();
  ShellPaneBar first = Pane(1, gfx::Rect(0, 20, 1000, 44), true);
  first.sidebar_button = true;
  bridge_->SetPanes({first});
  bridge_->SetStripShown(false);
  // Kept so that the strip can be examined after the bridge has let go of it.
  mac::Strong<HalvexBarStrip> strip(bridge_->strip());
  ASSERT_TRUE(strip->lightsArea());
  strip->setLightsRevealed(true);
  bridge_->ShowSiteInfoCentered(Info(1, u"a"), gfx::Rect(0, 64, 100, 100));
  bridge_->ShowSiteInfo(Info(1, u"a"), gfx::Rect(0, 0, 10, 10));
  bridge_.reset();
  // The lights are hidden and the panels closed without a report.
  EXPECT_FALSE(strip->lightsRevealed());
  EXPECT_FALSE(strip->lightsArea());
  EXPECT_FALSE(anchored()->isShown());
  EXPECT_FALSE(centered()->isShown());
  EXPECT_TRUE(delegate_.calls().empty());
  // The strip is still a subview of the fixture's window, as destroying the bridge does not take
  // it out.
  strip->removeFromSuperview();
}

TEST_F(ToolbarBridgeMacTest, TheRunningProgramShowsTheRealPanels) {
  // The second round leaves out two makers, and the expectations that depend on them flip with the
  // flag.
  for (const bool without_makers : {false, true}) {
    SCOPED_TRACE(without_makers);
    ShellToolbarPanelMakers makers = DefaultShellToolbarPanelMakers();
    if (without_makers) {
      makers.site_info_panel.Reset();
      makers.installed_bubble.Reset();
    }
    ShellToolbarBridgeMac bridge(&delegate_, makers);
    views::View* host = bridge.CreateHostView();
    // The widget owns the host and outlives this round's bridge, so the bridge is destroyed while
    // its host view is still in the tree.
    widget_->GetRootView()->AddChildView(std::unique_ptr<views::View>(host));
    host->SetBoundsRect(gfx::Rect(0, 20, 1000, 44));
    bridge.strip()->setFrame(NSMakeRect(0, 536, 1000, 44));
    window_->contentView()->addSubview(bridge.strip());
    bridge.SetPanes({Pane(1, gfx::Rect(0, 20, 1000, 44), true)});
    // Without a maker the bridge makes the base class, which shows nothing
    // and so keeps the platform's prompts.
    EXPECT_EQ(bridge.CanShowSiteInfo(), !without_makers);
    // The answer is true in both rounds, so it does not tell whether the bridge can show the
    // information; CanShowSiteInfo does.
    EXPECT_EQ(bridge.ShowSiteInfo(Info(1, u"a"), gfx::Rect(0, 0, 10, 10)),
              true);
    EXPECT_EQ(
        bridge.ShowSiteInfoCentered(Info(1, u"a"), gfx::Rect(0, 64, 600, 400)),
        true);
    ShellExtensionConfirm confirm;
    confirm.id = "x";
    confirm.accept_text = u"Add";
    EXPECT_EQ(bridge.ShowExtensionInstallConfirm(confirm), !without_makers);
    EXPECT_EQ(bridge.installed_bubble()->popup()->isShown(), !without_makers);
    bridge.CloseExtensionInstalled();
    // Each round adds its own strip to the shared window, so it is taken out before the next round
    // starts.
    bridge.strip()->removeFromSuperview();
  }
  EXPECT_TRUE(bridge_->CanShowSiteInfo());
}

// The window's side of an install card: an accept within 500 ms of the
// card showing is refused and the same card is sent again.
class GuardedInstallDelegate : public FakeShellToolbarDelegate {
 public:
  // Sends the card again from inside the bubble's own answer, so the bubble has to accept a new
  // card while it still waits for this result. A cancel, or an accept after the limit, returns
  // true.
  bool OnInstalledBubbleClosed(const std::string& id, bool accepted) override {
    FakeShellToolbarDelegate::OnInstalledBubbleClosed(id, accepted);
    if (accepted && base::TimeTicks::Now() - shown < base::Milliseconds(500)) {
      bridge->ShowExtensionInstallConfirm(card);
      return false;
    }
    return true;
  }
  ShellExtensionsMenu GetExtensionsMenu(int tab_id) override {
    FakeShellToolbarDelegate::GetExtensionsMenu(tab_id);
    ShellExtensionsMenu menu;
    ShellExtensionItem item;
    item.id = "unpacked";
    item.name = u"Unpacked";
    menu.items = {item};
    menu.manage_text = u"Manage extensions";
    menu.store_text = u"Store";
    return menu;
  }
  ShellToolbarBridgeMac* bridge = nullptr;
  ShellExtensionConfirm card;
  // Set by the test at the first showing only. Sending the card again does not restart the 500 ms.
  base::TimeTicks shown;
};

TEST_F(ToolbarBridgeMacTest, InstallCardAndMenuOverTheRealPanels) {
  GuardedInstallDelegate delegate;
  ShellToolbarBridgeMac bridge(&delegate, DefaultShellToolbarPanelMakers());
  delegate.bridge = &bridge;
  views::View* host = bridge.CreateHostView();
  widget_->GetRootView()->AddChildView(std::unique_ptr<views::View>(host));
  host->SetBoundsRect(gfx::Rect(0, 20, 1000, 44));
  bridge.strip()->setFrame(NSMakeRect(0, 536, 1000, 44));
  window_->contentView()->addSubview(bridge.strip());
  ShellPaneBar pane = Pane(1, gfx::Rect(0, 20, 1000, 44), true);
  bridge.SetPanes({pane});
  mac::test::EventGenerator generator(&task_environment_);

  // The menu lists the extension; Manage sends code 2.
  bridge.ShowExtensionsMenu(1);
  HalvexExtensionsMenu* menu = bridge.extensions_menu();
  ASSERT_TRUE(menu->isShown());
  ASSERT_EQ(menu->cells().size(), 1u);
  EXPECT_EQ(menu->cells()[0]->item().id, "unpacked");
  // Goes through a generated click on the real control, so it covers the panel's own handling too:
  // the menu closes and the bridge adds tab 1 to the command.
  generator.ClickView(menu->manage());
  EXPECT_FALSE(menu->isShown());
  EXPECT_EQ(delegate.calls().back(), "extensions action 1 2 ");

  delegate.card.id = "x";
  delegate.card.title = u"Add \u201cX\u201d?";
  delegate.card.accept_text = u"Add";
  delegate.card.busy_text = u"Adding";
  delegate.card.cancel_text = u"Cancel";
  // Mock time does not move between this line and the showing, so the delegate measures from the
  // exact moment.
  delegate.shown = base::TimeTicks::Now();
  ASSERT_TRUE(bridge.ShowExtensionInstallConfirm(delegate.card));
  HalvexExtensionInstalledBubble* bubble = bridge.installed_bubble();
  ASSERT_TRUE(bubble->popup()->isShown());
  // Drops the menu's calls, so that the lists below hold the card's answers alone.
  delegate.clear_calls();
  // Too soon: refused, the card sent again stays waiting, nothing cancelled.
  task_environment_.FastForwardBy(base::Milliseconds(200));
  generator.ClickView(bubble->add());
  EXPECT_TRUE(bubble->popup()->isShown());
  EXPECT_TRUE(bubble->confirming());
  EXPECT_FALSE(bubble->adding());
  // A single entry: replacing the card with itself must not count as a cancel, which would add an
  // "installed x no".
  EXPECT_EQ(delegate.calls(), (Names{"installed x yes"}));
  // Now 200 + 400 = 600 ms after the first showing, past the limit, so the next accept goes
  // through and the button changes to its busy text.
  task_environment_.FastForwardBy(base::Milliseconds(400));
  generator.ClickView(bubble->add());
  EXPECT_TRUE(bubble->adding());
  EXPECT_EQ(bubble->add()->text(), u"Adding");
  // The install ends: the installed card replaces it in place.
  ShellExtensionInstalledInfo info;
  info.id = "x";
  info.title = u"X was added";
  info.ok_text = u"OK";
  bridge.ShowExtensionInstalled(info);
  EXPECT_TRUE(bubble->popup()->isShown());
  EXPECT_FALSE(bubble->confirming());
  // Still only the two accepts: the installed card takes over the open bubble without reporting
  // the confirmation as closed.
  EXPECT_EQ(delegate.calls(), (Names{"installed x yes", "installed x yes"}));
  bridge.strip()->removeFromSuperview();
}

}  // namespace
}  // namespace halvex
