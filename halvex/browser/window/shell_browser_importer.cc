/*
 * Holds the last finished import in one object that is never destroyed and hands it to the main
 * windows. Finish stores the result before it looks at them, so result() has it even when an open
 * import page keeps the windows from being notified.
 */
#include "halvex/browser/window/shell_browser_importer.h"

#include <algorithm>
#include <vector>

#include "halvex/browser/window/shell_window.h"

namespace halvex {

// static
ShellBrowserImporter* ShellBrowserImporter::Get() {
  static ShellBrowserImporter* const importer = new ShellBrowserImporter();
  return importer;
}

ShellBrowserImporter::ShellBrowserImporter() = default;
ShellBrowserImporter::~ShellBrowserImporter() = default;

void ShellBrowserImporter::Finish(const ShellImportResult& result) {
  result_ = result;
  const std::vector<ShellWindow*> windows = ShellWindow::GetMainWindows();
  // An open import page shows the result itself.
  if (std::any_of(windows.begin(), windows.end(),
                  [](ShellWindow* window) { return window->import_shown(); })) {
    return;
  }
  for (ShellWindow* window : windows) {
    window->OnImportFinished(result);
  }
}

}  // namespace halvex
