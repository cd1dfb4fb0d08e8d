#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/web_modal/web_contents_modal_dialog_host.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_confirmations.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_favorites_tree.h"
#include "halvex/browser/window/shell_modal_dialog_host.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_sidebar_menu.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/clipboard/clipboard.h"
#include "ui/events/event_constants.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Entries = std::vector<std::string>;

GURL Page(const std::string& name) {
  return GURL("https://" + name + ".test/");
}

class ShellWindowMenusTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    home_ = library().CreateSpace(u"Home", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, work_);
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
    bridges_.sidebar->set_confirmation_shown(true);
  }

  // A devices layer observes the device tabs, which hold on to the library:
  // the windows and the device tabs go before the library does.
  void TearDown() override {
    if (device_tabs_) {
      for (const std::unique_ptr<ShellWindow>& window : windows_) {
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
    content::WebContents* page = AddTab(adapter_, Page(name), work_);
    ShellRow row;
    row.kind = 1;
    row.tab_id = ShellWindow::TabIdOf(page);
    row.title = base::UTF8ToUTF16(name);
    row.url = base::UTF8ToUTF16(Page(name).spec());
    return row;
  }

  ShellRow AddFavorite(const std::string& name,
                       const std::string& parent = std::string()) {
    ShellRow row;
    row.kind = 0;
    row.title = base::UTF8ToUTF16(name);
    row.entry_id = library().AddEntry(work_, row.title, Page(name), parent, -1);
    row.url = base::UTF8ToUTF16(Page(name).spec());
    return row;
  }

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
    Entries acted;
    for (const std::string& entry : stub_log_.entries()) {
      for (const char* name :
           {"CloseRows(", "MoveRowsToSpace(", "ReloadRow("}) {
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
      std::string entry =
          GetTabEntryId(tabs->GetWebContentsAt(i)).value_or("none");
      opened.push_back(mark_active && i == tabs->active_index() ? entry + "*"
                                                                : entry);
    }
    return opened;
  }
  void CloseTabsFrom(int index) {
    TabStripModel* tabs = adapter_->browser()->tab_strip_model();
    while (tabs->count() > index) {
      tabs->CloseWebContentsAt(tabs->count() - 1, TabStripModel::CLOSE_NONE);
    }
  }
  // Whether the row's tab is still open.
  static bool IsOpen(const ShellRow& row) {
    return tabs::TabHandle(row.tab_id).Get() != nullptr;
  }
  // The space the row's tab is in; empty when it is closed.
  static std::string SpaceOfTab(const ShellRow& row) {
    const tabs::TabInterface* tab = tabs::TabHandle(row.tab_id).Get();
    return tab ? GetTabSpaceId(tab->GetContents()).value_or("") : "";
  }

  // The titles of the questions shown, in order.
  Entries Asked() { return log_.Matching("sidebar.ShowConfirmation"); }

  void Clear() {
    stub_log_.Clear();
    log_.Clear();
  }

  const ShellSidebarConfirmation& Shown() {
    return bridges_.sidebar->last_confirmation();
  }

  test::ScopedUiLocale ui_locale_{"en-US"};
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::string work_;
  std::string home_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowMenusTest, AnswersRunOnlyOnAcceptAndOnlyOnce) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  Clear();
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Asked(), Entries{"sidebar.ShowConfirmation(1, Close 2 Tabs?)"});
  EXPECT_TRUE(IsOpen(a) && IsOpen(b));
  window_->OnConfirmationAnswered(1, /*confirmed=*/false);
  window_->OnConfirmationAnswered(1, /*confirmed=*/true);
  EXPECT_TRUE(IsOpen(a) && IsOpen(b));

  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Shown().id, 2);
  window_->OnConfirmationAnswered(7, /*confirmed=*/true);
  EXPECT_TRUE(IsOpen(a) && IsOpen(b));
  window_->OnConfirmationAnswered(2, /*confirmed=*/true);
  const int left = adapter_->browser()->tab_strip_model()->count();
  window_->OnConfirmationAnswered(2, /*confirmed=*/true);
  EXPECT_FALSE(IsOpen(a) || IsOpen(b));
  EXPECT_EQ(left, adapter_->browser()->tab_strip_model()->count());
}

