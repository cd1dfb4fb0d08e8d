/*
 * Types text into the command bar's model and checks the rows it publishes for tabs, favorites,
 * history, addresses, site searches and commands. A test seeds env_ with such sources, calls
 * Type() and reads env_->last() or looks a row up by its title with FindRow(). The model carries
 * state from one Type() to the next, so tests that need a fresh start call Reset(), while those on
 * kept candidates leave it out between keystrokes. The later tests rank the same sources a second
 * time without that kept state and require equal rows, favicon keys and completion. space_ is the
 * space the rows are first seen from; other_space_ is the one that shows up as "Home" in badges
 * and hints.
 */
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_memory.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/test/command_bar_test.h"

namespace halvex {
namespace {

using CommandBarSearchTest = CommandBarTest;

// Counts over the whole list whatever the order, so a test can check the mix of kinds without
// fixing positions, and a count of 0 shows that a kind is absent.
size_t CountKind(const std::vector<ShellCommandResult>& results, int kind) {
  return std::count_if(
      results.begin(), results.end(),
      [&](const ShellCommandResult& r) { return r.kind == kind; });
}

TEST_F(CommandBarSearchTest, KeywordOffersSiteSearchSecond) {
  env_->AddEngine(u"wiki", u"Wiki",
                  "https://wiki.example.org/?s={searchTerms}");
  env_->AddEngine(u"web", u"Web", "https://web.example.org/?q={searchTerms}",
                  /*make_default=*/true);
  env_->AddTab("https://notes.example/", u"wiki notes", space_);
  // Lets the work posted by the setup finish, so that typing starts from settled engines and tabs.
  task_environment_.RunUntilIdle();
  Type(u"wiki");
  const std::vector<ShellCommandResult>& results = env_->last().results;
  // An ASSERT, not an EXPECT: the lines below index results[1] and must not run on a shorter list.
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(kCommandResultSiteSearchOffer, results[1].kind);
  EXPECT_EQ(u"Search in Wiki", results[1].title);
  EXPECT_EQ(u"Type What to Search For", results[1].hint);
  EXPECT_EQ(u"\u21e5", results[1].key);
  // The row carries the engine's keyword, "wiki", while its title uses the short name, "Wiki".
  EXPECT_EQ("wiki", results[1].command);
  // Both the keyword and the short name match "wiki", yet the engine is offered once.
  EXPECT_EQ(1u, CountKind(results, kCommandResultSiteSearchOffer));
}

TEST_F(CommandBarSearchTest, EngineNamesAndSiteLabelsOfferToo) {
  env_->AddEngine(u"w", u"Wiki",
                  "https://www.wiki.example.co.uk/?s={searchTerms}");
  env_->AddEngine(u"v", u"Videos",
                  "https://videos.example.org/?q={searchTerms}");
  task_environment_.RunUntilIdle();
  // The result's first member is the engine's keyword, not the text that matched: "videos" matches
  // the short name "Videos" and gives "v".
  EXPECT_EQ(u"v", FindSiteSearchOffer(env_->profile(), u"videos")->first);
  // The label of the registrable domain: "example" of example.co.uk.
  EXPECT_EQ(u"w", FindSiteSearchOffer(env_->profile(), u"Example")->first);
  // A later name needs two code points.
  EXPECT_FALSE(FindSiteSearchOffer(env_->profile(), u"x"));
  // The keyword itself may be a single code point; the minimum of two holds for the other names.
  EXPECT_EQ(u"w", FindSiteSearchOffer(env_->profile(), u"w")->first);
  // Here the text is a whole host, which has to lead back to the engine whose search address is on
  // it.
  EXPECT_EQ(
      u"v",
      FindSiteSearchForAddress(env_->profile(), u"videos.example.org")->first);
  // A host that belongs to no engine and an empty text both give no result.
  EXPECT_FALSE(FindSiteSearchForAddress(env_->profile(), u"intranet"));
  EXPECT_FALSE(FindSiteSearchForAddress(env_->profile(), u""));
}

TEST_F(CommandBarSearchTest, AddressRowAlwaysShowsFirstAndIsNotRemembered) {
  env_->AddEngine(u"web", u"Web", "https://web.example.org/?q={searchTerms}",
                  /*make_default=*/true);
  // Nine tabs have the typed text in their titles, one more than the eight rows, so the address
  // row must win its place over real matches instead of filling a gap.
  for (int i = 0; i < 9; ++i) {
    env_->AddTab("https://site" + std::to_string(i) + ".example.com/",
                 u"example.com page " + base::NumberToString16(i), space_);
  }
  task_environment_.RunUntilIdle();
  Type(u"example.com");
  const std::vector<ShellCommandResult>& results = env_->last().results;
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(kCommandResultAddress, results[0].kind);
  EXPECT_EQ(u"example.com", results[0].title);
  EXPECT_EQ(u"Open Address", results[0].hint);
  EXPECT_EQ(u"http://example.com/", results[0].url);
  EXPECT_LE(results.size(), 8u);
  // A typed address leads to itself, so there is no choice to learn from it.
  EXPECT_FALSE(model().may_remember());
}

TEST_F(CommandBarSearchTest, CompletionDropsTheTypedAddressRow) {
  env_->AddTab("https://github.example.com/x", u"Code", space_);
  model().Reset();
  Type(u"gith");
  // The completion is just the part still to be typed: "gith" plus "ub.example.com" gives the
  // tab's host. The row for the completed host then stands in for one that would open "gith" as it
  // is.
  EXPECT_EQ(u"ub.example.com", env_->last().completion);
  EXPECT_EQ(nullptr, env_->FindRow(u"gith"));
  EXPECT_TRUE(env_->FindRow(u"github.example.com"));
  EXPECT_FALSE(model().may_remember());
}

TEST_F(CommandBarSearchTest, CommandsAndOfferShareTheEightRows) {
  env_->AddEngine(u"wiki", u"Wiki",
                  "https://wiki.example.org/?s={searchTerms}");
  for (int i = 0; i < 9; ++i) {
    env_->AddTab("https://w" + std::to_string(i) + ".example/",
                 u"wiki page " + base::NumberToString16(i), space_);
  }
  env_->AddCommand("wiki.one", u"Wiki One", {u"wikione"});
  env_->AddCommand("wiki.two", u"Wiki Two", {u"wikitwo"});
  env_->AddCommand("wiki.three", u"Wiki Three", {u"wikithree"});
  task_environment_.RunUntilIdle();
  Type(u"wiki");
  const std::vector<ShellCommandResult>& results = env_->last().results;
  ASSERT_EQ(8u, results.size());
  EXPECT_EQ(kCommandResultSiteSearchOffer, results[1].kind);
  // Three commands match but two get in, and they take the last two places, rows 6 and 7.
  EXPECT_EQ(2u, CountKind(results, kCommandResultCommand));
  EXPECT_EQ(u"Command", results[6].badge);
  EXPECT_EQ(u"Command", results[7].badge);
  // The sum of the eight rows: one offer, two commands and five others, which are row 0 and rows 2
  // to 5. The nine matching tabs are cut to fit.
  EXPECT_EQ(5u, CountKind(results, kCommandResultTab) +
                    CountKind(results, kCommandResultAddress) +
                    CountKind(results, kCommandResultSearch));
}

TEST_F(CommandBarSearchTest, NewTabModeHasNoCommandRows) {
  env_->AddCommand("wiki.one", u"Wiki One", {});
  Type(u"wiki", kCommandBarModeNewTab);
  EXPECT_EQ(0u, CountKind(env_->last().results, kCommandResultCommand));
  // The ">" prefix asks for commands alone, so in this mode nothing is left to list, not even a
  // search for the text.
  Type(u"> wiki", kCommandBarModeNewTab);
  EXPECT_TRUE(env_->last().results.empty());
}

TEST_F(CommandBarSearchTest, CommandQueryListsCommandsBestFirst) {
  env_->AddCommand("split", u"Split", {u"side"});
  env_->AddCommand("copy", u"Copy Address", {u"url"});
  Type(u"> ");
  // With nothing after the prefix, no command matches better than another and they come in the
  // order they were added; sorting by title would put "Copy Address" first.
  EXPECT_EQ((std::vector<std::u16string>{u"Split", u"Copy Address"}),
            env_->LastTitles());
  EXPECT_EQ(u"Commands", env_->last().results[0].section);
  // "url" is in neither title, so this match comes from the extra name given to the copy command.
  Type(u"> url");
  EXPECT_EQ((std::vector<std::u16string>{u"Copy Address"}), env_->LastTitles());
}

TEST_F(CommandBarSearchTest, OpenFavoriteIsOneRowThatSwitchesToItsTab) {
  std::string entry = env_->library().AddEntry(
      space_, u"Team board", GURL("https://board.example/"), "", -1);
  content::WebContents* tab =
      env_->AddTab("https://board.example/", u"Board tab", space_);
  // The entry id ties the tab to the favorite. Both titles contain "board", so without this tie
  // the text would find two rows for one page.
  SetTabEntryId(tab, entry);
  Type(u"board");
  ASSERT_TRUE(env_->FindRow(u"Team board"));
  EXPECT_EQ(nullptr, env_->FindRow(u"Board tab"));
  const ShellCommandResult* row = env_->FindRow(u"Team board");
  EXPECT_EQ(kCommandResultFavorite, row->kind);
  EXPECT_EQ(env_->TabId(tab), row->tab_id);
  EXPECT_EQ(u"Switch to Tab", row->hint);
  EXPECT_EQ(u"Favorites", row->badge);
  // A favorite's icon is keyed by its entry, with "e:", even when the row switches to an open tab;
  // rows of plain tabs use "t:" and the tab id.
  EXPECT_EQ("e:" + entry, row->favicon_key);

  // In edit mode the favorite open in the edited tab is "This Page".
  env_->context.active_tab_id = env_->TabId(tab);
  model().Reset();
  // Edit mode starts from the page's own address, so the text is the full URL and the favorite has
  // to be found by it instead of by its title.
  Type(u"https://board.example/", kCommandBarModeEditAddress);
  ASSERT_FALSE(env_->last().results.empty());
  EXPECT_EQ(u"This Page · Favorite", env_->last().results[0].badge);
}

TEST_F(CommandBarSearchTest, PageOpenAndInHistoryIsOfferedOnceAsTheTab) {
  env_->AddHistory("https://docs.example/guide", u"Guide", /*typed=*/true);
  content::WebContents* tab =
      env_->AddTab("https://docs.example/guide", u"Guide", space_);
  task_environment_.RunUntilIdle();
  Type(u"guide");
  // Rows are counted by URL because the tab and the history entry share the title "Guide", so a
  // look-up by title could not tell one row from two.
  size_t guides = 0;
  for (const ShellCommandResult& r : env_->last().results) {
    if (r.url == u"https://docs.example/guide") {
      ++guides;
      EXPECT_EQ(kCommandResultTab, r.kind);
      EXPECT_EQ(env_->TabId(tab), r.tab_id);
    }
  }
  EXPECT_EQ(1u, guides);
}

TEST_F(CommandBarSearchTest, TabsOfOtherSpacesAndBoxPages) {
  // "Front" does not contain "report", so the tab in front adds no row of its own to the ones
  // checked below.
  env_->AddTab("https://front.example/", u"Front", space_, true);
  env_->AddTab("https://elsewhere.example/", u"Report elsewhere", other_space_);
  SetTabInBox(env_->AddTab("https://box.example/", u"Report box", space_),
              true);
  Type(u"report");
  const ShellCommandResult* other = env_->FindRow(u"Report elsewhere");
  ASSERT_TRUE(other);
  EXPECT_EQ(u"Open · Home", other->badge);
  EXPECT_EQ(u"Switch to Tab · Home", other->hint);
  // The row carries the id of the space it leads to, beside the readable "Home" in its badge and
  // hint.
  EXPECT_EQ(other_space_, other->argument);
  const ShellCommandResult* box = env_->FindRow(u"Report box");
  ASSERT_TRUE(box);
  EXPECT_EQ(kCommandResultBoxPage, box->kind);
  EXPECT_EQ(u"Temporary Box", box->badge);
  EXPECT_EQ(u"Show in the Box", box->hint);

  // A new tab's page goes into the pane being filled, so the hint no longer speaks of switching,
  // of the space or of the box.
  Type(u"report", kCommandBarModeNewTab);
  EXPECT_EQ(u"Open in This Pane", env_->FindRow(u"Report elsewhere")->hint);
  EXPECT_EQ(u"Open in This Pane", env_->FindRow(u"Report box")->hint);
}

// A favorite's row is made only once it ranks among the shown rows; its
// fields follow its space, its open tab and the bar's mode.
TEST_F(CommandBarSearchTest, FavoriteRowsOfEachSpaceAndMode) {
  const std::string here = env_->library().AddEntry(
      space_, u"Quarterly here", GURL("https://here.example/q"), "", -1);
  const std::string there =
      env_->library().AddEntry(other_space_, u"Quarterly there",
                               GURL("https://there.example/q"), "", -1);
  const std::string open_there = env_->library().AddEntry(
      other_space_, u"Quarterly open", GURL("https://open.example/q"), "", -1);
  // The tab's title, "Tab", does not match "quarterly", so the tab id expected below can reach the
  // row through the favorite alone.
  SetTabEntryId(env_->AddTab("https://open.example/q", u"Tab", other_space_),
                open_there);
  // other_space expects the space's id in the row's argument, which is empty for a favorite of the
  // current space; open expects a tab id other than 0.
  struct Case {
    int mode;
    const char16_t* title;
    const char16_t* badge;
    const char16_t* hint;
    bool other_space;
    bool open;
  } cases[] = {
      {kCommandBarModeSearch, u"Quarterly here", u"Favorites", u"Open Favorite",
       false, false},
      {kCommandBarModeSearch, u"Quarterly there", u"Favorites · Home",
       u"Open Favorite · Home", true, false},
      {kCommandBarModeSearch, u"Quarterly open", u"Favorites · Home",
       u"Switch to Tab · Home", true, true},
      {kCommandBarModeNewTab, u"Quarterly here", u"Favorites",
       u"Open in This Pane", false, false},
      {kCommandBarModeNewTab, u"Quarterly open", u"Favorites · Home",
       u"Open in This Pane", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.title));
    // The same text is typed for each case, so the reset keeps rows of the previous mode from
    // being carried over.
    model().Reset();
    Type(u"quarterly", c.mode);
    const ShellCommandResult* row = env_->FindRow(c.title);
    ASSERT_TRUE(row);
    EXPECT_EQ(kCommandResultFavorite, row->kind);
    EXPECT_EQ(c.badge, row->badge);
    EXPECT_EQ(c.hint, row->hint);
    EXPECT_EQ("entry", row->icon);
    EXPECT_EQ(c.other_space ? other_space_ : std::string(), row->argument);
    // A tab id of 0 stands for a favorite without an open tab.
    EXPECT_EQ(c.open, row->tab_id != 0);
    EXPECT_EQ("e:" + row->entry_id, row->favicon_key);
    EXPECT_TRUE(row->entry_id == here || row->entry_id == there ||
                row->entry_id == open_there);
    EXPECT_TRUE(base::StartsWith(row->address, u"here.example") ||
                base::StartsWith(row->address, u"there.example") ||
                base::StartsWith(row->address, u"open.example"));
  }
}

TEST_F(CommandBarSearchTest, PrivateBrowserListsOnlyPrivateTabs) {
  env_->library().AddEntry(space_, u"Secret favorite",
                           GURL("https://fav.example/"), "", -1);
  env_->AddTab("https://regular.example/", u"Secret regular", space_);
  // Passing true creates the off-the-record profile if there is none yet.
  Profile* otr = env_->profile()->GetPrimaryOTRProfile(true);
  Browser* private_browser = env_->CreateBrowser(otr);
  env_->AddTab("https://private.example/", u"Secret private", space_, true,
               private_browser);
  // The browser in the context decides which tabs are searched, so it has to be set before typing.
  // All three titles contain "secret"; what keeps two of them out is the profile they belong to.
  env_->context.browser = private_browser;
  Type(u"secret");
  EXPECT_TRUE(env_->FindRow(u"Secret private"));
  EXPECT_FALSE(env_->FindRow(u"Secret regular"));
  EXPECT_FALSE(env_->FindRow(u"Secret favorite"));

  // Nothing is remembered off the record.
  ShellCommandResult row = *env_->FindRow(u"Secret private");
  // Looked up under both profiles, since a private choice must neither be kept for the private
  // session nor end up in the regular profile behind it.
  model().RecordChoice(row);
  EXPECT_EQ("", LookupCommandBarChoice(otr, u"secret"));
  EXPECT_EQ("", LookupCommandBarChoice(env_->profile(), u"secret"));
}

TEST_F(CommandBarSearchTest, RememberedChoiceIsPromotedAsUsual) {
  // A single word is a search with a default engine.
  env_->AddEngine(u"web", u"Web", "https://web.example.org/?q={searchTerms}",
                  /*make_default=*/true);
  // Hosts that do not begin with the text: no inline completion.
  env_->AddTab("https://one.example/alpha", u"Alpha one", space_, true);
  env_->AddTab("https://two.example/alpha", u"Alpha two", space_);
  Type(u"alpha");
  ASSERT_TRUE(model().may_remember());
  // The starting order has to be known: "Alpha two" coming first further down proves a promotion
  // only if it was not first already.
  ASSERT_EQ(u"Alpha one", env_->LastTitles()[0]);
  model().RecordChoice(*env_->FindRow(u"Alpha two"));
  model().Dismiss();

  model().Reset();
  // Case and surrounding spaces do not matter to the look-up, so "  ALPHA " finds the choice
  // recorded for "alpha".
  Type(u"  ALPHA ");
  EXPECT_EQ(u"Alpha two", env_->LastTitles()[0]);
  EXPECT_EQ(u"Open · Usual", env_->last().results[0].badge);
  EXPECT_EQ(u"This Page", env_->FindRow(u"Alpha one")->badge);

  // Already first: no badge.
  model().RecordChoice(*env_->FindRow(u"Alpha one"));
  // The newer choice replaces the older one for the same text. "Alpha one" leads by rank anyway,
  // so nothing is promoted and it keeps its own badge.
  Type(u"alpha");
  EXPECT_EQ(u"Alpha one", env_->LastTitles()[0]);
  EXPECT_EQ(u"This Page", env_->last().results[0].badge);
}

TEST_F(CommandBarSearchTest, InternalPageTextsRememberUnderTheDisplayForm) {
  Type(u"  chrome:notes x");
  // Set by hand so that the choice is recorded whatever Type() decided about this text; the test
  // is about the key it is stored under.
  model().set_may_remember(true);
  ShellCommandResult command;
  command.kind = kCommandResultCommand;
  command.command = "page.copy_url";
  model().RecordChoice(command);
  // A command is stored as ">" followed by its id. The key is the typed text without its leading
  // spaces and with "chrome:" turned into "halvex:", so both spellings of an internal page share
  // one remembered choice.
  EXPECT_EQ(">page.copy_url",
            LookupCommandBarChoice(env_->profile(), u"halvex:notes x"));
  EXPECT_EQ(">page.copy_url",
            LookupCommandBarChoice(env_->profile(),
                                   ToDisplayText(u"chrome:notes x")));
}

TEST_F(CommandBarSearchTest, HostileTextsGiveSaneRows) {
  env_->AddEngine(u"web", u"Web", "https://web.example.org/?q={searchTerms}",
                  /*make_default=*/true);
  env_->AddTab("https://a.example/", u"", space_);
  env_->AddTab("not a url at all", u"\u202e\u0000title", space_);
  env_->library().AddEntry(space_, u"", GURL("https://empty-title.example/"),
                           "", -1);
  task_environment_.RunUntilIdle();
  // Long enough to show that the rows stay bounded however much is pasted in.
  std::u16string long_text(100000, u'a');
  // Neither surrogate forms a pair: the high one is followed by "x" and the low one comes after
  // it, so the text is not valid UTF-16.
  std::u16string surrogates = u"ab\xd800x\xdc00y";
  // The explicit length keeps the NUL inside the text; without it the string would end after "a".
  std::u16string nuls(u"a\0b", 3);
  for (const std::u16string& text :
       {long_text, surrogates, nuls, std::u16string(u"\u200f\u202eabc"),
        std::u16string(u"\u3000\u3000"), std::u16string(u"   ")}) {
    Type(text);
    EXPECT_LE(env_->last().results.size(), 8u);
    for (const ShellCommandResult& result : env_->last().results) {
      // size() counts UTF-16 code units, so this bounds the stored string and not the number of
      // visible characters.
      EXPECT_LE(result.address.size(), 52u);
    }
    // Allows recording for texts that the model might decline to remember, so that odd keys are
    // tried on the stored choices too.
    model().set_may_remember(true);
    // A text such as one made of blanks may give no rows, and results[0] would then not exist.
    if (!env_->last().results.empty()) {
      model().RecordChoice(env_->last().results[0]);
    }
  }
  // Pref dictionaries need UTF-8 keys, so the unpaired surrogates above must not reach a key as
  // they are.
  for (const auto [key, value] :
       env_->profile()->GetPrefs()->GetDict(prefs::kCommandBarChoices)) {
    EXPECT_TRUE(base::IsStringUTF8(key));
  }
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

TEST_F(CommandBarSearchTest, MarkedEnginesAreNoSiteSearch) {
  TemplateURLService* service =
      TemplateURLServiceFactory::GetForProfile(env_->profile());
  // Adds an engine that differs from "plain" in its mark or its type alone, so a refusal below can
  // be put down to that one difference.
  auto add = [&](const std::u16string& keyword, auto mark,
                 TemplateURL::Type type = TemplateURL::NORMAL) {
    TemplateURLData data;
    data.SetKeyword(keyword);
    data.SetShortName(keyword);
    data.SetURL("https://" + base::UTF16ToUTF8(keyword) +
                ".example/?q={searchTerms}");
    // The mark has to be applied before the TemplateURL is built, because the engine keeps its own
    // copy of the data.
    mark(data);
    service->Add(std::make_unique<TemplateURL>(data, type));
  };
  add(u"plain", [](TemplateURLData&) {});
  add(u"starter", [](TemplateURLData& d) { d.starter_pack_id = 1; });
  add(u"policy", [](TemplateURLData& d) { d.created_by_policy = true; });
  add(u"inactive", [](TemplateURLData& d) {
    d.is_active = TemplateURLData::ActiveStatus::kFalse;
  });
  add(
      u"extension", [](TemplateURLData&) {},
      TemplateURL::OMNIBOX_API_EXTENSION);
  EXPECT_EQ(u"plain", FindSiteSearchEngine(env_->profile(), u"plain")->first);
  for (const char16_t* keyword :
       {u"starter", u"policy", u"inactive", u"extension"}) {
    EXPECT_FALSE(FindSiteSearchEngine(env_->profile(), keyword));
    // A refused keyword gives an invalid URL, which callers can test for, instead of a search with
    // some other engine.
    EXPECT_FALSE(BuildSiteSearchUrl(env_->profile(), keyword, u"x").is_valid());
  }
  // The space in the search terms is encoded as "+" in the query.
  EXPECT_EQ(GURL("https://plain.example/?q=x+y"),
            BuildSiteSearchUrl(env_->profile(), u"plain", u"x y"));
}

TEST_F(CommandBarSearchTest, TabFaviconsTravelBesideTheRows) {
  content::WebContents* tab =
      env_->AddTab("https://icon.example/", u"Icon page", space_, true);
  // The driver has to be attached first; FromWebContents() returns null for contents without one.
  favicon::ContentFaviconDriver::CreateForWebContents(tab);
  favicon::ContentFaviconDriver::FromWebContents(tab)->SetFavicon(
      gfx::Image::CreateFromRGBA(1, 1, {1, 2, 3, 4}));
  // Also matches "icon" but has no favicon, so it gets a row and adds no key to the list.
  env_->AddTab("https://plain.example/", u"Icon less", space_);
  Type(u"icon");
  // The same key stands in the row and in the published list, which is how an icon finds its row.
  std::string key = "t:" + base::NumberToString(env_->TabId(tab));
  EXPECT_NE(0, env_->TabId(tab));
  EXPECT_EQ(std::vector<std::string>{key}, env_->last().favicon_keys);
  EXPECT_EQ(key, env_->FindRow(u"Icon page")->favicon_key);
}

// Typing, deleting and retyping through the model while the library, the
// tabs and the time change in between: at every keystroke the rows equal
// those of a fresh ranking of the same candidates.
TEST_F(CommandBarSearchTest, TypingGivesTheRowsOfAFreshRanking) {
  const std::u16string kWords[] = {u"git",  u"github", u"news", u"sports",
                                   u"open", u"source", u"北京", u"新闻"};
  const std::string kHosts[] = {"github.example", "news.example.org",
                                "bj.example.cn", "open.example.io"};
  // The fixed seed gives the same steps on each run, so a failure can be repeated.
  std::mt19937 random(11);
  auto pick = [&random](const auto& list) {
    return list[random() % std::size(list)];
  };
  auto title = [&] { return pick(kWords) + u" " + pick(kWords); };
  auto url = [&] {
    // Four hosts and 40 paths make 160 addresses. The 162 favorites, tabs and history entries
    // added below must therefore share some, which brings the merging of rows for one page into
    // play.
    return "https://" + pick(kHosts) + "/" + std::to_string(random() % 40);
  };
  env_->AddEngine(u"web", u"Web", "https://web.example/?q={searchTerms}",
                  /*make_default=*/true);
  LibraryModel& library = env_->library();
  std::vector<std::string> entries;
  // One favorite in three goes to the other space: 40 of the 120.
  for (int i = 0; i < 120; ++i) {
    entries.push_back(library.AddEntry(i % 3 ? space_ : other_space_, title(),
                                       GURL(url()), "", -1));
  }
  // Tabs 0, 4 and 8 go to the other space.
  for (int i = 0; i < 12; ++i) {
    env_->AddTab(url(), title(), i % 4 ? space_ : other_space_, i % 5 == 0);
  }
  for (int i = 0; i < 30; ++i) {
    env_->AddHistory(url(), title(), i % 6 == 0);
  }
  task_environment_.RunUntilIdle();

  // The keys are characters of the words above, so random typing often hits real prefixes, in both
  // scripts.
  const char16_t kKeys[] = {u'g', u'i', u't', u'n', u'e', u'w',  u's',
                            u' ', u'o', u'p', u'b', u'j', u'北', u'新'};
  std::u16string text;
  model().Reset();
  for (int step = 0; step < 60; ++step) {
    // Of ten values, 0 to 5 add a character, 6 and 7 delete one, 8 replaces the whole text by a
    // word and 9 keeps it. Deleting from an empty text does nothing, so the same text may be typed
    // twice in a row.
    const uint32_t action = random() % 10;
    if (action < 6) {
      text.push_back(kKeys[random() % std::size(kKeys)]);
    } else if (action < 8 && !text.empty()) {
      text.pop_back();
    } else if (action == 8) {
      text = pick(kWords);
    }
    // Two of the eight values change nothing, so plain keystrokes without a change in between are
    // covered as well.
    switch (random() % 8) {
      case 0:
        library.RenameNode(entries[random() % entries.size()], title());
        break;
      case 1:
        entries.push_back(
            library.AddEntry(space_, title(), GURL(url()), "", 0));
        break;
      case 2:
        env_->AddTab(url(), title(), space_, random() % 2);
        break;
      case 3:
        // Moves the clock by 0 to 49 hours, since ranks that depend on age must not be kept from
        // an earlier keystroke.
        task_environment_.FastForwardBy(base::Hours(random() % 50));
        break;
      case 4:
        env_->context.space_id =
            env_->context.space_id == space_ ? other_space_ : space_;
        break;
      case 5:
        // A tab opens on a favorite, or the last tab closes.
        if (random() % 2) {
          SetTabEntryId(env_->AddTab(url(), title(), space_),
                        entries[random() % entries.size()]);
        } else {
          TabStripModel* strip = env_->browser()->tab_strip_model();
          strip->CloseWebContentsAt(strip->count() - 1,
                                    TabStripModel::CLOSE_NONE);
        }
        break;
      default:
        break;
    }
    SCOPED_TRACE(std::to_string(step) + ": " + base::UTF16ToUTF8(text));
    Type(text);
    // Copied, because the ranking below publishes again and env_->last() then holds the new rows.
    const PublishedResults typed = env_->last();
    // The flag is on for this one pass. Left on, the next keystrokes would be ranked afresh too
    // and the comparison would no longer test the kept state.
    model().set_rank_afresh_for_testing(true);
    model().OnResultChanged(nullptr, false);
    model().set_rank_afresh_for_testing(false);
    const PublishedResults& fresh = env_->last();
    EXPECT_EQ(typed.results, fresh.results);
    EXPECT_EQ(typed.favicon_keys, fresh.favicon_keys);
    EXPECT_EQ(typed.completion, fresh.completion);
  }
}

// The favorites' candidates are kept from one keystroke to the next; each
// change between two keystrokes still gives the rows a new model gives.
TEST_F(CommandBarSearchTest, KeptFavoritesFollowEachChangeBetweenKeystrokes) {
  LibraryModel& library = env_->library();
  const std::string one = library.AddEntry(
      space_, u"Board one", GURL("https://one.example/"), "", -1);
  const std::string two = library.AddEntry(
      other_space_, u"Board two", GURL("https://two.example/"), "", -1);
  const std::string three = library.AddEntry(
      space_, u"Board three", GURL("https://three.example/"), "", -1);
  env_->AddTab("https://tab.example/", u"Board tab", space_);
  // Set by the change that opens the tab and read by the one that closes it.
  content::WebContents* favorite_tab = nullptr;
  test::ScopedUiLocale ui_locale;

  struct Change {
    const char* name;
    std::function<void()> make;
    // What shows that the change reached the rows.
    std::function<bool()> shown;
  };
  // The changes add up, so their order matters. "Board three" moves to the other space and its
  // badge gains "Home"; the space switch then makes that space the current one and the badge loses
  // it again. The tab must open before it can close.
  const Change kChanges[] = {
      {"rename", [&] { library.RenameNode(one, u"Boarding pass"); },
       [&] { return env_->FindRow(u"Boarding pass") != nullptr; }},
      {"address",
       [&] {
         library.UpdateEntry(three, u"Board three",
                             GURL("https://third.example/"));
       },
       [&] {
         const ShellCommandResult* row = env_->FindRow(u"Board three");
         return row && row->url == u"https://third.example/";
       }},
      {"remove", [&] { library.RemoveNode(two); },
       [&] { return env_->FindRow(u"Board two") == nullptr; }},
      {"move to another space",
       [&] { library.MoveNodeToSpace(three, other_space_); },
       [&] {
         const ShellCommandResult* row = env_->FindRow(u"Board three");
         return row && row->badge == u"Favorites · Home";
       }},
      {"space switch", [&] { env_->context.space_id = other_space_; },
       [&] {
         const ShellCommandResult* row = env_->FindRow(u"Board three");
         return row && row->badge == u"Favorites";
       }},
      {"tab opens on a favorite",
       [&] {
         favorite_tab =
             env_->AddTab("https://third.example/", u"Third", other_space_);
         SetTabEntryId(favorite_tab, three);
       },
       [&] {
         const ShellCommandResult* row = env_->FindRow(u"Board three");
         return row && row->tab_id == env_->TabId(favorite_tab);
       }},
      {"the favorite's tab closes",
       [&] {
         TabStripModel* strip = env_->browser()->tab_strip_model();
         strip->CloseWebContentsAt(strip->GetIndexOfWebContents(favorite_tab),
                                   TabStripModel::CLOSE_NONE);
       },
       [&] {
         const ShellCommandResult* row = env_->FindRow(u"Board three");
         return row && row->tab_id == 0;
       }},
      {"language", [&] { ui_locale.Use("zh-CN"); },
       [&] {
         // The language changes last, as the checks before it compare English badges.
         const ShellCommandResult* row = env_->FindRow(u"Board three");
         return row && row->badge == u"收藏";
       }},
  };
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    model().Reset();
    // Two keystrokes build up the kept candidates, and "boar" then narrows them after the change.
    // Going straight to "boar" after the reset would leave nothing kept to go stale.
    Type(u"bo");
    Type(u"boa");
    change.make();
    Type(u"boar");
    // Equal rows alone would not do: both models could miss the change in the same way.
    EXPECT_TRUE(change.shown());
    const PublishedResults kept = env_->last();
    const PublishedResults fresh = env_->TypeInNewModel(u"boar");
    EXPECT_EQ(fresh.results, kept.results);
    EXPECT_EQ(fresh.favicon_keys, kept.favicon_keys);
    EXPECT_EQ(fresh.completion, kept.completion);
  }
}

// Changes made inside a batch reach the next keystroke before the batch
// ends.
TEST_F(CommandBarSearchTest, KeptFavoritesFollowChangesInsideABatch) {
  LibraryModel& library = env_->library();
  const std::string one = library.AddEntry(
      space_, u"Board one", GURL("https://one.example/"), "", -1);
  // Fills the kept candidates while "Board one" still exists, so the removal below has something
  // stale to clear.
  Type(u"boa");
  library.BeginBatch();
  library.AddEntry(space_, u"Board new", GURL("https://new.example/"), "", -1);
  library.RemoveNode(one);
  Type(u"boar");
  EXPECT_TRUE(env_->FindRow(u"Board new"));
  EXPECT_FALSE(env_->FindRow(u"Board one"));
  const PublishedResults kept = env_->last();
  // Compared while the batch is still open; after EndBatch() a late notice of the changes could
  // hide rows that were out of date.
  EXPECT_EQ(env_->TypeInNewModel(u"boar").results, kept.results);
  library.EndBatch();
}

}  // namespace
}  // namespace halvex
