/*
 * Checks the notices and button actions against tables of expected results, in English and in
 * Chinese. Small builders make a status for each state, UpdateCases pairs it with the notice it
 * should give, and one loop compares them field by field under each locale. Separate tests cover
 * the first-run notice, the rounding of megabytes, the action of each button index and the web
 * site paths. Expected texts are written out in full, running version 0.1.0 included, so a change
 * of kProductVersion or of any wording has to be made here too.
 */
#include "halvex/browser/window/shell_update_notices.h"

#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

// The visible strings of one notice in one language. An empty string means the notice must leave
// that part empty, not that it goes unchecked.
struct Texts {
  std::u16string title;
  std::u16string text;
  std::u16string detail;
  std::u16string link;
  // Labels in display order, which is also the order of the indexes a press reports.
  std::vector<std::u16string> buttons;
};

// Lets a row leave out trailing parts; whatever is left out is expected to be empty.
Texts T(std::u16string title,
        std::u16string text,
        std::u16string detail = u"",
        std::u16string link = u"",
        std::vector<std::u16string> buttons = {}) {
  return Texts{std::move(title), std::move(text), std::move(detail),
               std::move(link), std::move(buttons)};
}

// One status with the notice expected from it in both languages. The fields after `shown` are
// compared only when a notice is expected.
struct UpdateCase {
  const char* name;
  ShellUpdateStatus status;
  // No notice when false.
  bool shown;
  // The plain number rather than the constant, which is local to the notices' source file.
  int icon;
  bool critical;
  bool compact;
  // -1 where the notice has no progress bar, which is the value a builder leaves when it doesn't
  // set progress.
  double progress;
  Texts english;
  Texts chinese;
};

// The values after `false` are fillers that the loop never reaches.
UpdateCase Hidden(const char* name, const ShellUpdateStatus& status) {
  return UpdateCase{name, status, false, 0, false, false, -1, Texts(), Texts()};
}

// Takes any int, so that rows can pass states outside the known range, such as 11 and -1.
ShellUpdateStatus Status(int state, const std::string& version = "2.0.0") {
  ShellUpdateStatus status;
  status.state = state;
  status.version = version;
  return status;
}

ShellUpdateStatus Downloading(int64_t received,
                              int64_t expected,
                              int32_t seconds) {
  ShellUpdateStatus status = Status(5);
  status.received_bytes = received;
  status.expected_bytes = expected;
  status.seconds_left = seconds;
  return status;
}

// Takes all the flags that ReadyNotice and ReadyButtonAction branch on, so each row spells out the
// whole combination it tests.
ShellUpdateStatus Ready(bool waiting,
                        int32_t downloads,
                        bool pending,
                        bool dismissed) {
  ShellUpdateStatus status = Status(7);
  status.waiting_for_downloads = waiting;
  status.downloads_in_progress = downloads;
  status.restart_pending = pending;
  status.dismissed = dismissed;
  return status;
}

// An expected size of 0 stands for an unknown size and should leave the detail empty.
ShellUpdateStatus Available(int64_t expected, bool dismissed = false) {
  ShellUpdateStatus status = Status(4);
  status.expected_bytes = expected;
  status.dismissed = dismissed;
  return status;
}

