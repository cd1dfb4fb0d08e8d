/*
 * Tests how SitesPageHandler gathers a profile's content settings, zoom levels, stored data and
 * search engines into snapshots, and what the page's actions write back. The fixture joins a
 * handler to a recording page through real mojo pipes: actions go out on remote_, and pushed
 * snapshots land in page_. Calls through the pipe are asynchronous, so a test runs the task
 * environment until idle, or waits on a future, before it checks a result. FakeSitesData holds
 * data builds and removals until FinishBuild or FinishRemovals is called, which lets a test choose
 * when, and in which order, they end. Some tests call handler_ directly to get a result without
 * the pipe.
 */
#include "halvex/browser/ui/webui/sites/sites_page_handler.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/test_future.h"
#include "chrome/browser/content_settings/cookie_settings_factory.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/history/core/browser/history_service.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "components/zoom/zoom_controller.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/test/test_page_driver.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/sites/test/fake_sites_data.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "url/gurl.h"

namespace halvex {
namespace {

namespace mojom = sites::mojom;
using mojom::PermissionSetting;
using mojom::PermissionType;

// Turns the short pattern texts of the tests into patterns: "*" matches every host, "[*.]a.test"
// also covers the subdomains of a.test, and "a.test" covers that host with any scheme and port.
ContentSettingsPattern P(const char* text) {
  return ContentSettingsPattern::FromString(text);
}

// The page's end of the pipe. It counts the pushes and keeps only the newest snapshot, so a test
// sets pushes to 0 before the step it measures. last stays null until the first push arrives.
class RecordingSitesPage : public mojom::Page {
 public:
  void OnChanged(mojom::SnapshotPtr snapshot) override {
    ++pushes;
    last = std::move(snapshot);
  }
  int pushes = 0;
  mojom::SnapshotPtr last;
};

// A site as "site: type=setting ... zoom=Z bytes=B search=S/A".
std::string Listed(const mojom::Site& site) {
  // The numbers printed are those of the page's own enums, where ask is 1, allow 2 and block 3.
  // Rules() prints ContentSetting values instead, where allow is 1, block 2 and ask 3, so the two
  // kinds of expected strings can't be compared with each other.
  std::string text = site.site + ":";
  for (const mojom::PermissionPtr& permission : site.permissions) {
    text += " " + std::to_string(static_cast<int>(permission->type)) + "=" +
            std::to_string(static_cast<int>(permission->setting));
  }
  // A zero zoom or size prints nothing, so a site without them is shown by the part being absent
  // from its text.
  if (site.zoom) {
    text += " zoom=" + std::to_string(site.zoom);
  }
  if (site.data_bytes) {
    text += " bytes=" + std::to_string(static_cast<int64_t>(site.data_bytes));
  }
  // Tells three states apart: no engine prints nothing, an active one " search" and an inactive
  // one " search-off".
  if (site.has_site_search) {
    text += site.site_search_active ? " search" : " search-off";
  }
  return text;
}

// Keeps the order of the snapshot, so comparing the result with a vector checks the sorting of the
// sites as well as their content.
std::vector<std::string> Listed(const mojom::Snapshot& snapshot) {
  std::vector<std::string> sites;
  for (const mojom::SitePtr& site : snapshot.sites) {
    sites.push_back(Listed(*site));
  }
  return sites;
}

// Sets up the process-wide state the handler reads and takes it down again in reverse dependency
// order. The constructor makes no handler: a test calls MakeHandler() itself, before or after it
// writes rules, depending on whether it wants changes seen by a live handler.
class SitesPageHandlerTest : public ShellTabTest {
 protected:
  SitesPageHandlerTest() {
    CHECK(temp_.CreateUniqueTempDir());
    // The browser process object must exist before the local state is handed to it, and the
    // preferences are registered before anything can read them through it.
    TestingBrowserProcess::CreateInstance();
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    // The global gets a plain pointer while library_ keeps the ownership, which is why the
    // destructor clears the global before it frees the model.
    LibraryModel::SetForTesting(library_.get());
    task_environment_.RunUntilIdle();
    map_ = HostContentSettingsMapFactory::GetForProfile(&profile_);
    zoom_ = content::HostZoomMap::GetDefaultForBrowserContext(&profile_);
    // Dismissals are kept by profile path outside the handler, so they would outlive a test. They
    // are cleared here and again in the destructor so that no test starts with those of another.
    DismissedSuggestionsOf(profile_.GetPath()).clear();
  }
  ~SitesPageHandlerTest() override {
    // The handler goes first, while the profile, the library and the browser process it may use
    // are still there. The loop then runs what it left queued before those are taken down.
    handler_.reset();
    task_environment_.RunUntilIdle();
    DismissedSuggestionsOf(profile_.GetPath()).clear();
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    // local_state_ is a member and dies only after this body, but the process object must drop its
    // pointer before it is deleted.
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  // Connects a new handler over fresh pipes and lets its first tasks run. It can be called again
  // in one test: the old handler is replaced, and nothing sent to it before carries over to the
  // new one.
  void MakeHandler() {
    // Both ends must be unbound first, since binding a receiver or remote that is still bound is a
    // fatal error in mojo.
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<SitesPageHandler>(
        &profile_, data_.Builder(), remote_.BindNewPipeAndPassReceiver(),
        page_receiver_.BindNewPipeAndPassRemote());
    task_environment_.RunUntilIdle();
  }

  // GetSnapshot through the pipe, the data build answered at once.
  mojom::SnapshotPtr Snapshot() {
    base::test::TestFuture<mojom::SnapshotPtr> future;
    remote_->GetSnapshot(future.GetCallback());
    task_environment_.RunUntilIdle();
    // A loop, not a single call, because any build still waiting from an earlier step has to be
    // answered too. Running the tasks after each one lets the handler go on to its history step
    // and reply before the future is read.
    while (!data_.pending_builds.empty()) {
      data_.FinishBuild();
      task_environment_.RunUntilIdle();
    }
    return future.Take();
  }

  // The user rules of `type` as "primary,secondary=value".
  std::vector<std::string> Rules(ContentSettingsType type) {
    std::vector<std::string> rules;
    for (const ContentSettingPatternSource& rule :
         map_->GetSettingsForOneType(type)) {
      // The map also returns default and policy rules. Keeping to the preference provider leaves
      // just the rules that Rule() and the handler's actions write, so an empty result means no
      // user rule is left.
      if (rule.source == content_settings::ProviderType::kPrefProvider) {
        rules.push_back(rule.primary_pattern.ToString() + "," +
                        rule.secondary_pattern.ToString() + "=" +
                        std::to_string(rule.GetContentSetting()));
      }
    }
    return rules;
  }

  void Rule(const char* primary,
            const char* secondary,
            ContentSettingsType type,
            ContentSetting value) {
    // Writes straight into the map, past the handler, as a change made elsewhere in the browser
    // would. The pattern is stored as given, which lets a test set up ports, schemes and wildcards
    // that SetPermission does not produce.
    map_->SetContentSettingCustomScope(P(primary), P(secondary), type, value);
  }

  // Adds an engine whose site is decided by the host of url; the keyword doubles as the short
  // name. The returned pointer belongs to the service, so it must not be deleted.
  TemplateURL* AddEngine(const char16_t* keyword,
                         const std::string& url,
                         TemplateURLData::ActiveStatus active) {
    TemplateURLService* service =
        TemplateURLServiceFactory::GetForProfile(&profile_);
    // The service has to be loaded before an engine is added to it.
    service->Load();
    TemplateURLData data;
    data.SetKeyword(keyword);
    data.SetShortName(keyword);
    data.SetURL(url);
    data.is_active = active;
    return service->Add(std::make_unique<TemplateURL>(data));
  }

  // Revokes through the pipe and returns the undo token. Waiting for the token also means the
  // rules are already gone on return, so a caller may check Rules() with no further run of the
  // loop.
  std::string Revoke(std::vector<std::pair<std::string, PermissionType>> refs) {
    std::vector<mojom::PermissionRefPtr> items;
    for (auto& [site, type] : refs) {
      auto ref = mojom::PermissionRef::New();
      ref->site = site;
      ref->type = type;
      items.push_back(std::move(ref));
    }
    base::test::TestFuture<std::string> token;
    remote_->RevokePermissions(std::move(items), token.GetCallback());
    return token.Take();
  }
  std::string Dismiss(const std::string& id) {
    base::test::TestFuture<std::string> token;
    remote_->DismissSuggestion(id, token.GetCallback());
    return token.Take();
  }
  // UndoRevoke has no reply to wait for, so the loop is run until idle to be sure the call has
  // reached the handler.
  void Undo(const std::string& token) {
    remote_->UndoRevoke(token);
    task_environment_.RunUntilIdle();
  }

  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  // Owned by the profile's services, as zoom_ is by the profile; both are only borrowed here.
  HostContentSettingsMap* map_ = nullptr;
  content::HostZoomMap* zoom_ = nullptr;
  FakeSitesData data_;
  RecordingSitesPage page_;
  // Declared after page_ because it points to it: members are destroyed in reverse order, so the
  // receiver is gone before the page it calls. handler_ comes last for the same reason, as it
  // works with data_ through its builder.
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<SitesPageHandler> handler_;
};

// Values the page has no word for must fall back to kDefault and not to a permission. So 5, -1 and
// 99 read as default, while 4, allow for the session, reads as a plain allow.
TEST(SitesReadMappingTest, PlatformValuesReadAsThePageSettings) {
  const struct {
    int value;
    PermissionSetting expected;
  } kCases[] = {
      {0, PermissionSetting::kDefault},  {1, PermissionSetting::kAllow},
      {2, PermissionSetting::kBlock},    {3, PermissionSetting::kAsk},
      {4, PermissionSetting::kAllow},    {5, PermissionSetting::kDefault},
      {-1, PermissionSetting::kDefault}, {99, PermissionSetting::kDefault},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, ReadPermissionSetting(c.value)) << c.value;
  }
}

// What the snapshot lists for the rules, cookies, zooms, stored data and
// search engines of the profile.
TEST_F(SitesPageHandlerTest, SnapshotListsEverySiteOnce) {
  using T = ContentSettingsType;
  // One host under two pattern forms; a rule of every host lists nothing.
  Rule("https://a.test:443", "*", T::NOTIFICATIONS, CONTENT_SETTING_ALLOW);
  Rule("[*.]a.test", "*", T::MEDIASTREAM_CAMERA, CONTENT_SETTING_BLOCK);
  Rule("*", "*", T::MEDIASTREAM_CAMERA, CONTENT_SETTING_ALLOW);
  Rule("https://*", "*", T::GEOLOCATION, CONTENT_SETTING_ALLOW);
  // Value 4 reads as allow; a type twice for one host stays twice.
  Rule("b.test", "*", T::SOUND, CONTENT_SETTING_SESSION_ONLY);
  Rule("http://b.test", "*", T::SOUND, CONTENT_SETTING_ASK);
  Rule("b.test", "*", T::USB_GUARD, CONTENT_SETTING_BLOCK);
  Rule("b.test", "*", T::AUTOMATIC_FULLSCREEN, CONTENT_SETTING_ALLOW);
  // Cookies: only wildcard-primary rules list, under their secondary host.
  Rule("c.test", "*", T::COOKIES, CONTENT_SETTING_BLOCK);
  Rule("*", "[*.]d.test", T::COOKIES, CONTENT_SETTING_ALLOW);
  Rule("*", "e.test", T::COOKIES, CONTENT_SETTING_BLOCK);
  // An administrator's rule lists nothing.
  map_->SetPolicySetting(GURL("https://policy.test/"), T::POPUPS,
                         CONTENT_SETTING_BLOCK);
  zoom_->SetZoomLevelForHost("zoom.test",
                             content::HostZoomMap::ZoomFactorToZoomLevel(1.5));
  // A level bound to one scheme and a temporary level of one tab are not levels of a host, so
  // neither scheme.test nor temp.test is in the expected list.
  zoom_->SetZoomLevelForHostAndScheme("https", "scheme.test", 1);
  zoom_->SetTemporaryZoomLevel(1, "temp.test", 1);
  // Sizes of one host add up: 1000 and 24 make the 1024 bytes of data.test. The entry with an
  // empty host belongs to no site and is left out, while the 7 bytes of a.test join the
  // permissions it already has.
  data_.entries = {{"o:https://data.test", "data.test", 1000},
                   {"h:data.test", "data.test", 24},
                   {"o:opaque", "", 5},
                   {"o:https://a.test", "a.test", 7}};
  // An engine with unspecified activity lists as active, one with kFalse as off. The one below
  // shares zoom.test with a zoom level, to show that both end up on a single line.
  AddEngine(u"www", "https://www.search.test/?q={searchTerms}",
            TemplateURLData::ActiveStatus::kUnspecified);
  AddEngine(u"off", "https://zoom.test/?q={searchTerms}",
            TemplateURLData::ActiveStatus::kFalse);
  Rule("www.search.test", "*", T::POPUPS, CONTENT_SETTING_ALLOW);
  Rule("search.test", "*", T::POPUPS, CONTENT_SETTING_ALLOW);
  MakeHandler();

  const mojom::SnapshotPtr snapshot = Snapshot();
  // Sites come sorted by name and each name once. c.test is missing because its cookie rule names
  // it as the primary pattern, and policy.test because its rule is not the user's.
  EXPECT_EQ((std::vector<std::string>{
                "a.test: 0=2 1=3 bytes=7",
                "b.test: 7=1 7=2 8=2 10=3",
                "d.test: 9=2",
                "data.test: bytes=1024",
                "e.test: 9=3",
                "search.test: 4=2",
                "www.search.test: 4=2 search",
                "zoom.test: zoom=150 search-off",
            }),
            Listed(*snapshot));
  // One default for each of the 13 permission types. Cookies print as 9 on a site's line but come
  // last here, so the USB type, printed as 10, stands at index 9.
  ASSERT_EQ(13u, snapshot->defaults.size());
  EXPECT_EQ(PermissionType::kCookies, snapshot->defaults.back()->type);
  EXPECT_EQ(PermissionType::kUsbDevices, snapshot->defaults[9]->type);
  // Index 4 is popups and index 7 sound, which are blocked and allowed in a fresh profile.
  EXPECT_EQ(PermissionSetting::kBlock, snapshot->defaults[4]->setting);
  EXPECT_EQ(PermissionSetting::kAllow, snapshot->defaults[7]->setting);
  EXPECT_EQ(PermissionSetting::kAllow, snapshot->defaults.back()->setting);
  EXPECT_EQ(100, snapshot->default_zoom);
  EXPECT_TRUE(snapshot->auto_revoke);
  // The profile is identified by the last part of its path, not by the whole path.
  EXPECT_EQ(profile_.GetPath().BaseName().AsUTF8Unsafe(),
            snapshot->profile->key);
}

TEST_F(SitesPageHandlerTest, CookieDefaultAndZoomRounding) {
  MakeHandler();
  PrefService* prefs = profile_.GetPrefs();
  const struct {
    int mode;
    PermissionSetting expected;
  } kModes[] = {{0, PermissionSetting::kAllow},
                {1, PermissionSetting::kBlock},
                {2, PermissionSetting::kAllow}};
  for (const auto& c : kModes) {
    prefs->SetInteger(content_settings::CookieSettings::kCookieControlsModePref,
                      c.mode);
    // BuildSnapshot is called directly: it returns at once from the current state, with no data
    // build and no loop to run between the modes. Cookies are the last default, hence back().
    EXPECT_EQ(c.expected, handler_->BuildSnapshot()->defaults.back()->setting)
        << c.mode;
  }
  // 1.125 exactly is 112.5%, which rounds away from zero.
  zoom_->SetZoomLevelForHost(
      "half.test", content::HostZoomMap::ZoomFactorToZoomLevel(1.125));
  // Zoom levels are logarithms of the factor, so 0.9 may come back a hair below itself. The
  // percentage has to be rounded, as cutting it off could give 89.
  zoom_->SetDefaultZoomLevel(content::HostZoomMap::ZoomFactorToZoomLevel(0.9));
  const mojom::SnapshotPtr snapshot = handler_->BuildSnapshot();
  EXPECT_EQ(std::vector<std::string>{"half.test: zoom=113"}, Listed(*snapshot));
  EXPECT_EQ(90, snapshot->default_zoom);
}

// Each action and what it leaves in the rules, preferences, zoom map and
// search engines.
TEST_F(SitesPageHandlerTest, ActionsWriteTheirRules) {
  using T = ContentSettingsType;
  MakeHandler();
  Rule("https://a.test:443", "*", T::GEOLOCATION, CONTENT_SETTING_BLOCK);
  Rule("http://a.test:8080", "*", T::GEOLOCATION, CONTENT_SETTING_ASK);
  Rule("[*.]a.test", "*", T::MEDIASTREAM_CAMERA, CONTENT_SETTING_BLOCK);
  Rule("https://a.test:443", "*", T::MEDIASTREAM_CAMERA, CONTENT_SETTING_ALLOW);
  Rule("b.test", "*", T::MEDIASTREAM_CAMERA, CONTENT_SETTING_ALLOW);

  // One allow must replace both location rules, which differ in scheme and port, with a single
  // rule for the bare host. Any rule left behind could still win over the new one for its own
  // origin.
  remote_->SetPermission("a.test", PermissionType::kLocation,
                         PermissionSetting::kAllow);
  // The default removes every camera rule of a.test, the one with the subdomain wildcard included,
  // but must not touch b.test.
  remote_->SetPermission("a.test", PermissionType::kCamera,
                         PermissionSetting::kDefault);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"a.test,*=1"}, Rules(T::GEOLOCATION));
  EXPECT_EQ(std::vector<std::string>{"b.test,*=1"},
            Rules(T::MEDIASTREAM_CAMERA));

