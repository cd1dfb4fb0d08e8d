/*
 * Shows real cards over a parent window in a test AppKit and checks their layout, keyboard
 * handling, answers and clean-up. The fixture builds a controller from a record, stores each
 * answer it reports and closes it at the end. Most tests start from one small alert record and
 * change the fields they are about. Time is mocked, so keyboard retries run only when a test moves
 * the clock, and keys and clicks go through an event generator as a user's would.
 */
#include "halvex/browser/ui/mac/shell_page_dialog_card_mac.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"

namespace halvex {
namespace {

// Holds one controller at a time. A test that shows several cards closes each before the next
// Show, which replaces the controller.
class PageDialogCardTest : public testing::Test {
 protected:
  void SetUp() override {
    // AppKit's state is shared by the whole process, so it is reset before and after each test to
    // keep windows and key status from leaking into the next one.
    mac::test::ResetAppKitForTesting();
    parent_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1200, 850));
    // The parent starts as the key window, so that a test can see the keys move to the card and
    // back.
    parent_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // Some tests have already closed or dropped the controller. A second close is harmless and
    // only returns false.
    if (controller_) {
      controller_->close();
      controller_.reset();
    }
    // Runs the tasks that are already due before AppKit is reset under them. It does not advance
    // the mock clock.
    task_environment_.RunUntilIdle();
    mac::test::ResetAppKitForTesting();
  }

  HalvexPageDialogController* Show(
      const ShellPageDialog& dialog,
      NSRect page = NSMakeRect(100, 100, 800, 600)) {
    controller_ = mac::Make<HalvexPageDialogController>(dialog);
    // The block holds a bare pointer to answers_, which is declared after controller_ and so
    // destroyed before it. TearDown drops the controller first, which keeps the pointer valid for
    // as long as the block can run.
    controller_->setAnswered(base::BindRepeating(
        [](std::vector<ShellPageDialogAnswer>* answers,
           const ShellPageDialogAnswer* answer) {
          answers->push_back(*answer);
        },
        &answers_));
    controller_->showOverPage(page, parent_.get());
    return controller_.get();
  }
  // A card frame in the page window's (flipped) scrim coordinates.
  NSRect CardFrame() const { return controller_->card()->frame(); }

  // Declared first because the generator takes its address, and so that it outlives the windows
  // and the controller.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> parent_;
  mac::Strong<HalvexPageDialogController> controller_;
  std::vector<ShellPageDialogAnswer> answers_;
};

// The base record has an origin, a title, a short body and both buttons, but no list, field or
// password.
ShellPageDialog Alert(int layout) {
  ShellPageDialog dialog;
  dialog.layout = layout;
  dialog.origin = u"site.example";
  dialog.icon_letter = u"S";
  dialog.title = u"site.example says";
  dialog.body = u"Hello";
  dialog.accept = u"OK";
  dialog.cancel = u"Cancel";
  return dialog;
}

// The last two cases show the limits. A page 180 wide would leave 180 - 24 = 156, which is raised
// to 200; a page 400 wide cuts layout 3 from 600 to 376.
TEST_F(PageDialogCardTest, CardWidthByLayoutAndPage) {
  struct Case {
    int layout;
    double page_width;
    double card_width;
  } cases[] = {
      {0, 800, 260}, {1, 800, 330}, {2, 800, 460},
      {3, 800, 600}, {7, 800, 330},  // unknown layouts lay out as 1
      {1, 180, 200},                 // never narrower than 200
      {3, 400, 376},                 // the page less 24
  };
  for (const Case& c : cases) {
    Show(Alert(c.layout), NSMakeRect(100, 100, c.page_width, 600));
    EXPECT_EQ(c.card_width, CardFrame().size.width) << c.layout;
    // Layouts 1 and 3 each occur with two page widths, so the name needs both numbers to stay
    // unique.
    EXPECT_TRUE(mac::test::MaybeWriteWindowPng(
        parent_.get(), "page_dialog_card_layout_" + std::to_string(c.layout) +
                           "_" + std::to_string(int(c.page_width))));
    // The card is centred even when it is wider than the page: with 180 and 200 its origin is -10.
    EXPECT_EQ(std::round((c.page_width - c.card_width) / 2),
              CardFrame().origin.x);
    EXPECT_EQ(std::round((600 - CardFrame().size.height) / 2),
              CardFrame().origin.y);
    controller_->close();
  }
}

