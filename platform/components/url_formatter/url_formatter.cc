#include "components/url_formatter/url_formatter.h"

#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "url/gurl.h"

namespace url_formatter {

namespace {

std::string UnescapeSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "%20") == 0) {
      out.push_back(' ');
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
  if (!(types & kFormatUrlOmitHTTP) || url.scheme() != "http") {
    out = url.scheme() + "://";
  }
  if (!(types & kFormatUrlOmitUsernamePassword) && url.has_username()) {
    out += url.username();
    if (url.has_password()) {
      out += ":" + url.password();
    }
    out += "@";
  }
  out += url.host();
  if (url.has_port()) {
    out += ":" + url.port();
  }
  std::string rest = url.path();
  if (url.has_query()) {
    rest += "?" + url.query();
  }
  if (url.has_ref()) {
    rest += "#" + url.ref();
  }
  if ((types & kFormatUrlOmitTrailingSlashOnBareHostname) && rest == "/") {
    rest.clear();
  }
  out += unescape_spaces ? UnescapeSpaces(rest) : rest;
  return base::UTF8ToUTF16(out);
}

}  // namespace url_formatter
