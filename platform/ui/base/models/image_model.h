// A picture described rather than drawn: a vector symbol at a size in a
// colour. A default image model is empty.
#ifndef UI_BASE_MODELS_IMAGE_MODEL_H_
#define UI_BASE_MODELS_IMAGE_MODEL_H_

#include <cstdint>

#include "ui/gfx/geometry/size.h"
#include "ui/gfx/vector_icon_types.h"

namespace ui {

class ImageModel {
 public:
  ImageModel();
  ImageModel(const ImageModel&);
  ImageModel& operator=(const ImageModel&);
  ~ImageModel();

  // `icon` must outlive the model (icons are constants). `color` is ARGB.
  static ImageModel FromVectorIcon(const gfx::VectorIcon& icon,
                                   uint32_t color,
                                   int icon_size);

  bool IsEmpty() const { return !icon_; }
  bool IsVectorIcon() const { return icon_ != nullptr; }
  // Null for an empty model.
  const gfx::VectorIcon* GetVectorIcon() const { return icon_; }
  uint32_t color() const { return color_; }
  // Square, `icon_size` on each side; empty for an empty model.
  gfx::Size Size() const;

 private:
  const gfx::VectorIcon* icon_ = nullptr;
  uint32_t color_ = 0;
  int icon_size_ = 0;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_IMAGE_MODEL_H_
