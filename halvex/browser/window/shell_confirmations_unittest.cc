/*
 * Checks the wording and flags of the shell's confirmation questions, the toast after a space is
 * deleted, and the counts of favorites those questions quote. One table of cases is run twice,
 * under English and then Chinese, with each question flattened into a single string so that title,
 * message, buttons and flags are compared together. Expected texts hold in one locale only, so
 * every test that reads text sets its locale first; the two counting tests need none. The last
 * tests pass awkward and very long names through the builders to show that they come out
 * unchanged.
 */
#include "halvex/browser/window/shell_confirmations.h"

#include <functional>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

// "title | message | accept / cancel" and the flags.
std::string Describe(const ShellSidebarConfirmation& question) {
  // An empty message still keeps both bars, so it shows up in the expected strings as "|  |" with
  // two spaces. A flag adds its word only when it is set, so an expected string without
  // "destructive" also asserts that the flag is false.
  return base::UTF16ToUTF8(question.title + u" | " + question.message + u" | " +
                           question.confirm + u" / " + question.cancel) +
         (question.destructive ? " destructive" : "") +
         (question.cancel_default ? " cancel-default" : "");
}

// The tests use kind 0 for a favorite, 1 for a tab and 2 for a folder. Children start empty; a
// test that needs depth fills them in afterwards.
ShellRow Row(int32_t kind, const std::u16string& title) {
  ShellRow row;
  row.kind = kind;
  row.title = title;
  return row;
}

// The question is kept as a function, not as a finished value, because its texts depend on the
// locale in force when the builder runs. One case can thus be built once per language.
struct QuestionCase {
  const char* name;
  std::function<ShellSidebarConfirmation()> build;
  std::string english;
  std::string chinese;
};

