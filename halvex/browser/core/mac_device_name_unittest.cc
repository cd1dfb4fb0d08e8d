/*
 * Tests the computer name's fallback and the language override against real preference files in a
 * folder of the test's own. The fixture points the user defaults at that folder and sets a bundle
 * identifier, which names the application's JSON file. Tests write that file directly to set up a
 * state, call the functions, then read the domain back to see what was stored and what was left
 * alone.
 */
#include "halvex/browser/core/mac_device_name.h"

#include <optional>
#include <string>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/path_service.h"
#include "base/test/scoped_path_override.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "mac/host.h"
#include "mac/user_defaults.h"

namespace halvex {
namespace {

TEST(ThisMacNameTest, HostNameOrMac) {
  const struct {
    const char* host;
    const char16_t* expected;
  } kCases[] = {
      {"", u"Mac"},
      {"Studio", u"Studio"},
      {"Anna\xE2\x80\x99s MacBook", u"Anna\u2019s MacBook"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.host);
    mac::ScopedHostNameForTesting host(c.host);
    EXPECT_EQ(c.expected, GetThisMacName());
  }
}

class AppLanguageOverrideTest : public testing::Test {
 protected:
  AppLanguageOverrideTest() {
    mac::SetMainBundleIdentifier("org.example.Browser");
  }

  base::FilePath AppFile() {
    return base::PathService::CheckedGet(mac::DIR_USER_DEFAULTS)
        .Append(mac::MainBundleIdentifier() + ".json");
  }
  // A failed ASSERT here leaves only this helper; the calling test is marked as failed but runs
  // on.
  void WriteAppDomain(const std::string& json) {
    ASSERT_TRUE(base::WriteFile(AppFile(), json));
  }
  std::optional<base::Value::Dict> AppDomain() {
    return mac::UserDefaults::StandardUserDefaults().PersistentDomainForName(
        mac::MainBundleIdentifier());
  }

  // Constructed anew for each test, so each one starts without any stored domain.
  base::ScopedPathOverride folder_{mac::DIR_USER_DEFAULTS};
};

// Later entries are not consulted: "fr" followed by "en" gives no override. A value of the wrong
// type, a first entry that is not a string and an unreadable file all give an empty result as
// well.
TEST_F(AppLanguageOverrideTest, ReadsTheFirstLanguage) {
  const struct {
    const char* domain;
    const char* expected;
  } kCases[] = {
      {R"({"AppleLanguages": ["zh-Hant-TW", "en"]})", "zh-CN"},
      {R"({"AppleLanguages": ["zh-Hans"]})", "zh-CN"},
      {R"({"AppleLanguages": ["en"]})", "en-US"},
      {R"({"AppleLanguages": ["en-GB", "zh-Hans"]})", "en-US"},
      {R"({"AppleLanguages": ["fr", "en"]})", ""},
      {R"({"AppleLanguages": []})", ""},
      {R"({"AppleLanguages": "en"})", ""},
      {R"({"AppleLanguages": [7, "en"]})", ""},
      {R"({"AppleLocale": "en_US"})", ""},
      {"{}", ""},
      {"damaged", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.domain);
    WriteAppDomain(c.domain);
    EXPECT_EQ(c.expected, GetAppLanguageOverride());
  }
}

TEST_F(AppLanguageOverrideTest, NoDomainMeansNoOverride) {
  EXPECT_EQ("", GetAppLanguageOverride());
}

TEST_F(AppLanguageOverrideTest, OnlyTheAppDomainCounts) {
  // The global domain's languages are the system's, not an override.
  ASSERT_TRUE(base::WriteFile(AppFile().DirName().Append("NSGlobalDomain.json"),
                              R"({"AppleLanguages": ["zh-Hans"]})"));
  EXPECT_EQ("", GetAppLanguageOverride());
}

// Writing compares the whole code, unlike reading, which goes by prefix; hence "zh" and "zh-cn"
// are both written as "en".
TEST_F(AppLanguageOverrideTest, WritesOneCode) {
  const struct {
    const char* language;
    const char* written;
    const char* read_back;
  } kCases[] = {
      {"zh-CN", "zh-Hans", "zh-CN"}, {"en-US", "en", "en-US"},
      {"zh-cn", "en", "en-US"},      {"zh", "en", "en-US"},
      {"fr", "en", "en-US"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.language);
    // Two other languages are stored first, so a size of 1 afterwards shows that the list was
    // replaced and not extended. "Other" shows that the rest of the domain survives.
    WriteAppDomain(R"({"AppleLanguages": ["fr", "de"], "Other": true})");
    SetAppLanguageOverride(c.language);
    std::optional<base::Value::Dict> domain = AppDomain();
    ASSERT_TRUE(domain);
    const base::Value::List* languages = domain->FindList("AppleLanguages");
    ASSERT_TRUE(languages);
    ASSERT_EQ(1u, languages->size());
    EXPECT_EQ(c.written, languages->front().GetString());
    EXPECT_EQ(true, domain->FindBool("Other"));
    EXPECT_EQ(c.read_back, GetAppLanguageOverride());
  }
}

TEST_F(AppLanguageOverrideTest, EmptyClearsTheOverride) {
  SetAppLanguageOverride("zh-CN");
  ASSERT_EQ("zh-CN", GetAppLanguageOverride());
  // A second key keeps the domain from becoming empty, so there is still one to inspect after the
  // languages are removed.
  mac::UserDefaults::StandardUserDefaults().SetObjectForKey("Other",
                                                            base::Value(1));
  SetAppLanguageOverride("");
  EXPECT_EQ("", GetAppLanguageOverride());
  std::optional<base::Value::Dict> domain = AppDomain();
  ASSERT_TRUE(domain);
  EXPECT_FALSE(domain->Find("AppleLanguages"));
  EXPECT_EQ(1, domain->FindInt("Other"));

  // Clearing again, or with nothing ever set, is harmless.
  SetAppLanguageOverride("");
  EXPECT_EQ("", GetAppLanguageOverride());
}

TEST_F(AppLanguageOverrideTest, ClearingWithoutDomainWritesNothing) {
  SetAppLanguageOverride("");
  EXPECT_FALSE(base::PathExists(AppFile()));
}

// Setting a language must work even when the stored file cannot be parsed, and the old contents
// must remain in a sibling file with ".bad-" in its name.
TEST_F(AppLanguageOverrideTest, SettingOverADamagedDomainKeepsIt) {
  WriteAppDomain("{damaged");
  SetAppLanguageOverride("zh-CN");
  EXPECT_EQ("zh-CN", GetAppLanguageOverride());
  base::FileEnumerator backups(AppFile().DirName(), false,
                               base::FileEnumerator::FILES,
                               AppFile().BaseName().value() + ".bad-*");
  std::string kept;
  // Next() returns an empty path when nothing matches, so the read fails if no backup was made.
  ASSERT_TRUE(base::ReadFileToString(backups.Next(), &kept));
  EXPECT_EQ("{damaged", kept);
}

}  // namespace
}  // namespace halvex
