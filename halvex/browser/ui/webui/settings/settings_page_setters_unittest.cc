/*
 * Drives the settings page's setters and compares three things: the stored value, the engine or
 * zoom state, and the list of sections pushed to the page. Most calls go through the fixture's
 * `remote_`, so they reach the handler as messages, and Events() is called to let them arrive and
 * to take the pushes recorded since the last call. Tests therefore call Events() before a step
 * whose pushes they want to see alone. Many tables run on one fixture without a reset, so a
 * refused row is expected to show the value that an earlier row left.
 */
#include "halvex/browser/ui/webui/settings/settings_page_setters.h"

#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/scoped_path_override.h"
#include "base/values.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/mac_device_name.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/settings/test/settings_setters_test_base.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "mac/host.h"
#include "mac/user_defaults.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

namespace mojom = settings::mojom;

using SettingsSettersTest = test::SettingsSettersTestBase;

// Each switch writes its one preference, in its store and form, and the
// page hears of it through the watches or the handler's own push.
TEST_F(SettingsSettersTest, TogglesWriteOnePreferenceEach) {
  // `local_state` tells which store holds `key`: the browser-wide one or the profile's. `events`
  // is the full list of pushes, so an extra or repeated push fails the row too.
  const struct {
    mojom::Toggle toggle;
    bool on;
    bool local_state;
    const char* key;
    base::Value value;
    std::vector<std::string> events;
  } kCases[] = {
      {mojom::Toggle::kBlockThirdPartyCookies,
       true,
       false,
       "profile.cookie_controls_mode",
       base::Value(1),
       {"advanced"}},
      {mojom::Toggle::kBlockThirdPartyCookies,
       false,
       false,
       "profile.cookie_controls_mode",
       base::Value(0),
       {"advanced"}},
      {mojom::Toggle::kHttpsOnly,
       true,
       false,
       "https_only_mode_enabled",
       base::Value(true),
       {"advanced"}},
      {mojom::Toggle::kSecureDns,
       false,
       true,
       "dns_over_https.mode",
       base::Value("off"),
       {"advanced"}},
      {mojom::Toggle::kSecureDns,
       true,
       true,
       "dns_over_https.mode",
       base::Value("automatic"),
       {"advanced"}},
      {mojom::Toggle::kPreload,
       false,
       false,
       "net.network_prediction_options",
       base::Value(2),
       {"advanced"}},
      {mojom::Toggle::kPreload,
       true,
       false,
       "net.network_prediction_options",
       base::Value(0),
       {"advanced"}},
      {mojom::Toggle::kDoNotTrack,
       true,
       false,
       "enable_do_not_track",
       base::Value(true),
       {"advanced"}},
      {mojom::Toggle::kDockSpaces,
       true,
       true,
       "halvex.dock_spaces",
       base::Value(true),
       {"general"}},
      {mojom::Toggle::kCaretBrowsing,
       true,
       false,
       "settings.a11y.caretbrowsing.enabled",
       base::Value(true),
       {"accessibility"}},
      {mojom::Toggle::kLiveCaption,
       true,
       false,
       "accessibility.captions.live_caption_enabled",
       base::Value(true),
       {"accessibility"}},
      {mojom::Toggle::kMemorySaver,
       false,
       true,
       "performance_tuning.high_efficiency_mode.state",
       base::Value(0),
       {"advanced"}},
      {mojom::Toggle::kMemorySaver,
       true,
       true,
       "performance_tuning.high_efficiency_mode.state",
       base::Value(2),
       {"advanced"}},
  };
  // The rows share one fixture and run in order. Where a switch has two rows, the second starts
  // from the value the first one stored, and so is a real change that a watch can report.
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.on);
    remote_->SetToggle(c.toggle, c.on);
    EXPECT_EQ(c.events, Events());
    PrefService* store = c.local_state
                             ? static_cast<PrefService*>(&local_state_)
                             : profile_.GetPrefs();
    // GetValue compares type as well as content, so a boolean stored where the integer 1 is
    // expected would fail.
    EXPECT_EQ(c.value, store->GetValue(c.key));
  }
}