  // Cross-site cookies through the cookie settings; ask removes them.
  remote_->SetPermission("shop.test", PermissionType::kCookies,
                         PermissionSetting::kBlock);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<std::string>{"*,https://[*.]shop.test=2"},
            Rules(T::COOKIES));
  // 9 is the page's number for cookies, as in the listings above. Reading the setting back checks
  // that the rule's secondary pattern is found again by its plain host.
  EXPECT_EQ(PermissionSetting::kBlock,
            handler_->CurrentSetting("shop.test", 9));
  remote_->SetPermission("shop.test", PermissionType::kCookies,
                         PermissionSetting::kAsk);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(Rules(T::COOKIES).empty());

  // Defaults.
  PrefService* prefs = profile_.GetPrefs();
  const char* mode = content_settings::CookieSettings::kCookieControlsModePref;
  remote_->SetDefaultPermission(PermissionType::kCookies,
                                PermissionSetting::kBlock);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, prefs->GetInteger(mode));
  // The default of a default means nothing, so the call is ignored. Checking that the mode is
  // still 1 before the next call matters, because that call sets it to 0 and would hide a wrong
  // write.
  remote_->SetDefaultPermission(PermissionType::kCookies,
                                PermissionSetting::kDefault);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, prefs->GetInteger(mode));
  // Cookies know only blocked or not blocked here, so ask turns the blocking off and the mode goes
  // from 1 to 0.
  remote_->SetDefaultPermission(PermissionType::kCookies,
                                PermissionSetting::kAsk);
  remote_->SetDefaultPermission(PermissionType::kPopups,
                                PermissionSetting::kAllow);
  // Ignored in the same way: sound keeps the allow it started with.
  remote_->SetDefaultPermission(PermissionType::kSound,
                                PermissionSetting::kDefault);
  remote_->SetAutoRevoke(false);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, prefs->GetInteger(mode));
  EXPECT_EQ(CONTENT_SETTING_ALLOW, map_->GetDefaultContentSetting(T::POPUPS));
  EXPECT_EQ(CONTENT_SETTING_ALLOW, map_->GetDefaultContentSetting(T::SOUND));
  EXPECT_FALSE(
      prefs->GetBoolean(prefs::kUnusedSitePermissionsRevocationEnabled));

  // Zoom: 25 to 500 percent; anything else removes the site's level.
  const struct {
    int32_t percent;
    bool kept;
  } kZooms[] = {{INT_MIN, false}, {24, false},      {25, true},  {500, true},
                {501, false},     {INT_MAX, false}, {100, false}};
  // 24 and 501 lie just outside the range and 25 and 500 on its edges. 100 is within the range but
  // leaves no level of its own, as it equals the profile's default zoom.
  for (const auto& c : kZooms) {
    SCOPED_TRACE(c.percent);
    // Gives the site a level before each case. Without it, a refused percentage that left
    // everything alone would look the same as one that removed the level.
    zoom_->SetZoomLevelForHost("z.test", 1);
    remote_->SetZoom("z.test", c.percent);
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.kept, zoom_->HasZoomLevel("https", "z.test"));
    if (c.kept) {
      // The level is stored as a logarithm, so the factor is compared with a small tolerance and
      // not for equality.
      EXPECT_NEAR(c.percent / 100.0,
                  content::HostZoomMap::ZoomLevelToZoomFactor(
                      zoom_->GetZoomLevelForHostAndScheme("https", "z.test")),
                  1e-9);
    }
  }

  // Site search activity.
  TemplateURL* engine = AddEngine(u"s", "https://s.test/?q={searchTerms}",
                                  TemplateURLData::ActiveStatus::kUnspecified);
  remote_->SetSiteSearchActive("s.test", false);
  // A site without an engine is accepted and changes nothing; the engine of s.test must be the one
  // that is switched off.
  remote_->SetSiteSearchActive("none.test", false);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(TemplateURLData::ActiveStatus::kFalse, engine->is_active());
}