TEST_F(ShellWindowMenusTest, AQuestionThatCannotShowForgetsItsAnswer) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  bridges_.sidebar->set_confirmation_shown(false);
  Clear();
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  ASSERT_EQ(Shown().id, 1);
  window_->OnConfirmationAnswered(1, /*confirmed=*/true);
  EXPECT_TRUE(Acted().empty());

  // The next question takes the next id; the lost one stays lost.
  bridges_.sidebar->set_confirmation_shown(true);
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Shown().id, 2);
  window_->OnConfirmationAnswered(1, /*confirmed=*/true);
  EXPECT_TRUE(Acted().empty());
}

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
  ShellRow split = OpenTab("b");
  split.split_tab_id = OpenTab("c").tab_id;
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
         EXPECT_TRUE(IsOpen(tab) && IsOpen(split));
         EXPECT_EQ(work_, FindSpaceOfNode(library(), docs.entry_id));
       }},
      {"moving into a space that does not exist",
       RowTarget(tab),
       "row.move_to_space",
       "sp_missing",
       "",
       {}},
      {"a command that asks nothing", RowTarget(tab), "row.reload", "", "", {}},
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
    for (const std::string& id : c.removed) {
      ASSERT_NE(nullptr, library().FindNode(id));
    }
    window_->RunMenuCommand(c.target, c.command, c.value);
    if (c.asked.empty()) {
      EXPECT_TRUE(Asked().empty());
    } else {
      ASSERT_EQ(Asked().size(), 1u);
      EXPECT_EQ(base::UTF16ToUTF8(Shown().title), c.asked);
      EXPECT_TRUE(Acted().empty());
      for (const std::string& id : c.removed) {
        EXPECT_NE(nullptr, library().FindNode(id));
      }
      window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
    }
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
      if (IsOpen(row)) {
        SetTabSpaceId(tabs::TabHandle(row.tab_id).Get()->GetContents(), work_);
      }
    }
    if (FindSpaceOfNode(library(), docs.entry_id) != work_) {
      library().MoveNodeToSpace(docs.entry_id, work_);
    }
    if (c.command == "row.reload") {
      // The move question names the other space's profile.
      Clear();
      window_->RunMenuCommand(RowTarget(tab), "row.move_to_space",
                              other_profile);
      EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "“a” Will Reopen in “Other”");
      EXPECT_NE(Shown().message.find(u"(Profile 1)"), std::u16string::npos);
      window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/false);
    }
  }
  EXPECT_NE(nullptr, library().FindNode(docs.entry_id));
  EXPECT_NE(nullptr, library().FindNode(mail.entry_id));
}

TEST_F(ShellWindowMenusTest, OpeningManyFavoritesAsksFromTen) {
  const ShellRow folder = AddFolder("many");
  std::vector<ShellRow> favorites;
  for (int i = 0; i < 10; ++i) {
    favorites.push_back(
        AddFavorite("f" + base::NumberToString(i), folder.entry_id));
  }
  // Nine closed favorites open at once, the first as a click on its row.
  library().RemoveNode(favorites.back().entry_id);
  window_->UpdateSidebarRows();
  const int start = adapter_->browser()->tab_strip_model()->count();
  Clear();
  window_->RunMenuCommand(RowTarget(folder), "folder.open_all", "");
  EXPECT_TRUE(Asked().empty());
  Entries expected;
  for (int i = 0; i < 9; ++i) {
    expected.push_back(favorites[i].entry_id + (i == 0 ? "*" : ""));
  }
  EXPECT_EQ(OpenedFavorites(start), expected);
  CloseTabsFrom(start);

  // Ten ask first; in the background the first one opens in a tab too.
  favorites.back() = AddFavorite("f9", folder.entry_id);
  window_->UpdateSidebarRows();
  Clear();
  window_->RunMenuCommand(RowTarget(folder), "folder.open_all_background", "");
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Open 10 Tabs?");
  window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
  expected.clear();
  for (const ShellRow& favorite : favorites) {
    expected.push_back(favorite.entry_id);
  }
  EXPECT_EQ(OpenedFavorites(start, /*mark_active=*/false), expected);
  CloseTabsFrom(start);

  // A selection opens only its favorites without a tab.
  ShellRow open_favorite = favorites[1];
  open_favorite.tab_id = OpenTab("open").tab_id;
  Clear();
  window_->RunMenuCommand(
      Selection({open_favorite, favorites[2], favorites[3]}), "rows.open", "");
  EXPECT_EQ(OpenedFavorites(start + 1),
            (Entries{favorites[2].entry_id + "*", favorites[3].entry_id}));
}

// Ten thousand favorites ask once; those gone by the answer do not open.
TEST_F(ShellWindowMenusTest, TenThousandFavoritesAskOnce) {
  std::vector<ShellRow> rows(10000);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].kind = 0;
    rows[i].entry_id = "en_gone" + base::NumberToString(i);
  }
  rows[5000] = AddFavorite("kept");
  const int start = adapter_->browser()->tab_strip_model()->count();
  Clear();
  window_->AskToOpenEntries(rows, /*foreground=*/false);
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_EQ(Shown().title, u"Open 10000 Tabs?");
  window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
  EXPECT_EQ(OpenedFavorites(start, /*mark_active=*/false),
            Entries{rows[5000].entry_id});
}

