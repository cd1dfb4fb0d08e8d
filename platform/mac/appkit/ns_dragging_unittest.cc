/*
 * Tests for dragging, cached view drawings and workspace icons. The drag tests start sessions
 * through mac::BeginDraggingSession with a source that records each end it is told of, then check
 * who keeps that source alive and when the current session changes. The drawing test captures a
 * view into an image and looks for its label's text in the display list behind that image. The
 * icon test compares placeholder names against a table of paths.
 */
#include "mac/appkit/ns_dragging.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_workspace.h"

namespace {

// A drag source that answers with a different operation for each context, so a test can tell that
// its own override was asked. Being an NSView as well, it can be made with mac::Make and watched
// through mac::Weak.
class Source : public NSView, public NSDraggingSource {
 public:
  NSDragOperation draggingSessionSourceOperationMask(
      NSDraggingSession* session,
      NSDraggingContext context) override {
    return context == NSDraggingContext::kWithinApplication
               ? NSDragOperationMove
               : NSDragOperationCopy;
  }
  void draggingSessionEnded(NSDraggingSession* session,
                            NSPoint screen_point,
                            NSDragOperation operation) override {
    ends.push_back(operation);
  }
  // One entry for each end heard, in order; comparing the whole vector also catches a repeated
  // call.
  std::vector<NSDragOperation> ends;
};

// Setting a type again replaces its string but neither adds a second entry nor moves it: after
// string, URL, string the types are still string, URL. A type that was not set reads as an empty
// string.
TEST(NSPasteboardItemTest, StringsByType) {
  auto item = mac::Make<NSPasteboardItem>();
  EXPECT_TRUE(item->setString(u"one", NSPasteboardTypeString));
  item->setString(u"https://a.test/", NSPasteboardTypeURL);
  item->setString(u"two", NSPasteboardTypeString);
  EXPECT_EQ(item->types(), (std::vector<std::string>{NSPasteboardTypeString,
                                                     NSPasteboardTypeURL}));
  EXPECT_EQ(item->stringForType(NSPasteboardTypeString), u"two");
  EXPECT_EQ(item->stringForType("other"), u"");
}

TEST(NSDraggingSessionTest, EndsOnceAndKeepsItsSource) {
  auto view = mac::Make<NSView>(NSMakeRect(0, 0, 50, 20));
  std::vector<mac::Strong<NSDraggingItem>> none;
  // With no items there is nothing to drag, so no session comes back.
  EXPECT_FALSE(
      mac::BeginDraggingSession(view.get(), std::move(none), nullptr, nullptr));

  auto source = mac::Make<Source>();
  Source* raw = source.get();
  // Watches the source without owning it, so the test can see the moment the last strong reference
  // goes.
  mac::Weak<Source> weak(raw);
  std::vector<mac::Strong<NSDraggingItem>> items;
  items.push_back(mac::Make<NSDraggingItem>(mac::Make<NSPasteboardItem>()));
  mac::Strong<NSDraggingSession> session =
      mac::BeginDraggingSession(view.get(), std::move(items), nullptr, raw);
  ASSERT_TRUE(session);
  EXPECT_EQ(NSDraggingSession::current(), session.get());
  EXPECT_EQ(session->SourceOperationMask(NSDraggingContext::kWithinApplication),
            NSDragOperationMove);
  // The source's owner lets it go mid-drag: it still hears the end.
  source.reset();
  // The session's own reference is now what keeps the source alive; raw must not be used once that
  // reference is dropped.
  ASSERT_TRUE(weak);
  session->EndAt(NSPoint{}, NSDragOperationCopy);
  // Ending the drag releases the source and clears the current session, even though the test still
  // holds the session itself.
  EXPECT_FALSE(weak);
  EXPECT_EQ(NSDraggingSession::current(), nullptr);
  // A second end finds no source to tell, and the mask falls back to none instead of the move
  // given earlier.
  session->EndAt(NSPoint{}, NSDragOperationCopy);
  EXPECT_EQ(session->SourceOperationMask(NSDraggingContext::kWithinApplication),
            NSDragOperationNone);

  // A new drag ends one still current, without a drop.
  auto second = mac::Make<Source>();
  std::vector<mac::Strong<NSDraggingItem>> first_items;
  first_items.push_back(
      mac::Make<NSDraggingItem>(mac::Make<NSPasteboardItem>()));
  mac::Strong<NSDraggingSession> first = mac::BeginDraggingSession(
      view.get(), std::move(first_items), nullptr, second.get());
  std::vector<mac::Strong<NSDraggingItem>> next_items;
  next_items.push_back(
      mac::Make<NSDraggingItem>(mac::Make<NSPasteboardItem>()));
  mac::Strong<NSDraggingSession> next = mac::BeginDraggingSession(
      view.get(), std::move(next_items), nullptr, second.get());
  EXPECT_TRUE(first->ended());
  // Just one end so far, that of the first session; the next one shares the source but is still
  // running.
  EXPECT_EQ(second->ends, (std::vector<NSDragOperation>{NSDragOperationNone}));
  // Ends the last drag, so that no current session is left behind for later tests.
  next->EndAt(NSPoint{}, NSDragOperationNone);
}

// The label is a subview, so finding its text shows that the capture covers the view's
// descendants. Null images and symbol images have no display list behind them.
TEST(CacheDisplayTest, HoldsTheViewsDrawing) {
  auto view = mac::Make<NSView>(NSMakeRect(0, 0, 120, 20));
  auto label = NSTextField::labelWithString(u"pill text");
  label->setFrame(NSMakeRect(0, 0, 120, 20));
  view->addSubview(label.get());
  const NSImage image = mac::CacheDisplayOfView(view.get(), view->bounds());
  EXPECT_EQ(image.size(), (NSSize{120, 20}));
  const NSDisplayList* drawn = mac::CachedDisplayOf(image);
  ASSERT_TRUE(drawn);
  EXPECT_TRUE(drawn->FindText(u"pill text"));
  EXPECT_FALSE(mac::CachedDisplayOf(NSImage()));
  EXPECT_FALSE(mac::CachedDisplayOf(NSImage::imageWithSystemSymbolName(
      "house", NSImageSymbolConfiguration{})));
}

}  // namespace

namespace {

// The icon follows from how the path is spelled, as the test creates none of these files. The last
// extension counts (archive.tar.gz gives gz), a leading dot does not start one (.profile is a
// plain file), and a trailing slash means a folder.
TEST(NSWorkspaceIconTest, PlaceholderIconsByKind) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/tmp/a.pdf", "icon:pdf"},      {"/tmp/archive.tar.gz", "icon:gz"},
      {"/tmp/README", "icon:file"},    {"/tmp/.profile", "icon:file"},
      {"/tmp/folder/", "icon:folder"}, {"", "icon:file"}};
  for (const Case& c : cases) {
    const NSImage icon = NSWorkspace::sharedWorkspace()->iconForFile(c.path);
    // The path is streamed so a failure tells which case it was.
    EXPECT_EQ(icon.name(), c.name) << c.path;
    EXPECT_EQ(icon.size(), (NSSize{32, 32}));
    EXPECT_FALSE(icon.IsNull());
  }
}

}  // namespace
