// The macOS step of the alternate app icons: the Dock icon at once and the
// bundle's custom Finder icon on a background sequence.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_APP_ICON_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_APP_ICON_MAC_H_

#include <string>
#include <vector>

#include "base/functional/callback.h"

namespace halvex {

struct AppIconImages;
struct AppIconPng;

// Sets the Dock icon from `images` (the bundle's own for the default icon),
// then gives the bundle the same Finder icon on one sequenced background
// runner that may block. The Finder steps run in the order asked for, each
// from the previous one's result (`applied` is what the bundle carried
// before the first); `done` gets, on the calling sequence, the id the
// bundle's Finder icon then carries.
void ApplyShellAppIcon(const AppIconImages& images,
                       const std::string& applied,
                       base::OnceCallback<void(std::string)> done);

// The icns data of `pngs`, empty when none decodes or it cannot be
// finalised.
std::string MakeAppIconIcns(const std::vector<AppIconPng>& pngs);

// Forgets the Finder sequence and the result it carries (each test's task
// environment has its own thread pool).
void ResetShellAppIconForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_APP_ICON_MAC_H_
