/*
 * Drives a shell window's keys through AcceleratorPressed, RunShortcut and the handlers before and
 * after the page, and checks both the returned value and the effect. The returned value matters on
 * its own, because a key can be taken without changing anything. The fixture gives each test one
 * window in the first of two spaces. Several tests change state outside the window, such as the
 * suspended page, VoiceOver and picture-in-picture, and put it back themselves.
 */
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/input/native_web_keyboard_event.h"
#include "content/public/browser/keyboard_event_processing_result.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Takes the key from the shortcut table, so the tests follow a changed binding. Only the first Mac
// binding is used. An unknown id fails the test and gives an empty accelerator instead of
// dereferencing a null row.
ui::Accelerator KeyOf(const std::string& id) {
  const ShellShortcut* row = LookUpShellShortcut(id);
  EXPECT_TRUE(row) << id;
  return row ? ShortcutBindingToAccelerator(row->mac[0]) : ui::Accelerator();
}

class ShellWindowKeysTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    neighbours_->set_real_overview(true);
    // The order of creation matters: the stepping tests expect the second space to come right
    // after the first.
    first_ = library().CreateSpace(u"One", "Default", "", "");
    second_ = library().CreateSpace(u"Two", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, first_);
    window_ = adapter_->GetShellWindow();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    // Activation may log calls of its own; clearing them lets a test take an empty log to mean
    // that its keys did nothing.
    stub_log_.Clear();
  }

  std::string first_;
  std::string second_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowKeysTest, ShortcutsRunTheirActions) {
  TabStripModel* strip = adapter_->browser()->tab_strip_model();
  content::WebContents* page = AddTab(adapter_, GURL("https://page.test/"));
  window_->ShowActiveContents(page);
  // The split key splits the page with a new placeholder, which the bar
  // fills.
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("split")));
  EXPECT_TRUE(
      strip->GetTabAtIndex(strip->GetIndexOfWebContents(page))->IsSplit());
  // The mode tells which key opened the bar: 2 after the split, 0 after the command bar's own key.
  EXPECT_EQ(2, bridges_.command_bar->shown_mode());
  // Hidden again so that the checks below can only pass if the next key opens it.
  bridges_.command_bar->set_shown(false);
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("command_bar")));
  EXPECT_TRUE(bridges_.command_bar->IsShown());
  EXPECT_EQ(0, bridges_.command_bar->shown_mode());

  // A shortcut whose key is only shown: the key runs the platform's own
  // command from the window's table (which the window takes), and the menu
  // runs the shortcut; both show the one settings tab.
  const auto settings_tabs = [&] {
    int count = 0;
    for (int i = 0; i < strip->count(); ++i) {
      // Adds 1 for each tab whose host matches, since the comparison converts to 0 or 1.
      count += strip->GetWebContentsAt(i)->GetVisibleURL().host() == "settings";
    }
    return count;
  };
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("open.settings")));
  EXPECT_EQ(1, settings_tabs());
  // Brings the page back to the front, so the last check proves that the shortcut activates the
  // existing settings tab and not merely that it was left in front.
  strip->ActivateTabAt(strip->GetIndexOfWebContents(page));
  EXPECT_TRUE(window_->RunShortcut("open.settings"));
  EXPECT_EQ(1, settings_tabs());
  EXPECT_EQ("settings", strip->GetActiveWebContents()->GetVisibleURL().host());
}