TEST_F(PageDialogCardTest, CompactButtonsShareTheRowOthersAlignRight) {
  Show(Alert(0));
  const NSRect cancel = controller_->cancelButton()->frame();
  const NSRect accept = controller_->acceptButton()->frame();
  EXPECT_EQ(16, cancel.origin.x);
  EXPECT_EQ(cancel.size.width, accept.size.width);
  // The card's 260 less two margins of 16 leaves 228. Less the gap of 8 and halved, that gives 110
  // for each button: cancel spans 16 to 126 and accept 134 to 244.
  EXPECT_EQ(std::floor((228 - 8) / 2.0), cancel.size.width);
  EXPECT_EQ(NSMaxX(cancel) + 8, accept.origin.x);
  EXPECT_EQ(NSControlSize::kLarge, controller_->acceptButton()->controlSize());
  EXPECT_EQ(NSMakeRect(std::round((260 - 44) / 2.0), 20, 44, 44),
            controller_->icon()->frame());
  controller_->close();

  Show(Alert(1));
  const NSRect accept1 = controller_->acceptButton()->frame();
  const NSRect cancel1 = controller_->cancelButton()->frame();
  // In this layout the buttons are placed from the right edge, so accept ends at 314 and cancel
  // ends 8 before accept starts.
  EXPECT_EQ(330 - 16, NSMaxX(accept1)) << "accept rightmost";
  EXPECT_GE(accept1.size.width, 68);
  EXPECT_EQ(accept1.origin.x - 8, NSMaxX(cancel1));
  EXPECT_EQ(NSMakeRect(16, 16, 16, 16), controller_->icon()->frame());
}

TEST_F(PageDialogCardTest, ALongBodyScrollsWithinTheHeightBudget) {
  ShellPageDialog dialog = Alert(1);
  dialog.body.clear();
  for (int i = 0; i < 400; ++i) {
    dialog.body += u"A long message line that goes on. ";
  }
  Show(dialog, NSMakeRect(0, 0, 800, 600));
  const NSRect body = controller_->bodyScroll()->frame();
  // Top, body and the parts below it fill 60 % of the page exactly.
  EXPECT_EQ(360, CardFrame().size.height);
  // The text view is taller than the visible part, so the rest can be reached by scrolling and is
  // not cut off.
  EXPECT_GT(controller_->bodyScroll()->documentView()->frame().size.height,
            body.size.height);
  controller_->close();

  // A tiny page: the budget stays 160 and the body at least 32.
  Show(dialog, NSMakeRect(0, 0, 300, 100));
  // Here 60 % of the page would be only 60, so the minimum budget decides and the card is taller
  // than the page.
  EXPECT_EQ(160, CardFrame().size.height);
  EXPECT_GE(controller_->bodyScroll()->frame().size.height, 32);
}

