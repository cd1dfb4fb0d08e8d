/*
 * Checks the settings page handler from three sides. Plain tests feed the free helper functions
 * edge values, such as a level that is not a number or a language list of bare commas. Fixture
 * tests then build a real handler on in-memory preferences, library and tabs, change one of those
 * owners, drain the task queue and compare the section names that reached a recording page. A last
 * group writes raw message bytes into the pipe and expects malformed ones to close it. The fixture
 * tests share one order: construct the handler, discard its first pushes, make the change, run the
 * loop, and only then look. Process-wide state, such as the UI locale, the local state and the
 * default-browser answer delay, is put back at the end.
 */
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/scoped_path_override.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/shell_integration.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/test/testing_pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_page_driver.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/mac_device_name.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/sites/site_search_engines.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "mac/host.h"
#include "mac/user_defaults.h"
#include "mojo/public/cpp/bindings/lib/generated_support.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

namespace mojom = settings::mojom;

// Keeps only the values, in list order, so that a whole choice list can be compared with a literal
// vector.
std::vector<std::string> Values(const std::vector<mojom::ChoicePtr>& list) {
  std::vector<std::string> values;
  for (const mojom::ChoicePtr& choice : list) {
    values.push_back(choice->value);
  }
  return values;
}

// Pins the wire size of each record, so a field added, dropped or widened fails here when it
// changes the layout. The size includes the 8-byte struct header: Choice is 8 plus two 8-byte
// string pointers, which makes 24.
TEST(SettingsRecordsTest, RecordsPackToTheirSizes) {
  EXPECT_EQ(24u, mojom::Choice::kEncodedSize);
  EXPECT_EQ(144u, mojom::General::kEncodedSize);
  EXPECT_EQ(56u, mojom::SyncFolder::kEncodedSize);
  EXPECT_EQ(32u, mojom::OtherDevice::kEncodedSize);
  EXPECT_EQ(24u, mojom::WindowFrame::kEncodedSize);
  EXPECT_EQ(48u, mojom::AppIcons::kEncodedSize);
  EXPECT_EQ(40u, mojom::AppIconChoice::kEncodedSize);
  EXPECT_EQ(48u, mojom::Advanced::kEncodedSize);
  EXPECT_EQ(16u, mojom::PrivacyToggles::kEncodedSize);
  EXPECT_EQ(48u, mojom::UpdateStatus::kEncodedSize);
  EXPECT_EQ(32u, mojom::Accessibility::kEncodedSize);
  EXPECT_EQ(48u, mojom::SiteSearch::kEncodedSize);
  EXPECT_EQ(24u, mojom::SiteSearchInput::kEncodedSize);
  EXPECT_EQ(64u, mojom::Space::kEncodedSize);
  EXPECT_EQ(24u, mojom::ProfileChoice::kEncodedSize);
  EXPECT_EQ(88u, mojom::Translate::kEncodedSize);
  EXPECT_EQ(48u, mojom::OpenAI::kEncodedSize);
  EXPECT_EQ(32u, mojom::AlwaysTranslate::kEncodedSize);
  EXPECT_EQ(48u, mojom::OpenAIInput::kEncodedSize);
  EXPECT_EQ(24u, mojom::ShortcutGroup::kEncodedSize);
  EXPECT_EQ(24u, mojom::ShortcutRow::kEncodedSize);
}

// The position in the table is the model's state and the entry is the page's. The mapping is not
// one to one: 5 and 6 both become 5, 8 and 9 become 7, and 7 and 10 become 6, so the page's state
// cannot be turned back into the model's.
TEST(SettingsSnapshotsTest, UpdateStatesMapByTheTable) {
  const int kExpected[] = {0, 2, 1, 3, 4, 5, 5, 6, 7, 7, 6};
  for (int state = 0; state <= 10; ++state) {
    EXPECT_EQ(kExpected[state], static_cast<int>(ToPageUpdateState(state)))
        << state;
  }
  // The nearest numbers outside the table on either side must fall back to idle rather than index
  // past an end.
  EXPECT_EQ(mojom::UpdateState::kIdle, ToPageUpdateState(11));
  EXPECT_EQ(mojom::UpdateState::kIdle, ToPageUpdateState(-1));
}

// The level for a wanted percentage p is log(p / 100) / log(1.2), which is how the cases below get
// theirs. A percentage that is no preset is inserted in order: 120 lands between 110 and 125, 300
// at the end, 50 at the front. The case of 110 has to round back onto the preset exactly, or the
// list would grow to nine.
TEST(SettingsSnapshotsTest, ZoomPercentAndChoices) {
  const struct {
    double level;
    int percent;
    std::vector<std::string> choices;
  } kCases[] = {
      {0, 100, {"75%", "90%", "100%", "110%", "125%", "150%", "175%", "200%"}},
      {1,
       120,
       {"75%", "90%", "100%", "110%", "120%", "125%", "150%", "175%", "200%"}},
      {std::log(3.0) / std::log(1.2),
       300,
       {"75%", "90%", "100%", "110%", "125%", "150%", "175%", "200%", "300%"}},
      {std::log(0.5) / std::log(1.2),
       50,
       {"50%", "75%", "90%", "100%", "110%", "125%", "150%", "175%", "200%"}},
      {std::log(1.1) / std::log(1.2),
       110,
       {"75%", "90%", "100%", "110%", "125%", "150%", "175%", "200%"}},
      // Bad stored levels fall back to 100%.
      {std::numeric_limits<double>::quiet_NaN(),
       100,
       {"75%", "90%", "100%", "110%", "125%", "150%", "175%", "200%"}},
      {std::numeric_limits<double>::infinity(),
       100,
       {"75%", "90%", "100%", "110%", "125%", "150%", "175%", "200%"}},
  };
  // The percentage goes straight on into the choice list, so a case covers both steps together, as
  // the zoom menu needs its current value among the choices.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.level);
    const int percent = ZoomPercentForLevel(c.level);
    EXPECT_EQ(c.percent, percent);
    EXPECT_EQ(c.choices, Values(BuildZoomChoices(percent)));
  }
  // Half a percent rounds away from zero: 1.2^level = 1.125 exactly.
  EXPECT_EQ(113, ZoomPercentForLevel(std::log(1.125) / std::log(1.2)));
  // A huge level stays a number that fits.
  EXPECT_EQ(1000000, ZoomPercentForLevel(1e9));
}