TEST_F(ShellWindowKeysTest, SpaceAndBarKeysOnlyTheWindowHandles) {
  // The space keys return true even when there is nowhere to go, so each press is followed by a
  // check of the active space.
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("space.next")));
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  // No wrapping at the end.
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("space.next")));
  EXPECT_EQ(second_, window_->GetActiveSpaceId());
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("space.previous")));
  EXPECT_EQ(first_, window_->GetActiveSpaceId());
  // From index 0 a step of -1 gives -1, which is out of range, so nothing is switched.
  window_->SwitchSpaceBy(-1);
  EXPECT_EQ(first_, window_->GetActiveSpaceId());

  // From a space the library lost, forward goes to the first, back to the
  // last.
  adapter_->SetSpaceId("sp_gone");
  // The unknown id matches no space, so the target keeps its starting value: 2 - 1 = 1, the second
  // space. The forward step below starts from 0 instead.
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
  // Escape belongs here because no toast is shown and no cycle is running, the two states in which
  // the window would take it.
  for (const ui::Accelerator& key : odd_keys) {
    EXPECT_FALSE(window_->AcceleratorPressed(key));
  }
  EXPECT_TRUE(stub_log_.entries().empty());
  // RunShortcut has no branch for this id or for the empty one, so both reach its final else.
  EXPECT_FALSE(window_->RunShortcut("page.favorite"));
  EXPECT_FALSE(window_->RunShortcut(""));

  // A popup window handles none of these shortcuts.
  ShellWindow popup(adapter_->browser(), "", ShellWindow::kPopup);
  EXPECT_FALSE(popup.RunShortcut("overview"));
  EXPECT_FALSE(popup.HandleShortcutKey(KeyOf("overview")));
}

TEST_F(ShellWindowKeysTest, PictureInPictureKeyTogglesTheActivePage) {
  PictureInPictureWindowManager* manager =
      PictureInPictureWindowManager::GetInstance();
  // Handled even without a page.
  EXPECT_TRUE(window_->RunShortcut("page.pip"));
  // Without an active page the toggle does nothing, yet the shortcut still counts as taken.
  EXPECT_EQ(manager->GetWebContents(), nullptr);

  content::WebContents* page = AddTab(adapter_, GURL("https://video.test/"));
  window_->ShowActiveContents(page);
  EXPECT_TRUE(window_->RunShortcut("page.pip"));
  EXPECT_EQ(manager->GetWebContents(), page);
  EXPECT_TRUE(page->HasPictureInPictureVideo());
  // The same shortcut ends picture-in-picture when the page is already in it.
  EXPECT_TRUE(window_->RunShortcut("page.pip"));
  EXPECT_EQ(manager->GetWebContents(), nullptr);

  // A popup window runs it too, and only it.
  Browser* popup_browser = Browser::Create(
      Browser::CreateParams(Browser::TYPE_POPUP, profile(), true));
  ShellBrowserWindow* popup = ShellBrowserWindow::FromBrowser(popup_browser);
  content::WebContents* popup_page = AddTab(popup, GURL("https://pop.test/"));
  popup->GetShellWindow()->ShowActiveContents(popup_page);
  // "page.pip" is tested ahead of the popup check in RunShortcut, while "overview" below is
  // stopped by it.
  EXPECT_TRUE(popup->GetShellWindow()->RunShortcut("page.pip"));
  EXPECT_EQ(manager->GetWebContents(), popup_page);
  EXPECT_FALSE(popup->GetShellWindow()->RunShortcut("overview"));
  // Picture-in-picture ends before the popup whose page it shows is closed.
  manager->ExitPictureInPicture();
  CloseAlone(popup);
}

TEST_F(ShellWindowKeysTest, APageRecordingAShortcutGetsTheKeys) {
  content::WebContents* page =
      AddTab(adapter_, GURL("https://ext.test/"), first_);
  content::WebContents* other =
      AddTab(adapter_, GURL("https://other.test/"), first_);
  window_->ShowActiveContents(page);
  // Drops whatever showing the page logged, so the empty log checked below speaks only for the two
  // keys.
  stub_log_.Clear();
  SetShellShortcutsSuspended(page);
  // The page gets the key; nothing runs.
  EXPECT_FALSE(window_->AcceleratorPressed(KeyOf("overview")));
  // A key the application answers itself is used, but runs no shortcut.
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("open.settings")));
  // Both keys end in the recording branch of AcceleratorPressed, ahead of the toast, shortcut and
  // extension steps. They differ only in whether the application has a key equivalent for them.
  EXPECT_TRUE(stub_log_.entries().empty());

  // Another page in front: the shortcuts run again.
  window_->ShowActiveContents(other);
  stub_log_.Clear();
  // The key toggles, so an overview that was already open would be closed by it and the next check
  // would mislead.
  ASSERT_FALSE(window_->overview()->IsShown());
  EXPECT_TRUE(window_->AcceleratorPressed(KeyOf("overview")));
  EXPECT_TRUE(window_->overview()->IsShown());
  // The suspended page is kept outside the window, so it is cleared here rather than left for the
  // next test.
  SetShellShortcutsSuspended(nullptr);
  EXPECT_EQ(GetShellShortcutsSuspendedPage(), nullptr);
}

