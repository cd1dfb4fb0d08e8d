// The shell window's operations whose bodies come with the sidebar actions,
// the panes, the command bar, the downloads and notices models and the
// other parts of the window that are built on top of this object. Until
// then each one records its call in the installed call log and does
// nothing else; queries answer nothing.
#include <initializer_list>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/window/shell_call_log.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_window.h"
#include "url/gurl.h"

namespace halvex {

namespace {

std::string Arg(int value) {
  return base::NumberToString(value);
}
std::string Arg(size_t value) {
  return base::NumberToString(value);
}
std::string Arg(bool value) {
  return value ? "true" : "false";
}
std::string Arg(const std::string& value) {
  return value;
}
std::string Arg(const std::u16string& value) {
  return base::UTF16ToUTF8(value);
}
// A row by its entry id, else by its tab id.
std::string Arg(const ShellRow& row) {
  return row.entry_id.empty() ? "tab" + base::NumberToString(row.tab_id)
                              : row.entry_id;
}
std::string Arg(const std::vector<ShellRow>& rows) {
  std::string text = "rows:";
  for (size_t i = 0; i < rows.size(); ++i) {
    text += (i ? "|" : "") + Arg(rows[i]);
  }
  return text;
}

void Record(const char* name, std::initializer_list<std::string> args) {
  ShellCallLog* log = GetInstalledShellCallLog();
  if (!log) {
    return;
  }
  std::string entry = std::string(name) + "(";
  bool first = true;
  for (const std::string& arg : args) {
    if (!first) {
      entry += ", ";
    }
    entry += arg;
    first = false;
  }
  log->Add(entry + ")");
}

}  // namespace

#define SHELL_STUB(...) Record(__func__, {__VA_ARGS__})

// The window's own refreshes and states.

bool ShellWindow::IsCommandEnabled(int command_id) {
  SHELL_STUB(Arg(command_id));
  return false;
}
ShellCommandState ShellWindow::BuildCommandState() {
  SHELL_STUB();
  return ShellCommandState();
}
void ShellWindow::EditAddress() {
  SHELL_STUB();
}
void ShellWindow::SetCaretBrowsing(Profile* profile, bool enabled) {
  SHELL_STUB(Arg(enabled));
}
bool ShellWindow::AskAboutUnfinishedDownloads() {
  SHELL_STUB();
  return false;
}
void ShellWindow::UpdateDownloadButton(const ShellDownloads& downloads) {
  SHELL_STUB();
}
void ShellWindow::ShowCommandBar(int mode,
                                 const std::u16string& text,
                                 int tab_id) {
  SHELL_STUB(Arg(mode), Arg(text), Arg(tab_id));
}
void ShellWindow::ExecuteBrowserCommand(Browser* browser, int command_id) {
  if (RunTabSelectionCommand(browser, command_id)) {
    return;
  }
  SHELL_STUB(Arg(command_id));
}
void ShellWindow::OpenInternalPage(const std::string& host,
                                   const std::string& path) {
  SHELL_STUB(Arg(host), Arg(path));
}
void ShellWindow::ShowImport() {
  SHELL_STUB();
}
void ShellWindow::ShowSpacesTip() {
  SHELL_STUB();
}
void ShellWindow::BuildSyncNotices() {
  SHELL_STUB();
}
void ShellWindow::RunShellCommand(const std::string& command_id) {
  SHELL_STUB(Arg(command_id));
}
void ShellWindow::ConfirmQuitWithDownloads() {
  SHELL_STUB();
}

// ShellSidebarDelegate.

void ShellWindow::GoToNowPlaying(int tab_id) {
  SHELL_STUB(Arg(tab_id));
}
void ShellWindow::ToggleNowPlayingPaused(int tab_id) {
  SHELL_STUB(Arg(tab_id));
}
void ShellWindow::ToggleNowPlayingPictureInPicture(int tab_id) {
  SHELL_STUB(Arg(tab_id));
}
void ShellWindow::MoveRowsIntoTabs(const std::vector<ShellRow>& rows,
                                   int index) {
  SHELL_STUB(Arg(rows), Arg(index));
}

// ShellContextMenuSource.

void ShellWindow::RunPlainMenuCommand(const ShellMenuTarget& target,
                                      const std::string& command_id,
                                      const std::string& value) {
  SHELL_STUB(Arg(target.kind), Arg(command_id), Arg(value));
}

// ShellToolbarDelegate.

void ShellWindow::OpenExtensionsPage(const std::string& extension_id) {
  SHELL_STUB(Arg(extension_id));
}

// ShellCommandBarDelegate.

void ShellWindow::OnCommandBarTextChanged(const std::u16string& text,
                                          int mode,
                                          bool composing) {
  SHELL_STUB(Arg(text), Arg(mode), Arg(composing));
}
void ShellWindow::OnCommandBarResultChosen(const ShellCommandResult& result,
                                           int mode,
                                           WindowOpenDisposition disposition) {
  SHELL_STUB(Arg(mode), Arg(static_cast<int>(disposition)));
}
void ShellWindow::OnCommandBarDismissed() {
  SHELL_STUB();
}
void ShellWindow::OnCommandBarBack(int mode) {
  SHELL_STUB(Arg(mode));
}
void ShellWindow::OnCommandBarRowActionsRequested(
    const ShellCommandResult& result,
    int mode) {
  SHELL_STUB(Arg(mode));
}

// ShellDownloadsDelegate.

void ShellWindow::OpenDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::ShowDownloadInFolder(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::RetryDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::CancelDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::PauseDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::ResumeDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::KeepDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::DiscardDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::RemoveDownload(uint64_t id) {
  SHELL_STUB(Arg(id));
}
void ShellWindow::ClearFinishedDownloads() {
  SHELL_STUB();
}
void ShellWindow::ToggleDownloadGroup(const std::string& group_id) {
  SHELL_STUB(Arg(group_id));
}
void ShellWindow::ShowAllDownloads() {
  SHELL_STUB();
}
void ShellWindow::MarkDownloadsSeen() {
  SHELL_STUB();
}
void ShellWindow::SetDownloadsListShown(bool shown) {
  SHELL_STUB(Arg(shown));
}
void ShellWindow::ResumeAllDownloads() {
  SHELL_STUB();
}

}  // namespace halvex