// 12 is one of the 17 fixed sizes, so the list stays as it is; a size outside them makes it 18.
TEST(SettingsSnapshotsTest, MinimumFontSizeChoices) {
  std::vector<mojom::ChoicePtr> choices = BuildMinFontSizeChoices(12);
  ASSERT_EQ(17u, choices.size());
  EXPECT_EQ("0", choices[0]->value);
  EXPECT_EQ("None", choices[0]->label);
  EXPECT_EQ("24", choices.back()->value);
  // 19 is smaller than the last fixed size, 24, yet it goes to the end: unlike the zoom choices,
  // this list does not insert in order.
  choices = BuildMinFontSizeChoices(19);
  ASSERT_EQ(18u, choices.size());
  EXPECT_EQ("19", choices.back()->value);
  EXPECT_EQ("19", choices.back()->label);
  // A negative stored size is listed as it stands, not clamped, so the page still has a choice
  // matching the current value.
  choices = BuildMinFontSizeChoices(-1);
  ASSERT_EQ(18u, choices.size());
  EXPECT_EQ("-1", choices.back()->value);
}

// Empty pieces are dropped after trimming, so the double comma in the first input gives no entry,
// and an input of just spaces and commas gives an empty list.
TEST(SettingsSnapshotsTest, AcceptLanguagesAreSplitAndTrimmed) {
  EXPECT_EQ((std::vector<std::string>{"en-US", "zh-CN", "fr"}),
            SplitAcceptLanguages("en-US, zh-CN,,fr"));
  EXPECT_TRUE(SplitAcceptLanguages("").empty());
  EXPECT_TRUE(SplitAcceptLanguages(" , ,").empty());
}

// "en-XA" is kept out of the English group and sorts by its label, which puts "English (pseudo)"
// between "Afrikaans" and "French". "English" comes before "English (United Kingdom)", and
// "French" before "French (Canada)", because a prefix sorts first. The order follows labels, not
// codes: "de" comes last as "German".
TEST(SettingsSnapshotsTest, LanguagesSortEnglishFirstThenBytewise) {
  std::vector<mojom::ChoicePtr> choices;
  // Entries are added out of order on purpose of the test, so a sort that did nothing would fail.
  auto add = [&choices](const char* value, const char* label) {
    auto choice = mojom::Choice::New();
    choice->value = value;
    choice->label = label;
    choices.push_back(std::move(choice));
  };
  add("fr", "French");
  add("en-XA", "English (pseudo)");
  add("en-GB", "English (United Kingdom)");
  add("de", "German");
  add("en", "English");
  add("fr-CA", "French (Canada)");
  add("af", "Afrikaans");
  SortLanguageChoices(choices);
  EXPECT_EQ((std::vector<std::string>{"en", "en-GB", "af", "en-XA", "fr",
                                      "fr-CA", "de"}),
            Values(choices));
}

// Page times are milliseconds since the Unix epoch, as a double. A null time gives 0, so the page
// cannot tell it from the epoch itself, and the two extremes become infinities instead of large
// finite numbers.
TEST(SettingsSnapshotsTest, PageTimes) {
  EXPECT_EQ(0, ToPageTime(base::Time()));
  EXPECT_EQ(1500, ToPageTime(base::Time::FromMillisecondsSinceUnixEpoch(1500)));
  EXPECT_EQ(std::numeric_limits<double>::infinity(),
            ToPageTime(base::Time::Max()));
  EXPECT_EQ(-std::numeric_limits<double>::infinity(),
            ToPageTime(base::Time::Min()));
}

