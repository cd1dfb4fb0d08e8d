/*
 * Checks formatting of strings, numbers and raw UTF-8 bytes, output far longer than a small fixed
 * buffer, and appending to existing text.
 */
#include "base/strings/stringprintf.h"

#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringPrintfTest, Formats) {
  EXPECT_EQ("", StringPrintf("%s", ""));
  // %08x pads 42, hexadecimal 2a, with zeros to eight digits.
  EXPECT_EQ("tb_0000002a 7 -1.50",
            StringPrintf("tb_%08x %d %.2f", 42u, 7, -1.5));
  EXPECT_EQ("a\xe7\x90\xa5", StringPrintf("a%s", "\xe7\x90\xa5"));
}

TEST(StringPrintfTest, LongOutputIsNotTruncated) {
  const std::string long_text(100000, 'x');
  const std::string result = StringPrintf("[%s]", long_text.c_str());
  // An assertion that stops the test, because front() and back() need a non-empty string.
  ASSERT_EQ(long_text.size() + 2, result.size());
  EXPECT_EQ('[', result.front());
  EXPECT_EQ(']', result.back());
}

TEST(StringPrintfTest, AppendF) {
  std::string s = "n=";
  StringAppendF(&s, "%d", 3);
  StringAppendF(&s, ",%s", "four");
  EXPECT_EQ("n=3,four", s);
}

}  // namespace
}  // namespace base
