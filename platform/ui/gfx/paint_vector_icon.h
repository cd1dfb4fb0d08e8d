// Rasterizes a vector symbol at a size in a colour. The symbols carry no
// path data here: each is drawn as a filled disc of its colour, so that
// pictures of symbols have their size and tint.
#ifndef UI_GFX_PAINT_VECTOR_ICON_H_
#define UI_GFX_PAINT_VECTOR_ICON_H_

#include <cstdint>

#include "ui/gfx/image/image.h"
#include "ui/gfx/vector_icon_types.h"

namespace gfx {

// `color` is ARGB. An empty image for a null icon or a size below 1.
Image CreateVectorIcon(const VectorIcon* icon, int size, uint32_t color);

}  // namespace gfx

#endif  // UI_GFX_PAINT_VECTOR_ICON_H_
