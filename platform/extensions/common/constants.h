// Names shared by the extension system.
#ifndef EXTENSIONS_COMMON_CONSTANTS_H_
#define EXTENSIONS_COMMON_CONSTANTS_H_

namespace extensions {

// The scheme of an extension's own pages: chrome-extension://<id>/<path>.
inline constexpr char kExtensionScheme[] = "chrome-extension";
// The file an unpacked extension's folder describes itself in.
inline constexpr char kManifestFilename[] = "manifest.json";
// The tab id that stands for every tab (an action's defaults).
inline constexpr int kDefaultTabId = -1;

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_CONSTANTS_H_
