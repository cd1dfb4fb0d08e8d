/*
 * Drives a shell window's context menus, Delete key and confirmation questions against a fake
 * sidebar, and checks what was asked, what ran and what was left alone. Tests build rows by hand,
 * hand them to the window inside a menu target, then play the user by calling OnMenuClosed with
 * the question's id. Effects are read from two logs, the library and the tab strip. The log
 * helpers report everything since the last Clear(), so a test clears before the step it measures.
 * The last tests cover where tab-modal dialogs are placed and how their observers are told.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/web_modal/web_contents_modal_dialog_host.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_favorites_tree.h"
#include "halvex/browser/window/shell_modal_dialog_host.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_sidebar_menu.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/events/event_constants.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Entries = std::vector<std::string>;

// Each name gets a host of its own, so pages made from different names never share a URL.
GURL Page(const std::string& name) {
  return GURL("https://" + name + ".test/");
}

// Starts each test with two spaces of the same profile, Work and Home, and one browser in Work.
// Moving between these two never counts as a change of profile; tests that need one create a
// further space.
class ShellWindowMenusTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    home_ = library().CreateSpace(u"Home", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
    // The fake sidebar must report questions as shown, or the window drops the pending answer and
    // OnMenuClosed has nothing to run.
    bridges_.sidebar->set_confirmation_shown(true);
  }

  // A devices layer observes the device tabs, which hold on to the library:
  // the windows and the device tabs go before the library does.
  void TearDown() override {
    // Only a test that created device tabs needs this order; the others go straight to the base
    // class.
    if (device_tabs_) {
      for (const std::unique_ptr<ShellWindow>& window : windows_) {
        // Relies on CloseAlone taking the browser out of this list; otherwise the loop would not
        // end.
        while (!window->browser_windows().empty()) {
          CloseAlone(window->browser_windows().back());
        }
      }
      windows_.clear();
      RunUntilIdle();
      device_tabs_.reset();
    }
    ShellWindowTestBase::TearDown();
  }

  // A tab of the Work space and its row.
  ShellRow OpenTab(const std::string& name) {
    // The row carries the real id of a live tab, which is what the window checks. Closing the tab
    // later does not change the row, so tests can use it as a stale one.
    content::WebContents* page = AddTab(adapter_, Page(name), work_);
    ShellRow row;
    row.kind = 1;
    row.tab_id = ShellWindow::TabIdOf(page);
    row.title = base::UTF8ToUTF16(name);
    row.url = base::UTF8ToUTF16(Page(name).spec());
    return row;
  }

  // Gives a closed favorite: the row has a real library id but no tab. Tests that want an open one
  // set `tab_id` themselves.
  ShellRow AddFavorite(const std::string& name,
                       const std::string& parent = std::string()) {
    ShellRow row;
    row.kind = 0;
    row.title = base::UTF8ToUTF16(name);
    row.entry_id = library().AddEntry(work_, row.title, Page(name), parent, -1);
    row.url = base::UTF8ToUTF16(Page(name).spec());
    return row;
  }

  // The row never gets children, even when favorites are added to the folder later. Counts and
  // questions about it must therefore come from the library or the window's own rows.
  ShellRow AddFolder(const std::string& name) {
    ShellRow row;
    row.kind = 2;
    row.title = base::UTF8ToUTF16(name);
    row.entry_id = library().AddFolder(work_, row.title, "", -1);
    return row;
  }

  static ShellMenuTarget RowTarget(const ShellRow& row) {
    ShellMenuTarget target;
    target.kind = kMenuTargetRow;
    target.row = row;
    return target;
  }

  // `rows` must not be empty, since the first one is also put into `row`.
  static ShellMenuTarget Selection(const std::vector<ShellRow>& rows) {
    ShellMenuTarget target;
    target.kind = kMenuTargetSelection;
    target.row = rows.front();
    target.rows = rows;
    return target;
  }

  static ShellMenuTarget SpaceTarget(const std::string& id) {
    ShellMenuTarget target;
    target.kind = kMenuTargetSpace;
    target.id = id;
    return target;
  }

  // The operations the answers reached, in order.
  Entries Acted() {
    // Only these three operations are looked for in the log. Others, such as removing a favorite,
    // have to be checked by their effect on the library or the tabs.
    Entries acted;
    for (const std::string& entry : stub_log_.entries()) {
      for (const char* name :
           {"CloseRows(", "MoveRowsToSpace(", "RunPlainMenuCommand("}) {
        if (entry.starts_with(name)) {
          acted.push_back(entry);
        }
      }
    }
    return acted;
  }

  // The favorites tied to the tabs from `index` on, in strip order, the
  // active tab's marked "*" when `mark_active`.
  Entries OpenedFavorites(int index, bool mark_active = true) {
    TabStripModel* tabs = adapter_->browser()->tab_strip_model();
    Entries opened;
    for (int i = index; i < tabs->count(); ++i) {
      // A tab tied to no favorite is reported as "none" instead of being skipped, so an unexpected
      // tab makes the comparison fail.
      std::string entry =
          GetTabEntryId(tabs->GetWebContentsAt(i)).value_or("none");
      opened.push_back(mark_active && i == tabs->active_index() ? entry + "*"
                                                                : entry);
    }
    return opened;
  }
  // Closes from the end so that the tabs before `index` keep their places. Closing goes through
  // the strip, as if the tabs had been closed outside any menu.
  void CloseTabsFrom(int index) {
    TabStripModel* tabs = adapter_->browser()->tab_strip_model();
    while (tabs->count() > index) {
      tabs->CloseWebContentsAt(tabs->count() - 1, TabStripModel::CLOSE_NONE);
    }
  }
  // Whether the row's tab is still open.
  static bool IsOpen(const ShellRow& row) {
    // Handles stop resolving once their tab is destroyed, so this works on a row copied long
    // before.
    return tabs::TabHandle(row.tab_id).Get() != nullptr;
  }
  // The space the row's tab is in; empty when it is closed.
  static std::string SpaceOfTab(const ShellRow& row) {
    // An open tab that has no space id gives an empty string as well, so compare with an expected
    // id and not with empty.
    const tabs::TabInterface* tab = tabs::TabHandle(row.tab_id).Get();
    return tab ? GetTabSpaceId(tab->GetContents()).value_or("") : "";
  }

  // The titles of the questions shown, in order.
  Entries Asked() { return log_.Matching("sidebar.ShowConfirmation"); }

  void Clear() {
    stub_log_.Clear();
    log_.Clear();
  }

  // Holds the last question the fake sidebar was given, even one it was set to refuse. An older
  // question can still be here, so check Asked() when it matters that nothing new was asked.
  const ShellSidebarConfirmation& Shown() {
    return bridges_.sidebar->last_confirmation();
  }

  // Fixes the language so that the tests can compare whole titles; the Chinese test switches it
  // for itself.
  test::ScopedUiLocale ui_locale_{"en-US"};
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::string work_;
  std::string home_;
  // Neither this nor `window_` owns anything. `windows_` owns the window, so `window_` must not be
  // used after that list is cleared, although it outlives the closing of its browser.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

// An id is good for one answer. Declining question 1 uses it up, so accepting it afterwards does
// nothing, and neither does accepting question 2 a second time.
TEST_F(ShellWindowMenusTest, AnswersRunOnlyOnAcceptAndOnlyOnce) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  Clear();
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Asked(), Entries{"sidebar.ShowConfirmation(1, Close 2 Tabs?)"});
  EXPECT_TRUE(IsOpen(a) && IsOpen(b));
  window_->OnMenuClosed(1, /*accepted=*/false);
  window_->OnMenuClosed(1, /*accepted=*/true);
  EXPECT_TRUE(IsOpen(a) && IsOpen(b));

  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Shown().id, 2);
  // An id that was never given out must not run the pending answer or use it up; the accept of
  // question 2 right after this still works.
  window_->OnMenuClosed(7, /*accepted=*/true);
  EXPECT_TRUE(IsOpen(a) && IsOpen(b));
  window_->OnMenuClosed(2, /*accepted=*/true);
  const int left = adapter_->browser()->tab_strip_model()->count();
  window_->OnMenuClosed(2, /*accepted=*/true);
  EXPECT_FALSE(IsOpen(a) || IsOpen(b));
  EXPECT_EQ(left, adapter_->browser()->tab_strip_model()->count());
}

