// Why an extension is turned off; a bit set, kept until it is enabled.
#ifndef EXTENSIONS_BROWSER_DISABLE_REASON_H_
#define EXTENSIONS_BROWSER_DISABLE_REASON_H_

namespace extensions::disable_reason {

enum DisableReason {
  DISABLE_NONE = 0,
  // The user turned it off.
  DISABLE_USER_ACTION = 1 << 0,
  // A new version asks for more than the user granted; enabling it needs
  // the user's consent again.
  DISABLE_PERMISSIONS_INCREASE = 1 << 1,
  // Being reloaded.
  DISABLE_RELOAD = 1 << 3,
  // Its files are damaged.
  DISABLE_CORRUPTED = 1 << 10,
  // Its manifest version is no longer supported.
  DISABLE_UNSUPPORTED_MANIFEST_VERSION = 1 << 23,
  // A developer extension where those are not allowed.
  DISABLE_UNSUPPORTED_DEVELOPER_EXTENSION = 1 << 24,
};

}  // namespace extensions::disable_reason

#endif  // EXTENSIONS_BROWSER_DISABLE_REASON_H_