// The cases pair the singular and plural wordings and the zero counts, since each picks a
// different sentence. Both languages sit side by side, so a changed text has to be updated in both
// strings.
TEST(ShellConfirmationsTest, TextsAndButtonsInBothLanguages) {
  const QuestionCase cases[] = {
      {"one tab moves to another profile",
       [] { return BuildMoveToSpaceQuestion(1, u"Mail", u"Work", u"Office"); },
       "“Mail” Will Reopen in “Work” | “Work” uses another profile (Office); "
       "sign-ins and cookies differ, so the page may ask you to sign in "
       "again. The original tab closes. | Move / Cancel",
       "“Mail”会在「Work」里重新打开 | 「Work」用的是另一个 "
       "Profile（Office），登录状态和 Cookie "
       "不同，网页可能需要重新登录。原来的标签页会关掉。 | 移过去 / 取消"},
      {"several tabs move",
       [] { return BuildMoveToSpaceQuestion(3, u"Mail", u"Work", u"Office"); },
       "3 Tabs Will Reopen in “Work” | “Work” uses another profile (Office); "
       "sign-ins and cookies differ, so the page may ask you to sign in "
       "again. The original tab closes. | Move / Cancel",
       "3 个标签页会在「Work」里重新打开 | 「Work」用的是另一个 "
       "Profile（Office），登录状态和 Cookie "
       "不同，网页可能需要重新登录。原来的标签页会关掉。 | 移过去 / 取消"},
      {"one folder with favorites",
       [] { return BuildRemoveRowsQuestion({Row(2, u"Work")}, 4); },
       "Delete Folder “Work”? | The 4 favorites inside will also be deleted. "
       "Open pages stay open. | Delete / Cancel destructive",
       "删除文件夹“Work”？ | 其中的 4 个收藏也会被删除。打开的页面不会关闭。 "
       "| 删除 / 取消 destructive"},
      {"one folder holding only folders",
       [] { return BuildRemoveRowsQuestion({Row(2, u"Work")}, 0); },
       "Delete Folder “Work”? | The folders inside will also be deleted. | "
       "Delete / Cancel destructive",
       "删除文件夹“Work”？ | 其中的文件夹也会被删除。 | 删除 / 取消 "
       "destructive"},
      {"one favorite",
       [] { return BuildRemoveRowsQuestion({Row(0, u"Docs")}, 0); },
       "Remove “Docs” from Favorites? |  | Remove / Cancel destructive",
       "取消收藏“Docs”？ |  | 取消收藏 / 取消 destructive"},
      {"several rows with a folder",
       [] {
         // The row has no children here: the 2 in the message comes from the second argument,
         // while the 2 in the title is the number of rows. Several rows also turn on
         // cancel-default, which the single-row cases leave off.
         return BuildRemoveRowsQuestion({Row(0, u"Docs"), Row(2, u"Work")}, 2);
       },
       "Remove 2 Items? | The 2 favorites inside the folders will also be "
       "deleted. Open pages stay open. | Remove / Cancel destructive "
       "cancel-default",
       "移除 2 项？ | 文件夹里的 2 个收藏也会被删除。打开的页面不会关闭。 | "
       "移除 / 取消 destructive cancel-default"},
      {"several favorites",
       [] {
         // Without a folder among the rows the title speaks of favorites and no count of deleted
         // contents appears.
         return BuildRemoveRowsQuestion({Row(0, u"Docs"), Row(0, u"Mail")}, 0);
       },
       "Remove 2 Items from Favorites? | Open pages stay open. | Remove / "
       "Cancel destructive cancel-default",
       "取消收藏 2 项？ | 打开的页面不会关闭。 | 取消收藏 / 取消 destructive "
       "cancel-default"},
      {"opening ten pages", [] { return BuildOpenRowsQuestion(10); },
       "Open 10 Tabs? | They all open in this space at once. | Open / Cancel",
       "打开 10 个标签页？ | 它们会在当前空间里一起打开。 | 打开 / 取消"},
      {"closing one tab",
       [] { return BuildCloseRowsQuestion(1, u"Mail", false); },
       "Close “Mail”? |  | Close / Cancel destructive cancel-default",
       "关闭“Mail”？ |  | 关闭 / 取消 destructive cancel-default"},
      {"closing tabs of favorites",
       [] { return BuildCloseRowsQuestion(2, u"Mail", true); },
       "Close 2 Tabs? | Favorites stay; only their open pages close. | Close / "
       "Cancel destructive cancel-default",
       "关闭 2 个标签页？ | 收藏不受影响，关掉的只是它们打开的页面。 | 关闭 / "
       "取消 destructive cancel-default"},
      {"deleting a space with one favorite",
       [] { return BuildDeleteSpaceQuestion(u"Work", 1, u"Office"); },
       "Delete the Space “Work”? | Its 1 favorite is deleted with it. This "
       "can't be undone. Its open tabs close.\nIt's deleted on your other "
       "synced devices too. The profile “Office” stays, with its sign-ins and "
       "cookies. | Delete / Cancel destructive cancel-default",
       "删除空间「Work」？ | 这个空间里的 1 "
       "条收藏会一起删除，不能撤销。它打开的标签页会关闭。\n同步的其他设备上也"
       "会删除。Profile「Office」保留，登录与 Cookie 不受影响。 | 删除 / 取消 "
       "destructive cancel-default"},
      {"deleting a space with favorites",
       [] { return BuildDeleteSpaceQuestion(u"Work", 12, u"Office"); },
       "Delete the Space “Work”? | Its 12 favorites are deleted with it. This "
       "can't be undone. Its open tabs close.\nIt's deleted on your other "
       "synced devices too. The profile “Office” stays, with its sign-ins and "
       "cookies. | Delete / Cancel destructive cancel-default",
       "删除空间「Work」？ | 这个空间里的 12 "
       "条收藏会一起删除，不能撤销。它打开的标签页会关闭。\n同步的其他设备上也"
       "会删除。Profile「Office」保留，登录与 Cookie 不受影响。 | 删除 / 取消 "
       "destructive cancel-default"},
      {"deleting an empty space",
       [] { return BuildDeleteSpaceQuestion(u"Work", 0, u"Office"); },
       "Delete the Space “Work”? | The space has no favorites. Its open tabs "
       "close.\nIt's deleted on your other synced devices too. The profile "
       "“Office” stays, with its sign-ins and cookies. | Delete / Cancel "
       "destructive cancel-default",
       "删除空间「Work」？ | "
       "这个空间里没有收藏。它打开的标签页会关闭。\n同步的其他设备上也会删除。"
       "Profile「Office」保留，登录与 Cookie 不受影响。 | 删除 / 取消 "
       "destructive cancel-default"},
  };
  for (const QuestionCase& c : cases) {
    // The cases share the same two assertions, so the trace is what tells which one failed.
    SCOPED_TRACE(c.name);
    {
      // Each locale lives in its own block, so the English one has ended before the Chinese one is
      // set.
      test::ScopedUiLocale locale("en-US");
      // The builder must be called inside the block, while the locale is in force.
      EXPECT_EQ(Describe(c.build()), c.english);
    }
    {
      test::ScopedUiLocale locale("zh-CN");
      EXPECT_EQ(Describe(c.build()), c.chinese);
    }
  }
}

TEST(ShellConfirmationsTest, DeletedSpaceToast) {
  {
    // The inner block ends the English locale; the Chinese one below lasts to the end of the test.
    test::ScopedUiLocale locale("en-US");
    EXPECT_EQ(DeletedSpaceToastText(u"Work"), u"Deleted the Space “Work”");
  }
  test::ScopedUiLocale locale("zh-CN");
  EXPECT_EQ(DeletedSpaceToastText(u"Work"), u"已删除空间「Work」");
}

