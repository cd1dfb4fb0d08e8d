// A named vector symbol. Icons are constants with static storage; holders
// point at them and never own them.
#ifndef UI_GFX_VECTOR_ICON_TYPES_H_
#define UI_GFX_VECTOR_ICON_TYPES_H_

namespace gfx {

struct VectorIcon {
  const char* name = nullptr;
};

}  // namespace gfx

#endif  // UI_GFX_VECTOR_ICON_TYPES_H_
