/*
 * Checks the restoring window data and the restore counter through their free functions, without a
 * shell window. That state outlives each test, so a test has to put back the data it saved and
 * bring the counter to 0, or the next one starts from leftovers.
 */
#include "halvex/browser/window/shell_session_restore.h"

#include <map>
#include <string>

#include "gtest/gtest.h"

namespace halvex {
namespace {

TEST(ShellSessionRestoreTest, RestoringWindowDataIsSetAndPutBack) {
  EXPECT_EQ("", RestoringWindowKey());
  EXPECT_FALSE(IsRestoringWindowBarHidden());

  RestoringWindowData outer;
  SetRestoringWindowData(
      &outer, {{"halvex.window", "w_1"}, {"halvex.bar_hidden", "1"}});
  EXPECT_EQ("", outer.key);
  EXPECT_FALSE(outer.bar_hidden);
  EXPECT_EQ("w_1", RestoringWindowKey());
  EXPECT_TRUE(IsRestoringWindowBarHidden());

  // A nested restore keeps the outer data for later.
  RestoringWindowData inner;
  SetRestoringWindowData(&inner, {{"halvex.window", "w_2"}});
  EXPECT_EQ("w_1", inner.key);
  EXPECT_TRUE(inner.bar_hidden);
  EXPECT_EQ("w_2", RestoringWindowKey());
  EXPECT_FALSE(IsRestoringWindowBarHidden());

  // Innermost first: |inner| holds w_1 and |outer| the empty start. In the opposite order the test
  // would end with w_1 still in force.
  ResetRestoringWindowData(inner);
  EXPECT_EQ("w_1", RestoringWindowKey());
  EXPECT_TRUE(IsRestoringWindowBarHidden());
  ResetRestoringWindowData(outer);
  EXPECT_EQ("", RestoringWindowKey());
  EXPECT_FALSE(IsRestoringWindowBarHidden());
}

TEST(ShellSessionRestoreTest, OnlyTheExactValueHidesTheBar) {
  // "1 " shows that the value is not trimmed before it is compared.
  for (const char* value : {"", "0", "true", "1 ", "yes"}) {
    SCOPED_TRACE(value);
    RestoringWindowData saved;
    SetRestoringWindowData(&saved, {{"halvex.bar_hidden", value}});
    EXPECT_FALSE(IsRestoringWindowBarHidden());
    // No window key: the empty key.
    EXPECT_EQ("", RestoringWindowKey());
    ResetRestoringWindowData(saved);
  }
}

TEST(ShellSessionRestoreTest, AnOverlongWindowKeyReadsAsNone) {
  // 256 bytes is the longest key accepted; 257 already reads as empty. The last case holds a NUL
  // and a byte that is not UTF-8, and its explicit length of 6 keeps the bytes after the NUL.
  const std::string longest(kMaxShellWindowKeyLength, 'a');
  struct Case {
    std::string value;
    std::string key;
  } cases[] = {
      {longest, longest},
      {longest + "a", ""},
      {std::string(1 << 20, 'w'), ""},
      {std::string("w_\0\xff:1", 6), std::string("w_\0\xff:1", 6)},
  };
  for (const Case& c : cases) {
    RestoringWindowData saved;
    SetRestoringWindowData(&saved, {{kShellWindowSessionKey, c.value},
                                    {kShellBarHiddenSessionKey, "1"}});
    EXPECT_EQ(RestoringWindowKey(), c.key) << c.value.size();
    // The bar state stands on its own.
    EXPECT_TRUE(IsRestoringWindowBarHidden());
    ResetRestoringWindowData(saved);
  }
}

TEST(ShellSessionRestoreTest, OnlyTheLastEndFinishesOverlappingRestores) {
  EXPECT_FALSE(IsShellSessionRestoreRunning());
  BeginShellSessionRestore();
  // The counter is now 2; the first End leaves 1, which still counts as running.
  BeginShellSessionRestore();
  EndShellSessionRestore();
  EXPECT_TRUE(IsShellSessionRestoreRunning());
  EndShellSessionRestore();
  EXPECT_FALSE(IsShellSessionRestoreRunning());
  // An End without a Begin does not make the counter negative.
  EndShellSessionRestore();
  // Had the extra End taken the counter to -1, this Begin would only reach 0 and the next check
  // would fail.
  BeginShellSessionRestore();
  EXPECT_TRUE(IsShellSessionRestoreRunning());
  EndShellSessionRestore();
  EXPECT_FALSE(IsShellSessionRestoreRunning());
}

TEST(ShellSessionRestoreTest, NoShellWindowMeansNoWindowData) {
  // No test provider is set, so the null browser reaches the real lookup.
  EXPECT_TRUE(GetShellWindowSessionData(nullptr).empty());
}

}  // namespace
}  // namespace halvex
