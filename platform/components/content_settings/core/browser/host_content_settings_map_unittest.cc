/*
 * These tests run a HostContentSettingsMap on in-memory preferences and check what it decides,
 * lists, stores and announces. Each test writes rules, grants or defaults through the map, or
 * older data straight into the preferences, then reads the result back through lookups, the rule
 * listing or the raw dictionary. A restart is played by building a second map on the same
 * preferences, so what lives only in the first map is gone while stored rules remain. In the
 * expected strings the number after "=" is the setting: 1 allow, 2 block, 3 ask, 4 session only.
 */
#include "components/content_settings/core/browser/host_content_settings_map.h"

#include <memory>
#include <string>
#include <vector>

#include "components/content_settings/core/browser/content_settings_default_provider.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/sync_preferences/test/testing_pref_service_syncable.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

using content_settings::ProviderType;

// Text that is no pattern, such as "a b", gives an invalid pattern here, which the bad-input test
// relies on.
ContentSettingsPattern P(const char* text) {
  return ContentSettingsPattern::FromString(text);
}

// Keeps one string per notice in the order of arrival, so a test can check the number and sequence
// of changes as well as their content. A rule for a.test reads "a.test,* " followed by the type's
// number.
class RecordingObserver : public content_settings::Observer {
 public:
  void OnContentSettingChanged(const ContentSettingsPattern& primary,
                               const ContentSettingsPattern& secondary,
                               ContentSettingsType type) override {
    changes.push_back(primary.ToString() + "," + secondary.ToString() + " " +
                      std::to_string(static_cast<int>(type)));
  }
  std::vector<std::string> changes;
};

// Gives each test fresh preferences and a map working on them, so no rule leaks from one test into
// the next.
class HostContentSettingsMapTest : public testing::Test {
 protected:
  // Preferences have to be registered before they are read or written, so all three registrations
  // come before the map is built.
  HostContentSettingsMapTest() {
    HostContentSettingsMap::RegisterProfilePrefs(prefs_.registry());
    content_settings::DefaultProvider::RegisterProfilePrefs(prefs_.registry());
    content_settings::CookieSettings::RegisterProfilePrefs(prefs_.registry());
    map_ = std::make_unique<HostContentSettingsMap>(&prefs_);
  }

  // The user rules of `type` as "primary,secondary=setting", map order.
  std::vector<std::string> UserRules(ContentSettingsType type) {
    std::vector<std::string> rules;
    for (const ContentSettingPatternSource& rule :
         map_->GetSettingsForOneType(type)) {
      // Policy rules, one-time grants and the default are listed too. Without this filter the
      // default entry would turn up in the expected lists, and the checks for an empty list could
      // not hold.
      if (rule.source == ProviderType::kPrefProvider) {
        rules.push_back(rule.primary_pattern.ToString() + "," +
                        rule.secondary_pattern.ToString() + "=" +
                        std::to_string(rule.GetContentSetting()));
      }
    }
    return rules;
  }

  // The old map is destroyed before the new one is built; assigning the new one alone would have
  // both alive on the same preferences for a moment. Observers are registered with a map, so a
  // test that still wants notices must add its observer again afterwards.
  void Restart() {
    map_.reset();
    map_ = std::make_unique<HostContentSettingsMap>(&prefs_);
  }

  // Declared before the map because members are destroyed in reverse order: the map keeps a plain
  // pointer to these preferences and must go first.
  sync_preferences::TestingPrefServiceSyncable prefs_;
  std::unique_ptr<HostContentSettingsMap> map_;
};