TEST_F(ShellWindowKeysTest, AShownToastClaimsEscapeAndItsActionKey) {
  const ui::Accelerator escape(ui::VKEY_ESCAPE, ui::EF_NONE);
  const ui::Accelerator action(ui::VKEY_RETURN,
                               ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN);
  // HandleToastKey refuses its keys in an inactive window, as checked further down.
  window_->widget()->Activate();
  int runs = 0;
  // VoiceOver is reported as on only while the toast is being shown; the assertion below confirms
  // that the toast is held, so it is still there for the later checks.
  SetVoiceOverEnabledForTesting(true);
  ShellToastRequest held;
  held.text = SplitToastText(u"Removed");
  held.action_text = u"Undo";
  held.action = base::BindOnce([](int* count) { ++*count; }, &runs);
  window_->toasts().Show(std::move(held));
  SetVoiceOverEnabledForTesting(false);
  ASSERT_TRUE(window_->toasts().held());

  // A repeat, an inactive window or the command bar keep the keys away.
  EXPECT_FALSE(window_->HandleToastKey(ui::Accelerator(
      ui::VKEY_RETURN,
      ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN | ui::EF_IS_REPEAT)));
  window_->widget()->Deactivate();
  EXPECT_FALSE(window_->HandleToastKey(action));
  window_->widget()->Activate();
  bridges_.command_bar->set_shown(true);
  EXPECT_FALSE(window_->HandleToastKey(action));
  EXPECT_FALSE(window_->OnSidebarEscape());
  bridges_.command_bar->set_shown(false);
  // None of the refused keys may have run the action, which is bound to run once and would be used
  // up.
  EXPECT_EQ(runs, 0);
  // Other keys are never the toast's.
  EXPECT_FALSE(window_->HandleToastKey(
      ui::Accelerator(ui::VKEY_RETURN, ui::EF_COMMAND_DOWN)));

  // Goes through AcceleratorPressed this time, where Shift+Command+Return is one of the two keys
  // offered to the toast before the shortcuts.
  EXPECT_TRUE(window_->AcceleratorPressed(action));
  EXPECT_EQ(runs, 1);

  // Escape from the sidebar dismisses a held toast.
  SetVoiceOverEnabledForTesting(true);
  ShellToastRequest again;
  again.text = SplitToastText(u"Moved");
  again.action_text = u"Go";
  again.action = base::BindOnce([] {});
  const int serial = window_->toasts().Show(std::move(again));
  SetVoiceOverEnabledForTesting(false);
  EXPECT_TRUE(window_->OnSidebarEscape());
  // The serial belongs to the second toast, so this shows that the sidebar's Escape removed that
  // very one.
  EXPECT_FALSE(window_->toasts().IsCurrent(serial));
  // With the toast gone and no cycle running, nothing is left to take Escape.
  EXPECT_FALSE(window_->AcceleratorPressed(escape));
}

