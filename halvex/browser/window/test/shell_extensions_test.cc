/*
 * Runs extension tests against a real profile and browser with a fake window adapter. SetUp makes
 * the folder and StartBrowser everything above it; Add and Load then turn manifest text into
 * extensions. The toolbar, made on request, depends on the adapter and so goes first in TearDown.
 */
#include "halvex/browser/window/test/shell_extensions_test.h"

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "components/sessions/content/session_tab_helper.h"
#include "extensions/browser/extension_action_manager.h"
#include "url/gurl.h"

namespace halvex {

// The extra text follows the action entry directly, so it must be empty or start with a comma: ,
// "permissions": ["tabs"] adds one more key. The name is inserted without JSON escaping.
std::string TestManifest(const std::string& name, const std::string& extra) {
  return R"({"manifest_version": 3, "name": ")" + name +
         R"(", "version": "1.0", "action": {})" + extra + "}";
}

ShellExtensionsTest::ShellExtensionsTest() = default;
ShellExtensionsTest::~ShellExtensionsTest() = default;

void ShellExtensionsTest::SetUp() {
  ASSERT_TRUE(temp_.CreateUniqueTempDir());
  StartBrowser();
}

void ShellExtensionsTest::StartBrowser() {
  env_ = std::make_unique<TestBrowserEnvironment>(
      temp_.GetPath().Append("Default"));
  browser_ = env_->CreateBrowser();
  adapter_ = FakeShellWindowFactory::AdapterOf(browser_);
  // The adapter is given its extensions window before it is activated, and the tab is added last,
  // when both are linked.
  adapter_->set_extensions_window(&window_);
  adapter_->Activate();
  window_.set_active_adapter(adapter_);
  tab_ = env_->AddTab(browser_, GURL("https://news.example.com/today"));
}

void ShellExtensionsTest::TearDown() {
  toolbar_.reset();
  RunUntilIdle();
  env_.reset();
}

void ShellExtensionsTest::RunUntilIdle() {
  env_->task_environment().RunUntilIdle();
}

void ShellExtensionsTest::FastForward(base::TimeDelta delta) {
  env_->task_environment().FastForwardBy(delta);
}

Profile* ShellExtensionsTest::profile() {
  return env_->profile();
}

extensions::ExtensionRegistrar* ShellExtensionsTest::registrar() {
  return extensions::ExtensionRegistrar::Get(profile());
}

extensions::ExtensionRegistry* ShellExtensionsTest::registry() {
  return extensions::ExtensionRegistry::Get(profile());
}

// A second call destroys the earlier toolbar, so a returned pointer lasts until the next call or
// TearDown.
ShellExtensionsToolbar* ShellExtensionsTest::MakeToolbar() {
  toolbar_ = std::make_unique<ShellExtensionsToolbar>(adapter_);
  return toolbar_.get();
}

// Registers what Load returns; a failed load has already been reported there and comes back as
// null.
scoped_refptr<const extensions::Extension> ShellExtensionsTest::Add(
    const std::string& manifest,
    extensions::mojom::ManifestLocation location,
    int flags) {
  scoped_refptr<const extensions::Extension> extension =
      Load(manifest, location, flags);
  if (extension) {
    registrar()->AddExtension(extension);
  }
  return extension;
}

scoped_refptr<const extensions::Extension> ShellExtensionsTest::Load(
    const std::string& manifest,
    extensions::mojom::ManifestLocation location,
    int flags) {
  // Each extension gets its own folder, kept in dirs_ so that its files stay on disk after this
  // method returns.
  dirs_.push_back(std::make_unique<extensions::TestExtensionDir>());
  dirs_.back()->WriteManifest(manifest);
  std::string error;
  scoped_refptr<const extensions::Extension> extension =
      dirs_.back()->Load(&error, location, flags);
  // EXPECT is used because gtest's ASSERT macros need a function returning void; the test goes on
  // with a null extension.
  EXPECT_TRUE(extension) << error;
  return extension;
}

extensions::ExtensionAction* ShellExtensionsTest::ActionOf(
    const extensions::Extension& extension) {
  return extensions::ExtensionActionManager::Get(profile())->GetExtensionAction(
      extension);
}

int ShellExtensionsTest::TabId() {
  return sessions::SessionTabHelper::IdForTab(tab_).id();
}

// static
std::vector<std::string> ShellExtensionsTest::Names(
    const std::vector<ShellExtensionItem>& items) {
  // Keeps the order of the items, so a test can check order and names in one comparison.
  std::vector<std::string> names;
  for (const ShellExtensionItem& item : items) {
    names.push_back(base::UTF16ToUTF8(item.name));
  }
  return names;
}

}  // namespace halvex
