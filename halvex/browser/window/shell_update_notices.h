// The update notices a shell window shows: "shell.update" for the state of
// an available, downloading or ready update and "shell.updated" on the
// first run after an update, and what their buttons and link ask of the
// update.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_UPDATE_NOTICES_H_
#define HALVEX_BROWSER_WINDOW_SHELL_UPDATE_NOTICES_H_

#include <cstdint>
#include <optional>
#include <string>

#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

inline constexpr char kUpdateNoticeId[] = "shell.update";
inline constexpr char kUpdatedNoticeId[] = "shell.updated";

// (bytes + 500000) / 1000000 and " MB"; below 0 counts as 0.
std::u16string FormatMegabytes(int64_t bytes);

// The notice of the update's state, none where the state gives none.
std::optional<ShellNotice> BuildUpdateNotice(const ShellUpdateStatus& status);
// The first-run notice, only while `just_updated`.
std::optional<ShellNotice> BuildUpdatedNotice(bool just_updated);

// What a press of an update notice's button or link asks for.
enum class ShellUpdateAction {
  kNone,
  kDownload,
  kLater,
  kCancelDownload,
  kInstallAndRestart,
  kInstallCancellingDownloads,
  kRestartAfterDownloads,
  kCancelRestartAfterDownloads,
  kOpenDownloadPage,
  kOpenReleaseNotesAndClear,
  kClearJustUpdated,
};

// Button `index` of the notice `notice_id` under `status`.
ShellUpdateAction UpdateNoticeButtonAction(const std::string& notice_id,
                                           const ShellUpdateStatus& status,
                                           int index);

// The download page of the product's web site in the UI language.
GURL UpdateDownloadPageUrl();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_UPDATE_NOTICES_H_