// Holds both languages in each row, so the table doesn't depend on the current locale and can be
// rebuilt for each pass.
std::vector<UpdateCase> UpdateCases() {
  const Texts keep_en =
      T(u"", u"Keep browsing; this will say when it's ready.");
  const Texts keep_zh = T(u"", u"可以照常使用，下载好会在这里告诉你。");
  // The downloading rows differ only in detail and progress, so the title, text and Cancel button
  // are shared here. The pair holds English first, then Chinese.
  auto downloading = [&](std::u16string detail_en, std::u16string detail_zh) {
    return std::pair<Texts, Texts>(
        T(u"Downloading Halvex 2.0.0", keep_en.text, detail_en, u"",
          {u"Cancel"}),
        T(u"正在下载 Halvex 2.0.0", keep_zh.text, detail_zh, u"", {u"取消"}));
  };
  // 61 seconds left round up to 2 minutes, and 48400000 bytes round down to 48 MB.
  const auto dl_progress = downloading(u"48 MB / 120 MB · about 2 min left",
                                       u"48 MB / 120 MB · 还要大约 2 分钟");
  // With an expected size of 0 even the known 5000000 received bytes and 61 seconds are not shown.
  const auto dl_no_size = downloading(u"", u"");
  // Used for both 0 and -30 seconds, which have to look the same.
  const auto dl_no_time = downloading(u"48 MB / 120 MB", u"48 MB / 120 MB");
  // The counts are shown as reported, although 200 / 120 is held to 1.0 for the bar.
  const auto dl_over = downloading(u"200 MB / 120 MB", u"200 MB / 120 MB");
  // Rows for one state sit together, each taking a different branch. Available is tried with a
  // size, without one and after Later, when it must vanish. Ready is tried with no flag, with a
  // page playing (0 downloads), with 1 and 2 downloads for the singular and plural, with a restart
  // pending, and after Later. The pending row also reports 2 downloads, which must not bring up
  // the restart question because the waiting flag is off. The last two rows check that unknown
  // state numbers show nothing.
  return {
      Hidden("idle", Status(0)),
      Hidden("checking", Status(1)),
      Hidden("up to date", Status(2)),
      Hidden("check failed", Status(3)),
      {"available with size", Available(120000000), true, 11, false, false, -1,
       T(u"Halvex 2.0.0 is available", u"You have 0.1.0.", u"About 120 MB",
         u"What's New", {u"Download", u"Later"}),
       T(u"Halvex 2.0.0 可以更新了", u"你现在用的是 0.1.0。", u"大约 120 MB",
         u"更新说明", {u"下载并更新", u"稍后"})},
      {"available without size", Available(0), true, 11, false, false, -1,
       T(u"Halvex 2.0.0 is available", u"You have 0.1.0.", u"", u"What's New",
         {u"Download", u"Later"}),
       T(u"Halvex 2.0.0 可以更新了", u"你现在用的是 0.1.0。", u"", u"更新说明",
         {u"下载并更新", u"稍后"})},
      Hidden("available after later", Available(5, true)),
      {"downloading", Downloading(48400000, 120000000, 61), true, 12, false,
       false, 48400000.0 / 120000000.0, dl_progress.first, dl_progress.second},
      {"downloading, size unknown", Downloading(5000000, 0, 61), true, 12,
       false, false, 0, dl_no_size.first, dl_no_size.second},
      {"downloading, no time left", Downloading(48400000, 120000000, 0), true,
       12, false, false, 48400000.0 / 120000000.0, dl_no_time.first,
       dl_no_time.second},
      {"downloading, negative time", Downloading(48400000, 120000000, -30),
       true, 12, false, false, 48400000.0 / 120000000.0, dl_no_time.first,
       dl_no_time.second},
      // More bytes than expected: a full bar, the counts as reported.
      {"downloading, more than expected", Downloading(200000000, 120000000, 0),
       true, 12, false, false, 1.0, dl_over.first, dl_over.second},
      {"extracting", Status(6), true, 12, false, false, 1,
       T(u"Preparing Halvex 2.0.0", keep_en.text),
       T(u"正在准备 Halvex 2.0.0", keep_zh.text)},
      {"ready", Ready(false, 0, false, false), true, 11, false, false, -1,
       T(u"Halvex 2.0.0 is ready",
         u"Your tabs and spaces come back after restarting.", u"",
         u"What's New", {u"Restart and Update", u"Later"}),
       T(u"Halvex 2.0.0 已经下载好", u"重启后，打开的标签页和空间都会回来。",
         u"", u"更新说明", {u"重启并更新", u"稍后"})},
      {"ready, a page plays", Ready(true, 0, false, false), true, 14, false,
       false, -1,
       T(u"Restart and update to Halvex 2.0.0?",
         u"A page is playing; restarting stops it.", u"", u"",
         {u"Restart", u"Later"}),
       T(u"重启并更新到 Halvex 2.0.0？", u"有网页正在播放，重启会让它停下。",
         u"", u"", {u"重启", u"稍后"})},
      {"ready, one download", Ready(true, 1, false, false), true, 14, false,
       false, -1,
       T(u"Restart and update to Halvex 2.0.0?",
         u"1 download isn't finished; restarting cancels it.", u"", u"",
         {u"After Downloads", u"Restart Now", u"Later"}),
       T(u"重启并更新到 Halvex 2.0.0？",
         u"还有 1 个下载没完成，重启会取消它们。", u"", u"",
         {u"等下载完再重启", u"现在重启", u"稍后"})},
      {"ready, two downloads", Ready(true, 2, false, false), true, 14, false,
       false, -1,
       T(u"Restart and update to Halvex 2.0.0?",
         u"2 downloads aren't finished; restarting cancels them.", u"", u"",
         {u"After Downloads", u"Restart Now", u"Later"}),
       T(u"重启并更新到 Halvex 2.0.0？",
         u"还有 2 个下载没完成，重启会取消它们。", u"", u"",
         {u"等下载完再重启", u"现在重启", u"稍后"})},
      {"ready, restart pending", Ready(false, 2, true, false), true, 11, false,
       true, -1, T(u"", u"Restarts after downloads", u"", u"", {u"Cancel"}),
       T(u"", u"下载完成后重启", u"", u"", {u"取消"})},
      {"ready, later", Ready(false, 0, false, true), true, 11, false, true, -1,
       T(u"", u"2.0.0 installs when you quit", u"", u"", {u"Restart"}),
       T(u"", u"2.0.0 已下载好，退出时安装", u"", u"", {u"重启"})},
      {"download failed", Status(8), true, 14, true, false, -1,
       T(u"The update didn't download", u"Your 0.1.0 still works.", u"", u"",
         {u"Try Again", u"Later"}),
       T(u"更新没下载完", u"现在的 0.1.0 不受影响。", u"", u"",
         {u"再试一次", u"稍后"})},
      {"unusable", Status(9), true, 14, true, false, -1,
       T(u"The update wasn't valid; nothing installed",
         u"The download didn't match what was published and was deleted. "
         u"Your 0.1.0 still works.",
         u"", u"", {u"Download Again", u"Open Website", u"Later"}),
       T(u"更新包没通过校验，没有安装",
         u"下载的文件和发布的对不上，已经删掉。现在的 0.1.0 不受影响。", u"",
         u"", {u"重新下载", u"到官网下载", u"稍后"})},
      {"installing", Status(10), true, 11, false, true, -1,
       T(u"", u"Restarting…"), T(u"", u"正在重启…")},
      Hidden("unknown state", Status(11)),
      Hidden("negative state", Status(-1)),
  };
}