// Site keys that are no host: nothing is written, nothing breaks, and no
// empty site is listed.
TEST_F(SitesPageHandlerTest, BadSiteKeysWriteNothing) {
  using T = ContentSettingsType;
  MakeHandler();
  // A key of 10 MiB, sent whole through the pipe, to show that length alone neither breaks the
  // call nor gets stored.
  const std::string huge(10 << 20, 'a');
  for (const std::string& site :
       {std::string(), std::string("example.com:8080"), std::string("[::1]"),
        std::string("*.example.com"), std::string("a b"), std::string(".."),
        huge}) {
    // Only the first 20 characters go into the trace, or a failure would print the whole 10 MiB
    // key.
    SCOPED_TRACE(site.substr(0, 20));
    remote_->SetPermission(site, PermissionType::kCamera,
                           PermissionSetting::kAllow);
    remote_->SetPermission(site, PermissionType::kCookies,
                           PermissionSetting::kAllow);
    // 150 is within the zoom range, so the key is the only reason left to refuse the call.
    remote_->SetZoom(site, 150);
    task_environment_.RunUntilIdle();
  }
  EXPECT_TRUE(Rules(T::MEDIASTREAM_CAMERA).empty());
  EXPECT_TRUE(Rules(T::COOKIES).empty());
  const mojom::SnapshotPtr snapshot = Snapshot();
  // Zoom levels are not checked directly above, so this loop looks for them in the listing: a
  // level stored under the empty or the huge key would show up as a site with that name.
  for (const mojom::SitePtr& site : snapshot->sites) {
    EXPECT_FALSE(site->site.empty());
    EXPECT_LT(site->site.size(), 300u);
  }
  // A differently written key is its own canonical host.
  remote_->SetPermission("EXAMPLE.com", PermissionType::kCamera,
                         PermissionSetting::kBlock);
  task_environment_.RunUntilIdle();
  // The host is lower-cased before it is written. That the call arrives at all also shows that the
  // bad keys did not make the pipe close.
  EXPECT_EQ(std::vector<std::string>{"example.com,*=2"},
            Rules(T::MEDIASTREAM_CAMERA));
}