// The launch language is the setting at the first build or at the first
// change, whichever comes first: a change before any build must still read
// as needing a restart.
TEST(SettingsSnapshotsTest, LaunchLanguageIsTakenAtTheFirstReadOrWrite) {
  // Redirects the user defaults directory for the length of the test, so the language writes below
  // do not touch the real settings of whoever runs it.
  base::ScopedPathOverride defaults(mac::DIR_USER_DEFAULTS);
  mac::SetMainBundleIdentifier("org.example.Browser");
  const std::string original = GetAppLanguageOverride();
  ResetLaunchUiLanguageForTesting();
  SetAppLanguageOverride("");
  ResetLaunchUiLanguageForTesting();
  // The first change must record the old setting before it writes the new one. Written the other
  // way round, the launch value would already read "zh-CN" and the inequality below would fail.
  SetUiLanguageSetting("zh-CN");
  EXPECT_EQ("", LaunchUiLanguage());
  EXPECT_NE(GetAppLanguageOverride(), LaunchUiLanguage());
  // Going back to the launch value makes the two equal again, so no restart is called for any
  // more.
  SetUiLanguageSetting("");
  EXPECT_EQ(GetAppLanguageOverride(), LaunchUiLanguage());

  // The other order: the value is read first, and a later change must leave the remembered one
  // alone.
  ResetLaunchUiLanguageForTesting();
  SetAppLanguageOverride("en-US");
  EXPECT_EQ("en-US", LaunchUiLanguage());
  SetUiLanguageSetting("zh-CN");
  EXPECT_EQ("en-US", LaunchUiLanguage());

  // The remembered launch value outlives a single test, so both it and the setting are restored
  // for the tests that run after this one in the same process.
  SetAppLanguageOverride(original);
  ResetLaunchUiLanguageForTesting();
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

namespace mojom = settings::mojom;

// Records the sections pushed to the page, by name, in order.
class RecordingSettingsPage : public mojom::Page {
 public:
  // Hands over the names and leaves the list empty, so each call sees just the pushes since the
  // one before. The last General and the last spaces are kept across calls.
  std::vector<std::string> TakeEvents() { return std::exchange(events_, {}); }
  const mojom::General* last_general() const { return last_general_.get(); }
  const std::vector<mojom::SpacePtr>& last_spaces() const {
    return last_spaces_;
  }

  void OnGeneralChanged(mojom::GeneralPtr general) override {
    events_.push_back("general");
    last_general_ = std::move(general);
  }
  void OnAdvancedChanged(mojom::AdvancedPtr advanced) override {
    events_.push_back("advanced");
  }
  void OnAccessibilityChanged(mojom::AccessibilityPtr accessibility) override {
    events_.push_back("accessibility");
  }
  void OnSiteSearchesChanged(
      std::vector<mojom::SiteSearchPtr> site_searches) override {
    events_.push_back("site_searches");
  }
  void OnSpacesChanged(std::vector<mojom::SpacePtr> spaces,
                       std::vector<mojom::ProfileChoicePtr> profiles) override {
    events_.push_back("spaces");
    last_spaces_ = std::move(spaces);
  }
  void OnTranslateChanged(mojom::TranslatePtr translate) override {
    events_.push_back("translate");
  }
  // The three sync-folder notices are not recorded, so a comparison of events says nothing about
  // them.
  void OnSyncFolderHasLibrary(const std::string& folder) override {}
  void OnSyncFolderFailed(const std::string& folder, int32_t reason) override {}
  void OnSyncFolderQuestion(const std::string& folder,
                            int32_t question) override {}

 private:
  std::vector<std::string> events_;
  mojom::GeneralPtr last_general_;
  std::vector<mojom::SpacePtr> last_spaces_;
};

// Owns everything a handler reads or watches, and keeps the handler itself replaceable so a test
// can decide when it is built and when it goes.
class SettingsPageHandlerTest : public ShellTabTest {
 protected:
  // The order matters: the browser process must exist before local state is attached to it, and
  // the library before the device tabs that are created from it. The loop is drained before any
  // handler exists, so startup work of the library is not mistaken for a change.
  SettingsPageHandlerTest() {
    CHECK(temp_.CreateUniqueTempDir());
    TestingBrowserProcess::CreateInstance();
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    LibraryModel::SetForTesting(library_.get());
    device_tabs_ = DeviceTabs::CreateForTesting(library_.get());
    task_environment_.RunUntilIdle();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
  }
  // Takes things down in the reverse direction. The handler goes first because it observes the
  // others, and the device tabs go before the library they were made from. The global library
  // pointer is cleared before the object is freed so that it does not dangle.
  ~SettingsPageHandlerTest() override {
    handler_.reset();
    task_environment_.RunUntilIdle();
    contents_.reset();
    device_tabs_.reset();
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    // A test may have left another locale in place, as GeneralInBothLanguages does, and the locale
    // belongs to the process, not to the fixture.
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  // Builds a handler for the fixture's page, and may be called again in the same test. Both pipe
  // ends are reset first, since a bound receiver or remote cannot be bound a second time.
  void MakeHandler() {
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<SettingsPageHandler>(
        contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
    // Lets whatever the constructor started reach the page and then throws those events away, so a
    // test's first TakeEvents holds only what the test caused.
    task_environment_.RunUntilIdle();
    page_.TakeEvents();
  }

  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::unique_ptr<content::WebContents> contents_;
  RecordingSettingsPage page_;
  // Holds a pointer to the recording page, so it has to be declared after it: members are
  // destroyed in reverse order, and the receiver then goes first.
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<SettingsPageHandler> handler_;
};

// Each watched preference pushes its sections, in order.
TEST_F(SettingsPageHandlerTest, PreferencesPushTheirSections) {
  MakeHandler();
  PrefService* prefs = profile_.GetPrefs();
  // The expected lists are exact and ordered. The accept languages, the recent target and the
  // translate backend feed two sections, General and then Translate, while the OpenAI endpoint
  // shows only in Translate. The flag picks the store: the profile's preferences or the
  // browser-wide local state.
  const struct {
    bool local_state;
    const char* key;
    base::Value value;
    std::vector<std::string> events;
  } kCases[] = {
      {false,
       "intl.accept_languages",
       base::Value("fr,de"),
       {"general", "translate"}},
      {false,
       "translate_recent_target",
       base::Value("de"),
       {"general", "translate"}},
      {false,
       "halvex.translate.backend",
       base::Value("off"),
       {"general", "translate"}},
      {false,
       "halvex.translate.openai.endpoint",
       base::Value("https://x"),
       {"translate"}},
      {false, "download.default_directory", base::Value("/tmp/d"), {"general"}},
      {false, "enable_do_not_track", base::Value(true), {"advanced"}},
      {false, "profile.cookie_controls_mode", base::Value(1), {"advanced"}},
      {false,
       "webkit.webprefs.minimum_font_size",
       base::Value(19),
       {"accessibility"}},
      {false, "partition.default_zoom_level", base::Value(1.0), {"general"}},
      {true, "dns_over_https.mode", base::Value("off"), {"advanced"}},
      {true, "halvex.window_frame.width", base::Value(16), {"general"}},
      {true, "halvex.app_icon.follow_system", base::Value(true), {"general"}},
  };
  // The loop is drained after each write, so a push counts for its own case and a late or doubled
  // one breaks the comparison. The values are cloned because a base::Value cannot be copied.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    (c.local_state ? static_cast<PrefService*>(&local_state_) : prefs)
        ->Set(c.key, c.value.Clone());
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.events, page_.TakeEvents());
  }
}

TEST_F(SettingsPageHandlerTest, LibraryChangePushesGeneralThenSpaces) {
  MakeHandler();
  const std::string space = library_->CreateSpace(u"Work", "", "", "");
  const std::string folder = library_->AddFolder(space, u"f", "", -1);
  library_->AddEntry(space, u"a", GURL("https://a.test/"), folder, -1);
  library_->AddEntry(space, u"b", GURL("https://b.test/"), "", -1);
  // Four library changes were made and may have caused more than one round of pushes, so just the
  // last two events are checked. They must be General and then the spaces.
  task_environment_.RunUntilIdle();
  std::vector<std::string> events = page_.TakeEvents();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ("general", events[events.size() - 2]);
  EXPECT_EQ("spaces", events.back());
  // The space is looked up by id because the library may hold other spaces besides the one made
  // here.
  const mojom::Space* work = nullptr;
  for (const mojom::SpacePtr& s : page_.last_spaces()) {
    if (s->id == space) {
      work = s.get();
    }
  }
  ASSERT_TRUE(work);
  // The folder itself is not a favorite, but the entry inside it is: one nested entry plus one at
  // the top level makes 2.
  EXPECT_EQ(2, work->favorites);
  EXPECT_EQ("W", work->letter);
}

// Ten tabs within 100 ms: one push, 400 ms after the first.
TEST_F(SettingsPageHandlerTest, TabBurstsPushOnceAfterTheDelay) {
  // The browser exists before the handler, so the handler must pick up its tab strip on
  // construction rather than from a browser-added notice.
  Browser* browser = CreateBrowser();
  MakeHandler();
  // Each tab is followed by 10 ms, so the first is added at 0 ms, the last at 90 ms, and the loop
  // ends at 100 ms.
  for (int i = 0; i < 10; ++i) {
    AddTab(browser, "a", true, "s1");
    task_environment_.FastForwardBy(base::Milliseconds(10));
  }
  EXPECT_TRUE(page_.TakeEvents().empty());
  // This reaches 399 ms after the first tab, and the next step reaches 400. A timer restarted by
  // every tab would fire only at 490 ms, so the push at 400 shows that the first change fixes the
  // moment.
  task_environment_.FastForwardBy(base::Milliseconds(299));
  EXPECT_TRUE(page_.TakeEvents().empty());
  task_environment_.FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  EXPECT_EQ((OpenTabCounts{{"s1", 10}}), handler_->cached_open_tabs());

  // A tab opened and closed again: the check finds the same counts.
  AddTab(browser, "b", true, "s1");
  browser->tab_strip_model()->CloseWebContentsAt(
      browser->tab_strip_model()->count() - 1, 0);
  // Well past the 400 ms, so the check has run. It counted ten tabs for the space again, found the
  // kept counts unchanged and had nothing to push.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(page_.TakeEvents().empty());

  // Selecting another tab schedules nothing.
  browser->tab_strip_model()->ActivateTabAt(0);
  // Read at once, before any time passes: the previous timer has already fired, so a running one
  // could only come from the selection change.
  EXPECT_FALSE(handler_->open_tabs_check_pending());
}

TEST_F(SettingsPageHandlerTest, GoneWithATimerAndRepliesPending) {
  Browser* browser = CreateBrowser();
  MakeHandler();
  AddTab(browser, "a", true, "s1");
  // Makes sure the timer really is running; otherwise destroying the handler next would prove
  // nothing about it.
  EXPECT_TRUE(handler_->open_tabs_check_pending());
  handler_.reset();
  // The browser goes after the handler; nothing is left observing it.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(page_.TakeEvents().empty());
}

// Five engines are added and two remain. The chosen default, the one with a prepopulated id and
// the one with an ftp address are left out, while the inactive one stays in the list, marked as
// such.
TEST_F(SettingsPageHandlerTest, SiteSearchesAreTheUsersOwnEngines) {
  TemplateURLService* service =
      TemplateURLServiceFactory::GetForProfile(&profile_);
  auto add = [service](const char16_t* keyword, const std::string& url,
                       int prepopulate_id, bool active) {
    TemplateURLData data;
    data.SetKeyword(keyword);
    data.SetShortName(std::u16string(keyword) + u" search");
    data.SetURL(url);
    data.prepopulate_id = prepopulate_id;
    // An active engine is given the unspecified status, not an explicit yes, so the test also
    // requires that an engine without a recorded status counts as active.
    data.is_active = active ? TemplateURLData::ActiveStatus::kUnspecified
                            : TemplateURLData::ActiveStatus::kFalse;
    return service->Add(std::make_unique<TemplateURL>(data));
  };
  // Becomes the default engine below. It would pass as a site search otherwise, so it is this
  // choice alone that keeps it out of the list.
  TemplateURL* google =
      add(u"g", "https://google.test/?q={searchTerms}", 0, true);
  service->SetUserSelectedDefaultSearchProvider(google);
  add(u"wiki", "https://Wiki.Test/w?search={searchTerms}", 0, true);
  add(u"built-in", "https://bing.test/?q={searchTerms}", 3, true);
  add(u"ftp", "ftp://files.test/{searchTerms}", 0, true);
  add(u"off", "https://docs.test/?q={searchTerms}", 0, false);
  MakeHandler();

  std::vector<mojom::SiteSearchPtr> searches = handler_->BuildSiteSearches();
  ASSERT_EQ(2u, searches.size());
  EXPECT_EQ("wiki search", searches[0]->name);
  // The host is lower-cased for display, while the address keeps the case it was stored with and
  // shows the search placeholder as %s.
  EXPECT_EQ("wiki.test", searches[0]->host);
  EXPECT_EQ("https://Wiki.Test/w?search=%s", searches[0]->url);
  EXPECT_TRUE(searches[0]->active);
  EXPECT_FALSE(searches[1]->active);
  mojom::GeneralPtr general = handler_->BuildGeneral();
  // The count takes in the inactive engine, but the names cover active ones only, hence 2 against
  // a single name.
  EXPECT_EQ(2, general->site_search_count);
  EXPECT_EQ((std::vector<std::string>{"wiki search"}),
            general->site_search_names);

  // A site search's id on the page is the engine's numeric id written as decimal text, which is
  // what later edits and removals send back.
  EXPECT_EQ(
      searches[0]->id,
      base::NumberToString(FindSiteSearchForHost(service, "wiki.test")->id()));
  // The lookup compares with the lower-cased host and does not fold its argument, so callers must
  // pass the host in that form. The default engine is not found either, in line with the list
  // above.
  EXPECT_EQ(nullptr, FindSiteSearchForHost(service, "Wiki.Test"));
  EXPECT_EQ(nullptr, FindSiteSearchForHost(service, ""));
  EXPECT_EQ(nullptr, FindSiteSearchForHost(service, "google.test"));
}

TEST_F(SettingsPageHandlerTest, GeneralInBothLanguages) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    // Set before the handler is made, so that everything built in this pass uses one language.
    // Each pass replaces the previous handler.
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    MakeHandler();
    const bool chinese = std::string(locale) == "zh-CN";
    mojom::GeneralPtr general = handler_->BuildGeneral();
    // With no folder chosen the field carries a translated sentence instead of a path, so the page
    // can show it as it is; the enabled flag is what tells the two apart.
    EXPECT_EQ(chinese ? "未选择，只在这台设备上" : "None; only on this device",
              general->sync->folder);
    EXPECT_FALSE(general->sync->enabled);
    EXPECT_EQ("100%", general->zoom);
    ASSERT_EQ(3u, general->ui_language_choices.size());
    EXPECT_EQ(chinese ? "跟随系统" : "Same as the system",
              general->ui_language_choices[0]->label);
    EXPECT_EQ("google", general->search_engine);
    EXPECT_FALSE(general->is_default_browser);
    mojom::AccessibilityPtr accessibility = handler_->BuildAccessibility();
    EXPECT_EQ(chinese ? "无" : "None",
              accessibility->min_font_size_choices[0]->label);
    EXPECT_FALSE(accessibility->focus_highlight_available);
    EXPECT_TRUE(accessibility->live_caption_available);
  }
}

