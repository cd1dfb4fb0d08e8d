/*
 * Tests the bridge on a simulated AppKit, first alone with a recording delegate, then behind the
 * page-dialog host. Each fixture resets the toolkit, makes a parent window and ties it to a native
 * handle before the bridge or host looks it up. Cards are observed as child windows of that
 * parent, and controllers through weak or strong references, which tell a closed card from a freed
 * one. Running the task environment until idle stands for the main queue's next turn.
 */
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge_mac.h"

#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_mac_geometry.h"
#include "halvex/browser/window/shell_javascript_dialog.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"
#include "mac/appkit/ns_application.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// What the bridge reports, with an optional reaction to an answer.
class RecordingDelegate : public ShellPageDialogsDelegate {
 public:
  void OnPageDialogAnswer(int tab_id,
                          const ShellPageDialogAnswer& answer) override {
    // The copy is stored before the reaction runs, so it survives a reaction that closes the card
    // the answer came from.
    answers.emplace_back(tab_id, answer);
    if (on_answer) {
      on_answer.Run(tab_id);
    }
  }
  void OnPageDialogLink(int tab_id, int selected) override {
    events.push_back("link " + std::to_string(selected));
  }
  void OnPageDialogSelection(int tab_id, int index) override {
    events.push_back("selection " + std::to_string(index));
  }
  void OnPageDialogSegment(int tab_id, int index) override {
    events.push_back("segment " + std::to_string(index));
  }

  std::vector<std::pair<int, ShellPageDialogAnswer>> answers;
  std::vector<std::string> events;
  base::RepeatingCallback<void(int)> on_answer;
};

// A card with a text field and both buttons; the tests vary just the tab id and the title.
ShellPageDialog Card(int tab_id, std::u16string title) {
  ShellPageDialog dialog;
  dialog.tab_id = tab_id;
  dialog.layout = 1;
  dialog.title = std::move(title);
  dialog.has_text = true;
  dialog.accept = u"OK";
  dialog.cancel = u"Cancel";
  return dialog;
}

class ShellPageDialogsBridgeMacTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    parent_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1440, 875));
    parent_->makeKeyAndOrderFront(nullptr);
    // Has to precede SetParentView, which resolves the handle once and keeps a weak reference to
    // the window it finds.
    SetNSWindow(&native_, parent_.get());
    bridge_ = std::make_unique<ShellPageDialogsBridgeMac>(&delegate_);
    bridge_->SetParentView(&native_);
  }
  void TearDown() override {
    // The bridge goes while the delegate and parent still exist. Running the queue then frees
    // controllers that Close left in posted tasks, before AppKit is reset.
    bridge_.reset();
    task_environment_.RunUntilIdle();
    mac::test::ResetAppKitForTesting();
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  gfx::NativeWindowObject native_;
  mac::Strong<NSWindow> parent_;
  RecordingDelegate delegate_;
  std::unique_ptr<ShellPageDialogsBridgeMac> bridge_;
};

// Showing a tab again closes its first card, so the parent keeps a single child window.
TEST_F(ShellPageDialogsBridgeMacTest, ShowTwiceLeavesTheSecondCard) {
  bridge_->Show(Card(3, u"First"), gfx::Rect(10, 20, 300, 200));
  bridge_->Show(Card(3, u"Second"), gfx::Rect(10, 20, 300, 200));
  ASSERT_EQ(1u, parent_->childWindows().size());
  NSWindow* card = parent_->childWindows()[0];
  EXPECT_EQ("Second", card->title());
  // Platform rectangles are flipped against the primary screen (900 high).
  EXPECT_EQ(NSMakeRect(10, 680, 300, 200), card->frame());
  // The flip is screen height minus y minus height: the first frame was 900 - 20 - 200 = 680, and
  // this one becomes 900 - 0 - 300 = 600.
  bridge_->Move(3, gfx::Rect(0, 0, 400, 300));
  EXPECT_EQ(NSMakeRect(0, 600, 400, 300), card->frame());
  EXPECT_EQ(card->windowNumber(), bridge_->GetWindowNumber(3));
}

TEST_F(ShellPageDialogsBridgeMacTest, OperationsWithoutACardOrParent) {
  EXPECT_EQ(u"", bridge_->GetText(9));
  EXPECT_EQ(0, bridge_->GetWindowNumber(9));
  EXPECT_FALSE(bridge_->Close(9));
  bridge_->Move(9, gfx::Rect(0, 0, 10, 10));
  bridge_->TakeKeyboard(9);
  bridge_->Update(Card(9, u"x"));
  parent_.reset();  // the shell window went away
  bridge_->Show(Card(4, u"Orphan"), gfx::Rect(0, 0, 300, 200));
  // Show returns before it makes a controller, so the map has no entry for the tab.
  EXPECT_EQ(nullptr, bridge_->ControllerForTesting(4));
}

