/*
 * Turns an update status into the card or compact line a shell window shows, and turns a button
 * press on it back into an action. BuildUpdateNotice picks a builder by state number, and
 * UpdateNoticeButtonAction switches on the same number and reads the button's index. Nothing is
 * remembered between the two, so the button order in each builder and the index order in the
 * action functions have to change together. Texts are resolved to the UI language while a notice
 * is built.
 */
#include "halvex/browser/window/shell_update_notices.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_tips.h"

namespace halvex {

namespace {

constexpr int kIconAvailable = 11;
constexpr int kIconDownloading = 12;
constexpr int kIconUpdated = 13;
constexpr int kIconWarning = 14;

std::u16string Number(int64_t value) {
  return base::NumberToString16(value);
}

// Secondary unless `primary` is passed; builders pass it only for the first button of a notice
// that offers a choice.
ShellNoticeButton Button(std::u16string_view english,
                         std::u16string_view chinese,
                         bool primary = false) {
  ShellNoticeButton button;
  button.text = Localized(english, chinese);
  button.primary = primary;
  button.enabled = true;
  return button;
}

ShellNoticeButton LaterButton() {
  return Button(u"Later", u"稍后");
}

// Gives each update-state notice the same id, which is what UpdateNoticeButtonAction later
// matches. Fields not set here, such as progress, buttons and critical, keep their defaults until
// the calling builder fills them.
ShellNotice MakeNotice(int icon, std::u16string title, std::u16string text) {
  ShellNotice notice;
  notice.id = kUpdateNoticeId;
  notice.icon = icon;
  notice.title = std::move(title);
  notice.text = std::move(text);
  return notice;
}

std::u16string Version(const ShellUpdateStatus& status) {
  return base::UTF8ToUTF16(status.version);
}

std::u16string RunningVersion() {
  return base::UTF8ToUTF16(kProductVersion);
}

std::u16string KeepBrowsingText() {
  return Localized(u"Keep browsing; this will say when it's ready.",
                   u"可以照常使用，下载好会在这里告诉你。");
}

std::u16string WhatsNew() {
  return Localized(u"What's New", u"更新说明");
}

ShellNotice AvailableNotice(const ShellUpdateStatus& status) {
  const std::u16string version = Version(status);
  ShellNotice notice =
      MakeNotice(kIconAvailable,
                 Localized(u"Halvex " + version + u" is available",
                           u"Halvex " + version + u" 可以更新了"),
                 Localized(u"You have " + RunningVersion() + u".",
                           u"你现在用的是 " + RunningVersion() + u"。"));
  // An expected size of 0 means the size isn't known, and the detail line then stays empty rather
  // than saying "About 0 MB".
  if (status.expected_bytes > 0) {
    notice.detail =
        Localized(u"About ", u"大约 ") + FormatMegabytes(status.expected_bytes);
  }
  notice.link_text = WhatsNew();
  // Index 0 maps to kDownload and any other index to kLater in UpdateNoticeButtonAction.
  notice.buttons = {Button(u"Download", u"下载并更新", true), LaterButton()};
  return notice;
}

ShellNotice DownloadingNotice(const ShellUpdateStatus& status) {
  const std::u16string version = Version(status);
  ShellNotice notice = MakeNotice(kIconDownloading,
                                  Localized(u"Downloading Halvex " + version,
                                            u"正在下载 Halvex " + version),
                                  KeepBrowsingText());
  // Without a size there is nothing to divide by, so the bar stays at 0 and both the byte counts
  // and the time are left out. With one, the division is done in double, since whole numbers would
  // give 0 until the end: 48400000 of 120000000 shows about 0.4.
  if (status.expected_bytes < 1) {
    notice.progress = 0;
  } else {
    // A report of more bytes than expected still shows a full bar.
    notice.progress = std::clamp(static_cast<double>(status.received_bytes) /
                                     static_cast<double>(status.expected_bytes),
                                 0.0, 1.0);
    notice.detail = FormatMegabytes(status.received_bytes) + u" / " +
                    FormatMegabytes(status.expected_bytes);
    // Zero or negative seconds give no time. Others round up to whole minutes, so 60 gives (60 +
    // 59) / 60 = 1 and 61 gives 2. The sum is done in 64 bits so that a very large count can't
    // overflow when 59 is added.
    if (status.seconds_left > 0) {
      const std::u16string minutes =
          Number((static_cast<int64_t>(status.seconds_left) + 59) / 60);
      notice.detail += Localized(u" · about " + minutes + u" min left",
                                 u" · 还要大约 " + minutes + u" 分钟");
    }
  }
  notice.buttons = {Button(u"Cancel", u"取消")};
  return notice;
}

ShellNotice ExtractingNotice(const ShellUpdateStatus& status) {
  const std::u16string version = Version(status);
  ShellNotice notice = MakeNotice(
      kIconDownloading,
      Localized(u"Preparing Halvex " + version, u"正在准备 Halvex " + version),
      KeepBrowsingText());
  // A full bar, as the bytes are all in. There are no buttons, matching the kNone that state 6
  // gives for each index.
  notice.progress = 1;
  return notice;
}

// Asks before a restart that would interrupt something. Unfinished downloads take precedence over
// a playing page: the page text appears only when the count is below 1.
ShellNotice WaitingNotice(const ShellUpdateStatus& status) {
  const std::u16string version = Version(status);
  ShellNotice notice =
      MakeNotice(kIconWarning,
                 Localized(u"Restart and update to Halvex " + version + u"?",
                           u"重启并更新到 Halvex " + version + u"？"),
                 std::u16string());
  const int32_t count = status.downloads_in_progress;
  if (count < 1) {
    notice.text = Localized(u"A page is playing; restarting stops it.",
                            u"有网页正在播放，重启会让它停下。");
    // Two buttons here but three below, so ReadyButtonAction has to split on the same count to
    // read index 1 correctly.
    notice.buttons = {Button(u"Restart", u"重启", true), LaterButton()};
    return notice;
  }
  const std::u16string n = Number(count);
  // Only the English text needs a singular form; the Chinese sentence takes any count.
  notice.text = Localized(
      count == 1 ? u"1 download isn't finished; restarting cancels it."
                 : n + u" downloads aren't finished; restarting cancels them.",
      u"还有 " + n + u" 个下载没完成，重启会取消它们。");
  notice.buttons = {Button(u"After Downloads", u"等下载完再重启", true),
                    Button(u"Restart Now", u"现在重启"), LaterButton()};
  return notice;
}

// A one-line notice without a title and with a single, non-primary button.
ShellNotice CompactNotice(std::u16string text, ShellNoticeButton button) {
  ShellNotice notice =
      MakeNotice(kIconAvailable, std::u16string(), std::move(text));
  notice.compact = true;
  notice.buttons = {std::move(button)};
  return notice;
}

// The flags can be set together, so the order decides: the restart question first, then the
// pending restart, then the dismissed line, then the full card. ReadyButtonAction tests them in
// the same order; if the two differed, a press would do something other than its label says.
ShellNotice ReadyNotice(const ShellUpdateStatus& status) {
  const std::u16string version = Version(status);
  if (status.waiting_for_downloads) {
    return WaitingNotice(status);
  }
  if (status.restart_pending) {
    return CompactNotice(
        Localized(u"Restarts after downloads", u"下载完成后重启"),
        Button(u"Cancel", u"取消"));
  }
  // Later shrinks a ready update to a line instead of hiding it, because the update still installs
  // on quitting.
  if (status.dismissed) {
    return CompactNotice(Localized(version + u" installs when you quit",
                                   version + u" 已下载好，退出时安装"),
                         Button(u"Restart", u"重启"));
  }
  ShellNotice notice =
      MakeNotice(kIconAvailable,
                 Localized(u"Halvex " + version + u" is ready",
                           u"Halvex " + version + u" 已经下载好"),
                 Localized(u"Your tabs and spaces come back after restarting.",
                           u"重启后，打开的标签页和空间都会回来。"));
  notice.link_text = WhatsNew();
  notice.buttons = {Button(u"Restart and Update", u"重启并更新", true),
                    LaterButton()};
  return notice;
}

ShellNotice FailedNotice() {
  ShellNotice notice = MakeNotice(
      kIconWarning, Localized(u"The update didn't download", u"更新没下载完"),
      Localized(u"Your " + RunningVersion() + u" still works.",
                u"现在的 " + RunningVersion() + u" 不受影响。"));
  notice.critical = true;
  notice.buttons = {Button(u"Try Again", u"再试一次", true), LaterButton()};
  return notice;
}

// Unlike a failed download, this offers the web site as a second way to get the update, which puts
// Later at index 2.
ShellNotice UnusableNotice() {
  ShellNotice notice = MakeNotice(
      kIconWarning,
      Localized(u"The update wasn't valid; nothing installed",
                u"更新包没通过校验，没有安装"),
      Localized(u"The download didn't match what was published and was "
                u"deleted. Your " +
                    RunningVersion() + u" still works.",
                u"下载的文件和发布的对不上，已经删掉。现在的 " +
                    RunningVersion() + u" 不受影响。"));
  notice.critical = true;
  notice.buttons = {Button(u"Download Again", u"重新下载", true),
                    Button(u"Open Website", u"到官网下载"), LaterButton()};
  return notice;
}

// Has no buttons, and state 10 maps to kNone for each index.
ShellNotice InstallingNotice() {
  ShellNotice notice = MakeNotice(kIconAvailable, std::u16string(),
                                  Localized(u"Restarting…", u"正在重启…"));
  notice.compact = true;
  return notice;
}

// Reads a press on whichever notice ReadyNotice builds for this status. The status has to be the
// one the notice was built from: index 1 is Restart Now with one download left but Later with
// none.
ShellUpdateAction ReadyButtonAction(const ShellUpdateStatus& status,
                                    int index) {
  if (status.waiting_for_downloads) {
    // With only a page playing, Restart uses the same action as Restart Now does when downloads
    // run.
    if (status.downloads_in_progress < 1) {
      return index == 0 ? ShellUpdateAction::kInstallCancellingDownloads
                        : ShellUpdateAction::kLater;
    }
    switch (index) {
      case 0:
        return ShellUpdateAction::kRestartAfterDownloads;
      case 1:
        return ShellUpdateAction::kInstallCancellingDownloads;
      default:
        return ShellUpdateAction::kLater;
    }
  }
  if (status.restart_pending) {
    return ShellUpdateAction::kCancelRestartAfterDownloads;
  }
  // The dismissed line has Restart as its only button, so the index doesn't matter there.
  if (index == 0 || status.dismissed) {
    return ShellUpdateAction::kInstallAndRestart;
  }
  return ShellUpdateAction::kLater;
}

}  // namespace

// Decimal megabytes, rounded half up: 499999 gives 0, 500000 gives 1, and 48400000 gives 48.
// Negative input is raised to 0 before the rounding is added.
std::u16string FormatMegabytes(int64_t bytes) {
  const int64_t megabytes = (std::max<int64_t>(bytes, 0) + 500000) / 1000000;
  return Number(megabytes) + u" MB";
}

// Idle, checking, up to date and check failed show nothing, and neither does a number outside the
// known range.
std::optional<ShellNotice> BuildUpdateNotice(const ShellUpdateStatus& status) {
  switch (status.state) {
    case 4:
      // An available update that was put off disappears completely, while a ready one keeps a
      // compact line.
      if (status.dismissed) {
        return std::nullopt;
      }
      return AvailableNotice(status);
    case 5:
      return DownloadingNotice(status);
    case 6:
      return ExtractingNotice(status);
    case 7:
      return ReadyNotice(status);
    case 8:
      return FailedNotice();
    case 9:
      return UnusableNotice();
    case 10:
      return InstallingNotice();
    default:
      return std::nullopt;
  }
}

// Built from the running version alone, since the update status no longer describes the update
// just installed. It sets its own id instead of using MakeNotice, so its presses are told apart
// from those of the update notice.
std::optional<ShellNotice> BuildUpdatedNotice(bool just_updated) {
  if (!just_updated) {
    return std::nullopt;
  }
  ShellNotice notice;
  notice.id = kUpdatedNoticeId;
  notice.icon = kIconUpdated;
  notice.title = Localized(u"Updated to Halvex " + RunningVersion(),
                           u"已更新到 Halvex " + RunningVersion());
  notice.text = u"• " + Localized(u"The first version", u"第一个版本");
  notice.buttons = {Button(u"What's New", u"更新说明", true),
                    Button(u"Got It", u"知道了")};
  return notice;
}

// An index past the last button counts as the last one in states that have buttons, and an id that
// belongs to neither notice gives kNone.
ShellUpdateAction UpdateNoticeButtonAction(const std::string& notice_id,
                                           const ShellUpdateStatus& status,
                                           int index) {
  // Decided before the state is looked at, because this notice can show in any state.
  if (notice_id == kUpdatedNoticeId) {
    return index == 0 ? ShellUpdateAction::kOpenReleaseNotesAndClear
                      : ShellUpdateAction::kClearJustUpdated;
  }
  if (notice_id != kUpdateNoticeId) {
    return ShellUpdateAction::kNone;
  }
  switch (status.state) {
    case 4:
    case 8:
      return index == 0 ? ShellUpdateAction::kDownload
                        : ShellUpdateAction::kLater;
    case 5:
      return ShellUpdateAction::kCancelDownload;
    case 7:
      return ReadyButtonAction(status, index);
    case 9:
      return index == 0   ? ShellUpdateAction::kDownload
             : index == 1 ? ShellUpdateAction::kOpenDownloadPage
                          : ShellUpdateAction::kLater;
    default:
      return ShellUpdateAction::kNone;
  }
}

GURL UpdateDownloadPageUrl() {
  return GetProductSiteUrl(IsUiLanguageChinese() ? "/download/"
                                                 : "/en/download/");
}

}  // namespace halvex
