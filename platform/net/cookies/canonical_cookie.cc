/*
 * Turns a Set-Cookie line into a CanonicalCookie or refuses it with a reason. Create takes the
 * first piece of the line as name and value and gathers the attributes in a loop; only then does
 * it settle domain, path, security, partition and expiry, because these depend on the URL and on
 * one another. CookieDomain decides which Domain attributes a host may use, and ParseCookieTime
 * reads Expires. FromStorage applies none of these checks. The leading dot of the stored domain is
 * what tells a domain cookie from a host cookie, so it must survive storage.
 */
#include "net/cookies/canonical_cookie.h"

#include <array>
#include <cstdint>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/base/url_util.h"
#include "url/url_canon.h"

namespace net {

namespace {

constexpr size_t kMaxNameAndValueBytes = 4096;
constexpr size_t kMaxAttributeValueBytes = 1024;

bool HasControlCharacter(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7f) {
      return true;
    }
  }
  return false;
}

// The path the URL's own path gives: up to, not including, its last "/";
// "/" for a path with only one "/".
std::string DefaultPath(const GURL& url) {
  const std::string path = url.path();
  // "/a/b" has its last slash at 2 and gives "/a"; "/a/" also gives "/a"; "/a" has it at 0 and
  // gives "/".
  const size_t last = path.rfind('/');
  if (path.empty() || path[0] != '/' || last == 0 ||
      last == std::string::npos) {
    return "/";
  }
  return path.substr(0, last);
}