TEST_F(ShellWindowKeysTest, TypingOnThePlaceholderOpensTheCommandBar) {
  using Event = input::NativeWebKeyboardEvent;
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  const int index = GetOrAddShellEmptyTab(adapter_->browser());
  tabs->ActivateTabAt(index);
  content::WebContents* placeholder = tabs->GetWebContentsAt(index);
  window_->ShowActiveContents(placeholder);
  // Typing opens the bar only while the page view itself has the focus, so the focus is set
  // explicitly.
  window_->widget()->GetFocusManager()->SetFocusedView(
      window_->left_page_view());
  const std::string tab = std::to_string(ShellWindow::TabIdOf(placeholder));
  // The rows cover each condition of the typed-character test: Shift is allowed but Command and
  // Control are not, and composition, key-up, the delete character 127 and the function key code
  // 0xF700, the first of the excluded range, are turned away.
  struct Case {
    Event::Type type;
    int modifiers;
    int key_code;
    std::u16string text;
    bool opens;
  } cases[] = {
      {Event::Type::kChar, 0, ui::VKEY_A, u"a", true},
      {Event::Type::kChar, Event::kShiftKey, ui::VKEY_A, u"A", true},
      {Event::Type::kChar, Event::kMetaKey, ui::VKEY_A, u"a", false},
      {Event::Type::kChar, Event::kControlKey, ui::VKEY_A, u"a", false},
      {Event::Type::kChar, 0, Event::kCompositionKeyCode, u"a", false},
      {Event::Type::kChar, 0, ui::VKEY_UNKNOWN, u"\uF700", false},
      {Event::Type::kChar, 0, ui::VKEY_UNKNOWN, u"\x7f", false},
      {Event::Type::kKeyUp, 0, ui::VKEY_A, u"a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    // Cleared for every row, or the bar opened by an earlier row would count for a later one.
    log_.Clear();
    Event event(c.type, c.modifiers, static_cast<ui::KeyboardCode>(c.key_code));
    event.text = c.text;
    const bool handled = window_->PreHandleKeyboardEvent(adapter_, event) ==
                         content::KeyboardEventProcessingResult::HANDLED;
    EXPECT_EQ(handled, c.opens);
    EXPECT_EQ(!log_.Matching("command_bar.Show").empty(), c.opens);
  }
  log_.Clear();
  Event typed(Event::Type::kChar, 0, ui::VKEY_B);
  // Five characters are typed but at most four are handed on, so the bar receives "bcde".
  typed.text = u"bcdef";
  window_->PreHandleKeyboardEvent(adapter_, typed);
  EXPECT_EQ(log_.Matching("command_bar.Show"),
            std::vector<std::string>{"command_bar.Show(0, bcde)"});
  // The bar is told which tab it fills, so the choice replaces the placeholder's tab.
  EXPECT_EQ(tab, std::to_string(window_->command_bar_target()));

  // On a real page the page gets the letters.
  content::WebContents* page = AddTab(adapter_, GURL("https://page.test/"));
  window_->ShowActiveContents(page);
  log_.Clear();
  // The same event with the same text is refused now only because the active page is no longer a
  // placeholder.
  EXPECT_EQ(window_->PreHandleKeyboardEvent(adapter_, typed),
            content::KeyboardEventProcessingResult::NOT_HANDLED);
  EXPECT_TRUE(log_.Matching("command_bar.Show").empty());
}

TEST_F(ShellWindowKeysTest, SettingsKeyRunsOnlyAfterThePage) {
  using Event = input::NativeWebKeyboardEvent;
  const ui::Accelerator settings = KeyOf("open.settings");
  // Only the key code comes from the table; the modifier is fixed to Command, so the test relies
  // on the settings key being bound with Command alone.
  Event event(Event::Type::kRawKeyDown, Event::kMetaKey, settings.key_code());
  TabStripModel* strip = adapter_->browser()->tab_strip_model();
  const auto shows_settings = [&] {
    content::WebContents* page = strip->GetActiveWebContents();
    return page && page->GetVisibleURL().host() == "settings";
  };
  // The step before the page skips "open.settings" by its id, so the page can use the key first.
  // The same event then opens settings in the step after the page.
  window_->PreHandleKeyboardEvent(adapter_, event);
  EXPECT_FALSE(shows_settings());
  EXPECT_TRUE(window_->HandleKeyboardEvent(adapter_, event));
  EXPECT_TRUE(shows_settings());
}

}  // namespace
}  // namespace halvex