TEST_F(HostContentSettingsMapTest, PatternRulesDecideByTheNarrowestMatch) {
  const auto camera = ContentSettingsType::MEDIASTREAM_CAMERA;
  map_->SetContentSettingCustomScope(P("[*.]a.test"), P("*"), camera,
                                     CONTENT_SETTING_BLOCK);
  map_->SetContentSettingCustomScope(P("https://x.a.test:443"), P("*"), camera,
                                     CONTENT_SETTING_ALLOW);
  map_->SetContentSettingCustomScope(P("*"), P("https://[*.]b.test"), camera,
                                     CONTENT_SETTING_SESSION_ONLY);
  // The domain rule names neither scheme nor port, so it also covers a.test on port 8443, whatever
  // site is embedded. The rule for b.test has "*" as its primary pattern, which makes its source a
  // custom scope. When nothing matches, the answer is ASK with the user as source.
  struct Case {
    const char* primary;
    const char* secondary;
    ContentSetting expected;
    SettingSource source;
  } cases[] = {
      {"https://x.a.test/", "https://x.a.test/", CONTENT_SETTING_ALLOW,
       SettingSource::kUser},
      {"http://x.a.test/", "http://x.a.test/", CONTENT_SETTING_BLOCK,
       SettingSource::kUser},
      {"https://a.test:8443/", "https://c.test/", CONTENT_SETTING_BLOCK,
       SettingSource::kUser},
      // An embedded site's rule of every page, and otherwise the default.
      {"https://c.test/", "https://w.b.test/", CONTENT_SETTING_SESSION_ONLY,
       SettingSource::kCustomScope},
      {"https://c.test/", "https://c.test/", CONTENT_SETTING_ASK,
       SettingSource::kUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.primary) + " " + c.secondary);
    // Starts at a value that no case expects, so the comparison below also proves that the lookup
    // filled it in.
    SettingSource source = SettingSource::kNone;
    EXPECT_EQ(c.expected,
              map_->GetContentSetting(GURL(c.primary), GURL(c.secondary),
                                      camera, &source));
    EXPECT_EQ(c.source, source);
  }
  // The map lists the narrowest first; value 4 stays 4.
  EXPECT_EQ(
      (std::vector<std::string>{"https://x.a.test:443,*=1", "[*.]a.test,*=2",
                                "*,https://[*.]b.test=4"}),
      UserRules(camera));
  // Setting a pair again replaces its value; the default value removes it.
  map_->SetContentSettingCustomScope(P("[*.]a.test"), P("*"), camera,
                                     CONTENT_SETTING_ASK);
  // Only the pair given is removed: the wider rule for a.test stays, now with value 3.
  map_->SetContentSettingCustomScope(P("https://x.a.test:443"), P("*"), camera,
                                     CONTENT_SETTING_DEFAULT);
  EXPECT_EQ(
      (std::vector<std::string>{"[*.]a.test,*=3", "*,https://[*.]b.test=4"}),
      UserRules(camera));
}

TEST_F(HostContentSettingsMapTest, RulesAndDefaultsSurviveARestart) {
  map_->SetContentSettingDefaultScope(
      GURL("https://a.test/"), GURL("https://a.test/"),
      ContentSettingsType::GEOLOCATION, CONTENT_SETTING_ALLOW);
  map_->SetContentSettingCustomScope(
      P("a.test"), P("*"), ContentSettingsType::SOUND, CONTENT_SETTING_BLOCK);
  // Both defaults set here differ from the registered ones (popups start at block, the USB guard
  // at ask), so a lost preference could not pass unnoticed after the restart.
  map_->SetDefaultContentSetting(ContentSettingsType::POPUPS,
                                 CONTENT_SETTING_ALLOW);
  map_->SetDefaultContentSetting(ContentSettingsType::USB_GUARD,
                                 CONTENT_SETTING_BLOCK);
  Restart();
  // The address was turned into an origin pattern with its port written out, while the pattern
  // "a.test" below stays as it was given.
  EXPECT_EQ(std::vector<std::string>{"https://a.test:443,*=1"},
            UserRules(ContentSettingsType::GEOLOCATION));
  EXPECT_EQ(std::vector<std::string>{"a.test,*=2"},
            UserRules(ContentSettingsType::SOUND));
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            map_->GetDefaultContentSetting(ContentSettingsType::POPUPS));
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map_->GetDefaultContentSetting(ContentSettingsType::USB_GUARD));
  // Going back to the initial default.
  map_->SetDefaultContentSetting(ContentSettingsType::POPUPS,
                                 CONTENT_SETTING_DEFAULT);
  // Block is the value popups are registered with, which applies again once the user's own default
  // is gone.
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map_->GetDefaultContentSetting(ContentSettingsType::POPUPS));
}

// Entries keyed by an origin's address are read as rules for that origin with any embedded site.
// The dictionary holds two usable entries and two unusable ones: one whose value is a string
// instead of a number, and one whose key is no address.
TEST_F(HostContentSettingsMapTest, OlderByOriginEntriesReadAndMoveOnWrite) {
  const auto geolocation = ContentSettingsType::GEOLOCATION;
  base::Value::Dict sites;
  sites.Set("https://a.test/", CONTENT_SETTING_BLOCK);
  sites.Set("http://b.test:8080/", CONTENT_SETTING_ALLOW);
  sites.Set("https://damaged.test/", "allow");
  sites.Set("no address", CONTENT_SETTING_ALLOW);
  base::Value::Dict exceptions;
  exceptions.Set(std::to_string(static_cast<int>(geolocation)),
                 std::move(sites));
  // Written straight to the preference, past the map that already exists, so the map has to take
  // its rules from the stored data.
  prefs_.SetDict(HostContentSettingsMap::kExceptionsPref,
                 std::move(exceptions));
  // The two unusable entries are left out of the list, and they do not keep the others from being
  // read.
  EXPECT_EQ((std::vector<std::string>{"http://b.test:8080,*=1",
                                      "https://a.test:443,*=2"}),
            UserRules(geolocation));
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map_->GetContentSetting(GURL("https://a.test/x"),
                                    GURL("https://a.test/"), geolocation));
  // A write moves the old entries to pattern pairs; what could not be read
  // stays stored as it was.
  map_->SetContentSettingDefaultScope(GURL("https://a.test/"),
                                      GURL("https://a.test/"), geolocation,
                                      CONTENT_SETTING_ALLOW);
  // Looks at the stored dictionary itself, since the map's listing could not show which form of
  // key is in use.
  const base::Value::Dict* stored =
      prefs_.GetDict(HostContentSettingsMap::kExceptionsPref)
          .FindDict(std::to_string(static_cast<int>(geolocation)));
  ASSERT_TRUE(stored);
  EXPECT_EQ(1, stored->FindInt("https://a.test:443,*"));
  // The write named a.test alone, yet the entry for b.test moved to the new form as well and kept
  // its value.
  EXPECT_EQ(1, stored->FindInt("http://b.test:8080,*"));
  EXPECT_FALSE(stored->Find("https://a.test/"));
  EXPECT_EQ("allow", *stored->FindString("https://damaged.test/"));
  EXPECT_TRUE(stored->Find("no address"));
  EXPECT_EQ((std::vector<std::string>{"http://b.test:8080,*=1",
                                      "https://a.test:443,*=1"}),
            UserRules(geolocation));
}