TEST_F(SitesPageHandlerTest, UndoBringsBackWhatWasRevoked) {
  using T = ContentSettingsType;
  MakeHandler();
  Rule("https://a.test:443", "*", T::NOTIFICATIONS, CONTENT_SETTING_ALLOW);
  // Allowed until the browser quits: it comes back as that, not as a
  // lasting allow.
  Rule("a.test", "*", T::MEDIASTREAM_CAMERA, CONTENT_SETTING_SESSION_ONLY);
  Rule("a.test", "*", T::GEOLOCATION, CONTENT_SETTING_BLOCK);
  // a.test has no microphone rule, so that reference has nothing to revoke and, as checked further
  // down, nothing to bring back.
  const std::string first = Revoke({{"a.test", PermissionType::kNotifications},
                                    {"a.test", PermissionType::kCamera},
                                    {"a.test", PermissionType::kLocation},
                                    {"a.test", PermissionType::kMicrophone}});
  EXPECT_EQ("1", first);
  EXPECT_TRUE(Rules(T::NOTIFICATIONS).empty());
  EXPECT_TRUE(Rules(T::MEDIASTREAM_CAMERA).empty());
  // Changed from the page since: that one keeps its new value.
  remote_->SetPermission("a.test", PermissionType::kLocation,
                         PermissionSetting::kAllow);
  task_environment_.RunUntilIdle();
  // Tokens are compared as exact text. Reading them as numbers would let "01" or " 1" pass for "1"
  // and undo the revoke here.
  for (const char* wrong : {"", "01", " 1", "1 ", "2"}) {
    Undo(wrong);
  }
  EXPECT_TRUE(Rules(T::NOTIFICATIONS).empty());
  Undo(first);
  EXPECT_EQ(std::vector<std::string>{"a.test,*=1"}, Rules(T::NOTIFICATIONS));
  // 4 is allow for the session. The page shows it as a plain allow, so undo has to remember the
  // stored value and not the one that was shown.
  EXPECT_EQ(std::vector<std::string>{"a.test,*=4"},
            Rules(T::MEDIASTREAM_CAMERA));
  EXPECT_EQ(std::vector<std::string>{"a.test,*=1"}, Rules(T::GEOLOCATION));
  EXPECT_TRUE(Rules(T::MEDIASTREAM_MIC).empty());
  // A token undoes once.
  Revoke({{"a.test", PermissionType::kNotifications}});
  // The notification rule restored above has just been revoked again, so a repeated undo that
  // still worked would visibly bring it back.
  Undo(first);
  EXPECT_TRUE(Rules(T::NOTIFICATIONS).empty());
}

