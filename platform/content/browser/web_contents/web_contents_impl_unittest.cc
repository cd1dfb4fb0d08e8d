/*
 * Tests a web contents through its interface: history, titles, sound, loading, visibility,
 * picture-in-picture, media session, form reposts, restore and user data. The fixture builds a
 * fresh contents for each test, while small observers and delegates log the callbacks they
 * receive. A test typically drives the contents and then compares the whole log, so a missing,
 * extra or reordered callback fails it. Loads commit before the call returns, which lets the
 * checks follow directly. Delegates are locals that die before the fixture's contents, so tests
 * detach them at the end.
 */
#include "content/browser/web_contents/web_contents_impl.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "content/browser/media/media_session_impl.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/public/browser/media_session.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace content {
namespace {

// Records what a web contents reports, as text.
class RecordingObserver : public WebContentsObserver {
 public:
  explicit RecordingObserver(WebContents* contents)
      : WebContentsObserver(contents) {}

  void DidFinishNavigation(NavigationHandle* handle) override {
    events.push_back("finish " + handle->GetURL().spec());
  }
  void NavigationEntryCommitted() override { events.push_back("committed"); }
  // Logged as index+count: "pruned 2+1" means one entry was removed, starting at index 2.
  void NavigationListPruned(const PrunedDetails& details) override {
    events.push_back("pruned " + std::to_string(details.index) + "+" +
                     std::to_string(details.count));
  }
  void TitleWasSet(NavigationEntry* entry) override {
    events.push_back("title");
  }
  // Any state other than VISIBLE is logged as "hidden".
  void OnVisibilityChanged(Visibility visibility) override {
    events.push_back(visibility == Visibility::VISIBLE ? "shown" : "hidden");
  }
  void WebContentsDestroyed() override { events.push_back("destroyed"); }

  // Kept in call order, so comparing the whole vector checks the order of callbacks as well as
  // their number.
  std::vector<std::string> events;
};

class RecordingDelegate : public WebContentsDelegate {
 public:
  void NavigationStateChanged(WebContents* source,
                              InvalidateTypes changed_flags) override {
    // Stored as an int so that tests can compare the value whole or mask out a single bit.
    flags.push_back(changed_flags);
  }
  std::vector<int> flags;
};

// User data that sets a flag of the test when it is destroyed, which makes the end of its lifetime
// visible from outside.
class Helper : public WebContentsUserData<Helper> {
 public:
  ~Helper() override { *destroyed = true; }
  // Not owned. The bool must outlive the helper, because the destructor writes through this
  // pointer.
  bool* destroyed;

 private:
  // The constructor is private, so the base class needs friendship to build the helper in
  // CreateForWebContents.
  friend class WebContentsUserData<Helper>;
  Helper(WebContents* contents, bool* destroyed_flag)
      : WebContentsUserData(*contents), destroyed(destroyed_flag) {}
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};
WEB_CONTENTS_USER_DATA_KEY_IMPL(Helper);

// Members are built from top to bottom and destroyed in reverse. The contents takes a pointer to
// the context, so it must stay declared after it, and the task environment must come first to
// outlast both.
class WebContentsTest : public testing::Test {
 protected:
  // Starts a load with default parameters. The new entry is already committed on return, so
  // callers can check URLs and events at once.
  void Load(const std::string& url) {
    contents_->GetController().LoadURLWithParams(
        NavigationController::LoadURLParams(GURL(url)));
  }

