// Draws a QR code of some bytes as a picture (black modules on white), over
// libqrencode.
#ifndef COMPONENTS_QR_CODE_GENERATOR_BITMAP_GENERATOR_H_
#define COMPONENTS_QR_CODE_GENERATOR_BITMAP_GENERATOR_H_

#include <cstdint>
#include <span>

#include "base/types/expected.h"
#include "ui/gfx/image/image.h"

namespace qr_code_generator {

enum class ModuleStyle { kSquares = 0, kCircles = 1 };
enum class LocatorStyle { kSquare = 0, kRounded = 1 };
// A picture left blank in the middle (the error correction covers it).
enum class CenterImage { kNoCenterImage = 0, kDino = 1, kPasskey = 2 };
enum class QuietZone { kIncluded = 0, kWillBeAddedByClient = 1 };

enum class Error { kInputTooLong = 0, kUnknownError = 1 };

// Pixels per module.
inline constexpr int kModuleSizePixels = 10;
// Modules of white border when the quiet zone is included.
inline constexpr int kQuietZoneModules = 4;

base::expected<gfx::Image, Error> GenerateImage(std::span<const uint8_t> data,
                                                ModuleStyle module_style,
                                                LocatorStyle locator_style,
                                                CenterImage center_image,
                                                QuietZone quiet_zone);

}  // namespace qr_code_generator

#endif  // COMPONENTS_QR_CODE_GENERATOR_BITMAP_GENERATOR_H_