// The stored domain of a cookie `url` sets with `attribute` as its Domain
// (empty for none): the host itself for a host cookie, "." and the domain
// for a domain cookie; nullopt when the host may not set it.
std::optional<std::string> CookieDomain(const GURL& url,
                                        std::string_view attribute) {
  const std::string host = url.host();
  if (attribute.empty()) {
    return host;
  }
  std::string domain = base::ToLowerASCII(attribute);
  // Just one leading dot is dropped, so ".Example.COM" becomes "example.com" and a lone "."
  // becomes empty and is refused below.
  if (domain.starts_with('.')) {
    domain.erase(0, 1);
  }
  if (domain.empty()) {
    return std::nullopt;
  }
  if (url::HostIsIPAddress(host)) {
    // An address can only set cookies for itself, as a host cookie.
    if (domain != host) {
      return std::nullopt;
    }
    return host;
  }
  // The added dot makes the match fall on a label boundary: "notexample.com" ends with
  // "example.com" but not with ".example.com".
  if (domain != host && !host.ends_with("." + domain)) {
    return std::nullopt;
  }
  // A public suffix ("com", "co.uk") is never a cookie's domain: the
  // domain may not be shorter than the host's registrable domain, and
  // under a suffix the list does not know it needs two labels.
  const std::string registrable =
      registry_controlled_domains::GetDomainAndRegistry(
          host, registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  if (registrable.empty() ? domain.find('.') == std::string::npos
                          : domain.size() < registrable.size()) {
    return std::nullopt;
  }
  return "." + domain;
}

bool IsSecureSource(const GURL& url) {
  return url.SchemeIsCryptographic() || IsLocalhost(url);
}

// Returns 1 to 12, or 0 for no month, which lets the caller use the result as a condition. Only
// the first three letters count, so "Oct" and "October" both give 10; no English weekday begins
// like a month.
int MonthFromName(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "jan", "feb", "mar", "apr", "may", "jun",
      "jul", "aug", "sep", "oct", "nov", "dec"};
  if (name.size() < 3) {
    return 0;
  }
  const std::string prefix = base::ToLowerASCII(name.substr(0, 3));
  for (size_t i = 0; i < kMonths.size(); ++i) {
    if (prefix == kMonths[i]) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

}  // namespace

bool ParseCookieTime(std::string_view text, base::Time* time) {
  base::Time::Exploded exploded;
  bool have_time = false;
  bool have_day = false;
  bool have_year = false;
  // Splitting at dashes as well as blanks and commas gives "21-Oct-15" the same kind of tokens as
  // "21 Oct 2015".
  for (std::string_view token : base::SplitStringPiece(
           text, " ,-", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    if (token.find(':') != std::string_view::npos) {
      const std::vector<std::string_view> parts = base::SplitStringPiece(
          token, ":", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
      // A malformed time or a second one fails the whole text instead of being skipped like an
      // unknown word.
      if (parts.size() != 3 || have_time ||
          !base::StringToInt(parts[0], &exploded.hour) ||
          !base::StringToInt(parts[1], &exploded.minute) ||
          !base::StringToInt(parts[2], &exploded.second)) {
        return false;
      }
      have_time = true;
      continue;
    }
    if (const int month = MonthFromName(token)) {
      exploded.month = month;
      continue;
    }
    int number = 0;
    if (!base::StringToInt(token, &number)) {
      // The weekday and the zone ("GMT", "UTC") say nothing more.
      continue;
    }
    // The first number of one or two characters is the day and the other number the year, so "21
    // Oct 2015" and "2015 Oct 21" read alike. A number that finds its place taken fails the parse.
    if (!have_day && token.size() <= 2) {
      exploded.day_of_month = number;
      have_day = true;
    } else if (!have_year) {
      // Two-digit years run from 1970 to 2069: 15 becomes 2015, 69 becomes 2069 and 70 becomes
      // 1970.
      if (token.size() <= 2) {
        number += number < 70 ? 2000 : 1900;
      }
      exploded.year = number;
      have_year = true;
    } else {
      return false;
    }
  }
  if (!have_time || !have_day || !have_year || exploded.month == 0 ||
      exploded.year < 1601) {
    return false;
  }
  // The conversion also rejects values out of range, such as day 32 or hour 25, which the loop
  // lets through.
  return base::Time::FromUTCExploded(exploded, time);
}

CanonicalCookie::CanonicalCookie() = default;
CanonicalCookie::CanonicalCookie(const CanonicalCookie&) = default;
CanonicalCookie& CanonicalCookie::operator=(const CanonicalCookie&) = default;
CanonicalCookie::~CanonicalCookie() = default;

// static
std::unique_ptr<CanonicalCookie> CanonicalCookie::Create(
    const GURL& url,
    std::string_view cookie_line,
    base::Time creation_time,
    std::optional<CookiePartitionKey> partition_key,
    std::string* error) {
  // Gives every refusal below the same null result and writes the reason only if the caller passed
  // a place for it.
  auto refuse = [error](std::string_view why) {
    if (error) {
      *error = std::string(why);
    }
    return std::unique_ptr<CanonicalCookie>();
  };
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || url.host().empty()) {
    return refuse("the URL is not an http or https address");
  }
  // This runs on the whole line before trimming, so a control character in an ignored attribute,
  // or a newline at the end, refuses the cookie too.
  if (HasControlCharacter(cookie_line)) {
    return refuse("the line holds a control character");
  }
  // Empty pieces are kept so that the first piece stays the name and value: in "; Secure" it is
  // empty and the line is refused, rather than "Secure" becoming the value.
  std::vector<std::string_view> pieces = base::SplitStringPiece(
      cookie_line, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_ALL);
  if (pieces.empty()) {
    return refuse("the line is empty");
  }
  auto cookie = std::make_unique<CanonicalCookie>();
  const std::string_view pair = pieces[0];
  // Only the first "=" separates, so "a=b=c" is the name "a" with the value "b=c".
  const size_t equals = pair.find('=');
  if (equals == std::string_view::npos) {
    // A lone token is a value without a name.
    cookie->value_ = std::string(pair);
  } else {
    cookie->name_ = std::string(
        base::TrimWhitespaceASCII(pair.substr(0, equals), base::TRIM_ALL));
    cookie->value_ = std::string(
        base::TrimWhitespaceASCII(pair.substr(equals + 1), base::TRIM_ALL));
  }
  if (cookie->name_.empty() && cookie->value_.empty()) {
    return refuse("the cookie has neither name nor value");
  }
  // The sizes are those after trimming and leave out the "=", so a sum of exactly 4096 passes.
  if (cookie->name_.size() + cookie->value_.size() > kMaxNameAndValueBytes) {
    return refuse("the name and value are longer than 4096 bytes");
  }

  std::string domain_attribute;
  std::string path_attribute;
  // Optionals keep an absent attribute apart from a given one; Max-Age=0 must expire the cookie,
  // not leave it a session cookie.
  std::optional<base::Time> expires;
  std::optional<int64_t> max_age;
  bool partitioned = false;
  // A repeated attribute overwrites the earlier one, but an Expires, Max-Age or SameSite value
  // that cannot be read leaves the earlier result standing. Secure, HttpOnly and Partitioned count
  // by name alone, whatever value follows.
  for (size_t i = 1; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i];
    const size_t eq = piece.find('=');
    // Without "=" the position is npos, and substr then takes the whole piece as the name.
    const std::string name = base::ToLowerASCII(
        base::TrimWhitespaceASCII(piece.substr(0, eq), base::TRIM_ALL));
    const std::string_view value =
        eq == std::string_view::npos
            ? std::string_view()
            : base::TrimWhitespaceASCII(piece.substr(eq + 1), base::TRIM_ALL);
    if (value.size() > kMaxAttributeValueBytes) {
      // An oversized attribute is dropped, as if it were not there.
      continue;
    }
    if (name == "domain") {
      domain_attribute = std::string(value);
    } else if (name == "path") {
      path_attribute = std::string(value);
    } else if (name == "expires") {
      base::Time parsed;
      if (ParseCookieTime(value, &parsed)) {
        expires = parsed;
      }
    } else if (name == "max-age") {
      int64_t seconds = 0;
      if (base::StringToInt64(value, &seconds)) {
        max_age = seconds;
      }
    } else if (name == "secure") {
      cookie->secure_ = true;
    } else if (name == "httponly") {
      cookie->httponly_ = true;
    } else if (name == "samesite") {
      if (base::EqualsCaseInsensitiveASCII(value, "strict")) {
        cookie->same_site_ = CookieSameSite::STRICT_MODE;
      } else if (base::EqualsCaseInsensitiveASCII(value, "lax")) {
        cookie->same_site_ = CookieSameSite::LAX_MODE;
      } else if (base::EqualsCaseInsensitiveASCII(value, "none")) {
        cookie->same_site_ = CookieSameSite::NO_RESTRICTION;
      }
    } else if (name == "partitioned") {
      partitioned = true;
    }
  }

  // The loop must be over first: attributes come in any order, and the last Domain, Secure or
  // Partitioned decides the checks from here on.
  std::optional<std::string> domain = CookieDomain(url, domain_attribute);
  if (!domain) {
    return refuse("the host may not set a cookie for that domain");
  }
  cookie->domain_ = std::move(*domain);
  cookie->path_ =
      path_attribute.starts_with('/') ? path_attribute : DefaultPath(url);
  if (cookie->secure_ && !IsSecureSource(url)) {
    return refuse("an insecure URL may not set a Secure cookie");
  }
  // The partition key is used only when the line asks for it; otherwise it is ignored and the
  // cookie stays unpartitioned.
  if (partitioned) {
    if (!cookie->secure_) {
      return refuse("a Partitioned cookie must be Secure");
    }
    if (!partition_key) {
      return refuse("a Partitioned cookie needs a partition key");
    }
    cookie->partition_key_ = std::move(partition_key);
  }
  cookie->creation_ = creation_time;
  cookie->last_access_ = creation_time;
  // A null expiry marks a session cookie, so a cookie that expired at or
  // before the epoch is given the first second after it.
  const base::Time expired = base::Time::FromSecondsSinceUnixEpoch(1);
  if (max_age) {
    // Max-Age wins over Expires; zero or less has it expire at once.
    cookie->expiry_ =
        *max_age <= 0 ? expired : creation_time + base::Seconds(*max_age);
  } else if (expires) {
    cookie->expiry_ = *expires <= expired ? expired : *expires;
  }
  return cookie;
}

// static
std::unique_ptr<CanonicalCookie> CanonicalCookie::FromStorage(
    std::string name,
    std::string value,
    std::string domain,
    std::string path,
    base::Time creation,
    base::Time expiry,
    base::Time last_access,
    bool secure,
    bool httponly,
    CookieSameSite same_site,
    std::optional<CookiePartitionKey> partition_key) {
  // The caller vouches for the fields. A domain without its dot would turn a domain cookie into a
  // host cookie, and a null expiry makes a session cookie.
  auto cookie = std::make_unique<CanonicalCookie>();
  cookie->name_ = std::move(name);
  cookie->value_ = std::move(value);
  cookie->domain_ = std::move(domain);
  cookie->path_ = std::move(path);
  cookie->creation_ = creation;
  cookie->expiry_ = expiry;
  cookie->last_access_ = last_access;
  cookie->secure_ = secure;
  cookie->httponly_ = httponly;
  cookie->same_site_ = same_site;
  cookie->partition_key_ = std::move(partition_key);
  return cookie;
}

std::string CanonicalCookie::DomainWithoutDot() const {
  return IsDomainCookie() ? domain_.substr(1) : domain_;
}

// Domains are compared with their dot, so a host cookie for "example.com" and a domain cookie for
// ".example.com" are two cookies. Value, flags and times play no part.
bool CanonicalCookie::IsEquivalent(const CanonicalCookie& other) const {
  return name_ == other.name_ && domain_ == other.domain_ &&
         path_ == other.path_ && partition_key_ == other.partition_key_;
}

}  // namespace net
