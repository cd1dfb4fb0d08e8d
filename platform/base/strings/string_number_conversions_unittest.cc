/*
 * Checks the conversions between numbers and decimal text in both directions, and the hexadecimal
 * output of bytes. The table-driven parsing tests preset the output to -7, a result no row
 * expects, so a conversion that fails without writing its output is caught too. Integer inputs one
 * step beyond a type's limit show that parsing saturates and does not wrap. Doubles are also sent
 * to text and back and must return as the identical value.
 */
#include "base/strings/string_number_conversions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringNumberConversionsTest, IntegersToString) {
  EXPECT_EQ("0", NumberToString(0));
  // The lowest int has no positive counterpart: 2147483648 does not fit in an int, so a conversion
  // that negates first would overflow here.
  EXPECT_EQ("-2147483648", NumberToString(std::numeric_limits<int>::min()));
  EXPECT_EQ("4294967295", NumberToString(std::numeric_limits<unsigned>::max()));
  // int64_t is long on some platforms and long long on others; NumberToString has an overload for
  // each, so the call resolves on both.
  EXPECT_EQ("-9223372036854775808",
            NumberToString(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ("18446744073709551615",
            NumberToString(std::numeric_limits<uint64_t>::max()));
  EXPECT_EQ(u"-42", NumberToString16(-42));
}

// The rows fix both the digits and the notation. 0.1 + 0.2 needs 17 significant digits because
// "0.3" reads back as a different double. Plain notation runs up to 1e20 and down to 0.000001, and
// the neighbouring powers of ten, 1e21 and 1e-7, switch to an exponent.
TEST(StringNumberConversionsTest, DoubleToStringIsShortestRoundTrip) {
  struct Case {
    double value;
    const char* text;
  };
  const Case kCases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {100.0, "100"},
      {123456.789, "123456.789"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {-2.5e-8, "-2.5e-8"},
      {1700000000123.0, "1700000000123"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.text, NumberToString(c.value));
  }
  EXPECT_EQ(u"0.5", NumberToString16(0.5));
}

TEST(StringNumberConversionsTest, StringToIntIsStrict) {
  struct Case {
    const char* input;
    bool valid;
    int output;
  };
  // The 20-digit row exceeds even the 64-bit range, so it catches an intermediate result that
  // wraps before the int limit is tested. In "+-1" the second sign stands where a digit must be,
  // so there is no number and the output is 0.
  const Case kCases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-42", true, -42},
      {"+42", true, 42},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      // Overflow saturates and fails.
      {"2147483648", false, 2147483647},
      {"-2147483649", false, std::numeric_limits<int>::min()},
      {"99999999999999999999", false, 2147483647},
      // White space anywhere fails; the number is still read.
      {" 42", false, 42},
      {"\t42", false, 42},
      {"42 ", false, 42},
      // Trailing text fails after the leading number.
      {"42abc", false, 42},
      {"4.2", false, 4},
      {"", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"+-1", false, 0},
      {"--1", false, 0},
      {"abc", false, 0},
      {"0x10", false, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    int output = -7;
    EXPECT_EQ(c.valid, StringToInt(c.input, &output));
    EXPECT_EQ(c.output, output);

    // Widening char by char gives correct UTF-16 only because every input in the table is ASCII.
    const std::string s(c.input);
    int output16 = -7;
    EXPECT_EQ(c.valid,
              StringToInt(std::u16string(s.begin(), s.end()), &output16));
    EXPECT_EQ(c.output, output16);
  }
}

TEST(StringNumberConversionsTest, SixtyFourBitAndUnsigned) {
  int64_t i64 = 0;
  EXPECT_TRUE(StringToInt64("1700000000123", &i64));
  EXPECT_EQ(1700000000123, i64);
  EXPECT_TRUE(StringToInt64("-9223372036854775808", &i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::min(), i64);
  EXPECT_FALSE(StringToInt64("9223372036854775808", &i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::max(), i64);

  uint64_t u64 = 0;
  EXPECT_TRUE(StringToUint64("18446744073709551615", &u64));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u64);
  EXPECT_FALSE(StringToUint64("18446744073709551616", &u64));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u64);
  // Unsigned types take no minus sign, not even for zero.
  EXPECT_FALSE(StringToUint64("-0", &u64));
  // The previous check left the maximum in |u64|, so 0 here proves that the failed call wrote it.
  EXPECT_EQ(0u, u64);
  EXPECT_TRUE(StringToUint64("+5", &u64));
  EXPECT_EQ(5u, u64);

  unsigned u = 0;
  EXPECT_FALSE(StringToUint("4294967296", &u));
  // 4294967296 is 2^32; cutting it to 32 bits would give 0, not the saturated maximum.
  EXPECT_EQ(4294967295u, u);
  size_t size = 0;
  EXPECT_TRUE(StringToSizeT("12", &size));
  EXPECT_EQ(12u, size);
}

TEST(StringNumberConversionsTest, NonAsciiDigitsAreNotDigits) {
  int output = 0;
  // Full-width digit one.
  EXPECT_FALSE(StringToInt(u"\uff11", &output));
  EXPECT_FALSE(StringToInt("\xef\xbc\x91", &output));
}

// Failures other than overflow expect 0.0 here, so "1.5x" does not keep 1.5, while the integer
// table expects 42 for "42abc". Underflow counts as success: 1e-400 becomes zero.
TEST(StringNumberConversionsTest, StringToDouble) {
  struct Case {
    const char* input;
    bool valid;
    double output;
  };
  const double kInf = std::numeric_limits<double>::infinity();
  const Case kCases[] = {
      {"0", true, 0.0},         {"1.5", true, 1.5},    {"-2e10", true, -2e10},
      {"+3.25", true, 3.25},    {".5", true, 0.5},     {"5.", true, 5.0},
      {"1E-3", true, 0.001},    {"1e-400", true, 0.0}, {"1e400", false, kInf},
      {"-1e400", false, -kInf}, {" 1.5", false, 0.0},  {"1.5 ", false, 0.0},
      {"1.5x", false, 0.0},     {"", false, 0.0},      {".", false, 0.0},
      {"1e", false, 0.0},       {"e5", false, 0.0},    {"+-1", false, 0.0},
      {"inf", false, 0.0},      {"nan", false, 0.0},   {"0x1p3", false, 0.0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    double output = -7;
    EXPECT_EQ(c.valid, StringToDouble(c.input, &output));
    EXPECT_EQ(c.output, output);
  }
  double output = 0;
  EXPECT_TRUE(StringToDouble(u"2.5", &output));
  EXPECT_EQ(2.5, output);
  EXPECT_FALSE(StringToDouble(u"2.5\u00a0", &output));
}

// The comparison is exact, with no tolerance. 5e-324 is the smallest positive subnormal and max()
// the largest finite double, so both ends of the range are covered.
TEST(StringNumberConversionsTest, DoublesRoundTripThroughText) {
  const double kValues[] = {0.1, 1.0 / 3.0, 6.02214076e23, 5e-324,
                            std::numeric_limits<double>::max()};
  for (double value : kValues) {
    double back = 0;
    ASSERT_TRUE(StringToDouble(NumberToString(value), &back))
        << NumberToString(value);
    EXPECT_EQ(value, back);
  }
}

TEST(HexEncodeLowerTest, TwoDigitsPerByte) {
  const struct {
    std::vector<uint8_t> bytes;
    const char* hex;
  } cases[] = {
      {{}, ""},
      {{0x00}, "00"},
      {{0x0f, 0xa0, 0xff}, "0fa0ff"},
      {{0x12, 0x34, 0xab, 0xcd}, "1234abcd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.hex, HexEncodeLower(c.bytes));
  }
}

}  // namespace
}  // namespace base