// A question the sidebar refuses still takes an id, but its answer is thrown away. Otherwise a
// late OnMenuClosed with that id would close tabs the user was never asked about.
TEST_F(ShellWindowMenusTest, AQuestionThatCannotShowForgetsItsAnswer) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  bridges_.sidebar->set_confirmation_shown(false);
  Clear();
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  ASSERT_EQ(Shown().id, 1);
  window_->OnMenuClosed(1, /*accepted=*/true);
  EXPECT_TRUE(Acted().empty());

  // The next question takes the next id; the lost one stays lost.
  bridges_.sidebar->set_confirmation_shown(true);
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Shown().id, 2);
  // Question 2 is waiting at this point, so this also shows that the lost id does not reach a
  // newer answer.
  window_->OnMenuClosed(1, /*accepted=*/true);
  EXPECT_TRUE(Acted().empty());
}

// The cases share one set of rows and run in order. Removed favorites are used by one case each,
// and the cases that close `tab` and `split` come last because earlier ones need both open.
TEST_F(ShellWindowMenusTest, CommandsAskOrActAtOnce) {
  const ShellRow docs = AddFavorite("docs");
  const ShellRow mail = AddFavorite("mail");
  const ShellRow empty = AddFolder("empty");
  const ShellRow work = AddFolder("work");
  AddFavorite("inside", work.entry_id);
  const ShellRow old = AddFavorite("old");
  const ShellRow news = AddFavorite("news");
  const ShellRow blog = AddFavorite("blog");
  const ShellRow tab = OpenTab("a");
  // The split exists only in this row, which names a second live tab as its partner. That is
  // enough for the window to count the row as two tabs.
  ShellRow split = OpenTab("b");
  split.split_tab_id = OpenTab("c").tab_id;
  // The two extra spaces cover both sides of the profile check: this one names a different profile
  // from the browser's, while the next names none and so accepts any tab.
  const std::string other_profile =
      library().CreateSpace(u"Other", "Profile 1", "", "");
  const std::string free_space = library().CreateSpace(u"Free", "", "", "");

  struct Case {
    const char* name;
    ShellMenuTarget target;
    std::string command;
    std::string value;
    // The question's title, or empty when nothing is asked.
    std::string asked;
    // What runs at once, or after the question is accepted.
    Entries acted;
    // The favorites and folders removed then.
    Entries removed = {};
    // Checks the effect of an operation that ran.
    std::function<void()> check = {};
  } cases[] = {
      {"removing one favorite",
       RowTarget(old),
       "row.unfavorite",
       "",
       "",
       {},
       {old.entry_id}},
      {"deleting an empty folder",
       RowTarget(empty),
       "folder.delete",
       "",
       "",
       {},
       {empty.entry_id}},
      {"deleting a folder with a favorite",
       RowTarget(work),
       "folder.delete",
       "",
       "Delete Folder “work”?",
       {},
       {work.entry_id}},
      {"removing two favorites",
       Selection({news, tab, blog}),
       "rows.unfavorite",
       "",
       "Remove 2 Items from Favorites?",
       {},
       {news.entry_id, blog.entry_id}},
      {"removing a selection of tabs only",
       Selection({tab, split}),
       "rows.unfavorite",
       "",
       "",
       {}},
      {"moving a tab into the same profile",
       RowTarget(tab),
       "row.move_to_space",
       home_,
       "",
       {},
       {},
       [&] { EXPECT_EQ(home_, SpaceOfTab(tab)); }},
      {"moving into a space of any profile",
       Selection({tab, split}),
       "rows.move_to_space",
       free_space,
       "",
       {},
       {},
       // Without profiles no browser opens for the space: nothing moves.
       [&] {
         EXPECT_FALSE(window_->FindBrowserForSpace(free_space));
         EXPECT_EQ(work_, SpaceOfTab(tab));
         EXPECT_EQ(work_, SpaceOfTab(split));
       }},
      {"moving favorites only into another profile",
       RowTarget(docs),
       "row.move_to_space",
       other_profile,
       "",
       {},
       {},
       [&] {
         // Favorites have no page to reopen, so they change profile without a question.
         EXPECT_EQ(other_profile, FindSpaceOfNode(library(), docs.entry_id));
       }},
      {"moving tabs into another profile",
       Selection({tab, split, docs}),
       "rows.move_to_space",
       other_profile,
       "2 Tabs Will Reopen in “Other”",
       {},
       {},
       // No browser of the other profile can open here: nothing moves.
       [&] {
         // The favorite in the selection stays where it was along with the tabs, so the accepted
         // move was not carried out in part.
         EXPECT_TRUE(IsOpen(tab) && IsOpen(split));
         EXPECT_EQ(work_, FindSpaceOfNode(library(), docs.entry_id));
       }},
      {"moving into a space that does not exist",
       RowTarget(tab),
       "row.move_to_space",
       "sp_missing",
       "",
       {}},
      {"a command that asks nothing",
       RowTarget(tab),
       "row.reload",
       "",
       "",
       {"RunPlainMenuCommand(0, row.reload, )"}},
      {"closing one tab",
       Selection({tab, docs}),
       "rows.close",
       "",
       "",
       {},
       {},
       [&] { EXPECT_FALSE(IsOpen(tab)); }},
      {"closing a split row counts both tabs",
       Selection({split}),
       "rows.close",
       "",
       "Close 2 Tabs?",
       {},
       {},
       [&] {
         EXPECT_FALSE(IsOpen(split));
         EXPECT_FALSE(tabs::TabHandle(split.split_tab_id).Get());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    // Makes sure the nodes exist beforehand, so that finding them gone later proves this command
    // removed them.
    for (const std::string& id : c.removed) {
      ASSERT_NE(nullptr, library().FindNode(id));
    }
    window_->RunMenuCommand(c.target, c.command, c.value);
    if (c.asked.empty()) {
      EXPECT_TRUE(Asked().empty());
    } else {
      // Exactly one question must appear, and while it waits nothing may have run or been removed
      // yet.
      ASSERT_EQ(Asked().size(), 1u);
      EXPECT_EQ(base::UTF16ToUTF8(Shown().title), c.asked);
      EXPECT_TRUE(Acted().empty());
      for (const std::string& id : c.removed) {
        EXPECT_NE(nullptr, library().FindNode(id));
      }
      window_->OnMenuClosed(Shown().id, /*accepted=*/true);
    }
    // Work the command has posted must finish before its effects are compared.
    RunUntilIdle();
    EXPECT_EQ(Acted(), c.acted);
    for (const std::string& id : c.removed) {
      EXPECT_EQ(nullptr, library().FindNode(id));
    }
    if (c.check) {
      c.check();
    }
    // The next case starts from the same rows.
    for (const ShellRow& row : {tab, split}) {
      // Closed tabs are passed over. Open ones go back to Work, because a case may have moved them
      // to another space.
      if (IsOpen(row)) {
        SetTabSpaceId(tabs::TabHandle(row.tab_id).Get()->GetContents(), work_);
      }
    }
    // `docs` is moved again and again by the cases, and later ones expect it in Work.
    if (FindSpaceOfNode(library(), docs.entry_id) != work_) {
      library().MoveNodeToSpace(docs.entry_id, work_);
    }
    // Any case in which `tab` is still open and in Work would do; this one changes neither. The
    // question is declined, so the following cases are not affected.
    if (c.command == "row.reload") {
      // The move question names the other space's profile.
      Clear();
      window_->RunMenuCommand(RowTarget(tab), "row.move_to_space",
                              other_profile);
      EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "“a” Will Reopen in “Other”");
      EXPECT_NE(Shown().message.find(u"(Profile 1)"), std::u16string::npos);
      window_->OnMenuClosed(Shown().id, /*accepted=*/false);
    }
  }
  // `docs` was part of the selection that closed a tab, so this shows that closing leaves
  // favorites in the library. `mail` was never a target.
  EXPECT_NE(nullptr, library().FindNode(docs.entry_id));
  EXPECT_NE(nullptr, library().FindNode(mail.entry_id));
}

// Covers both sides of the limit: nine closed favorites open without a question and ten are asked
// about.
TEST_F(ShellWindowMenusTest, OpeningManyFavoritesAsksFromTen) {
  const ShellRow folder = AddFolder("many");
  std::vector<ShellRow> favorites;
  for (int i = 0; i < 10; ++i) {
    favorites.push_back(
        AddFavorite("f" + base::NumberToString(i), folder.entry_id));
  }
  // Nine closed favorites open at once, the first as a click on its row.
  library().RemoveNode(favorites.back().entry_id);
  // Tabs before this index were there already; whatever a command opens is compared from here on.
  const int start = adapter_->browser()->tab_strip_model()->count();
  Clear();
  window_->RunMenuCommand(RowTarget(folder), "folder.open_all", "");
  EXPECT_TRUE(Asked().empty());
  Entries expected;
  for (int i = 0; i < 9; ++i) {
    // Only the first favorite is expected to be active, because opening in the foreground clicks
    // its row while the others open in tabs behind it.
    expected.push_back(favorites[i].entry_id + (i == 0 ? "*" : ""));
  }
  EXPECT_EQ(OpenedFavorites(start), expected);
  // Leaves the favorites without tabs again, so that the next command finds all of them closed.
  CloseTabsFrom(start);

  // Ten ask first; in the background the first one opens in a tab too.
  favorites.back() = AddFavorite("f9", folder.entry_id);
  Clear();
  window_->RunMenuCommand(RowTarget(folder), "folder.open_all_background", "");
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Open 10 Tabs?");
  window_->OnMenuClosed(Shown().id, /*accepted=*/true);
  expected.clear();
  // All ten are expected in folder order, the re-added one last. Which tab is active is left out
  // of this comparison.
  for (const ShellRow& favorite : favorites) {
    expected.push_back(favorite.entry_id);
  }
  EXPECT_EQ(OpenedFavorites(start, /*mark_active=*/false), expected);
  CloseTabsFrom(start);

  // A selection opens only its favorites without a tab.
  ShellRow open_favorite = favorites[1];
  // The tab shows an unrelated page, but the row has a library node and a live tab, and that is
  // all the window looks at to call a favorite open.
  open_favorite.tab_id = OpenTab("open").tab_id;
  Clear();
  window_->RunMenuCommand(
      Selection({open_favorite, favorites[2], favorites[3]}), "rows.open", "");
  // Skips the tab opened just above, which took position `start`. The already open favorite must
  // not show up, so the click falls on the second row of the selection.
  EXPECT_EQ(OpenedFavorites(start + 1),
            (Entries{favorites[2].entry_id + "*", favorites[3].entry_id}));
}

TEST_F(ShellWindowMenusTest, TheDeleteKeyClosesTabsElseRemovesFavorites) {
  const ShellRow docs = AddFavorite("docs");
  const ShellRow work = AddFolder("work");
  const ShellRow tab = OpenTab("a");
  ShellRow open_favorite = AddFavorite("mail");
  open_favorite.tab_id = OpenTab("mail").tab_id;

  Clear();
  // The menu would remove a single favorite at once; the key passes `forced` and therefore asks.
  window_->OnDeleteRowsPressed({docs});
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Remove “docs” from Favorites?");
  window_->OnMenuClosed(Shown().id, /*accepted=*/true);
  EXPECT_EQ(nullptr, library().FindNode(docs.entry_id));

  // One open tab still asks; the rows without tabs are left alone.
  Clear();
  // `docs` was deleted a moment ago and the folder has no tab, so one tab remains out of three
  // rows, and the question names it instead of giving a count.
  window_->OnDeleteRowsPressed({docs, tab, work});
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Close “a”?");
  EXPECT_TRUE(Shown().message.empty());
  window_->OnMenuClosed(Shown().id, /*accepted=*/true);
  EXPECT_FALSE(IsOpen(tab));

  Clear();
  // An open favorite and a tab count one each, giving 2. The favorite is also what brings in the
  // extra sentence, which the question about a plain tab did not have.
  window_->OnDeleteRowsPressed({open_favorite, OpenTab("b")});
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Close 2 Tabs?");
  EXPECT_EQ(Shown().message, u"Favorites stay; only their open pages close.");
}

// The question has to state what is lost and what stays: the favorite count comes from the space's
// nodes, while the profile is named as surviving.
TEST_F(ShellWindowMenusTest, DeletingASpaceRemovesItAndSaysSo) {
  AddFavorite("docs");
  Clear();
  window_->RunMenuCommand(SpaceTarget(work_), "space.delete", "");
  ASSERT_EQ(base::UTF16ToUTF8(Shown().title), "Delete the Space “Work”?");
  EXPECT_NE(Shown().message.find(u"Its 1 favorite is deleted with it."),
            std::u16string::npos);
  EXPECT_NE(Shown().message.find(u"The profile “Default” stays"),
            std::u16string::npos);
  window_->OnMenuClosed(Shown().id, /*accepted=*/true);
  EXPECT_FALSE(library().FindSpace(work_));
  // The toast is shown after the space was removed, so its name must have been saved before the
  // removal.
  ASSERT_EQ(window_->toasts().current().text.size(), 1u);
  EXPECT_EQ(window_->toasts().current().text[0].text,
            u"Deleted the Space “Work”");

  // The last space is never deleted, and is not even asked about.
  Clear();
  // Home is now the only space, and the command returns before asking.
  window_->RunMenuCommand(SpaceTarget(home_), "space.delete", "");
  EXPECT_TRUE(Asked().empty());
  EXPECT_TRUE(library().FindSpace(home_));
}

TEST_F(ShellWindowMenusTest, QuestionsInChinese) {
  // Switching after the window was created is enough, so the texts are looked up when a question
  // or menu is built and not kept from startup.
  ui_locale_.Use("zh-CN");
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  Clear();
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Shown().title, u"关闭 2 个标签页？");
  EXPECT_EQ(Shown().accept, u"关闭");
  EXPECT_EQ(Shown().cancel, u"取消");
  // Cancel is the default button, so confirming by reflex does not close the tabs.
  EXPECT_TRUE(Shown().cancel_is_default);
  const std::vector<ShellContextMenuItem> menu =
      window_->BuildMenu(Selection({a, b}));
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front().title, u"合成分屏");
}

