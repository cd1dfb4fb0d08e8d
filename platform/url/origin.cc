#include "url/origin.h"

#include <atomic>

#include "base/strings/string_number_conversions.h"
#include "url/url_util.h"

namespace url {

namespace {
std::atomic<uint64_t> g_next_nonce{1};
}  // namespace

Origin::Origin() : nonce_(g_next_nonce.fetch_add(1)) {}

// static
Origin Origin::Create(const GURL& url) {
  if (!url.is_valid() || !url.IsStandard()) {
    return Origin();
  }
  Origin origin;
  origin.opaque_ = false;
  origin.nonce_ = 0;
  origin.scheme_ = url.scheme();
  origin.host_ = url.host();
  origin.port_ = url.EffectivePort();
  return origin;
}

std::string Origin::Serialize() const {
  if (opaque_) {
    return "null";
  }
  std::string text = scheme_ + "://" + host_;
  if (port_ != PORT_UNSPECIFIED_VALUE &&
      port_ != DefaultPortForScheme(scheme_)) {
    text += ":" + base::NumberToString(port_);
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

}  // namespace url
