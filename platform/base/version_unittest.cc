/*
 * Checks parsing, printing and ordering with tables of cases run through the public interface of
 * Version. Parsing cases pair an input with its validity and printed form; ordering cases run in
 * both directions and through the operators.
 */
#include "base/version.h"

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(VersionTest, ParsesOnlyDottedNumbers) {
  const struct {
    const char* text;
    bool valid;
    const char* string;
  } cases[] = {
      {"0.1.0", true, "0.1.0"},
      {"2", true, "2"},
      {"007.1", true, "7.1"},
      {"4294967295", true, "4294967295"},
      {"", false, "invalid"},
      {"x", false, "invalid"},
      {"1.", false, "invalid"},
      {".1", false, "invalid"},
      {"1..2", false, "invalid"},
      {"1.-2", false, "invalid"},
      {"+1", false, "invalid"},
      {" 1", false, "invalid"},
      {"1.2b", false, "invalid"},
      {"4294967296", false, "invalid"},
      {"99999999999", false, "invalid"},
  };
  // Printing rebuilds the text from the numbers, so "007.1" comes back as "7.1"; 4294967295 and
  // 4294967296 sit on either side of the 32-bit limit.
  for (const auto& c : cases) {
    const Version version(c.text);
    EXPECT_EQ(version.IsValid(), c.valid) << c.text;
    EXPECT_EQ(version.GetString(), c.string) << c.text;
  }
}

TEST(VersionTest, MissingComponentsCountAsZero) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"0.0.9", "0.1.0", -1}, {"0.1", "0.1.0", 0}, {"0.2", "0.1.0", 1},
      {"1.10", "1.9", 1},     {"1.0.0.1", "1", 1}, {"0", "0.0.0", 0},
      {"0.1.0", "0.1.0", 0},  {"3.0", "10.0", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Version(c.a).CompareTo(Version(c.b)), c.order)
        << c.a << " vs " << c.b;
    // Swapping the sides must flip the sign: "1.10" against "1.9" gives 1, the reverse -1.
    EXPECT_EQ(Version(c.b).CompareTo(Version(c.a)), -c.order)
        << c.b << " vs " << c.a;
    EXPECT_EQ(Version(c.a) < Version(c.b), c.order < 0);
    EXPECT_EQ(Version(c.a) == Version(c.b), c.order == 0);
  }
}

}  // namespace
}  // namespace base
