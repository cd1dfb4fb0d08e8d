// Running an extension: clicks from the bar, the menu and shortcuts, popups,
// context menus and the side-panel notice.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/metrics/user_metrics.h"
#include "chrome/browser/extensions/api/side_panel/side_panel_service.h"
#include "chrome/browser/extensions/extension_keybinding_registry.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/views/extensions/extension_popup.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/extension_action.h"
#include "extensions/browser/extension_host.h"
#include "extensions/browser/extension_registrar.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/test/shell_extensions_test.h"
#include "ui/events/event_constants.h"
#include "ui/menus/simple_menu_model.h"
#include "ui/views/controls/menu/menu_runner.h"
#include "ui/views/view.h"

namespace halvex {
namespace {

using extensions::Extension;

// The tests drive one ShellExtensionsToolbar and check what a run leaves behind. A typical test
// adds extensions, calls MakeToolbar, runs an extension by click, menu or accelerator, and then
// reads the results. Those results sit in shared records: user actions collected by the fixture,
// events held by the profile's EventRouter, the list of open popups, and the cards and bubbles
// kept by the test window. The event records accumulate within a test, so later counts include
// earlier runs. Where a popup or menu must disappear, the test first asserts that it was there.
constexpr char kPopup[] = R"(, "action": {"default_popup": "popup.html"})";

// Builds a manifest whose action opens popup.html. `extra` is pasted between the action's closing
// brace and the manifest's own, so it must be empty or begin with a comma, as in `, "commands":
// {...}`. `name` is inserted without JSON escaping.
std::string PopupManifest(const std::string& name,
                          const std::string& extra = "") {
  return R"({"manifest_version": 3, "name": ")" + name +
         R"(", "version": "1", "action": {"default_popup": "popup.html"})" +
         extra + "}";
}

// Adds a recorder of toolbar user actions to the shared fixture. The recorder writes through a raw
// pointer to `actions_`, so it may be registered only while the fixture is alive.
class ShellExtensionActivationTest : public ShellExtensionsTest {
 public:
  void SetUp() override {
    ShellExtensionsTest::SetUp();
    base::AddActionCallback(record_);
  }
  void TearDown() override {
    // Removal finds the callback by equality, which is why the same `record_` object is kept as a
    // member. It must happen here, because the global callback list would otherwise keep a pointer
    // into a destroyed fixture.
    base::RemoveActionCallback(record_);
    ShellExtensionsTest::TearDown();
  }

  // Lists each dispatched event as "<extension id> <event name>" in dispatch order. It does not
  // filter for clicks, so an unexpected event of another kind also makes a comparison fail.
  std::vector<std::string> ClickEvents() {
    std::vector<std::string> events;
    for (const auto& dispatched :
         extensions::EventRouter::Get(profile())->dispatched()) {
      events.push_back(dispatched.extension_id + " " +
                       dispatched.event.event_name);
    }
    return events;
  }

  std::vector<std::string> actions_;
  base::ActionCallback record_ = base::BindRepeating(
      [](std::vector<std::string>* out, const std::string& action) {
        // User actions from anywhere in the process reach this callback; the prefix keeps
        // unrelated ones out of the exact comparisons.
        if (action.starts_with("Extensions.Toolbar.")) {
          out->push_back(action);
        }
      },
      &actions_);
};

TEST_F(ShellExtensionActivationTest, TheThreeInvocationSources) {
  // The `_execute_action` command ties a key to the extension's action itself, so the shortcut
  // below runs the same action as the two clicks.
  scoped_refptr<const Extension> extension =
      Add(TestManifest("Clicker", R"(, "commands": {"_execute_action":
          {"suggested_key": "Alt+Shift+K"}})"));
  MakeToolbar();
  // `from_menu` alone decides which user action is recorded for these two calls; the rectangle is
  // only an anchor and may be empty.
  toolbar_->ActivateExtension(extension->id(), /*from_menu=*/false,
                              gfx::Rect(10, 10, 20, 20));
  toolbar_->ActivateExtension(extension->id(), /*from_menu=*/true, gfx::Rect());
  EXPECT_TRUE(toolbar_->HandleExtensionShortcut(
      ui::Accelerator(ui::VKEY_K, ui::EF_ALT_DOWN | ui::EF_SHIFT_DOWN)));
  // The whole vector is compared, so the order of the three runs and the absence of extra toolbar
  // actions are checked too.
  EXPECT_EQ(actions_, (std::vector<std::string>{
                          "Extensions.Toolbar.InvokedFromToolbarButton",
                          "Extensions.Toolbar.InvokedFromMenuEntry",
                          "Extensions.Toolbar.InvokedFromCommand"}));
  // Without a popup each run is a click event for the extension.
  EXPECT_EQ(ClickEvents(),
            std::vector<std::string>(3, extension->id() + " action.onClicked"));
}

