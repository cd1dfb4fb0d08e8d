/*
 * Drives one bubble through its two forms, the install confirmation and the installed notice,
 * using synthetic clicks and keys. The fixture's callbacks append every answer, pin and manage
 * request to one log as text such as "a yes", so a test reads both the order and the number of
 * answers from it. Frames are compared as well, since a form that replaces another for the same
 * extension has to reuse the open card instead of closing it.
 */
#include "halvex/browser/ui/mac/shell_extension_bubble_mac.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// Only the first line gets the flag set, so a list from here has at most one marked line, and with
// `lines` at 0 it has none.
ShellExtensionConfirm Confirm(const std::string& id, size_t lines = 2) {
  ShellExtensionConfirm confirm;
  confirm.id = id;
  confirm.title = u"Add \u201cReader\u201d?";
  confirm.detail = u"It can:";
  confirm.heading = u"Permissions";
  for (size_t i = 0; i < lines; ++i) {
    confirm.lines.push_back({u"Read and change your data", i == 0});
  }
  confirm.cancel_text = u"Cancel";
  confirm.accept_text = u"Add extension";
  confirm.busy_text = u"Adding\u2026";
  return confirm;
}

// Leaves manage_text unset and allows pinning; a test that wants the manage button sets that text
// itself.
ShellExtensionInstalledInfo Info(const std::string& id) {
  ShellExtensionInstalledInfo info;
  info.id = id;
  info.title = u"Reader was added";
  info.detail = u"Use it from the extensions menu.";
  info.pin_text = u"Pin";
  info.ok_text = u"OK";
  info.can_pin = true;
  return info;
}

// The members are public because the callbacks and the close cases reach them through a plain
// ExtensionBubbleTest pointer.
class ExtensionBubbleTest : public testing::Test {
 public:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 900, 700));
    anchor_ = mac::Make<NSView>(NSMakeRect(800, 650, 22, 22));
    window_->contentView()->addSubview(anchor_.get());
    window_->makeKeyAndOrderFront(nullptr);
    bubble_ = mac::Make<HalvexExtensionInstalledBubble>();
    bubble_->setConfirm(base::BindRepeating(
        [](ExtensionBubbleTest* test, const std::string& id, bool accepted) {
          // Logged before the result is decided, so a refused acceptance still leaves a "yes"
          // behind.
          test->log_.push_back(id + (accepted ? " yes" : " no"));
          // A refusal is always taken; an acceptance is taken only while take_accept_ is true.
          return !accepted || test->take_accept_;
        },
        this));
    bubble_->setPin(base::BindRepeating(
        [](std::vector<std::string>* log, const std::string& id) {
          log->push_back("pin " + id);
        },
        &log_));
    bubble_->setManage(base::BindRepeating(
        [](std::vector<std::string>* log, const std::string& id) {
          log->push_back("manage " + id);
        },
        &log_));
  }
  void TearDown() override {
    // The callbacks hold raw pointers to the fixture and its log, so the bubble is dropped while
    // both still exist.
    bubble_.reset();
    mac::test::ResetAppKitForTesting();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Takes the address of task_environment_, which therefore has to be declared first.
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<NSView> anchor_;
  mac::Strong<HalvexExtensionInstalledBubble> bubble_;
  std::vector<std::string> log_;
  bool take_accept_ = true;
};

