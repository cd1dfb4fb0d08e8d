/*
 * Tests the panel against a real popup and window by sending clicks and keys and then reading the
 * document's views back as a list of names. The fixture's callbacks gather reported actions in a
 * vector and count closes, so a test can tell a fold change, which reports nothing, from an action
 * that reaches the owner. Most tests start from one request record with two sections and change
 * only the fields they need. The expected positions and heights follow from the fixture's window
 * and anchor, so moving either changes the numbers.
 */
#include "halvex/browser/ui/mac/shell_site_info_panel_mac.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_site_info_rows_mac.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_log.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

ShellSiteInfoRow Row(const std::string& id, int kind) {
  ShellSiteInfoRow row;
  row.id = id;
  row.kind = kind;
  row.icon = 11;
  // Widens the id one char at a time, which is right for ASCII ids only.
  row.title = u"Row " + std::u16string(id.begin(), id.end());
  // Request rows carry no action of their own, since their buttons report instead; 30 is what the
  // other rows are expected to report.
  row.action = kind == kSiteInfoRowRequest ? 0 : 30;
  return row;
}

ShellSiteInfo RequestInfo() {
  ShellSiteInfo info;
  info.tab_id = 7;
  info.title = u"example.com";
  info.request_mode = true;
  info.close_text = u"Close";
  info.more_title = u"More";
  info.more_detail = u"Permissions and data";
  ShellSiteInfoSection first;
  // Two request rows followed by another kind make the "more" fold land in the middle of the first
  // section, not at its end.
  first.rows = {Row("request:0", 5), Row("request:1", 5),
                Row("perm:camera", 1)};
  first.rows[0].buttons = {{u"Allow", 1, true, false}};
  ShellSiteInfoSection second;
  second.title = u"Cookies";
  second.rows = {Row("cookies:3p", 1)};
  info.sections = {first, second};
  return info;
}

// The class names of the document's views, in order, rows by their id.
std::vector<std::string> Doc(const HalvexSiteInfoPanel& panel) {
  std::vector<std::string> names;
  for (const mac::Strong<NSView>& view : panel.doc()->subviews()) {
    if (auto* row = dynamic_cast<HalvexSiteInfoRowView*>(view.get())) {
      names.push_back(row->row().id);
    } else if (dynamic_cast<HalvexSiteInfoSeparator*>(view.get())) {
      names.push_back("-");
    } else if (dynamic_cast<HalvexSiteInfoButton*>(view.get())) {
      names.push_back("button");
    } else if (dynamic_cast<NSTextField*>(view.get())) {
      names.push_back("title");
    } else {
      // Whatever matches none of the casts counts as the header, so a new kind of view in the
      // document would show up under this name too.
      names.push_back("header");
    }
  }
  return names;
}

// The pointer belongs to the document and goes stale when the panel lays out again, so tests look
// a row up afresh after a click or refresh that rebuilds the views. With duplicate ids the first
// match wins.
HalvexSiteInfoRowView* RowWithId(const HalvexSiteInfoPanel& panel,
                                 const std::string& id) {
  for (const mac::Strong<NSView>& view : panel.doc()->subviews()) {
    auto* row = dynamic_cast<HalvexSiteInfoRowView*>(view.get());
    if (row && row->row().id == id) {
      return row;
    }
  }
  return nullptr;
}

struct Report {
  std::string id;
  int action, value, index;
  friend bool operator==(const Report&, const Report&) = default;
};

class SiteInfoPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 900, 800));
    window_->makeKeyAndOrderFront(nullptr);
    panel_ = mac::Make<HalvexSiteInfoPanel>();
    // The callbacks hold plain pointers to reports_ and closes_, which are declared after panel_
    // and so are destroyed before it; TearDown() drops the panel while both still exist.
    panel_->setAction(base::BindRepeating(
        [](std::vector<Report>* reports, const std::string& id, int action,
           int value, int index) {
          reports->push_back({id, action, value, index});
        },
        &reports_));
    panel_->setClosed(
        base::BindRepeating([](int* closes) { ++*closes; }, &closes_));
  }
  void TearDown() override {
    panel_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // Lies inside the window, whose frame spans y 100 to 900; the room below the anchor's lower edge
  // at 820 sets the anchored height limit.
  NSRect Anchor() const { return NSMakeRect(400, 820, 200, 28); }

  // Declared before generator_, which takes its address when constructed.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexSiteInfoPanel> panel_;
  std::vector<Report> reports_;
  int closes_ = 0;
};