TEST_F(SettingsPageHandlerTest, AdvancedWithoutAnUpdateDriver) {
  local_state_.SetString("dns_over_https.mode", "");
  MakeHandler();
  mojom::AdvancedPtr advanced = handler_->BuildAdvanced();
  // Without a driver the update record is null, not an idle state, while the other fields of the
  // section are still filled in.
  EXPECT_FALSE(advanced->update);
  EXPECT_TRUE(advanced->privacy->secure_dns);
  EXPECT_TRUE(advanced->privacy->preload);
  EXPECT_EQ("Halvex 0.1.0", advanced->version);
  EXPECT_EQ("156.0.8078.114", advanced->chromium_version);
}

// The bad values are stored before the handler is built, so both its construction and the
// snapshots have to cope with them.
TEST_F(SettingsPageHandlerTest, BadPreferenceValuesStillBuild) {
  PrefService* prefs = profile_.GetPrefs();
  prefs->SetDouble("partition.default_zoom_level",
                   std::numeric_limits<double>::quiet_NaN());
  prefs->SetInteger("webkit.webprefs.minimum_font_size", -1);
  // 10 << 20 is 10,485,760 commas, which split into nothing but empty pieces. The list must come
  // out empty however long the text is.
  prefs->SetString("intl.accept_languages", std::string(10 << 20, ','));
  MakeHandler();
  mojom::GeneralPtr general = handler_->BuildGeneral();
  EXPECT_EQ("100%", general->zoom);
  EXPECT_TRUE(general->languages.empty());
  EXPECT_EQ("-1", handler_->BuildAccessibility()->min_font_size);
}