TEST_F(ShellWindowMenusTest, TheDeleteKeyClosesTabsElseRemovesFavorites) {
  const ShellRow docs = AddFavorite("docs");
  const ShellRow work = AddFolder("work");
  const ShellRow tab = OpenTab("a");
  ShellRow open_favorite = AddFavorite("mail");
  open_favorite.tab_id = OpenTab("mail").tab_id;

  Clear();
  window_->OnDeleteRowsPressed({docs});
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Remove “docs” from Favorites?");
  window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
  EXPECT_EQ(nullptr, library().FindNode(docs.entry_id));

  // One open tab still asks; the rows without tabs are left alone.
  Clear();
  window_->OnDeleteRowsPressed({docs, tab, work});
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Close “a”?");
  EXPECT_TRUE(Shown().message.empty());
  window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
  EXPECT_FALSE(IsOpen(tab));

  Clear();
  window_->OnDeleteRowsPressed({open_favorite, OpenTab("b")});
  EXPECT_EQ(base::UTF16ToUTF8(Shown().title), "Close 2 Tabs?");
  EXPECT_EQ(Shown().message, u"Favorites stay; only their open pages close.");
}

TEST_F(ShellWindowMenusTest, DeletingASpaceRemovesItAndSaysSo) {
  AddFavorite("docs");
  Clear();
  window_->RunMenuCommand(SpaceTarget(work_), "space.delete", "");
  ASSERT_EQ(base::UTF16ToUTF8(Shown().title), "Delete the Space “Work”?");
  EXPECT_NE(Shown().message.find(u"Its 1 favorite is deleted with it."),
            std::u16string::npos);
  EXPECT_NE(Shown().message.find(u"The profile “Default” stays"),
            std::u16string::npos);
  window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
  EXPECT_FALSE(library().FindSpace(work_));
  ASSERT_EQ(window_->toasts().current().text.size(), 1u);
  EXPECT_EQ(window_->toasts().current().text[0].text,
            u"Deleted the Space “Work”");
  EXPECT_EQ(window_->toasts().current().icon, 0);

  // The last space is never deleted, and is not even asked about.
  Clear();
  window_->RunMenuCommand(SpaceTarget(home_), "space.delete", "");
  EXPECT_TRUE(Asked().empty());
  EXPECT_TRUE(library().FindSpace(home_));
}

TEST_F(ShellWindowMenusTest, QuestionsInChinese) {
  ui_locale_.Use("zh-CN");
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  Clear();
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  EXPECT_EQ(Shown().title, u"关闭 2 个标签页？");
  EXPECT_EQ(Shown().confirm, u"关闭");
  EXPECT_EQ(Shown().cancel, u"取消");
  EXPECT_TRUE(Shown().cancel_default);
  const std::vector<ShellContextMenuItem> menu =
      window_->BuildMenu(Selection({a, b}));
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front().title, u"合成分屏");
}

