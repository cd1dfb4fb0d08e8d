// A browser in a recording shell window for the extensions container's
// tests: a profile on disk, one browser with a tab, its adapter active in a
// FakeShellExtensionsWindow, and helpers that load extensions from folders.
#ifndef HALVEX_BROWSER_WINDOW_TEST_SHELL_EXTENSIONS_TEST_H_
#define HALVEX_BROWSER_WINDOW_TEST_SHELL_EXTENSIONS_TEST_H_

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/time/time.h"
#include "chrome/test/base/test_browser_environment.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_extensions_window.h"

namespace extensions {
class ExtensionAction;
}

namespace halvex {

// A version 3 manifest named `name` with an action; `extra` is added to
// the top-level object (it starts with a comma).
std::string TestManifest(const std::string& name,
                         const std::string& extra = "");

class ShellExtensionsTest : public testing::Test {
 public:
  ShellExtensionsTest();
  ~ShellExtensionsTest() override;

  void SetUp() override;
  void TearDown() override;

  // A run of the browser over the test's folder.
  void StartBrowser();
  void RunUntilIdle();
  void FastForward(base::TimeDelta delta);
  Profile* profile();
  extensions::ExtensionRegistrar* registrar();
  extensions::ExtensionRegistry* registry();
  ShellExtensionsToolbar* MakeToolbar();

  // An extension from a new folder, added to the profile.
  scoped_refptr<const extensions::Extension> Add(
      const std::string& manifest,
      extensions::mojom::ManifestLocation location =
          extensions::mojom::ManifestLocation::kInternal,
      int flags = extensions::Extension::NO_FLAGS);
  scoped_refptr<const extensions::Extension> Load(
      const std::string& manifest,
      extensions::mojom::ManifestLocation location =
          extensions::mojom::ManifestLocation::kInternal,
      int flags = extensions::Extension::NO_FLAGS);
  extensions::ExtensionAction* ActionOf(const extensions::Extension& extension);
  // The extensions' id of the test's tab.
  int TabId();
  static std::vector<std::string> Names(
      const std::vector<ShellExtensionItem>& items);

  base::ScopedTempDir temp_;
  test::ScopedUiLocale ui_locale_{"en-US"};
  FakeShellWindowFactory adapters_;
  FakeShellExtensionsWindow window_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  std::vector<std::unique_ptr<extensions::TestExtensionDir>> dirs_;
  Browser* browser_ = nullptr;
  FakeShellBrowserWindow* adapter_ = nullptr;
  content::WebContents* tab_ = nullptr;
  std::unique_ptr<ShellExtensionsToolbar> toolbar_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_SHELL_EXTENSIONS_TEST_H_