TEST_F(ShellExtensionActivationTest, PopupsShowOneAtATime) {
  scoped_refptr<const Extension> first = Add(PopupManifest("First"));
  scoped_refptr<const Extension> second = Add(PopupManifest("Second"));
  MakeToolbar();
  toolbar_->ActivateExtension(first->id(), false, gfx::Rect(5, 5, 16, 16));
  // This is a reference to the live list, not a snapshot: the later size checks see popups open
  // and close without fetching it again.
  auto& popups = ExtensionPopup::GetOpenPopups();
  ASSERT_EQ(popups.size(), 1u);
  // The popup hangs on the page view, even though the click supplied a rectangle in the bar.
  EXPECT_EQ(popups[0]->anchor_view(), window_.page_view());
  EXPECT_EQ(popups[0]->arrow(), ExtensionPopup::kArrowTopRight);
  EXPECT_EQ(popups[0]->host()->initial_url().spec(),
            "chrome-extension://" + first->id() + "/popup.html");
  EXPECT_TRUE(toolbar_->IsPopupShowing(first->id()));
  // False only says that a popup is already up. It does not block a click, as the next activation
  // replaces the popup.
  EXPECT_FALSE(toolbar_->CanShowPopupNow());

  // The second popup closes the first.
  toolbar_->ActivateExtension(second->id(), false, gfx::Rect());
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0]->host()->extension_id(), second->id());
  EXPECT_TRUE(toolbar_->IsPopupShowing(second->id()));

  // Running the shown action again hides its popup.
  toolbar_->ActivateExtension(second->id(), false, gfx::Rect());
  EXPECT_TRUE(popups.empty());
  // The toolbar's own host pointer has to go together with the popup, or it would dangle.
  EXPECT_EQ(toolbar_->popup_host(), nullptr);
  EXPECT_TRUE(toolbar_->CanShowPopupNow());

  // The page closing its popup is noticed.
  toolbar_->ActivateExtension(first->id(), false, gfx::Rect());
  ASSERT_EQ(popups.size(), 1u);
  // Here the close comes from the host and not through the toolbar, so the toolbar has to learn of
  // it and clear its pointer by itself.
  popups[0]->host()->Close();
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(toolbar_->popup_host(), nullptr);
}

TEST_F(ShellExtensionActivationTest, NoPageViewMeansNoPopupAndNoLeak) {
  scoped_refptr<const Extension> extension = Add(PopupManifest("Lonely"));
  MakeToolbar();
  // The view goes after the toolbar is built, so the toolbar must look for it when the popup is
  // about to show. With nothing to anchor to, it must not keep a host either.
  window_.RemovePageView();
  toolbar_->ActivateExtension(extension->id(), false, gfx::Rect());
  EXPECT_TRUE(ExtensionPopup::GetOpenPopups().empty());
  EXPECT_EQ(toolbar_->popup_host(), nullptr);
}

TEST_F(ShellExtensionActivationTest, UnloadingClosesThePopupAndTheMenu) {
  scoped_refptr<const Extension> extension = Add(PopupManifest("Brief"));
  MakeToolbar();
  toolbar_->ActivateExtension(extension->id(), false, gfx::Rect());
  ASSERT_EQ(ExtensionPopup::GetOpenPopups().size(), 1u);
  // Disabling unloads the extension, which has to take down the popup showing its page.
  registrar()->DisableExtension(
      extension->id(), extensions::disable_reason::DISABLE_USER_ACTION);
  EXPECT_TRUE(ExtensionPopup::GetOpenPopups().empty());
  EXPECT_EQ(toolbar_->popup_host(), nullptr);

  // The extension is enabled again so that the second half can open a menu for it; uninstalling
  // then covers the other way of unloading.
  registrar()->EnableExtension(extension->id());
  toolbar_->ShowContextMenu(extension->id(), 0, gfx::Rect(1, 1, 2, 2));
  ASSERT_TRUE(toolbar_->context_menu_runner());
  registrar()->UninstallExtension(extension->id(),
                                  extensions::UNINSTALL_REASON_FOR_TESTING);
  // The runner itself is gone here. CloseMenus, by contrast, only stops the menu and leaves the
  // runner in place.
  EXPECT_EQ(toolbar_->context_menu_runner(), nullptr);
}

