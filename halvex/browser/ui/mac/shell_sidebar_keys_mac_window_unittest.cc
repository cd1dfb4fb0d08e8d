// The sidebar of a real shell window driven from the keyboard: moves with
// Option-arrows, renaming in place, the favorite editor and the new-space
// form, over the running program's views.
#include <memory>
#include <string>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_native_widget_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_space_form_mac.h"
#include "halvex/browser/ui/mac/test/scoped_real_shell_mac_views.h"
#include "halvex/browser/ui/mac/test/shell_window_mac_test_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "mac/test/window_png.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Fixture with one space of three favorites, Docs, Mail and News, and three tabs in a shown
// window. The tests send keys and clicks to that window and then read the library or the tab
// strip, so a passing check means the input got through to the model and not just to the view.
class SidebarKeysWindowTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    // AppKit state is reset before the base builds anything on it, and again in TearDown after the
    // base has let go of its windows.
    mac::test::ResetAppKitForTesting();
    ShellWindowTestBase::SetUp();
    space_ = library().CreateSpace(u"One", "Default", "", "");
    library().SetActiveSpace(space_);
    // The three entries are given -1 as position and end up in the order they are added, which the
    // reorder test asserts before it moves anything.
    docs_ =
        library().AddEntry(space_, u"Docs", GURL("https://docs.test/"), "", -1);
    mail_ =
        library().AddEntry(space_, u"Mail", GURL("https://mail.test/"), "", -1);
    news_ =
        library().AddEntry(space_, u"News", GURL("https://news.test/"), "", -1);
    adapter_ = CreateAdapter(nullptr, space_);
    AddTab(adapter_, GURL("https://alpha.test/"), space_);
    AddTab(adapter_, GURL("https://beta.test/"), space_);
    AddTab(adapter_, GURL("https://gamma.test/"), space_);
    window_ = adapter_->GetShellWindow();
    window_->widget()->SetBounds(gfx::Rect(40, 60, 1000, 700));
    window_->widget()->Show();
    window_->ActivateBrowser(adapter_, true);
    // Rows and pending tasks are settled here, so that a test can look up rows by key from its
    // first line.
    window_->UpdateSidebarRows();
    RunUntilIdle();
    generator_ =
        std::make_unique<mac::test::EventGenerator>(&task_environment());
  }
  void TearDown() override {
    // Goes before the base's TearDown, because it was given a pointer to the base's task
    // environment.
    generator_.reset();
    ShellWindowTestBase::TearDown();
    mac::test::ResetAppKitForTesting();
  }

  NSWindow* ns_window() { return NSWindowOf(window_); }
  HalvexSidebarContent* content() { return SidebarContentOf(window_); }
  HalvexSidebarOutline* outline() { return content()->outline(); }
  // Walks the rows the outline shows now, so an index is good only until the next move or rebuild.
  // A favorite's key is "n:" and its library id; a key without a row gives -1.
  NSInteger RowOf(const std::string& key) {
    for (NSInteger row = 0; row < outline()->numberOfRows(); ++row) {
      if (HalvexSidebarContent::keyOfItem(static_cast<HalvexSidebarItem*>(
              outline()->itemAtRow(row))) == key) {
        return row;
      }
    }
    return -1;
  }
  // The key of the sidebar's tab row at `index`, in the strip's order.
  std::string TabKey(size_t index) {
    const std::vector<ShellRow>& tabs = content()->tabRows();
    // An index past the last tab gives an empty key instead of reading out of range; callers
    // assert on it.
    return index < tabs.size() ? HalvexSidebarContent::rowKey(tabs[index]) : "";
  }
  // The favorites' titles in the library's order.
  std::string Favorites() {
    std::string out;
    // Read from the library and not from the rows, joined with single spaces, as in "Docs Mail
    // News".
    for (const LibraryNode& node : library().GetSpaceNodes(space_)) {
      out += (out.empty() ? "" : " ") + base::UTF16ToUTF8(node.title);
    }
    return out;
  }
  std::u16string TitleOf(const std::string& id) {
    const LibraryNode* node = library().FindEntry(id);
    // An entry that is gone reads as an empty title, which differs from the titles the tests
    // expect.
    return node ? node->title : u"";
  }
  // Tasks posted by the key are run before this returns, so expectations can follow directly.
  void Press(uint16_t code, uint64_t modifiers = 0) {
    generator_->PressKey(code, u"", modifiers);
    RunUntilIdle();
  }
  void Type(const std::u16string& text) {
    generator_->Type(text);
    generator_->Run();
    RunUntilIdle();
  }
  // One whole rename: keyboard to the sidebar, ring on the row, F2, text, then `end_key`. The
  // typed text replaces the old title, so "Handbook" over "Docs" gives "Handbook". A failed ASSERT
  // leaves this helper only; the calling test goes on.
  void Rename(const std::string& id,
              const std::u16string& text,
              uint16_t end_key,
              const char* png = nullptr) {
    ASSERT_TRUE(content()->takeKeys());
    content()->setKeyRow(RowOf("n:" + id));
    Press(kVK_F2);
    ASSERT_TRUE(content()->renaming());
    Type(text);
    if (png) {
      ns_window()->display();
      mac::test::MaybeWriteWindowPng(ns_window(), png);
    }
    Press(end_key);
    // The field has to close whichever key ends it; whether the title was saved is for the caller
    // to check.
    EXPECT_FALSE(content()->renaming());
  }

  // A member, so it is in place before SetUp builds the window and stays until after TearDown.
  ScopedRealShellMacViews real_views_;
  std::string space_;
  std::string docs_;
  std::string mail_;
  std::string news_;
  // Neither this nor `window_` is owned here. Both are set in SetUp, `window_` from the adapter,
  // and must not be used once the base has torn down.
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
  std::unique_ptr<mac::test::EventGenerator> generator_;
};

