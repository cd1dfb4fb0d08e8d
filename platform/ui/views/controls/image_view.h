// A view that shows one picture at the picture's own size.
#ifndef UI_VIEWS_CONTROLS_IMAGE_VIEW_H_
#define UI_VIEWS_CONTROLS_IMAGE_VIEW_H_

#include "ui/base/models/image_model.h"
#include "ui/views/view.h"

namespace views {

class ImageView : public View {
  METADATA_HEADER(ImageView, View)

 public:
  ImageView();
  explicit ImageView(const ui::ImageModel& image);
  ~ImageView() override;

  void SetImage(const ui::ImageModel& image);
  const ui::ImageModel& GetImageModel() const { return image_; }

 protected:
  gfx::Size CalculatePreferredSize() const override;

 private:
  ui::ImageModel image_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_IMAGE_VIEW_H_
