// The directives of a content-security policy that a page's server sets.
#ifndef SERVICES_NETWORK_PUBLIC_MOJOM_CONTENT_SECURITY_POLICY_MOJOM_H_
#define SERVICES_NETWORK_PUBLIC_MOJOM_CONTENT_SECURITY_POLICY_MOJOM_H_

#include <string_view>

namespace network::mojom {

enum class CSPDirectiveName {
  kBaseURI,
  kChildSrc,
  kConnectSrc,
  kDefaultSrc,
  kFormAction,
  kFrameAncestors,
  kFrameSrc,
  kImgSrc,
  kMediaSrc,
  kObjectSrc,
  kRequireTrustedTypesFor,
  kScriptSrc,
  kStyleSrc,
  kTrustedTypes,
  kWorkerSrc,
};

// The directive's name as written in a policy ("script-src").
std::string_view CSPDirectiveNameToString(CSPDirectiveName name);

}  // namespace network::mojom

#endif  // SERVICES_NETWORK_PUBLIC_MOJOM_CONTENT_SECURITY_POLICY_MOJOM_H_
