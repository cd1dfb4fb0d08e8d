// The Mac command bar in a shell window over the running program's views:
// opened with the keys, typed into, chosen from and closed as the user
// does.
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_command_bar_mac.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_save_prompt_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_main_menu.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Mac virtual key codes, in the same numbering as the kVK_ constants used below. 51 is the
// Backspace key, not forward delete.
constexpr uint16_t kDelete = 51;
constexpr uint16_t kKeyT = 17;

// Each test gets one window with two tabs, alpha and beta, in one space. Keys and clicks go in
// through generator_, and the results are read back from the AppKit views and the tab strip.
class ShellCommandBarMacWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // AppKit state is shared by the whole process, so it is reset before the base fixture builds
    // anything and again after the base has torn down.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    // Set before CreateAdapter, so the choice is already in place when the window is built. The
    // tests check real results, such as matching tabs and search engine offers.
    neighbours_->set_real_command_bar_model(true);
    space_ = library().CreateSpace(u"One", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    alpha_ = AddTab(adapter_, GURL("https://alpha.test/"), space_);
    beta_ = AddTab(adapter_, GURL("https://beta.test/"), space_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1100, 760));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
    // The menu is also process-wide state, so one left by an earlier test is dropped before this
    // one is installed. It has to be in place before the first Command-T.
    ResetMacMainMenuForTesting();
    InstallMacMainMenu(GetShellMainMenuSource());
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
  }
  void TearDown() override {
    // The generator holds the address of the base fixture's task environment, so it goes before
    // the base is torn down.
    generator_.reset();
    ResetMacMainMenuForTesting();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  // The cast is unchecked. It holds because real_views_ puts the Mac bridges in place; with the
  // fixture's fakes it would be undefined behaviour.
  HalvexCommandBar* bar() {
    return static_cast<ShellCommandBarBridgeMac*>(
               window_->mac_views().command_bar.get())
        ->bar();
  }
  TabStripModel* strip() { return adapter_->browser()->tab_strip_model(); }
  std::string Strip() { return DescribeShellStrip(strip()); }
  // Runs the queued keystrokes and then drains the task loop, so callers can read the rows as soon
  // as this returns.
  void Type(const std::u16string& text) {
    generator_->Type(text);
    generator_->Run();
    RunUntilIdle();
  }
  std::string Rows() {
    std::string rows;
    for (const auto& row : bar()->rows()) {
      rows += base::UTF16ToUTF8(row->title()->stringValue()) + "|";
    }
    return rows;
  }

  // The running program's bridges in place of the fixture's fakes.
  ScopedRealShellMacViews real_views_;
  std::string space_;
  // These raw pointers are filled in by SetUp and are not deleted here.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* alpha_ = nullptr;
  content::WebContents* beta_ = nullptr;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(ShellCommandBarMacWindowTest, OpenTypeChooseAndClose) {
  // The bar is already a child of the content view before it is first opened, so bar() can be used
  // while it is closed.
  ASSERT_EQ(bar()->superview(), ns_window()->contentView());
  // Command-T opens the bar over the page, in front of the sidebar.
  generator_->PressKey(kKeyT, u"t", NSEventModifierFlagCommand);
  RunUntilIdle();
  ASSERT_TRUE(bar()->shown());
  EXPECT_TRUE(window_->mac_views().command_bar->IsShown());
  // AppKit draws later subviews over earlier ones, so being last means being in front.
  EXPECT_EQ(bar(), ns_window()->contentView()->subviews().back().get());
  EXPECT_TRUE(bar()->inputHasFocus());
  // The first results come with their section.
  ASSERT_FALSE(bar()->rows().empty());
  EXPECT_EQ(u"Recently Viewed Tabs", bar()->headings()[0]->stringValue());
  EXPECT_FALSE(bar()->headings()[0]->isHidden());
  EXPECT_EQ("square.on.square", bar()->rows()[0]->icon()->image().name());
  EXPECT_FALSE(bar()->footer()->stringValue().empty());
  // Draws now, so the display list shows the open bar. The checks below then prove that the rows
  // and heading were painted, not just set on the views.
  ns_window()->display();
  const NSDisplayList& list = ns_window()->displayList();
  EXPECT_FALSE(list.GroupsOf("HalvexCommandRow").empty());
  EXPECT_TRUE(list.FindText(u"Recently Viewed Tabs"));
  mac::test::MaybeWriteWindowPng(ns_window(), "command_bar");

  // Typing finds the other tab; Down and Return go to it.
  Type(u"a");
  ASSERT_EQ(2u, bar()->rows().size());
  EXPECT_EQ(u"https://alpha.test/", bar()->rows()[0]->title()->stringValue());
  // Down and then Up should end on the row where the selection began, so Return takes the first
  // row, alpha.
  generator_->PressKey(kVK_DownArrow);
  generator_->PressKey(kVK_UpArrow);
  generator_->PressKey(kVK_Return);
  RunUntilIdle();
  EXPECT_FALSE(bar()->shown());
  EXPECT_EQ(alpha_, strip()->GetActiveWebContents());

  // Editing the page's address: Return loads the new one there.
  window_->EditAddress();
  RunUntilIdle();
  ASSERT_TRUE(bar()->shown());
  EXPECT_EQ(1, bar()->mode());
  // Nothing clears the field first, so the exact host expected below also shows that typing
  // replaces any address already there.
  Type(u"gamma.test");
  generator_->PressKey(kVK_Return);
  RunUntilIdle();
  EXPECT_FALSE(bar()->shown());
  // The same WebContents with a new host means the address loaded in place and no tab was opened
  // for it.
  EXPECT_EQ(alpha_, strip()->GetActiveWebContents());
  EXPECT_EQ("gamma.test", alpha_->GetVisibleURL().host());
  // The baseline for the Command-Return step, which must add exactly one tab.
  const int tabs = strip()->count();

  // Command-Return opens the address in a new tab.
  generator_->PressKey(kKeyT, u"t", NSEventModifierFlagCommand);
  Type(u"delta.test");
  generator_->PressKey(kVK_Return, u"\r", NSEventModifierFlagCommand);
  RunUntilIdle();
  EXPECT_FALSE(bar()->shown());
  EXPECT_EQ(tabs + 1, strip()->count());
  EXPECT_EQ("delta.test",
            strip()->GetActiveWebContents()->GetVisibleURL().host());

  // A click on a row chooses it.
  generator_->PressKey(kKeyT, u"t", NSEventModifierFlagCommand);
  Type(u"beta");
  ASSERT_FALSE(bar()->rows().empty());
  // The delta.test tab is active at this point, so ending on beta can only come from the click.
  generator_->ClickView(bar()->rows()[0].get());
  RunUntilIdle();
  EXPECT_FALSE(bar()->shown());
  EXPECT_EQ(beta_, strip()->GetActiveWebContents());

  // Escape closes the bar; the keys go back to the page.
  generator_->PressKey(kKeyT, u"t", NSEventModifierFlagCommand);
  RunUntilIdle();
  ASSERT_TRUE(bar()->shown());
  generator_->PressKey(kVK_Escape);
  RunUntilIdle();
  EXPECT_FALSE(bar()->shown());
  EXPECT_FALSE(window_->mac_views().command_bar->IsShown());
  EXPECT_FALSE(bar()->inputHasFocus());
  // Moves the mock clock on, so that a delayed task that reopened the bar would be caught.
  task_environment().FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(bar()->shown());
}

TEST_F(ShellCommandBarMacWindowTest,
       SiteSearchIsEnteredWithTabAndLeftWithBackspace) {
  TemplateURLData data;
  // The keyword is what gets typed to bring up the offer; the short name is what the chip shows
  // afterwards.
  data.SetKeyword(u"wiki");
  data.SetShortName(u"Wikipedia");
  data.SetURL("https://wiki.test/?q={searchTerms}");
  TemplateURLService* engines =
      TemplateURLServiceFactory::GetForProfile(profile());
  // Loading may finish in posted tasks, so the loop is drained before the engine is added.
  engines->Load();
  RunUntilIdle();
  engines->Add(std::make_unique<TemplateURL>(data));

  generator_->PressKey(kKeyT, u"t", NSEventModifierFlagCommand);
  Type(u"wiki");
  ASSERT_TRUE(bar()->shown());
  bool offered = false;
  // Looks through all the results, so the test does not depend on where the offer is ranked.
  for (const ShellCommandResult& result : bar()->results()) {
    offered |= result.kind == kCommandResultSiteSearchOffer;
  }
  ASSERT_TRUE(offered);
  generator_->PressKey(kVK_Tab);
  RunUntilIdle();
  // State 2 is site search and state 0 is the ordinary bar, as the steps below show.
  EXPECT_EQ(2, bar()->state());
  EXPECT_EQ(u"In Wikipedia", bar()->chip()->text());
  EXPECT_FALSE(bar()->chip()->isHidden());
  // The typed keyword is used up on entry, leaving the field empty for the query.
  EXPECT_EQ(u"", bar()->input()->stringValue());
  Type(u"x");
  generator_->PressKey(kDelete);
  RunUntilIdle();
  EXPECT_EQ(2, bar()->state()) << "the first Backspace deletes the text";
  // With "x" gone the field is empty, so this second Backspace leaves site search: state 2 becomes
  // 0 while the bar stays open.
  generator_->PressKey(kDelete);
  RunUntilIdle();
  EXPECT_EQ(0, bar()->state());
  EXPECT_TRUE(bar()->chip()->isHidden());
  EXPECT_TRUE(bar()->shown());
  // Escape in site search leaves it and keeps the bar.
  Type(u"wiki");
  generator_->PressKey(kVK_Tab);
  RunUntilIdle();
  ASSERT_EQ(2, bar()->state());
  // Escape goes back one level at a time. Here it only leaves site search, while in the ordinary
  // state it closes the bar, as the first test checks.
  generator_->PressKey(kVK_Escape);
  RunUntilIdle();
  EXPECT_EQ(0, bar()->state());
  EXPECT_TRUE(bar()->shown());
}

// Drives the prompt directly, without the command bar; the fixture supplies the window and a real
// tab id.
TEST_F(ShellCommandBarMacWindowTest, SavePromptOverTheWindow) {
  mac::Strong<HalvexSavePrompt> prompt = mac::Make<HalvexSavePrompt>();
  std::vector<int> answers;
  // The callback receives three ints and keeps only the middle one, the answer.
  prompt->setAnswered(
      base::BindRepeating([](std::vector<int>* answers, int, int answer,
                             int) { answers->push_back(answer); },
                          &answers));
  ShellSavePrompt record;
  record.tab_id = ShellWindow::TabIdOf(beta_);
  record.kind = 0;
  record.title = u"Save address?";
  record.lines = {{u"Ann Example", true},
                  {u"1 Main Street", false},
                  {u"Springfield", false}};
  record.body = u"Addresses are saved on this Mac.";
  record.accept = u"Save";
  record.decline = u"Not now";
  record.close = u"Close";
  // The frame is in screen coordinates with y growing upwards. The 24-point anchor starts 80 in
  // from the right edge, leaving 56 beside it, and its top is 60 - 24 = 36 below the window's top.
  const NSRect frame = ns_window()->frame();
  prompt->showUnderRect(
      NSMakeRect(NSMaxX(frame) - 80, NSMaxY(frame) - 60, 24, 24), ns_window(),
      &record);
  ASSERT_TRUE(prompt->isShown());
  mac::test::MaybeWriteWindowPng(ns_window(), "save_prompt");
  generator_->PressKey(kVK_Escape);
  // The answer must arrive during the key press, since no tasks are run in between. Comparing the
  // whole vector also fails if Escape answers twice.
  EXPECT_EQ(std::vector<int>{3}, answers);
}

}  // namespace
}  // namespace halvex
