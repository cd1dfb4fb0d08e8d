#include "base/base64.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(Base64Test, EncodesAndDecodesRfcVectors) {
  const struct {
    const char* plain;
    const char* encoded;
  } kCases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Base64Encode(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(Base64Decode(c.encoded), std::string(c.plain)) << c.encoded;
  }
}

TEST(Base64Test, RoundTripsEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) {
    all.push_back(static_cast<char>(i));
  }
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64Test, RejectsAnythingButStrictBase64) {
  const char* kBad[] = {
      "Zg",        // no padding
      "Zg=",       // short padding
      "Zm9v\n",    // whitespace
      " Zm9v",     // whitespace
      "Zm 9v",     // whitespace
      "Zg==Zm9v",  // padding before the end
      "Z===",      // too much padding
      "====",      // padding only
      "Zh==",      // unused bits set
      "Zm9=",      // unused bits set
      "Zm9v_-==",  // URL-safe alphabet
      "Zm9*",      // not in the alphabet
  };
  for (const char* bad : kBad) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
  EXPECT_FALSE(Base64Decode(std::string("Zm9v\0AAA", 8)).has_value());
}

}  // namespace
}  // namespace base