// Compares the strings and also checks what holds for the buttons of every notice tested here:
// enabled, and without a tooltip. The labels are gathered first so that a wrong count, order or
// wording shows up in one comparison.
void ExpectTexts(const ShellNotice& notice, const Texts& texts) {
  EXPECT_EQ(notice.title, texts.title);
  EXPECT_EQ(notice.text, texts.text);
  EXPECT_EQ(notice.detail, texts.detail);
  EXPECT_EQ(notice.link_text, texts.link);
  std::vector<std::u16string> labels;
  for (const ShellNoticeButton& button : notice.buttons) {
    labels.push_back(button.text);
    EXPECT_TRUE(button.enabled);
    EXPECT_TRUE(button.tooltip.empty());
  }
  EXPECT_EQ(labels, texts.buttons);
}

// Runs the whole table once for each language. Icon, flags and progress must be the same in both,
// and only the texts differ.
TEST(ShellUpdateNoticesTest, EveryStateInBothLanguages) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    // Set before any notice is built, because the texts are chosen at that moment, and kept for
    // the whole pass.
    test::ScopedUiLocale ui_locale(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    for (const UpdateCase& c : UpdateCases()) {
      // Adds the locale and row name to each failure below, since the same assertions run for all
      // rows.
      SCOPED_TRACE(std::string(locale) + ": " + c.name);
      const std::optional<ShellNotice> notice = BuildUpdateNotice(c.status);
      // An ASSERT, so that a missing notice ends the test instead of being dereferenced further
      // down.
      ASSERT_EQ(notice.has_value(), c.shown);
      if (!notice) {
        continue;
      }
      EXPECT_EQ(notice->id, "shell.update");
      EXPECT_EQ(notice->icon, c.icon);
      EXPECT_EQ(notice->critical, c.critical);
      EXPECT_EQ(notice->compact, c.compact);
      EXPECT_FALSE(notice->closeable);
      // Allows for floating-point rounding, as some expected values are quotients such as
      // 48400000.0 / 120000000.0.
      EXPECT_DOUBLE_EQ(notice->progress, c.progress);
      ExpectTexts(*notice, chinese ? c.chinese : c.english);
      // Only the first button of a card that has a choice is primary.
      for (size_t i = 0; i < notice->buttons.size(); ++i) {
        // A lone button, such as Cancel or the compact Restart, must not be primary.
        const bool choice = notice->buttons.size() > 1;
        EXPECT_EQ(notice->buttons[i].primary, choice && i == 0) << i;
      }
    }
  }
}