TEST_F(ShellWindowMenusTest, AnswersAfterTheirRowsWentDoNothingHarmful) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  const ShellRow docs = AddFavorite("docs");
  const ShellRow mail = AddFavorite("mail");
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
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
  const int close_both = Shown().id;
  window_->RunMenuCommand(Selection({a, b}), "rows.close", "");
  const int close_both_again = Shown().id;
  close_tab(a);
  window_->OnConfirmationAnswered(close_both, /*confirmed=*/true);
  EXPECT_FALSE(IsOpen(b));
  // The placeholder took the last tab's place.
  ASSERT_EQ(1, tabs->count());
  EXPECT_TRUE(IsShellEmptyTab(tabs->GetWebContentsAt(0)));
  Clear();
  window_->OnConfirmationAnswered(close_both_again, /*confirmed=*/true);
  EXPECT_EQ(1, tabs->count());

  // Removing: a favorite deleted meanwhile is left out.
  window_->RunMenuCommand(Selection({docs, mail}), "rows.unfavorite", "");
  library().RemoveNode(docs.entry_id);
  window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
  EXPECT_EQ(nullptr, library().FindNode(mail.entry_id));
  const int serial = window_->toasts().current().serial;

  // Moving into a space deleted meanwhile does nothing.
  Clear();
  const std::string other =
      library().CreateSpace(u"Other", "Profile 1", "", "");
  const ShellRow c = OpenTab("c");
  window_->RunMenuCommand(RowTarget(c), "row.move_to_space", other);
  ASSERT_FALSE(Asked().empty());
  library().RemoveSpace(other);
  window_->OnConfirmationAnswered(Shown().id, /*confirmed=*/true);
  RunUntilIdle();
  EXPECT_EQ(work_, SpaceOfTab(c));

  // Deleting a space: gone, or the last one left, does nothing.
  const std::string extra = library().CreateSpace(u"Extra", "Default", "", "");
  window_->RunMenuCommand(SpaceTarget(home_), "space.delete", "");
  const int delete_home = Shown().id;
  window_->RunMenuCommand(SpaceTarget(extra), "space.delete", "");
  const int delete_extra = Shown().id;
  library().RemoveSpace(extra);
  window_->OnConfirmationAnswered(delete_extra, /*confirmed=*/true);
  library().RemoveSpace(work_);
  window_->OnConfirmationAnswered(delete_home, /*confirmed=*/true);
  EXPECT_TRUE(library().FindSpace(home_));
  EXPECT_EQ(window_->toasts().current().serial, serial);
}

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
  docs_with_tab.tab_id = closed.tab_id;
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
    EXPECT_NE(nullptr, library().FindNode(docs.entry_id));
    EXPECT_TRUE(Acted().empty());
    EXPECT_TRUE(Asked().empty());
  }

  // A selection keeps what is still there.
  Clear();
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
    commands.push_back(item.command);
  }
  EXPECT_EQ(commands, (Entries{"space.new", "space.manage"}));
  Clear();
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
  content::WebContents* boxed = AddTab(
      adapter_, GURL("https://box.test/" + std::string(200, 'p')), work_);
  SetTabInBox(boxed, true);
  window_->SetBoxStateForTesting(1, ShellWindow::TabIdOf(boxed));
  OpenTab("c");
  window_->UpdateSidebarRows();

  ShellMenuTarget target;
  target.kind = kMenuTargetRow;
  target.row = first;
  ShellContextMenuState state = window_->BuildContextMenuState(target);
  EXPECT_FALSE(state.private_space);
  EXPECT_TRUE(state.box_allowed);
  EXPECT_TRUE(state.single_page);
  EXPECT_EQ(state.tabs_below, window_->tab_rows().size() - 1);
  EXPECT_EQ(state.other_tabs, window_->tab_rows().size() - 1);
  EXPECT_EQ(state.new_tab_shortcut, ShortcutAcceleratorText(ui::Accelerator(
                                        ui::VKEY_T, ui::EF_COMMAND_DOWN)));
  EXPECT_EQ(state.favorite_shortcut, ShortcutAcceleratorText(ui::Accelerator(
                                         ui::VKEY_D, ui::EF_COMMAND_DOWN)));
  ASSERT_EQ(state.spaces.size(), 2u);
  EXPECT_TRUE(state.spaces[0].current);
  EXPECT_FALSE(state.spaces[1].current);
  ASSERT_EQ(state.box_pages.size(), 1u);
  EXPECT_EQ(state.box_tab_id, ShellWindow::TabIdOf(boxed));
  EXPECT_EQ(state.box_pages[0].title.back(), u'…');
  EXPECT_LT(state.box_pages[0].title.size(), state.box_pages[0].url.size());

  target.row = folder;
  state = window_->BuildContextMenuState(target);
  EXPECT_EQ(state.folder_entries, 2u);
  EXPECT_EQ(state.folder_closed_entries, 2u);

  target = ShellMenuTarget();
  target.kind = kMenuTargetDownload;
  target.download_id = 12345;
  EXPECT_FALSE(window_->BuildContextMenuState(target).has_download);

  window_->SetFullscreenForTesting(true);
  EXPECT_FALSE(window_->BuildContextMenuState(target).box_allowed);
}

TEST_F(ShellWindowMenusTest, AnOpenDevicesLayerTakesMoveToSpaceAway) {
  device_tabs_ = DeviceTabs::CreateForTesting(&library());
  neighbours_->set_device_tabs(device_tabs_.get());
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work_);
  ShellWindow* window = adapter->GetShellWindow();
  RunUntilIdle();
  ShellMenuTarget target;
  target.kind = kMenuTargetRow;
  target.row = AddFolder("work");
  auto has_move = [&] {
    for (const ShellContextMenuItem& item : window->BuildMenu(target)) {
      if (item.kind == kMenuItemSubmenu) {
        return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(window->BuildContextMenuState(target).devices_open);
  EXPECT_TRUE(has_move());
  window->ToggleDeviceLayer();
  EXPECT_TRUE(window->BuildContextMenuState(target).devices_open);
  EXPECT_FALSE(has_move());
}

TEST_F(ShellWindowMenusTest, TabModalDialogsSitAtTheTopOfTheFocusedPane) {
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
  EXPECT_EQ(host->GetDialogPosition(gfx::Size(100, 50)),
            ShellModalDialogHost::PlaceDialog(
                pane, window_->widget()->GetWindowBoundsInScreen(),
                gfx::Size(100, 50)));
}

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
  host->RemoveObserver(&removed);
  host->NotifyPositionRequiresUpdate();
  CloseAlone(adapter_);
  windows_.clear();
  EXPECT_EQ(kept.events, (Entries{"position", "position", "destroying"}));
  EXPECT_EQ(removed.events, Entries{"position"});
}

std::string TabName(int tab_id) {
  return "tab" + base::NumberToString(tab_id);
}

// What a command reached: the sidebar's and toolbar's requests, then the
// window operations.
class ShellWindowMenuCommandsTest : public ShellWindowMenusTest {
 protected:
  Entries Calls() {
    Entries calls;
    for (const char* prefix :
         {"sidebar.ClearSelection", "sidebar.BeginRenameEntry",
          "sidebar.ShowEntryEditor", "toolbar.ShowExtensionsMenu"}) {
      for (const std::string& entry : log_.Matching(prefix)) {
        calls.push_back(entry);
      }
    }
    for (const std::string& entry : stub_log_.entries()) {
      calls.push_back(entry);
    }
    return calls;
  }

  static ShellMenuTarget OfKind(int32_t kind) {
    ShellMenuTarget target;
    target.kind = kind;
    return target;
  }

  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }
  std::vector<int> TabIds() {
    std::vector<int> ids;
    for (int i = 0; i < tabs()->count(); ++i) {
      content::WebContents* page = tabs()->GetWebContentsAt(i);
      if (!IsShellEmptyTab(page)) {
        ids.push_back(ShellWindow::TabIdOf(page));
      }
    }
    return ids;
  }
};