// The zoom shown is the host zoom map's default level; a change of the map
// pushes General, until the handler goes.
TEST_F(SettingsPageHandlerTest, ZoomFollowsTheHostZoomMap) {
  content::HostZoomMap* map =
      content::HostZoomMap::GetDefaultForBrowserContext(&profile_);
  // Set before the handler exists: level 1 is 1.2 to the first power, so the first snapshot must
  // read the map's present level and show 120%.
  map->SetDefaultZoomLevel(1);
  MakeHandler();
  EXPECT_EQ("120%", handler_->BuildGeneral()->zoom);
  map->SetDefaultZoomLevel(std::log(1.5) / std::log(1.2));
  task_environment_.RunUntilIdle();
  // The map also writes the level to a preference whose change pushes General as well, so exactly
  // one event shows that a single zoom change is not reported twice.
  EXPECT_EQ((std::vector<std::string>{"general"}), page_.TakeEvents());
  ASSERT_TRUE(page_.last_general());
  EXPECT_EQ("150%", page_.last_general()->zoom);
  // 150 is a preset, so the list keeps its eight entries; 120 would have made nine.
  EXPECT_EQ(8u, page_.last_general()->zoom_choices.size());
  // The map keeps the level in the profile's preferences.
  EXPECT_DOUBLE_EQ(
      std::log(1.5) / std::log(1.2),
      profile_.GetPrefs()->GetDouble("partition.default_zoom_level"));
  // A level that is not a number causes no push at all.
  map->SetDefaultZoomLevel(std::numeric_limits<double>::quiet_NaN());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(page_.TakeEvents().empty());
  // The map outlives the handler, so the zoom subscription must end with it; a change afterwards
  // would otherwise call into a destroyed object.
  handler_.reset();
  map->SetDefaultZoomLevel(0);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(page_.TakeEvents().empty());
}