// Each part opens a question, changes the tabs or the library behind its back, and then accepts.
// The answer must act on what is left, or on nothing.
TEST_F(ShellWindowMenusTest, AnswersAfterTheirRowsWentDoNothingHarmful) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  const ShellRow docs = AddFavorite("docs");
  const ShellRow mail = AddFavorite("mail");
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  // Looks the tab up by id each time, because positions shift as tabs close. The lambda has to
  // return void, since FAIL() returns from the function it is used in.
  auto close_tab = [&](const ShellRow& row) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (ShellWindow::TabIdOf(tabs->GetWebContentsAt(i)) == row.tab_id) {
        tabs->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
        return;
      }
    }
    FAIL() << "no tab " << row.tab_id;
  };

  // Closing: the tab closed meanwhile is left out; with none left, nothing.
  Clear();
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  // Both questions name the same two tabs and wait together, as asking again does not cancel the
  // first. The first answer closes the remaining tab, so the second finds none.
  const int close_both = Shown().id;
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  const int close_both_again = Shown().id;
  close_tab(a);
  window_->OnMenuClosed(close_both, /*accepted=*/true);
  EXPECT_FALSE(IsOpen(b));
  // The placeholder took the last tab's place.
  ASSERT_EQ(1, tabs->count());
  EXPECT_TRUE(IsShellEmptyTab(tabs->GetWebContentsAt(0)));
  Clear();
  window_->OnMenuClosed(close_both_again, /*accepted=*/true);
  // The placeholder is not among the rows the question named, so the second answer must leave it
  // open.
  EXPECT_EQ(1, tabs->count());

  // Removing: a favorite deleted meanwhile is left out.
  window_->RunMenuCommand(Selection({docs, mail}), "rows.unfavorite", "");
  library().RemoveNode(docs.entry_id);
  window_->OnMenuClosed(Shown().id, /*accepted=*/true);
  EXPECT_EQ(nullptr, library().FindNode(mail.entry_id));
  // Taken after the last change that should announce itself. If either refused deletion below
  // showed a toast, the serial compared at the end would differ.
  const int serial = window_->toasts().current().serial;

  // Moving into a space deleted meanwhile does nothing.
  Clear();
  const std::string other =
      library().CreateSpace(u"Other", "Profile 1", "", "");
  const ShellRow c = OpenTab("c");
  // The space belongs to another profile, so the move waits for an answer, which gives the test
  // time to delete the space.
  window_->RunMenuCommand(RowTarget(c), "row.move_to_space", other);
  ASSERT_FALSE(Asked().empty());
  library().RemoveSpace(other);
  window_->OnMenuClosed(Shown().id, /*accepted=*/true);
  RunUntilIdle();
  EXPECT_EQ(work_, SpaceOfTab(c));

  // Deleting a space: gone, or the last one left, does nothing.
  const std::string extra = library().CreateSpace(u"Extra", "Default", "", "");
  // Three spaces exist here, so both deletions are asked about. Removing Extra makes its answer
  // find no space; removing Work then leaves Home as the last one, and its answer stops at the
  // count.
  window_->RunMenuCommand(SpaceTarget(home_), "space.delete", "");
  const int delete_home = Shown().id;
  window_->RunMenuCommand(SpaceTarget(extra), "space.delete", "");
  const int delete_extra = Shown().id;
  library().RemoveSpace(extra);
  window_->OnMenuClosed(delete_extra, /*accepted=*/true);
  library().RemoveSpace(work_);
  window_->OnMenuClosed(delete_home, /*accepted=*/true);
  EXPECT_TRUE(library().FindSpace(home_));
  EXPECT_EQ(window_->toasts().current().serial, serial);
}

