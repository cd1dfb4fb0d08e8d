/*
 * Checks how a window shows its downloads, passes on the list's actions, records where a new
 * download flies from and asks before quitting. Action tests use a real model fed with fake
 * download items; button tests use hand-built records. Either way the window reads its record from
 * the neighbours, so a test sets it there before it acts. The quit tests share the fixture and
 * post the event that ends the nested loop before they ask, because the question blocks. Bridge
 * calls land in a log that is cleared before the step under test.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/bind.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "components/download/public/common/test/fake_download_item.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/download_item_utils.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_sidebar_menu.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/clipboard/clipboard.h"
#include "url/gurl.h"
#include "url/url_util.h"

namespace halvex {
namespace {

using download::DownloadItem;
using download::test::FakeDownloadItem;
using Entries = std::vector<std::string>;

// Makes its own model the shared instance for the length of a test. `adapter_` and `window_` own
// nothing and are stale once the windows are closed.
class ShellWindowDownloadsDelegateTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // Lets GURL split display addresses into host and path. `scheme_registry_` restores the
    // registry when the fixture is destroyed.
    url::AddStandardScheme(kDisplayScheme, url::SCHEME_WITH_HOST);
    ShellDownloadsModel::ResetRunStartForTesting();
    model_ = ShellDownloadsModel::CreateForTesting(&library());
    // Has to come before the window is created: ObserveDownloads attaches to whatever
    // ShellDownloadsModel::Get() returns at that moment.
    ShellDownloadsModel::SetInstanceForTesting(model_.get());
    // IdOf relies on this, as it uses the profile's watcher without a null check.
    model_->WatchProfile(profile());
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
  }

  void TearDown() override {
    // The windows observe the model, so they close before the instance is withdrawn. `model_`
    // itself lives until the fixture is destroyed.
    CloseAllWindows();
    ShellDownloadsModel::SetInstanceForTesting(nullptr);
    ShellWindowTestBase::TearDown();
  }

  // A download of `profile` (the window's when null), in the list the
  // window is handed.
  FakeDownloadItem* AddDownload(const std::string& name,
                                DownloadItem::DownloadState state,
                                Profile* of = nullptr) {
    Profile* owner = of ? of : profile();
    content::DownloadManager* manager = owner->GetDownloadManager();
    auto item = std::make_unique<FakeDownloadItem>(manager->GetNextId());
    item->url_chain = {GURL("https://files.test/" + name)};
    item->target_path = temp_.GetPath().Append(name);
    item->start_time = base::Time::Now();
    item->state = state;
    // Ties the item to its profile, with no page as its source.
    content::DownloadItemUtils::AttachInfoForTesting(item.get(), owner,
                                                     nullptr);
    // The manager takes the item over. The pointer handed back is for inspection only and must not
    // be deleted.
    auto* added = static_cast<FakeDownloadItem*>(
        manager->AddDownloadItem(std::move(item)));
    RunUntilIdle();
    // Always the record of the window's own profile, even when the item belongs to another one, so
    // a private item never gets into it. It is a snapshot: later changes to the item need another
    // call.
    neighbours_->set_downloads(model_->GetDownloads(profile()));
    return added;
  }

  // Builds the id the window uses: the watcher's key in the upper 32 bits, the item's own id in
  // the lower. Key 3 and item 7 give 12884901895. The profile must be watched already.
  uint64_t IdOf(DownloadItem* item, Profile* of = nullptr) {
    const auto* watcher = model_->FindWatcherForProfile(of ? of : profile());
    // Widened before the shift, since a 32-bit value cannot be shifted by 32.
    return (static_cast<uint64_t>(watcher->key()) << 32) | item->GetId();
  }

  // The downloads record the window shows: `states` of its items, with
  // the flags given.
  static ShellDownloads Record(std::vector<int32_t> states,
                               bool unseen_failed = false,
                               int32_t needs_review = 0) {
    ShellDownloads downloads;
    for (int32_t state : states) {
      ShellDownloadItem& item = downloads.items.emplace_back();
      // Taken after the item was added, so ids run from 1 and none is zero.
      item.id = downloads.items.size();
      item.state = state;
    }
    downloads.unseen_failed = unseen_failed;
    downloads.needs_review = needs_review;
    return downloads;
  }

  // The button calls since the log was last cleared, oldest first.
  Entries ButtonStates() {
    return log_.Matching("page_overlay.SetDownloadButtonShown");
  }

  url::ScopedSchemeRegistryForTests scheme_registry_;
  // Fixes the language, as some tests compare the texts shown.
  test::ScopedUiLocale ui_locale_{"en-US"};
  std::unique_ptr<ShellDownloadsModel> model_;
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowDownloadsDelegateTest, TheListsActionsReachTheModel) {
  using W = ShellWindow;
  // Each row names a window method through a member pointer and gives the complete list of calls
  // the item must have recorded. An empty list means the action must not touch the item.
  struct Case {
    const char* name;
    DownloadItem::DownloadState state;
    bool paused;
    bool dangerous;
    void (W::*action)(uint64_t);
    Entries calls;
  } cases[] = {
      {"open a finished file",
       DownloadItem::COMPLETE,
       false,
       false,
       &W::OpenDownload,
       {"Open"}},
      {"open a running one",
       DownloadItem::IN_PROGRESS,
       false,
       false,
       &W::OpenDownload,
       {}},
      {"cancel",
       DownloadItem::IN_PROGRESS,
       false,
       false,
       &W::CancelDownload,
       {"Cancel"}},
      {"pause",
       DownloadItem::IN_PROGRESS,
       false,
       false,
       &W::PauseDownload,
       {"Pause"}},
      {"resume",
       DownloadItem::IN_PROGRESS,
       true,
       false,
       &W::ResumeDownload,
       {"Resume"}},
      {"keep a file under review",
       DownloadItem::IN_PROGRESS,
       false,
       true,
       &W::KeepDownload,
       {"Validate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDownloadItem* item = AddDownload(std::string(c.name) + ".bin", c.state);
    // Set after AddDownload built the window's record, which therefore still has the item as
    // neither paused nor dangerous.
    item->paused = c.paused;
    if (c.dangerous) {
      item->danger_type = download::DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE;
    }
    (window_->*c.action)(IdOf(item));
    EXPECT_EQ(item->calls(), c.calls);
  }

  // Shown in its folder, removed from the list, through the menu as well.
  FakeDownloadItem* done = AddDownload("done.bin", DownloadItem::COMPLETE);
  // Taking the list also empties it, so that the next check sees only what ShowDownloadInFolder
  // adds.
  platform_util::TakeShownItemsForTesting();
  window_->ShowDownloadInFolder(IdOf(done));
  EXPECT_EQ(platform_util::TakeShownItemsForTesting(),
            std::vector<base::FilePath>{done->target_path});
  // The menu names its download by kind and combined id, and uses the same command string as the
  // window's method.
  ShellMenuTarget target;
  target.kind = kMenuTargetDownload;
  target.download_id = IdOf(done);
  window_->RunMenuCommand(target, "download.show", "");
  EXPECT_EQ(platform_util::TakeShownItemsForTesting().size(), 1u);
  window_->RemoveDownload(IdOf(done));
  // The watcher knows items by their own id, without the key in the upper half.
  EXPECT_TRUE(
      model_->FindWatcherForProfile(profile())->IsRemoved(done->GetId()));
}

TEST_F(ShellWindowDownloadsDelegateTest, IdsTheWindowDoesNotShowDoNothing) {
  FakeDownloadItem* done = AddDownload("done.bin", DownloadItem::COMPLETE);
  // A private download, which a window of a normal profile does not show.
  Profile* other = profile()->GetPrimaryOTRProfile(true);
  // With the private profile watched, its item has a well-formed id. It must be refused because
  // this window does not show it, not because the id is malformed.
  model_->WatchProfile(other);
  FakeDownloadItem* elsewhere =
      AddDownload("else.bin", DownloadItem::COMPLETE, other);
  const uint64_t low = done->GetId();
  // Besides the private item: zero, a real item id without its watcher key, and the same item id
  // under a key that belongs to no watcher here. Matching the lower half alone must not be enough.
  for (uint64_t id : {IdOf(elsewhere, other), uint64_t{0}, low,
                      (uint64_t{0xFFFFFFFF} << 32) | low}) {
    SCOPED_TRACE(id);
    window_->OpenDownload(id);
    window_->RemoveDownload(id);
    window_->RetryDownload(id);
    ShellMenuTarget target;
    target.kind = kMenuTargetDownload;
    target.download_id = id;
    window_->RunMenuCommand(target, "download.open", "");
    window_->RunMenuCommand(target, "download.copy_url", "");
  }
  EXPECT_TRUE(done->calls().empty());
  EXPECT_TRUE(elsewhere->calls().empty());
  // No toast was ever shown. A copy that went through would have raised one.
  EXPECT_EQ(window_->toasts().current().serial, 0);
  EXPECT_FALSE(
      model_->FindWatcherForProfile(other)->IsRemoved(elsewhere->GetId()));
}

TEST_F(ShellWindowDownloadsDelegateTest, CopyingADownloadsLinkSaysSo) {
  FakeDownloadItem* done = AddDownload("done.bin", DownloadItem::COMPLETE);
  ShellMenuTarget target;
  target.kind = kMenuTargetDownload;
  target.download_id = IdOf(done);
  const ShellContextMenuState state = window_->BuildContextMenuState(target);
  EXPECT_TRUE(state.download_menu);
  EXPECT_TRUE(state.has_download);
  window_->RunMenuCommand(target, "download.copy_url", "");
  std::u16string copied;
  ui::Clipboard::GetForCurrentThread()->ReadText(
      ui::ClipboardBuffer::kCopyPaste, nullptr, &copied);
  EXPECT_EQ(copied, u"https://files.test/done.bin");
  ASSERT_EQ(window_->toasts().current().text.size(), 1u);
  EXPECT_EQ(window_->toasts().current().text[0].text, u"Download Link Copied");
  EXPECT_EQ(window_->toasts().current().icon, 1);

  // A download without an address copies nothing.
  ShellDownloads no_url = model_->GetDownloads(profile());
  // The address is taken out of the record only; the item still has it. The command must therefore
  // go by what the window shows.
  for (ShellDownloadItem& item : no_url.items) {
    item.url.clear();
  }
  neighbours_->set_downloads(no_url);
  // The earlier toast is still the current one and a new one would read the same, so only the
  // serial can tell them apart.
  const int serial = window_->toasts().current().serial;
  window_->RunMenuCommand(target, "download.copy_url", "");
  EXPECT_EQ(window_->toasts().current().serial, serial);
  // The clipboard belongs to the thread and would otherwise carry its text into the next test.
  ui::Clipboard::DestroyClipboardForCurrentThread();
}

TEST_F(ShellWindowDownloadsDelegateTest, ListActionsOnTheActiveProfile) {
  FakeDownloadItem* done = AddDownload("done.bin", DownloadItem::COMPLETE);
  window_->ClearFinishedDownloads();
  EXPECT_TRUE(model_->GetDownloads(profile()).items.empty());
  // Clearing takes the item off the list without calling anything on the download itself.
  EXPECT_TRUE(done->calls().empty());

  // The full list opens as a singleton tab at its internal address.
  window_->ShowAllDownloads();
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  EXPECT_EQ(tabs->GetActiveWebContents()->GetLastCommittedURL(),
            GURL("chrome://footprints/?filter=dl"));
  const int count = tabs->count();
  window_->ShowAllDownloads();
  // A second request must select the tab already open instead of adding another.
  EXPECT_EQ(tabs->count(), count);

  // Shown, the list marks what changes as seen.
  window_->SetDownloadsListShown(true);
  EXPECT_TRUE(window_->downloads_list_shown());
  // Added as running and failed afterwards, so the failure arrives as a change while the list is
  // shown. OnDownloadsChanged then marks it seen before it refreshes.
  FakeDownloadItem* failed = AddDownload("f.bin", DownloadItem::IN_PROGRESS);
  failed->state = DownloadItem::INTERRUPTED;
  // Changing the field tells nobody; Update is what notifies the item's observers.
  failed->Update();
  RunUntilIdle();
  EXPECT_FALSE(model_->GetDownloads(profile()).unseen_failed);
}

TEST_F(ShellWindowDownloadsDelegateTest,
       TheButtonFadesFiveSecondsAfterAllIsDone) {
  // A pinned sidebar hides the overlay's button whatever the downloads do, so the fade could not
  // be seen.
  window_->SetSidebarPinned(false);
  // Clears the log first, so the result holds only the button calls made by this one update.
  auto update = [&](const ShellDownloads& downloads) {
    log_.Clear();
    neighbours_->set_downloads(downloads);
    window_->UpdateDownloads();
    return ButtonStates();
  };
  const Entries shown = {"page_overlay.SetDownloadButtonShown(true)"};
  const Entries hidden = {"page_overlay.SetDownloadButtonShown(false)"};

  // A state below 2 counts as still running or waiting, so no fade is timed.
  EXPECT_EQ(update(Record({0})), shown);
  EXPECT_FALSE(window_->downloads_button_timer_running());
  // State 2 with nothing unseen or under review starts the timer, but the button stays until it
  // fires.
  EXPECT_EQ(update(Record({2})), shown);
  EXPECT_TRUE(window_->downloads_button_timer_running());
  log_.Clear();
  // 4.9 seconds is still inside the five-second fade; the 200 milliseconds after it bring the
  // total to 5.1.
  task_environment().FastForwardBy(base::Milliseconds(4900));
  EXPECT_FALSE(window_->downloads_button_faded());
  task_environment().FastForwardBy(base::Milliseconds(200));
  EXPECT_TRUE(window_->downloads_button_faded());
  // The test did not ask for this update: the timer's own callback refreshes the button once it
  // has set the faded flag.
  EXPECT_EQ(ButtonStates(), hidden);
  // Faded stays faded; new activity brings it back.
  EXPECT_EQ(update(Record({2})), hidden);
  EXPECT_FALSE(window_->downloads_button_timer_running());
  // The second item's state 1 makes the window busy again, which clears the faded flag.
  EXPECT_EQ(update(Record({2, 1})), shown);
  EXPECT_FALSE(window_->downloads_button_faded());

  // A failure not seen yet, or a file to review, keeps it.
  for (const ShellDownloads& busy :
       {Record({3}, /*unseen_failed=*/true), Record({5}, false, 1)}) {
    EXPECT_EQ(update(busy), shown);
    // Twice the length of the fade, so a timer wrongly left running would have fired.
    task_environment().FastForwardBy(base::Seconds(10));
    EXPECT_FALSE(window_->downloads_button_faded());
  }

  // The open list stops the fade.
  update(Record({2}));
  EXPECT_TRUE(window_->downloads_button_timer_running());
  // Setting the flag also runs an update, and that update stops the timer already under way.
  window_->SetDownloadsListShown(true);
  EXPECT_FALSE(window_->downloads_button_timer_running());
  task_environment().FastForwardBy(base::Seconds(10));
  EXPECT_FALSE(window_->downloads_button_faded());

  // Nothing to list: no button; pinned: the sidebar shows downloads.
  window_->SetDownloadsListShown(false);
  // An empty record counts as busy and so clears the faded flag, yet the button is hidden because
  // there is nothing to list.
  EXPECT_EQ(update(Record({})), hidden);
  window_->SetSidebarPinned(true);
  // Even a running download shows no button while the sidebar is pinned.
  EXPECT_EQ(update(Record({0})), hidden);
}