// An off-the-record page keeps no zoom levels: 100%, and nothing to watch.
TEST_F(SettingsPageHandlerTest, NoZoomPreferencesOffTheRecord) {
  Profile* otr = profile_.GetPrimaryOTRProfile(true);
  // Level 2 would show as 144%, so the 100% expected below proves that the handler does not read
  // this map.
  content::HostZoomMap::GetDefaultForBrowserContext(otr)->SetDefaultZoomLevel(
      2);
  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(content::WebContents::CreateParams(otr));
  mojo::Remote<mojom::PageHandler> remote;
  RecordingSettingsPage page;
  mojo::Receiver<mojom::Page> page_receiver(&page);
  // Declared after the contents, the recording page and both pipe ends, so it is destroyed before
  // them.
  SettingsPageHandler handler(contents.get(),
                              page_receiver.BindNewPipeAndPassRemote(),
                              remote.BindNewPipeAndPassReceiver());
  EXPECT_EQ("100%", handler.BuildGeneral()->zoom);
  task_environment_.RunUntilIdle();
  page.TakeEvents();
  content::HostZoomMap::GetDefaultForBrowserContext(otr)->SetDefaultZoomLevel(
      3);
  task_environment_.RunUntilIdle();
  // Other sections may still be pushed; only General would betray that the zoom is being watched.
  for (const std::string& event : page.TakeEvents()) {
    EXPECT_NE("general", event);
  }
}

// Browsers and their tab strips go in any order around the handler: a
// closed browser's strip leaves the set, a new one joins it once, and the
// counts are checked again.
TEST_F(SettingsPageHandlerTest, BrowsersComeAndGoAroundTheHandler) {
  Browser* first = CreateBrowser();
  AddTab(first, "a", true, "s1");
  MakeHandler();
  // The strip that was already there is observed at once, but its tab is not counted yet: the kept
  // counts are filled by a check, not by construction.
  EXPECT_EQ(1u, handler_->observed_tab_strips());
  EXPECT_TRUE(handler_->cached_open_tabs().empty());

  Browser* second = CreateBrowser();
  AddTab(second, "b", true, "s2");
  // The new browser joined through its added notice, and the tab opened in it did not add its
  // strip a second time.
  EXPECT_EQ(2u, handler_->observed_tab_strips());
  task_environment_.FastForwardBy(base::Milliseconds(400));
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  // One check counts across all browsers, so the tab that was open before the handler now appears
  // too.
  EXPECT_EQ((OpenTabCounts{{"s1", 1}, {"s2", 1}}),
            handler_->cached_open_tabs());

  // Closing the last tab makes the browser go, and draining the loop lets that finish without
  // moving the clock, so the set of strips can be checked before the timer fires.
  first->tab_strip_model()->CloseAllTabs();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1u, handler_->observed_tab_strips());
  task_environment_.FastForwardBy(base::Milliseconds(400));
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  // A space without open tabs loses its entry; it is not kept with a count of 0.
  EXPECT_EQ((OpenTabCounts{{"s2", 1}}), handler_->cached_open_tabs());

  // The handler goes first, the last browser after it.
  handler_.reset();
  second->tab_strip_model()->CloseAllTabs();
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(page_.TakeEvents().empty());
}