TEST_F(ShellWindowMenuCommandsTest, EachCommandReachesItsOperation) {
  const ShellRow folder = AddFolder("work");
  AddFavorite("in1", folder.entry_id);
  const ShellRow fav = AddFavorite("docs");
  const ShellRow tab = OpenTab("a");
  const ShellRow tab2 = OpenTab("b");
  const ShellRow tab3 = OpenTab("c");
  window_->UpdateSidebarRows();
  const std::string t = TabName(tab.tab_id);
  const std::string t2 = TabName(tab2.tab_id);
  const std::string e = fav.entry_id;
  ShellMenuTarget pair = Selection({tab, tab2});
  pair.row = tab2;
  ShellMenuTarget download = OfKind(kMenuTargetDownload);
  download.download_id = 77;

  struct Case {
    const char* name;
    ShellMenuTarget target;
    std::string command;
    Entries calls;
  } cases[] = {
      {"rename a favorite",
       RowTarget(fav),
       "row.rename",
       {"sidebar.BeginRenameEntry(" + e + ")"}},
      {"rename a folder",
       RowTarget(folder),
       "row.rename",
       {"sidebar.BeginRenameEntry(" + folder.entry_id + ")"}},
      {"rename a tab", RowTarget(tab), "row.rename", {}},
      {"edit a favorite",
       RowTarget(fav),
       "row.edit",
       {"sidebar.ShowEntryEditor(" + e + ")"}},
      {"edit a folder", RowTarget(folder), "row.edit", {}},
      {"edit a tab", RowTarget(tab), "row.edit", {}},
      {"three rows make no split",
       Selection({tab, tab2, tab3}),
       "rows.combine_split",
       {"sidebar.ClearSelection"}},
      {"an unknown command", RowTarget(tab), "row.explode", {}},
      {"a row command on a selection", Selection({tab}), "row.close", {}},
      {"a row command on a space", SpaceTarget(work_), "row.close", {}},
      {"a row command on a download", download, "row.close", {}},
      {"a download command on a row", RowTarget(tab), "download.open", {}},
      {"a selection command on a row", RowTarget(tab), "rows.favorite", {}},
      {"new tab on a row", RowTarget(tab), "tab.new", {}},
      {"target kind -1", OfKind(-1), "tab.new", {}},
      {"target kind 9", OfKind(9), "folder.new", {}},
      {"an empty command", RowTarget(tab), "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    window_->RunMenuCommand(c.target, c.command, "");
    EXPECT_EQ(Calls(), c.calls);
  }
  // None of the commands refused above closed the row's tab.
  EXPECT_TRUE(tabs::TabHandle(tab.tab_id).Get());
}

// Commands whose operations act on the library and the tabs.
TEST_F(ShellWindowMenuCommandsTest, FavoriteCommandsActOnTheLibrary) {
  const ShellRow folder = AddFolder("work");
  const ShellRow fav = AddFavorite("docs");
  const ShellRow tab = OpenTab("a");
  window_->UpdateSidebarRows();
  const int start = tabs()->count();

  window_->RunMenuCommand(RowTarget(fav), "row.open_background", "");
  EXPECT_EQ(OpenedFavorites(start), Entries{fav.entry_id});
  CloseTabsFrom(start);
  window_->RunMenuCommand(RowTarget(fav), "row.new_tab", "");
  ASSERT_EQ(tabs()->count(), start + 1);
  EXPECT_EQ(tabs()->active_index(), start);
  EXPECT_EQ(tabs()->GetActiveWebContents()->GetVisibleURL(), Page("docs"));
  CloseTabsFrom(start);

  const auto folders_in = [this](const std::vector<LibraryNode>& nodes) {
    size_t count = 0;
    for (const LibraryNode& node : nodes) {
      count += node.is_folder();
    }
    return count;
  };
  window_->RunMenuCommand(RowTarget(folder), "folder.new_subfolder", "");
  EXPECT_EQ(folders_in(library().FindNode(folder.entry_id)->children), 1u);
  const size_t top = folders_in(library().FindSpace(work_)->nodes);
  window_->RunMenuCommand(OfKind(kMenuTargetFavoritesHeader), "folder.new", "");
  window_->RunMenuCommand(OfKind(kMenuTargetBelowRows), "folder.new", "");
  EXPECT_EQ(folders_in(library().FindSpace(work_)->nodes), top + 2);

  // Copying keeps the selection; favoriting clears it first.
  Clear();
  window_->RunMenuCommand(Selection({tab, fav}), "rows.copy_urls", "");
  EXPECT_TRUE(log_.Matching("sidebar.ClearSelection").empty());
  std::u16string copied;
  ui::Clipboard::GetForCurrentThread()->ReadText(
      ui::ClipboardBuffer::kCopyPaste, nullptr, &copied);
  EXPECT_NE(copied.find(u"a.test"), std::u16string::npos);
  ui::Clipboard::DestroyClipboardForCurrentThread();
  const size_t before =
      CountFavoritesInNodes(library().FindSpace(work_)->nodes);
  window_->RunMenuCommand(Selection({tab}), "rows.favorite", "");
  EXPECT_EQ(log_.Matching("sidebar.ClearSelection").size(), 1u);
  EXPECT_EQ(CountFavoritesInNodes(library().FindSpace(work_)->nodes),
            before + 1);
}

// The view may drop its target as the selection clears; the command works
// on its own copies.
TEST_F(ShellWindowMenuCommandsTest, CommandsWorkOnCopiesOfTheTarget) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  auto target = std::make_unique<ShellMenuTarget>(Selection({a, b}));
  auto command = std::make_unique<std::string>("rows.reload");
  bridges_.sidebar->set_on_clear_selection(base::BindLambdaForTesting([&] {
    target.reset();
    command.reset();
  }));
  window_->RunMenuCommand(*target, *command, "");
  EXPECT_EQ(Calls(), Entries{"sidebar.ClearSelection"});
  EXPECT_TRUE(tabs::TabHandle(a.tab_id).Get());
}

