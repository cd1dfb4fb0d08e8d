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
#include "halvex/browser/window/shell_window.h"
#include "url/gurl.h"

namespace halvex {

namespace {

[[maybe_unused]] std::string Arg(int value) {
  return base::NumberToString(value);
}
[[maybe_unused]] std::string Arg(size_t value) {
  return base::NumberToString(value);
}
[[maybe_unused]] std::string Arg(bool value) {
  return value ? "true" : "false";
}
[[maybe_unused]] std::string Arg(const std::string& value) {
  return value;
}
[[maybe_unused]] std::string Arg(const std::u16string& value) {
  return base::UTF16ToUTF8(value);
}
// A row by its entry id, else by its tab id.
[[maybe_unused]] std::string Arg(const ShellRow& row) {
  return row.entry_id.empty() ? "tab" + base::NumberToString(row.tab_id)
                              : row.entry_id;
}
[[maybe_unused]] std::string Arg(const std::vector<ShellRow>& rows) {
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

// ShellSidebarDelegate.

// ShellToolbarDelegate.

void ShellWindow::OpenExtensionsPage(const std::string& extension_id) {
  SHELL_STUB(Arg(extension_id));
}

}  // namespace halvex