// One rule from each provider, each on a host of its own, so that the listing shows which provider
// an entry came from. The last entry, "*", is the type's default, which is listed although the
// test never set it.
TEST_F(HostContentSettingsMapTest, ListsEveryProviderInOrder) {
  const auto mic = ContentSettingsType::MEDIASTREAM_MIC;
  map_->SetPolicySetting(GURL("https://p.test/"), mic, CONTENT_SETTING_BLOCK);
  map_->SetContentSettingDefaultScope(GURL("https://o.test/"), GURL(), mic,
                                      CONTENT_SETTING_ALLOW,
                                      /*is_one_time=*/true);
  map_->SetContentSettingCustomScope(P("u.test"), P("*"), mic,
                                     CONTENT_SETTING_ALLOW);
  std::vector<std::pair<std::string, ProviderType>> listed;
  for (const ContentSettingPatternSource& rule :
       map_->GetSettingsForOneType(mic)) {
    listed.emplace_back(rule.primary_pattern.ToString(), rule.source);
  }
  EXPECT_EQ(
      (std::vector<std::pair<std::string, ProviderType>>{
          {"https://p.test:443", ProviderType::kPolicyProvider},
          {"https://o.test:443", ProviderType::kOneTimePermissionProvider},
          {"u.test", ProviderType::kPrefProvider},
          {"*", ProviderType::kDefaultProvider}}),
      listed);
}

// Five accepted changes give five notices in the order of the calls. The default is announced as
// "*,*", and the one-time grant for b.test appears twice, once when given and once when revoked.
TEST_F(HostContentSettingsMapTest,
       ObserversHearEveryChangeAndBadInputIsIgnored) {
  RecordingObserver observer;
  map_->AddObserver(&observer);
  const auto camera = ContentSettingsType::MEDIASTREAM_CAMERA;
  map_->SetContentSettingCustomScope(P("a.test"), P("*"), camera,
                                     CONTENT_SETTING_ALLOW);
  map_->SetDefaultContentSetting(camera, CONTENT_SETTING_BLOCK);
  map_->SetContentSettingDefaultScope(GURL("https://b.test/"), GURL(), camera,
                                      CONTENT_SETTING_ALLOW, true);
  map_->RevokeOneTimeGrant(GURL("https://b.test/"), camera);
  map_->SetPolicySetting(GURL("https://c.test/"), camera,
                         CONTENT_SETTING_BLOCK);
  // Refused: an invalid pattern, a value that is no setting, a type
  // without a default.
  map_->SetContentSettingCustomScope(P("a b"), P("*"), camera,
                                     CONTENT_SETTING_ALLOW);
  map_->SetContentSettingCustomScope(P("a.test"), P("*"), camera,
                                     static_cast<ContentSetting>(9));
  map_->SetDefaultContentSetting(ContentSettingsType::IMAGES,
                                 CONTENT_SETTING_BLOCK);
  // The observer leaves only after the refused calls, so a notice from one of them would show up
  // as an extra entry.
  map_->RemoveObserver(&observer);
  map_->SetContentSettingCustomScope(P("a.test"), P("*"), camera,
                                     CONTENT_SETTING_BLOCK);
  const std::string type = " " + std::to_string(static_cast<int>(camera));
  EXPECT_EQ((std::vector<std::string>{
                "a.test,*" + type, "*,*" + type, "https://b.test:443,*" + type,
                "https://b.test:443,*" + type, "https://c.test:443,*" + type}),
            observer.changes);
  // The last block came after the observer was removed: it is missing from the notices but did
  // take effect, turning 1 into 2.
  EXPECT_EQ(std::vector<std::string>{"a.test,*=2"}, UserRules(camera));
}

