// Small tests of addresses that the content layer shares.
#ifndef CONTENT_PUBLIC_COMMON_URL_UTILS_H_
#define CONTENT_PUBLIC_COMMON_URL_UTILS_H_

#include "url/gurl.h"

namespace content {

// javascript: URLs and the chrome:// addresses that make a renderer crash,
// hang or end on purpose; the renderer acts on them itself.
bool IsRendererDebugURL(const GURL& url);

// Whether `url`'s scheme is one of the content layer's WebUI schemes.
bool HasWebUIScheme(const GURL& url);

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_URL_UTILS_H_