// The pending answer holds only a weak pointer and must not keep the window alive. The question is
// never answered; what counts is that the window goes away cleanly with it.
TEST_F(ShellWindowMenusTest, AQuestionLeftOpenDiesWithItsWindow) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  ASSERT_EQ(Shown().id, 1);
  CloseAlone(adapter_);
  windows_.clear();
  RunUntilIdle();
  EXPECT_TRUE(ShellWindow::GetMainWindows().empty());
}

TEST_F(ShellWindowMenusTest, TargetsThatHaveGoneAreIgnored) {
  const ShellRow docs = AddFavorite("docs");
  const ShellRow a = OpenTab("a");
  ShellRow closed = OpenTab("b");
  ShellRow docs_with_tab = docs;
  // The favorite still exists but its tab is about to close. For a single-row menu that makes the
  // row gone, although a selection would keep it as a closed favorite.
  docs_with_tab.tab_id = closed.tab_id;
  // The tab opened last is the active one, so this closes the tab of `closed` and leaves `a` open.
  adapter_->browser()->tab_strip_model()->CloseWebContentsAt(
      adapter_->browser()->tab_strip_model()->active_index(),
      TabStripModel::CLOSE_NONE);
  ShellRow missing_entry = docs;
  missing_entry.entry_id = "en_missing";
  ShellRow unknown_tab = a;
  unknown_tab.tab_id = 987654;
  ShellRow bad_kind = docs;
  bad_kind.kind = 9;

  for (const ShellRow& row :
       {closed, docs_with_tab, missing_entry, unknown_tab, bad_kind}) {
    Clear();
    EXPECT_TRUE(window_->BuildMenu(RowTarget(row)).empty());
    window_->RunMenuCommand(RowTarget(row), "row.close", "");
    window_->RunMenuCommand(RowTarget(row), "row.unfavorite", "");
    // Two of the five rows carry the real id of `docs`, so a missing check on the tab or the kind
    // would let "row.unfavorite" delete it.
    EXPECT_NE(nullptr, library().FindNode(docs.entry_id));
    EXPECT_TRUE(Acted().empty());
    EXPECT_TRUE(Asked().empty());
  }

  // A selection keeps what is still there.
  Clear();
  // Two of the three rows drop out, leaving a single tab, and that closes without a question.
  window_->RunMenuCommand(Selection({closed, a, missing_entry}), "rows.close",
                          "");
  EXPECT_FALSE(IsOpen(a));
  Clear();
  const int left = adapter_->browser()->tab_strip_model()->count();
  window_->RunMenuCommand(Selection({closed, missing_entry}), "rows.close", "");
  EXPECT_EQ(left, adapter_->browser()->tab_strip_model()->count());

  // A space that has gone is the bar itself: no Edit or Delete.
  std::vector<std::string> commands;
  for (const ShellContextMenuItem& item :
       window_->BuildMenu(SpaceTarget("sp_missing"))) {
    // An unknown space id is cleared instead of making the menu empty, so only the commands of the
    // bar itself remain.
    commands.push_back(item.command);
  }
  EXPECT_EQ(commands, (Entries{"space.new", "space.manage"}));
  Clear();
  // The command still fits a space target and gets past the checks, but with the id cleared there
  // is no space to delete.
  window_->RunMenuCommand(SpaceTarget("sp_missing"), "space.delete", "");
  EXPECT_TRUE(Asked().empty());

  // A pane whose page closed.
  ShellMenuTarget pane;
  pane.kind = kMenuTargetPane;
  pane.pane_tab_id = closed.tab_id;
  EXPECT_TRUE(window_->BuildMenu(pane).empty());
  window_->RunMenuCommand(pane, "pane.split", "");
  EXPECT_TRUE(Acted().empty());
}

