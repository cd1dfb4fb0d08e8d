// Origins and URLs as the browser shows them where security matters: the
// scheme, the host and a non-default port, nothing else.
#ifndef COMPONENTS_URL_FORMATTER_ELIDE_URL_H_
#define COMPONENTS_URL_FORMATTER_ELIDE_URL_H_

#include <string>

#include "url/gurl.h"
#include "url/origin.h"

namespace url_formatter {

enum class SchemeDisplay {
  SHOW,
  // Leaves out "https://" and "wss://"; other schemes stay.
  OMIT_CRYPTOGRAPHIC,
  OMIT_HTTP_AND_HTTPS,
};

// "scheme://host[:port]" of the origin; "file://" for file origins; empty
// for an opaque origin.
std::u16string FormatOriginForSecurityDisplay(
    const url::Origin& origin,
    SchemeDisplay scheme_display = SchemeDisplay::SHOW);
// The same for the URL's origin; for URLs without a tuple origin (data:,
// about:) the scheme and ":" alone; empty for an invalid URL.
std::u16string FormatUrlForSecurityDisplay(
    const GURL& url,
    SchemeDisplay scheme_display = SchemeDisplay::SHOW);

}  // namespace url_formatter

#endif  // COMPONENTS_URL_FORMATTER_ELIDE_URL_H_
