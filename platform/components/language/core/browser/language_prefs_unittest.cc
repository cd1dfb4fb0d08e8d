/*
 * Checks what LanguagePrefs writes to both language preferences and how it parses a stored string,
 * using a test preference service.
 */
#include "components/language/core/browser/language_prefs.h"

#include <string>
#include <vector>

#include "components/language/core/browser/language_model.h"
#include "components/sync_preferences/test/testing_pref_service_syncable.h"
#include "gtest/gtest.h"

namespace language {
namespace {

class LanguagePrefsTest : public testing::Test {
 protected:
  LanguagePrefsTest() {
    // The setter writes this preference too, so it needs registering. Its default matches no
    // expected value below, so an unwritten preference cannot pass for a stored one.
    prefs_.registry()->RegisterStringPref(prefs::kAcceptLanguages, "en-US");
    LanguagePrefs::RegisterProfilePrefs(prefs_.registry());
  }

  // Declared before language_prefs_, which keeps a pointer to it: it is built first and destroyed
  // last.
  sync_preferences::TestingPrefServiceSyncable prefs_;
  LanguagePrefs language_prefs_{&prefs_};
};

// The selected languages are stored in order, each once, and the accepted
// languages follow them at once.
TEST_F(LanguagePrefsTest, SelectedLanguagesDeriveTheAcceptedOnes) {
  // The cases share one store, so each also shows that a new list replaces the previous one. In
  // the third, "en,fr" is dropped whole rather than split in two.
  const struct {
    std::vector<std::string> given;
    const char* stored;
  } kCases[] = {
      {{"fr", "de"}, "fr,de"},
      {{"de", "fr", "de"}, "de,fr"},
      {{"zh-CN", "", "en,fr", "ja"}, "zh-CN,ja"},
      {{}, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    language_prefs_.SetUserSelectedLanguagesList(c.given);
    EXPECT_EQ(c.stored, prefs_.GetString(prefs::kSelectedLanguages));
    EXPECT_EQ(c.stored, prefs_.GetString(prefs::kAcceptLanguages));
  }
}

TEST_F(LanguagePrefsTest, ReadsTheStoredListTrimmed) {
  // Splitting and trimming gives "fr", "", "de" and ""; the two empty pieces are dropped.
  prefs_.SetString(prefs::kSelectedLanguages, " fr, ,de ,");
  EXPECT_EQ((std::vector<std::string>{"fr", "de"}),
            language_prefs_.GetUserSelectedLanguagesList());
  // A value of another type reads as none.
  prefs_.SetUserPref(prefs::kSelectedLanguages, base::Value(3));
  EXPECT_TRUE(language_prefs_.GetUserSelectedLanguagesList().empty());
}

}  // namespace
}  // namespace language
