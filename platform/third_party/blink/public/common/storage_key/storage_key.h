// The key that a page's storage is filed under: the page's origin, the site
// of the top-level page it is shown in, and whether any frame between them
// is of another site (the ancestor chain bit). A page shown at the top
// level has a first-party key: its own site on top, the same-site chain.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_STORAGE_KEY_STORAGE_KEY_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_STORAGE_KEY_STORAGE_KEY_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "net/base/schemeful_site.h"
#include "url/origin.h"

namespace blink {

namespace mojom {
enum class AncestorChainBit : int { kSameSite = 0, kCrossSite = 1 };
}  // namespace mojom

class StorageKey {
 public:
  // The key of an opaque origin; it names no stored data.
  StorageKey() = default;

  static StorageKey CreateFirstParty(const url::Origin& origin);
  // A key whose top-level site is another site than the origin's always
  // has the cross-site chain.
  static StorageKey Create(const url::Origin& origin,
                           const net::SchemefulSite& top_level_site,
                           mojom::AncestorChainBit ancestor_chain_bit);
  // The key Serialize() gave; nullopt for anything else (an opaque origin,
  // a text that is not in canonical form).
  static std::optional<StorageKey> Deserialize(std::string_view text);

  const url::Origin& origin() const { return origin_; }
  const net::SchemefulSite& top_level_site() const { return top_level_site_; }
  mojom::AncestorChainBit ancestor_chain_bit() const {
    return ancestor_chain_bit_;
  }
  bool IsFirstPartyContext() const;
  bool IsThirdPartyContext() const { return !IsFirstPartyContext(); }

  // "https://a.com/" for a first-party key; "https://a.com/^0https://b.com"
  // with another top-level site; "https://a.com/^31" for the same site
  // under a cross-site chain.
  std::string Serialize() const;

  friend bool operator==(const StorageKey& a, const StorageKey& b) {
    return a.Serialize() == b.Serialize();
  }
  friend bool operator<(const StorageKey& a, const StorageKey& b) {
    return a.Serialize() < b.Serialize();
  }

 private:
  url::Origin origin_;
  net::SchemefulSite top_level_site_;
  mojom::AncestorChainBit ancestor_chain_bit_ =
      mojom::AncestorChainBit::kSameSite;
};

std::ostream& operator<<(std::ostream& out, const StorageKey& key);

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_STORAGE_KEY_STORAGE_KEY_H_
