/*
 * Tests how a dialog posted for a web page gets a card over that page, how the card follows the
 * page between panes, windows and bounds, and how it ends in an answer or a withdrawal. A test
 * adds pages to a fake window, chooses the visible ones with ShowPanes, posts a dialog and holds
 * the returned entry; deleting that entry withdraws the dialog. User input goes in through the
 * window's bridge, addressed by tab id, and answers are collected in the fixture's Answers. Cards,
 * hosts and the answered state change within the call, while answers and the next dialog in line
 * are checked after RunUntilIdle, so the place of that call in each test matters.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "content/public/browser/render_widget_host_view.h"
#include "content/public/browser/web_contents_observer.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

// Sets just the title and the two button labels. Tests that need items, a link, segments or text
// fill those fields in themselves before posting.
ShellPageDialog Dialog(std::u16string title) {
  ShellPageDialog dialog;
  dialog.title = std::move(title);
  dialog.accept = u"OK";
  dialog.cancel = u"Cancel";
  return dialog;
}

// Collects the answers a family receives.
struct Answers {
  // Binds this object as a raw pointer, so it must outlive any callback that can still run. The
  // name travels with the callback and tells the answers of several dialogs apart.
  ShellPageDialogEntry::AnswerCallback Callback(std::u16string name) {
    return base::BindOnce(
        [](Answers* self, std::u16string name,
           const ShellPageDialogAnswer& answer) {
          self->received.emplace_back(std::move(name), answer);
        },
        this, std::move(name));
  }
  // In order of arrival, each answer under the name given to Callback. Dialogs that were withdrawn
  // or dropped without an answer leave no element, so the size counts real answers.
  std::vector<std::pair<std::u16string, ShellPageDialogAnswer>> received;
};

class ShellPageDialogHostTest : public PageDialogTestBase {
 protected:
  // Uses the title both on the card and as the name of the answer. The caller owns the entry and
  // must keep it for as long as the dialog should stay up; the result is null when the page cannot
  // show dialogs.
  std::unique_ptr<ShellPageDialogEntry> Post(content::WebContents* page,
                                             std::u16string title) {
    return PostPageDialog(page, Dialog(title), answers_.Callback(title));
  }
  // The title of the card the window shows for the page, or "-".
  std::u16string Shown(FakeShellPageDialogWindow* window,
                       content::WebContents* page) {
    // Looks in the given window alone, so a page whose card is in another window also reads as
    // "-".
    const auto* card = CardOf(window, page);
    return card ? card->dialog.title : u"-";
  }

  Answers answers_;
};

TEST_F(ShellPageDialogHostTest, EachVisiblePageShowsItsOldestDialog) {
  content::WebContents* a = AddPage("https://a.example/", window_.get());
  content::WebContents* b = AddPage("https://b.example/", window_.get());
  content::WebContents* c = AddPage("https://c.example/", window_.get());
  window_->ShowPanes(a, b);

  auto first = Post(a, u"a1");
  auto second = Post(a, u"a2");
  auto third = Post(b, u"b1");
  // The third page has a dialog but is in neither pane, so this entry is queued without a card.
  auto fourth = Post(c, u"c1");
  // Both panes of the split show their page's first dialog.
  EXPECT_EQ(Shown(window_.get(), a), u"a1");
  EXPECT_EQ(Shown(window_.get(), b), u"b1");
  EXPECT_EQ(Shown(window_.get(), c), u"-");

  // Answering the first closes it; the scheduled update shows the next.
  ASSERT_TRUE(bridge(window_.get())->PressAccept(TabId(a)));
  // The accepted card is gone already, but its successor comes from a posted update, so for this
  // moment the page has no card even though a2 is waiting.
  EXPECT_EQ(Shown(window_.get(), a), u"-");
  RunUntilIdle();
  EXPECT_EQ(Shown(window_.get(), a), u"a2");
  ASSERT_EQ(answers_.received.size(), 1u);
  EXPECT_EQ(answers_.received[0].first, u"a1");
  EXPECT_TRUE(answers_.received[0].second.accept);

  // The background page's dialog waits until its tab is shown.
  EXPECT_EQ(fourth->host(), nullptr);
  // ShowPanes replaces the whole set of visible pages: c gets its card and both a and b lose
  // theirs in the same call.
  window_->ShowPanes(c);
  EXPECT_EQ(Shown(window_.get(), c), u"c1");
  EXPECT_EQ(Shown(window_.get(), a), u"-");
  EXPECT_EQ(Shown(window_.get(), b), u"-");
  // Without cancel_when_hidden the hidden dialogs come back.
  window_->ShowPanes(a, b);
  EXPECT_EQ(Shown(window_.get(), a), u"a2");
  EXPECT_EQ(Shown(window_.get(), b), u"b1");
  // Still the one answer from a1: hiding a2 and b1 and showing them again counted as neither
  // accept nor cancel.
  EXPECT_EQ(answers_.received.size(), 1u);

  // Withdrawing a shown dialog closes it and shows nothing else.
  third.reset();
  // Lets any scheduled update run before the check, so a card that wrongly came back for b would
  // be seen.
  RunUntilIdle();
  EXPECT_EQ(Shown(window_.get(), b), u"-");
}

TEST_F(ShellPageDialogHostTest, CancelWhenHiddenAnswersDefaultCancel) {
  content::WebContents* a = AddPage("https://a.example/", window_.get());
  content::WebContents* b = AddPage("https://b.example/", window_.get());
  window_->ShowPanes(a);
  auto entry = Post(a, u"leave?");
  // Set after the card is up, so the flag has to be read when the page is hidden and not when the
  // dialog is posted.
  entry->cancel_when_hidden = true;

  window_->ShowPanes(b);
  // The card closes with the pane change itself; the loop is run before the answer is looked for.
  EXPECT_EQ(Shown(window_.get(), a), u"-");
  RunUntilIdle();
  ASSERT_EQ(answers_.received.size(), 1u);
  // A reference into the received vector, valid here because no further answer is added while it
  // is in use.
  const ShellPageDialogAnswer& answer = answers_.received[0].second;
  EXPECT_FALSE(answer.accept);
  EXPECT_FALSE(answer.escaped);
  // -1 stands for no selected item. Together with accept and escaped both false, this is what the
  // family gets when a dialog is cancelled by hiding and not by a key or button.
  EXPECT_EQ(answer.selected, -1);
  // Answered: never shown again.
  window_->ShowPanes(a);
  EXPECT_EQ(Shown(window_.get(), a), u"-");
}

// A guarded entry drops an accept that comes less than 500 ms after the card was shown. The table
// tests both sides of the limit: 499 ms is dropped and 500 ms is taken. Cancel is not guarded, so
// it counts at 100 ms, and without the guard an accept counts at 0 ms.
TEST_F(ShellPageDialogHostTest, AcceptGuardIgnoresEarlyAccepts) {
  struct Case {
    bool guard;
    bool accept;
    int after_ms;
    bool taken;
  } cases[] = {
      {true, true, 200, false}, {true, true, 499, false},
      {true, true, 500, true},  {true, true, 600, true},
      {true, false, 100, true}, {false, true, 0, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.guard << " " << test.accept << " " << test.after_ms);
    content::WebContents* page = AddPage("https://a.example/", window_.get());
    window_->ShowPanes(page);
    // The collector is shared by all cases, so answers taken in earlier rounds would otherwise
    // spoil the count below.
    answers_.received.clear();
    auto entry = Post(page, u"open?");
    entry->accept_guard = test.guard;
    // Moves the test clock and not real time, which makes the 499 and 500 ms cases exact.
    task_environment_.FastForwardBy(base::Milliseconds(test.after_ms));
    if (test.accept) {
      bridge(window_.get())->PressAccept(TabId(page));
    } else {
      bridge(window_.get())->PressCancel(TabId(page));
    }
    RunUntilIdle();
    EXPECT_EQ(answers_.received.size(), test.taken ? 1u : 0u);
    EXPECT_EQ(entry->answered(), test.taken);
    // A dropped accept must leave everything as it was: no answer, an unanswered entry and the
    // card still up, so that the user can press again.
    EXPECT_EQ(CardOf(window_.get(), page) != nullptr, !test.taken);
    entry.reset();
    DestroyPage(page);
  }
}

// A dialog belongs to its page and not to the window that first showed it. After the move, the new
// window's host owns the entry and the old one must leave it alone.
TEST_F(ShellPageDialogHostTest, DialogMovesWithItsTabToAnotherWindow) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  window_->ShowPanes(page);
  auto entry = Post(page, u"moving");
  const base::TimeTicks first_shown = entry->shown_at();
  ASSERT_NE(CardOf(window_.get(), page), nullptr);

  // Without this step both windows would show the card at the same clock time, and the check that
  // shown_at grew could not hold.
  task_environment_.FastForwardBy(base::Seconds(1));
  windows_.MoveTab(page, other_window_.get());
  other_window_->ShowPanes(page);
  // The old window had no ShowPanes call after the move, yet its card is gone, so the move must
  // not leave the same dialog up in two windows.
  EXPECT_EQ(CardOf(window_.get(), page), nullptr);
  ASSERT_NE(CardOf(other_window_.get(), page), nullptr);
  EXPECT_EQ(entry->host(), other_window_->GetPageDialogHost());
  EXPECT_GT(entry->shown_at(), first_shown);

  // The old window's refresh neither closes nor cancels it.
  entry->cancel_when_hidden = true;
  // Empties the old window with cancel_when_hidden set. If its refresh still counted the moved
  // entry as its own, it would close the card and send a cancel, which the next checks would
  // catch.
  window_->ShowPanes(nullptr);
  RunUntilIdle();
  EXPECT_NE(CardOf(other_window_.get(), page), nullptr);
  EXPECT_TRUE(answers_.received.empty());

  // Answers reach it through the new window only.
  bridge(window_.get())->PressAccept(TabId(page));
  // The tab id is the same in both windows, so the id alone is not enough: the entry must also be
  // hosted by the window that the press came through.
  EXPECT_FALSE(entry->answered());
  bridge(other_window_.get())->PressAccept(TabId(page));
  // No loop run is needed here, since answered() turns true during the press.
  EXPECT_TRUE(entry->answered());
}

// The starting bounds have a height of 600 but a width of 0, which makes the rectangle empty, so
// there is no area to put a card on.
TEST_F(ShellPageDialogHostTest, CardFollowsThePageBounds) {
  content::WebContents* page =
      AddPage("https://a.example/", window_.get(), gfx::Rect(0, 0, 0, 600));
  window_->ShowPanes(page);
  auto entry = Post(page, u"d");
  // A page without a size leaves the entry unshown.
  EXPECT_EQ(entry->host(), nullptr);

  SetBounds(page, gfx::Rect(10, 20, 500, 400));
  // Showing the same page again is what makes the host read the new bounds; from here on the page
  // has a size and the waiting entry gets its card.
  window_->ShowPanes(page);
  ASSERT_NE(CardOf(window_.get(), page), nullptr);
  EXPECT_EQ(CardOf(window_.get(), page)->page, gfx::Rect(10, 20, 500, 400));
  // While the card is up the page beneath takes no input. Each way of ending the card has to lift
  // this again, or the page would stay dead to the user.
  EXPECT_TRUE(page->ShouldIgnoreInputEvents());

  bridge(window_.get())->clear_calls();
  window_->ShowPanes(page);
  // A refresh with unchanged bounds must not reach the bridge at all, so repeated layouts cost
  // nothing and do not disturb the card.
  EXPECT_TRUE(bridge(window_.get())->calls().empty());
  SetBounds(page, gfx::Rect(30, 20, 500, 400));
  window_->ShowPanes(page);
  // Only x changed, from 10 to 30, and the exact list shows a single move: the card is neither
  // closed and shown again nor otherwise updated, which would risk losing its state.
  EXPECT_EQ(bridge(window_.get())->calls(),
            std::vector<std::string>{"Move " + std::to_string(TabId(page))});
  EXPECT_EQ(entry->page_rect(), gfx::Rect(30, 20, 500, 400));

  entry.reset();
  EXPECT_FALSE(page->ShouldIgnoreInputEvents());
}

TEST_F(ShellPageDialogHostTest, KeyboardGoesToTheCardAndBackToThePage) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  window_->set_may_take_keys(true);
  window_->SetActive(false);
  window_->ShowPanes(page);
  auto entry = Post(page, u"keys");
  // In the background the card waits for the window to become active.
  EXPECT_TRUE(entry->keyboard_pending());
  EXPECT_FALSE(CardOf(window_.get(), page)->has_keyboard);
  window_->SetActive(true);
  EXPECT_FALSE(entry->keyboard_pending());
  EXPECT_TRUE(CardOf(window_.get(), page)->has_keyboard);

  // Closing a card that had the keys hands them to the still visible page.
  EXPECT_FALSE(page->GetRenderWidgetHostView()->HasFocus());
  bridge(window_.get())->PressAccept(TabId(page));
  EXPECT_TRUE(page->GetRenderWidgetHostView()->HasFocus());
}

// A card wants the keys if its page had focus or the window says it may take them. In an active
// window it takes them at once, in an inactive one the wish stays pending, and with neither reason
// nothing happens. For example, inactive with page focus gives takes_now false and pending true.
TEST_F(ShellPageDialogHostTest, PageWithFocusTakesKeysInActiveWindow) {
  struct Case {
    bool active;
    bool page_focus;
    bool may_take_keys;
    bool takes_now;
    bool pending;
  } cases[] = {
      {true, true, false, true, false},    {true, false, true, true, false},
      {true, false, false, false, false},  {false, true, false, false, true},
      {false, false, false, false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.active << test.page_focus << test.may_take_keys);
    content::WebContents* page = AddPage("https://a.example/", window_.get());
    if (test.page_focus) {
      // Focus is given before posting because the choice is made when the card is shown. Each case
      // uses a new page, so focus from an earlier case does not carry over.
      page->Focus();
    }
    // Both settings stay on the shared window from case to case, so each round sets them again.
    window_->set_may_take_keys(test.may_take_keys);
    window_->SetActive(test.active);
    window_->ShowPanes(page);
    auto entry = Post(page, u"k");
    EXPECT_EQ(CardOf(window_.get(), page)->has_keyboard, test.takes_now);
    EXPECT_EQ(entry->keyboard_pending(), test.pending);
    entry.reset();
    DestroyPage(page);
  }
}

TEST_F(ShellPageDialogHostTest, NoFocusHandBackForADestroyedOrHiddenPage) {
  content::WebContents* a = AddPage("https://a.example/", window_.get());
  content::WebContents* b = AddPage("https://b.example/", window_.get());
  window_->ShowPanes(a);
  auto entry = Post(a, u"x");
  // Neither reason for taking the keys holds yet: the page was not focused and the window has not
  // been told that cards may take them.
  ASSERT_TRUE(CardOf(window_.get(), a)->has_keyboard == false);
  window_->set_may_take_keys(true);
  // Hiding and showing the page makes the keyboard choice again, now with may_take_keys set. The
  // card must own the keys before the page dies, or there would be no hand-back to suppress.
  window_->ShowPanes(b);
  window_->ShowPanes(a);
  ASSERT_TRUE(CardOf(window_.get(), a)->has_keyboard);

  // The family deletes its entry while the page is being destroyed.
  struct Withdraw : content::WebContentsObserver {
    Withdraw(content::WebContents* page,
             std::unique_ptr<ShellPageDialogEntry>* entry)
        : content::WebContentsObserver(page), entry(entry) {}
    void WebContentsDestroyed() override {
      focus_before = web_contents()->GetRenderWidgetHostView()->HasFocus();
      // Deletes the entry from inside the page's own destruction, while its card still has the
      // keys. The normal path would now focus the page, which must not happen to a page that is
      // going away.
      entry->reset();
      focus_after = web_contents()->GetRenderWidgetHostView()->HasFocus();
    }
    // Points at the test's own pointer and does not own it, so the test can see afterwards that
    // the entry was deleted.
    std::unique_ptr<ShellPageDialogEntry>* entry;
    bool focus_before = true;
    // Starts as true so that the check for false passes only if WebContentsDestroyed has run and
    // found the page without focus.
    bool focus_after = true;
  } withdraw(a, &entry);
  DestroyPage(a);
  EXPECT_EQ(entry, nullptr);
  EXPECT_FALSE(withdraw.focus_after);
  // Runs whatever is still queued now that both the page and its entry are gone, so a task that
  // kept a pointer to either would show up here.
  RunUntilIdle();
}

// Once a press is accepted the answer is owed to the family, so it must not depend on the entry
// still being alive when the loop runs.
TEST_F(ShellPageDialogHostTest, AnswerArrivesAfterTheEntryIsDeleted) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  window_->ShowPanes(page);
  auto entry = Post(page, u"gone");
  bridge(window_.get())->TypeText(TabId(page), u"never typed");
  ASSERT_TRUE(bridge(window_.get())->PressEscape(TabId(page)));
  // Deleting an unanswered entry would withdraw it without an answer; this one was answered by
  // Escape just before, so its answer still arrives.
  entry.reset();
  RunUntilIdle();
  ASSERT_EQ(answers_.received.size(), 1u);
  EXPECT_TRUE(answers_.received[0].second.escaped);
}

TEST_F(ShellPageDialogHostTest, FamilyMayDeleteItsEntryInsideTheAnswer) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  window_->ShowPanes(page);
  // Declared ahead of the post because the callback binds its address; it is filled in by the
  // assignment below, before any answer can run.
  std::unique_ptr<ShellPageDialogEntry> entry;
  bool answered = false;
  entry = PostPageDialog(page, Dialog(u"self"),
                         base::BindOnce(
                             [](std::unique_ptr<ShellPageDialogEntry>* entry,
                                bool* answered, const ShellPageDialogAnswer&) {
                               // The entry dies while its own answer is being delivered, so the
                               // code that runs the callback must not touch the entry afterwards.
                               // The write that follows shows that the callback still finished.
                               entry->reset();
                               *answered = true;
                             },
                             &entry, &answered));
  auto next = Post(page, u"next");
  bridge(window_.get())->PressCancel(TabId(page));
  RunUntilIdle();
  EXPECT_TRUE(answered);
  EXPECT_EQ(entry, nullptr);
  // The queue has to move on even though the answered entry vanished in the middle of its
  // callback.
  EXPECT_EQ(Shown(window_.get(), page), u"next");
}

TEST_F(ShellPageDialogHostTest, EventsForOtherTabsOrAnsweredEntriesDrop) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  window_->ShowPanes(page);
  ShellPageDialog dialog = Dialog(u"list");
  dialog.items.resize(3);
  dialog.items_selectable = true;
  dialog.link = u"help";
  dialog.segments = {u"one", u"two"};
  std::vector<std::string> events;
  // Passes a copy of the dialog, so later changes to selected and segment are read from the entry
  // and not from the local variable.
  auto entry = PostPageDialog(page, dialog, answers_.Callback(u"list"));
  entry->selection_callback = base::BindRepeating(
      [](std::vector<std::string>* events, int i) {
        events->push_back("select " + std::to_string(i));
      },
      &events);
  entry->link_callback = base::BindRepeating(
      [](std::vector<std::string>* events, int i) {
        events->push_back("link " + std::to_string(i));
      },
      &events);
  entry->segment_callback = base::BindRepeating(
      [](std::vector<std::string>* events, int i) {
        events->push_back("segment " + std::to_string(i));
      },
      &events);
  // Used to send events straight to the host with tab ids and timings of the test's choosing.
  ShellPageDialogHost* host = window_->GetPageDialogHost();
  const int tab = TabId(page);

  // Selection runs at once; link and segment are posted.
  bridge(window_.get())->Select(tab, 2);
  EXPECT_EQ(entry->dialog().selected, 2);
  bridge(window_.get())->PressLink(tab);
  bridge(window_.get())->PickSegment(tab, 1);
  EXPECT_EQ(entry->dialog().segment, 1);
  // The link and segment presses have been taken, and the segment is already stored, but their
  // callbacks wait for the loop. A family that reads the entry can therefore see the new segment
  // before its callback runs.
  EXPECT_EQ(events, std::vector<std::string>{"select 2"});
  RunUntilIdle();
  // The link callback receives the selected item, here 2 from the Select call, and the segment
  // callback the index picked, here 1.
  EXPECT_EQ(events,
            (std::vector<std::string>{"select 2", "link 2", "segment 1"}));

  // Unknown tab ids are dropped.
  host->OnPageDialogSelection(tab + 100, 0);
  // Even a full answer is ignored when its tab id matches no card, so the entry stays open.
  host->OnPageDialogAnswer(tab + 100, ShellPageDialogAnswer());
  EXPECT_FALSE(entry->answered());

  // A link posted just before the answer never runs.
  events.clear();
  bridge(window_.get())->PressLink(tab);
  bridge(window_.get())->PressAccept(tab);
  // Comes after the accept, so it must change nothing: no "select 0" is recorded and the answer
  // below still carries item 2.
  host->OnPageDialogSelection(tab, 0);
  RunUntilIdle();
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(answers_.received.size(), 1u);
  EXPECT_EQ(answers_.received[0].second.selected, 2);
}

// An update takes effect in any state short of answered: while the entry waits for its page, where
// the card later starts from the new values, and while it is shown, where the card changes at
// once. The title of an update is not taken over.
TEST_F(ShellPageDialogHostTest, UpdateDialogRefreshesOnlyUnanswered) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  content::WebContents* other = AddPage("https://b.example/", window_.get());
  window_->ShowPanes(other);
  auto entry = Post(page, u"u");
  ShellPageDialog update;
  update.items_status = u"Searching";
  update.title = u"ignored";
  entry->UpdateDialog(std::move(update));
  EXPECT_EQ(entry->dialog().items_status, u"Searching");
  EXPECT_EQ(entry->dialog().title, u"u");
  window_->ShowPanes(page);
  EXPECT_EQ(CardOf(window_.get(), page)->dialog.items_status, u"Searching");

  ShellPageDialog shown_update;
  shown_update.items_status = u"Found";
  entry->UpdateDialog(std::move(shown_update));
  EXPECT_EQ(CardOf(window_.get(), page)->dialog.items_status, u"Found");

  // Answers through the entry itself and not through a button; from here on updates are dropped,
  // so the status stays at "Found".
  entry->Answer(ShellPageDialogAnswer());
  ShellPageDialog late;
  late.items_status = u"late";
  entry->UpdateDialog(std::move(late));
  EXPECT_EQ(entry->dialog().items_status, u"Found");
}

TEST_F(ShellPageDialogHostTest, GetTextReadsTheCardWhileShown) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  ShellPageDialog dialog = Dialog(u"prompt");
  dialog.has_text = true;
  dialog.text = u"default";
  auto entry = PostPageDialog(page, dialog, answers_.Callback(u"p"));
  // With no card there is nothing typed to read, so the dialog's starting text is returned, and 0
  // stands for having no window.
  EXPECT_EQ(entry->GetText(), u"default");
  EXPECT_EQ(entry->GetWindowNumber(), 0);
  window_->ShowPanes(page);
  bridge(window_.get())->TypeText(TabId(page), u"typed");
  // The typed text lives in the card, so GetText has to ask the card and not the stored dialog,
  // which still began as "default".
  EXPECT_EQ(entry->GetText(), u"typed");
  EXPECT_NE(entry->GetWindowNumber(), 0);
}

// Losing the host is not an answer: the entry lives on without a host, the page takes input again
// and the family hears nothing. The entry must also be deletable afterwards, when there is no host
// left to tell.
TEST_F(ShellPageDialogHostTest, ClosingTheWindowForgetsCardsUnanswered) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  window_->ShowPanes(page);
  auto entry = Post(page, u"w");
  ASSERT_NE(entry->host(), nullptr);
  window_->DestroyHost();
  EXPECT_EQ(entry->host(), nullptr);
  EXPECT_FALSE(page->ShouldIgnoreInputEvents());
  entry.reset();
  RunUntilIdle();
  EXPECT_TRUE(answers_.received.empty());
}

// Each page fails for a different reason: its tab was removed, it has no shell window, or its
// window has no dialog host. Posting then returns null and the answer callback is dropped unrun,
// so callers have to test the returned entry.
TEST_F(ShellPageDialogHostTest, PagesThatCannotShowDialogsGetNone) {
  content::WebContents* no_tab = AddPage("https://a.example/", nullptr);
  windows_.RemoveTab(no_tab);
  content::WebContents* plain = AddPage("https://b.example/", nullptr);
  FakeShellPageDialogWindow hostless(/*with_host=*/false);
  content::WebContents* no_host = AddPage("https://c.example/", &hostless);
  for (content::WebContents* page : {no_tab, plain, no_host}) {
    EXPECT_FALSE(CanShowPageDialog(page));
    EXPECT_EQ(Post(page, u"none"), nullptr);
  }
  EXPECT_FALSE(CanShowPageDialog(nullptr));

  content::WebContents* shell = AddPage("https://d.example/", window_.get());
  EXPECT_TRUE(CanShowPageDialog(shell));
  base::test::ScopedFeatureList features;
  // The same page passed a moment ago, so the feature has to be read on each call and not
  // remembered.
  features.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_FALSE(CanShowPageDialog(shell));
  EXPECT_EQ(Post(shell, u"off"), nullptr);
  RunUntilIdle();
  EXPECT_TRUE(answers_.received.empty());
}