TEST_F(ShellWindowMenuCommandsTest, MenuNumbersAreTabIdsOrNothing) {
  struct Case {
    std::string text;
    int32_t expected;
  } cases[] = {
      {"42", 42},        {"2147483647", 2147483647},
      {"abc", 0},        {"-1", 0},
      {"2147483648", 0}, {"", 0},
      {"12abc", 0},      {" 7", 0},
      {"0", 0},          {"99999999999999999999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseMenuInt(c.text), c.expected);
  }
}

TEST_F(ShellWindowMenuCommandsTest, RowsAreTheSameByTabOrByEntry) {
  ShellRow tab_a;
  tab_a.kind = 1;
  tab_a.tab_id = 5;
  tab_a.entry_id = "en_x";
  ShellRow tab_b = tab_a;
  tab_b.entry_id = "en_y";
  ShellRow other_tab = tab_a;
  other_tab.tab_id = 6;
  ShellRow fav_a;
  fav_a.kind = 0;
  fav_a.entry_id = "en_x";
  fav_a.tab_id = 5;
  ShellRow fav_b = fav_a;
  fav_b.tab_id = 9;
  ShellRow folder = fav_a;
  folder.kind = 2;
  EXPECT_TRUE(IsSameRow(tab_a, tab_b));
  EXPECT_FALSE(IsSameRow(tab_a, other_tab));
  EXPECT_TRUE(IsSameRow(fav_a, fav_b));
  EXPECT_FALSE(IsSameRow(fav_a, tab_a));
  EXPECT_FALSE(IsSameRow(fav_a, folder));
}

TEST_F(ShellWindowMenuCommandsTest, FolderEntriesComeFromTheShownRowsInOrder) {
  ShellRow inner;
  inner.kind = 2;
  inner.entry_id = "en_inner";
  ShellRow deep;
  deep.kind = 0;
  deep.entry_id = "en_deep";
  ShellRow tab_child;
  tab_child.kind = 1;
  tab_child.tab_id = 3;
  inner.children = {deep, tab_child};
  ShellRow first;
  first.kind = 0;
  first.entry_id = "en_first";
  ShellRow outer;
  outer.kind = 2;
  outer.entry_id = "en_outer";
  outer.children = {first, inner};
  // A favorite with the folder's id is not the folder.
  ShellRow look_alike;
  look_alike.kind = 0;
  look_alike.entry_id = "en_inner";
  const std::vector<ShellRow> rows = {look_alike, outer};

  EXPECT_EQ(FindFolderRow(rows, "en_inner"), &rows[1].children[1]);
  EXPECT_EQ(FindFolderRow(rows, "en_first"), nullptr);
  EXPECT_EQ(FindFolderRow(rows, "en_missing"), nullptr);
  EXPECT_EQ(FindFolderRow({}, ""), nullptr);
  std::vector<ShellRow> entries;
  CollectEntryRows(outer.children, &entries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].entry_id, "en_first");
  EXPECT_EQ(entries[1].entry_id, "en_deep");

  // A folder the sidebar does not show gives no entries.
  const ShellRow shown = AddFolder("shown");
  AddFavorite("x", shown.entry_id);
  EXPECT_TRUE(window_->FolderEntryRows(shown.entry_id).empty());
  window_->UpdateSidebarRows();
  EXPECT_EQ(window_->FolderEntryRows(shown.entry_id).size(), 1u);
  EXPECT_TRUE(window_->FolderEntryRows("en_missing").empty());
}