TEST_F(ShellExtensionActivationTest, DestroyingTheToolbarClosesItsPopup) {
  scoped_refptr<const Extension> extension = Add(PopupManifest("Brief"));
  MakeToolbar();
  toolbar_->ActivateExtension(extension->id(), false, gfx::Rect());
  ASSERT_EQ(ExtensionPopup::GetOpenPopups().size(), 1u);
  // A popup left open would outlive the toolbar that tracks its host.
  toolbar_.reset();
  EXPECT_TRUE(ExtensionPopup::GetOpenPopups().empty());
}

TEST_F(ShellExtensionActivationTest, ContextMenuShowsTheProductsName) {
  scoped_refptr<const Extension> extension = Add(TestManifest("Menu"));
  MakeToolbar();
  toolbar_->ShowContextMenu(extension->id(), 1, gfx::Rect(30, 40, 16, 16));
  views::MenuRunner* runner = toolbar_->context_menu_runner();
  ASSERT_TRUE(runner);
  EXPECT_TRUE(runner->IsRunning());
  EXPECT_EQ(runner->run_types(), 9);
  EXPECT_EQ(runner->anchor(), views::MenuAnchorPosition::kTopRight);
  // The plain integer 1 passed to ShowContextMenu comes back as the mouse source type.
  EXPECT_EQ(runner->source_type(), ui::MENU_SOURCE_MOUSE);
  // Root-view coordinates become screen coordinates (the window is at
  // 100, 50).
  EXPECT_EQ(runner->bounds(), gfx::Rect(130, 90, 16, 16));
  // The labels are collected first so that the checks can search the whole menu, both for entries
  // that must be present and for one that must be absent.
  std::vector<std::u16string> labels;
  for (size_t i = 0; i < runner->model()->GetItemCount(); ++i) {
    labels.push_back(runner->model()->GetLabelAt(i));
  }
  EXPECT_NE(std::find(labels.begin(), labels.end(), u"Remove from Halvex…"),
            labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), u"Pin"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), u"Remove from Chromium…"),
            labels.end());

  // A second menu replaces the first; closing the menus cancels it.
  toolbar_->ShowContextMenu(extension->id(), 0, gfx::Rect(1, 1, 1, 1));
  ASSERT_TRUE(toolbar_->context_menu_runner()->IsRunning());
  toolbar_->CloseMenus();
  // The runner still exists after CloseMenus, so its state can be read; only the menu has stopped
  // running.
  EXPECT_FALSE(toolbar_->context_menu_runner()->IsRunning());
  // The count covers the whole test, so exactly one shows that replacing the first menu did not
  // also close the window's extensions menu.
  EXPECT_EQ(window_.Count("CloseExtensionsMenu"), 1);
}

