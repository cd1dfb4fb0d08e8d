/*
 * Composes the wording and button flags of the questions about moving, removing, opening and
 * closing rows or tabs and deleting a space, plus the short notice for a deleted space. The
 * builders only return filled structs or strings; they show nothing and carry nothing out. Callers
 * supply the counts and names, and the recursive counters here produce favorite counts from
 * library nodes or from sidebar rows. Each text is passed to Localized in both languages, English
 * first, so a change in wording has to be made twice.
 */
#include "halvex/browser/window/shell_confirmations.h"

#include <algorithm>

#include "base/strings/string_number_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

// Values of ShellRow::kind. They are repeated here as plain numbers, so they must stay equal to
// what the code that makes the rows stores there.
constexpr int32_t kFavoriteRow = 0;
constexpr int32_t kFolderRow = 2;

// Plain decimal digits without grouping in either language: 1234 gives "1234".
std::u16string Count(size_t count) {
  return base::NumberToString16(count);
}

// A question with the shared Cancel button.
ShellSidebarConfirmation Question(std::u16string title,
                                  std::u16string message,
                                  std::u16string confirm,
                                  bool destructive,
                                  bool cancel_default) {
  // The texts arrive by value and are moved on, so a caller that is done with its string can hand
  // it over without a copy. The two flags are neighbouring bools that the compiler won't tell
  // apart, which is why calls label them.
  ShellSidebarConfirmation question;
  question.title = std::move(title);
  question.message = std::move(message);
  question.confirm = std::move(confirm);
  question.cancel = Localized(u"Cancel", u"取消");
  question.destructive = destructive;
  question.cancel_default = cancel_default;
  return question;
}

}  // namespace

// Recurses together with CountFavoritesInNodes: an entry counts as 1, anything else as the sum of
// its children. A folder with two entries and a subfolder holding one gives 3; an empty folder
// gives 0.
uint64_t CountFavoritesInNode(const LibraryNode& node) {
  return node.is_entry() ? 1 : CountFavoritesInNodes(node.children);
}

uint64_t CountFavoritesInNodes(const std::vector<LibraryNode>& nodes) {
  uint64_t count = 0;
  for (const LibraryNode& node : nodes) {
    count += CountFavoritesInNode(node);
  }
  return count;
}

size_t CountFavoriteRows(const std::vector<ShellRow>& rows) {
  size_t count = 0;
  for (const ShellRow& row : rows) {
    // The comparison adds 1 or 0. Children are counted whatever the row's kind, so favorites at
    // any depth are included, while a folder itself adds nothing.
    count += row.kind == kFavoriteRow;
    count += CountFavoriteRows(row.children);
  }
  return count;
}

ShellSidebarConfirmation BuildMoveToSpaceQuestion(
    size_t tab_count,
    const std::u16string& tab_title,
    const std::u16string& space_name,
    const std::u16string& profile_name) {
  // `tab_title` is used only for exactly one tab; with 3 tabs the title starts "3 Tabs Will Reopen
  // in".
  std::u16string title =
      tab_count == 1
          ? Localized(
                u"“" + tab_title + u"” Will Reopen in “" + space_name + u"”",
                u"“" + tab_title + u"”会在「" + space_name + u"」里重新打开")
          : Localized(Count(tab_count) + u" Tabs Will Reopen in “" +
                          space_name + u"”",
                      Count(tab_count) + u" 个标签页会在「" + space_name +
                          u"」里重新打开");
  std::u16string message = Localized(
      u"“" + space_name + u"” uses another profile (" + profile_name +
          u"); sign-ins and cookies differ, so the page may ask you to sign "
          u"in again. The original tab closes.",
      u"「" + space_name + u"」用的是另一个 Profile（" + profile_name +
          u"），登录状态和 Cookie 不同，网页可能需要重新登录。原来的标签页会关"
          u"掉。");
  return Question(std::move(title), std::move(message),
                  Localized(u"Move", u"移过去"), /*destructive=*/false,
                  /*cancel_default=*/false);
}