TEST_F(ShellWindowDownloadsDelegateTest,
       TheDownloadsCommandBringsAFadedButtonBack) {
  window_->ActivateBrowser(adapter_, true);
  ShellCommandResult downloads_command;
  downloads_command.kind = kCommandResultCommand;
  downloads_command.command = "downloads";
  struct Case {
    const char* name;
    bool pinned;
    // The bridge call that must open the list: the overlay's or the sidebar's, depending on
    // pinning.
    std::string list_shown_by;
    bool button_shown;
  } cases[] = {
      {"unpinned: the overlay lists them and its button is back", false,
       "page_overlay.ShowDownloads", true},
      // A pinned sidebar has the downloads line; the overlay shows no
      // button, but the faded state is cleared all the same.
      {"pinned: the sidebar lists them", true, "sidebar.ShowDownloadsList",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->SetSidebarPinned(c.pinned);
    neighbours_->set_downloads(Record({2}));
    window_->UpdateDownloads();
    // Longer than the five-second fade. The timer does not depend on pinning, so the flag is set
    // in both cases.
    task_environment().FastForwardBy(base::Seconds(6));
    ASSERT_TRUE(window_->downloads_button_faded());
    log_.Clear();

    window_->RunShellCommand(downloads_command);

    EXPECT_FALSE(window_->downloads_button_faded());
    const Entries button = {
        std::string("page_overlay.SetDownloadButtonShown(") +
        (c.button_shown ? "true" : "false") + ")"};
    // Exactly one refresh is expected, with the value that fits the pinning.
    EXPECT_EQ(button, ButtonStates());
    // The button is refreshed before the list opens.
    Entries order;
    // Keeps just the two kinds of call whose order matters, so other bridge traffic cannot break
    // the comparison.
    for (const std::string& entry : log_.entries()) {
      if (entry.starts_with("page_overlay.SetDownloadButtonShown") ||
          entry == c.list_shown_by) {
        order.push_back(entry);
      }
    }
    EXPECT_EQ((Entries{button.front(), c.list_shown_by}), order);
  }
}

// Where a download flies from, by where and when its navigation started.
TEST_F(ShellWindowDownloadsDelegateTest, OriginsFollowTheNavigationStart) {
  content::WebContents* page =
      AddTab(adapter_, GURL("https://page.test/"), work_);
  auto* impl = static_cast<content::WebContentsImpl*>(page);
  // Covers x from 100 to 900 and y from 50 to 650, so a press at 50,300 is outside it.
  const gfx::Rect pane(100, 50, 800, 600);
  const base::Time start = base::Time::Now();
  using Press = ShellNavigationWatcher::Press;
  // A usable press gives a 160 by 28 box around it with radius 6: from 500,300 the corner is
  // 500-80=420 and 300-14=286. At 105,55 it would be 25,41 and is moved to 100,50 to stay in the
  // pane. A press that is too old, too late or outside gives the whole pane with radius 0. The
  // limits are three seconds, thirty after a right click, and one second past the start; an age of
  // exactly three seconds still counts.
  struct Case {
    const char* name;
    std::optional<Press> press;
    gfx::Rect rect;
    float radius;
  } cases[] = {
      {"no press", std::nullopt, pane, 0},
      {"a second before, inside",
       Press{{500, 300}, start - base::Seconds(1), false},
       {420, 286, 160, 28},
       6},
      {"just within three seconds",
       Press{{500, 300}, start - base::Seconds(3), false},
       {420, 286, 160, 28},
       6},
      {"five seconds before",
       Press{{500, 300}, start - base::Seconds(5), false}, pane, 0},
      {"five seconds before a menu's download",
       Press{{500, 300}, start - base::Seconds(5), true},
       {420, 286, 160, 28},
       6},
      {"thirty-one seconds before a menu's download",
       Press{{500, 300}, start - base::Seconds(31), true}, pane, 0},
      {"half a second after",
       Press{{500, 300}, start + base::Milliseconds(500), false},
       {420, 286, 160, 28},
       6},
      {"two seconds after", Press{{500, 300}, start + base::Seconds(2), false},
       pane, 0},
      {"outside the page", Press{{50, 300}, start - base::Seconds(1), false},
       pane, 0},
      {"in the corner, kept inside",
       Press{{105, 55}, start - base::Seconds(1), false},
       {100, 50, 160, 28},
       6},
  };
  // A page's bounds are used only if it has a size, is visible and is watched by one of the panes;
  // these three lines bring that about.
  impl->SetContainerBounds(pane);
  page->WasShown();
  window_->left_watcher().Watch(page);
  // Origins pile up until UpdateDownloads takes them, so the test counts from what is there
  // already.
  size_t taken = window_->download_origins().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->left_watcher().SetLastPressForTesting(c.press);
    window_->OnDownloadStarted(page, start);
    ASSERT_EQ(window_->download_origins().size(), taken + 1);
    EXPECT_EQ(window_->download_origins().back().rect, c.rect);
    EXPECT_EQ(window_->download_origins().back().radius, c.radius);
    ++taken;
  }

  // The model's start notice reaches the window.
  window_->left_watcher().SetLastPressForTesting(std::nullopt);
  // Goes through the model's observers instead of calling the window. With the press cleared, the
  // whole pane is expected.
  model_->NotifyDownloadStarted(page, start);
  ASSERT_EQ(window_->download_origins().size(), ++taken);
  EXPECT_EQ(window_->download_origins().back().rect, pane);

  // A hidden page, an empty page, another page or none: the focused pane.
  const gfx::Rect focused = window_->FocusedPaneBounds();
  content::WebContents* other =
      AddTab(adapter_, GURL("https://other.test/"), work_);
  // Set again after the new tab was added, so that `page` is the watched one and `other` is in no
  // pane.
  window_->left_watcher().Watch(page);
  // Each row breaks one condition for using the page's own bounds. A width of 0 is enough to make
  // a rectangle empty, even with a height of 5.
  struct Fallback {
    const char* name;
    content::Visibility visibility;
    gfx::Rect bounds;
    content::WebContents* initiator;
  } fallbacks[] = {
      {"hidden", content::Visibility::HIDDEN, pane, page},
      {"zero size", content::Visibility::VISIBLE, gfx::Rect(10, 10, 0, 5),
       page},
      {"a page in no pane", content::Visibility::VISIBLE, pane, other},
      {"no page", content::Visibility::VISIBLE, pane, nullptr},
  };
  for (const Fallback& f : fallbacks) {
    SCOPED_TRACE(f.name);
    if (f.visibility == content::Visibility::VISIBLE) {
      page->WasShown();
    } else {
      page->WasHidden();
    }
    impl->SetContainerBounds(f.bounds);
    window_->OnDownloadStarted(f.initiator, start);
    // An empty rectangle is never stored, so without a focused pane of any size the count must
    // stay the same.
    if (focused.IsEmpty()) {
      EXPECT_EQ(window_->download_origins().size(), taken);
    } else {
      ASSERT_EQ(window_->download_origins().size(), taken + 1);
      EXPECT_EQ(window_->download_origins().back().rect, focused);
      EXPECT_EQ(window_->download_origins().back().radius, 0);
      ++taken;
    }
  }

  // A popup window never collects origins.
  ShellBrowserWindow* popup_adapter = nullptr;
  {
    Browser* popup = Browser::Create(Browser::CreateParams(
        Browser::TYPE_POPUP, profile(), /*user_gesture=*/true));
    popup_adapter = ShellBrowserWindow::FromBrowser(popup);
  }
  ASSERT_TRUE(popup_adapter);
  ShellWindow* popup_window = popup_adapter->GetShellWindow();
  ASSERT_TRUE(popup_window->is_popup());
  // The same page and time gave an origin in the main window; here the popup check returns before
  // anything is collected.
  popup_window->OnDownloadStarted(page, start);
  EXPECT_TRUE(popup_window->download_origins().empty());
}

