/*
 * Checks the text form of storage keys in both directions. One test writes keys of each kind,
 * compares the text and reads it back; the other feeds in texts that must be refused. Both are
 * table-driven, and each entry is traced by its text, so a failure names its case.
 */
#include "third_party/blink/public/common/storage_key/storage_key.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace blink {
namespace {

url::Origin O(std::string_view text) {
  return url::Origin::Create(GURL(text));
}

// Covers the three text forms: a bare origin, a foreign top-level site after "^0", and the
// origin's own site with a cross-site chain as "^31". The a.com under b.com case passes kSameSite
// on purpose and still expects a third-party key.
TEST(StorageKeyTest, SerializesEachKindOfKeyAndReadsItBack) {
  struct Case {
    StorageKey key;
    std::string_view text;
    bool first_party;
  };
  const Case cases[] = {
      {StorageKey::CreateFirstParty(O("https://example.com")),
       "https://example.com/", true},
      {StorageKey::CreateFirstParty(O("http://localhost:3000")),
       "http://localhost:3000/", true},
      // A subdomain under its own site's top level is still first party.
      {StorageKey::Create(O("https://a.example.com"),
                          net::SchemefulSite(O("https://example.com")),
                          mojom::AncestorChainBit::kSameSite),
       "https://a.example.com/", true},
      {StorageKey::Create(O("https://a.com"),
                          net::SchemefulSite(O("https://b.com")),
                          mojom::AncestorChainBit::kSameSite),
       "https://a.com/^0https://b.com", false},
      {StorageKey::Create(O("https://a.com"),
                          net::SchemefulSite(O("https://a.com")),
                          mojom::AncestorChainBit::kCrossSite),
       "https://a.com/^31", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, c.key.Serialize());
    EXPECT_EQ(c.first_party, c.key.IsFirstPartyContext());
    std::optional<StorageKey> read = StorageKey::Deserialize(c.text);
    // An assertion, since the lines below dereference the optional. A failure here ends the whole
    // test, including the remaining cases.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(c.key, *read);
    // Key equality compares serialised texts, and the "^0" form does not spell out the chain bit,
    // so the bit and the site are compared on their own as well.
    EXPECT_EQ(c.key.ancestor_chain_bit(), read->ancestor_chain_bit());
    EXPECT_EQ(c.key.top_level_site(), read->top_level_site());
  }
  // Another top-level site forces the cross-site chain.
  EXPECT_EQ(mojom::AncestorChainBit::kCrossSite,
            StorageKey::Create(O("https://a.com"),
                               net::SchemefulSite(O("https://b.com")),
                               mojom::AncestorChainBit::kSameSite)
                .ancestor_chain_bit());
}

TEST(StorageKeyTest, RefusesTextsThatAreNotACanonicalKey) {
  for (std::string_view text : {
           "",
           "null",
           "https://example.com",       // no "/" after the origin
           "HTTPS://EXAMPLE.COM/",      // not canonical
           "https://example.com:443/",  // default port spelled out
           "https://example.com/path",
           "https://a.com/^0",
           "https://a.com/^0https://a.com",  // its own site named as other
           "https://a.com/^0https://b.com/",
           "https://a.com/^3",
           "https://a.com/^30",
           "https://a.com/^0https://b.com^31",
           "data:text/html,x/",
           "https://../etc/passwd/",
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(StorageKey::Deserialize(text).has_value());
  }
  EXPECT_EQ("", StorageKey().Serialize());
}

}  // namespace
}  // namespace blink
