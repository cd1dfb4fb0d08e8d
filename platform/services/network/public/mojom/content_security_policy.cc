/*
 * Turns a directive enumerator into the name that a policy text uses for it. The returned views
 * point at string literals, so they stay valid for the life of the program.
 */
#include "services/network/public/mojom/content_security_policy.mojom.h"

namespace network::mojom {

std::string_view CSPDirectiveNameToString(CSPDirectiveName name) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // directive added without a name.
  switch (name) {
    case CSPDirectiveName::kBaseURI:
      return "base-uri";
    case CSPDirectiveName::kChildSrc:
      return "child-src";
    case CSPDirectiveName::kConnectSrc:
      return "connect-src";
    case CSPDirectiveName::kDefaultSrc:
      return "default-src";
    case CSPDirectiveName::kFormAction:
      return "form-action";
    case CSPDirectiveName::kFrameAncestors:
      return "frame-ancestors";
    case CSPDirectiveName::kFrameSrc:
      return "frame-src";
    case CSPDirectiveName::kImgSrc:
      return "img-src";
    case CSPDirectiveName::kMediaSrc:
      return "media-src";
    case CSPDirectiveName::kObjectSrc:
      return "object-src";
    case CSPDirectiveName::kRequireTrustedTypesFor:
      return "require-trusted-types-for";
    case CSPDirectiveName::kScriptSrc:
      return "script-src";
    case CSPDirectiveName::kStyleSrc:
      return "style-src";
    case CSPDirectiveName::kTrustedTypes:
      return "trusted-types";
    case CSPDirectiveName::kWorkerSrc:
      return "worker-src";
  }
  // Reached for a value outside the listed enumerators, such as a bad cast.
  return "";
}

}  // namespace network::mojom