TEST_F(ExtensionBubbleTest, AcceptThenInstalledInPlace) {
  bubble_->showUnder(anchor_.get(), Confirm("a"));
  ASSERT_TRUE(bubble_->popup()->isShown());
  EXPECT_EQ(bubble_->popup()->cardFrame().size.width, 320);
  EXPECT_FALSE(bubble_->list()->isHidden());
  EXPECT_TRUE(bubble_->ok()->isHidden());
  // Add, then Return: one answer.
  const double add_right = NSMaxX(bubble_->add()->frame());
  generator_.ClickView(bubble_->add());
  generator_.PressKey(36);
  EXPECT_EQ(log_, std::vector<std::string>{"a yes"});
  EXPECT_TRUE(bubble_->adding());
  EXPECT_EQ(bubble_->add()->text(), u"Adding\u2026");
  // The shorter busy text may change the button's width, but its right edge has to stay where it
  // was.
  EXPECT_EQ(NSMaxX(bubble_->add()->frame()), add_right);
  EXPECT_TRUE(bubble_->cancel()->isHidden());

  // The install ends: the same card becomes the notice, no answer sent.
  const NSRect before = bubble_->popup()->cardFrame();
  bubble_->showUnder(anchor_.get(), Info("a"));
  EXPECT_TRUE(bubble_->popup()->isShown());
  EXPECT_EQ(bubble_->popup()->cardFrame().size.width, 300);
  // The width goes from 320 to 300, yet this edge holds still, which shows the card was changed in
  // place.
  EXPECT_EQ(NSMaxY(bubble_->popup()->cardFrame()), NSMaxY(before));
  EXPECT_FALSE(bubble_->confirming());
  EXPECT_FALSE(bubble_->pinButton()->isHidden());
  // 286 is the notice's width of 300 less a margin of 14.
  EXPECT_EQ(NSMaxX(bubble_->pinButton()->frame()), 286);
  EXPECT_EQ(NSMaxX(bubble_->ok()->frame()),
            bubble_->pinButton()->frame().origin.x - 8);
  generator_.ClickView(bubble_->pinButton());
  EXPECT_FALSE(bubble_->popup()->isShown());
  // No "a no" in between: a notice for the extension being added is not a dismissal of its
  // confirmation.
  EXPECT_EQ(log_, (std::vector<std::string>{"a yes", "pin a"}));
}

TEST_F(ExtensionBubbleTest, RefusedAcceptAndTheResentConfirmation) {
  take_accept_ = false;
  bubble_->showUnder(anchor_.get(), Confirm("a"));
  generator_.ClickView(bubble_->add());
  // The callback returned false, so the form stays open with its first button text and can be
  // accepted again.
  EXPECT_FALSE(bubble_->adding());
  EXPECT_EQ(bubble_->add()->text(), u"Add extension");
  // The owner sends the same confirmation again: the form refreshes in
  // place and the accepted install is not refused.
  const NSRect card = bubble_->popup()->cardFrame();
  bubble_->showUnder(anchor_.get(), Confirm("a", 3));
  EXPECT_TRUE(bubble_->popup()->isShown());
  EXPECT_TRUE(bubble_->confirming());
  EXPECT_EQ(NSMaxY(bubble_->popup()->cardFrame()), NSMaxY(card));
  // Each line contributes two views to the list, so three lines make 6.
  EXPECT_EQ(bubble_->listDocument()->subviews().size(), 6u);
  take_accept_ = true;
  generator_.PressKey(36);
  EXPECT_TRUE(bubble_->adding());
  // The first entry is the refused try and the second the one taken; refreshing the form added
  // nothing.
  EXPECT_EQ(log_, (std::vector<std::string>{"a yes", "a yes"}));

  // One for another extension still closes the first, answering false.
  bubble_->showUnder(anchor_.get(), Confirm("b"));
  // The answer is false even though "a" was already accepted and being added.
  EXPECT_EQ(log_.back(), "a no");
  bubble_->showUnder(anchor_.get(), Info("c"));
  EXPECT_EQ(log_.back(), "b no");
  // The full log is a yes, a yes, a no, b no.
  EXPECT_EQ(log_.size(), 4u);
}

// Whichever way a confirmation goes away, its owner must hear exactly one "no", also after an
// earlier "yes".
TEST_F(ExtensionBubbleTest, EveryCloseAnswersOnce) {
  struct Case {
    const char* name;
    bool accept_first;
    void (*close)(ExtensionBubbleTest*);
  } cases[] = {
      {"cancel", false,
       [](ExtensionBubbleTest* t) {
         t->generator_.ClickView(t->bubble_->cancel());
       }},
      {"escape", false,
       [](ExtensionBubbleTest* t) { t->generator_.PressKey(53); }},
      {"installing, closed", true,
       [](ExtensionBubbleTest* t) { t->bubble_->close(); }},
      {"parent closes", false,
       [](ExtensionBubbleTest* t) { t->window_->close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // Shows the window again each round, so a case may follow one that closed it.
    window_->makeKeyAndOrderFront(nullptr);
    bubble_->showUnder(anchor_.get(), Confirm("a"));
    if (c.accept_first) {
      bubble_->acceptConfirm();
    }
    c.close(this);
    // Closing an already closed bubble must not answer a second time.
    bubble_->close();
    EXPECT_FALSE(bubble_->popup()->isShown());
    EXPECT_EQ(log_.back(), "a no");
    // Counts the refusals rather than the log's size, because the accepted case also holds "a
    // yes".
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "a no"), 1);
  }
}