TEST_F(ShellWindowMenusTest, NothingWithoutAnActiveBrowser) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  // Closing the browser leaves the window object in `windows_`, so its methods can still be
  // called. Each must return before it looks at any row.
  CloseAlone(adapter_);
  Clear();
  EXPECT_TRUE(window_->BuildMenu(Selection({a, b})).empty());
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  window_->RunMenuCommand(SpaceTarget(work_), "space.delete", "");
  EXPECT_TRUE(Asked().empty());
  EXPECT_TRUE(Acted().empty());
}

TEST_F(ShellWindowMenusTest, TheMenuStateFollowsTheWindow) {
  const ShellRow folder = AddFolder("work");
  AddFavorite("in1", folder.entry_id);
  AddFavorite("in2", folder.entry_id);
  const ShellRow first = OpenTab("a");
  OpenTab("b");
  // The long path gives the page a URL far wider than a menu. With no title of its own, the page
  // is listed under that URL, which then has to be shortened.
  content::WebContents* boxed = AddTab(
      adapter_, GURL("https://box.test/" + std::string(200, 'p')), work_);
  SetTabInBox(boxed, true);
  window_->SetBoxStateForTesting(1, ShellWindow::TabIdOf(boxed));
  OpenTab("c");
  // The counts are taken from the sidebar's rows, so these must be rebuilt after tabs and
  // favorites were added directly.
  window_->UpdateSidebarRows();

  ShellMenuTarget target;
  target.kind = kMenuTargetRow;
  target.row = first;
  ShellContextMenuState state = window_->BuildMenuState(target);
  EXPECT_FALSE(state.private_space);
  EXPECT_TRUE(state.box_available);
  EXPECT_TRUE(state.single_pane);
  // The target is the topmost tab row, so every other row is both another tab and a tab below it.
  // For a row further down the two counts would differ.
  EXPECT_EQ(state.tabs_below, window_->tab_rows().size() - 1);
  EXPECT_EQ(state.other_tabs, window_->tab_rows().size() - 1);
  EXPECT_EQ(state.new_tab_shortcut, ShortcutAcceleratorText(ui::Accelerator(
                                        ui::VKEY_T, ui::EF_COMMAND_DOWN)));
  EXPECT_EQ(state.bookmark_shortcut, ShortcutAcceleratorText(ui::Accelerator(
                                         ui::VKEY_D, ui::EF_COMMAND_DOWN)));
  ASSERT_EQ(state.spaces.size(), 2u);
  EXPECT_TRUE(state.spaces[0].current);
  EXPECT_FALSE(state.spaces[1].current);
  ASSERT_EQ(state.box_pages.size(), 1u);
  EXPECT_EQ(state.box_current_tab_id, ShellWindow::TabIdOf(boxed));
  EXPECT_EQ(state.box_pages[0].title.back(), u'…');
  // Only the title is cut; the URL stays whole, so it is the longer of the two.
  EXPECT_LT(state.box_pages[0].title.size(), state.box_pages[0].url.size());

  target.row = folder;
  state = window_->BuildMenuState(target);
  // The target row has no children of its own, so the 2 can only come from looking the folder up
  // in the window's rows.
  EXPECT_EQ(state.folder_entries, 2u);
  EXPECT_EQ(state.folder_closed_entries, 2u);

  target = ShellMenuTarget();
  target.kind = kMenuTargetDownload;
  target.download_id = 12345;
  EXPECT_FALSE(window_->BuildMenuState(target).download_found);

  window_->SetFullscreenForTesting(true);
  EXPECT_FALSE(window_->BuildMenuState(target).box_available);
}

