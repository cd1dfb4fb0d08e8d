/*
 * Checks the row's geometry and the layout metrics it is built from. Each row test builds buttons
 * on the stack and derives the expected pixels from the layout provider, so a changed metric moves
 * both sides together. The last test covers the provider itself, because metrics that were all
 * zero would let the row tests pass without proving any spacing.
 */
#include "chrome/browser/ui/views/controls/rich_hover_button.h"

#include <algorithm>
#include <memory>

#include "chrome/browser/ui/views/chrome_layout_provider.h"
#include "gtest/gtest.h"
#include "ui/gfx/vector_icon_types.h"
#include "ui/views/controls/label.h"

namespace {

// The buttons' image models refer to these icons by address, and one test compares that address,
// so they are constants that live as long as the program.
constexpr gfx::VectorIcon kMainIcon{"main"};
constexpr gfx::VectorIcon kEndIcon{"end"};

ui::ImageModel Icon(const gfx::VectorIcon& icon) {
  // The icon is 20 pixels square, and the 20 in the expectations below is this size. Change them
  // together.
  return ui::ImageModel::FromVectorIcon(icon, 0xFF000000, 20);
}

// The title's left edge within the button.
int TitleX(const RichHoverButton& button) {
  // The point starts as the title's own (0, 0) and is converted in place through the views between
  // the title and the button.
  gfx::Point origin;
  views::View::ConvertPointToTarget(button.title(), &button, &origin);
  return origin.x();
}

TEST(RichHoverButtonTest, TitleStartsAfterTheInsetsTheIconAndItsSpacing) {
  const ChromeLayoutProvider* layout = ChromeLayoutProvider::Get();
  const gfx::Insets insets =
      layout->GetInsetsMetric(INSETS_PAGE_INFO_HOVER_BUTTON);
  RichHoverButton button(RichHoverButton::PressedCallback(), Icon(kMainIcon),
                         u"Title", u"Subtitle");
  // A child has a position only after layout, so the button gets a size first. The width of 300
  // leaves room to spare and the height is the one the row asks for.
  button.SetSize(gfx::Size(300, button.GetPreferredSize().height()));
  EXPECT_EQ(
      insets.left() + 20 +
          layout->GetDistanceMetric(DISTANCE_HOVER_BUTTON_ICON_HORIZONTAL),
      TitleX(button));
  EXPECT_EQ(u"Title", button.GetTitleText());
  EXPECT_EQ(u"Subtitle", button.GetSubTitleText());
  // Compares addresses: the model must still refer to the very icon it was made from.
  EXPECT_EQ(&kMainIcon, button.GetMainImage().GetVectorIcon());
  EXPECT_FALSE(button.HasActionIcon());
  EXPECT_FALSE(button.HasStateIcon());
}

TEST(RichHoverButtonTest, EmptySubtitleTakesNoLine) {
  const RichHoverButton with(RichHoverButton::PressedCallback(),
                             Icon(kMainIcon), u"Title", u"Subtitle");
  const RichHoverButton without(RichHoverButton::PressedCallback(),
                                Icon(kMainIcon), u"Title", u"");
  // The height of one line of text, measured from a label of its own. If it were 15, the row
  // without a subtitle would stay at the icon's 20, while two lines would raise the other to 30,
  // each plus the insets.
  const int line = views::Label(u"Title").GetPreferredSize().height();
  const gfx::Insets insets = ChromeLayoutProvider::Get()->GetInsetsMetric(
      INSETS_PAGE_INFO_HOVER_BUTTON);
  // The row is as tall as the taller of the icon and the texts, framed by
  // the insets.
  EXPECT_EQ(std::max(20, line) + insets.height(),
            without.GetPreferredSize().height());
  EXPECT_EQ(std::max(20, 2 * line) + insets.height(),
            with.GetPreferredSize().height());
}

TEST(RichHoverButtonTest, EndIconsWidenTheRow) {
  const RichHoverButton plain(RichHoverButton::PressedCallback(),
                              Icon(kMainIcon), u"Title", u"");
  const RichHoverButton both(RichHoverButton::PressedCallback(),
                             Icon(kMainIcon), u"Title", u"", Icon(kEndIcon),
                             Icon(kEndIcon));
  EXPECT_TRUE(both.HasActionIcon());
  EXPECT_TRUE(both.HasStateIcon());
  const int spacing = ChromeLayoutProvider::Get()->GetDistanceMetric(
      DISTANCE_HOVER_BUTTON_ICON_HORIZONTAL);
  // Each end icon adds its own 20 pixels and one spacing before it. With a spacing of 8, the two
  // would add 2 * (20 + 8) = 56.
  EXPECT_EQ(plain.GetPreferredSize().width() + 2 * (20 + spacing),
            both.GetPreferredSize().width());
}

TEST(ChromeLayoutProviderTest, UnknownMetricsAreZero) {
  const ChromeLayoutProvider* layout = ChromeLayoutProvider::Get();
  EXPECT_EQ(0, layout->GetDistanceMetric(1));
  EXPECT_EQ(gfx::Insets(), layout->GetInsetsMetric(4140));
  for (int metric :
       {DISTANCE_RELATED_LINK_HORIZONTAL, DISTANCE_PAGE_INFO_SEPARATOR_PADDING,
        DISTANCE_HOVER_BUTTON_ICON_HORIZONTAL}) {
    // The metric is streamed into the failure message, since the loop would otherwise not tell
    // which one was zero.
    EXPECT_GT(layout->GetDistanceMetric(metric), 0) << metric;
  }
  EXPECT_GT(layout->GetInsetsMetric(INSETS_PAGE_INFO_HOVER_BUTTON).width(), 0);
}

}  // namespace