TEST_F(SitesPageHandlerTest, OnlyTheLatestTokenUndoes) {
  using T = ContentSettingsType;
  MakeHandler();
  Rule("a.test", "*", T::POPUPS, CONTENT_SETTING_ALLOW);
  EXPECT_EQ("1", Revoke({{"a.test", PermissionType::kPopups}}));
  // Revokes and dismissals draw their tokens from one counter, so the dismissal gets "2" and ends
  // the undo of the revoke.
  EXPECT_EQ("2", Dismiss("tip"));
  Undo("1");
  EXPECT_TRUE(Rules(T::POPUPS).empty());
  // An empty revoke still gives a token; it ends the dismissal's undo.
  EXPECT_EQ("3", Revoke({}));
  Undo("2");
  EXPECT_EQ(std::vector<std::string>{"tip"},
            handler_->BuildSnapshot()->dismissed);

  // Dismissals are shared by the profile's pages until undone.
  const std::string token = Dismiss("another");
  RecordingSitesPage second_page;
  mojo::Receiver<mojom::Page> second_receiver(&second_page);
  mojo::Remote<mojom::PageHandler> second_remote;
  // Built by hand because MakeHandler() would replace the fixture's handler, and two live handlers
  // on one profile are needed here.
  SitesPageHandler second(&profile_, data_.Builder(),
                          second_remote.BindNewPipeAndPassReceiver(),
                          second_receiver.BindNewPipeAndPassRemote());
  EXPECT_EQ((std::vector<std::string>{"another", "tip"}),
            second.BuildSnapshot()->dismissed);
  // Runs whatever is still queued from the steps before, so that the count taken next belongs to
  // the undo alone.
  task_environment_.RunUntilIdle();
  page_.pushes = 0;
  // The undo goes through the first handler, yet the second one must read the shorter list as
  // well. The first page gets a single push that already holds the new list.
  Undo(token);
  EXPECT_EQ(std::vector<std::string>{"tip"}, second.BuildSnapshot()->dismissed);
  EXPECT_EQ(1, page_.pushes);
  EXPECT_EQ(std::vector<std::string>{"tip"}, page_.last->dismissed);
}

