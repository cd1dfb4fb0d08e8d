/*
 * Builds a small value that points at a vector symbol and carries its colour and side length; a
 * null icon pointer alone marks it as empty.
 */
#include "ui/base/models/image_model.h"

namespace ui {

ImageModel::ImageModel() = default;
ImageModel::ImageModel(const ImageModel&) = default;
ImageModel& ImageModel::operator=(const ImageModel&) = default;
ImageModel::~ImageModel() = default;

// static
ImageModel ImageModel::FromVectorIcon(const gfx::VectorIcon& icon,
                                      uint32_t color,
                                      int icon_size) {
  ImageModel model;
  // Only the address is kept, so copies share one icon.
  model.icon_ = &icon;
  model.color_ = color;
  model.icon_size_ = icon_size;
  return model;
}

gfx::Size ImageModel::Size() const {
  return icon_ ? gfx::Size(icon_size_, icon_size_) : gfx::Size();
}

}  // namespace ui
