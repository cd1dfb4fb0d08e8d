/*
 * Builds the short text that identifies where a page comes from. A URL is first reduced to its
 * origin, and that origin then goes through the same formatter that callers can use directly, so
 * both entry points follow one set of rules for scheme, host and port. User name, path, query and
 * fragment never reach the text.
 */
#include "components/url_formatter/elide_url.h"

#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url_formatter {

namespace {

bool OmitsScheme(const std::string& scheme, SchemeDisplay display) {
  switch (display) {
    case SchemeDisplay::SHOW:
      return false;
    case SchemeDisplay::OMIT_CRYPTOGRAPHIC:
      return scheme == url::kHttpsScheme || scheme == "wss";
    case SchemeDisplay::OMIT_HTTP_AND_HTTPS:
      return scheme == url::kHttpsScheme || scheme == url::kHttpScheme;
  }
  return false;
}

}  // namespace

std::u16string FormatOriginForSecurityDisplay(const url::Origin& origin,
                                              SchemeDisplay scheme_display) {
  if (origin.opaque()) {
    return std::u16string();
  }
  const std::string& scheme = origin.scheme();
  if (scheme == url::kFileScheme) {
    return u"file://";
  }
  std::string text;
  if (!OmitsScheme(scheme, scheme_display)) {
    text = base::StrCat({scheme, "://"});
  }
  text += origin.host();
  // With https, port 8443 adds ":8443" while 443 adds nothing. Port 0 means the origin has none.
  if (origin.port() != 0 &&
      origin.port() != url::DefaultPortForScheme(scheme)) {
    base::StrAppend(&text, {":", base::NumberToString(origin.port())});
  }
  return base::UTF8ToUTF16(text);
}

std::u16string FormatUrlForSecurityDisplay(const GURL& url,
                                           SchemeDisplay scheme_display) {
  if (!url.is_valid()) {
    return std::u16string();
  }
  url::Origin origin = url::Origin::Create(url);
  if (origin.opaque()) {
    return base::UTF8ToUTF16(url.scheme() + ":");
  }
  return FormatOriginForSecurityDisplay(origin, scheme_display);
}

}  // namespace url_formatter
