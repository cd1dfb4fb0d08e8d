// One cookie as the cookie store keeps it, made from a Set-Cookie line of a
// response (or a page's document.cookie write) for the URL that set it, and
// the partition key of a cookie that the page asked to keep apart per
// top-level site.
#ifndef NET_COOKIES_CANONICAL_COOKIE_H_
#define NET_COOKIES_CANONICAL_COOKIE_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/time/time.h"
#include "net/base/schemeful_site.h"
#include "url/gurl.h"

namespace net {

// The top-level site a partitioned cookie was set under.
class CookiePartitionKey {
 public:
  explicit CookiePartitionKey(SchemefulSite site) : site_(std::move(site)) {}
  static CookiePartitionKey FromURLForTesting(const GURL& url) {
    return CookiePartitionKey(SchemefulSite(url));
  }

  const SchemefulSite& site() const { return site_; }

  friend bool operator==(const CookiePartitionKey&,
                         const CookiePartitionKey&) = default;
  friend auto operator<=>(const CookiePartitionKey&,
                          const CookiePartitionKey&) = default;

 private:
  SchemefulSite site_;
};

enum class CookieSameSite : int {
  UNSPECIFIED = -1,
  NO_RESTRICTION = 0,
  LAX_MODE = 1,
  STRICT_MODE = 2,
};

class CanonicalCookie {
 public:
  CanonicalCookie();
  CanonicalCookie(const CanonicalCookie&);
  CanonicalCookie& operator=(const CanonicalCookie&);
  ~CanonicalCookie();

  // The cookie `cookie_line` sets for `url`, or null with `*error` telling
  // why it is refused: a URL that is not http(s), a line without a name and
  // value, control characters, a name and value over 4096 bytes, a Domain
  // the URL's host does not belong to or that is a public suffix, Secure
  // from an insecure URL, Partitioned without Secure or without a key.
  // Unknown attributes are ignored.
  static std::unique_ptr<CanonicalCookie> Create(
      const GURL& url,
      std::string_view cookie_line,
      base::Time creation_time,
      std::optional<CookiePartitionKey> partition_key,
      std::string* error);

  // A cookie read back from storage, as it was stored.
  static std::unique_ptr<CanonicalCookie> FromStorage(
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
      std::optional<CookiePartitionKey> partition_key);

  const std::string& Name() const { return name_; }
  const std::string& Value() const { return value_; }
  // The host of a host cookie; "." and the domain of a domain cookie.
  const std::string& Domain() const { return domain_; }
  const std::string& Path() const { return path_; }
  base::Time CreationDate() const { return creation_; }
  // Null for a session cookie.
  base::Time ExpiryDate() const { return expiry_; }
  base::Time LastAccessDate() const { return last_access_; }
  bool SecureAttribute() const { return secure_; }
  bool IsHttpOnly() const { return httponly_; }
  CookieSameSite SameSite() const { return same_site_; }
  bool IsPartitioned() const { return partition_key_.has_value(); }
  const std::optional<CookiePartitionKey>& PartitionKey() const {
    return partition_key_;
  }

  bool IsPersistent() const { return !expiry_.is_null(); }
  bool IsDomainCookie() const { return domain_.starts_with('.'); }
  bool IsExpired(base::Time now) const {
    return IsPersistent() && expiry_ <= now;
  }
  // The domain without the leading "." of a domain cookie.
  std::string DomainWithoutDot() const;

  // The same cookie: equal name, domain, path and partition key (a newer
  // one replaces an older).
  bool IsEquivalent(const CanonicalCookie& other) const;

  friend bool operator==(const CanonicalCookie&,
                         const CanonicalCookie&) = default;

 private:
  std::string name_;
  std::string value_;
  std::string domain_;
  std::string path_;
  base::Time creation_;
  base::Time expiry_;
  base::Time last_access_;
  bool secure_ = false;
  bool httponly_ = false;
  CookieSameSite same_site_ = CookieSameSite::UNSPECIFIED;
  std::optional<CookiePartitionKey> partition_key_;
};

// Parses an HTTP date of the forms Set-Cookie lines use ("Wed, 21 Oct 2015
// 07:28:00 GMT", with or without the weekday, dashes between the date's
// parts, a two-digit year); false for anything else.
bool ParseCookieTime(std::string_view text, base::Time* time);

}  // namespace net

#endif  // NET_COOKIES_CANONICAL_COOKIE_H_