TEST(ShellConfirmationsTest, CountsFavoritesAtAnyDepth) {
  ShellRow inner = Row(2, u"inner");
  // Two favorites and a folder without children, which adds nothing: inner counts 2.
  inner.children = {Row(0, u"a"), Row(0, u"b"), Row(2, u"empty")};
  ShellRow outer = Row(2, u"outer");
  outer.children = {Row(0, u"c"), inner};
  // Outer gives c plus the 2 of inner, which is 3; the tab gives 0 and d gives 1, so the sum is 4.
  EXPECT_EQ(CountFavoriteRows({outer, Row(1, u"tab"), Row(0, u"d")}), 4u);
  EXPECT_EQ(CountFavoriteRows({}), 0u);
}

TEST(ShellConfirmationsTest, CountsFavoritesInLibraryNodes) {
  // The children are taken by value and moved in, so the same entry and empty nodes can be reused
  // in several trees below.
  auto node = [](LibraryNodeKind kind, std::vector<LibraryNode> children) {
    LibraryNode made;
    made.kind = kind;
    made.children = std::move(children);
    return made;
  };
  const LibraryNode entry = node(LibraryNodeKind::kEntry, {});
  const LibraryNode empty = node(LibraryNodeKind::kFolder, {});
  const LibraryNode only_folders =
      node(LibraryNodeKind::kFolder, {empty, empty});
  // One entry directly, two in the subfolder and none in the empty folders make 3. The four
  // folders, the outer one included, are not counted.
  const LibraryNode nested = node(
      LibraryNodeKind::kFolder,
      {entry, node(LibraryNodeKind::kFolder, {entry, entry, empty}), empty});
  EXPECT_EQ(CountFavoritesInNode(entry), 1u);
  EXPECT_EQ(CountFavoritesInNode(empty), 0u);
  EXPECT_EQ(CountFavoritesInNode(only_folders), 0u);
  EXPECT_EQ(CountFavoritesInNode(nested), 3u);
  // The list sums its nodes: 3 for nested, 1 for entry and 0 for only_folders.
  EXPECT_EQ(CountFavoritesInNodes({nested, entry, only_folders}), 4u);
  EXPECT_EQ(CountFavoritesInNodes({}), 0u);
}

// Titles and names are text, never formats: what they hold stays as it is.
TEST(ShellConfirmationsTest, NamesStayLiteral) {
  test::ScopedUiLocale locale("en-US");
  // The names hold printf and placeholder patterns, both kinds of quotation marks, text direction
  // controls and a line break. A builder that treated a name as a format, or escaped or cleaned
  // it, would change at least one of them.
  for (const std::u16string& name :
       {std::u16string(u"100%s %d %n"), std::u16string(u"“quoted” \"plain\""),
        std::u16string(u"「空间」"), std::u16string(u"\u202Eevil\u202C\u200F"),
        std::u16string(u"two\nlines"), std::u16string(u"$1 {0} %1$s")}) {
    SCOPED_TRACE(base::UTF16ToUTF8(name));
    EXPECT_EQ(BuildCloseRowsQuestion(1, name, false).title,
              u"Close “" + name + u"”?");
    // The same name fills several slots, so a builder that searched already inserted text for
    // placeholders such as $1 would be caught here.
    EXPECT_EQ(BuildMoveToSpaceQuestion(1, name, name, name).title,
              u"“" + name + u"” Will Reopen in “" + name + u"”");
    EXPECT_EQ(BuildDeleteSpaceQuestion(name, 2, name).title,
              u"Delete the Space “" + name + u"”?");
    // Only the sentence with the profile name is looked for, since the rest of this message is
    // covered by the table above.
    EXPECT_NE(BuildDeleteSpaceQuestion(name, 2, name)
                  .message.find(u"The profile “" + name + u"” stays"),
              std::u16string::npos);
    EXPECT_EQ(BuildRemoveRowsQuestion({Row(2, name)}, 0).title,
              u"Delete Folder “" + name + u"”?");
    EXPECT_EQ(DeletedSpaceToastText(name),
              u"Deleted the Space “" + name + u"”");
  }
}

TEST(ShellConfirmationsTest, HugeTitlesAreQuotedWhole) {
  test::ScopedUiLocale locale("en-US");
  // 1 << 20 is 1,048,576 characters. The builders have to quote the title whole, so any shortening
  // belongs to whoever shows the question.
  const std::u16string huge(1 << 20, u'x');
  EXPECT_EQ(BuildCloseRowsQuestion(1, huge, false).title,
            u"Close “" + huge + u"”?");
  EXPECT_EQ(BuildRemoveRowsQuestion({Row(0, huge)}, 0).title,
            u"Remove “" + huge + u"” from Favorites?");
}

}  // namespace
}  // namespace halvex