// Policy's memory-saver value stands; the page still gets Advanced to show
// it again.
TEST_F(SettingsSettersTest, ManagedMemorySaverIsNotWrittenButPushed) {
  const char kKey[] = "performance_tuning.high_efficiency_mode.state";
  local_state_.SetManagedPref(kKey, base::Value(0));
  // Empties the page's record, so that the managed value set above is not counted among the pushes
  // of the switch.
  page_.TakeEvents();
  remote_->SetToggle(mojom::Toggle::kMemorySaver, true);
  EXPECT_EQ((std::vector<std::string>{"advanced"}), Events());
  EXPECT_EQ(0, local_state_.GetInteger(kKey));
  // GetInteger reads the managed 0 whether or not a user value lies beneath it. This line is what
  // shows that the 2 for "on" was not written under the policy.
  EXPECT_FALSE(local_state_.GetUserPrefValue(kKey));
  EXPECT_FALSE(handler_->BuildAdvanced()->memory_saver);
}

// The highlight is reported as unavailable in this fixture, so SetToggle stops before the write.
// Both directions are tried because even an "off" would leave a path in the preferences, which
// HasPrefPath would find.
TEST_F(SettingsSettersTest, FocusHighlightIsNeverWritten) {
  for (bool on : {true, false}) {
    remote_->SetToggle(mojom::Toggle::kFocusHighlight, on);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(
        profile_.GetPrefs()->HasPrefPath("settings.a11y.focus_highlight"));
  }
}

TEST_F(SettingsSettersTest, ZoomChoicesTakeWholePercentagesOnly) {
  // The limits 25 and 500 are inside the range, 24 and 501 just outside. "2147483648%" has ten
  // digits and is stopped by the length check, before a conversion to int could overflow.
  const struct {
    const char* value;
    std::optional<int> percent;
  } kCases[] = {
      {"125%", 125},       {"500%", 500},
      {"25%", 25},         {"0125%", 125},
      {"125", {}},         {"24%", {}},
      {"501%", {}},        {" 125%", {}},
      {"125% ", {}},       {"+125%", {}},
      {"-125%", {}},       {"125%%", {}},
      {"1e2%", {}},        {"٣٠٠%", {}},
      {"%", {}},           {"", {}},
      {"12.5%", {}},       {"0x7D%", {}},
      {"2147483648%", {}}, {"99999999999999999999%", {}},
  };
  content::HostZoomMap* map =
      content::HostZoomMap::GetDefaultForBrowserContext(&profile_);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.percent, ParseZoomChoice(c.value));
    // Each row starts from level 0, so a refused value cannot hide behind the level of the row
    // before. The Events() call after it discards the push this reset may cause.
    map->SetDefaultZoomLevel(0);
    Events();
    remote_->SetChoice(mojom::ChoiceKind::kDefaultZoom, c.value);
    const std::vector<std::string> events = Events();
    if (c.percent) {
      // The expected level repeats the setter's formula: 125% gives log(1.25) / log(1.2), about
      // 1.22.
      EXPECT_DOUBLE_EQ(std::log(*c.percent / 100.0) / std::log(1.2),
                       map->GetDefaultZoomLevel());
      // 100% would be level 0, which the map already has after the reset, so a row with it would
      // expect no push.
      EXPECT_EQ(c.percent == 100 ? std::vector<std::string>{}
                                 : std::vector<std::string>{"general"},
                events);
    } else {
      // A refused text leaves the reset level in place and is not answered with a push.
      EXPECT_EQ(0, map->GetDefaultZoomLevel());
      EXPECT_TRUE(events.empty());
    }
  }
}