TEST_F(ShellPageDialogsBridgeMacTest,
       ACloseFromInsideTheAnswerKeepsTheCardAlive) {
  bridge_->Show(Card(5, u"Prompt"), gfx::Rect(0, 0, 800, 600));
  // Weak, so the test can see when the controller is freed without keeping it alive itself.
  mac::Weak<HalvexPageDialogController> controller(
      bridge_->ControllerForTesting(5));
  // Return leads to the answer callback, the delegate, this reaction and then Close, all while the
  // controller's own call is still on the stack.
  delegate_.on_answer =
      base::BindRepeating([](ShellPageDialogsBridgeMac* bridge,
                             int tab_id) { bridge->Close(tab_id); },
                          bridge_.get());
  bridge_->TakeKeyboard(5);
  generator_.Type(u"abc");
  generator_.PressKey(kVK_Return);
  ASSERT_EQ(1u, delegate_.answers.size());
  EXPECT_EQ(u"abc", delegate_.answers[0].second.text);
  EXPECT_TRUE(controller) << "kept until the main queue's next turn";
  // The map entry goes at once, although the controller itself is still alive.
  EXPECT_EQ(0, bridge_->GetWindowNumber(5));
  EXPECT_TRUE(parent_->isKeyWindow()) << "the keys went back";
  // Runs the task Close posted, which holds the last strong reference.
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(controller);
}

TEST_F(ShellPageDialogsBridgeMacTest, AClosedCardReportsNothingMore) {
  bridge_->Show(Card(6, u"Prompt"), gfx::Rect(0, 0, 800, 600));
  // A strong reference lets the test drive the controller after the bridge has let go of it.
  mac::Strong<HalvexPageDialogController> held(
      bridge_->ControllerForTesting(6));
  EXPECT_FALSE(bridge_->Close(6)) << "the card never had the keys";
  // These go straight to the controller, past the map, so just the cleared callbacks keep them
  // from the delegate.
  held->answer(false);
  held->performAction(SEL("linkPressed:"), nullptr);
  EXPECT_TRUE(delegate_.answers.empty());
  EXPECT_TRUE(delegate_.events.empty());
}

TEST_F(ShellPageDialogsBridgeMacTest, DestroyedWithCardsUp) {
  bridge_->Show(Card(1, u"One"), gfx::Rect(0, 0, 400, 300));
  bridge_->Show(Card(2, u"Two"), gfx::Rect(400, 0, 400, 300));
  // The destructor releases its controllers directly, with no posted turn, so the test needs its
  // own reference to use one afterwards.
  mac::Strong<HalvexPageDialogController> held(
      bridge_->ControllerForTesting(2));
  EXPECT_EQ(2u, parent_->childWindows().size());
  bridge_.reset();
  EXPECT_TRUE(parent_->childWindows().empty());
  // Every block was dropped, the segment one included.
  held->performAction(SEL("segmentPicked:"), nullptr);
  held->answer(false);
  EXPECT_TRUE(delegate_.answers.empty());
  EXPECT_TRUE(delegate_.events.empty());
}

// The page-dialog host with the toolkit's bridge.
class ShellPageDialogsBridgeMacHostTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    parent_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1440, 875));
    parent_->makeKeyAndOrderFront(nullptr);
    SetShellPageDialogsBridgeFactory(ShellPageDialogsBridgeFactory());
    // Made without a host, so that the handle is tied to the parent window before CreateHost runs.
    window_ = std::make_unique<FakeShellPageDialogWindow>(/*with_host=*/false);
    SetNSWindow(window_->GetNativeWindow(), parent_.get());
    window_->CreateHost();
    window_->set_may_take_keys(true);
    page_ = AddPage("https://site.example/", window_.get(),
                    gfx::Rect(100, 50, 800, 600));
  }
  void TearDown() override {
    PageDialogTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> parent_;
  content::WebContents* page_ = nullptr;
};

TEST_F(ShellPageDialogsBridgeMacHostTest,
       APromptCoversItsPageAndReturnAnswers) {
  std::vector<std::pair<bool, std::u16string>> closed;
  ShellJavaScriptDialog::Post(
      page_, u"site.example says", content::JAVASCRIPT_DIALOG_TYPE_PROMPT,
      u"Your name?", u"guest",
      base::BindOnce(
          [](std::vector<std::pair<bool, std::u16string>>* closed, bool success,
             const std::u16string& input) {
            closed->emplace_back(success, input);
          },
          &closed),
      base::DoNothing());
  window_->ShowPanes(page_);
  ASSERT_EQ(1u, parent_->childWindows().size());
  NSWindow* card = parent_->childWindows()[0];
  // With a 900 high screen the expected y is 900 - 50 - 600 = 250.
  EXPECT_EQ(CocoaRectFromPlatform(gfx::Rect(100, 50, 800, 600)), card->frame());
  EXPECT_TRUE(card->isKeyWindow());
  // Typing replaces the default text: the answer below is "Ada", not "guestAda".
  generator_.Type(u"Ada");
  generator_.PressKey(kVK_Return);
  RunUntilIdle();
  ASSERT_EQ(1u, closed.size());
  EXPECT_TRUE(closed[0].first);
  EXPECT_EQ(u"Ada", closed[0].second);
  EXPECT_TRUE(parent_->childWindows().empty());
}

}  // namespace
}  // namespace halvex
