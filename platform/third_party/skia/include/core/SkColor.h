// A 32-bit colour as 0xAARRGGBB, unpremultiplied.
#ifndef THIRD_PARTY_SKIA_INCLUDE_CORE_SKCOLOR_H_
#define THIRD_PARTY_SKIA_INCLUDE_CORE_SKCOLOR_H_

#include <cstdint>

using SkColor = uint32_t;

// Alpha 0: nothing is painted.
constexpr SkColor SK_ColorTRANSPARENT = 0x00000000;

#endif  // THIRD_PARTY_SKIA_INCLUDE_CORE_SKCOLOR_H_
