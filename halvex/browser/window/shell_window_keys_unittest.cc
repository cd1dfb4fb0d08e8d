#include <string>
#include <vector>

#include "chrome/app/chrome_command_ids.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/accelerators/accelerator.h"

namespace halvex {
namespace {

ui::Accelerator KeyOf(const std::string& id) {
  const ShellShortcut* row = LookUpShellShortcut(id);
  EXPECT_TRUE(row) << id;
  return row ? ShortcutBindingToAccelerator(row->mac[0]) : ui::Accelerator();
}

class ShellWindowKeysTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    first_ = library().CreateSpace(u"One", "Default", "", "");
    second_ = library().CreateSpace(u"Two", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, first_);
    window_ = adapter_->GetShellWindow();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    stub_log_.Clear();
  }

  std::string first_;
  std::string second_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowKeysTest, ShortcutsRunTheirActions) {
  struct Case {
    const char* id;
    std::vector<std::string> calls;
  } cases[] = {
      {"split", {"ExecuteBrowserCommand(34057)"}},
      {"command_bar", {"ExecuteBrowserCommand(39002)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    stub_log_.Clear();
    EXPECT_TRUE(window_->AcceleratorPressed(KeyOf(c.id)));
    EXPECT_EQ(c.calls, stub_log_.entries());
  }
  // A shortcut whose key is only shown: the key runs the platform's own
  // command from the window's table, and only the menu runs the shortcut.
  stub_log_.Clear();
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("open.settings")));
  EXPECT_TRUE(stub_log_.entries().empty());
  EXPECT_TRUE(window_->RunShortcut("open.settings"));
  EXPECT_EQ(std::vector<std::string>{"OpenInternalPage(settings, /)"},
            stub_log_.entries());
}

TEST_F(ShellWindowKeysTest, SpaceAndBarKeysOnlyTheWindowHandles) {
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("space.next")));
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  // No wrapping at the end.
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("space.next")));
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("space.previous")));
  EXPECT_EQ(first_, window_->GetActiveSpaceId());
  window_->SwitchSpaceBy(-1);
  EXPECT_EQ(first_, window_->GetActiveSpaceId());

  // From a space the library lost, forward goes to the first, back to the
  // last.
  adapter_->SetSpaceId("sp_gone");
  window_->SwitchSpaceBy(-1);
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  adapter_->SetSpaceId("sp_gone");
  window_->SwitchSpaceBy(1);
  EXPECT_EQ(first_, window_->GetActiveSpaceId());

  // The bar's menu entry: only the window runs it.
  EXPECT_FALSE(window_->bar_hidden());
  EXPECT_TRUE(window_->RunShortcut("bar.toggle"));
  EXPECT_TRUE(window_->bar_hidden());
  // In full screen it is used but the bar stays.
  window_->SetFullscreenForTesting(true);
  EXPECT_TRUE(window_->RunShortcut("bar.toggle"));
  EXPECT_TRUE(window_->bar_hidden());
  window_->SetFullscreenForTesting(false);
  EXPECT_TRUE(window_->RunShortcut("bar.toggle"));
  EXPECT_FALSE(window_->bar_hidden());
}

TEST_F(ShellWindowKeysTest, UnknownKeysAndWindowsWithoutABrowserPassThrough) {
  const ui::Accelerator odd_keys[] = {
      ui::Accelerator(ui::VKEY_UNKNOWN, 0),
      ui::Accelerator(ui::VKEY_UNKNOWN, 0x7fffffff),
      ui::Accelerator(ui::VKEY_ESCAPE, 0),
  };
  for (const ui::Accelerator& key : odd_keys) {
    EXPECT_FALSE(window_->AcceleratorPressed(key));
  }
  EXPECT_TRUE(stub_log_.entries().empty());
  EXPECT_FALSE(window_->RunShortcut("page.favorite"));
  EXPECT_FALSE(window_->RunShortcut(""));

  // A popup window handles none of these shortcuts.
  ShellWindow popup(adapter_->browser(), "", ShellWindow::kPopup);
  EXPECT_FALSE(popup.RunShortcut("overview"));
  EXPECT_FALSE(popup.HandleShortcutKey(KeyOf("overview")));
}

}  // namespace
}  // namespace halvex