// An off-the-record page keeps no zoom levels: its zoom choice changes
// nothing.
TEST_F(SettingsSettersTest, NoZoomChoiceOffTheRecord) {
  // The fixture's handler belongs to the regular profile, so this test builds its own web
  // contents, page and handler on the off-the-record one.
  Profile* otr = profile_.GetPrimaryOTRProfile(true);
  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(content::WebContents::CreateParams(otr));
  test::SetterRecordingPage page;
  mojo::Receiver<mojom::Page> page_receiver(&page);
  mojo::Remote<mojom::PageHandler> remote;
  SettingsPageHandler handler(contents.get(),
                              page_receiver.BindNewPipeAndPassRemote(),
                              remote.BindNewPipeAndPassReceiver());
  content::HostZoomMap* map =
      content::HostZoomMap::GetDefaultForBrowserContext(otr);
  // A known start: had the choice been applied, 150% would have moved the level to about 2.22.
  map->SetDefaultZoomLevel(0);
  remote->SetChoice(mojom::ChoiceKind::kDefaultZoom, "150%");
  // The choice travels through a message pipe, so the checks mean something only once the pending
  // tasks have run.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(0, map->GetDefaultZoomLevel());
  // The regular profile is checked as well, since the choice must not reach its stored zoom level
  // by way of the off-the-record page.
  EXPECT_EQ(0, profile_.GetPrefs()->GetDouble("partition.default_zoom_level"));
}

TEST_F(SettingsSettersTest, MinimumFontSizesFromTheListOnly) {
  // `stored` is the size after the row, not the size asked for. "19" is a number but not in the
  // list and leaves the 24 before it; "2147483647" has ten digits and leaves the 6.
  const struct {
    const char* value;
    int stored;
  } kCases[] = {
      {"24", 24}, {"19", 24}, {"0", 0},  {"-0", 0}, {"+8", 0},
      {"8.0", 0}, {"", 0},    {" 8", 0}, {"6", 6},  {"2147483647", 6},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    remote_->SetChoice(mojom::ChoiceKind::kMinimumFontSize, c.value);
    // Called to let the message arrive before the preference is read; the pushes themselves are
    // not compared here.
    Events();
    EXPECT_EQ(c.stored, profile_.GetPrefs()->GetInteger(
                            "webkit.webprefs.minimum_font_size"));
  }
}

