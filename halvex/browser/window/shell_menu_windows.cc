#include "halvex/browser/window/shell_menu_windows.h"

#include "halvex/browser/library/library_model.h"

namespace halvex {

namespace {

// No shell window exists in this build yet: every platform browser window
// is a plain window, so the menus see no focused shell window.
class NoShellWindows : public ShellMenuWindows {
 public:
  std::vector<ShellMenuWindow*> GetMainWindows() override { return {}; }
  std::vector<ShellMenuWindow*> GetMainWindowsWithBrowsers() override {
    return {};
  }
  void OpenNewWindow(Profile* profile, const std::string& space_id) override {}
  LibraryModel* GetLibrary() override { return LibraryModel::Get(); }
};

ShellMenuWindows*& InstalledWindows() {
  static ShellMenuWindows* windows = nullptr;
  return windows;
}

}  // namespace

// static
ShellMenuWindows* ShellMenuWindows::Get() {
  if (InstalledWindows()) {
    return InstalledWindows();
  }
  static NoShellWindows* const product = new NoShellWindows();
  return product;
}

ScopedShellMenuWindows::ScopedShellMenuWindows(ShellMenuWindows* windows)
    : previous_(InstalledWindows()) {
  InstalledWindows() = windows;
}

ScopedShellMenuWindows::~ScopedShellMenuWindows() {
  InstalledWindows() = previous_;
}

}  // namespace halvex
