/*
 * Drives one command bar model the way its view would, by texts, modes and calls in a set order,
 * and checks what reaches its two sinks. A test first arranges tabs, engines, commands, history or
 * devices through `env_`, then sends a text, then reads the newest publish or the recorded state
 * calls. The model learns of the window only through the context in `env_`, so a test that changes
 * a field there sees the effect at the next text. Where a call must have no effect, the number of
 * publishes before and after it is compared. Answers from autocomplete and the passing of time
 * come only when the task environment is run or moved forward.
 */
#include "halvex/browser/window/shell_command_bar_model.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/history/core/browser/history_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_snapshot_read.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/test/command_bar_test.h"

namespace halvex {
namespace {

using ShellCommandBarModelTest = CommandBarTest;

// --- State machine --------------------------------------------------------

TEST_F(ShellCommandBarModelTest, StatesFollowTheTextAndTheMode) {
  env_->AddEngine(u"wiki", u"Wiki",
                  "https://wiki.example.org/?s={searchTerms}");
  env_->AddCommand("split", u"Split", {u"side"});
  struct Case {
    // Names the case in the failure trace, since all cases run inside one test.
    const char* name;
    int mode;
    std::u16string text;
    bool composing;
    int state;
    // Whether autocomplete is working on the text. Empty, blank and command texts must leave it
    // idle, and so must the address that edit mode starts with.
    bool controller_running;
    // Calls to the state sink caused by this text alone. A bar already in the results state
    // reports nothing when it stays there, hence 0; moving to the command state gives 1.
    size_t state_calls;
  } cases[] = {
      {"empty", kCommandBarModeSearch, u"", false, kCommandBarStateResults,
       false, 0},
      {"only whitespace", kCommandBarModeSearch, u" \u3000 ", false,
       kCommandBarStateResults, false, 0},
      {"a word", kCommandBarModeSearch, u"git", false, kCommandBarStateResults,
       true, 0},
      {"composing", kCommandBarModeSearch, u"gi", true, kCommandBarStateResults,
       true, 0},
      {"command query", kCommandBarModeSearch, u"> spl", false,
       kCommandBarStateCommands, false, 1},
      {"wide command prefix", kCommandBarModeSearch, u"\uff1esp", false,
       kCommandBarStateCommands, false, 1},
      {"first text in edit mode", kCommandBarModeEditAddress,
       u"https://a.example/", false, kCommandBarStateResults, false, 0},
      {"new tab mode", kCommandBarModeNewTab, u"git", false,
       kCommandBarStateResults, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must start from a fresh bar. The two command cases follow each other and both
    // expect one state call, which needs the state to have gone back to results in between. The
    // edit mode case also needs it, as only the first text after opening gets the page treatment.
    model().Dismiss();
    model().Reset();
    // Must come after the two calls above: leaving the previous case's command state may itself be
    // reported, and that call does not belong to this case's count.
    env_->states.clear();
    Type(c.text, c.mode, c.composing);
    EXPECT_EQ(c.state, model().last_state());
    EXPECT_EQ(u"", model().last_chip());
    EXPECT_EQ(c.state_calls, env_->states.size());
    const AutocompleteController* controller =
        model().ControllerFor(env_->profile());
    // That a controller exists is not enough, because a command query stops it but keeps it for
    // the profile. A stopped one is told by its empty input.
    bool running = controller && !controller->input().text().empty();
    EXPECT_EQ(c.controller_running, running);
    ASSERT_FALSE(env_->published.empty());
    // The text goes out exactly as typed, so the blank case gets its spaces back untrimmed and a
    // wide prefix stays wide.
    EXPECT_EQ(c.text, env_->last().text);
  }
}

// The same word is typed with and without the prefix, so any difference in the controller comes
// from the prefix alone.
TEST_F(ShellCommandBarModelTest, CommandPrefixStopsAndRestartsAutocomplete) {
  Type(u"spl");
  ASSERT_TRUE(model().ControllerFor(env_->profile()));
  Type(u"> spl");
  // Both the rows and the input have to go. Rows left over from "spl" could otherwise still be
  // taken as answers while the bar lists commands.
  EXPECT_TRUE(model().ControllerFor(env_->profile())->result().empty());
  EXPECT_TRUE(model().ControllerFor(env_->profile())->input().text().empty());
  // One entry in all: the first "spl" added none, since the model already starts in the results
  // state.
  EXPECT_EQ((std::vector<std::pair<int, std::u16string>>{
                {kCommandBarStateCommands, u""}}),
            env_->states);
  Type(u"spl");
  EXPECT_EQ(u"spl", model().ControllerFor(env_->profile())->input().text());
  // Going back to plain text is a change of state too, so the sink hears of it.
  EXPECT_EQ(kCommandBarStateResults, env_->states.back().first);
}

TEST_F(ShellCommandBarModelTest, SiteSearchShowsTheChipAndGoesBack) {
  env_->AddEngine(u"wiki", u"Wiki",
                  "https://wiki.example.org/?s={searchTerms}");
  // Lets posted tasks finish before the engine is looked up by its keyword.
  task_environment_.RunUntilIdle();
  Type(u"wi");
  // Entering site search also drops the "wi" typed to find the offer; what is typed from here on
  // is the search term.
  model().EnterSiteSearch("wiki");
  EXPECT_EQ(kCommandBarStateSiteSearch, model().last_state());
  EXPECT_EQ(u"In Wiki", model().last_chip());
  // An empty text shows the chip alone.
  EXPECT_TRUE(env_->last().results.empty());

  // The outer spaces are cut, the inner text is kept. In the address each space becomes "+" and
  // "&" becomes "%26", because a bare "&" would end the "s" parameter and lose "dogs".
  Type(u" cats & dogs ");
  ASSERT_EQ(1u, env_->last().results.size());
  const ShellCommandResult& row = env_->last().results[0];
  EXPECT_EQ(kCommandResultSiteSearch, row.kind);
  EXPECT_EQ(u"Search Wiki for \u201ccats & dogs\u201d", row.title);
  EXPECT_EQ(u"https://wiki.example.org/?s=cats+%26+dogs", row.url);
  EXPECT_EQ("wiki", row.command);
  // Still the single call made on entering. Typing inside site search changes neither state nor
  // chip, so the sink is not told again.
  EXPECT_EQ(1u, env_->states.size());

  // Leaving site search empties the text as well: neither the search term nor the earlier "wi"
  // comes back.
  model().GoBack();
  EXPECT_EQ(kCommandBarStateResults, model().last_state());
  EXPECT_EQ(u"", model().text());
  EXPECT_FALSE(model().site_search_on());
}

// The keyword names a usable engine, as in the test above, so only the dismissal can be what stops
// it. GoBack then finds no sub-mode to leave and has nothing to publish.
TEST_F(ShellCommandBarModelTest, DismissedBarEntersNoSiteSearch) {
  env_->AddEngine(u"wiki", u"Wiki",
                  "https://wiki.example.org/?s={searchTerms}");
  task_environment_.RunUntilIdle();
  Type(u"wiki");
  model().Dismiss();
  size_t published = env_->published.size();
  model().EnterSiteSearch("wiki");
  model().GoBack();
  EXPECT_FALSE(model().site_search_on());
  EXPECT_EQ(published, env_->published.size());
}

TEST_F(ShellCommandBarModelTest, UnusableKeywordsDoNotEnterSiteSearch) {
  // Every engine here fails for its own reason: no place for the term, the term as the host, and a
  // scheme other than http or https.
  env_->AddEngine(u"noterms", u"No Terms", "https://a.example.org/search");
  env_->AddEngine(u"badhost", u"Bad Host", "https://{searchTerms}/");
  env_->AddEngine(u"ftp", u"Ftp", "ftp://files.example.org/{searchTerms}");
  // An empty keyword could not work as a sub-mode anyway: `site_search_on()` is true only while
  // the stored keyword is not empty.
  env_->AddEngine(u"", u"Empty", "https://e.example.org/?q={searchTerms}");
  // The address is usable, but the default engine is not offered as a site search.
  env_->AddEngine(u"dflt", u"Default", "https://d.example.org/?q={searchTerms}",
                  /*make_default=*/true);
  task_environment_.RunUntilIdle();
  Type(u"x");
  size_t published = env_->published.size();
  for (const char* keyword :
       {"noterms", "badhost", "ftp", "", "dflt", "none"}) {
    model().EnterSiteSearch(keyword);
    EXPECT_FALSE(model().site_search_on()) << keyword;
  }
  // A refusal is silent: the rows on show stay as they are, with no new publish.
  EXPECT_EQ(published, env_->published.size());
}

TEST_F(ShellCommandBarModelTest, EditModeShowsThisPageOnlyForTheFirstText) {
  content::WebContents* tab =
      env_->AddTab("https://a.example/page", u"A page", space_, true);
  // The "This Page" rows are made for this tab, so its title leads the list.
  env_->context.active_tab_id = env_->TabId(tab);
  // The short title is what the section shows: the row reads "Copy Address", not the full title.
  // "Split" below is no page command and must stay out.
  env_->AddCommand("page.copy_url", u"Copy Address of This Page", {},
                   /*page_command=*/true)
      .short_title = u"Copy Address";
  env_->AddCommand("split", u"Split", {});
  // Makes the address that follows the first text of this opening, which is the only one answered
  // with the page's own rows.
  model().Reset();
  Type(u"https://a.example/page", kCommandBarModeEditAddress);
  EXPECT_EQ((std::vector<std::u16string>{u"A page", u"Copy Address"}),
            env_->LastTitles());
  EXPECT_EQ(u"This Page", env_->last().results[0].badge);
  EXPECT_EQ(u"This Page", env_->last().results[1].section);
  // The address put in the field is not searched, so no controller has been made for the profile
  // yet.
  EXPECT_FALSE(model().ControllerFor(env_->profile()));

  // One character less makes it an ordinary query: autocomplete starts and the page rows go.
  Type(u"https://a.example/pag", kCommandBarModeEditAddress);
  EXPECT_TRUE(model().ControllerFor(env_->profile()));
  EXPECT_EQ(nullptr, env_->FindRow(u"Copy Address"));
}

TEST_F(ShellCommandBarModelTest, CompletionNeedsNoCompositionAndNoDeletion) {
  env_->AddTab("https://github.example.com/x", u"Code", space_);
  model().Reset();
  // While an input method is composing, the text is not final, so nothing may be appended to it.
  Type(u"git", kCommandBarModeSearch, /*composing=*/true);
  EXPECT_EQ(u"", env_->last().completion);
  // The completion is only the part still to be added: "gith" and "ub.example.com" make up the
  // whole host.
  Type(u"gith");
  EXPECT_EQ(u"ub.example.com", env_->last().completion);
  // The text got shorter, so the user is deleting. Offering "hub.example.com" here would put back
  // what was just removed.
  Type(u"git");
  EXPECT_EQ(u"", env_->last().completion);
  // Typing the deleted letter again is not enough to bring the completion back.
  Type(u"gith");
  EXPECT_EQ(u"", env_->last().completion);
  // Emptying the field ends the suppression, so the next letter is completed again.
  Type(u"");
  Type(u"g");
  EXPECT_EQ(u"ithub.example.com", env_->last().completion);
  model().Reset();
  Type(u"gi");
  EXPECT_EQ(u"thub.example.com", env_->last().completion);
}

TEST_F(ShellCommandBarModelTest, SameStateTwiceTellsTheStateSinkOnce) {
  Type(u"> a");
  Type(u"> ab");
  EXPECT_EQ(1u, env_->states.size());
  // One publish for each text: rows go out every time, while the state sink is called only on a
  // change.
  EXPECT_EQ(2u + 0u, env_->published.size());
}

TEST_F(ShellCommandBarModelTest, GoBackWithoutSubModeDoesNotRebuild) {
  Type(u"abc");
  size_t published = env_->published.size();
  model().GoBack();
  EXPECT_EQ(published, env_->published.size());
}

TEST_F(ShellCommandBarModelTest, RowActionsComeAndGoAndAreRefusedElsewhere) {
  content::WebContents* tab =
      env_->AddTab("https://a.example/", u"Alpha page", space_);
  Type(u"alpha");
  const ShellCommandResult* row = env_->FindRow(u"Alpha page");
  ASSERT_TRUE(row);
  // A copy, because `row` points into published rows and the calls below publish new ones.
  ShellCommandResult subject = *row;
  model().ShowRowActions(subject);
  EXPECT_EQ(kCommandBarStateRowActions, model().last_state());
  ASSERT_FALSE(env_->last().results.empty());
  EXPECT_EQ("row.open", env_->last().results[0].command);
  // The subject's title heads the section, and its tab id is carried over so that the action knows
  // its target.
  EXPECT_EQ(u"Alpha page", env_->last().results[0].section);
  EXPECT_EQ(env_->TabId(tab), env_->last().results[0].tab_id);

  // No more actions on top of actions.
  size_t published = env_->published.size();
  model().ShowRowActions(subject);
  EXPECT_EQ(published, env_->published.size());

  // Autocomplete updates do not replace the actions.
  env_->AddHistory("https://alpha.example/", u"Alpha history");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(kCommandBarStateRowActions, model().last_state());

  // Leaving the actions builds the rows anew, so the subject's own row can be found again.
  model().GoBack();
  EXPECT_EQ(kCommandBarStateResults, model().last_state());
  EXPECT_TRUE(env_->FindRow(u"Alpha page"));

  Type(u"> x");
  published = env_->published.size();
  model().ShowRowActions(subject);
  EXPECT_EQ(published, env_->published.size());
  EXPECT_EQ(kCommandBarStateCommands, model().last_state());

  // Refused once more, as the command text is still there. Only after "alpha" is typed does the
  // same call take the subject.
  model().ShowRowActions(subject);
  Type(u"alpha");
  model().ShowRowActions(subject);
  std::optional<ShellCommandResult> taken = model().TakeRowActionsSubject();
  ASSERT_TRUE(taken);
  EXPECT_EQ(subject, *taken);
  // The first call moved the subject out, so a second one finds none and the same action cannot
  // run twice on it.
  EXPECT_FALSE(model().TakeRowActionsSubject());
}

TEST_F(ShellCommandBarModelTest, RowsWithoutActionsChangeNothing) {
  Type(u"abc");
  // A search row has no actions to offer, so the model neither stores it as the subject nor
  // touches the rows.
  ShellCommandResult search;
  search.kind = kCommandResultSearch;
  size_t published = env_->published.size();
  model().ShowRowActions(search);
  EXPECT_EQ(published, env_->published.size());
  EXPECT_FALSE(model().row_actions_subject());
}

TEST_F(ShellCommandBarModelTest, NoBrowserMeansNothingAtAll) {
  // Without a browser a call stops before it changes anything: even the typed text is not kept,
  // and neither sink is called.
  env_->context.browser = nullptr;
  Type(u"abc");
  model().EnterSiteSearch("wiki");
  model().GoBack();
  EXPECT_TRUE(env_->published.empty());
  EXPECT_TRUE(env_->states.empty());
  EXPECT_EQ(u"", model().text());
}

// --- Autocomplete ---------------------------------------------------------

TEST_F(ShellCommandBarModelTest, HistoryAnswersRebuildTheRows) {
  env_->AddHistory("https://news.example.com/today", u"Morning News",
                   /*typed=*/true);
  task_environment_.RunUntilIdle();
  // Called directly, so that the history answer is still outstanding at the check below and its
  // arrival can be watched.
  model().UpdateQuery(u"morning", kCommandBarModeSearch, false);
  // Taken after the query's own publish. The late answer must add exactly one more, not one for
  // every step of the autocomplete.
  size_t before = env_->published.size();
  EXPECT_EQ(nullptr, env_->FindRow(u"Morning News"));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(before + 1, env_->published.size());
  const ShellCommandResult* row = env_->FindRow(u"Morning News");
  ASSERT_TRUE(row);
  EXPECT_EQ(kCommandResultHistory, row->kind);
  EXPECT_EQ(u"History", row->badge);
  EXPECT_EQ(u"news.example.com/today", row->address);
}

TEST_F(ShellCommandBarModelTest, LateAnswersAfterDismissPublishNothing) {
  env_->AddHistory("https://news.example.com/", u"Morning News");
  task_environment_.RunUntilIdle();
  model().UpdateQuery(u"morning", kCommandBarModeSearch, false);
  // The history answer is still on its way here. When it arrives in the run below, the closed bar
  // must stay silent.
  model().Dismiss();
  size_t published = env_->published.size();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(published, env_->published.size());
}

TEST_F(ShellCommandBarModelTest, ForgettingTheProfileDuringAQueryIsSafe) {
  env_->AddHistory("https://news.example.com/", u"Morning News");
  task_environment_.RunUntilIdle();
  model().UpdateQuery(u"morning", kCommandBarModeSearch, false);
  // Drops the controller and the history observation in the middle of a query, so the outstanding
  // answer has no one left to reach.
  model().ForgetProfile(env_->profile());
  EXPECT_FALSE(model().ControllerFor(env_->profile()));
  EXPECT_FALSE(model().history_observer_for_testing().IsObservingForTesting(
      env_->profile()));
  size_t published = env_->published.size();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(published, env_->published.size());
  // The next text makes a new controller.
  Type(u"morning");
  EXPECT_TRUE(env_->FindRow(u"Morning News"));
}

TEST_F(ShellCommandBarModelTest, AnotherProfileReplacesTheController) {
  Type(u"abc");
  const AutocompleteController* first = model().ControllerFor(env_->profile());
  ASSERT_TRUE(first);
  // A controller belongs to one profile. With the private browser in the context, the next text
  // replaces it, so that private input does not go through the regular profile's controller.
  Profile* otr = env_->profile()->GetPrimaryOTRProfile(true);
  Browser* private_browser = env_->CreateBrowser(otr);
  env_->context.browser = private_browser;
  Type(u"abcd");
  EXPECT_FALSE(model().ControllerFor(env_->profile()));
  EXPECT_TRUE(model().ControllerFor(otr));
}

// --- Sections -------------------------------------------------------------

TEST_F(ShellCommandBarModelTest, RecentlyViewedTabsUnderMockTime) {
  std::vector<content::WebContents*> tabs;
  for (int i = 0; i < 6; ++i) {
    tabs.push_back(env_->AddTab("https://t" + std::to_string(i) + ".example/",
                                u"Tab " + base::NumberToString16(i), space_,
                                true));
    // Tab i arrives at minute 10 * i, which gives each tab its own age and the list a definite
    // order, newest first.
    task_environment_.FastForwardBy(base::Minutes(10));
  }
  // Left out: the active tab, a blank page, a favorite's tab, a box page and
  // a tab of another space.
  env_->AddTab("about:blank", u"", space_);
  SetTabEntryId(env_->AddTab("https://fav.example/", u"Fav", space_), "en_x");
  SetTabInBox(env_->AddTab("https://box.example/", u"Box", space_), true);
  env_->AddTab("https://other.example/", u"Other", other_space_);
  // Tab 5 has to be the active one, because the active tab is what the list leaves out.
  env_->browser()->tab_strip_model()->ActivateTabAt(5);
  // Tab 4 was last shown 59 minutes ago.
  task_environment_.FastForwardBy(base::Minutes(39));

  Type(u"");
  EXPECT_EQ((std::vector<std::u16string>{u"Tab 4", u"Tab 3", u"Tab 2", u"Tab 1",
                                         u"Tab 0"}),
            env_->LastTitles());
  const ShellCommandResult& first = env_->last().results[0];
  // Tab 4 came at minute 40, the loop ended at minute 60 and 39 more passed: 99 - 40 = 59. One
  // more minute would leave the range counted in minutes.
  EXPECT_EQ(u"59 min ago", first.badge);
  EXPECT_EQ(u"Recently Viewed Tabs", first.section);
  EXPECT_EQ(u"Switch to Tab", first.hint);
  EXPECT_EQ("t:" + base::NumberToString(env_->TabId(tabs[4])),
            first.favicon_key);
}

TEST_F(ShellCommandBarModelTest, SplitPartnerOfTheActiveTabIsLeftOut) {
  env_->AddTab("https://left.example/", u"Left pane", space_, true);
  env_->AddTab("https://right.example/", u"Right pane", space_);
  env_->AddTab("https://third.example/", u"Third pane", space_);
  TabStripModel* strip = env_->browser()->tab_strip_model();
  // Joins the tab at index 1, the right pane, with the active left pane. Both then drop out of the
  // empty text's list, which leaves the third.
  ASSERT_NE(0, strip->AddToNewSplit(1));
  Type(u"");
  EXPECT_EQ((std::vector<std::u16string>{u"Third pane"}), env_->LastTitles());
  // A new pane is not offered its own split's tabs.
  Type(u"pane", kCommandBarModeNewTab);
  EXPECT_FALSE(env_->FindRow(u"Left pane"));
  EXPECT_FALSE(env_->FindRow(u"Right pane"));
  EXPECT_TRUE(env_->FindRow(u"Third pane"));
  // The plain search mode does offer the partner; only a new pane must not be filled from its own
  // split.
  Type(u"pane");
  EXPECT_TRUE(env_->FindRow(u"Right pane"));
}

TEST_F(ShellCommandBarModelTest, RecentlyClosedTakesThreeTabsAndSkipsWindows) {
  env_->AddTab("https://stays.example/", u"Stays", space_, true);
  for (const char* name : {"a", "b", "c", "d"}) {
    env_->AddTab(std::string("https://") + name + ".example/",
                 base::ASCIIToUTF16(std::string("Closed ") + name), space_);
  }
  TabStripModel* strip = env_->browser()->tab_strip_model();
  // Index 1 is closed again and again while "Stays" keeps index 0, so the order of closing is a,
  // b, c, d and "Closed d" is the newest.
  while (strip->count() > 1) {
    strip->CloseWebContentsAt(1, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
  }
  {
    // A closed window of two tabs, as the plain platform remembers it.
    base::test::ScopedFeatureList features;
    // Holds only within this block; the feature is back to its former setting when `features` goes
    // out of scope.
    features.InitAndDisableFeature(kHalvexOneWindow);
    Browser* closed =
        Browser::Create(Browser::CreateParams(env_->profile(), true));
    env_->AddTab("https://w1.example/", u"Window one", space_, true, closed);
    env_->AddTab("https://w2.example/", u"Window two", space_, true, closed);
    closed->window()->Show();
    // This makes the window the newest closed entry of all. It must be passed over without using
    // up one of the three places, or "Closed b" would be missing.
    closed->window()->Close();
  }
  Type(u"");
  // Newest first; "Closed a" is the fourth tab entry.
  EXPECT_EQ(
      (std::vector<std::u16string>{u"Closed d", u"Closed c", u"Closed b"}),
      env_->LastTitles());
  const ShellCommandResult& row = env_->last().results[0];
  EXPECT_EQ(kCommandResultClosedTab, row.kind);
  EXPECT_EQ(u"Open Again", row.hint);
  EXPECT_EQ(u"Recently Closed", row.section);
  EXPECT_EQ(u"https://d.example/", row.url);

  // Not in the private space.
  env_->context.browser =
      env_->CreateBrowser(env_->profile()->GetPrimaryOTRProfile(true));
  Type(u"");
  EXPECT_TRUE(env_->last().results.empty());
}

// The cases sit at the edges of the ranges. Partial units are cut off, so 23 hours 59 minutes
// reads as 23 hr, and "Yesterday" means an age from 24 up to 48 hours, not the calendar day. A
// negative age, as after a clock change, counts as now.
TEST_F(ShellCommandBarModelTest, RelativeViewedTexts) {
  struct Case {
    base::TimeDelta age;
    const char16_t* english;
  } cases[] = {
      {base::Seconds(-5), u"Just now"},
      {base::Seconds(59), u"Just now"},
      {base::Minutes(59), u"59 min ago"},
      {base::Hours(23) + base::Minutes(59), u"23 hr ago"},
      {base::Hours(24), u"Yesterday"},
      {base::Hours(47), u"Yesterday"},
      {base::Hours(48), u"2 days ago"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.english, RelativeViewedText(c.age));
  }
}

TEST_F(ShellCommandBarModelTest, OtherDevicesTakeTwoPerDeviceAndThreeInAll) {
  // The sections read the process-wide device tabs over this library.
  std::unique_ptr<DeviceTabs> device_tabs =
      DeviceTabs::CreateForTesting(&env_->library());
  DeviceSnapshotRead read;
  read.folder = temp_dir_.GetPath().Append("Sync");
  for (int d = 0; d < 3; ++d) {
    std::string id = "dv_" + std::to_string(d);
    base::Value::List tabs;
    for (int t = 0; t < 3; ++t) {
      base::Value::Dict tab;
      tab.Set("id", "tb_" + std::to_string(d) + std::to_string(t));
      // Only the first tab of device 1 gets an address that does not parse; it must be skipped
      // without taking a place.
      tab.Set("url", t == 0 && d == 1 ? std::string("not a url")
                                      : "https://d" + std::to_string(d) + "t" +
                                            std::to_string(t) + ".example/");
      tab.Set("title", "D" + std::to_string(d) + "T" + std::to_string(t));
      tabs.Append(std::move(tab));
    }
    base::Value::Dict snapshot;
    snapshot.Set("schema", 1);
    snapshot.Set("name", "Mac " + std::to_string(d));
    snapshot.Set("updated_at",
                 "2026-01-0" + std::to_string(d + 1) + "T00:00:00.000Z");
    snapshot.Set("tabs", std::move(tabs));
    // Stamp and snapshot go under the same file name, which is how the two belong together.
    read.stamps[id + ".tabs.json"] = "1";
    read.snapshots[id + ".tabs.json"] = std::move(snapshot);
  }
  device_tabs->OnSnapshotsRead(std::move(read));
  model().set_device_tabs_for_testing(device_tabs.get());
  ASSERT_EQ(3u, device_tabs->devices().size());

  // Device 2 fills its two places with T0 and T1, and its T2 is over the limit. The third place
  // goes to device 1, where T0 is skipped and T1 is taken, so device 0 gets none.
  Type(u"");
  // Most recently updated first: device 2, then device 1 (whose first
  // address does not parse).
  EXPECT_EQ((std::vector<std::u16string>{u"D2T0", u"D2T1", u"D1T1"}),
            env_->LastTitles());
  EXPECT_EQ(u"Mac 2", env_->last().results[0].badge);
  EXPECT_EQ(u"Other Devices", env_->last().results[0].section);

  Type(u"", kCommandBarModeNewTab);
  EXPECT_TRUE(env_->last().results.empty());
  // The model holds a plain pointer and `device_tabs` is local to this test, so the pointer must
  // be cleared before the object goes.
  model().set_device_tabs_for_testing(nullptr);
}

// --- Languages ------------------------------------------------------------

TEST_F(ShellCommandBarModelTest, TextsFollowTheUiLanguage) {
  EXPECT_EQ(u"english", PickUiText(u"中文", u"english"));
  test::ScopedUiLocale locale("zh-CN");
  EXPECT_EQ(u"中文", PickUiText(u"中文", u"english"));
  // The given lengths count, not the end of the literal: length 2 cuts off the "x".
  EXPECT_EQ(u"中文", PickUiText(u"中文x", 2, u"english", 7));
  // 30 hours lie between 24 and 48, so this is the Chinese form of "Yesterday"; three full days
  // give the counted form.
  EXPECT_EQ(u"昨天看过", RelativeViewedText(base::Hours(30)));
  EXPECT_EQ(u"3 天前看过", RelativeViewedText(base::Days(3)));

  env_->AddEngine(u"wiki", u"维基",
                  "https://wiki.example.org/?s={searchTerms}");
  task_environment_.RunUntilIdle();
  Type(u"x");
  model().EnterSiteSearch("wiki");
  // The engine's name is set into the Chinese phrase without spaces, unlike "In Wiki".
  EXPECT_EQ(u"在维基里", model().last_chip());
  Type(u"猫");
  EXPECT_EQ(u"在维基里搜索「猫」", env_->last().results[0].title);
}

}  // namespace
}  // namespace halvex