TEST_F(ShellWindowMenuCommandsTest, ClosingOtherTabsKeepsTheRowAndItsSplit) {
  const ShellRow a = OpenTab("a");
  ShellRow b = OpenTab("b");
  const ShellRow c = OpenTab("c");
  const ShellRow d = OpenTab("d");
  // b and c as one split: b active, c joined to it.
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(
      tabs::TabHandle(b.tab_id).Get()->GetContents()));
  ASSERT_NE(tabs()->AddToNewSplit(tabs()->GetIndexOfWebContents(
                tabs::TabHandle(c.tab_id).Get()->GetContents())),
            0);
  b.split_tab_id = c.tab_id;
  window_->UpdateSidebarRows();
  EXPECT_EQ(window_->SpaceTabIdsForRow(b, 0),
            (std::vector<int>{a.tab_id, d.tab_id}));
  // The active tab d is among those to close: b takes over first.
  tabs()->ActivateTabAt(tabs()->GetIndexOfWebContents(
      tabs::TabHandle(d.tab_id).Get()->GetContents()));
  window_->RunMenuCommand(RowTarget(b), "row.close_others", "");
  EXPECT_EQ(TabIds(), (std::vector<int>{b.tab_id, c.tab_id}));
  EXPECT_EQ(ShellWindow::TabIdOf(tabs()->GetActiveWebContents()), b.tab_id);
}

TEST_F(ShellWindowMenuCommandsTest, ClosingTabsBelowFollowsTheShownRows) {
  const ShellRow a = OpenTab("a");
  const ShellRow b = OpenTab("b");
  const ShellRow c = OpenTab("c");
  window_->UpdateSidebarRows();
  ASSERT_EQ(window_->tab_rows().size(), 3u);
  EXPECT_EQ(window_->SpaceTabIdsForRow(a, 1),
            (std::vector<int>{b.tab_id, c.tab_id}));
  // The last row has nothing below it; a row without a tab nothing at all.
  window_->RunMenuCommand(RowTarget(c), "row.close_below", "");
  EXPECT_EQ(TabIds().size(), 3u);
  ShellRow no_tab = a;
  no_tab.tab_id = 0;
  EXPECT_TRUE(window_->SpaceTabIdsForRow(no_tab, 0).empty());
  EXPECT_TRUE(window_->SpaceTabIdsForRow(no_tab, 1).empty());

  window_->RunMenuCommand(RowTarget(a), "row.close_below", "");
  EXPECT_EQ(TabIds(), (std::vector<int>{a.tab_id}));
}

TEST_F(ShellWindowMenuCommandsTest, DuplicatingATabRowOpensItsCopyNextToIt) {
  const ShellRow a = OpenTab("a");
  OpenTab("b");
  const ShellRow fav = AddFavorite("docs");
  window_->RunMenuCommand(RowTarget(fav), "row.duplicate", "");
  ASSERT_EQ(TabIds().size(), 2u);
  window_->RunMenuCommand(RowTarget(a), "row.duplicate", "");
  const std::vector<int> ids = TabIds();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], a.tab_id);
  content::WebContents* copy = tabs::TabHandle(ids[1]).Get()->GetContents();
  EXPECT_EQ(copy->GetVisibleURL(), Page("a"));
  EXPECT_EQ(tabs()->GetActiveWebContents(), copy);
}