TEST_F(SiteInfoPanelTest, MoreFoldHidesTheRestOfARequest) {
  panel_->showCenteredInRect(NSMakeRect(100, 100, 900, 700), window_.get(),
                             RequestInfo());
  ASSERT_TRUE(panel_->isShown());
  EXPECT_TRUE(panel_->popup()->persistent());
  EXPECT_TRUE(panel_->popup()->ignoresEscape());
  // The shut fold ends the list: perm:camera and the whole Cookies section are left out.
  EXPECT_EQ(Doc(*panel_), (std::vector<std::string>{"header", "-", "request:0",
                                                    "request:1", "-", "more"}));
  // The request row spans the panel, others are inset.
  EXPECT_EQ(RowWithId(*panel_, "request:0")->frame().size.width, 340);
  EXPECT_EQ(RowWithId(*panel_, "more")->frame().origin.x, 6);
  EXPECT_EQ(RowWithId(*panel_, "more")->icon()->image().name(), "info.circle");

  generator_.ClickView(RowWithId(*panel_, "more"));
  // Opening the fold changes only the panel's own state, so the owner hears nothing.
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Doc(*panel_),
            (std::vector<std::string>{"header", "-", "request:0", "request:1",
                                      "-", "more", "-", "perm:camera", "-",
                                      "title", "cookies:3p"}));
  // Folds stay across refreshes of the same show.
  ShellSiteInfo info = RequestInfo();
  info.sections[1].rows.push_back(Row("cookies:1p", 1));
  panel_->setInfo(info);
  // The new row can be last only if the fold stayed open; otherwise the list would still end in
  // "more".
  EXPECT_EQ(Doc(*panel_).back(), "cookies:1p");
  EXPECT_EQ(panel_->unfoldedIds().count("more"), 1u);

  // A first section of request rows only: "more" comes at its end.
  info.sections[0].rows.pop_back();
  // Showing again closes the current show first, which counts one close and forgets the open fold,
  // so "more" is shut again below.
  panel_->showCenteredInRect(NSMakeRect(100, 100, 900, 700), window_.get(),
                             info);
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(Doc(*panel_), (std::vector<std::string>{"header", "-", "request:0",
                                                    "request:1", "-", "more"}));
  // A request row's button reports through the panel.
  generator_.ClickView(RowWithId(*panel_, "request:0")->buttons()[0].get());
  EXPECT_EQ(reports_, (std::vector<Report>{{"request:0", 1, 0, 0}}));
}

TEST_F(SiteInfoPanelTest, SectionsButtonsAndChildren) {
  ShellSiteInfo info = RequestInfo();
  info.request_mode = false;
  info.internal = true;
  info.sections[1].button = {u"Manage", 55, false, false};
  // The child stays out of the list until its parent row is clicked open, as the first expectation
  // below shows.
  info.sections[1].rows[0].children = {Row("cookies:site:0", 4)};
  panel_->showUnderRect(Anchor(), window_.get(), info);
  EXPECT_FALSE(panel_->popup()->persistent());
  // Outside request mode "more" is ignored; internal pages draw no first
  // separator.
  EXPECT_EQ(Doc(*panel_), (std::vector<std::string>{
                              "header", "request:0", "request:1", "perm:camera",
                              "-", "title", "button", "cookies:3p"}));
  HalvexSiteInfoButton* button = nullptr;
  for (const mac::Strong<NSView>& view : panel_->doc()->subviews()) {
    if (auto* found = dynamic_cast<HalvexSiteInfoButton*>(view.get())) {
      button = found;
    }
  }
  ASSERT_TRUE(button);
  // The button's width depends on its label, so its fixed right edge is checked instead of its x.
  EXPECT_EQ(NSMaxX(button->frame()), 326);
  EXPECT_EQ(button->frame().size.height, 20);
  generator_.ClickView(button);
  // This row has a child, so the click unfolds it; the report list below holds no entry for
  // cookies:3p.
  generator_.ClickView(RowWithId(*panel_, "cookies:3p"));
  ASSERT_TRUE(RowWithId(*panel_, "cookies:site:0"));
  EXPECT_EQ(RowWithId(*panel_, "cookies:site:0")->frame().origin.x, 38);
  EXPECT_EQ(RowWithId(*panel_, "cookies:site:0")->frame().size.width, 296);
  ASSERT_TRUE(RowWithId(*panel_, "cookies:site:0")->revoke());
  RowWithId(*panel_, "cookies:site:0")->revoke()->performClick(nullptr);
  // The section button reports under an empty id, and the child under its own id, not its
  // parent's.
  EXPECT_EQ(reports_, (std::vector<Report>{{"", 55, 0, 0},
                                           {"cookies:site:0", 30, 0, 0}}));

  // A close empties the folds and reports once; Escape closes outside
  // request mode.
  generator_.PressKey(53);
  EXPECT_FALSE(panel_->isShown());
  EXPECT_EQ(closes_, 1);
  EXPECT_TRUE(panel_->unfoldedIds().empty());
  // Neither call may reopen a closed panel or fail on it; both return early while it is not shown.
  panel_->setInfo(info);
  panel_->moveCenteredToRect(NSMakeRect(0, 0, 10, 10));
  EXPECT_FALSE(panel_->isShown());
}

