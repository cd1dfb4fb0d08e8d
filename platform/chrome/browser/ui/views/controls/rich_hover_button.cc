/*
 * Builds a button as one horizontal row: main icon, a column with title and subtitle, then the
 * optional state and action icons. The constructor does all the layout, and the getters read back
 * from the child views, so no second copy of the texts or image is kept here.
 */
#include "chrome/browser/ui/views/controls/rich_hover_button.h"

#include <memory>
#include <utility>

#include "chrome/browser/ui/views/chrome_layout_provider.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/layout/box_layout.h"

RichHoverButton::RichHoverButton(
    PressedCallback callback,
    const ui::ImageModel& main_image_icon,
    const std::u16string& title_text,
    const std::u16string& subtitle_text,
    std::optional<ui::ImageModel> action_image_icon,
    std::optional<ui::ImageModel> state_icon)
    : Button(std::move(callback)) {
  const ChromeLayoutProvider* layout = ChromeLayoutProvider::Get();
  // Icon, texts and end icons in one row inside the hover row's insets.
  auto* row = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kHorizontal,
      layout->GetInsetsMetric(INSETS_PAGE_INFO_HOVER_BUTTON),
      layout->GetDistanceMetric(DISTANCE_HOVER_BUTTON_ICON_HORIZONTAL)));
  row->set_cross_axis_alignment(views::BoxLayout::CrossAxisAlignment::kCenter);

  // Children are laid out in the order they are added. The view tree owns them, and the members
  // are plain pointers into it.
  icon_ = AddChildView(std::make_unique<views::ImageView>(main_image_icon));
  auto texts = std::make_unique<views::View>();
  texts->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical));
  title_ = texts->AddChildView(std::make_unique<views::Label>(title_text));
  subtitle_ =
      texts->AddChildView(std::make_unique<views::Label>(subtitle_text));
  // A hidden label takes no room in the box layout, so a title without a subtitle is centred
  // alone.
  subtitle_->SetVisible(!subtitle_text.empty());
  // Moving the column hands it to the button; title_ and subtitle_ stay valid because the labels
  // themselves do not move.
  AddChildView(std::move(texts));
  if (state_icon) {
    state_icon_ = AddChildView(std::make_unique<views::ImageView>(*state_icon));
  }
  if (action_image_icon) {
    action_icon_ =
        AddChildView(std::make_unique<views::ImageView>(*action_image_icon));
  }
}

RichHoverButton::~RichHoverButton() = default;

const ui::ImageModel& RichHoverButton::GetMainImage() const {
  return icon_->GetImageModel();
}

const std::u16string& RichHoverButton::GetTitleText() const {
  return title_->GetText();
}

const std::u16string& RichHoverButton::GetSubTitleText() const {
  return subtitle_->GetText();
}