// The page's own profile goes while the page is open, with a General reply
// and an open-tabs check pending: the handler stops every observation and
// cuts the page off first, and nothing reaches the gone profile after.
TEST_F(SettingsPageHandlerTest, OwnProfileDeletedWhileOpen) {
  Browser* browser = CreateBrowser();
  // Holds back the default-browser answer that GetGeneral waits for, so the reply is still
  // outstanding when the profile goes.
  shell_integration::SetDefaultBrowserAnswerDelayForTesting(base::Seconds(1));
  // The page gets a profile of its own, which can be destroyed while the fixture's profile,
  // library and browser live on to produce further changes.
  auto other = std::make_unique<TestingProfile>();
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(other.get()));
  RecordingSettingsPage page;
  mojo::Receiver<mojom::Page> page_receiver(&page);
  mojo::Remote<mojom::PageHandler> remote;
  auto handler = std::make_unique<SettingsPageHandler>(
      contents.get(), page_receiver.BindNewPipeAndPassRemote(),
      remote.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  bool replied = false;
  remote->GetGeneral(base::BindOnce(
      [](bool* replied, mojom::GeneralPtr) { *replied = true; }, &replied));
  // Delivers the request to the handler. Draining the loop does not advance the mock clock, so the
  // one-second answer stays pending.
  task_environment_.RunUntilIdle();
  AddTab(browser, "a", true, "s1");
  ASSERT_TRUE(handler->open_tabs_check_pending());
  ASSERT_EQ(1u, handler->observed_tab_strips());
  task_environment_.RunUntilIdle();
  page.TakeEvents();

  // The checks below follow without running the loop: everything must be stopped and disconnected
  // within the profile's own destruction, since its services and preferences are gone right after
  // it.
  other.reset();
  EXPECT_TRUE(handler->profile_gone());
  EXPECT_FALSE(handler->is_connected());
  EXPECT_FALSE(handler->open_tabs_check_pending());
  EXPECT_EQ(0u, handler->observed_tab_strips());
  // Library, device, update, tab and local-state changes reach nothing.
  library_->CreateSpace(u"Later", "", "", "");
  device_tabs_->SetDeviceName(u"Renamed");
  ShellUpdate::Get()->OnCheckFailed();
  ShellUpdate::Get()->ResetToIdle();
  AddTab(browser, "b", true, "s1");
  local_state_.SetString("dns_over_https.mode", "off");
  // Two seconds cover both the delayed answer and the 400 ms tab check, so anything still
  // scheduled would have shown itself.
  task_environment_.FastForwardBy(base::Seconds(2));
  // The waiting reply is dropped, not answered with a half-built section.
  EXPECT_FALSE(replied);
  EXPECT_TRUE(page.TakeEvents().empty());
  EXPECT_FALSE(remote.is_connected());
  handler.reset();
  // The delay is shared by the whole process, so it is set back for later tests.
  shell_integration::SetDefaultBrowserAnswerDelayForTesting(base::TimeDelta());
}