TEST_F(SitesPageHandlerTest, LongAndManyInputsAreTakenWhole) {
  using T = ContentSettingsType;
  MakeHandler();
  Rule("a.test", "*", T::POPUPS, CONTENT_SETTING_BLOCK);
  std::vector<std::pair<std::string, PermissionType>> refs;
  for (int i = 0; i < 100000; ++i) {
    // Odd numbers name a.test and even ones b.test, 50000 each. Only the first a.test finds a
    // rule; the repeats must not overwrite the remembered block with nothing, or the undo below
    // would not restore 2.
    refs.emplace_back(i % 2 ? "a.test" : "b.test", PermissionType::kPopups);
  }
  const std::string token = Revoke(std::move(refs));
  EXPECT_TRUE(Rules(T::POPUPS).empty());
  Undo(token);
  EXPECT_EQ(std::vector<std::string>{"a.test,*=2"}, Rules(T::POPUPS));
  // An id of 1 MiB goes through the pipe and must come back uncut.
  const std::string long_id(1 << 20, 'x');
  Dismiss(long_id);
  for (int i = 0; i < 100000; ++i) {
    // Called directly with an ignored reply, which spares 100000 round trips through the pipe.
    handler_->DismissSuggestion(std::to_string(i), base::DoNothing());
  }
  const mojom::SnapshotPtr snapshot = handler_->BuildSnapshot();
  // 100000 numbered ids and the long one: nothing is dropped for reaching a limit.
  EXPECT_EQ(100001u, snapshot->dismissed.size());
  EXPECT_EQ(long_id, snapshot->dismissed.back());
}

// Many changes in one task push one snapshot, after the task.
TEST_F(SitesPageHandlerTest, ChangesInOneTaskPushOnce) {
  using T = ContentSettingsType;
  MakeHandler();
  // MakeHandler() has run the loop until idle, so any push caused by the start is over and only
  // the changes below are counted.
  page_.pushes = 0;
  Rule("a.test", "*", T::POPUPS, CONTENT_SETTING_BLOCK);
  Rule("b.test", "*", T::POPUPS, CONTENT_SETTING_BLOCK);
  zoom_->SetZoomLevelForHost("c.test", 1);
  // Still 0 right after the changes: the push is posted as a task and not made inside the change
  // callbacks. Rules and zooms share that one task, so a single snapshot lists all three sites.
  EXPECT_EQ(0, page_.pushes);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, page_.pushes);
  EXPECT_EQ(3u, page_.last->sites.size());
  // A push never rebuilds the data model.
  EXPECT_TRUE(data_.pending_builds.empty());
  profile_.GetPrefs()->SetBoolean(
      prefs::kUnusedSitePermissionsRevocationEnabled, false);
  task_environment_.RunUntilIdle();
  // The count was not reset, so 2 means one more push, caused by the preference alone.
  EXPECT_EQ(2, page_.pushes);
  EXPECT_FALSE(page_.last->auto_revoke);
}