// Hosting and drawing are separate: the bridge cannot put up a card without a parent, but the
// entry still gets its host, so a host on the entry does not prove that a card is visible.
TEST_F(ShellPageDialogHostTest, BridgeWithoutParentShowsNothing) {
  content::WebContents* page = AddPage("https://a.example/", window_.get());
  window_->ShowPanes(page);
  bridge(window_.get())->LoseParent();
  auto entry = Post(page, u"nowhere");
  EXPECT_EQ(CardOf(window_.get(), page), nullptr);
  // The host still counts it as shown.
  EXPECT_EQ(entry->host(), window_->GetPageDialogHost());
}

TEST_F(ShellPageDialogHostTest, OriginTextAndIcon) {
  struct Case {
    const char* url;
    std::u16string origin;
    std::u16string letter;
  } cases[] = {
      {"chrome://settings/", u"halvex://settings", u"S"},
      {"https://www.example.com/a", u"www.example.com", u"E"},
      {"http://example.com:8080/", u"http://example.com:8080", u"E"},
      {"https://example.com:444/", u"example.com:444", u"E"},
      {"data:text/html,hi", u"This page", u""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.url);
    content::WebContents* page = AddPage(test.url, window_.get());
    EXPECT_EQ(PageDialogOriginText(page), test.origin);
    ShellPageDialog dialog;
    SetPageDialogIcon(page, &dialog);
    EXPECT_EQ(dialog.icon_letter, test.letter);
    EXPECT_TRUE(dialog.icon.IsEmpty());
  }
  content::WebContents* page = AddPage("https://icon.example/", window_.get());
  // One pixel, so the four bytes are exactly its RGBA values.
  gfx::Image icon =
      gfx::Image::CreateFromRGBA(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
  // The driver must exist before FromWebContents can return it; the pages in the loop above had
  // none set up here, and their icons were empty.
  favicon::ContentFaviconDriver::CreateForWebContents(page);
  favicon::ContentFaviconDriver::FromWebContents(page)->SetFavicon(icon);
  ShellPageDialogItem item;
  SetPageDialogItemIcon(page, &item);
  EXPECT_TRUE(item.icon.SharesRepresentationWith(icon));
  // The letter and colour are filled in even when a favicon is found, so they are not a sign that
  // the icon is missing.
  EXPECT_EQ(item.icon_letter, u"I");
  EXPECT_EQ(item.icon_color,
            GetIconColor(u"icon.example", u"https://icon.example/"));
}

// The replacement holds the placeholder itself. Each of the two original marks is replaced once
// and the inserted text is skipped, so the new "{name}" stays as it is; reading it again would
// expand it without end. This also keeps text taken from a page from being treated as a mark.
TEST(ShellPageDialogPlaceholderTest, ReplacesOnceWithoutRereading) {
  EXPECT_EQ(ReplacePageDialogPlaceholder(u"{name} wants {name}", u"{name}",
                                         u"{name}{idp}"),
            u"{name}{idp} wants {name}{idp}");
  EXPECT_EQ(ReplacePageDialogPlaceholder(u"no marks", u"{name}", u"x"),
            u"no marks");
}

}  // namespace
}  // namespace halvex