ShellSidebarConfirmation BuildRemoveRowsQuestion(
    const std::vector<ShellRow>& rows,
    size_t favorites_inside) {
  const std::u16string m = Count(favorites_inside);
  // The order of the checks matters: a single folder first, then any other single row, then
  // everything else. Testing the size first also keeps front() from being called on an empty list.
  if (rows.size() == 1 && rows.front().kind == kFolderRow) {
    const std::u16string& folder = rows.front().title;
    return Question(
        Localized(u"Delete Folder “" + folder + u"”?",
                  u"删除文件夹“" + folder + u"”？"),
        favorites_inside > 0
            ? Localized(
                  u"The " + m +
                      u" favorites inside will also be deleted. Open pages "
                      u"stay open.",
                  u"其中的 " + m + u" 个收藏也会被删除。打开的页面不会关闭。")
            : Localized(u"The folders inside will also be deleted.",
                        u"其中的文件夹也会被删除。"),
        Localized(u"Delete", u"删除"), /*destructive=*/true,
        /*cancel_default=*/false);
  }
  // Reached only when the one row isn't a folder. Nothing lies inside it, so the message is empty
  // and `favorites_inside` is ignored.
  if (rows.size() == 1) {
    const std::u16string& favorite = rows.front().title;
    return Question(Localized(u"Remove “" + favorite + u"” from Favorites?",
                              u"取消收藏“" + favorite + u"”？"),
                    std::u16string(), Localized(u"Remove", u"取消收藏"),
                    /*destructive=*/true, /*cancel_default=*/false);
  }
  const std::u16string n = Count(rows.size());
  // One folder among the rows is enough to change the wording, since "from Favorites" wouldn't fit
  // a folder.
  const bool folder =
      std::any_of(rows.begin(), rows.end(),
                  [](const ShellRow& row) { return row.kind == kFolderRow; });
  std::u16string title =
      folder ? Localized(u"Remove " + n + u" Items?", u"移除 " + n + u" 项？")
             : Localized(u"Remove " + n + u" Items from Favorites?",
                         u"取消收藏 " + n + u" 项？");
  std::u16string accept = folder ? Localized(u"Remove", u"移除")
                                 : Localized(u"Remove", u"取消收藏");
  // `n` counts the selected rows and `m` the favorites inside their folders. Three rows, one of
  // them a folder with 4 favorites, give "Remove 3 Items?" and "The 4 favorites inside the
  // folders", so the caller must not include directly selected favorites in `favorites_inside`.
  std::u16string message =
      favorites_inside > 0
          ? Localized(
                u"The " + m +
                    u" favorites inside the folders will also be "
                    u"deleted. Open pages stay open.",
                u"文件夹里的 " + m + u" 个收藏也会被删除。打开的页面不会关闭。")
          : Localized(u"Open pages stay open.", u"打开的页面不会关闭。");
  // Cancel is the default for several rows, unlike the single-row questions above.
  return Question(std::move(title), std::move(message), std::move(accept),
                  /*destructive=*/true, /*cancel_default=*/true);
}

ShellSidebarConfirmation BuildOpenRowsQuestion(size_t page_count) {
  const std::u16string p = Count(page_count);
  // Opening removes nothing, so neither flag is set.
  return Question(
      Localized(u"Open " + p + u" Tabs?", u"打开 " + p + u" 个标签页？"),
      Localized(u"They all open in this space at once.",
                u"它们会在当前空间里一起打开。"),
      Localized(u"Open", u"打开"), /*destructive=*/false,
      /*cancel_default=*/false);
}

ShellSidebarConfirmation BuildCloseRowsQuestion(
    size_t tab_count,
    const std::u16string& first_title,
    bool has_favorite) {
  const std::u16string n = Count(tab_count);
  // `first_title` matters only when exactly one tab closes; otherwise the count stands in for it.
  std::u16string title =
      tab_count == 1
          ? Localized(u"Close “" + first_title + u"”?",
                      u"关闭“" + first_title + u"”？")
          : Localized(u"Close " + n + u" Tabs?", u"关闭 " + n + u" 个标签页？");
  // Without a favorite among the rows there is nothing to reassure about, and the message stays
  // empty.
  std::u16string message =
      has_favorite ? Localized(u"Favorites stay; only their open pages close.",
                               u"收藏不受影响，关掉的只是它们打开的页面。")
                   : std::u16string();
  return Question(std::move(title), std::move(message),
                  Localized(u"Close", u"关闭"), /*destructive=*/true,
                  /*cancel_default=*/true);
}

ShellSidebarConfirmation BuildDeleteSpaceQuestion(
    const std::u16string& space_name,
    size_t favorite_count,
    const std::u16string& profile_name) {
  const std::u16string n = Count(favorite_count);
  std::u16string first;
  // English needs three forms: none, "Its 1 favorite is deleted" and "Its 5 favorites are
  // deleted". Chinese uses one form for every count above zero.
  if (favorite_count == 0) {
    first = Localized(u"The space has no favorites.", u"这个空间里没有收藏。");
  } else {
    first = Localized(
        u"Its " + n +
            (favorite_count == 1 ? u" favorite is" : u" favorites are") +
            u" deleted with it. This can't be undone.",
        u"这个空间里的 " + n + u" 条收藏会一起删除，不能撤销。");
  }
  // The English text starts with a space because it is joined directly to `first`; Chinese
  // sentences follow each other without one.
  const std::u16string second =
      Localized(u" Its open tabs close.", u"它打开的标签页会关闭。");
  const std::u16string third = Localized(
      u"It's deleted on your other synced devices too. The profile “" +
          profile_name + u"” stays, with its sign-ins and cookies.",
      u"同步的其他设备上也会删除。Profile「" + profile_name +
          u"」保留，登录与 Cookie 不受影响。");
  // The first two sentences share a line and the note on synced devices and the profile goes on a
  // second one.
  return Question(Localized(u"Delete the Space “" + space_name + u"”?",
                            u"删除空间「" + space_name + u"」？"),
                  first + second + u"\n" + third, Localized(u"Delete", u"删除"),
                  /*destructive=*/true, /*cancel_default=*/true);
}

std::u16string DeletedSpaceToastText(const std::u16string& space_name) {
  return Localized(u"Deleted the Space “" + space_name + u"”",
                   u"已删除空间「" + space_name + u"」");
}

}  // namespace halvex
