#include "chrome/browser/ui/url_identity.h"

#include <string>

#include "base/strings/utf_string_conversions.h"
#include "unicode/uidna.h"
#include "url/gurl.h"

namespace {

// The host as the user reads it: IDN labels in their own script when ICU
// can show them, else as given.
std::u16string DisplayHost(const std::string& host) {
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna = uidna_openUTS46(
      UIDNA_CHECK_BIDI | UIDNA_NONTRANSITIONAL_TO_UNICODE, &status);
  if (U_FAILURE(status)) {
    return base::UTF8ToUTF16(host);
  }
  std::string out(host.size() * 4 + 16, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const int32_t length = uidna_nameToUnicodeUTF8(
      idna, host.data(), static_cast<int32_t>(host.size()), out.data(),
      static_cast<int32_t>(out.size()), &info, &status);
  uidna_close(idna);
  if (U_FAILURE(status) || info.errors != 0 || length < 0) {
    return base::UTF8ToUTF16(host);
  }
  out.resize(static_cast<size_t>(length));
  return base::UTF8ToUTF16(out);
}

std::u16string HostAndPort(const GURL& url) {
  std::u16string text = DisplayHost(url.host());
  if (url.has_port()) {
    text += u":" + base::UTF8ToUTF16(url.port());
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
    identity.name = DisplayHost(url.host());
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