// Another profile removed from the storage while the page is open: the
// spaces are pushed again with the profile choices that are left.
TEST_F(SettingsPageHandlerTest, AnotherProfileRemovedWhileOpen) {
  // The fixture sets up no profile manager, and the handler finds the profile storage through it,
  // so it must be in place before MakeHandler.
  TestingBrowserProcess::GetGlobal()->SetProfileManager(
      std::make_unique<ProfileManager>(temp_.GetPath()));
  ProfileAttributesStorage& storage = TestingBrowserProcess::GetGlobal()
                                          ->profile_manager()
                                          ->GetProfileAttributesStorage();
  // Both profiles are added before the handler exists, so that the removal is the only storage
  // change it hears of.
  storage.AddProfile(temp_.GetPath().Append("Default"), u"Me", false);
  storage.AddProfile(temp_.GetPath().Append("Profile 1"), u"Work", false);
  MakeHandler();
  storage.RemoveProfile(temp_.GetPath().Append("Profile 1"));
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  const std::vector<mojom::ProfileChoicePtr> choices =
      handler_->BuildProfileChoices();
  ASSERT_EQ(1u, choices.size());
  // A choice's id is the last part of the profile's path, not its shown name, which here is "Me".
  EXPECT_EQ("Default", choices[0]->id);
  // The handler observes the manager's storage, so it has to go before the manager is destroyed.
  handler_.reset();
  TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

namespace mojom = settings::mojom;

// Overwrites four bytes of an encoded message in place, leaving its length alone. The range check
// ends only this helper, not the caller; the message then stays valid, and the case fails because
// it is accepted.
void Poke(mojo::Message& m, size_t offset, uint32_t value) {
  ASSERT_LE(offset + sizeof(value), m.bytes().size());
  std::memcpy(m.bytes().data() + offset, &value, sizeof(value));
}

// The first three arguments are the ordinal, the flags and the request id. Ordinals follow the
// order of the interface's methods from 0, so the eight getters take 0 to 7 and SetToggle is 8. In
// the result the toggle sits at offset 32.
mojo::Message SetToggleMessage() {
  mojom::internal::PageHandler_SetToggle_Params params;
  params.toggle = mojom::Toggle::kDoNotTrack;
  params.on = true;
  return mojo::internal::EncodeBody(8, 0, 0, params);
}

// The name is a 64-bit relative pointer at offset 32. The string it leads to starts at 40 with its
// byte size and its element count at 44, and the characters follow from 48.
mojo::Message SetDeviceNameMessage() {
  mojom::internal::PageHandler_SetDeviceName_Params params;
  params.name = "Mac";
  return mojo::internal::EncodeBody(10, 0, 0, params);
}

// The array header lies at 40 like a string's, so its element count, 2 here, is at offset 44.
mojo::Message SetLanguagesMessage() {
  mojom::internal::PageHandler_SetLanguages_Params params;
  params.languages = {"en", "fr"};
  return mojo::internal::EncodeBody(14, 0, 0, params);
}

// The only one of the four that wants an answer, so it carries the reply flag and a request id.
mojo::Message GetGeneralMessage() {
  mojom::internal::PageHandler_GetGeneral_Params params;
  return mojo::internal::EncodeBody(0, mojo::kMessageExpectsResponse, 1,
                                    params);
}

// The page's raw messages the handler must refuse: each closes the pipe
// before the handler sees it.
TEST_F(SettingsPageHandlerTest, RefusesMalformedMessages) {
  // Message header 24 bytes, then the parameters' struct header (8) and
  // fields from 32.
  const struct {
    const char* name;
    // Makes a new message on each call, because sending moves the bytes out.
    std::function<mojo::Message()> make;
  } kCases[] = {
      {"ordinal 52",
       [] {
         mojo::Message m = SetToggleMessage();
         // The ordinal is at offset 8. The interface has 52 methods, numbered 0 to 51, so 52 is
         // the first unused one; a new method would make this case valid and the number would have
         // to move up.
         Poke(m, 8, 52);
         return m;
       }},
      {"ordinal 2^31",
       [] {
         mojo::Message m = SetToggleMessage();
         // Only the top bit is set, which a signed comparison would take for a negative ordinal
         // below the limit.
         Poke(m, 8, 0x80000000u);
         return m;
       }},
      {"reply method sent plain",
       [] {
         mojo::Message m = GetGeneralMessage();
         // Clears the flags at offset 12, so a method that must answer arrives without asking for
         // a reply.
         Poke(m, 12, 0);
         return m;
       }},
      {"plain method asking for a reply",
       [] {
         mojo::Message m = SetToggleMessage();
         Poke(m, 12, mojo::kMessageExpectsResponse);
         // A request id goes with the flag, so the header agrees with itself and only the mismatch
         // with SetToggle is left to refuse.
         Poke(m, 16, 7);
         return m;
       }},
      {"toggle 10",
       [] {
         mojo::Message m = SetToggleMessage();
         // The first of three toggles outside the enum's range: just above, negative, and with
         // only the sign bit set. A toggle added with the value 10 would make this case valid.
         Poke(m, 32, 10);
         return m;
       }},
      {"toggle -1",
       [] {
         mojo::Message m = SetToggleMessage();
         Poke(m, 32, 0xffffffffu);
         return m;
       }},
      {"toggle 2^31",
       [] {
         mojo::Message m = SetToggleMessage();
         Poke(m, 32, 0x80000000u);
         return m;
       }},
      {"struct size past the end",
       [] {
         mojo::Message m = SetToggleMessage();
         // Offset 24 is the parameters' own size field. 4096 reaches beyond the message, and the 4
         // of the next case is less than the 8 bytes of the struct header itself.
         Poke(m, 24, 4096);
         return m;
       }},
      {"struct size too small",
       [] {
         mojo::Message m = SetToggleMessage();
         Poke(m, 24, 4);
         return m;
       }},
      {"null name",
       [] {
         mojo::Message m = SetDeviceNameMessage();
         // Both halves of the 64-bit pointer have to be cleared to make it null; the name is a
         // required field.
         Poke(m, 32, 0);
         Poke(m, 36, 0);
         return m;
       }},
      {"name pointer out of range",
       [] {
         mojo::Message m = SetDeviceNameMessage();
         Poke(m, 32, 4096);
         return m;
       }},
      {"name pointer backwards",
       [] {
         mojo::Message m = SetDeviceNameMessage();
         // Together the halves read as -16. Added to the pointer's own position, 32, it would wrap
         // to 16, inside the message header, if the sum were not checked.
         Poke(m, 32, 0xfffffff0u);
         Poke(m, 36, 0xffffffffu);
         return m;
       }},
      {"name length past the end",
       [] {
         mojo::Message m = SetDeviceNameMessage();
         // The string's header: byte size, then element count.
         Poke(m, 40, 4096);
         // The two numbers agree with each other, 8 bytes of header plus 4088 characters being
         // 4096, so only a comparison with the real message length can catch them.
         Poke(m, 44, 4088);
         return m;
       }},
      {"language count 2^32-1",
       [] {
         mojo::Message m = SetLanguagesMessage();
         // The byte size at 40 still covers two elements. Multiplying this count by 8 bytes an
         // element overflows 32 bits, so the check must not rely on such a product.
         Poke(m, 44, 0xffffffffu);
         return m;
       }},
      {"truncated",
       [] {
         mojo::Message m = SetDeviceNameMessage();
         // 30 bytes hold the whole 24-byte message header but only 6 of the 8 bytes of the struct
         // header.
         m.bytes().resize(30);
         return m;
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    mojo::MessagePipe pipe;
    // The handler takes one end of a bare pipe and the test keeps the other, which lets it send
    // bytes that a bound remote would not produce.
    handler_ = std::make_unique<SettingsPageHandler>(
        contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
        mojo::PendingReceiver<mojom::PageHandler>(std::move(pipe.handle0)));
    task_environment_.RunUntilIdle();
    // Drops the pushes from construction, so the empty list checked after sending means that the
    // bad message set nothing off.
    page_.TakeEvents();
    mojo::Message message = c.make();
    ASSERT_TRUE(content::TestPageDriver::SendRaw(pipe.handle1,
                                                 std::move(message.bytes()),
                                                 std::move(message.handles())));
    task_environment_.RunUntilIdle();
    // Both ends must notice: the test's end sees its peer closed, and the handler no longer counts
    // as connected.
    EXPECT_TRUE(pipe.handle1.peer_closed());
    EXPECT_FALSE(handler_->is_connected());
    EXPECT_TRUE(page_.TakeEvents().empty());
    // Freed for the next round, which binds the same receiver to a new pipe.
    page_receiver_.reset();
  }
  // The good ones are taken.
  for (auto make : {&SetToggleMessage, &SetDeviceNameMessage,
                    &SetLanguagesMessage, &GetGeneralMessage}) {
    // The same four messages without changed bytes must leave the pipe open, which shows that the
    // refusals above come from the altered fields and not from the way the messages are built or
    // sent.
    mojo::MessagePipe pipe;
    handler_ = std::make_unique<SettingsPageHandler>(
        contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
        mojo::PendingReceiver<mojom::PageHandler>(std::move(pipe.handle0)));
    mojo::Message message = make();
    ASSERT_TRUE(content::TestPageDriver::SendRaw(pipe.handle1,
                                                 std::move(message.bytes()),
                                                 std::move(message.handles())));
    task_environment_.RunUntilIdle();
    EXPECT_FALSE(pipe.handle1.peer_closed());
    EXPECT_TRUE(handler_->is_connected());
    page_receiver_.reset();
  }
}

}  // namespace
}  // namespace halvex