// Access is decided by the preference unless a rule for the site says otherwise. With the
// preference at 1 a page without a rule is refused, and with 0 it is allowed.
TEST_F(HostContentSettingsMapTest, ThirdPartyCookieRulesNameTheSite) {
  content_settings::CookieSettings cookies(map_.get(), &prefs_);
  prefs_.SetInteger(content_settings::CookieSettings::kCookieControlsModePref,
                    1);
  const GURL page("https://www.example.com/page");
  EXPECT_FALSE(cookies.IsThirdPartyAccessAllowed(page));
  cookies.SetThirdPartyCookieSetting(page, CONTENT_SETTING_ALLOW);
  EXPECT_EQ(std::vector<std::string>{"*,https://[*.]example.com=1"},
            UserRules(ContentSettingsType::COOKIES));
  EXPECT_TRUE(cookies.IsThirdPartyAccessAllowed(page));
  EXPECT_TRUE(
      cookies.IsThirdPartyAccessAllowed(GURL("https://shop.example.com/")));
  EXPECT_FALSE(cookies.IsThirdPartyAccessAllowed(GURL("https://other.com/")));
  // A block holds even while the profile allows third-party cookies.
  prefs_.SetInteger(content_settings::CookieSettings::kCookieControlsModePref,
                    0);
  cookies.SetThirdPartyCookieSetting(page, CONTENT_SETTING_BLOCK);
  EXPECT_FALSE(cookies.IsThirdPartyAccessAllowed(page));
  EXPECT_TRUE(cookies.IsThirdPartyAccessAllowed(GURL("https://other.com/")));
  // Removing the setting must find the same widened pair that was written for this page, or the
  // rule would stay behind.
  cookies.SetThirdPartyCookieSetting(page, CONTENT_SETTING_DEFAULT);
  EXPECT_TRUE(UserRules(ContentSettingsType::COOKIES).empty());
  // An address without a host names no site and writes nothing.
  cookies.SetThirdPartyCookieSetting(GURL("about:blank"),
                                     CONTENT_SETTING_ALLOW);
  EXPECT_TRUE(UserRules(ContentSettingsType::COOKIES).empty());
}

// Client hints are kept as a value per origin, listed with it, removed by
// a none value, and survive a restart; other types take no value.
TEST_F(HostContentSettingsMapTest, WebsiteSettingsHoldValuesPerOrigin) {
  RecordingObserver observer;
  map_->AddObserver(&observer);
  // The list mixes a number and a string, so the comparison after the restart also checks that
  // nested values keep their types.
  base::Value::Dict hints;
  base::Value::List list;
  list.Append(13);
  list.Append("x");
  hints.Set("client_hints", std::move(list));
  const GURL url("https://dev.test:8443/page");
  // A base::Value dictionary cannot be copied implicitly. Passing a clone keeps the original for
  // the later comparison.
  map_->SetWebsiteSettingDefaultScope(
      url, url, ContentSettingsType::CLIENT_HINTS, base::Value(hints.Clone()));
  // Neither of these two calls stores anything: the first has no valid address, the second names a
  // type that takes a content setting.
  map_->SetWebsiteSettingDefaultScope(GURL("not a url"), GURL(),
                                      ContentSettingsType::CLIENT_HINTS,
                                      base::Value(hints.Clone()));
  map_->SetWebsiteSettingDefaultScope(url, url, ContentSettingsType::COOKIES,
                                      base::Value(hints.Clone()));
  Restart();
  map_->AddObserver(&observer);
  ContentSettingsForOneType stored =
      map_->GetSettingsForOneType(ContentSettingsType::CLIENT_HINTS);
  // A single entry also means that this type lists no default, unlike the microphone type above.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0].primary_pattern.Matches(url));
  // The port belongs to the origin: the value was stored for 8443, and an address without a port
  // means 443 for https.
  EXPECT_FALSE(stored[0].primary_pattern.Matches(GURL("https://dev.test/")));
  ASSERT_TRUE(stored[0].setting_value.is_dict());
  EXPECT_EQ(stored[0].setting_value.GetDict(), hints);
  EXPECT_TRUE(UserRules(ContentSettingsType::COOKIES).empty());

  map_->SetWebsiteSettingDefaultScope(
      url, url, ContentSettingsType::CLIENT_HINTS, base::Value());
  EXPECT_TRUE(
      map_->GetSettingsForOneType(ContentSettingsType::CLIENT_HINTS).empty());
  // One notice for storing the value and one for removing it. The two refused calls and the
  // restart add none.
  EXPECT_EQ(observer.changes.size(), 2u);
  map_->RemoveObserver(&observer);
}

}  // namespace
