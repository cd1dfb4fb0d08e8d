#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_headless_bridges.h"
#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_container_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/fake_hosted_line_delegates.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/test/event_generator.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

ShellRow TabRow(int tab_id) {
  ShellRow row;
  row.kind = 1;
  row.tab_id = tab_id;
  return row;
}

class SidebarBridgeMacTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    bridge_ = std::make_unique<ShellSidebarBridgeMac>(&delegate_);
    widget_ = std::make_unique<views::Widget>();
    views::Widget::InitParams params;
    params.bounds = gfx::Rect(0, 0, 800, 600);
    widget_->Init(std::move(params));
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 800, 600));
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    bridge_.reset();
    widget_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // The host in the widget at `bounds`, its container in the window.
  views::View* AddHost(const gfx::Rect& bounds = gfx::Rect(0, 0, 300, 600)) {
    views::View* host = bridge_->CreateHostView();
    widget_->GetRootView()->AddChildView(std::unique_ptr<views::View>(host));
    host->SetBoundsRect(bounds);
    window_->contentView()->addSubview(bridge_->container());
    return host;
  }
  // A control in the sidebar's content at (10, 10, 40, 20).
  void AddControl() {
    control_ = mac::Make<NSButton>(NSMakeRect(10, 10, 40, 20));
    bridge_->content()->addSubview(control_.get());
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeShellSidebarDelegate delegate_;
  std::unique_ptr<ShellSidebarBridgeMac> bridge_;
  std::unique_ptr<views::Widget> widget_;
  mac::Strong<NSWindow> window_;
  mac::Strong<NSButton> control_;
};

TEST_F(SidebarBridgeMacTest, MakesContentThenContainerAndNoHost) {
  EXPECT_EQ(bridge_->content()->delegate(), &delegate_);
  EXPECT_EQ(bridge_->container()->content(), bridge_->content());
  EXPECT_TRUE(bridge_->container()->isPinned());
  EXPECT_EQ(bridge_->host_view(), nullptr);
  EXPECT_TRUE(bridge_->CanPin());
  // No sheet can be asked here: the caller forgets its pending request.
  EXPECT_FALSE(bridge_->ShowConfirmation(ShellSidebarConfirmation()));
}

TEST_F(SidebarBridgeMacTest, HostAttachesTheContainerOnceInAWidget) {
  views::View* host = bridge_->CreateHostView();
  auto* native_host = static_cast<views::NativeViewHost*>(host);
  EXPECT_EQ(native_host->native_view(), nullptr);
  EXPECT_EQ(host->GetFocusBehavior(), views::View::FocusBehavior::ALWAYS);
  widget_->GetRootView()->AddChildView(std::unique_ptr<views::View>(host));
  ASSERT_NE(native_host->native_view(), nullptr);
  EXPECT_EQ(ShellNativeViewMac::ViewOf(native_host->native_view()),
            bridge_->container());
  // The container follows the host's size and visibility.
  host->SetBounds(0, 20, 300, 500);
  EXPECT_EQ(bridge_->container()->frame().size, (NSSize{300, 500}));
  host->SetVisible(false);
  EXPECT_TRUE(bridge_->container()->isHidden());
  host->SetVisible(true);
  EXPECT_FALSE(bridge_->container()->isHidden());
}

TEST_F(SidebarBridgeMacTest, HitTestTable) {
  // Before any host view.
  EXPECT_FALSE(bridge_->HitTest(gfx::Point(20, 15)));
  // A host outside a widget.
  std::unique_ptr<views::View> loose(bridge_->CreateHostView());
  AddControl();
  EXPECT_FALSE(bridge_->HitTest(gfx::Point(20, 15)));
  loose.reset();
  EXPECT_EQ(bridge_->host_view(), nullptr);  // forgotten with the host

  views::View* host = AddHost(gfx::Rect(50, 0, 300, 600));
  const struct {
    const char* name;
    gfx::Point point;
    bool hit;
  } pinned[] = {
      {"control", {70, 15}, true},
      {"bare background", {250, 300}, false},
      {"hairline", {349, 300}, false},
      {"right edge excluded", {350, 15}, false},
      {"left of the host", {49, 15}, false},
      {"negative", {-5, -5}, false},
      {"far away", {1000000, 1000000}, false},
  };
  for (const auto& c : pinned) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bridge_->HitTest(c.point), c.hit);
  }
  host->SetVisible(false);
  EXPECT_FALSE(bridge_->HitTest(gfx::Point(70, 15)));
  host->SetVisible(true);

  // Unpinned: nothing while the panel is in; the panel's area while out.
  bridge_->SetPinned(false);
  EXPECT_FALSE(bridge_->HitTest(gfx::Point(70, 15)));
  EXPECT_FALSE(bridge_->HitTest(gfx::Point(250, 300)));
  bridge_->Reveal();
  EXPECT_TRUE(bridge_->HitTest(gfx::Point(250, 300)));
  EXPECT_TRUE(bridge_->HitTest(gfx::Point(56, 6)));
  EXPECT_FALSE(bridge_->HitTest(gfx::Point(55, 300)));
  EXPECT_FALSE(bridge_->HitTest(gfx::Point(336, 300)));
}

