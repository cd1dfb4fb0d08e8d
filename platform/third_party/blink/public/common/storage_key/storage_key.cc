/*
 * Builds storage keys and turns them into text and back. Create() settles the chain bit,
 * Serialize() writes the one canonical text of a key, and Deserialize() rebuilds a key through the
 * same factories and accepts it when it serialises to the input again. Equality and ordering
 * compare that text too, so a change to the format changes both.
 */
#include "third_party/blink/public/common/storage_key/storage_key.h"

#include "base/strings/strcat.h"
#include "url/gurl.h"

namespace blink {

namespace {

constexpr std::string_view kTopLevelSiteSeparator = "^0";
constexpr std::string_view kCrossSiteChain = "^31";

}  // namespace

// static
StorageKey StorageKey::CreateFirstParty(const url::Origin& origin) {
  return Create(origin, net::SchemefulSite(origin),
                mojom::AncestorChainBit::kSameSite);
}

// static
StorageKey StorageKey::Create(const url::Origin& origin,
                              const net::SchemefulSite& top_level_site,
                              mojom::AncestorChainBit ancestor_chain_bit) {
  StorageKey key;
  key.origin_ = origin;
  key.top_level_site_ = top_level_site;
  // A foreign top-level site overrides the caller's bit: a.com under b.com is cross-site even when
  // kSameSite is passed. Serialize() relies on this, as it writes no bit next to a foreign site.
  key.ancestor_chain_bit_ = top_level_site == net::SchemefulSite(origin)
                                ? ancestor_chain_bit
                                : mojom::AncestorChainBit::kCrossSite;
  return key;
}

// static
std::optional<StorageKey> StorageKey::Deserialize(std::string_view text) {
  // The origin part ends with the first "/" after its "://".
  const size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) {
    return std::nullopt;
  }
  const size_t origin_end = text.find('/', scheme_end + 3);
  if (origin_end == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view origin_text = text.substr(0, origin_end);
  const std::string_view rest = text.substr(origin_end + 1);
  const url::Origin origin = url::Origin::Create(GURL(origin_text));
  // Comparing with the serialised origin refuses other spellings, such as upper case or an
  // explicit default port.
  if (origin.opaque() || origin.Serialize() != origin_text) {
    return std::nullopt;
  }
  StorageKey key;
  if (rest.empty()) {
    key = CreateFirstParty(origin);
  } else if (rest == kCrossSiteChain) {
    key = Create(origin, net::SchemefulSite(origin),
                 mojom::AncestorChainBit::kCrossSite);
  } else if (rest.starts_with(kTopLevelSiteSeparator)) {
    std::optional<net::SchemefulSite> site =
        net::SchemefulSite::Deserialize(rest.substr(2));
    // The origin's own site has shorter forms, an empty rest or "^31", so naming it after "^0" is
    // refused.
    if (!site || *site == net::SchemefulSite(origin)) {
      return std::nullopt;
    }
    key = Create(origin, *site, mojom::AncestorChainBit::kCrossSite);
  } else {
    return std::nullopt;
  }
  // Only the canonical form names a key, so one key has one file name.
  if (key.Serialize() != text) {
    return std::nullopt;
  }
  return key;
}

bool StorageKey::IsFirstPartyContext() const {
  return ancestor_chain_bit_ == mojom::AncestorChainBit::kSameSite &&
         top_level_site_ == net::SchemefulSite(origin_);
}

std::string StorageKey::Serialize() const {
  // Every opaque origin gives the empty text, which Deserialize() refuses, so such a key cannot be
  // read back.
  if (origin_.opaque()) {
    return std::string();
  }
  std::string text = base::StrCat({origin_.Serialize(), "/"});
  if (top_level_site_ != net::SchemefulSite(origin_)) {
    base::StrAppend(&text,
                    {kTopLevelSiteSeparator, top_level_site_.Serialize()});
  } else if (ancestor_chain_bit_ == mojom::AncestorChainBit::kCrossSite) {
    base::StrAppend(&text, {kCrossSiteChain});
  }
  return text;
}

std::ostream& operator<<(std::ostream& out, const StorageKey& key) {
  return out << key.Serialize();
}

}  // namespace blink