TEST_F(ExtensionBubbleTest, InfoFormButtonsAndSizes) {
  ShellExtensionInstalledInfo info = Info("a");
  info.can_pin = false;
  bubble_->showUnder(anchor_.get(), info);
  EXPECT_TRUE(bubble_->pinButton()->isHidden());
  // With the other button hidden, OK moves to the right edge that button would have had.
  EXPECT_EQ(NSMaxX(bubble_->ok()->frame()), 286);
  info.manage_text = u"Settings";
  bubble_->showUnder(anchor_.get(), info);
  EXPECT_FALSE(bubble_->pinButton()->isHidden());
  // Pinning is still off here: the manage text alone brings the second button back, now in its
  // other role.
  EXPECT_TRUE(bubble_->managing());
  EXPECT_EQ(bubble_->pinButton()->text(), u"Settings");
  generator_.ClickView(bubble_->pinButton());
  EXPECT_EQ(log_, std::vector<std::string>{"manage a"});
  // The top row is at least 46 high before the buttons.
  EXPECT_EQ(bubble_->ok()->frame().origin.y,
            std::max(NSMaxY(bubble_->text()->frame()), 46.0) + 8);
}

TEST_F(ExtensionBubbleTest, ConfirmListHeights) {
  // Without lines: no heading, no list, buttons 8 under the top row.
  bubble_->showUnder(anchor_.get(), Confirm("a", 0));
  EXPECT_TRUE(bubble_->heading()->isHidden());
  EXPECT_TRUE(bubble_->list()->isHidden());
  // Lays the top row out again between the margins of a 320 wide card, 14 and 320 - 14 = 306, to
  // learn where it ends.
  const double top = bubble_->layoutTopRowFrom(14, 306);
  EXPECT_EQ(bubble_->add()->frame().origin.y, top + 8);
  EXPECT_EQ(NSMaxX(bubble_->add()->frame()), 306);
  // A thousand lines: the list is limited by the room under the anchor.
  bubble_->showUnder(anchor_.get(), Confirm("a", 1000));
  const double doc = bubble_->listDocument()->frame().size.height;
  const double list = bubble_->list()->frame().size.height;
  // The list is shorter than its document, so the rest has to be scrolled to, but it keeps at
  // least 60.
  EXPECT_LT(list, doc);
  EXPECT_GE(list, 60);
  EXPECT_LE(NSMaxY(bubble_->popup()->cardFrame()) -
                NSMinY(bubble_->popup()->cardFrame()),
            650 - 40 + 1);
  // Two lines fit whole.
  bubble_->showUnder(anchor_.get(), Confirm("b", 2));
  EXPECT_EQ(bubble_->list()->frame().size.height,
            bubble_->listDocument()->frame().size.height);
  // A warning line's mark.
  auto* mark =
      static_cast<NSTextField*>(bubble_->listDocument()->subviews()[0].get());
  EXPECT_EQ(mark->stringValue(), u"!");
  // An anchor without a window shows nothing and answers the open form.
  auto loose = mac::Make<NSView>(NSMakeRect(0, 0, 10, 10));
  bubble_->showUnder(loose.get(), Confirm("c"));
  EXPECT_FALSE(bubble_->popup()->isShown());
  EXPECT_EQ(log_.back(), "b no");
}

TEST_F(ExtensionBubbleTest, ReleasedWhileShown) {
  bubble_->showUnder(anchor_.get(), Confirm("a"));
  // A second reference keeps the popup alive past the bubble, so its state can still be read.
  mac::Strong<HalvexBarPopup> popup(bubble_->popup());
  bubble_.reset();
  EXPECT_FALSE(popup->isShown());
  // Releasing the bubble hides the card without answering, unlike close().
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace halvex
