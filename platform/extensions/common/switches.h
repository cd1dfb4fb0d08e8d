// Command-line switches of the extension system.
#ifndef EXTENSIONS_COMMON_SWITCHES_H_
#define EXTENSIONS_COMMON_SWITCHES_H_

namespace extensions::switches {

// Lists the browser's own (component) extensions on the extensions page.
inline constexpr char kShowComponentExtensionOptions[] =
    "show-component-extension-options";
// Every extension may read file URLs.
inline constexpr char kDisableExtensionsFileAccessCheck[] =
    "disable-extensions-file-access-check";

}  // namespace extensions::switches

#endif  // EXTENSIONS_COMMON_SWITCHES_H_
