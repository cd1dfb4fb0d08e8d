/*
 * Prefers the picture's own size, and has the parent lay out again when a new picture is set.
 */
#include "ui/views/controls/image_view.h"

namespace views {

ImageView::ImageView() = default;
ImageView::ImageView(const ui::ImageModel& image) : image_(image) {}
ImageView::~ImageView() = default;

void ImageView::SetImage(const ui::ImageModel& image) {
  image_ = image;
  if (parent()) {
    parent()->InvalidateLayout();
  }
}

gfx::Size ImageView::CalculatePreferredSize() const {
  return image_.Size();
}

}  // namespace views
