/*
 * Checks the choice of locale, placeholder replacement, plurals and built-in texts. The locale
 * cases come from a table, and each runs inside an object that swaps the three environment
 * variables and puts them back, so neither the machine's own locale nor an earlier case affects
 * the result. The texts registered here stay in the process-wide table, so their ids must not
 * clash with others registered in the same process.
 */
#include "ui/base/l10n/l10n_util.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace l10n_util {
namespace {

// Sets the three locale variables for one test and restores them after.
class ScopedLocaleEnvironment {
 public:
  // A null argument unsets its variable while "" sets it to an empty value; the table uses both,
  // since an empty LC_ALL must be skipped like an absent one.
  ScopedLocaleEnvironment(const char* lc_all,
                          const char* lc_messages,
                          const char* lang) {
    const char* values[] = {lc_all, lc_messages, lang};
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      // Copied before Set runs, because changing the environment may invalidate the pointer from
      // getenv. nullopt records that the variable was not set, so that the destructor unsets it
      // again instead of leaving it empty.
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
      Set(kNames[i], values[i]);
    }
  }
  ~ScopedLocaleEnvironment() {
    for (int i = 0; i < 3; ++i) {
      Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
  }

 private:
  static void Set(const char* name, const char* value) {
    if (value) {
      // The 1 makes setenv overwrite a value that is already there.
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST(L10nUtilTest, ApplicationLocaleTable) {
  const struct {
    const char* name;
    const char* requested;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* expected;
  } kCases[] = {
      {"switch wins", "zh-CN", "en_US.UTF-8", nullptr, nullptr, "zh-CN"},
      {"switch in posix form", "zh_CN", nullptr, nullptr, nullptr, "zh-CN"},
      {"LANG", "", nullptr, nullptr, "zh_CN.UTF-8", "zh-CN"},
      {"LC_MESSAGES before LANG", "", nullptr, "zh_CN.UTF-8", "en_US.UTF-8",
       "zh-CN"},
      {"LC_ALL first", "", "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8",
       "en-GB"},
      {"empty LC_ALL skipped", "", "", nullptr, "zh_CN.UTF-8", "zh-CN"},
      {"modifier dropped", "", nullptr, nullptr, "de_DE.UTF-8@euro", "de-DE"},
      {"traditional chinese", "", nullptr, nullptr, "zh_TW.UTF-8", "zh-TW"},
      {"bare language", "", nullptr, nullptr, "zh", "zh"},
      {"C locale", "", "C", nullptr, "zh_CN.UTF-8", "en-US"},
      {"POSIX", "", nullptr, nullptr, "POSIX", "en-US"},
      {"C.UTF-8", "", nullptr, nullptr, "C.UTF-8", "en-US"},
      {"nothing set", "", nullptr, nullptr, nullptr, "en-US"},
      {"malformed", "", nullptr, nullptr, "12_34", "en-US"},
      {"malformed switch", "-", nullptr, nullptr, nullptr, "en-US"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Lives for one turn of the loop, so the old values are back before the next case saves and
    // sets its own.
    ScopedLocaleEnvironment environment(c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(c.expected, GetApplicationLocale(c.requested));
  }
}

// In the second case "$1" puts out "$2" and reading goes on in the format, so only the format's
// own "$2" becomes "x".
TEST(L10nUtilTest, PlaceholdersAreReplacedInOnePass) {
  struct Case {
    std::u16string format;
    std::vector<std::u16string> replacements;
    std::u16string out;
  } cases[] = {
      {u"Open $1?", {u"Chat"}, u"Open Chat?"},
      // Page text that looks like a placeholder stays as it is.
      {u"$1 and $2", {u"$2", u"x"}, u"$2 and x"},
      {u"100$$", {}, u"100$"},
      {u"$3 missing", {u"a"}, u" missing"},
      {u"trailing $", {}, u"trailing $"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(ReplaceStringPlaceholders(test.format, test.replacements),
              test.out);
  }
}

TEST(L10nUtilTest, PluralsAndDefaults) {
  static constexpr DefaultString kStrings[] = {
      {990001, u"# page|# pages"},
      {990002, u"Plain"},
  };
  AddDefaultStrings(kStrings);
  EXPECT_EQ(GetPluralStringFUTF16(990001, 1), u"1 page");
  EXPECT_EQ(GetPluralStringFUTF16(990001, 3), u"3 pages");
  EXPECT_EQ(GetPluralStringFUTF16(990002, 3), u"Plain");
  EXPECT_EQ(GetStringUTF16(990003), u"");
}

}  // namespace
}  // namespace l10n_util
