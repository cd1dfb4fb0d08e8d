/*
 * Exercises both sides of base::expected through a digit parser that returns an int or a message,
 * then covers moving values out and the CHECK failure on reading the side that is not held.
 */
#include "base/types/expected.h"

#include <memory>
#include <string>

#include "gtest/gtest.h"

namespace base {
namespace {

expected<int, std::string> ParseDigit(char c) {
  if (c < '0' || c > '9') {
    return unexpected(std::string("not a digit: ") + c);
  }
  return c - '0';
}

TEST(ExpectedTest, HoldsAValueOrAnError) {
  auto seven = ParseDigit('7');
  ASSERT_TRUE(seven.has_value());
  EXPECT_TRUE(static_cast<bool>(seven));
  EXPECT_EQ(*seven, 7);
  EXPECT_EQ(seven.value_or(0), 7);

  auto bad = ParseDigit('x');
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), "not a digit: x");
  EXPECT_EQ(bad.value_or(-1), -1);
}

TEST(ExpectedTest, MoveOnlyValuesMoveOut) {
  // A unique_ptr cannot be copied, so this test compiles only if construction and the rvalue
  // value() both move.
  expected<std::unique_ptr<int>, int> held(std::make_unique<int>(5));
  EXPECT_EQ(**held, 5);
  std::unique_ptr<int> taken = std::move(held).value();
  EXPECT_EQ(*taken, 5);
  expected<std::string, int> text("abc");
  EXPECT_EQ(text->size(), 3u);
}

TEST(ExpectedDeathTest, AccessingTheOtherSideFailsACheck) {
  auto bad = ParseDigit('x');
  EXPECT_DEATH(bad.value(), "holding an error");
  auto good = ParseDigit('1');
  EXPECT_DEATH(good.error(), "holding a value");
}

}  // namespace
}  // namespace base