TEST_F(ShellWindowDownloadsDelegateTest,
       ClosingAWindowNeverAsksAboutDownloads) {
  EXPECT_FALSE(window_->AskAboutUnfinishedDownloads());
  std::optional<bool> answer;
  window_->ConfirmCloseWithDownloads(
      3, base::BindLambdaForTesting([&](bool close) { answer = close; }));
  // The answer is posted, not given inside the call, so it must still be missing here and arrive
  // once the loop has run.
  EXPECT_FALSE(answer.has_value());
  RunUntilIdle();
  EXPECT_EQ(answer, true);
  EXPECT_TRUE(log_.Matching("page_overlay.ConfirmDownloads").empty());
}

// The quit question runs a nested loop; these post the event that ends it.
class ShellWindowQuitTest : public ShellWindowDownloadsDelegateTest {
 protected:
  // Call this before asking, because ConfirmQuitWithDownloads does not return until its loop ends.
  // The two seconds are mock time, which moves on by itself when the loop is idle.
  void Later(base::OnceClosure step) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, std::move(step), base::Seconds(2));
  }
};

TEST_F(ShellWindowQuitTest, TheLoopEndsOnEveryPath) {
  bridges_.page_overlay->set_confirm_shown(true);
  base::WeakPtr<ShellWindow> weak = window_->GetWeakPtr();

  // "Wait for Downloads" keeps running and shows the list where it is.
  Later(base::BindLambdaForTesting(
      [&] { window_->OnDownloadsConfirmAnswered(false); }));
  log_.Clear();
  // True keeps the application running and false lets it quit, the reverse of the value the
  // panel's answer carries.
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), true);
  EXPECT_EQ(log_.Matching("page_overlay.ConfirmDownloads"),
            Entries{"page_overlay.ConfirmDownloads(1 download is not "
                    "finished)"});
  EXPECT_EQ(log_.Matching("sidebar.ShowDownloadsList").size(), 1u);
  // With the sidebar unpinned the same answer must open the overlay's list instead.
  window_->SetSidebarPinned(false);
  Later(base::BindLambdaForTesting(
      [&] { window_->OnDownloadsConfirmAnswered(false); }));
  log_.Clear();
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(2), true);
  EXPECT_EQ(log_.Matching("page_overlay.ShowDownloads").size(), 1u);

  // Cancelling the downloads lets the application quit.
  Later(base::BindLambdaForTesting(
      [&] { window_->OnDownloadsConfirmAnswered(true); }));
  // The panel's true, meaning the downloads may be cancelled, comes back as false.
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), false);

  // A merge drops the question: keep running, nothing shown.
  Later(
      base::BindLambdaForTesting([&] { window_->OnDownloadsConfirmMerge(); }));
  log_.Clear();
  // The callback is dropped unanswered. Destroying it runs the closure that ends the loop, and
  // with no answer set the result is to keep running without opening the list.
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), true);
  EXPECT_TRUE(log_.Matching("page_overlay.ShowDownloads").empty());
  RunUntilIdle();

  // A panel that cannot show refuses at once.
  if (weak) {
    // No step is posted this time: the refusal has to end the loop by itself, or the call would
    // not return.
    bridges_.page_overlay->set_confirm_shown(false);
    EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), true);
  }
}

