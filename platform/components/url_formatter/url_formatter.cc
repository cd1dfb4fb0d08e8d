/*
 * Turns a parsed URL into display text by joining its parts again and skipping those the flags
 * name. URLs that are not standard, have no host or are invalid bypass the flags, and their spec
 * is shown whole. Decoding an IDN host is a separate call: FormatUrl puts the host in just as GURL
 * gives it.
 */
#include "components/url_formatter/url_formatter.h"

#include <string_view>

#include "base/strings/strcat.h"
#include "base/strings/utf_string_conversions.h"
#include "unicode/uidna.h"
#include "url/gurl.h"

namespace url_formatter {

namespace {

std::string UnescapeSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Near the end compare() looks at fewer than three characters and simply finds no match. Other
    // escapes pass through, so "%2520" stays as it is.
    if (text.compare(i, 3, "%20") == 0) {
      out.push_back(' ');
      // The loop's own increment skips the third character of the escape.
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::u16string FormatUrl(const GURL& url,
                         FormatUrlType types,
                         bool unescape_spaces) {
  if (!url.is_valid() || !url.IsStandard() || !url.has_host()) {
    const std::string& spec = url.possibly_invalid_spec();
    return base::UTF8ToUTF16(unescape_spaces ? UnescapeSpaces(spec) : spec);
  }
  std::string out;
  const bool omit_scheme =
      ((types & kFormatUrlOmitHTTP) && url.scheme() == "http") ||
      ((types & kFormatUrlOmitHTTPS) && url.scheme() == "https");
  if (!omit_scheme) {
    out = base::StrCat({url.scheme(), "://"});
  }
  if (!(types & kFormatUrlOmitUsernamePassword) && url.has_username()) {
    out += url.username();
    if (url.has_password()) {
      base::StrAppend(&out, {":", url.password()});
    }
    out += "@";
  }
  out += url.host();
  if (url.has_port()) {
    base::StrAppend(&out, {":", url.port()});
  }
  // Path, query and fragment are joined before the slash is tested, so "/" alone can be dropped
  // while "/?q=1" keeps its slash.
  std::string rest = url.path();
  if (url.has_query()) {
    base::StrAppend(&rest, {"?", url.query()});
  }
  if (url.has_ref()) {
    base::StrAppend(&rest, {"#", url.ref()});
  }
  if ((types & kFormatUrlOmitTrailingSlashOnBareHostname) && rest == "/") {
    rest.clear();
  }
  out += unescape_spaces ? UnescapeSpaces(rest) : rest;
  return base::UTF8ToUTF16(out);
}

std::u16string IDNToUnicode(const std::string& host) {
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna = uidna_openUTS46(
      UIDNA_CHECK_BIDI | UIDNA_NONTRANSITIONAL_TO_UNICODE, &status);
  if (U_FAILURE(status)) {
    return base::UTF8ToUTF16(host);
  }
  // Room for the UTF-8 result: a host of 10 bytes gets 56. If ICU needed more, it would report a
  // failing status and the host would be returned unchanged.
  std::string out(host.size() * 4 + 16, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const int32_t length = uidna_nameToUnicodeUTF8(
      idna, host.data(), static_cast<int32_t>(host.size()), out.data(),
      static_cast<int32_t>(out.size()), &info, &status);
  uidna_close(idna);
  // ICU reports bad labels in info.errors while status still says success, so both are checked.
  if (U_FAILURE(status) || info.errors != 0 || length < 0) {
    return base::UTF8ToUTF16(host);
  }
  out.resize(static_cast<size_t>(length));
  return base::UTF8ToUTF16(out);
}

}  // namespace url_formatter