TEST_F(ShellWindowMenuCommandsTest, BoxPaneAndSpaceCommandsAct) {
  const ShellRow fav = AddFavorite("docs");
  const ShellRow tab = OpenTab("a");
  // A favorite opens in the box; never in private mode or for a bad URL.
  window_->RunMenuCommand(RowTarget(fav), "row.open_box", "");
  std::vector<content::WebContents*> boxed;
  for (int i = 0; i < tabs()->count(); ++i) {
    if (IsTabInBox(tabs()->GetWebContentsAt(i))) {
      boxed.push_back(tabs()->GetWebContentsAt(i));
    }
  }
  ASSERT_EQ(boxed.size(), 1u);
  EXPECT_EQ(boxed[0]->GetVisibleURL(), Page("docs"));
  ShellRow bad_url = fav;
  bad_url.url = u"not a url";
  const int count = tabs()->count();
  window_->RunMenuCommand(RowTarget(bad_url), "row.open_box", "");
  window_->RunMenuCommand(RowTarget(tab), "row.open_box", "");
  EXPECT_EQ(tabs()->count(), count);

  // "Show" takes the tab id as text; a bad one shows nothing new.
  const int boxed_id = ShellWindow::TabIdOf(boxed[0]);
  window_->RunMenuCommand(OfKind(kMenuTargetBox), "box.show_page",
                          base::NumberToString(boxed_id));
  EXPECT_EQ(window_->box_tab(), boxed_id);
  window_->RunMenuCommand(OfKind(kMenuTargetBox), "box.close_page", "abc");
  EXPECT_EQ(tabs()->count(), count);
  window_->RunMenuCommand(OfKind(kMenuTargetBox), "box.close_page",
                          base::NumberToString(boxed_id));
  EXPECT_EQ(tabs()->count(), count - 1);

  // A tab row moves into the box; the pane's menu asks the toolbar.
  window_->RunMenuCommand(RowTarget(tab), "row.to_box", "");
  EXPECT_TRUE(IsTabInBox(tabs::TabHandle(tab.tab_id).Get()->GetContents()));
  ShellMenuTarget pane = OfKind(kMenuTargetPane);
  pane.pane_tab_id = tab.tab_id;
  Clear();
  window_->RunMenuCommand(pane, "pane.extensions", "");
  EXPECT_EQ(Calls(), Entries{"toolbar.ShowExtensionsMenu(" +
                             base::NumberToString(tab.tab_id) + ")"});

  // Spaces: the form for a new or an existing space, by position.
  Clear();
  window_->RunMenuCommand(SpaceTarget(home_), "space.edit", "");
  ASSERT_EQ(log_.Matching("sidebar.ShowNewSpaceForm").size(), 1u);
  EXPECT_EQ(bridges_.sidebar->last_space_form().id, home_);
  Clear();
  window_->RunMenuCommand(SpaceTarget("sp_missing"), "space.edit", "");
  EXPECT_TRUE(log_.Matching("sidebar.ShowNewSpaceForm").empty());
  window_->RunMenuCommand(SpaceTarget(""), "space.new", "");
  ASSERT_EQ(log_.Matching("sidebar.ShowNewSpaceForm").size(), 1u);
  EXPECT_TRUE(bridges_.sidebar->last_space_form().id.empty());
}

TEST_F(ShellWindowMenuCommandsTest, UnpinningShowsItsTipOncePerProfile) {
  ShellTips::StartNewRunForTesting();
  // Pinning never shows it, nor unpinning while the window shows no page.
  window_->SetSidebarPinned(true);
  window_->SetEmptyStateForTesting(true);
  window_->SetSidebarPinned(false);
  EXPECT_EQ(window_->toasts().current().serial, 0);
  window_->SetEmptyStateForTesting(false);
  window_->SetSidebarPinned(true);
  window_->SetSidebarPinned(false);
  const ShellToast first = window_->toasts().current();
  ASSERT_EQ(first.text.size(), 1u);
  EXPECT_EQ(first.text[0].text,
            u"Sidebar hidden: move the pointer to the left edge to show it");
  // Not again for this profile, even in a later run.
  ShellTips::StartNewRunForTesting();
  window_->SetSidebarPinned(true);
  window_->SetSidebarPinned(false);
  EXPECT_EQ(window_->toasts().current().serial, first.serial);
  ShellTips::StartNewRunForTesting();
}

TEST_F(ShellWindowMenuCommandsTest,
       PinningWhileNarrowHoldsUntilTheWindowWidens) {
  window_->SetPinOverrideForTesting(/*active=*/true, /*value=*/false);
  window_->UpdateSidebarPinned();
  EXPECT_FALSE(bridges_.sidebar->pinned());
  window_->SetSidebarPinned(true);
  EXPECT_TRUE(bridges_.sidebar->pinned());
  window_->SetSidebarPinned(false);
  EXPECT_FALSE(bridges_.sidebar->pinned());
  // Pinned while wide: the next narrowing unpins it on screen.
  window_->SetPinOverrideForTesting(/*active=*/false, /*value=*/false);
  window_->SetSidebarPinned(true);
  EXPECT_TRUE(bridges_.sidebar->pinned());
}

}  // namespace
}  // namespace halvex