TEST_F(ShellExtensionActivationTest, ContextMenuPinsAndRemoves) {
  scoped_refptr<const Extension> extension = Add(TestManifest("Menu"));
  MakeToolbar();
  // Opens a fresh menu for each choice, because the entry's label switches between Pin and Unpin
  // with the current state. Returns false when no entry has the label, so a missing entry fails
  // the assertion at the call.
  auto choose = [&](const std::u16string& label) {
    toolbar_->ShowContextMenu(extension->id(), 0, gfx::Rect(1, 1, 2, 2));
    views::MenuRunner* runner = toolbar_->context_menu_runner();
    for (size_t i = 0; i < runner->model()->GetItemCount(); ++i) {
      if (runner->model()->GetLabelAt(i) == label) {
        runner->ChooseItemAt(i);
        // Leaves at once, so the loop does not read the menu model after the chosen command has
        // run.
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(choose(u"Pin"));
  EXPECT_EQ(Names(toolbar_->GetExtensionItems(true)),
            std::vector<std::string>{"Menu"});
  ASSERT_TRUE(choose(u"Unpin"));
  EXPECT_TRUE(toolbar_->GetExtensionItems(true).empty());

  // Remove asks with the uninstall card, then removes.
  ASSERT_TRUE(choose(u"Remove from Halvex…"));
  ASSERT_TRUE(window_.card());
  EXPECT_EQ(window_.card()->title, u"Remove “Menu”?");
  // An accept sooner than kAcceptGuard after the card appears is refused. The comparison is a
  // strict less-than, so advancing by exactly the guard is enough.
  FastForward(ShellExtensionsToolbar::kAcceptGuard);
  EXPECT_TRUE(toolbar_->AnswerPrompt(extension->id(), true));
  RunUntilIdle();
  EXPECT_FALSE(registry()->GetInstalledExtension(extension->id()));
}

TEST_F(ShellExtensionActivationTest, FallbackMenuOpensAtThePageView) {
  scoped_refptr<const Extension> extension = Add(TestManifest("Blocked"));
  // Hiding the action on this tab leaves nothing to run there, which is what brings up the context
  // menu instead.
  ActionOf(*extension)->SetIsVisible(TabId(), false);
  MakeToolbar();
  // A keyboard run has no anchor: the menu opens at the page view (at
  // 240, 44 in the root view; the window is at 100, 50).
  EXPECT_TRUE(toolbar_->HandleExtensionShortcut(ui::Accelerator()) == false);
  // The extension declares no key, so the run goes straight to the view model with the command
  // source to stand for a keyboard run.
  toolbar_->view_model()->ExecuteUserAction(extension->id(),
                                            InvocationSource::kCommand);
  ASSERT_TRUE(toolbar_->context_menu_runner());
  EXPECT_EQ(toolbar_->context_menu_runner()->bounds(),
            gfx::Rect(340, 94, 960, 756));
  // With an anchor it opens there, and the anchor is used once.
  toolbar_->ActivateExtension(extension->id(), false, gfx::Rect(8, 8, 4, 4));
  // The window's offset is added and the size kept: 8 + 100 = 108 and 8 + 50 = 58.
  EXPECT_EQ(toolbar_->context_menu_runner()->bounds(),
            gfx::Rect(108, 58, 4, 4));
  // Opening the fallback menu twice must not have counted as running the action.
  EXPECT_TRUE(ClickEvents().empty());
}

TEST_F(ShellExtensionActivationTest, SidePanelExtensionsGetTheNotice) {
  scoped_refptr<const Extension> panel =
      Add(TestManifest("Panel", R"(, "permissions": ["sidePanel"],
          "side_panel": {"default_path": "panel.html"})"));
  MakeToolbar();
  // Until it asks to open its panel on a click, a click runs the action.
  toolbar_->ActivateExtension(panel->id(), false, gfx::Rect());
  EXPECT_EQ(ClickEvents().size(), 1u);
  EXPECT_FALSE(window_.bubble());

  extensions::SidePanelService::Get(profile())->SetOpenSidePanelOnIconClick(
      panel->id(), true);
  toolbar_->ActivateExtension(panel->id(), true, gfx::Rect());
  // The count is still the one from the first click, since events accumulate.
  EXPECT_EQ(ClickEvents().size(), 1u);  // the action never ran
  ASSERT_TRUE(window_.bubble());
  EXPECT_EQ(window_.bubble()->title, u"“Panel” can't open here yet");
  EXPECT_EQ(window_.bubble()->detail,
            u"Its interface is in the browser's side panel, which Halvex "
            u"doesn't support yet.");
  EXPECT_EQ(window_.bubble()->ok_text, u"OK");
  EXPECT_EQ(window_.bubble()->manage_text, u"View in Extensions");
  // The notice offers no pinning, so both the flag and the button text must stay off.
  EXPECT_FALSE(window_.bubble()->can_pin);
  EXPECT_TRUE(window_.bubble()->pin_text.empty());

  // The texts are picked each time the notice is shown, so the same toolbar speaks the new
  // language on its next run.
  ui_locale_.Use("zh-CN");
  toolbar_->ActivateExtension(panel->id(), true, gfx::Rect());
  EXPECT_EQ(window_.bubble()->title, u"“Panel”暂时打不开");
  EXPECT_EQ(window_.bubble()->detail,
            u"它的界面在浏览器的侧面板里，Halvex 还不支持侧面板。");
  EXPECT_EQ(window_.bubble()->manage_text, u"在扩展管理中查看");
  EXPECT_EQ(window_.bubble()->ok_text, u"好");
}

TEST_F(ShellExtensionActivationTest, ShortcutsAreRegisteredAndDispatched) {
  // Of the three commands only two carry a key. `idle` therefore adds nothing to the list of
  // shortcuts.
  scoped_refptr<const Extension> extension =
      Add(TestManifest("Keys", R"(, "commands": {
        "_execute_action": {"suggested_key": "Ctrl+Shift+Y"},
        "jump": {"suggested_key": "Alt+J", "description": "Jump"},
        "idle": {"description": "No key"}})"));
  MakeToolbar();
  const ui::Accelerator action_key(ui::VKEY_Y,
                                   ui::EF_CONTROL_DOWN | ui::EF_SHIFT_DOWN);
  // J has key code 74 and Y has 89, so this key comes first although the manifest names the other
  // one earlier.
  const ui::Accelerator jump_key(ui::VKEY_J, ui::EF_ALT_DOWN);
  // In the registry's order: by key code.
  EXPECT_EQ(toolbar_->GetExtensionShortcuts(),
            (std::vector<ui::Accelerator>{jump_key, action_key}));

  EXPECT_TRUE(toolbar_->HandleExtensionShortcut(jump_key));
  EXPECT_TRUE(toolbar_->HandleExtensionShortcut(action_key));
  // A key that no extension holds is reported as unhandled and dispatches nothing, so the count
  // below stays at two.
  EXPECT_FALSE(toolbar_->HandleExtensionShortcut(
      ui::Accelerator(ui::VKEY_Q, ui::EF_ALT_DOWN)));
  const auto& dispatched =
      extensions::EventRouter::Get(profile())->dispatched();
  ASSERT_EQ(dispatched.size(), 2u);
  EXPECT_EQ(dispatched[0].event.event_name, "commands.onCommand");
  // A named command reaches the extension as commands.onCommand with its name as the first
  // argument, while the action key arrives as an ordinary click.
  EXPECT_EQ(dispatched[0].event.event_args[0].GetString(), "jump");
  EXPECT_EQ(dispatched[1].event.event_name, "action.onClicked");

  // Loading another extension's keys tells the window.
  const int updates = window_.shortcut_updates();
  Add(TestManifest("More", R"(, "commands": {"go": {
      "suggested_key": "Alt+G", "description": "Go"}})"));
  // Only growth is required, because one load may notify the window more than once.
  EXPECT_GT(window_.shortcut_updates(), updates);
  EXPECT_EQ(toolbar_->GetExtensionShortcuts().size(), 3u);

  // While suspended nothing is offered or handled.
  extensions::ExtensionKeybindingRegistry::SetShortcutHandlingSuspended(true);
  EXPECT_TRUE(toolbar_->GetExtensionShortcuts().empty());
  EXPECT_FALSE(toolbar_->HandleExtensionShortcut(jump_key));
  // The switch is static and so not tied to this toolbar; left on, it would also silence the steps
  // below and later tests.
  extensions::ExtensionKeybindingRegistry::SetShortcutHandlingSuspended(false);

  // A turned-off extension's keys go; its action key is not handled.
  registrar()->DisableExtension(
      extension->id(), extensions::disable_reason::DISABLE_USER_ACTION);
  EXPECT_FALSE(toolbar_->HandleExtensionShortcut(action_key));
  // Three keys minus the two of the disabled extension leave Alt+G.
  EXPECT_EQ(toolbar_->GetExtensionShortcuts().size(), 1u);
}

TEST_F(ShellExtensionActivationTest, AKeyTakenByAnEarlierExtensionStaysThere) {
  // The order of these two calls matters: both ask for Alt+A, and the one added first gets it.
  Add(TestManifest("First", R"(, "commands": {"a": {
      "suggested_key": "Alt+A", "description": "A"}})"));
  Add(TestManifest("Second", R"(, "commands": {"b": {
      "suggested_key": "Alt+A", "description": "B"}})"));
  MakeToolbar();
  EXPECT_EQ(toolbar_->GetExtensionShortcuts().size(), 1u);
  EXPECT_TRUE(toolbar_->HandleExtensionShortcut(
      ui::Accelerator(ui::VKEY_A, ui::EF_ALT_DOWN)));
  const auto& dispatched =
      extensions::EventRouter::Get(profile())->dispatched();
  ASSERT_EQ(dispatched.size(), 1u);
  // The argument tells the two apart: "a" is the command of First, so Second did not receive the
  // key.
  EXPECT_EQ(dispatched[0].event.event_args[0].GetString(), "a");
}

TEST_F(ShellExtensionActivationTest, ActionShortcutTogglesThePopup) {
  scoped_refptr<const Extension> extension =
      Add(PopupManifest("Pop", R"(, "commands": {"_execute_action":
          {"suggested_key": "Alt+P"}})"));
  MakeToolbar();
  const ui::Accelerator key(ui::VKEY_P, ui::EF_ALT_DOWN);
  EXPECT_TRUE(toolbar_->HandleExtensionShortcut(key));
  EXPECT_EQ(ExtensionPopup::GetOpenPopups().size(), 1u);
  // The second press goes through the same toggle as a second click and hides the popup.
  EXPECT_TRUE(toolbar_->HandleExtensionShortcut(key));
  EXPECT_TRUE(ExtensionPopup::GetOpenPopups().empty());
  (void)kPopup;
}

}  // namespace
}  // namespace halvex