TEST_F(SettingsSettersTest, UiLanguageIsOneOfThreeExactly) {
  // Fixes both the stored choice and the language taken at launch, so the restart check at the end
  // does not depend on the machine or on earlier tests.
  SetAppLanguageOverride("en-US");
  ResetLaunchUiLanguageForTesting();
  // `value` is a std::string and not a char pointer so that one row can carry a NUL as its sixth
  // character, which a plain text comparison would cut off. The refused rows come first and must
  // all leave "en-US".
  const struct {
    std::string value;
    std::string stored;
    bool pushed;
  } kCases[] = {
      {"zh-cn", "en-US", false},
      {"zh-CN ", "en-US", false},
      {std::string("zh-CN\0", 6), "en-US", false},
      {"zh-Hans", "en-US", false},
      {"zh-CN", "zh-CN", true},
      {"", "", true},
      {"en-US", "en-US", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    remote_->SetChoice(mojom::ChoiceKind::kUiLanguage, c.value);
    EXPECT_EQ(c.pushed ? std::vector<std::string>{"general"}
                       : std::vector<std::string>{},
              Events());
    EXPECT_EQ(c.stored, GetAppLanguageOverride());
  }
  // The launch language was taken before the first change.
  EXPECT_EQ("en-US", LaunchUiLanguage());
  // The last row put "en-US" back, equal to the launch language. Choosing "zh-CN" makes the two
  // differ, which is what asks for a restart.
  remote_->SetChoice(mojom::ChoiceKind::kUiLanguage, "zh-CN");
  Events();
  EXPECT_TRUE(handler_->BuildGeneral()->ui_language_restart);
  // The value would be valid for kUiLanguage, so the silence shows that the kind alone decides.
  remote_->SetChoice(mojom::ChoiceKind::kReserved, "zh-CN");
  EXPECT_TRUE(Events().empty());
}

TEST_F(SettingsSettersTest, WindowFrameWidthsAndStyles) {
  // Widths 8 and 16 are written; 12, 0 and both int limits refuse the whole request, hence no
  // stored style. Styles 7 and -1 are written as style 1, "hull_rivets".
  const struct {
    bool enabled;
    int style;
    int32_t width;
    bool written;
    const char* stored_style;
  } kCases[] = {
      {false, 2, 16, true, "telemetry"},   {true, 0, 8, true, "solar_panel"},
      {true, 1, 16, true, "hull_rivets"},  {true, 7, 8, true, "hull_rivets"},
      {true, -1, 16, true, "hull_rivets"}, {true, 2, 12, false, nullptr},
      {true, 2, 0, false, nullptr},        {true, 2, INT_MIN, false, nullptr},
      {true, 2, INT_MAX, false, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.width);
    // Cleared for each row, so that HasPrefPath reports this row's write and not that of an
    // earlier one.
    local_state_.ClearPref("halvex.window_frame.style");
    local_state_.ClearPref("halvex.window_frame.width");
    local_state_.ClearPref("halvex.window_frame.enabled");
    // Called directly: an enum value the pipe would refuse still lands on
    // the default style.
    handler_->SetWindowFrame(
        c.enabled, static_cast<mojom::WindowFrameStyle>(c.style), c.width);
    EXPECT_EQ(c.written, local_state_.HasPrefPath("halvex.window_frame.style"));
    if (c.written) {
      EXPECT_EQ(c.stored_style,
                local_state_.GetString("halvex.window_frame.style"));
      EXPECT_EQ(c.width, local_state_.GetInteger("halvex.window_frame.width"));
      EXPECT_EQ(c.enabled,
                local_state_.GetBoolean("halvex.window_frame.enabled"));
    }
  }
}

TEST_F(SettingsSettersTest, AppIconKeepsOnlyKnownIds) {
  // The request is not refused as a whole: the follow-system flag is stored, while the unknown
  // name and the path-like "../x" leave no trace in the preferences.
  remote_->SetAppIcon(true, "no-such-icon", "", "../x");
  Events();
  EXPECT_TRUE(local_state_.GetBoolean("halvex.app_icon.follow_system"));
  EXPECT_FALSE(local_state_.HasPrefPath("halvex.app_icon.icon"));
  EXPECT_FALSE(local_state_.HasPrefPath("halvex.app_icon.dark"));
}

TEST_F(SettingsSettersTest, DeviceNameAndSharingPushGeneral) {
  remote_->SetDeviceName("  Studio Mac  ");
  std::vector<std::string> events = Events();
  ASSERT_FALSE(events.empty());
  // The last push is what counts: the device model's change may cause other pushes before the
  // setter's own.
  EXPECT_EQ("general", events.back());
  EXPECT_EQ(u"Studio Mac", device_tabs_->GetDeviceName());
  // The opposite of the current value is sent, so the test holds whatever the fixture starts with.
  const bool sharing = device_tabs_->share_tabs();
  remote_->SetShareTabs(!sharing);
  events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ("general", events.back());
  EXPECT_EQ(!sharing, device_tabs_->share_tabs());
}

// Only languages the page could offer are taken, each once, in the page's
// order; nothing taken shows the page the unchanged list again.
TEST_F(SettingsSettersTest, LanguagesTakeCandidatesOnce) {
  PrefService* prefs = profile_.GetPrefs();
  // The rows build on each other: the third and fourth take nothing and must still show the
  // "de,fr" of the second. Codes match exactly, so "FR", " de" and the joined "fr,de" are unknown,
  // as is a text of 10485760 letters.
  const struct {
    std::vector<std::string> given;
    std::string stored;
    std::vector<std::string> events;
  } kCases[] = {
      {{"fr", "xx-not-one", "fr", "de"}, "fr,de", {"general", "translate"}},
      {{"de", "fr"}, "de,fr", {"general", "translate"}},
      {{}, "de,fr", {"general"}},
      {{"xx", "FR", " de", "fr,de", std::string(10 << 20, 'a')},
       "de,fr",
       {"general"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    remote_->SetLanguages(c.given);
    // A list that was taken pushes two sections through the watch; an empty result gives the
    // single push made by the setter itself.
    EXPECT_EQ(c.events, Events());
    // The selected and the accepted languages are compared separately, since SetLanguages sets the
    // first through LanguagePrefs and the second has to follow.
    EXPECT_EQ(c.stored, prefs->GetString("intl.selected_languages"));
    EXPECT_EQ(c.stored, prefs->GetString("intl.accept_languages"));
  }
}

TEST_F(SettingsSettersTest, SiteSearchInputsTable) {
  // Engines added by kOk rows stay, which is why the two later wiki.test addresses are duplicates.
  // A lone "%s" becomes "x", which is no URL, and "wiki2.test/?q=%s" fails for want of a scheme.
  const struct {
    const char* url;
    mojom::EditResult result;
  } kCases[] = {
      {"https://wiki.test/w?search=%s", mojom::EditResult::kOk},
      {"http://plain.test/%s", mojom::EditResult::kOk},
      {"https://wiki.test/other?q=%s", mojom::EditResult::kRejected},
      {"https://WIKI.TEST/x/%s", mojom::EditResult::kRejected},
      {"wiki2.test/?q=%s", mojom::EditResult::kInvalid},
      {"ftp://files.test/%s", mojom::EditResult::kInvalid},
      {"https://nosearch.test/", mojom::EditResult::kInvalid},
      {"https://upper.test/%S", mojom::EditResult::kInvalid},
      {"%S", mojom::EditResult::kInvalid},
      {"%s", mojom::EditResult::kInvalid},
      {"javascript:%s", mojom::EditResult::kInvalid},
      {"javascript://%s/", mojom::EditResult::kInvalid},
      {"https://u@creds.test/%s", mojom::EditResult::kInvalid},
      {"https://u:p@creds.test/%s", mojom::EditResult::kInvalid},
      {"file:///%s", mojom::EditResult::kInvalid},
      {"", mojom::EditResult::kInvalid},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.result, Add("", c.url));
  }
  // Two rows were kOk, so two engines exist: none of the refused inputs left one behind.
  EXPECT_EQ(2u, handler_->BuildSiteSearches().size());
}

// A new site search: the keyword is the canonical host, the title falls
// back to it, the placeholders are the platform's, and the engine is the
// user's own (active, never replaced by the browser).
TEST_F(SettingsSettersTest, AddedSiteSearchesAreTheUsersOwn) {
  EXPECT_EQ(mojom::EditResult::kOk,
            Add("", "https://Docs.Example.TEST/s?q=%s&raw=%S"));
  EXPECT_EQ(mojom::EditResult::kOk, Add("Bücher", "https://bücher.test/?q=%s"));
  std::vector<TemplateURL*> engines;
  for (TemplateURL* engine : service()->GetTemplateURLs()) {
    engines.push_back(engine);
  }
  // The whole service is counted, not just the site searches, and the indexes below follow the
  // order of adding.
  ASSERT_EQ(2u, engines.size());
  EXPECT_EQ(u"docs.example.test", engines[0]->keyword());
  EXPECT_EQ(u"docs.example.test", engines[0]->short_name());
  // The stored address keeps the typed capitals of the host while the keyword is lower case. "%s"
  // and "%S" become two different placeholders, the second one for unescaped terms.
  EXPECT_EQ(
      "https://Docs.Example.TEST/s?q={searchTerms}&raw={google:"
      "unescapedSearchTerms}",
      engines[0]->url());
  EXPECT_FALSE(engines[0]->safe_for_autoreplace());
  EXPECT_EQ(TemplateURLData::ActiveStatus::kTrue, engines[0]->is_active());
  // An international host is keyed by its canonical (ASCII) form.
  EXPECT_EQ(u"Bücher", engines[1]->short_name());
  EXPECT_EQ(u"xn--bcher-kva.test", engines[1]->keyword());
  // The same host written in Unicode or ASCII is the same site.
  EXPECT_EQ(mojom::EditResult::kRejected,
            Add("", "https://xn--bcher-kva.test/%s"));
  // A 10 MB name is kept whole.
  const std::string name(10 << 20, 'n');
  EXPECT_EQ(mojom::EditResult::kOk, Add(name, "https://big.test/%s"));
  // Comparing the sizes makes a failure print two numbers and not 10 MB of text.
  EXPECT_EQ(
      name.size(),
      handler_->FindSiteSearchById(IdOf("big.test"))->short_name().size());
}

// The service refuses a keyword another engine holds, even one that is no
// site search: the page hears kRejected and gets its list again.
TEST_F(SettingsSettersTest, AKeywordTheServiceRefusesIsRejected) {
  // The keyword and the host of the address differ on purpose. ValidateSiteSearchInput compares
  // hosts and sees just default.test, so taken.test passes it and the refusal has to come from the
  // service.
  TemplateURLData data;
  data.SetKeyword(u"taken.test");
  data.SetShortName(u"Default");
  data.SetURL("https://default.test/?q={searchTerms}");
  TemplateURL* fallback = service()->Add(std::make_unique<TemplateURL>(data));
  service()->SetUserSelectedDefaultSearchProvider(fallback);
  Events();
  EXPECT_EQ(mojom::EditResult::kRejected, Add("", "https://taken.test/%s"));
  EXPECT_EQ((std::vector<std::string>{"site_searches"}), Events());
  // The one engine left is the default: the refused Add neither joined nor replaced it.
  EXPECT_EQ(1u, service()->GetTemplateURLs().size());

  // The same clash is now reached by an edit, where ResetTemplateURL refuses instead of Add.
  ASSERT_EQ(mojom::EditResult::kOk, Add("", "https://free.test/%s"));
  Events();
  EXPECT_EQ(mojom::EditResult::kRejected,
            Edit(IdOf("free.test"), "", "https://taken.test/?q=%s"));
  EXPECT_EQ((std::vector<std::string>{"site_searches"}), Events());
  // A refused edit must leave the engine whole, so it is still found under its old keyword.
  EXPECT_EQ(u"free.test",
            handler_->FindSiteSearchById(IdOf("free.test"))->keyword());
}

TEST_F(SettingsSettersTest, EditingSiteSearches) {
  ASSERT_EQ(mojom::EditResult::kOk, Add("Wiki", "https://wiki.test/?q=%s"));
  ASSERT_EQ(mojom::EditResult::kOk, Add("Docs", "https://docs.test/?q=%s"));
  // The id is read once and used throughout, because the host it is looked up by changes during
  // the test while the id does not.
  const std::string wiki = IdOf("wiki.test");
  Events();

  // Its own host again is no duplicate.
  EXPECT_EQ(mojom::EditResult::kOk,
            Edit(wiki, "Wiki 2", "https://wiki.test/search/%s"));
  TemplateURL* engine = handler_->FindSiteSearchById(wiki);
  ASSERT_TRUE(engine);
  EXPECT_EQ(u"Wiki 2", engine->short_name());
  EXPECT_EQ("https://wiki.test/search/{searchTerms}", engine->url());
  // The keyword follows a new host.
  EXPECT_EQ(mojom::EditResult::kOk, Edit(wiki, "", "https://w.test/%s"));
  // `engine` was fetched before this edit. Reading the new keyword through it shows that the edit
  // changed the same object and did not put another in its place.
  EXPECT_EQ(u"w.test", engine->keyword());
  EXPECT_EQ(u"w.test", engine->short_name());
  Events();
  // Another engine's host gives kRejected and a missing placeholder gives kInvalid. Both end in
  // ValidateSiteSearchInput, before the service is touched, so the keyword checked below is
  // unchanged.
  EXPECT_EQ(mojom::EditResult::kRejected,
            Edit(wiki, "", "https://docs.test/%s"));
  EXPECT_EQ(mojom::EditResult::kInvalid, Edit(wiki, "", "https://w.test/"));
  EXPECT_EQ(u"w.test", engine->keyword());

  // An id that names no engine is refused, and the page shown the list.
  for (const std::string& id :
       {std::string("999"), std::string(""), std::string(" 1"), wiki + "0",
        std::string("-1"), std::string(1 << 20, '1')}) {
    // Cut short because the last id is 1048576 digits long. Ids are matched as text, so a leading
    // blank or an added "0" is enough to name no engine.
    SCOPED_TRACE(id.substr(0, 8));
    EXPECT_EQ(mojom::EditResult::kRejected,
              Edit(id, "", "https://new.test/%s"));
    EXPECT_EQ((std::vector<std::string>{"site_searches"}), Events());
    // The page's own copy is counted, which shows that the push carried the full list and not just
    // a signal.
    EXPECT_EQ(2u, page_.site_searches().size());
  }
  EXPECT_FALSE(handler_->FindSiteSearchById(IdOf("new.test")));
}

TEST_F(SettingsSettersTest, ActiveAndRemovedSiteSearches) {
  ASSERT_EQ(mojom::EditResult::kOk, Add("Wiki", "https://wiki.test/?q=%s"));
  const std::string wiki = IdOf("wiki.test");
  TemplateURL* engine = handler_->FindSiteSearchById(wiki);
  // The engine is switched off and on again by id, and the pointer taken above keeps showing its
  // state, since the service changes it in place.
  remote_->SetSiteSearchActive(wiki, false);
  Events();
  EXPECT_EQ(TemplateURLData::ActiveStatus::kFalse, engine->is_active());
  remote_->SetSiteSearchActive(wiki, true);
  Events();
  EXPECT_EQ(TemplateURLData::ActiveStatus::kTrue, engine->is_active());
  // Switching must not turn the user's engine into one the browser may replace.
  EXPECT_FALSE(engine->safe_for_autoreplace());

  remote_->SetSiteSearchActive("999", false);
  remote_->RemoveSiteSearch("999");
  // Covers both calls above: an unknown id is passed over silently here, unlike in an edit, which
  // answers with kRejected and a fresh list.
  EXPECT_TRUE(Events().empty());
  remote_->RemoveSiteSearch(wiki);
  // Removal reaches two sections, in this order. `engine` must not be used from here on, as the
  // service has dropped it.
  EXPECT_EQ((std::vector<std::string>{"site_searches", "general"}), Events());
  EXPECT_TRUE(service()->GetTemplateURLs().empty());
}

// Needs no fixture, as the parser depends on nothing but its text.
TEST(SettingsNumbersTest, OnlyAsciiDigits) {
  // The limit is on length, not on value: "1234567890" would fit an int but has ten digits.
  // Leading zeros are allowed and count towards the nine, and a digit outside ASCII is refused
  // like a letter.
  const struct {
    const char* text;
    std::optional<int> value;
  } kCases[] = {
      {"0", 0},           {"007", 7}, {"123456789", 123456789},
      {"1234567890", {}}, {"", {}},   {"-1", {}},
      {"+1", {}},         {" 1", {}}, {"1 ", {}},
      {"1e2", {}},        {"١", {}},  {"0x10", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value, ParseSettingsNumber(c.text));
  }
}

}  // namespace
}  // namespace halvex
