/*
 * Turns an address into the kind and name of a site for display. CreateFromUrl tries the special
 * kinds first, each only if the caller allows it, and otherwise falls through to a web-style name
 * built by HostAndPort.
 */
#include "chrome/browser/ui/url_identity.h"

#include <string>

#include "base/strings/strcat.h"
#include "base/strings/utf_string_conversions.h"
#include "components/url_formatter/url_formatter.h"
#include "url/gurl.h"

namespace {

std::u16string HostAndPort(const GURL& url) {
  std::u16string text = url_formatter::IDNToUnicode(url.host());
  if (url.has_port()) {
    base::StrAppend(&text, {u":", base::UTF8ToUTF16(url.port())});
  }
  return text;
}

}  // namespace

// static
UrlIdentity UrlIdentity::CreateFromUrl(Profile*,
                                       const GURL& url,
                                       const TypeSet& allowed_types,
                                       const DefaultFormatOptions& options) {
  UrlIdentity identity;
  // An invalid address keeps the defaults: kDefault with an empty name.
  if (!url.is_valid()) {
    return identity;
  }
  if (url.SchemeIs("chrome-extension") &&
      allowed_types.contains(Type::kChromeExtension)) {
    // No extension registry names it here: the extension's id stands.
    identity.type = Type::kChromeExtension;
    identity.name = base::UTF8ToUTF16(url.host());
    return identity;
  }
  if (url.SchemeIs("isolated-app") &&
      allowed_types.contains(Type::kIsolatedWebApp)) {
    identity.type = Type::kIsolatedWebApp;
    identity.name = url_formatter::IDNToUnicode(url.host());
    return identity;
  }
  if (url.SchemeIsFile() && allowed_types.contains(Type::kFile)) {
    identity.type = Type::kFile;
    identity.name = base::UTF8ToUTF16(url.spec());
    return identity;
  }
  identity.type = Type::kDefault;
  if (!url.has_host()) {
    // Opaque origins (data:, about:) have no host to show.
    identity.name = base::UTF8ToUTF16(url.spec());
  } else if (options.omit_cryptographic_scheme && url.SchemeIsCryptographic()) {
    identity.name = HostAndPort(url);
  } else {
    identity.name = base::UTF8ToUTF16(url.scheme()) + u"://" + HostAndPort(url);
  }
  return identity;
}