TEST_F(SidebarBridgeMacTest, FocusTable) {
  const struct {
    const char* name;
    bool from_tab;
    bool bridge_gone;
    bool out;
    bool has_keys;
    int keys_returned;
  } cases[] = {
      {"tab takes the keys", true, false, true, true, 0},
      {"other focus gives them back", false, false, false, false, 1},
      {"bridge gone: nothing", true, true, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FakeShellSidebarDelegate delegate;
    bridge_ = std::make_unique<ShellSidebarBridgeMac>(&delegate);
    delegate.set_focus_from_tab(c.from_tab);
    views::View* host = AddHost();
    mac::Strong<NSView> container(bridge_->container());
    mac::Strong<NSView> content(bridge_->content());
    bridge_->SetEntryRows({}, {TabRow(1)});
    bridge_->SetPinned(false);
    if (c.bridge_gone) {
      bridge_.reset();
    }
    widget_->GetFocusManager()->SetFocusedView(host);
    task_environment_.RunUntilIdle();
    auto* held = static_cast<HalvexSidebarContainer*>(container.get());
    EXPECT_EQ(held->isOut(), c.out);
    EXPECT_EQ(static_cast<HalvexSidebarContent*>(content.get())->hasKeys(),
              c.has_keys);
    EXPECT_EQ(delegate.keys_returned(), c.keys_returned);
    if (bridge_) {
      EXPECT_EQ(bridge_->HasKeys(), c.has_keys);
    }
    widget_->GetFocusManager()->ClearFocus();
    TearDown();
  }
}

TEST_F(SidebarBridgeMacTest,
       PostedGiveKeysBackAfterTheBridgeIsGoneDoesNothing) {
  views::View* host = AddHost();
  widget_->GetFocusManager()->SetFocusedView(host);  // not by Tab: posts
  bridge_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(delegate_.keys_returned(), 0);
  widget_->GetFocusManager()->ClearFocus();
}

TEST_F(SidebarBridgeMacTest, TeardownInTheWindowsOrder) {
  // Bridges go before the widget, with the sidebar revealed, the list
  // holding the keyboard, a slide back pending and a focus change on the
  // way.
  delegate_.set_focus_from_tab(true);
  views::View* host = AddHost();
  bridge_->SetEntryRows({}, {TabRow(1)});
  bridge_->SetPinned(false);
  ASSERT_TRUE(bridge_->TakeKeys());
  mac::Strong<HalvexSidebarContainer> container(bridge_->container());
  mac::Strong<HalvexSidebarContent> content(bridge_->content());
  EXPECT_EQ(mac::PendingPerformRequests(container.get()), 1);

  bridge_.reset();
  EXPECT_EQ(content->delegate(), nullptr);
  EXPECT_EQ(mac::PendingPerformRequests(container.get()), 0);
  // A focus change in the widget's teardown reaches no bridge.
  widget_->GetFocusManager()->SetFocusedView(host);
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_TRUE(container->isOut());  // the cancelled slide back never ran
  // The list losing the keyboard now reaches nothing of the window.
  window_->makeFirstResponder(nullptr);
  task_environment_.FastForwardBy(base::Seconds(2));
  EXPECT_EQ(delegate_.keys_returned(), 0);
  EXPECT_EQ(delegate_.tab_focus_asked(), 0);
  widget_->GetFocusManager()->ClearFocus();
  widget_.reset();
}

TEST_F(SidebarBridgeMacTest, ForwardsRecordsToTheContent) {
  ShellDownloads downloads;
  downloads.needs_review = 2;
  ShellNotice notice;
  bridge_->SetEntryRows({TabRow(3)}, {TabRow(1), TabRow(2)});
  bridge_->SetLibraryCollapsed(true, false);
  bridge_->SetDownloads(downloads);
  bridge_->SetNotices({notice}, true);
  bridge_->RevealEntry("e1");
  bridge_->SetFavicons({{"t:1", gfx::Image()}});
  HalvexSidebarContent* content = bridge_->content();
  EXPECT_EQ(content->entryRows().size(), 1u);
  EXPECT_EQ(content->tabRows().size(), 2u);
  EXPECT_TRUE(content->libraryCollapsed());
  EXPECT_FALSE(content->tabsCollapsed());
  EXPECT_EQ(content->downloads().needs_review, 2);
  EXPECT_EQ(content->notices().size(), 1u);
  EXPECT_TRUE(content->noticesExpanded());
  EXPECT_EQ(content->revealedEntry(), "e1");
  EXPECT_TRUE(content->renamingEntry().empty());
  // A rename of an entry the rows do not have starts nothing, also once
  // the posted start has run.
  bridge_->BeginRenameEntry("fd_2");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(content->renamingEntry().empty());
  EXPECT_FALSE(content->renaming());
  EXPECT_EQ(content->favicons().count("t:1"), 1u);
  bridge_->SetPinned(false);
  EXPECT_FALSE(content->isPinned());
  bridge_->SetHeldOut(true);
  EXPECT_TRUE(bridge_->container()->isOut());

  ShellSpaceRow space;
  space.id = "s1";
  space.active = true;
  bridge_->SetSpaceRows({space});
  EXPECT_EQ(content->spaceRows(), std::vector<ShellSpaceRow>{space});
  bridge_->SetSpaceRows({});
  EXPECT_TRUE(content->spaceRows().empty());
  ShellPrivateMode mode;
  mode.active = true;
  mode.back_index = 2;
  mode.title = u"Private";
  bridge_->SetPrivateMode(mode);
  EXPECT_EQ(content->privateMode(), mode);

  ShellNowPlaying page;
  page.tab_id = 4;
  page.title = u"Song";
  page.playing = true;
  bridge_->SetNowPlaying({page});
  EXPECT_EQ(content->nowPlaying(), std::vector<ShellNowPlaying>{page});
  bridge_->SetNowPlaying({});
  EXPECT_TRUE(content->nowPlaying().empty());
  ShellDeviceLayer layer;
  layer.open = true;
  layer.half_rows = 9;
  layer.picked = u"Laptop";
  bridge_->SetDeviceLayer(layer);
  EXPECT_EQ(content->deviceLayer(), layer);
}

ShellRow EntryRow(const std::string& id, std::vector<ShellRow> children = {}) {
  ShellRow row;
  row.kind = children.empty() ? 0 : 2;
  row.entry_id = id;
  row.children = std::move(children);
  return row;
}

std::vector<std::string> Keys(const std::vector<ShellRow>& rows) {
  std::vector<std::string> keys;
  for (const ShellRow& row : rows) {
    keys.push_back(HalvexSidebarContent::rowKey(row));
  }
  return keys;
}

// Selects the list's rows whose keys are in `keys`.
void SelectKeys(HalvexSidebarContent* content, std::set<std::string> keys) {
  HalvexSidebarOutline* outline = content->outline();
  NSMutableIndexSet rows;
  for (NSInteger row = 0; row < outline->numberOfRows(); ++row) {
    auto* item = static_cast<HalvexSidebarItem*>(outline->itemAtRow(row));
    if (!item->isSection() &&
        keys.count(HalvexSidebarContent::rowKey(item->row()))) {
      rows.addIndex(row);
    }
  }
  outline->selectRowIndexes(rows, false);
}

TEST_F(SidebarBridgeMacTest, KeyboardSelectionOnlyWhileTheListHasTheKeys) {
  AddHost();
  HalvexSidebarContent* content = bridge_->content();
  // The active row opens its folder.
  ShellRow active = EntryRow("a");
  active.active = true;
  bridge_->SetEntryRows({EntryRow("f", {active, EntryRow("b")}), EntryRow("c")},
                        {TabRow(5), TabRow(6)});
  SelectKeys(content, {"t:6", "n:b", "n:f", "n:gone", "t:0"});
  // In the list's order, folders before their rows; unknown keys match
  // nothing.
  EXPECT_EQ(Keys(content->selectedRows()),
            (std::vector<std::string>{"n:f", "n:b", "t:6"}));
  EXPECT_TRUE(bridge_->GetKeyboardSelection().empty());

  ASSERT_TRUE(bridge_->TakeKeys());
  EXPECT_EQ(Keys(bridge_->GetKeyboardSelection()),
            (std::vector<std::string>{"n:f", "n:b", "t:6"}));
  // The selection holds across updates by key; rows that went drop out.
  bridge_->SetEntryRows({EntryRow("c")}, {TabRow(6), TabRow(7)});
  EXPECT_EQ(Keys(bridge_->GetKeyboardSelection()),
            (std::vector<std::string>{"t:6"}));
  // Another responder takes the keyboard: nothing is the keyboard's.
  window_->makeFirstResponder(nullptr);
  EXPECT_TRUE(bridge_->GetKeyboardSelection().empty());
  EXPECT_TRUE(HeadlessSidebarBridge().GetKeyboardSelection().empty());
}

TEST_F(SidebarBridgeMacTest, TakeKeysNeedsAWindowAndRows) {
  EXPECT_FALSE(bridge_->TakeKeys());  // no window
  AddHost();
  EXPECT_FALSE(bridge_->TakeKeys());  // no rows
  bridge_->SetEntryRows({}, {TabRow(1)});
  EXPECT_TRUE(bridge_->TakeKeys());
  EXPECT_TRUE(bridge_->HasKeys());
  EXPECT_TRUE(bridge_->content()->keepsPanelOut());
}

// The bridge goes with the downloads list open, and the window's downloads
// delegate after it: the list closing later reaches nothing.
TEST_F(SidebarBridgeMacTest, TheDownloadsListOutlivesItsDelegate) {
  AddHost();
  auto downloads_delegate = std::make_unique<FakeShellDownloadsDelegate>();
  bridge_->SetDownloadsDelegate(downloads_delegate.get());
  ShellDownloads downloads;
  ShellDownloadItem item;
  item.id = 3;
  item.name = u"movie.mp4";
  downloads.items.push_back(item);
  bridge_->SetDownloads(downloads);
  bridge_->container()->setFrame(NSMakeRect(0, 0, 300, 600));
  window_->display();
  bridge_->ShowDownloadsList();
  mac::Strong<HalvexSidebarContent> content(bridge_->content());
  ASSERT_TRUE(content->downloadsPresenter()->isShown());
  EXPECT_EQ((std::vector<std::string>{"MarkDownloadsSeen()",
                                      "SetDownloadsListShown(true)"}),
            downloads_delegate->calls());
  bridge_.reset();
  downloads_delegate.reset();
  content->downloadsPresenter()->closeList();
  EXPECT_FALSE(content->downloadsPresenter()->isShown());
  content->showDownloadsList();
  content->downloadsPresenter()->toggleFromView(content->downloadsLine());
  content->downloadsPresenter()->closeList();
}

TEST_F(SidebarBridgeMacTest, TheNewSpaceFormOpensAboveTheSpaceBar) {
  AddHost();
  ShellSpaceForm form;
  form.name = u"Work";
  form.profiles = {{"Default", u"Person 1"}};
  form.profile = "Default";
  EXPECT_TRUE(bridge_->ShowNewSpaceForm(form));
  HalvexNewSpaceForm* shown = bridge_->content()->spaceForm();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->isShown());
  EXPECT_EQ(shown->nameField()->stringValue(), u"Work");
  // The form is reused; a bridge that goes while it is open closes it and
  // nothing is reported.
  EXPECT_TRUE(bridge_->ShowNewSpaceForm(form));
  EXPECT_EQ(bridge_->content()->spaceForm(), shown);
  mac::Weak<HalvexNewSpaceForm> weak(shown);
  delegate_.ClearCalls();
  bridge_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(!weak.get() || !weak.get()->isShown());
  EXPECT_TRUE(delegate_.calls().empty());
}

}  // namespace
}  // namespace halvex