TEST_F(ShellWindowQuitTest, TheLoopEndsWhenItsWindowGoes) {
  bridges_.page_overlay->set_confirm_shown(true);
  base::WeakPtr<ShellWindow> weak = window_->GetWeakPtr();
  // The window goes while its own question is being waited for, which destroys the callback and
  // ends the loop.
  Later(base::BindLambdaForTesting([&] { CloseAllWindows(); }));
  // Nothing was answered, so the application keeps running. The window is reached only through a
  // weak pointer afterwards, so no list is opened on it.
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), true);
  EXPECT_FALSE(weak);
}

TEST_F(ShellWindowQuitTest, AnOpenQuestionKeepsRunningWithoutASecondPanel) {
  // A pending callback is how the window knows that a question is open. The call returns before
  // any loop starts, so nothing is posted to end it.
  window_->SetConfirmCallbackForTesting(base::DoNothing());
  log_.Clear();
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), true);
  EXPECT_TRUE(log_.Matching("page_overlay.ConfirmDownloads").empty());
}

TEST_F(ShellWindowQuitTest, NoWindowAndNoProfileGivesNoAnswer) {
  CloseAllWindows();
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
  // No answer is kept apart from both yes and no: there was no window to ask and none could be
  // opened.
  EXPECT_EQ(ShellWindow::ConfirmQuitWithDownloads(1), std::nullopt);
}

