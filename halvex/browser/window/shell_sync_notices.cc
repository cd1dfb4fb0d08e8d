/*
 * Decides what a shell window says about the sync folder. ReadSyncNoticeState copies the library's
 * answers and the mute flag into a plain struct, and the two builders choose from that struct
 * alone, so they need no library. One builder requires a missing folder and the other refuses one,
 * so a single state never yields both notices. The mute flag is one variable for the whole
 * process, not one per window or library.
 */
#include "halvex/browser/window/shell_sync_notices.h"

#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {

namespace {

// Display paths this long or longer give way to the folder's own name.
constexpr size_t kLongFolderText = 29;

bool sync_folder_notice_muted = false;

ShellNoticeButton Button(std::u16string_view english,
                         std::u16string_view chinese,
                         bool primary) {
  ShellNoticeButton button;
  button.text = Localized(english, chinese);
  button.primary = primary;
  button.enabled = true;
  return button;
}

std::u16string FolderText(const base::FilePath& folder) {
  std::u16string text = base::UTF8ToUTF16(GetICloudDriveDisplayPath(folder));
  // The length counts UTF-16 units of the localized path, prefix included. "iCloud Drive › " takes
  // 15, so a folder name of 13 letters gives 28 and stays whole, while 14 give 29 and leave the
  // bare name.
  if (text.size() >= kLongFolderText) {
    text =
        base::UTF8ToUTF16(folder.StripTrailingSeparators().BaseName().value());
  }
  return text;
}

}  // namespace

ShellSyncNoticeState ReadSyncNoticeState(const LibraryModel* library) {
  ShellSyncNoticeState state;
  state.muted = sync_folder_notice_muted;
  // The mute is already filled in here, but the folder stays empty, which makes both builders
  // return nothing.
  if (!library) {
    return state;
  }
  state.folder = library->sync_folder();
  state.folder_missing = library->sync_folder_missing();
  state.pending_files = library->sync_placeholder_count();
  state.total_files = library->sync_file_count();
  return state;
}

std::optional<ShellNotice> BuildSyncFolderNotice(
    const ShellSyncNoticeState& state) {
  if (state.folder.empty() || !state.folder_missing || state.muted) {
    return std::nullopt;
  }
  const std::u16string folder = FolderText(state.folder);
  ShellNotice notice;
  notice.id = kSyncFolderNoticeId;
  notice.icon = 0;
  notice.critical = true;
  notice.text = Localized(
      u"Can't sync: “" + folder +
          u"” is missing. Your favorites are still here; changes wait on "
          u"this Mac.",
      u"收藏没能同步：找不到「" + folder +
          u"」。之前的收藏仍然可用，改动先存在这台Mac上。");
  notice.buttons = {Button(u"Choose Folder Again…", u"重新选择文件夹…", true),
                    Button(u"Not Now", u"以后再说", false)};
  notice.closeable = false;
  return notice;
}

std::optional<ShellNotice> BuildCloudDownloadNotice(
    const ShellSyncNoticeState& state) {
  // The mute is not consulted: "Not Now" silences the missing folder only. Zero and negative
  // counts give no notice.
  if (state.folder.empty() || state.folder_missing ||
      state.pending_files <= 0) {
    return std::nullopt;
  }
  const std::u16string pending = base::NumberToString16(state.pending_files);
  const std::u16string total = base::NumberToString16(state.total_files);
  ShellNotice notice;
  notice.id = kCloudDownloadNoticeId;
  notice.icon = 0;
  // The two languages name the counts in opposite order: 3 pending of 9 reads "3 of 9" in English,
  // but 9 comes first in Chinese.
  notice.text = Localized(
      u"Favorites are still downloading: " + pending + u" of " + total +
          u" files to go. They update by themselves when "
          u"done.",
      u"收藏还在从云盘下载：" + total + u" 个文件里还有 " + pending +
          u" 个没下载完。下载完会自动更新，不用做什么。");
  notice.buttons = {Button(u"Show in Finder", u"在访达中显示", false)};
  notice.closeable = false;
  return notice;
}

// Takes effect with the next ReadSyncNoticeState; states read earlier keep their old value.
void MuteSyncFolderNotice() {
  sync_folder_notice_muted = true;
}

void ResetSyncFolderNoticeMuteForTesting() {
  sync_folder_notice_muted = false;
}

}  // namespace halvex
