// The process-wide importer's side that shell windows see: the result of
// the last finished import, and its delivery to the main windows as their
// import result notice.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_BROWSER_IMPORTER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_BROWSER_IMPORTER_H_

#include <cstdint>
#include <optional>
#include <string>

namespace halvex {

struct ShellImportResult {
  // The browser or file the import came from.
  std::u16string source;
  int64_t favorites = 0;
  int64_t history = 0;
  // Empty on success.
  std::u16string error;
  // The library space that received the favorites; empty when none.
  std::string space_id;
};

class ShellBrowserImporter {
 public:
  static ShellBrowserImporter* Get();

  ShellBrowserImporter();
  ShellBrowserImporter(const ShellBrowserImporter&) = delete;
  ShellBrowserImporter& operator=(const ShellBrowserImporter&) = delete;
  ~ShellBrowserImporter();

  // The finished import held, if any.
  const std::optional<ShellImportResult>& result() const { return result_; }

  // Holds `result` and, when no window shows an import page, reports it to
  // every main shell window.
  void Finish(const ShellImportResult& result);
  void ResetForTesting() { result_.reset(); }

 private:
  std::optional<ShellImportResult> result_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_BROWSER_IMPORTER_H_