TEST_F(SidebarKeysWindowTest, OptionArrowsReorderAndTheRingFollows) {
  ASSERT_EQ("Docs Mail News", Favorites());
  ASSERT_TRUE(content()->takeKeys());
  content()->setKeyRow(RowOf("n:" + docs_));
  Press(kVK_DownArrow, NSEventModifierFlagOption);
  EXPECT_EQ("Mail Docs News", Favorites());
  // The ring is tied to the entry's key and not to a row number: Docs went from first to second
  // place and is still the key row.
  EXPECT_EQ("n:" + docs_, content()->keyKey());
  ASSERT_TRUE(content()->keyRing());
  EXPECT_FALSE(content()->keyRing()->isHidden());
  // The ring is the row's rectangle less 7 points left and right and half a point above and below,
  // so it is 14 points narrower and 1 point lower than the row.
  EXPECT_EQ(NSInsetRect(outline()->rectOfRow(RowOf("n:" + docs_)), 7, 0.5),
            content()->keyRing()->frame());
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-keys-ring");

  // A tab moves in the strip the same way.
  TabStripModel* strip = adapter_->browser()->tab_strip_model();
  // The strip's description is kept to compare with twice: it must differ after the move down and
  // be equal again after the move up.
  const std::string before = DescribeShellStrip(strip);
  const std::string first = TabKey(0);
  ASSERT_FALSE(first.empty());
  content()->setKeyRow(RowOf(first));
  Press(kVK_DownArrow, NSEventModifierFlagOption);
  EXPECT_NE(before, DescribeShellStrip(strip));
  // The inequality above shows just that something changed; this shows that the first tab is now
  // the second.
  EXPECT_EQ(first, TabKey(1));
  EXPECT_EQ(NSInsetRect(outline()->rectOfRow(RowOf(first)), 7, 0.5),
            content()->keyRing()->frame());
  // Up again puts it back.
  Press(kVK_UpArrow, NSEventModifierFlagOption);
  EXPECT_EQ(before, DescribeShellStrip(strip));
}

