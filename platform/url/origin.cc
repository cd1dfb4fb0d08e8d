/*
 * Derives an origin from a URL, compares origins and turns them back into text or a URL. Create
 * yields either a tuple or an opaque origin, and the other methods branch on that flag first.
 * GetURL and stream output both build on Serialize.
 */
#include "url/origin.h"

#include <atomic>

#include "base/strings/strcat.h"
#include "base/strings/string_number_conversions.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url {

namespace {

uint64_t NextOpaqueNonce() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}

}  // namespace

// static
Origin Origin::Create(const GURL& url) {
  Origin origin;
  // Drawn before the checks so that both early returns give an opaque origin distinct from earlier
  // ones; the tuple path resets it to 0.
  origin.nonce_ = NextOpaqueNonce();
  if (!url.is_valid() || !url.IsStandard()) {
    return origin;
  }
  if (!url.has_host() && !url.SchemeIsFile()) {
    return origin;
  }
  origin.opaque_ = false;
  origin.nonce_ = 0;
  origin.scheme_ = url.scheme();
  origin.host_ = url.host();
  int port = url.EffectivePort();
  origin.port_ = port == PORT_UNSPECIFIED ? 0 : static_cast<uint16_t>(port);
  return origin;
}

std::string Origin::Serialize() const {
  if (opaque_) {
    return "null";
  }
  std::string text = base::StrCat({scheme_, "://", host_});
  // For https, port 443 adds nothing while 8443 adds ":8443".
  if (port_ != 0 && port_ != DefaultPortForScheme(scheme_)) {
    base::StrAppend(&text, {":", base::NumberToString(port_)});
  }
  return text;
}

GURL Origin::GetURL() const {
  if (opaque_) {
    return GURL();
  }
  return GURL(Serialize() + "/");
}

bool Origin::IsSameOriginWith(const Origin& other) const {
  if (opaque_ || other.opaque_) {
    return opaque_ && other.opaque_ && nonce_ == other.nonce_;
  }
  return scheme_ == other.scheme_ && host_ == other.host_ &&
         port_ == other.port_;
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.Serialize();
}

}  // namespace url