// The first-run notice depends on the flag alone, so no status is involved.
TEST(ShellUpdateNoticesTest, UpdatedNoticeOnlyOnTheFirstRunAfterAnUpdate) {
  test::ScopedUiLocale ui_locale("en-US");
  EXPECT_FALSE(BuildUpdatedNotice(false));
  std::optional<ShellNotice> notice = BuildUpdatedNotice(true);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->id, "shell.updated");
  EXPECT_EQ(notice->icon, 13);
  ExpectTexts(*notice, {u"Updated to Halvex 0.1.0",
                        u"• The first version",
                        u"",
                        u"",
                        {u"What's New", u"Got It"}});
  EXPECT_TRUE(notice->buttons[0].primary);
  EXPECT_FALSE(notice->buttons[1].primary);

  // The notice has to be built again after the switch: the earlier one already holds its English
  // strings.
  ui_locale.Use("zh-CN");
  notice = BuildUpdatedNotice(true);
  ASSERT_TRUE(notice);
  ExpectTexts(*notice, {u"已更新到 Halvex 0.1.0",
                        u"• 第一个版本",
                        u"",
                        u"",
                        {u"更新说明", u"知道了"}});
}

// Covers both sides of the rounding step: 499999 stays at 0 and 500000 becomes 1, while 1499999 is
// still 1. A negative count gives 0, and 9000000000000 needs 64 bits and prints without digit
// grouping.
TEST(ShellUpdateNoticesTest, MegabytesRoundHalfUp) {
  const struct {
    int64_t bytes;
    const char16_t* text;
  } cases[] = {
      {0, u"0 MB"},
      {499999, u"0 MB"},
      {500000, u"1 MB"},
      {1000000, u"1 MB"},
      {1499999, u"1 MB"},
      {48400000, u"48 MB"},
      {120000000, u"120 MB"},
      {-5, u"0 MB"},
      {9000000000000, u"9000000 MB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatMegabytes(c.bytes), c.text) << c.bytes;
  }
}

// Checks what a press means, independent of the labels. Indexes 2 and 3 go past the last button of
// most notices, which pins down what such a press falls back to. No locale is set because actions
// don't depend on the language.
TEST(ShellUpdateNoticesTest, ButtonsByStateAndIndex) {
  using A = ShellUpdateAction;
  // The two waiting rows show why the download count matters: index 0 cancels downloads and
  // installs when the count is 0, but restarts after the downloads when it is 2. The updated row
  // uses state 0 to show that its id is enough, and the last row uses a foreign id with state 4,
  // which would otherwise give kDownload.
  const struct {
    const char* name;
    const char* id;
    ShellUpdateStatus status;
    // Each row needs all four entries, because the loop reads up to index 3 without checking the
    // size.
    std::vector<A> by_index;  // Indexes 0, 1, 2, 3.
  } cases[] = {
      {"available",
       "shell.update",
       Available(1),
       {A::kDownload, A::kLater, A::kLater, A::kLater}},
      {"failed",
       "shell.update",
       Status(8),
       {A::kDownload, A::kLater, A::kLater, A::kLater}},
      {"downloading",
       "shell.update",
       Downloading(1, 2, 3),
       {A::kCancelDownload, A::kCancelDownload, A::kCancelDownload,
        A::kCancelDownload}},
      {"ready",
       "shell.update",
       Ready(false, 0, false, false),
       {A::kInstallAndRestart, A::kLater, A::kLater, A::kLater}},
      {"ready after later",
       "shell.update",
       Ready(false, 0, false, true),
       {A::kInstallAndRestart, A::kInstallAndRestart, A::kInstallAndRestart,
        A::kInstallAndRestart}},
      {"restart pending",
       "shell.update",
       Ready(false, 1, true, false),
       {A::kCancelRestartAfterDownloads, A::kCancelRestartAfterDownloads,
        A::kCancelRestartAfterDownloads, A::kCancelRestartAfterDownloads}},
      {"waiting, a page plays",
       "shell.update",
       Ready(true, 0, false, false),
       {A::kInstallCancellingDownloads, A::kLater, A::kLater, A::kLater}},
      {"waiting, downloads",
       "shell.update",
       Ready(true, 2, false, false),
       {A::kRestartAfterDownloads, A::kInstallCancellingDownloads, A::kLater,
        A::kLater}},
      {"unusable",
       "shell.update",
       Status(9),
       {A::kDownload, A::kOpenDownloadPage, A::kLater, A::kLater}},
      {"extracting",
       "shell.update",
       Status(6),
       {A::kNone, A::kNone, A::kNone, A::kNone}},
      {"installing",
       "shell.update",
       Status(10),
       {A::kNone, A::kNone, A::kNone, A::kNone}},
      {"idle",
       "shell.update",
       Status(0),
       {A::kNone, A::kNone, A::kNone, A::kNone}},
      {"updated",
       "shell.updated",
       Status(0),
       {A::kOpenReleaseNotesAndClear, A::kClearJustUpdated,
        A::kClearJustUpdated, A::kClearJustUpdated}},
      {"another notice",
       "shell.import.done",
       Status(4),
       {A::kNone, A::kNone, A::kNone, A::kNone}},
  };
  for (const auto& c : cases) {
    for (int index = 0; index < 4; ++index) {
      // The row name and index are printed on failure, since the enum values alone don't say which
      // press was wrong.
      EXPECT_EQ(UpdateNoticeButtonAction(c.id, c.status, index),
                c.by_index[index])
          << c.name << " index " << index;
    }
  }
}

// English pages sit under /en and Chinese ones at the root. Only paths are compared, so the test
// doesn't depend on the site's host name.
TEST(ShellUpdateNoticesTest, WebSitePagesFollowTheLanguage) {
  test::ScopedUiLocale ui_locale("en-US");
  EXPECT_EQ(UpdateDownloadPageUrl().path(), "/en/download/");
  EXPECT_EQ(ReleaseNotesUrl("2.0.0").path(), "/en/releases/2.0.0/");
  ui_locale.Use("zh-CN");
  EXPECT_EQ(UpdateDownloadPageUrl().path(), "/download/");
  EXPECT_EQ(ReleaseNotesUrl("2.0.0").path(), "/releases/2.0.0/");
  EXPECT_TRUE(UpdateDownloadPageUrl().SchemeIs("https"));
}

}  // namespace
}  // namespace halvex
