// Where an extension was installed from, in the platform's numbering.
#ifndef EXTENSIONS_COMMON_MOJOM_MANIFEST_MOJOM_H_
#define EXTENSIONS_COMMON_MOJOM_MANIFEST_MOJOM_H_

namespace extensions::mojom {

enum class ManifestLocation {
  kInvalidLocation = 0,
  kInternal = 1,
  kExternalPref = 2,
  kExternalRegistry = 3,
  kUnpacked = 4,
  kComponent = 5,
  kExternalPrefDownload = 6,
  kExternalPolicyDownload = 7,
  kCommandLine = 8,
  kExternalPolicy = 9,
  kExternalComponent = 10,
};

}  // namespace extensions::mojom

#endif  // EXTENSIONS_COMMON_MOJOM_MANIFEST_MOJOM_H_
