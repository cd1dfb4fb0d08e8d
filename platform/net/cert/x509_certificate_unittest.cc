/*
 * Builds certificates with MakeTestCertificateDer and reads them back through CreateFromBytes,
 * covering the display names, the refusal of damaged input and the expiry.
 */
#include "net/cert/x509_certificate.h"

#include "gtest/gtest.h"
#include "net/test/cert_test_util.h"

namespace net {
namespace {

TEST(X509CertificateTest, DisplayNamesFallBackInOrder) {
  // The row with two organizations and a unit shows that the first organization wins; the empty
  // subject still makes a certificate, with an empty display name.
  struct Case {
    CertNameEntries subject;
    std::string display;
  } cases[] = {
      {{{"CN", "Ann Example"}, {"O", "Acme"}}, "Ann Example"},
      {{{"O", "Acme"}, {"O", "Second"}, {"OU", "Ops"}}, "Acme"},
      {{{"OU", "Ops"}}, "Ops"},
      {{}, ""},
      {{{"CN", "Ünïcödé \xe2\x80\xae"}}, "Ünïcödé \xe2\x80\xae"},
  };
  for (const Case& test : cases) {
    scoped_refptr<X509Certificate> cert = X509Certificate::CreateFromBytes(
        MakeTestCertificateDer(test.subject, {{"CN", "Issuer CA"}}));
    ASSERT_TRUE(cert);
    EXPECT_EQ(cert->subject().GetDisplayName(), test.display);
    EXPECT_EQ(cert->issuer().GetDisplayName(), "Issuer CA");
  }
}

TEST(X509CertificateTest, DamagedBytesAreRefused) {
  std::vector<uint8_t> der = MakeTestCertificateDer({{"CN", "a"}}, {});
  EXPECT_FALSE(X509Certificate::CreateFromBytes({}));
  std::vector<uint8_t> cut(der.begin(), der.begin() + der.size() / 2);
  EXPECT_FALSE(X509Certificate::CreateFromBytes(cut));
  std::vector<uint8_t> trailing = der;
  // The certificate in front of the extra byte is whole, so this case rests on the check that
  // parsing used up the input.
  trailing.push_back(0);
  EXPECT_FALSE(X509Certificate::CreateFromBytes(trailing));
  // The untouched bytes are accepted, so the refusals above come from the damage.
  EXPECT_TRUE(X509Certificate::CreateFromBytes(der));
}

TEST(X509CertificateTest, ExpiryIsRead) {
  const base::Time now = base::Time::Now();
  scoped_refptr<X509Certificate> valid = X509Certificate::CreateFromBytes(
      MakeTestCertificateDer({{"CN", "a"}}, {}, 86400));
  scoped_refptr<X509Certificate> expired = X509Certificate::CreateFromBytes(
      MakeTestCertificateDer({{"CN", "a"}}, {}, -86400));
  ASSERT_TRUE(valid && expired);
  // The expiry is one day (86400 seconds) from creation; an hour either way absorbs rounding and
  // the time the test takes.
  EXPECT_GT(valid->valid_expiry(), now + base::Hours(23));
  EXPECT_LT(valid->valid_expiry(), now + base::Hours(25));
  EXPECT_LT(expired->valid_expiry(), now - base::Hours(23));
}

}  // namespace
}  // namespace net
