// The shared symbols of the browser's dialogs.
#ifndef COMPONENTS_VECTOR_ICONS_VECTOR_ICONS_H_
#define COMPONENTS_VECTOR_ICONS_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

namespace vector_icons {

// Each constant wraps the name of one symbol, and code refers to the constant instead of repeating
// the string. Being inline, they can be included from many source files and still be one object
// each.
inline constexpr gfx::VectorIcon kErrorIcon{"error"};
inline constexpr gfx::VectorIcon kTimerIcon{"timer"};
inline constexpr gfx::VectorIcon kSecurityKeyIcon{"security_key"};
inline constexpr gfx::VectorIcon kMobileIcon{"mobile"};
inline constexpr gfx::VectorIcon kPasskeyIcon{"passkey"};
inline constexpr gfx::VectorIcon kUsbIcon{"usb"};
inline constexpr gfx::VectorIcon kLaptopIcon{"laptop"};
inline constexpr gfx::VectorIcon kGTranslateIcon{"g_translate"};

}  // namespace vector_icons

#endif  // COMPONENTS_VECTOR_ICONS_VECTOR_ICONS_H_