// The window asked is the main window with a browser activated last.
TEST_F(ShellWindowQuitTest, TheWindowUsedLastIsAsked) {
  ShellWindow* first = window_;
  ShellWindow* second = CreateAdapter(nullptr, work_)->GetShellWindow();
  ShellWindow* third = CreateAdapter(nullptr, work_)->GetShellWindow();
  ASSERT_NE(first, second);
  ASSERT_NE(second, third);
  // The numbers in `order` and `asked` are places in this array.
  ShellWindow* windows[] = {first, second, third};
  struct Case {
    const char* name;
    // Activation order, oldest first; the last two in the same tick when
    // `tie`.
    std::vector<int> order;
    bool tie;
    int asked;
  } cases[] = {
      {"the last activated", {2, 0, 1}, false, 1},
      {"another order", {1, 2, 0}, false, 0},
      {"a tie goes to the later window", {0, 2, 1}, true, 2},
      {"a tie the other way", {0, 1, 2}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.order.size(); ++i) {
      // For a tie the clock stands still before the last activation, giving the last two windows
      // the same time. In order 0, 2, 1 the second window is activated last, yet the third is
      // chosen, because an equal time lets the window later in the list win.
      if (!(c.tie && i + 1 == c.order.size())) {
        task_environment().FastForwardBy(base::Seconds(1));
      }
      ShellWindow* window = windows[c.order[i]];
      // Called directly to stamp the activation time without needing real focus.
      window->OnWidgetActivationChanged(window->widget(), true);
    }
    EXPECT_EQ(ShellWindow::ChooseQuitWindow(), windows[c.asked]);
  }

  // Windows without a browser are asked only when no other can be, and a
  // popup never is.
  for (ShellWindow* window : {second, third}) {
    // Closing a browser shortens the list, so the loop takes the last one until none is left.
    while (!window->browser_windows().empty()) {
      CloseAlone(window->browser_windows().back());
    }
  }
  task_environment().FastForwardBy(base::Seconds(1));
  // The third window now has the newest time but no browser, so going by time alone would pick it
  // wrongly.
  third->OnWidgetActivationChanged(third->widget(), true);
  Browser::Create(Browser::CreateParams(Browser::TYPE_POPUP, profile(),
                                        /*user_gesture=*/true));
  EXPECT_EQ(ShellWindow::ChooseQuitWindow(), first);
  // Once no main window has a browser left, the choice falls back to the first main window,
  // whatever the activation times.
  while (!first->browser_windows().empty()) {
    CloseAlone(first->browser_windows().back());
  }
  EXPECT_EQ(ShellWindow::ChooseQuitWindow(),
            ShellWindow::GetMainWindows().front());
}

}  // namespace
}  // namespace halvex