  // With mock time the clock moves only when a test advances it, so timestamps can be compared
  // exactly.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  TestBrowserContext context_;
  std::unique_ptr<WebContents> contents_ =
      WebContents::Create(WebContents::CreateParams(&context_));
};

// Collects the address of the frame whenever its DOM is ready, kept apart from RecordingObserver
// so that the event lists there stay free of DOM entries.
class DocumentObserver : public WebContentsObserver {
 public:
  explicit DocumentObserver(WebContents* contents)
      : WebContentsObserver(contents) {}
  // Reads the committed address, so the expected list holds only if the navigation commits before
  // the DOM is reported.
  void DOMContentLoaded(RenderFrameHost* frame) override {
    urls.push_back(frame->GetLastCommittedURL().spec());
  }
  std::vector<std::string> urls;
};

TEST_F(WebContentsTest, EachNewDocumentReportsItsDom) {
  DocumentObserver observer(contents_.get());
  Load("https://a.test/");
  Load("https://b.test/");
  EXPECT_EQ((std::vector<std::string>{"https://a.test/", "https://b.test/"}),
            observer.urls);
}

TEST_F(WebContentsTest, FramesKeepTheirIsolatedWorldScripts) {
  RenderFrameHost* main = contents_->GetPrimaryMainFrame();
  // A second frame of the same contents, built by hand as a subframe so that both kinds of frame
  // can be compared.
  RenderFrameHostImpl other(contents_.get(), GURL("https://a.test/"),
                            /*is_main_frame=*/false);
  int results = 0;
  // The callback counts its runs in a local, so the count of 1 below also shows that it has run by
  // then.
  main->ExecuteJavaScriptInIsolatedWorld(
      u"1", base::BindOnce([](int* n, base::Value) { ++*n; }, &results), 4);
  // An empty callback is allowed here; the script is recorded all the same.
  other.ExecuteJavaScriptInIsolatedWorld(u"2", {}, 7);
  // Each frame has its own list: the main frame holds just the script for world 4, the other just
  // the one for world 7.
  const auto& scripts =
      static_cast<WebContentsImpl::MainFrame*>(main)->executed_scripts();
  ASSERT_EQ(1u, scripts.size());
  EXPECT_EQ(u"1", scripts[0].javascript);
  EXPECT_EQ(4, scripts[0].world_id);
  EXPECT_EQ(1, results);
  ASSERT_EQ(1u, other.executed_scripts().size());
  EXPECT_EQ(7, other.executed_scripts()[0].world_id);
  // Either kind of frame leads back to its contents.
  EXPECT_EQ(contents_.get(), WebContents::FromRenderFrameHost(main));
  EXPECT_EQ(contents_.get(), WebContents::FromRenderFrameHost(&other));
}

TEST_F(WebContentsTest, NavigationCommitsTheGivenAddress) {
  RecordingObserver observer(contents_.get());
  RecordingDelegate delegate;
  contents_->SetDelegate(&delegate);
  // Before the first load there is no address to show, so the URL is empty rather than a
  // placeholder page.
  EXPECT_TRUE(contents_->GetVisibleURL().is_empty());
  Load("https://a.test/x");
  EXPECT_EQ(GURL("https://a.test/x"), contents_->GetVisibleURL());
  EXPECT_EQ(GURL("https://a.test/x"), contents_->GetLastCommittedURL());
  EXPECT_EQ(1, contents_->GetController().GetEntryCount());
  // The finish event comes before the commit event, and a first load prunes nothing.
  EXPECT_EQ((std::vector<std::string>{"finish https://a.test/x", "committed"}),
            observer.events);
  ASSERT_EQ(1u, delegate.flags.size());
  // Masks one bit, since a navigation may report other changes in the same flags.
  EXPECT_TRUE(delegate.flags[0] & INVALIDATE_TYPE_URL);
  // The contents outlives this local delegate, so the pointer has to be cleared before the
  // delegate goes out of scope.
  contents_->SetDelegate(nullptr);
}

TEST_F(WebContentsTest, BackForwardAndPruning) {
  NavigationController& controller = contents_->GetController();
  Load("https://a.test/");
  Load("https://b.test/");
  Load("https://c.test/");
  EXPECT_FALSE(controller.CanGoForward());
  // Two steps back from c, at index 2, lead to a, at index 0, where going back ends. One step
  // forward then makes b, at index 1, the current entry.
  controller.GoBack();
  controller.GoBack();
  EXPECT_EQ(GURL("https://a.test/"), contents_->GetVisibleURL());
  EXPECT_FALSE(controller.CanGoBack());
  controller.GoForward();
  EXPECT_EQ(GURL("https://b.test/"), contents_->GetVisibleURL());

  // Attached only now, so the log holds nothing from the earlier loads and moves.
  RecordingObserver observer(contents_.get());
  Load("https://d.test/");
  // Loading from b drops the forward entry c, at index 2, before d is committed. The list becomes
  // a, b, d, and d takes the freed index 2.
  EXPECT_EQ((std::vector<std::string>{"pruned 2+1", "finish https://d.test/",
                                      "committed"}),
            observer.events);
  ASSERT_EQ(3, controller.GetEntryCount());
  EXPECT_EQ(GURL("https://d.test/"), controller.GetEntryAtIndex(2)->GetURL());
  EXPECT_EQ(2, controller.GetLastCommittedEntryIndex());
}

TEST_F(WebContentsTest, HistoryKeepsTheNewestEntries) {
  NavigationController& controller = contents_->GetController();
  // Fills the history exactly to its limit, so that the next load is the first to push an entry
  // out.
  for (int i = 0; i < NavigationController::kMaxEntryCount; ++i) {
    Load("https://n" + std::to_string(i) + ".test/");
  }
  RecordingObserver observer(contents_.get());
  Load("https://last.test/");
  // The oldest entry, n0, goes from the front. That leaves n1 at index 0, the count unchanged and
  // the new page at the last index.
  EXPECT_EQ("pruned 0+1", observer.events[0]);
  EXPECT_EQ(NavigationController::kMaxEntryCount, controller.GetEntryCount());
  EXPECT_EQ(GURL("https://n1.test/"), controller.GetEntryAtIndex(0)->GetURL());
  EXPECT_EQ(NavigationController::kMaxEntryCount - 1,
            controller.GetLastCommittedEntryIndex());
}

TEST_F(WebContentsTest, TitleOfTheShownEntry) {
  RecordingDelegate delegate;
  contents_->SetDelegate(&delegate);
  EXPECT_EQ(u"", contents_->GetTitle());
  // A null entry stands for the current one. Before any load there is none, and the call must be
  // harmless.
  contents_->UpdateTitleForEntry(nullptr, u"nothing to title");
  Load("https://a.test/");
  // The load has reported its own changes, so the log is emptied to leave the title changes alone.
  delegate.flags.clear();
  RecordingObserver observer(contents_.get());
  contents_->UpdateTitleForEntry(nullptr, u"A");
  // Repeating the same title is no change: one title event and one delegate call are expected for
  // the two updates.
  contents_->UpdateTitleForEntry(nullptr, u"A");
  EXPECT_EQ(u"A", contents_->GetTitle());
  EXPECT_EQ(std::vector<std::string>{"title"}, observer.events);
  EXPECT_EQ(std::vector<int>{INVALIDATE_TYPE_TITLE}, delegate.flags);
  contents_->SetDelegate(nullptr);
}

TEST_F(WebContentsTest, SoundStateLastsUntilTheNextPage) {
  auto* impl = static_cast<WebContentsImpl*>(contents_.get());
  RecordingDelegate delegate;
  contents_->SetDelegate(&delegate);
  Load("https://a.test/");
  delegate.flags.clear();
  EXPECT_FALSE(contents_->WasEverAudible());

  impl->OnAudioStateChanged(true);
  // Reporting the same state twice must not notify again; the list of three flags below depends on
  // it.
  impl->OnAudioStateChanged(true);
  contents_->SetAudioMuted(true);
  EXPECT_TRUE(contents_->IsCurrentlyAudible());
  EXPECT_TRUE(contents_->IsAudioMuted());
  impl->OnAudioStateChanged(false);
  EXPECT_FALSE(contents_->IsCurrentlyAudible());
  // Stays true after the sound has stopped, unlike IsCurrentlyAudible.
  EXPECT_TRUE(contents_->WasEverAudible());
  // Start, mute and stop: one tab change each.
  EXPECT_EQ(std::vector<int>(3, INVALIDATE_TYPE_TAB), delegate.flags);

  // A new page forgets the old page's sound; muting stays with the tab.
  Load("https://b.test/");
  EXPECT_FALSE(contents_->WasEverAudible());
  EXPECT_TRUE(contents_->IsAudioMuted());
  // Sound that goes on across the navigation counts for the new page.
  impl->OnAudioStateChanged(true);
  Load("https://c.test/");
  EXPECT_TRUE(contents_->WasEverAudible());
  contents_->SetDelegate(nullptr);
}

// Video and document are separate states, and each call sets both of them, so switching to video
// also ends the document state.
TEST_F(WebContentsTest, PictureInPictureKinds) {
  auto* impl = static_cast<WebContentsImpl*>(contents_.get());
  EXPECT_FALSE(contents_->HasPictureInPictureVideo());
  impl->SetPictureInPicture(/*video=*/false, /*document=*/true);
  EXPECT_FALSE(contents_->HasPictureInPictureVideo());
  EXPECT_TRUE(contents_->HasPictureInPictureDocument());
  impl->SetPictureInPicture(/*video=*/true, /*document=*/false);
  EXPECT_TRUE(contents_->HasPictureInPictureVideo());
  EXPECT_FALSE(contents_->HasPictureInPictureDocument());
}

TEST_F(WebContentsTest, LoadingStateAndStop) {
  auto* impl = static_cast<WebContentsImpl*>(contents_.get());
  RecordingDelegate delegate;
  contents_->SetDelegate(&delegate);
  EXPECT_FALSE(contents_->IsLoading());
  impl->DidStartLoading();
  // A second start while already loading is not reported. The expected two flags are one for the
  // first start and one for the first stop.
  impl->DidStartLoading();
  EXPECT_TRUE(contents_->IsLoading());
  contents_->Stop();
  EXPECT_FALSE(contents_->IsLoading());
  // Stopping a page that is not loading changes nothing.
  contents_->Stop();
  EXPECT_EQ(std::vector<int>(2, INVALIDATE_TYPE_LOAD), delegate.flags);
  contents_->SetDelegate(nullptr);
}

// Logs which contents asked for picture-in-picture, so a test can check the sender as well as the
// number of calls.
class PictureInPictureDelegate : public WebContentsDelegate {
 public:
  void EnterPictureInPicture(WebContents* contents) override {
    entered.push_back(contents);
  }
  std::vector<WebContents*> entered;
};

TEST_F(WebContentsTest, MediaSessionPutsTheVideoInPictureInPicture) {
  PictureInPictureDelegate delegate;
  contents_->SetDelegate(&delegate);
  MediaSession* session = MediaSession::Get(contents_.get());
  // Repeated lookups give the same session, so state gathered through one pointer is seen through
  // the other.
  EXPECT_EQ(session, MediaSession::Get(contents_.get()));
  // One call has two effects: the contents is marked as showing a picture-in-picture video, and
  // the delegate is told once.
  session->EnterPictureInPicture();
  EXPECT_TRUE(contents_->HasPictureInPictureVideo());
  EXPECT_EQ(std::vector<WebContents*>{contents_.get()}, delegate.entered);
  contents_->SetDelegate(nullptr);
}

TEST_F(WebContentsTest, MediaSessionPausesAndResumesAndRecordsItsCalls) {
  MediaSession* session = MediaSession::Get(contents_.get());
  static_cast<WebContentsImpl*>(contents_.get())->OnAudioStateChanged(true);
  // Suspending silences the contents and resuming makes it audible again, even though the two
  // calls name different types. The type shows up only in the recorded text.
  session->Suspend(MediaSession::SuspendType::kUI);
  EXPECT_FALSE(contents_->IsCurrentlyAudible());
  session->Resume(MediaSession::SuspendType::kSystem);
  EXPECT_TRUE(contents_->IsCurrentlyAudible());
  session->EnterPictureInPicture();
  EXPECT_EQ((std::vector<std::string>{"suspend ui", "resume system", "pip"}),
            MediaSessionImpl::FromWebContents(contents_.get())->calls());
}

// Counts the repost warnings and never answers them, so a checked reload stays pending.
class RepostDelegate : public WebContentsDelegate {
 public:
  void ShowRepostFormWarningDialog(WebContents* source) override { ++asked; }
  int asked = 0;
};

TEST_F(WebContentsTest, AReloadOfAPostedFormAsksFirstWhenChecked) {
  RepostDelegate delegate;
  contents_->SetDelegate(&delegate);
  Load("https://a.test/form");
  NavigationEntry* entry = contents_->GetController().GetLastCommittedEntry();
  entry->SetHasPostData(true);
  const base::Time loaded = entry->GetTimestamp();
  // Moves the clock so that a reload would give the entry a later timestamp than the first load
  // did.
  task_environment_.FastForwardBy(base::Seconds(1));
  contents_->GetController().Reload(ReloadType::NORMAL,
                                    /*check_for_repost=*/true);
  EXPECT_EQ(1, delegate.asked);
  // An unchanged timestamp shows that the page was not reloaded while the question is open.
  EXPECT_EQ(loaded, entry->GetTimestamp());
  // Unchecked, or without a form, it reloads at once.
  contents_->GetController().Reload(ReloadType::NORMAL,
                                    /*check_for_repost=*/false);
  EXPECT_EQ(1, delegate.asked);
  // The entry is fetched again, so the check does not rely on the reload keeping the same object.
  EXPECT_LT(loaded,
            contents_->GetController().GetLastCommittedEntry()->GetTimestamp());
  contents_->SetDelegate(nullptr);
}

TEST_F(WebContentsTest, EntriesKeepTheFaviconTheyWereGiven) {
  Load("https://a.test/");
  NavigationEntry* entry = contents_->GetController().GetVisibleEntry();
  EXPECT_FALSE(entry->GetFavicon().valid);
  // GetFavicon gives access to the entry's own icon, so this changes the entry itself and not a
  // copy.
  entry->GetFavicon().valid = true;
  Load("https://b.test/");
  EXPECT_FALSE(
      contents_->GetController().GetVisibleEntry()->GetFavicon().valid);
  // The first page is now at index 0 and still has its icon, while the new entry started without a
  // valid one.
  EXPECT_TRUE(
      contents_->GetController().GetEntryAtIndex(0)->GetFavicon().valid);
}

TEST_F(WebContentsTest, RestoreTakesTheEntries) {
  std::vector<std::unique_ptr<NavigationEntry>> entries;
  for (const char* url : {"https://a.test/", "https://b.test/"}) {
    entries.push_back(NavigationEntry::Create());
    entries.back()->SetURL(GURL(url));
    entries.back()->SetTitle(u"T");
  }
  RecordingObserver observer(contents_.get());
  // Passes the list by pointer because the controller takes the entries over and leaves it empty.
  // Index 0 selects the first page, so the second one is reachable by going forward.
  contents_->GetController().Restore(
      0, NavigationController::RestoreType::kRestored, &entries);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(GURL("https://a.test/"), contents_->GetVisibleURL());
  EXPECT_EQ(u"T", contents_->GetTitle());
  EXPECT_TRUE(contents_->GetController().CanGoForward());
  // A restore commits an entry without a navigation, so no "finish" event appears.
  EXPECT_EQ(std::vector<std::string>{"committed"}, observer.events);
}

TEST_F(WebContentsTest, VisibilityAndLastActiveTime) {
  // The lambda is called on the spot, so hidden is the contents itself and not a function.
  auto hidden = [&] {
    WebContents::CreateParams params(&context_);
    params.initially_hidden = true;
    params.last_active_time = base::Time::FromMillisecondsSinceUnixEpoch(5);
    return WebContents::Create(params);
  }();
  EXPECT_EQ(Visibility::HIDDEN, hidden->GetVisibility());
  EXPECT_EQ(base::Time::FromMillisecondsSinceUnixEpoch(5),
            hidden->GetLastActiveTime());
  RecordingObserver observer(hidden.get());
  // Moves the clock away from the starting time, so that the later comparison with Now() shows
  // that WasShown updated the value.
  task_environment_.FastForwardBy(base::Seconds(3));
  hidden->WasShown();
  EXPECT_EQ(Visibility::VISIBLE, hidden->GetVisibility());
  EXPECT_EQ(base::Time::Now(), hidden->GetLastActiveTime());
  hidden->WasHidden();
  // Hiding twice gives one event, since the second call changes nothing.
  hidden->WasHidden();
  EXPECT_EQ((std::vector<std::string>{"shown", "hidden"}), observer.events);
}

TEST_F(WebContentsTest, UserDataAndObserversEndWithTheContents) {
  bool destroyed = false;
  Helper::CreateForWebContents(contents_.get(), &destroyed);
  Helper* helper = Helper::FromWebContents(contents_.get());
  ASSERT_TRUE(helper);
  EXPECT_EQ(contents_.get(), &helper->GetWebContents());
  // A second create keeps the first helper.
  bool other = false;
  // If a second helper were built and thrown away, its destructor would set other; the check after
  // the reset shows that it stays false.
  Helper::CreateForWebContents(contents_.get(), &other);
  EXPECT_EQ(helper, Helper::FromWebContents(contents_.get()));

  RecordingObserver observer(contents_.get());
  // Destroys the contents while the observer is still alive. The observer is told first and then
  // holds no contents, so its own destructor has nothing to unregister from.
  contents_.reset();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(other);
  EXPECT_EQ(std::vector<std::string>{"destroyed"}, observer.events);
  EXPECT_EQ(nullptr, observer.web_contents());
}

}  // namespace
}  // namespace content