TEST_F(ShellWindowMenusTest, AnOpenDevicesLayerTakesMoveToSpaceAway) {
  device_tabs_ = DeviceTabs::CreateForTesting(&library());
  neighbours_->set_device_tabs(device_tabs_.get());
  // A second browser window is created only now, when the neighbours already have device tabs; the
  // fixture's own window was made without them.
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_);
  ShellWindow* window = adapter->GetShellWindow();
  RunUntilIdle();
  ShellMenuTarget target;
  target.kind = kMenuTargetRow;
  target.row = AddFolder("work");
  auto has_move = [&] {
    // Any submenu is taken for the move command, so this holds only as long as a folder's menu has
    // no other submenu. Adding one would break the last expectation.
    for (const ShellContextMenuItem& item : window->BuildMenu(target)) {
      if (item.kind == kMenuItemSubmenu) {
        return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(window->BuildMenuState(target).device_layer_open);
  EXPECT_TRUE(has_move());
  window->ToggleDeviceLayer();
  EXPECT_TRUE(window->BuildMenuState(target).device_layer_open);
  EXPECT_FALSE(has_move());
}

TEST_F(ShellWindowMenusTest, TabModalDialogsSitAtTheTopOfTheFocusedPane) {
  // The dialog is centred across the pane and placed at its top, with the window's origin
  // subtracted. In the second case x is 400 + (1000 - 400) / 2 - 100 = 600 and y is 100 - 60 = 40.
  struct Case {
    const char* name;
    gfx::Rect pane;
    gfx::Rect window;
    gfx::Size dialog;
    gfx::Point expected;
  } cases[] = {
      {"centred across the pane",
       {300, 40, 1000, 700},
       {0, 0, 1400, 800},
       {400, 200},
       {600, 40}},
      {"relative to the window",
       {400, 100, 1000, 700},
       {100, 60, 1400, 800},
       {400, 200},
       {600, 40}},
      {"wider than the pane, truncated toward zero",
       {300, 40, 301, 700},
       {0, 0, 1400, 800},
       {400, 200},
       {251, 40}},
      {"an empty pane", {}, {0, 0, 1400, 800}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the case that is wider than the pane, (301 - 400) / 2 is -49, which puts the dialog at
    // 251; rounding down would give 250.
    EXPECT_EQ(ShellModalDialogHost::PlaceDialog(c.pane, c.window, c.dialog),
              c.expected);
  }

  // The browser's window hands the platform its shell window's host.
  web_modal::WebContentsModalDialogHost* host = window_->GetModalDialogHost();
  ASSERT_TRUE(host);
  EXPECT_EQ(adapter_->GetWebContentsModalDialogHost(), host);
  EXPECT_EQ(host->GetHostView(), window_->widget()->GetNativeView());
  EXPECT_NE(host->GetHostView(), nullptr);
  EXPECT_TRUE(host->ShouldActivateDialog());
  EXPECT_TRUE(host->ShouldConstrainDialogBoundsByHost());
  const gfx::Rect pane = window_->FocusedPaneBounds();
  EXPECT_EQ(host->GetMaximumDialogSize(), pane.size());
  // The expected place comes from the same function, so this checks only that the host passes the
  // focused pane and the window's screen bounds.
  EXPECT_EQ(host->GetDialogPosition(gfx::Size(100, 50)),
            ShellModalDialogHost::PlaceDialog(
                pane, window_->widget()->GetWindowBoundsInScreen(),
                gfx::Size(100, 50)));
}

// Notes the calls in the order they arrive, so a test can check both how many came and that the
// host's end was the last.
class RecordingHostObserver : public web_modal::ModalDialogHostObserver {
 public:
  void OnPositionRequiresUpdate() override { events.push_back("position"); }
  void OnHostDestroying() override { events.push_back("destroying"); }
  Entries events;
};

TEST_F(ShellWindowMenusTest, HostObserversHearOfPlacementAndTheHostGoing) {
  RecordingHostObserver kept;
  RecordingHostObserver removed;
  web_modal::WebContentsModalDialogHost* host = window_->GetModalDialogHost();
  ASSERT_TRUE(host);
  host->AddObserver(&kept);
  host->AddObserver(&removed);
  host->NotifyPositionRequiresUpdate();
  // Only the first placement notice reaches the removed observer; it must not hear of the host's
  // end either.
  host->RemoveObserver(&removed);
  host->NotifyPositionRequiresUpdate();
  CloseAlone(adapter_);
  // The window is destroyed inside the test, while `kept` is still in scope. Left to TearDown, the
  // host would go only after its registered observer had.
  windows_.clear();
  EXPECT_EQ(kept.events, (Entries{"position", "position", "destroying"}));
  EXPECT_EQ(removed.events, Entries{"position"});
}

}  // namespace
}  // namespace halvex