TEST_F(SitesPageHandlerTest, LastVisitsComeFromHistoryOnce) {
  history::HistoryService* history = HistoryServiceFactory::GetForProfile(
      &profile_, ServiceAccessType::EXPLICIT_ACCESS);
  // An hour back, so that this visit is far from the later one and the tolerance of one
  // millisecond can tell them apart.
  const base::Time visit = base::Time::Now() - base::Hours(1);
  history::HistoryAddPageArgs args;
  args.url = GURL("https://a.test/page");
  args.time = visit;
  history->AddPage(args);
  task_environment_.RunUntilIdle();
  Rule("a.test", "*", ContentSettingsType::POPUPS, CONTENT_SETTING_BLOCK);
  Rule("b.test", "*", ContentSettingsType::POPUPS, CONTENT_SETTING_BLOCK);
  MakeHandler();
  mojom::SnapshotPtr snapshot = Snapshot();
  ASSERT_EQ(2u, snapshot->sites.size());
  // Sites are sorted, so index 0 is a.test. The tolerance allows for the fraction of a millisecond
  // lost in the conversion.
  EXPECT_NEAR(visit.InMillisecondsSinceUnixEpoch(),
              snapshot->sites[0]->last_visit, 1);
  // A host without a visit has 0 as its time.
  EXPECT_EQ(0, snapshot->sites[1]->last_visit);
  // A later visit shows only on a new page.
  args.time = base::Time::Now();
  history->AddPage(args);
  task_environment_.RunUntilIdle();
  // The handler keeps the answer it got from history for as long as it lives, so a second snapshot
  // still shows the older visit.
  EXPECT_NEAR(visit.InMillisecondsSinceUnixEpoch(),
              Snapshot()->sites[0]->last_visit, 1);
}

TEST_F(SitesPageHandlerTest, ClearDataRemovesEachOwnerOnce) {
  data_.entries = {{"o:https://a.test", "a.test", 10},
                   {"h:a.test", "a.test", 5},
                   {"o:https://a.test", "a.test", 1},
                   {"o:https://sub.a.test", "sub.a.test", 3},
                   {"o:https://b.test", "b.test", 2}};
  MakeHandler();
  base::test::TestFuture<bool> before;
  remote_->ClearData("a.test", before.GetCallback());
  // Before the first build there is no model that says who owns what, so the clear answers false
  // and does not wait for a build.
  EXPECT_FALSE(before.Get());
  Snapshot();

  page_.pushes = 0;
  base::test::TestFuture<bool> cleared;
  remote_->ClearData("a.test", cleared.GetCallback());
  task_environment_.RunUntilIdle();
  // The owner listed twice is removed once, in the order of the model. sub.a.test stays, since a
  // site is matched by its exact host.
  EXPECT_EQ((std::vector<std::string>{"o:https://a.test", "h:a.test"}),
            data_.removed);
  // The reply waits for the removals and then for a new build, so that by the time the page hears
  // true, the sizes are already the new ones.
  EXPECT_FALSE(cleared.IsReady());
  data_.FinishRemovals();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, data_.pending_builds.size());
  data_.FinishBuild();
  EXPECT_TRUE(cleared.Get());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, page_.pushes);
  EXPECT_EQ(
      (std::vector<std::string>{"b.test: bytes=2", "sub.a.test: bytes=3"}),
      Listed(*page_.last));

  // No owner: still true and a push; the empty site clears every owner.
  base::test::TestFuture<bool> none;
  remote_->ClearData("none.test", none.GetCallback());
  task_environment_.RunUntilIdle();
  // With no owner there is no removal to finish, so the rebuild is already waiting at this point.
  data_.FinishBuild();
  EXPECT_TRUE(none.Get());
  data_.removed.clear();
  base::test::TestFuture<bool> all;
  remote_->ClearData("", all.GetCallback());
  task_environment_.RunUntilIdle();
  // What was cleared before is not asked for again, because the rebuilt model no longer holds the
  // owners of a.test.
  EXPECT_EQ(
      (std::vector<std::string>{"o:https://sub.a.test", "o:https://b.test"}),
      data_.removed);
  data_.FinishRemovals();
  task_environment_.RunUntilIdle();
  data_.FinishBuild();
  EXPECT_TRUE(all.Get());
  EXPECT_TRUE(handler_->BuildSnapshot()->sites.empty());
}

// A build started before a clear's build but answering after it must not
// bring back the cleared sizes; its reply still comes, on the kept model.
TEST_F(SitesPageHandlerTest, TheLatestStartedBuildWins) {
  data_.entries = {{"o:https://a.test", "a.test", 10},
                   {"o:https://b.test", "b.test", 2}};
  MakeHandler();
  Snapshot();
  base::test::TestFuture<mojom::SnapshotPtr> stale;
  // Starts a build and leaves it unanswered, so that it is older than the one the clear starts
  // next.
  remote_->GetSnapshot(stale.GetCallback());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, data_.pending_builds.size());
  base::test::TestFuture<bool> cleared;
  remote_->ClearData("a.test", cleared.GetCallback());
  task_environment_.RunUntilIdle();
  data_.FinishRemovals();
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, data_.pending_builds.size());
  // Answers the newer build, index 1, before the older one at index 0. The clear finishes on its
  // own build and does not wait for the older one.
  data_.FinishBuild(1);
  EXPECT_TRUE(cleared.Get());
  data_.FinishBuild(0);
  task_environment_.RunUntilIdle();
  // The older request is still answered, but from the model the newer build left, so a.test is not
  // in it.
  EXPECT_EQ(std::vector<std::string>{"b.test: bytes=2"}, Listed(*stale.Get()));
  // A later clear works from the kept model: nothing left of a.test.
  data_.removed.clear();
  base::test::TestFuture<bool> again;
  remote_->ClearData("a.test", again.GetCallback());
  task_environment_.RunUntilIdle();
  // The result of the older build was dropped: had it replaced the model, this clear would find
  // the owner of a.test again and remove it.
  EXPECT_TRUE(data_.removed.empty());
}