// Return gives the primary button's answer, which is a refusal when cancel is primary, but only
// Escape sets the escaped flag. The cases run with and without a field because an edited field
// receives the keys first.
TEST_F(PageDialogCardTest, ReturnAndEscapeAnswer) {
  struct Case {
    const char* name;
    bool field;
    bool cancel_is_primary;
    uint16_t key;
    bool accept;
    bool escaped;
  } cases[] = {
      {"return", false, false, kVK_Return, true, false},
      {"return, cancel primary", false, true, kVK_Return, false, false},
      {"escape", false, false, kVK_Escape, false, true},
      {"return in the field", true, false, kVK_Return, true, false},
      {"return in the field, cancel primary", true, true, kVK_Return, false,
       false},
      {"escape in the field", true, false, kVK_Escape, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers_.clear();
    ShellPageDialog dialog = Alert(1);
    dialog.has_text = c.field;
    // Set even in the cases without a field. The empty text expected there shows that the answer
    // takes its text from the field and not from the record.
    dialog.text = u"typed";
    dialog.cancel_is_primary = c.cancel_is_primary;
    Show(dialog);
    // Keys go to the key window, and showing the card alone does not give it the keyboard.
    controller_->takeKeyboard();
    ASSERT_TRUE(controller_->window()->isKeyWindow());
    generator_.PressKey(c.key);
    ASSERT_EQ(1u, answers_.size());
    EXPECT_EQ(c.accept, answers_[0].accept);
    EXPECT_EQ(c.escaped, answers_[0].escaped);
    EXPECT_EQ(c.field ? u"typed" : u"", answers_[0].text);
    controller_->close();
  }
}

TEST_F(PageDialogCardTest, AcceptNeedsASelectionWhenTheListIsSelectable) {
  ShellPageDialog dialog = Alert(1);
  for (const char16_t* title : {u"One", u"Two", u"Three"}) {
    ShellPageDialogItem item;
    item.title = title;
    dialog.items.push_back(item);
  }
  dialog.items_selectable = true;
  dialog.selected = 5;  // out of range: no selection
  Show(dialog);
  EXPECT_EQ(-1, controller_->list()->selected());
  EXPECT_FALSE(controller_->acceptButton()->isEnabled());
  controller_->takeKeyboard();
  EXPECT_EQ(controller_->list(), controller_->window()->firstResponder());
  // The character is passed along with the key code because the list reads characters. This list
  // does not activate on a click, so it hands Return on.
  generator_.PressKey(kVK_Return, u"\r");
  EXPECT_TRUE(answers_.empty()) << "no accept without a selection";
  // Calls the controller directly to show that it refuses by itself and does not rely on the
  // disabled button.
  controller_->answer(true);
  EXPECT_TRUE(answers_.empty());
  // With nothing selected, the down arrow takes the first item that can be chosen, here index 0.
  // The key code can be 0 because the list knows arrows by their character.
  generator_.PressKey(0, std::u16string(1, NSDownArrowFunctionKey));
  EXPECT_TRUE(controller_->acceptButton()->isEnabled());
  generator_.PressKey(kVK_Return, u"\r");
  ASSERT_EQ(1u, answers_.size());
  EXPECT_TRUE(answers_[0].accept);
  EXPECT_EQ(0, answers_[0].selected);
  // The card is still open after the first answer, so Escape reports a second one.
  generator_.PressKey(kVK_Escape);
  ASSERT_EQ(2u, answers_.size());
  EXPECT_TRUE(answers_[1].escaped);
}

// The record asks for item 1, but its list is not selectable, so accept works at once and the
// selection is reported as -1.
TEST_F(PageDialogCardTest, AnUnselectableListAnswersMinusOne) {
  ShellPageDialog dialog = Alert(1);
  dialog.items.resize(2);
  dialog.selected = 1;
  Show(dialog);
  controller_->answer(true);
  ASSERT_EQ(1u, answers_.size());
  EXPECT_EQ(-1, answers_[0].selected);
}

TEST_F(PageDialogCardTest, KeepsTryingForTheKeyboard) {
  ShellPageDialog dialog = Alert(1);
  dialog.has_text = true;
  Show(dialog);
  NSApp->deactivate();  // no window can become key
  controller_->takeKeyboard();
  EXPECT_FALSE(controller_->window()->isKeyWindow());
  // With no key window the field must not have the focus yet; the window itself is first responder
  // while the retries run.
  EXPECT_EQ(controller_->window(), controller_->window()->firstResponder());
  // The first try ran at 0 ms, so eight waits reach the ninth try at 400 ms, and the next wait
  // reaches the tenth at 450 ms.
  task_environment_.FastForwardBy(base::Milliseconds(50 * 8));
  EXPECT_EQ(controller_->window(), controller_->window()->firstResponder());
  task_environment_.FastForwardBy(base::Milliseconds(50));
  // AppKit edits a text field through a separate text view, so the first responder is that editor
  // and not the field itself.
  auto* editor =
      dynamic_cast<NSTextView*>(controller_->window()->firstResponder());
  ASSERT_TRUE(editor) << "the tenth try gives the field the keys anyway";
  EXPECT_EQ(controller_->field(), editor->editedField());
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(controller_->window()->isKeyWindow()) << "no eleventh try";
}

// The controller is dropped without close while a retry is pending. The retry must neither touch
// it afterwards nor post another one, so nothing is left in the queue after a second.
TEST_F(PageDialogCardTest, AClosedControllerStopsRetrying) {
  Show(Alert(1));
  NSApp->deactivate();
  controller_->takeKeyboard();
  controller_.reset();
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(0u, task_environment_.GetPendingMainThreadTaskCount());
}

TEST_F(PageDialogCardTest, CloseHandsTheKeysBackAndWipesThePassword) {
  ShellPageDialog dialog = Alert(1);
  dialog.has_password = true;
  dialog.password_label = u"Password";
  Show(dialog);
  controller_->password()->setStringValue(u"hunter2");
  controller_->takeKeyboard();
  const long number = controller_->windowNumber();
  EXPECT_NE(0, number);
  // The result tells whether the card had the keys, which is why takeKeyboard comes first.
  EXPECT_TRUE(controller_->close());
  EXPECT_TRUE(parent_->isKeyWindow());
  EXPECT_EQ(0, controller_->windowNumber());
  // The controller still holds its views after close, so the emptied field can be read.
  EXPECT_TRUE(controller_->password()->stringValue().empty());
  EXPECT_FALSE(controller_->close()) << "already closed";
  EXPECT_TRUE(parent_->childWindows().empty());
}

TEST_F(PageDialogCardTest, TheScrimKeepsClicksFromThePage) {
  Show(Alert(1));
  // The page spans 100 to 900 across and the card, 330 wide, starts at 335, so x = 120 is well to
  // its left.
  generator_.MoveTo({120, 120});  // over the scrim, outside the card
  generator_.PressRight();
  generator_.Run();
  EXPECT_TRUE(answers_.empty());
  // A left press on the scrim makes the card key but, like the right press, gives no answer.
  generator_.PressLeft();
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_TRUE(controller_->window()->isKeyWindow());
  controller_->window()->display();
  const auto scrims =
      controller_->window()->displayList().GroupsOf("HalvexPageDialogScrim");
  ASSERT_EQ(1u, scrims.size());
  // The first item the scrim draws is its dimming fill.
  EXPECT_DOUBLE_EQ(0.18, scrims[0]->items[0].rgba.a);
  // The new appearance has to make the scrim redraw, or the fill would keep its light value.
  controller_->window()->setAppearance(NSAppearance::DarkAqua());
  controller_->window()->display();
  EXPECT_DOUBLE_EQ(0.32, controller_->window()
                             ->displayList()
                             .GroupsOf("HalvexPageDialogScrim")[0]
                             ->items[0]
                             .rgba.a);
}

TEST_F(PageDialogCardTest, BuildsOnlyWhatTheRecordAsksFor) {
  ShellPageDialog dialog;
  dialog.layout = 1;
  dialog.title = u"Only a title";
  dialog.body = u"And a message";
  dialog.accept = u"OK";
  // The record has an icon but no origin, to show that the icon depends on the origin.
  dialog.icon = gfx::Image::CreateFromRGBA(1, 1, {0, 0, 0, 255});
  Show(dialog);
  EXPECT_FALSE(controller_->icon()) << "no origin, no icon";
  EXPECT_FALSE(controller_->cancelButton());
  EXPECT_FALSE(controller_->list());
  EXPECT_FALSE(controller_->field());
  EXPECT_TRUE(controller_->linkButton()->isHidden());
  EXPECT_EQ(u"\r", controller_->acceptButton()->keyEquivalent());
  EXPECT_EQ("Only a title, And a message", controller_->window()->title());
  EXPECT_EQ(NSAccessibilityDialogSubrole,
            controller_->window()->accessibilitySubrole());
  // The first click into a card that is not key only makes it key.
  generator_.ClickView(controller_->acceptButton());
  EXPECT_TRUE(answers_.empty());
  generator_.ClickView(controller_->acceptButton());
  ASSERT_EQ(1u, answers_.size());
  EXPECT_TRUE(answers_[0].accept);
}

TEST_F(PageDialogCardTest, UpdateRefreshesItemsLinkAndAccept) {
  ShellPageDialog dialog = Alert(1);
  // A status alone is enough for the card to build a list, even with no items.
  dialog.items_status = u"Searching";
  dialog.items_busy = true;
  Show(dialog);
  const double before = CardFrame().size.height;
  ShellPageDialog update = dialog;
  update.items.resize(3);
  update.items_status.clear();
  update.link = u"Help";
  update.accept = u"Pair";
  update.title = u"ignored";
  controller_->update(update);
  EXPECT_EQ(3u, controller_->list()->items().size());
  EXPECT_FALSE(controller_->linkButton()->isHidden());
  EXPECT_EQ(u"Pair", controller_->acceptButton()->title());
  EXPECT_EQ(u"site.example says", controller_->titleLabel()->stringValue());
  EXPECT_NE(before, CardFrame().size.height) << "laid out again";
  // Starts at -2 so that the expected -1 can only come from the block.
  int linked = -2;
  controller_->setLinked(
      base::BindRepeating([](int* out, int index) { *out = index; }, &linked));
  controller_->performAction(SEL("linkPressed:"), nullptr);
  EXPECT_EQ(-1, linked);
}

TEST_F(PageDialogCardTest, SegmentsReportTheirPick) {
  ShellPageDialog dialog = Alert(3);
  dialog.segments = {u"Tabs", u"Windows", u"Screens"};
  dialog.segment = 1;
  Show(dialog);
  EXPECT_EQ(1, controller_->segments()->selectedSegment());
  // The card must be key first, or the click on the segments would only make it key.
  controller_->takeKeyboard();
  int picked = -1;
  controller_->setSegmentChanged(
      base::BindRepeating([](int* out, int index) { *out = index; }, &picked));
  const NSRect frame = controller_->segments()->frame();
  // Five points inside the right edge lies in the last segment, index 2. The point goes from the
  // view to the window and then to the screen, where the generator moves.
  const NSPoint last = controller_->segments()->superview()->convertPointToView(
      {NSMaxX(frame) - 5, NSMidY(frame)}, nullptr);
  generator_.MoveTo(controller_->window()->convertPointToScreen(last));
  generator_.PressLeft();
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_EQ(2, picked);
}

}  // namespace
}  // namespace halvex
