/*
 * Checks that an import card can be found from its page for as long as the card lives, that the
 * page fills the card and takes the focus, and that close requests reach the owner. Cards are made
 * without a window; most tests hold them directly, and the layout test puts one in a real widget.
 */
#include "halvex/browser/window/shell_import_dialog.h"

#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/render_widget_host_view.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellImportCardTest : public testing::Test {
 protected:
  // The window is null, which the card allows, and the close closure only counts in `closes_`.
  std::unique_ptr<ShellImportCard> MakeCard() {
    return std::make_unique<ShellImportCard>(
        &profile_, nullptr,
        base::BindRepeating([](int* closes) { ++*closes; }, &closes_));
  }

  // Declared first so that it outlives the profile, which is destroyed before it.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  int closes_ = 0;
};

TEST_F(ShellImportCardTest, EachPageFindsItsOwnCardUntilTheCardGoes) {
  auto first = MakeCard();
  auto second = MakeCard();
  content::WebContents* first_page = first->web_view()->GetWebContents();
  content::WebContents* second_page = second->web_view()->GetWebContents();
  ASSERT_TRUE(first_page);
  ASSERT_TRUE(second_page);
  EXPECT_NE(first_page, second_page);
  EXPECT_EQ(ShellImportCard::FromWebContents(first_page), first.get());
  EXPECT_EQ(ShellImportCard::FromWebContents(second_page), second.get());
  EXPECT_EQ(first->window(), nullptr);
  // The page opened in an ordinary tab has no card.
  std::unique_ptr<content::WebContents> tab = content::WebContents::Create(
      content::WebContents::CreateParams(&profile_));
  EXPECT_EQ(ShellImportCard::FromWebContents(tab.get()), nullptr);
  EXPECT_EQ(ShellImportCard::FromWebContents(nullptr), nullptr);

  // The page is the one the card made, showing the import page.
  EXPECT_EQ(first_page->GetBrowserContext(), &profile_);
  EXPECT_EQ(first_page->GetLastCommittedURL(), GURL("chrome://import/"));
  // The view records where its contents were made. The constructor's name here shows that the
  // constructor made them and that the later calls to `GetWebContents()` returned the same ones.
  EXPECT_EQ(std::string(first->web_view()->creator_location().function_name()),
            "ShellImportCard");

  first.reset();
  EXPECT_EQ(ShellImportCard::FromWebContents(second_page), second.get());
  second.reset();
  // The pointer now serves only as a lookup key; the test does not dereference it after the card
  // has gone.
  EXPECT_EQ(ShellImportCard::FromWebContents(second_page), nullptr);
}

// A card that erased whatever its view shows at destruction would remove the other card's entry
// and leave its own behind. The entry must stay tied to the contents registered at construction.
TEST_F(ShellImportCardTest, ACardErasesOnlyItsOwnEntryAfterItsPageChanged) {
  auto first = MakeCard();
  auto second = MakeCard();
  const content::WebContents* first_page = first->web_view()->GetWebContents();
  content::WebContents* second_page = second->web_view()->GetWebContents();

  // The first card's view now shows the second card's page.
  first->web_view()->SetWebContents(second_page);
  first.reset();
  // Its own entry is gone (no freed card is found under its old page) and
  // the second card's entry stays.
  EXPECT_EQ(ShellImportCard::FromWebContents(first_page), nullptr);
  EXPECT_EQ(ShellImportCard::FromWebContents(second_page), second.get());

  // A card whose view shows nothing any more still erases its entry.
  auto third = MakeCard();
  const content::WebContents* third_page = third->web_view()->GetWebContents();
  third->web_view()->SetWebContents(nullptr);
  third.reset();
  EXPECT_EQ(ShellImportCard::FromWebContents(third_page), nullptr);
}

TEST_F(ShellImportCardTest, ThePageCoversTheCardAndTakesTheFocus) {
  views::WidgetDelegate delegate;
  // The delegate takes the card over and hands back a plain pointer. The widget is declared after
  // the delegate, so it is destroyed first.
  ShellImportCard* card = delegate.SetContentsView(MakeCard());
  views::Widget widget;
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_POPUP);
  params.bounds = gfx::Rect(20, 30, 560, 500);
  params.delegate = &delegate;
  widget.Init(std::move(params));
  widget.Show();
  // The view's bounds are relative to the card, so the widget's origin (20, 30) drops out and only
  // 560 by 500 remains.
  EXPECT_EQ(card->web_view()->bounds(), gfx::Rect(0, 0, 560, 500));
  widget.SetBounds(gfx::Rect(20, 30, 300, 200));
  EXPECT_EQ(card->web_view()->bounds(), gfx::Rect(0, 0, 300, 200));
  EXPECT_EQ(card->web_view()->holder()->bounds(), gfx::Rect(0, 0, 300, 200));

  content::RenderWidgetHostView* page_view =
      card->web_view()->GetWebContents()->GetRenderWidgetHostView();
  // Showing the widget does not focus the page by itself; the card has to ask for it.
  EXPECT_FALSE(page_view->HasFocus());
  card->FocusPage();
  EXPECT_TRUE(page_view->HasFocus());
  EXPECT_EQ(widget.GetFocusManager()->GetFocusedView(), card->web_view());
}

// The closure is a repeating one and the card keeps no closed state, so two calls give a count of
// 2.
TEST_F(ShellImportCardTest, CloseAsksTheWindowEachTime) {
  auto card = MakeCard();
  card->Close();
  card->Close();
  EXPECT_EQ(closes_, 2);
  EXPECT_STREQ(card->GetClassName(), "ShellImportCard");
  EXPECT_TRUE(
      card->GetClassMetaData()->IsSameOrSubclassOf(views::View::MetaData()));
  EXPECT_STREQ(card->GetClassMetaData()->type_name(), "ShellImportCard");
}

}  // namespace
}  // namespace halvex