TEST_F(SiteInfoPanelTest, HeightLimitAndScrolling) {
  ShellSiteInfo info = RequestInfo();
  // Outside request mode there is no fold to hide the long second section, so the content grows
  // far past the limit.
  info.request_mode = false;
  for (int i = 0; i < 1000; ++i) {
    ShellSiteInfoRow row = Row("perm:" + std::to_string(i), i % 9);
    row.children = {Row("c", 0)};
    info.sections[1].rows.push_back(row);
  }
  panel_->showUnderRect(Anchor(), window_.get(), info);
  // Anchored: down to the window's bottom less 24.
  const double limit = NSMinY(Anchor()) - 100 - 24;
  EXPECT_EQ(panel_->maxHeight(), limit);
  EXPECT_EQ(panel_->scroll()->frame().size.height, limit);
  EXPECT_GT(panel_->doc()->frame().size.height, limit);
  EXPECT_EQ(panel_->popup()->cardFrame().size.height, limit);

  panel_->showCenteredInRect(NSMakeRect(100, 100, 900, 100), window_.get(),
                             info);
  // 100 - 48 = 52 is below the smallest height allowed, so 120 is used.
  EXPECT_EQ(panel_->maxHeight(), 120);
  // The panel holds its window weakly; once the window is gone, the fixed height applies although
  // the panel was last shown centred.
  window_->close();
  window_.reset();
  EXPECT_EQ(panel_->maxHeight(), 600);
}

TEST_F(SiteInfoPanelTest, LogsOnlyWhenAsked) {
  ShellSiteInfo info = RequestInfo();
  // Format specifiers in a title must not disturb the log; the lines compared below hold only
  // sizes, rectangles and counts.
  info.title = u"%@ %lu %n";
  {
    unsetenv("HALVEX_SITE_INFO_LOG");
    mac::ScopedNSLogCapture capture;
    panel_->showUnderRect(Anchor(), window_.get(), info);
    EXPECT_TRUE(capture.lines().empty());
  }
  setenv("HALVEX_SITE_INFO_LOG", "1", 1);
  mac::ScopedNSLogCapture capture;
  // One refresh logs two lines, the first from layout() and the second from fitScroll().
  panel_->setInfo(info);
  // Unset before the first assertion, because a failed ASSERT leaves the test at once and would
  // leave logging on for later tests.
  unsetenv("HALVEX_SITE_INFO_LOG");
  ASSERT_EQ(capture.lines().size(), 2u);
  const size_t views = panel_->doc()->subviews().size();
  const double content = panel_->doc()->frame().size.height;
  EXPECT_EQ(capture.lines()[0],
            "site info panel: laid out " + std::to_string(views) +
                " views, content " + std::to_string(static_cast<int>(content)) +
                ", max " +
                std::to_string(static_cast<int>(panel_->maxHeight())));
  EXPECT_EQ(capture.lines()[1],
            "site info panel: height " +
                std::to_string(static_cast<int>(content)) +
                " doc {{0, 0}, {340, " +
                std::to_string(static_cast<int>(content)) + "}} content " +
                NSStringFromRect(panel_->popup()->content()->frame()) +
                " rows " + std::to_string(views));
}

TEST_F(SiteInfoPanelTest, DestructionNeverReportsAClose) {
  panel_->showUnderRect(Anchor(), window_.get(), RequestInfo());
  HalvexBarPopup* popup = panel_->popup();
  // A second reference keeps the popup alive after the panel is gone, so its state can still be
  // read.
  mac::Strong<HalvexBarPopup> keep(popup);
  panel_.reset();
  EXPECT_FALSE(keep->isShown());
  EXPECT_EQ(closes_, 0);
}

TEST_F(SiteInfoPanelTest, CloseButtonOnlyInRequestMode) {
  panel_->showCenteredInRect(NSMakeRect(100, 100, 900, 700), window_.get(),
                             RequestInfo());
  // layout() adds the header before anything else, so it is the first subview.
  NSView* header = panel_->doc()->subviews()[0].get();
  NSButton* close = nullptr;
  for (const mac::Strong<NSView>& view : header->subviews()) {
    if (auto* button = dynamic_cast<NSButton*>(view.get())) {
      close = button;
    }
  }
  ASSERT_TRUE(close);
  EXPECT_EQ(close->frame(), NSMakeRect(308, 6, 22, 22));
  EXPECT_EQ(close->accessibilityLabel(), u"Close");
  // Escape is ignored in request mode; the close button closes.
  generator_.PressKey(53);
  EXPECT_TRUE(panel_->isShown());
  // The click arrives at the panel's performAction() through the button's target and selector, so
  // this covers that route as well as the close.
  close->performClick(nullptr);
  EXPECT_FALSE(panel_->isShown());
  EXPECT_EQ(closes_, 1);
}

}  // namespace
}  // namespace halvex