TEST_F(SidebarKeysWindowTest, F2TypingAndReturnRenameInTheLibrary) {
  Rename(docs_, u"Handbook", kVK_Return, "sidebar-keys-rename-field");
  EXPECT_EQ(u"Handbook", TitleOf(docs_));
  // Escape, spaces only and the same title change nothing.
  Rename(mail_, u"Letters", kVK_Escape);
  Rename(mail_, u"   ", kVK_Return);
  Rename(mail_, u"Mail", kVK_Return);
  EXPECT_EQ(u"Mail", TitleOf(mail_));
  // Surrounding white space is trimmed.
  Rename(news_, u"  Paper \n", kVK_Return);
  EXPECT_EQ(u"Paper", TitleOf(news_));
}

TEST_F(SidebarKeysWindowTest, TheEditorSavesOnReturn) {
  // An unchecked downcast: it needs the window's sidebar view to be the Mac bridge.
  auto* bridge =
      static_cast<ShellSidebarBridgeMac*>(window_->mac_views().sidebar.get());
  ns_window()->display();
  bridge->ShowEntryEditor(docs_);
  NSPopover* popover = content()->editPopover();
  ASSERT_TRUE(popover && popover->isShown());
  EXPECT_TRUE(content()->keepsPanelOut());
  Type(u"Manual");
  ns_window()->display();
  mac::test::MaybeWriteWindowPng(ns_window(), "sidebar-keys-editor");
  Press(kVK_Return);
  // Uses the pointer taken before Return, so closing must leave the popover object alive.
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(u"Manual", TitleOf(docs_));
  // Escape closes it without saving; folders and tabs get none.
  bridge->ShowEntryEditor(mail_);
  // The popover is asked for again, since the second editor need not be the same object as the
  // first.
  ASSERT_TRUE(content()->editPopover()->isShown());
  Type(u"Nope");
  Press(kVK_Escape);
  EXPECT_FALSE(content()->editPopover()->isShown());
  EXPECT_EQ(u"Mail", TitleOf(mail_));
}

// This window offers no local profile: the form asks for a new one and
// keeps Create disabled until it is named; Escape leaves the spaces as
// they were.
TEST_F(SidebarKeysWindowTest, TheNewSpaceFormOpensFromThePlusButton) {
  const size_t spaces = library().spaces().size();
  // Both rounds use the same window, so each must leave the form closed and the spaces untouched
  // for the next.
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    // Set before the click, so that the form opens under this locale; it ends with the round.
    test::ScopedUiLocale scoped(locale);
    generator_->ClickView(content()->spaceBar()->addButton());
    RunUntilIdle();
    HalvexNewSpaceForm* form = content()->spaceForm();
    ASSERT_TRUE(form && form->isShown());
    // This text leaves the new profile unnamed, which is why Create is still disabled below.
    Type(std::string(locale) == "en-US" ? u"Trips" : u"旅行");
    generator_->ClickView(form->iconCell(5));
    generator_->ClickView(form->swatch(3));
    RunUntilIdle();
    // The icon is reported as the index of the clicked cell, the colour as a name: swatch 3 is
    // "blue".
    EXPECT_EQ(5, form->icon());
    EXPECT_EQ("blue", form->color());
    EXPECT_TRUE(form->newProfileChosen());
    EXPECT_FALSE(form->createButton()->isEnabled());
    ns_window()->display();
    mac::test::MaybeWriteWindowPng(ns_window(),
                                   std::string("sidebar-space-form-") + locale);
    // Return does nothing while the form is not valid.
    Press(kVK_Return);
    EXPECT_TRUE(form->isShown());
    Press(kVK_Escape);
    EXPECT_FALSE(form->isShown());
    EXPECT_EQ(spaces, library().spaces().size());
  }
}

}  // namespace
}  // namespace halvex
