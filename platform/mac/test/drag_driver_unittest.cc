#include "mac/test/drag_driver.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_url.h"
#include "mac/test/event_generator.h"

namespace mac::test {
namespace {

// A destination that takes no clicks and logs what it is told.
class Target : public NSView {
 public:
  Target(NSRect frame, std::string name, NSDragOperation answer)
      : NSView(frame), name_(std::move(name)), answer_(answer) {
    registerForDraggedTypes({NSPasteboardTypeURL});
  }
  NSView* hitTest(NSPoint) override { return nullptr; }
  NSDragOperation draggingEntered(NSDraggingInfo*) override {
    log->push_back(name_ + " entered");
    return answer_;
  }
  NSDragOperation draggingUpdated(NSDraggingInfo*) override {
    log->push_back(name_ + " updated");
    return answer_;
  }
  void draggingExited(NSDraggingInfo*) override {
    log->push_back(name_ + " exited");
  }
  void draggingEnded(NSDraggingInfo*) override {
    log->push_back(name_ + " ended");
  }
  bool performDragOperation(NSDraggingInfo*) override {
    log->push_back(name_ + " performed");
    return true;
  }
  std::vector<std::string>* log = nullptr;

 private:
  const std::string name_;
  const NSDragOperation answer_;
};

TEST(DragDriverTest, FindsDestinationsUnderThePointerWhateverHitTestingSays) {
  ResetAppKitForTesting();
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 100));
  std::vector<std::string> log;
  auto left = mac::Make<Target>(NSMakeRect(0, 0, 100, 100), "left",
                                NSDragOperationCopy);
  auto right = mac::Make<Target>(NSMakeRect(100, 0, 100, 100), "right",
                                 NSDragOperationNone);
  // A view above both that is registered for another type only.
  auto cover = mac::Make<NSView>(NSMakeRect(0, 0, 300, 100));
  cover->registerForDraggedTypes({NSPasteboardTypeString});
  left->log = right->log = &log;
  window->contentView()->addSubview(left.get());
  window->contentView()->addSubview(right.get());
  window->contentView()->addSubview(cover.get());

  DragDriver drag(
      window.get(),
      DragDriver::PasteboardWith({{NSPasteboardTypeURL, u"https://a.test/"}}),
      NSDragOperationCopy);
  EXPECT_EQ(NSDragOperationCopy, drag.MoveTo({50, 50}));
  EXPECT_EQ(NSDragOperationCopy, drag.MoveTo({60, 50}));
  EXPECT_EQ(NSDragOperationNone, drag.MoveTo({150, 50}));
  // No operation answered: the drop is not performed.
  EXPECT_FALSE(drag.Drop());
  EXPECT_EQ(log, (std::vector<std::string>{"left entered", "left updated",
                                           "left exited", "right entered",
                                           "right exited", "right ended"}));
  log.clear();
  drag.MoveTo({50, 50});
  EXPECT_TRUE(drag.Drop());
  EXPECT_EQ(log, (std::vector<std::string>{"left entered", "left performed",
                                           "left ended"}));
  log.clear();
  // Outside every destination, and with a hidden one.
  left->setHidden(true);
  EXPECT_EQ(NSDragOperationNone, drag.MoveTo({50, 50}));
  EXPECT_FALSE(drag.Drop());
  EXPECT_TRUE(log.empty());
}

TEST(NSPasteboardTest, ReadsStringsAndURLObjects) {
  mac::Strong<NSPasteboard> pasteboard = mac::Make<NSPasteboard>();
  EXPECT_TRUE(pasteboard->types().empty());
  EXPECT_TRUE(pasteboard->readURLs().empty());
  auto text = mac::Make<NSPasteboardItem>();
  text->setString(u"not a url", NSPasteboardTypeURL);
  auto file = mac::Make<NSPasteboardItem>();
  file->setString(u"file:///tmp/a", NSPasteboardTypeFileURL);
  pasteboard->writeObjects({text, file});
  EXPECT_EQ(
      pasteboard->types(),
      (std::vector<std::string>{NSPasteboardTypeURL, NSPasteboardTypeFileURL}));
  EXPECT_EQ(u"not a url", pasteboard->stringForType(NSPasteboardTypeURL));
  const std::vector<mac::Strong<NSURL>> urls = pasteboard->readURLs();
  ASSERT_EQ(1u, urls.size());
  EXPECT_EQ(u"file:///tmp/a", urls[0]->absoluteString());
}

}  // namespace
}  // namespace mac::test
