#include "halvex/browser/core/internal_url.h"

#include <algorithm>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "url/url_constants.h"

namespace halvex {

namespace {

// The spec of a valid URL; empty for an invalid one.
std::string SpecOf(const GURL& url) {
  return url.is_valid() ? url.spec() : std::string();
}

// Puts `to_scheme` in place of the scheme name of `url`, whose scheme is
// `from_scheme`; the separator and all that follows stay.
GURL ReplaceUrlScheme(const GURL& url,
                      std::string_view from_scheme,
                      std::string_view to_scheme) {
  const std::string& spec = url.spec();
  std::string replaced(to_scheme);
  replaced.append(spec, from_scheme.size());
  return GURL(replaced);
}

std::u16string ReplaceTextScheme(const std::u16string& text,
                                 std::string_view from_scheme,
                                 std::string_view to_scheme) {
  std::u16string prefix = base::ASCIIToUTF16(from_scheme);
  prefix.push_back(u':');
  if (text.size() < prefix.size() ||
      !base::EqualsCaseInsensitiveASCII(
          std::u16string_view(text).substr(0, prefix.size()), prefix)) {
    return text;
  }
  std::u16string replaced = base::ASCIIToUTF16(to_scheme);
  replaced.push_back(u':');
  replaced.append(text, prefix.size());
  return replaced;
}

template <size_t N>
bool MatchesHostTable(const std::array<std::string_view, N>& table,
                      std::string_view host) {
  return std::find(table.begin(), table.end(), host) != table.end();
}

bool IsUnescapedInQueryValue(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '!' || c == '\'' || c == '(' ||
         c == ')' || c == '*' || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string EscapeQueryValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size() * 3);
  for (char c : text) {
    // Bytes from 0x80 up may be negative as plain char, and their shifted value would then index
    // outside kHex. As unsigned, 0xC3 gives "%C3".
    unsigned char byte = static_cast<unsigned char>(c);
    if (IsUnescapedInQueryValue(byte)) {
      escaped.push_back(c);
    } else {
      escaped.push_back('%');
      escaped.push_back(kHex[byte >> 4]);
      escaped.push_back(kHex[byte & 0xF]);
    }
  }
  return escaped;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Every "%" with two hex digits becomes its byte; all else, "+" included,
// is copied.
std::string UnescapeQueryValue(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a trailing "%4" is copied as it stands, as is
    // "%zz".
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        result.push_back(static_cast<char>(high * 16 + low));
        // Together with the loop's own increment this passes the whole escape. Decoded output is
        // never scanned again: "%2520" gives "%20", not a space, which keeps escapes that belonged
        // to the wrapped address.
        i += 2;
        continue;
      }
    }
    result.push_back(text[i]);
  }
  return result;
}

}  // namespace

bool IsInternalUrl(const GURL& url) {
  return url.SchemeIs(kInternalScheme) || url.SchemeIs(kDisplayScheme);
}

GURL ToDisplayUrl(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs(kInternalScheme)) {
    return url;
  }
  return ReplaceUrlScheme(url, kInternalScheme, kDisplayScheme);
}

GURL ToInternalUrl(const GURL& url) {
  if (!url.is_valid() || !url.SchemeIs(kDisplayScheme)) {
    return url;
  }
  return ReplaceUrlScheme(url, kDisplayScheme, kInternalScheme);
}

bool InternalUrlsEqual(const GURL& a, const GURL& b) {
  if (SpecOf(a) == SpecOf(b)) {
    return true;
  }
  // Invalid URLs have an empty spec here, so any two of them already counted as equal above.
  return SpecOf(ToDisplayUrl(a)) == SpecOf(ToDisplayUrl(b));
}

GURL MakeDisplayUrl(std::string_view host, std::string_view path) {
  std::string spec(kDisplayScheme);
  spec.append(url::kStandardSchemeSeparator);
  spec.append(host);
  spec.append(path);
  return GURL(spec);
}

std::u16string ToDisplayText(const std::u16string& text) {
  return ReplaceTextScheme(text, kInternalScheme, kDisplayScheme);
}

std::u16string ToInternalText(const std::u16string& text) {
  return ReplaceTextScheme(text, kDisplayScheme, kInternalScheme);
}

bool IsSupportedInternalHost(std::string_view host, bool allow_hidden) {
  if (MatchesHostTable(kInternalPageHosts, host)) {
    return true;
  }
  if (MatchesHostTable(kOtherInternalHosts, host)) {
    return true;
  }
  return allow_hidden && MatchesHostTable(kHiddenInternalHosts, host);
}

GURL MakeUnsupportedPageUrl(const GURL& url) {
  std::string spec(kInternalScheme);
  spec.append(url::kStandardSchemeSeparator);
  spec.append(kUnsupportedPageHost);
  spec.append("/?");
  spec.append(kUnsupportedPageAddressKey);
  // Escaping keeps "&", "#" and "%" of the address from being read as parts of the outer URL. An
  // invalid `url` leaves the value empty.
  spec.append(EscapeQueryValue(SpecOf(ToDisplayUrl(url))));
  return GURL(spec);
}

GURL GetUnsupportedPageAddress(const GURL& url, bool allow_hidden) {
  if (!url.is_valid() || !url.SchemeIs(kInternalScheme) ||
      url.host() != kUnsupportedPageHost) {
    return GURL();
  }
  // This string must outlive the views taken into it below.
  std::string query = url.query();
  std::string_view key = kUnsupportedPageAddressKey;
  if (!std::string_view(query).starts_with(key)) {
    return GURL();
  }
  GURL address(UnescapeQueryValue(std::string_view(query).substr(key.size())));
  if (!address.is_valid() || !address.SchemeIs(kDisplayScheme) ||
      IsSupportedInternalHost(address.host(), allow_hidden)) {
    return GURL();
  }
  return address;
}

}  // namespace halvex