// The page going away in the middle of a build, history queries or
// removals: nothing answers and nothing breaks.
TEST_F(SitesPageHandlerTest, HandlerGoneMidwayAnswersNothing) {
  Rule("a.test", "*", ContentSettingsType::POPUPS, CONTENT_SETTING_BLOCK);
  data_.entries = {{"o:https://a.test", "a.test", 10}};
  MakeHandler();
  bool answered = false;
  // Called on the handler and not through remote_, because a closed pipe would swallow the reply
  // by itself and hide a handler that still answers.
  handler_->GetSnapshot(base::BindOnce(
      [](bool* answered, mojom::SnapshotPtr) { *answered = true; }, &answered));
  // The build outlives the handler here, so its answer arrives for an object that no longer exists
  // and has to be ignored.
  handler_.reset();
  data_.FinishBuild();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);

  MakeHandler();
  Snapshot();
  handler_->ClearData(
      "a.test", base::BindOnce([](bool* answered, bool) { *answered = true; },
                               &answered));
  handler_.reset();
  data_.FinishRemovals();
  task_environment_.RunUntilIdle();
  // The removals end after the handler has gone, and must not start the rebuild that normally
  // follows them.
  EXPECT_TRUE(data_.pending_builds.empty());
  EXPECT_FALSE(answered);

  // History still being asked when the handler goes.
  Rule("new.test", "*", ContentSettingsType::POPUPS, CONTENT_SETTING_BLOCK);
  MakeHandler();
  handler_->GetSnapshot(base::BindOnce(
      [](bool* answered, mojom::SnapshotPtr) { *answered = true; }, &answered));
  // Answering the build moves the request on to its history step. The loop is not run before the
  // reset, so the answers from history are still on their way when the handler goes.
  data_.FinishBuild();
  handler_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(answered);
}

// A page's zoom controller starts at its host's level; a host without
// one starts at the default.
TEST_F(SitesPageHandlerTest, ZoomControllersStartAtTheirHostsLevel) {
  // Both levels are set before any controller exists, since the test is about the level a
  // controller starts with. The tab "a" is expected at 2, the level of a.test, and "b" at the
  // default of -1.
  zoom_->SetZoomLevelForHost("a.test", 2);
  zoom_->SetDefaultZoomLevel(-1);
  Browser* browser = CreateBrowser();
  for (const auto& [name, level] :
       std::vector<std::pair<std::string, double>>{{"a", 2}, {"b", -1}}) {
    content::WebContents* contents = AddTab(browser, name);
    task_environment_.RunUntilIdle();
    zoom::ZoomController::CreateForWebContents(contents);
    EXPECT_DOUBLE_EQ(
        level, zoom::ZoomController::FromWebContents(contents)->GetZoomLevel())
        << name;
  }
}

// A permission type above 12 or a setting above 3 (or below 0) makes the
// bindings close the pipe before the handler sees the call.
TEST_F(SitesPageHandlerTest, BindingsRefuseValuesOutOfTheirEnums) {
  // Encodes a valid call first and then overwrites the two enum fields in its bytes, which gives a
  // message that is well formed except for the values under test.
  auto message = [](uint32_t type, uint32_t setting) {
    mojom::internal::PageHandler_SetDefaultPermission_Params params;
    params.type = PermissionType::kPopups;
    params.setting = PermissionSetting::kAllow;
    mojo::Message m = mojo::internal::EncodeBody(2, 0, 0, params);
    // The message header is 24 bytes, the parameters' header 8.
    std::memcpy(m.bytes().data() + 32, &type, sizeof(type));
    std::memcpy(m.bytes().data() + 36, &setting, sizeof(setting));
    return m;
  };
  const struct {
    uint32_t type;
    uint32_t setting;
    bool taken;
  } kCases[] = {
      {4, 2, true},  {13, 2, false},          {0xffffffffu, 2, false},
      {4, 4, false}, {4, 0xffffffffu, false}, {0x80000000u, 2, false}};
  // 13 and 4 are the first values past the two enums. 0xffffffff and 0x80000000 are negative when
  // read as signed numbers, so a check of the upper bound alone would let them through.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.setting);
    // The first case leaves popups allowed, so the default is set back to block each time; a
    // refused call is recognised by the block still being there.
    map_->SetDefaultContentSetting(ContentSettingsType::POPUPS,
                                   CONTENT_SETTING_BLOCK);
    mojo::MessagePipe pipe;
    page_receiver_.reset();
    // Wired by hand because the test must write raw bytes to the other end of the handler's pipe,
    // which a typed remote does not offer.
    handler_ = std::make_unique<SitesPageHandler>(
        &profile_, data_.Builder(),
        mojo::PendingReceiver<mojom::PageHandler>(std::move(pipe.handle0)),
        page_receiver_.BindNewPipeAndPassRemote());
    task_environment_.RunUntilIdle();
    mojo::Message sent = message(c.type, c.setting);
    ASSERT_TRUE(content::TestPageDriver::SendRaw(
        pipe.handle1, std::move(sent.bytes()), std::move(sent.handles())));
    task_environment_.RunUntilIdle();
    // A refused message closes the whole pipe and not just the one call, so the sending end sees
    // its peer gone.
    EXPECT_EQ(!c.taken, pipe.handle1.peer_closed());
    EXPECT_EQ(c.taken ? CONTENT_SETTING_ALLOW : CONTENT_SETTING_BLOCK,
              map_->GetDefaultContentSetting(ContentSettingsType::POPUPS));
  }
}

}  // namespace
}  // namespace halvex
