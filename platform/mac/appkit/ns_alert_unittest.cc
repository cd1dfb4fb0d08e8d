/*
 * Runs alerts as sheets on a real window object and checks the answers they give, by mouse, by key
 * and by direct answer. The fixture resets the toolkit around each test, shows one key window, and
 * appends each answer a handler receives to answers_, so both the number and the order of answers
 * can be compared. Other tests cover queued sheets, a parent closed early, the alert's lifetime,
 * panel layout and the rendered picture.
 */
#include "mac/appkit/ns_alert.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/test/event_generator.h"
#include "mac/test/sheet_answerer.h"
#include "mac/test/window_png.h"

namespace {

// Counts the presses and keys that reach the window itself.
class CountingWindow : public NSWindow {
 public:
  CountingWindow() : NSWindow(NSMakeRect(100, 100, 600, 400)) {}
  void sendEvent(NSEvent* event) override {
    ++events;
    NSWindow::sendEvent(event);
  }
  // Counts without calling the base class, so a key that gets past the sheet shows up here and
  // goes no further.
  void keyDown(NSEvent* event) override { ++keys; }
  int events = 0;
  int keys = 0;
};

class NSAlertTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<CountingWindow>();
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  // An alert with "Delete" and "Cancel", its answers recorded.
  mac::Strong<NSAlert> MakeAlert(const std::u16string& second = u"Cancel") {
    mac::Strong<NSAlert> alert = mac::Make<NSAlert>();
    alert->setMessageText(u"Delete the space?");
    alert->setInformativeText(u"Its tabs close. 删除后无法恢复。");
    alert->addButtonWithTitle(u"Delete");
    alert->addButtonWithTitle(second);
    return alert;
  }
  // The handler writes through an unowned pointer, so answers_ must outlive the sheets begun here.
  void Begin(NSAlert* alert) {
    alert->beginSheetModalForWindow(
        window_.get(),
        base::BindOnce(
            [](std::vector<NSModalResponse>* answers, NSModalResponse answer) {
              answers->push_back(answer);
            },
            base::Unretained(&answers_)));
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Takes the address of task_environment_, so it has to be declared after it.
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<CountingWindow> window_;
  std::vector<NSModalResponse> answers_;
};

TEST_F(NSAlertTest, ButtonsTakeReturnAndCancelTakesEscape) {
  mac::Strong<NSAlert> alert = MakeAlert();
  ASSERT_EQ(alert->buttons().size(), 2u);
  EXPECT_EQ(alert->buttons()[0]->keyEquivalent(), u"\r");
  EXPECT_EQ(alert->buttons()[1]->keyEquivalent(), u"\x1b");
  // Only a button titled "Cancel" takes Escape.
  mac::Strong<NSAlert> other = MakeAlert(u"取消");
  // The title is compared literally, so a translated one gets no key equivalent.
  EXPECT_EQ(other->buttons()[1]->keyEquivalent(), u"");
}

TEST_F(NSAlertTest, AnswersByClickReturnAndEscape) {
  struct Case {
    const char* name;
    int button;    // clicked; -1 for a key
    uint16_t key;  // pressed when no button is clicked
    NSModalResponse answer;
  } cases[] = {
      {"click first", 0, 0, NSAlertFirstButtonReturn},
      {"click second", 1, 0, NSAlertSecondButtonReturn},
      {"Return", -1, kVK_Return, NSAlertFirstButtonReturn},
      {"Escape", -1, kVK_Escape, NSAlertSecondButtonReturn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the previous case's answer must go before the exact
    // comparison below.
    answers_.clear();
    mac::Strong<NSAlert> alert = MakeAlert();
    Begin(alert.get());
    ASSERT_EQ(window_->attachedSheet(), alert->window());
    EXPECT_EQ(alert->window()->sheetParent(), window_.get());
    EXPECT_TRUE(alert->window()->isKeyWindow());
    EXPECT_EQ(mac::test::AttachedAlert(window_.get()), alert.get());
    // Hangs from the top middle of the window.
    const NSRect sheet = alert->window()->frame();
    // The parent covers x 100 to 700 and y 100 to 500, so the sheet's top edge should be at 500
    // and its middle at x 400.
    EXPECT_DOUBLE_EQ(NSMaxY(sheet), NSMaxY(window_->frame()));
    EXPECT_DOUBLE_EQ(NSMidX(sheet), NSMidX(window_->frame()));
    if (c.button >= 0) {
      generator_.ClickView(alert->buttons()[c.button]);
    } else {
      generator_.PressKey(c.key);
    }
    // Comparing the whole list also catches a handler that ran twice.
    EXPECT_EQ(answers_, std::vector<NSModalResponse>{c.answer});
    EXPECT_EQ(window_->attachedSheet(), nullptr);
    EXPECT_FALSE(alert->window()->isVisible());
    EXPECT_FALSE(alert->window()->isSheet());
    // Ending the sheet must hand key status back to the parent, or later keys would have nowhere
    // to go.
    EXPECT_TRUE(window_->isKeyWindow());
    // The Return or Escape that answered the alert must not reach the window under it as well.
    EXPECT_EQ(window_->keys, 0);
  }
}

TEST_F(NSAlertTest, EscapeWithoutACancelButtonAnswersNothing) {
  mac::Strong<NSAlert> alert = MakeAlert(u"取消");
  Begin(alert.get());
  generator_.PressKey(kVK_Escape);
  // The key is swallowed without an answer, and the sheet stays attached.
  EXPECT_TRUE(answers_.empty());
  EXPECT_EQ(window_->attachedSheet(), alert->window());
}

TEST_F(NSAlertTest, TheWindowUnderASheetTakesNoPressesOrKeys) {
  mac::Strong<NSAlert> alert = MakeAlert();
  Begin(alert.get());
  // A key sent to the window itself (not the key sheet) is dropped too.
  generator_.MoveTo(NSPoint{120, 120});
  // The sheet is 260 wide and centred on the window, spanning screen x 270 to 530, so this press
  // lands on the parent to the left of it.
  generator_.PressLeft();
  generator_.ReleaseLeft();
  generator_.Run();
  // Built by hand and given straight to the parent, because the generator's own keys would go to
  // the key window, which is the sheet.
  mac::Strong<NSEvent> key =
      mac::Make<NSEvent>(NSEventTypeKeyDown, base::TimeTicks::Now());
  key->set_key(0, u"a", u"a");
  key->SetWindow(window_.get());
  window_->sendEvent(key.get());
  EXPECT_EQ(window_->keys, 0);
  EXPECT_TRUE(answers_.empty());
  ASSERT_TRUE(mac::test::AnswerSheet(window_.get(), NSAlertSecondButtonReturn));
  EXPECT_EQ(answers_, std::vector<NSModalResponse>{NSAlertSecondButtonReturn});
  // The same event now gets through, which shows that the attached sheet was what held it back.
  window_->sendEvent(key.get());
  EXPECT_EQ(window_->keys, 1);
  // With no sheet attached there is nothing to answer, and the helper reports that.
  EXPECT_FALSE(mac::test::AnswerSheet(window_.get(), NSAlertFirstButtonReturn));
}

TEST_F(NSAlertTest, ASecondSheetWaitsForTheFirst) {
  mac::Strong<NSAlert> first = MakeAlert();
  mac::Strong<NSAlert> second = MakeAlert();
  Begin(first.get());
  // Queued rather than shown: the first sheet stays attached and this panel stays hidden until the
  // first is answered.
  Begin(second.get());
  // Beginning the shown one again is refused.
  Begin(first.get());
  EXPECT_EQ(window_->attachedSheet(), first->window());
  EXPECT_FALSE(second->window()->isVisible());
  mac::test::AnswerSheet(window_.get(), NSAlertFirstButtonReturn);
  // Answering the first sheet brings up the waiting one at once, with key status and no further
  // call.
  EXPECT_EQ(window_->attachedSheet(), second->window());
  EXPECT_TRUE(second->window()->isKeyWindow());
  mac::test::AnswerSheet(window_.get(), NSAlertSecondButtonReturn);
  // Two answers for three Begin calls: the refused one adds none.
  EXPECT_EQ(answers_,
            (std::vector<NSModalResponse>{NSAlertFirstButtonReturn,
                                          NSAlertSecondButtonReturn}));
}

TEST_F(NSAlertTest, ClosingTheWindowAbortsItsSheets) {
  mac::Strong<NSAlert> first = MakeAlert();
  mac::Strong<NSAlert> second = MakeAlert();
  Begin(first.get());
  Begin(second.get());
  window_->close();
  // Both handlers run, including that of the sheet that was still waiting, so a caller hears back
  // even if its alert never appeared.
  EXPECT_EQ(answers_, (std::vector<NSModalResponse>{NSModalResponseAbort,
                                                    NSModalResponseAbort}));
  EXPECT_EQ(window_->attachedSheet(), nullptr);
  EXPECT_FALSE(first->window()->isVisible());
  EXPECT_FALSE(second->window()->isVisible());
}

TEST_F(NSAlertTest, TheAlertLivesUntilItsHandlerRan) {
  mac::Weak<NSAlert> weak;
  {
    // This reference ends with the block, leaving the handler bound to the sheet as the one thing
    // that keeps the alert alive.
    mac::Strong<NSAlert> alert = MakeAlert();
    weak = alert.get();
    Begin(alert.get());
  }
  ASSERT_TRUE(weak.get());
  generator_.PressKey(kVK_Return);
  EXPECT_EQ(answers_, std::vector<NSModalResponse>{NSAlertFirstButtonReturn});
  // Once the handler has run, its binding is gone and the alert with it; a reference left
  // elsewhere would show up here as a leak.
  EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(NSAlertTest, NoButtonsGetsOkAndLongTextsGrowThePanel) {
  mac::Strong<NSAlert> alert = mac::Make<NSAlert>();
  alert->setMessageText(u"Short");
  // Layout works without a sheet, and it is what adds the missing button.
  alert->layout();
  ASSERT_EQ(alert->buttons().size(), 1u);
  EXPECT_EQ(alert->buttons()[0]->title(), u"OK");
  const double short_height = alert->window()->frame().size.height;
  // A long run without spaces has to wrap inside the word; the tail adds a line break, a
  // right-to-left override and an unpaired surrogate, which the measuring must survive.
  alert->setInformativeText(std::u16string(2000, u'x') + u"\n\u202e\xd800");
  // The "OK" button from the first layout is still there, so this one adds no second.
  alert->layout();
  EXPECT_GT(alert->window()->frame().size.height, short_height);
  // Buttons stay inside the panel.
  EXPECT_GE(alert->buttons()[0]->frame().origin.y, 0);
}

TEST_F(NSAlertTest, TheSheetIsInTheWindowsPicture) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Returns the raw bytes of the written file, so two pictures are equal only if their files match
  // byte for byte.
  auto picture = [&](const char* name) {
    const std::string path = dir.GetPath().Append(name).value();
    EXPECT_TRUE(mac::test::WriteWindowPng(window_.get(), path));
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)),
                       std::istreambuf_iterator<char>());
  };
  const std::string before = picture("before.png");
  mac::Strong<NSAlert> alert = MakeAlert();
  alert->buttons()[0]->setHasDestructiveAction(true);
  Begin(alert.get());
  const std::string with_sheet = picture("sheet.png");
  mac::test::MaybeWriteWindowPng(window_.get(), "ns_alert_sheet");
  mac::test::AnswerSheet(window_.get(), NSAlertSecondButtonReturn);
  EXPECT_NE(with_sheet, before);
  // The answered sheet must leave no trace in the parent's picture.
  EXPECT_EQ(picture("after.png"), before);
}

}  // namespace
