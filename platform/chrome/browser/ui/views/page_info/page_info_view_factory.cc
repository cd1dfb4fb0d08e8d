/*
 * Builds small pieces for the bubble's pages: icon models of one fixed size and colour, and
 * separators.
 */
#include "chrome/browser/ui/views/page_info/page_info_view_factory.h"

#include "ui/gfx/geometry/insets.h"
#include "ui/views/controls/separator.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/view.h"

// static
ui::ImageModel PageInfoViewFactory::GetImageModel(const gfx::VectorIcon& icon) {
  return ui::ImageModel::FromVectorIcon(icon, kIconColor, kIconSize);
}

// static
std::unique_ptr<views::View> PageInfoViewFactory::CreateSeparator(
    int horizontal_inset) {
  auto container = std::make_unique<views::View>();
  // The inset belongs to a wrapping view and the separator fills what is left: 16 in a 320 wide
  // row leaves 288.
  container->SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical,
      gfx::Insets::VH(0, horizontal_inset)));
  container->AddChildView(std::make_unique<views::Separator>());
  return container;
}
