/*
 * Runs TranslatePrefs on a testing pref service and checks both what its getters return and what
 * ends up stored. State that the setters would not produce, such as repeated codes, entries that
 * are not text or unreadable times, is put straight into the service. The table cases either
 * overwrite the stored list each round or only read, so none depends on the one before it.
 */
#include "components/translate/core/browser/translate_prefs.h"

#include <string>
#include <vector>

#include "base/time/time.h"
#include "base/values.h"
#include "components/prefs/pref_value_util.h"
#include "components/sync_preferences/test/testing_pref_service_syncable.h"
#include "gtest/gtest.h"

namespace translate {
namespace {

// Builds the stored form of a language list, keeping order and repeats, so that cases can be
// written as plain strings.
base::Value::List List(const std::vector<std::string>& items) {
  base::Value::List list;
  for (const std::string& item : items) {
    list.Append(item);
  }
  return list;
}

class TranslatePrefsTest : public testing::Test {
 protected:
  TranslatePrefsTest() {
    // Runs after both members are constructed. That order works because the TranslatePrefs
    // constructor only keeps the pointer and reads no setting.
    TranslatePrefs::RegisterProfilePrefs(prefs_.registry());
  }

  sync_preferences::TestingPrefServiceSyncable prefs_;
  // Declared after `prefs_` so that it is destroyed first; the service has to outlive it.
  TranslatePrefs translate_prefs_{&prefs_};
};

TEST_F(TranslatePrefsTest, RecentTargetsMostRecentFirstAtMostFive) {
  // The second "de" moves to the front instead of being added, giving de, ja, fr. Then "ko" and
  // "es" fill the list to five, and "it" pushes out "fr", the oldest.
  for (const char* code : {"de", "fr", "ja", "de", "ko", "es", "it"}) {
    translate_prefs_.SetRecentTargetLanguage(code);
  }
  EXPECT_EQ("it", translate_prefs_.GetRecentTargetLanguage());
  EXPECT_EQ((std::vector<std::string>{"it", "es", "ko", "de", "ja"}),
            translate_prefs_.GetRecentTargetLanguages());

  translate_prefs_.ResetRecentTargetLanguage();
  EXPECT_EQ("", translate_prefs_.GetRecentTargetLanguage());
  EXPECT_TRUE(translate_prefs_.GetRecentTargetLanguages().empty());
  // Shows that the stored value was cleared, which an empty list from the getter alone would not
  // prove.
  EXPECT_FALSE(prefs_.HasPrefPath(prefs::kPrefTranslateRecentTargets));
}

// The never-translate languages lose the named language, found by its
// translation code, but never their last language.
TEST_F(TranslatePrefsTest, UnblockingKeepsTheLastLanguage) {
  // The list with "fr" twice gets past the check for fewer than two languages, but removing both
  // would leave none, so it stays whole. The "nb" and "zh" cases match entries spelled differently
  // because both sides are reduced to translate codes.
  const struct {
    std::vector<std::string> blocked;
    const char* language;
    std::vector<std::string> left;
  } kCases[] = {
      {{"fr", "de"}, "fr", {"de"}},
      {{"fr", "de", "ja"}, "de", {"fr", "ja"}},
      {{"fr"}, "fr", {"fr"}},
      {{}, "fr", {}},
      {{"no", "de"}, "nb", {"de"}},
      {{"fr", "de"}, "FR", {"de"}},
      {{"zh-CN", "de"}, "zh", {"de"}},
      {{"fr", "fr"}, "fr", {"fr", "fr"}},
      {{"fr", "de"}, "ja", {"fr", "de"}},
      {{"fr", "de"}, "", {"fr", "de"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.language);
    prefs_.SetList(prefs::kPrefBlockedLanguages, List(c.blocked));
    translate_prefs_.UnblockLanguage(c.language);
    EXPECT_EQ(c.left, translate_prefs_.GetBlockedLanguages());
  }
}

TEST_F(TranslatePrefsTest, UnblockingKeepsEntriesThatAreNotText) {
  base::Value::List blocked = List({"fr", "de"});
  // The number must survive in its place after the languages, although GetBlockedLanguages would
  // skip it.
  blocked.Append(7);
  prefs_.SetList(prefs::kPrefBlockedLanguages, std::move(blocked));
  translate_prefs_.UnblockLanguage("fr");
  const base::Value::List& left = prefs_.GetList(prefs::kPrefBlockedLanguages);
  ASSERT_EQ(2u, left.size());
  EXPECT_EQ("de", left[0].GetString());
  EXPECT_EQ(7, left[1].GetInt());
  // One language and a number: the language is the last one and stays.
  translate_prefs_.UnblockLanguage("de");
  EXPECT_EQ(2u, prefs_.GetList(prefs::kPrefBlockedLanguages).size());
}

TEST_F(TranslatePrefsTest, AlwaysTranslateRemovalByTranslationCode) {
  translate_prefs_.AddLanguagePairToAlwaysTranslateList("fr", "en");
  translate_prefs_.AddLanguagePairToAlwaysTranslateList("no", "en");
  translate_prefs_.AddLanguagePairToAlwaysTranslateList("de", "ja");
  // "nb" must remove the entry stored as "no", while "it" matches nothing and must leave the other
  // pairs alone.
  translate_prefs_.RemoveLanguagePairFromAlwaysTranslateList("nb");
  translate_prefs_.RemoveLanguagePairFromAlwaysTranslateList("it");
  EXPECT_EQ("", translate_prefs_.GetAlwaysTranslateTarget("no"));
  EXPECT_EQ("en", translate_prefs_.GetAlwaysTranslateTarget("fr"));
  EXPECT_EQ("ja", translate_prefs_.GetAlwaysTranslateTarget("de"));
  translate_prefs_.RemoveLanguagePairFromAlwaysTranslateList("FR");
  EXPECT_EQ("", translate_prefs_.GetAlwaysTranslateTarget("fr"));
}

TEST_F(TranslatePrefsTest, NeverPromptSitesRemovedWhole) {
  translate_prefs_.AddSiteToNeverPromptList("a.test");
  translate_prefs_.AddSiteToNeverPromptList("b.test");
  // The empty host is ignored by both adding and removing, so the count below stays at two.
  translate_prefs_.AddSiteToNeverPromptList("");
  translate_prefs_.RemoveSiteFromNeverPromptList("");
  EXPECT_EQ(2u, prefs_.GetDict(prefs::kPrefNeverPromptSitesWithTime).size());
  translate_prefs_.RemoveSiteFromNeverPromptList("a.test");
  EXPECT_FALSE(translate_prefs_.IsSiteOnNeverPromptList("a.test"));
  EXPECT_TRUE(translate_prefs_.IsSiteOnNeverPromptList("b.test"));
}

// Each site keeps the time it was added; a range lists the sites added in
// it, and a time that cannot be read counts as the null time.
TEST_F(TranslatePrefsTest, NeverPromptSitesByTimeRange) {
  const base::Time t1 = base::Time::FromMillisecondsSinceUnixEpoch(1000);
  const base::Time t2 = base::Time::FromMillisecondsSinceUnixEpoch(2000);
  base::Value::Dict sites;
  sites.Set("old.test", prefs_internal::TimeToValue(t1));
  sites.Set("new.test", prefs_internal::TimeToValue(t2));
  sites.Set("bad.test", "not a time");
  prefs_.SetDict(prefs::kPrefNeverPromptSitesWithTime, std::move(sites));
  // The begin is included and the end excluded: from t1 to t2 lists old.test at 1000 ms but not
  // new.test at 2000 ms. The null time lies before t1, so bad.test appears only in ranges that
  // begin at base::Time(). A reversed range lists nothing.
  const struct {
    base::Time begin;
    base::Time end;
    std::vector<std::string> sites;
  } kCases[] = {
      {base::Time(), base::Time::Max(), {"bad.test", "new.test", "old.test"}},
      {t1, t2, {"old.test"}},
      {t2, base::Time::Max(), {"new.test"}},
      {base::Time(), t1, {"bad.test"}},
      {t2, t1, {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.sites,
              translate_prefs_.GetNeverPromptSitesBetween(c.begin, c.end));
  }
  // Being listed depends on the host key alone, so a site with an unreadable time still counts and
  // can be removed.
  EXPECT_TRUE(translate_prefs_.IsSiteOnNeverPromptList("bad.test"));
  translate_prefs_.RemoveSiteFromNeverPromptList("bad.test");
  EXPECT_EQ((std::vector<std::string>{"new.test", "old.test"}),
            translate_prefs_.GetNeverPromptSitesBetween(base::Time(),
                                                        base::Time::Max()));
}

}  // namespace
}  // namespace translate
