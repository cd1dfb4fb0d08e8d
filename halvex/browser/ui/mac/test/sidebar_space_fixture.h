// A sidebar content in a window with three spaces (the last on another
// profile), two favorites and a folder, and three tabs, on mock time; its
// delegate makes a chosen space current as the shell window would.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_SIDEBAR_SPACE_FIXTURE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_SIDEBAR_SPACE_FIXTURE_H_

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {

// A choice goes to the base class first, then comes back to the content as new space rows. With
// `content` null or `switches` false it stops at the base class, which lets a test hold a switch
// back.
class SwitchingSidebarDelegate : public FakeShellSidebarDelegate {
 public:
  void OnSpaceChosen(size_t index) override {
    FakeShellSidebarDelegate::OnSpaceChosen(index);
    if (!content || !switches) {
      return;
    }
    std::vector<ShellSpaceRow> rows = content->spaceRows();
    for (size_t i = 0; i < rows.size(); ++i) {
      // Exactly one row ends up active for an index in range: with three rows, index 2 gives
      // false, false, true. An index past the end leaves none active.
      rows[i].active = i == index;
    }
    content->setSpaceRows(rows);
  }
  ShellSpacePeek BuildSpacePeek(size_t index) override {
    // Called for its side effects only: its result is dropped and the `peek` the test filled in is
    // returned.
    FakeShellSidebarDelegate::BuildSpacePeek(index);
    return peek;
  }
  // Calls whose text starts with `prefix`.
  size_t Count(const std::string& prefix) const {
    size_t count = 0;
    for (const std::string& call : calls()) {
      // rfind() from position 0 can match only at the start, so this is a prefix test, and the
      // bool adds 0 or 1. An empty prefix counts all calls.
      count += call.rfind(prefix, 0) == 0;
    }
    return count;
  }

  // Not owned. The fixture sets it once the content exists and clears it before releasing the
  // content.
  HalvexSidebarContent* content = nullptr;
  // The chosen space becomes current (its rows arrive) at once.
  bool switches = true;
  ShellSpacePeek peek;
};

// Tests name rows by key and spaces by index, and the helpers turn these into window points for
// mouse events or into a drag of rows. The points come from the current layout, so they should be
// taken after any change to the rows.
class SidebarSpaceTest : public testing::Test {
 protected:
  static ShellRow Tab(int id) {
    ShellRow row;
    row.kind = kShellRowTab;
    row.tab_id = id;
    row.title = u"Tab " + base::NumberToString16(id);
    row.url = u"https://t" + base::NumberToString16(id) + u".example/";
    return row;
  }
  // The default tab_id of 0 matches none of the tabs SetUp() makes, which are numbered from 1.
  static ShellRow Entry(const std::string& id, int tab_id = 0) {
    ShellRow row;
    row.kind = kShellRowEntry;
    row.entry_id = id;
    row.tab_id = tab_id;
    row.title = u"Entry " + base::UTF8ToUTF16(id);
    row.url = u"https://" + base::UTF8ToUTF16(id) + u".example/";
    return row;
  }
  static ShellRow Folder(const std::string& id, std::vector<ShellRow> kids) {
    ShellRow row;
    row.kind = kShellRowFolder;
    row.entry_id = id;
    row.title = u"Folder " + base::UTF8ToUTF16(id);
    row.children = std::move(kids);
    return row;
  }

  void SetUp() override {
    // Reset here and again in TearDown(), so that no AppKit state passes from one test to the
    // next.
    mac::test::ResetAppKitForTesting();
    SetShellDragMode(0);
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 400, 700));
    window_->makeKeyAndOrderFront(nullptr);
    content_ = mac::Make<HalvexSidebarContent>(&delegate_);
    // Content and delegate point at each other. This link has to be in place before a space is
    // chosen, or the choice would not switch anything.
    delegate_.content = content_.get();
    content_->setFrame(NSMakeRect(0, 0, 280, 700));
    window_->contentView()->addSubview(content_.get());
    // The middle of the three spaces is current, which leaves a neighbour on both sides.
    SetSpaces(1);
    content_->setEntryRows(
        {Entry("e1"), Folder("f", {Entry("e2")}), Entry("e3")},
        {Tab(1), Tab(2), Tab(3)});
    window_->display();
    // Last, so that a test's counts leave out calls caused by the setup itself.
    delegate_.ClearCalls();
  }
  void TearDown() override {
    // Null if a test has already released the content. Otherwise the delegate's pointer is cleared
    // before the content goes, so it never dangles.
    if (content_) {
      content_->removeFromSuperview();
      delegate_.content = nullptr;
      content_.reset();
    }
    window_.reset();
    SetShellDragMode(0);
    mac::test::ResetAppKitForTesting();
  }

  // Index 2 is the one on another profile, so a count of 2 gives spaces that all share one
  // profile. A `current` outside 0 to count - 1 leaves no space active.
  void SetSpaces(int current, int count = 3) {
    std::vector<ShellSpaceRow> rows;
    for (int i = 0; i < count; ++i) {
      ShellSpaceRow row;
      row.id = "s" + base::NumberToString(i);
      row.name = i == 2 ? u"Work" : u"Space " + base::NumberToString16(i);
      row.icon = "star";
      row.profile = i == 2 ? "Profile 1" : "Default";
      row.profile_name = i == 2 ? u"Jo at Work" : u"Jo";
      row.active = i == current;
      rows.push_back(row);
    }
    content_->setSpaceRows(rows);
  }
  void Private(bool on) {
    ShellPrivateMode mode;
    mode.active = on;
    mode.back_index = on ? 0 : -1;
    mode.pull = u"Pull for private";
    mode.release = u"Release for private";
    content_->setPrivateMode(mode);
    window_->display();
  }

  HalvexSidebarOutline* outline() const { return content_->outline(); }
  // Searches only the rows the outline lists at the moment and returns -1 when the key is not
  // among them. Section rows are passed over before a key is asked for.
  NSInteger RowOf(const std::string& key) const {
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      auto* item = static_cast<HalvexSidebarItem*>(outline()->itemAtRow(row));
      if (!item->isSection() &&
          HalvexSidebarContent::rowKey(item->row()) == key) {
        return row;
      }
    }
    return -1;
  }
  // A point of the outline (x, then y from the row's top) in the window.
  NSPoint InOutline(double x, double y) const {
    return outline()->convertPointToView({x, y}, nullptr);
  }
  NSPoint InContent(double x, double y) const {
    return content_->convertPointToView({x, y}, nullptr);
  }
  // The middle of a row, or `dy` below its top.
  NSPoint AtRow(const std::string& key, double dy = -1) const {
    // The key must be in the outline, as -1 is not caught here. For a row at y 40 with height 30,
    // the default dy gives y 55 and a dy of 5 gives y 45.
    const NSRect rect = outline()->rectOfRow(RowOf(key));
    return InOutline(NSMidX(rect),
                     rect.origin.y + (dy < 0 ? rect.size.height / 2 : dy));
  }
  // The middle of the space icon `index`.
  NSPoint AtSpace(NSInteger index) const {
    // Drawn first, so that the icon's frame is not read from a layout that is out of date.
    window_->display();
    NSView* icon = content_->spaceBar()->icons()[index].get();
    const NSRect frame = icon->frame();
    return content_->spaceBar()->convertPointToView(
        {NSMidX(frame), NSMidY(frame)}, nullptr);
  }
  // The index set keeps rows in ascending order without duplicates, so the order of `keys` does
  // not affect the drag.
  mac::Strong<NSDraggingSession> DragRows(
      const std::vector<std::string>& keys) {
    NSMutableIndexSet rows;
    for (const std::string& key : keys) {
      rows.addIndex(RowOf(key));
    }
    return outline()->BeginDraggingRows(rows, nullptr);
  }
  void Advance(base::TimeDelta delay) {
    task_environment_.FastForwardBy(delay);
  }

  // Declared first, so it is destroyed after the delegate and the views. The delegate in turn
  // outlives the content that holds its address.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  SwitchingSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSidebarContent> content_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_SIDEBAR_SPACE_FIXTURE_H_
