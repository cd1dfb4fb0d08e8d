/*
 * Checks how a window keeps library spaces, browsers and tabs in step: which browser serves a
 * space, what switching, adopting or deleting a space does, and where tabs go when a space changes
 * profile. Tests create spaces with AddSpace, open browsers with CreateAdapter and pages with
 * AddTab, then call the window directly and compare the strip as Describe prints it. Much of the
 * window's work is posted, so expectations placed before RunUntilIdle cover the immediate effect
 * and those after it the settled state. Space ids come from the library at run time, and names_
 * turns them back into readable text.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

GURL Page(const std::string& name) {
  return GURL("https://" + name + ".test/");
}

std::string NameOf(content::WebContents* contents) {
  // The placeholder is recognised before its URL is looked at, because it was not built by Page
  // and has no test name to recover.
  if (IsShellEmptyTab(contents)) {
    return "P";
  }
  const std::string host = contents->GetVisibleURL().host();
  return host.substr(0, host.find('.'));
}

// The strip as "name@space" words, the active one marked with "*"; spaces
// are named by the test's short names.
class ShellWindowSpacesTest : public ShellWindowTestBase {
 protected:
  // The profile manager is rooted in temp_, so profiles named by directory, such as "Profile 1",
  // live in the test's own folder. The spaces refer to profiles by the same directory names.
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
  }

  // The locale is set for the whole process, so it is put back here even when a failed ASSERT left
  // a test in the middle of its locale loop. The profile manager goes last, so the base class
  // tears down while the profiles it owns still exist.
  void TearDown() override {
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    ShellWindowTestBase::TearDown();
    process_->SetProfileManager(nullptr);
  }

  Profile* OtherProfile() {
    return process_->profile_manager()->GetProfile(
        temp_.GetPath().Append("Profile 1"));
  }

  // Returns the library's id, which the window's methods take, and records the short name for
  // Describe and SpaceName. An empty profile makes a space that is bound to no profile yet.
  std::string AddSpace(const std::string& short_name,
                       const std::string& profile) {
    const std::string id =
        library().CreateSpace(base::UTF8ToUTF16(short_name), profile, "", "");
    names_[id] = short_name;
    return id;
  }

  // Walks the strip in order, so a comparison checks order, space and active tab at once.
  // "stay@work P@*" means a page of the work space followed by an active placeholder without a
  // space. A space id that AddSpace did not make is printed as it is.
  std::string Describe(ShellBrowserWindow* adapter) {
    TabStripModel* tabs = adapter->browser()->tab_strip_model();
    std::string text;
    for (int i = 0; i < tabs->count(); ++i) {
      content::WebContents* contents = tabs->GetWebContentsAt(i);
      if (!text.empty()) {
        text += " ";
      }
      const std::string space = GetTabSpaceIdOrEmpty(contents);
      // The contains check keeps operator[] from adding an empty name for an unknown id, which
      // would print that tab as if it had no space.
      text += NameOf(contents) + "@" +
              (names_.contains(space) ? names_[space] : space);
      if (i == tabs->active_index()) {
        text += "*";
      }
    }
    return text;
  }

  std::string SpaceName(const std::string& id) {
    return names_.contains(id) ? names_[id] : id;
  }

  ScopedTestingBrowserProcess process_;
  // Maps space id to short name. Entries stay when a space is removed, so a tab still tagged with
  // a deleted space prints under its old name.
  std::map<std::string, std::string> names_;
};

// A bound space is found through its profile, an unbound one only through the browser that shows
// it. The cases cover both ways, plus the private space, an unbound space nobody shows and an
// unknown id.
TEST_F(ShellWindowSpacesTest, FindsTheBrowserOfEachSpace) {
  const std::string a = AddSpace("A", "Default");
  const std::string b = AddSpace("B", "Default");
  const std::string c = AddSpace("C", "Profile 1");
  const std::string free = AddSpace("D", "");
  const std::string shown_free = AddSpace("E", "");
  ShellBrowserWindow* main = CreateAdapter(nullptr, a);
  ShellWindow* window = main->GetShellWindow();
  ShellBrowserWindow* other = CreateAdapter(window, c, OtherProfile());
  // No space here is bound to "Profile 2", so this browser can be found only by the space it
  // shows.
  ShellBrowserWindow* unbound =
      CreateAdapter(window, shown_free,
                    process_->profile_manager()->GetProfile(
                        temp_.GetPath().Append("Profile 2")));
  ShellBrowserWindow* incognito =
      CreateAdapter(window, ShellWindow::kPrivateSpaceId,
                    profile()->GetPrimaryOTRProfile(true));
  RunUntilIdle();
  ASSERT_EQ(4u, window->browser_windows().size());
  // Confirms that the browser kept the unbound space it was given; had it taken another one, the E
  // case below would no longer test lookup by shown space.
  ASSERT_EQ(shown_free, unbound->space_id());

  struct Case {
    std::string space;
    ShellBrowserWindow* browser;
  } cases[] = {
      {a, main},
      {b, main},  // Bound to the profile: its browser, whatever it shows.
      {c, other},
      {free, nullptr},
      {shown_free, unbound},
      {ShellWindow::kPrivateSpaceId, incognito},
      {"sp_unknown", nullptr},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(SpaceName(test_case.space));
    EXPECT_EQ(test_case.browser, window->FindBrowserForSpace(test_case.space));
  }
  // A browser leaving the window shows nothing any more.
  window->SetLeavingBrowserWindowsForTesting({other});
  EXPECT_EQ(nullptr, window->FindBrowserForSpace(c));
  // Cleared again so that the window is torn down with no browser marked as leaving.
  window->SetLeavingBrowserWindowsForTesting({});
}

// Spaces of the same profile share one tab strip, so a switch changes the active tab and the
// sidebar rows but not the number of browsers.
TEST_F(ShellWindowSpacesTest, SwitchingSpacesOfOneProfileKeepsOneBrowser) {
  const std::string work = AddSpace("work", "Default");
  const std::string home = AddSpace("home", "Default");
  const std::string empty = AddSpace("empty", "Default");
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  // Each page becomes active a second after the one before.
  auto add = [&](const std::string& name, const std::string& space) {
    // The mock clock moves between pages so that their activation times differ. Without it h1 and
    // h2 could tie, and "most recent tab" would have no definite answer.
    task_environment().FastForwardBy(base::Seconds(1));
    return AddTab(adapter, Page(name), space);
  };
  add("w1", work);
  content::WebContents* w2 = add("w2", work);
  add("h1", home);
  content::WebContents* h2 = add("h2", home);
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  // Makes w2 the tab in front when the work space is left, which is what the switch back has to
  // restore. The home space has not been left yet, so nothing is remembered for it.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(w2));
  window->ActivateBrowser(adapter, true);
  RunUntilIdle();

  window->SwitchToSpace(home);
  EXPECT_EQ(1u, window->browser_windows().size());
  EXPECT_EQ(home, window->GetActiveSpaceId());
  EXPECT_EQ(home, library().active_space());
  // No last tab of its own yet: the space's most recent tab.
  EXPECT_EQ(h2, tabs->GetActiveWebContents());
  // Two rows for four pages: only h1 and h2 belong to the home space, and they keep their strip
  // order, so h2 is at index 1.
  ASSERT_EQ(2u, window->tab_rows().size());
  EXPECT_EQ(ShellWindow::TabIdOf(h2), window->tab_rows()[1].tab_id);

  // Back: the work space's last tab, remembered when it was left.
  window->SwitchToSpace(work);
  EXPECT_EQ(w2, tabs->GetActiveWebContents());
  EXPECT_EQ(ShellWindow::TabIdOf(h2), window->last_tab_per_space().at(home));

  // A space without pages shows the placeholder.
  window->SwitchToSpace(empty);
  EXPECT_TRUE(IsShellEmptyTab(tabs->GetActiveWebContents()));
  EXPECT_TRUE(window->tab_rows().empty());

  // The space bar marks the active space; an unknown space changes nothing.
  window->SwitchToSpace("sp_gone");
  EXPECT_EQ(empty, window->GetActiveSpaceId());
  // Collects every row marked active instead of testing one, so that two marked rows fail as
  // surely as none.
  std::vector<std::string> active;
  for (const ShellSpaceRow& row : bridges_.sidebar->space_rows()) {
    if (row.active) {
      active.push_back(row.id);
    }
  }
  EXPECT_EQ(std::vector<std::string>{empty}, active);
}

// Switching to a space of a profile without a browser here is asynchronous: the call returns with
// one browser, and the second appears once the profile has loaded.
TEST_F(ShellWindowSpacesTest, ASpaceOfAnotherProfileOpensItsBrowserHere) {
  const std::string mine = AddSpace("mine", "Default");
  const std::string theirs = AddSpace("theirs", "Profile 1");
  ShellBrowserWindow* first = CreateAdapter(nullptr, mine);
  ShellWindow* window = first->GetShellWindow();
  RunUntilIdle();

  window->SwitchToSpace(theirs);
  // The profile loads first.
  EXPECT_EQ(1u, window->browser_windows().size());
  RunUntilIdle();
  ASSERT_EQ(2u, window->browser_windows().size());
  ShellBrowserWindow* second = window->browser_windows()[1];
  EXPECT_EQ("Profile 1", ShellWindow::ProfileNameOf(second->browser()));
  EXPECT_EQ(theirs, second->space_id());
  EXPECT_EQ(second, window->active_browser_window());
  // The new browser holds nothing but its placeholder, which is active and carries no space id
  // even though the browser itself shows a space.
  EXPECT_EQ("P@*", Describe(second));

  window->SwitchToSpace(mine);
  EXPECT_EQ(first, window->active_browser_window());
  EXPECT_EQ(2u, window->browser_windows().size());
  // Opening a space the window already shows makes no second browser.
  window->SwitchToSpace(theirs);
  // Runs the queue before counting, so that a second browser created by a posted task would be
  // noticed too.
  RunUntilIdle();
  EXPECT_EQ(2u, window->browser_windows().size());
}

// The profile load outlives the window that asked for it, and its completion must not create a
// browser for a window that is gone.
TEST_F(ShellWindowSpacesTest, AWindowClosedWhileTheProfileLoadsGetsNoBrowser) {
  const std::string mine = AddSpace("mine", "Default");
  const std::string theirs = AddSpace("theirs", "Profile 2");
  ShellBrowserWindow* first = CreateAdapter(nullptr, mine);
  ShellWindow* window = first->GetShellWindow();
  RunUntilIdle();
  window->SwitchToSpace(theirs);
  // Taken after the switch but before the queue runs, so the count includes the first browser and
  // not one for the loading profile.
  const size_t browsers = BrowserList::GetInstance()->size();
  // The close and the clearing both come before RunUntilIdle, so the load completes only
  // afterwards. Neither first nor window may be used from here on.
  CloseAlone(first);
  windows_.clear();
  RunUntilIdle();
  // Exactly one fewer: a browser created late would make up for the closed one and leave the count
  // equal to browsers.
  EXPECT_EQ(browsers - 1, BrowserList::GetInstance()->size());
}

// Each pass starts from the same three spaces, because the space made in a pass is removed at its
// end. With three present, the new one is number 4 in both locales.
TEST_F(ShellWindowSpacesTest, ABrowserWithoutAFittingSpaceGetsANewOne) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    const size_t before = library().spaces().size();
    // Three spaces, none free for the default profile: two of another
    // profile and one shown already.
    if (before == 0) {
      AddSpace("x", "Profile 9");
      AddSpace("y", "Profile 9");
      AddSpace("z", "");
    }
    const size_t count = library().spaces().size();
    // Shows the unbound third space in a browser of another profile, so that it is no longer free
    // for the browser created next.
    ShellBrowserWindow* holder =
        CreateAdapter(nullptr, library().spaces()[2].id, OtherProfile());
    ShellWindow* window = holder->GetShellWindow();
    // The empty space id leaves the choice to the window, which finds no fitting space and has the
    // library add one.
    ShellBrowserWindow* adapter = CreateAdapter(window, "");
    ASSERT_EQ(count + 1, library().spaces().size());
    const LibrarySpace& made = library().spaces().back();
    EXPECT_EQ(made.id, adapter->space_id());
    // The name is split before its last character into localized prefix and number: "Space 4"
    // gives "Space " and "4". This works while the number has a single digit.
    EXPECT_EQ(std::string(locale) == "zh-CN" ? u"空间 " : u"Space ",
              made.name.substr(0, made.name.size() - 1));
    EXPECT_EQ(base::NumberToString16(count + 1),
              made.name.substr(made.name.size() - 1));
    EXPECT_EQ("Default", made.profile);
    CloseAlone(adapter);
    CloseAlone(holder);
    // The id is copied first because made refers into the library's own list, which this call
    // changes.
    library().RemoveSpace(std::string(made.id));
  }
}

// Resolution itself is synchronous, so its result is compared before the queue runs; only the
// moves and the clean-up wait for posted tasks.
TEST_F(ShellWindowSpacesTest, ResolutionGivesEveryTabASpaceOfItsProfile) {
  const std::string work = AddSpace("work", "Default");
  const std::string other = AddSpace("other", "Profile 1");
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  AddTab(adapter, Page("plain"));
  content::WebContents* box = AddTab(adapter, Page("box"), "sp_gone");
  // Being in the box is what lets this tab join the browser's space although its own is missing;
  // an ordinary tab with that id would wait for the posted step.
  SetTabInBox(box, true);
  AddTab(adapter, Page("kept"), work);
  window->ResolveSharedSpaces();
  // Before the relocation runs: spaceless tabs and a box tab of a missing
  // space join the browser's space; the others wait.
  EXPECT_EQ("plain@work box@work kept@work*", Describe(adapter));

  // The private browser's tabs are all private.
  ShellBrowserWindow* incognito =
      CreateAdapter(window, ShellWindow::kPrivateSpaceId,
                    profile()->GetPrimaryOTRProfile(true));
  // One page carries a real space and the other none, to show that the private space replaces an
  // existing id as well as filling a missing one.
  AddTab(incognito, Page("secret"), other);
  AddTab(incognito, Page("bare"));
  window->ResolveSharedSpaces();
  EXPECT_EQ("secret@halvex-private bare@halvex-private*", Describe(incognito));
  // The clean-up left the browser its placeholder, which takes no space.
  RunUntilIdle();
  EXPECT_EQ("plain@work box@work kept@work* P@", Describe(adapter));
}

// Starts with two pages in one browser, rebinds the space of one of them to another profile, and
// follows the page into a browser of that profile.
TEST_F(ShellWindowSpacesTest, RelocationMovesTabsToTheirProfilesBrowser) {
  const std::string work = AddSpace("work", "Default");
  const std::string away = AddSpace("away", "Default");
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  AddTab(adapter, Page("stay"), work);
  AddTab(adapter, Page("moving"), away);
  // The browser shows the space that is about to be rebound, so the test also covers a browser
  // losing the space it displays.
  window->SetBrowserSpace(adapter, away, true);
  RunUntilIdle();
  ASSERT_EQ("stay@work moving@away* P@", Describe(adapter));
  ASSERT_EQ(away, window->GetActiveSpaceId());

  // Another device binds the space to another profile.
  library().SetSpaceProfile(away, "Profile 1");
  // Called twice before the queue runs; the page must still move once and open one browser, as the
  // two-browser count and the single "moving" below show.
  window->ResolveSharedSpaces();
  window->ResolveSharedSpaces();
  RunUntilIdle();
  // The active browser lost its space and took one of its profile; the tab
  // went to a new browser of that profile in this window, which shows it.
  ASSERT_EQ(2u, window->browser_windows().size());
  ShellBrowserWindow* theirs = window->browser_windows()[1];
  EXPECT_EQ("Profile 1", ShellWindow::ProfileNameOf(theirs->browser()));
  EXPECT_EQ(away, theirs->space_id());
  EXPECT_EQ("moving@away* P@", Describe(theirs));
  EXPECT_EQ(theirs, window->active_browser_window());
  EXPECT_EQ(work, adapter->space_id());
  // Left behind, the browser parks on its placeholder.
  EXPECT_EQ("stay@work P@*", Describe(adapter));

  // A later move finds that browser and adds the page to it.
  AddTab(adapter, Page("late"), away);
  window->ResolveSharedSpaces();
  RunUntilIdle();
  // The late page is appended behind the placeholder and does not take the active mark from
  // "moving".
  EXPECT_EQ("moving@away* P@ late@away", Describe(theirs));
  EXPECT_EQ(2u, window->browser_windows().size());
}

// Deleting a space closes its ordinary tabs but keeps its box tabs, which are retagged with the
// browser's space.
TEST_F(ShellWindowSpacesTest, TabsOfADeletedSpaceCloseAndCanBeReopened) {
  const std::string work = AddSpace("work", "Default");
  const std::string doomed = AddSpace("doomed", "Default");
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  AddTab(adapter, Page("stay"), work);
  AddTab(adapter, Page("gone1"), doomed);
  AddTab(adapter, Page("gone2"), doomed);
  content::WebContents* box = AddTab(adapter, Page("box"), doomed);
  SetTabInBox(box, true);
  RunUntilIdle();

  // Created before the space is removed, so that the warning logged while the queue runs is
  // recorded.
  ScopedLogRecorder logs;
  library().RemoveSpace(doomed);
  window->ResolveSharedSpaces();
  RunUntilIdle();
  // The box tab stays and joins the browser's space; the others close.
  EXPECT_EQ("stay@work* box@work P@", Describe(adapter));
  // The count is 2 for gone1 and gone2; the box tab of the same space is not closed and so not
  // counted.
  EXPECT_TRUE(logs.Contains(logging::LOGGING_WARNING,
                            "halvex: closed 2 tabs of deleted spaces"));
  EXPECT_EQ(1u, window->browser_windows().size());
}

// Adoption runs from tab to browser: the active page decides which space the browser shows, the
// reverse of SwitchToSpace.
TEST_F(ShellWindowSpacesTest, TheActiveTabsSpaceIsAdopted) {
  const std::string work = AddSpace("work", "Default");
  const std::string home = AddSpace("home", "Default");
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  content::WebContents* w = AddTab(adapter, Page("w"), work);
  content::WebContents* h = AddTab(adapter, Page("h"), home);
  window->SetBrowserSpace(adapter, home, true);
  RunUntilIdle();
  ASSERT_EQ(h, adapter->browser()->tab_strip_model()->GetActiveWebContents());

  // A page of the browser's own space becomes the space's last tab.
  window->AdoptSpaceOfActiveTab(adapter, h);
  EXPECT_EQ(ShellWindow::TabIdOf(h), window->last_tab_per_space().at(home));

  // A page of another space: the browser takes that space, and the sidebar
  // follows once the posted activation ran.
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(w));
  window->AdoptSpaceOfActiveTab(adapter, w);
  // The browser's own space changes within the call, so it is checked before the queue runs; the
  // library's active space and the sidebar rows are checked after it.
  EXPECT_EQ(work, adapter->space_id());
  RunUntilIdle();
  EXPECT_EQ(work, library().active_space());
  ASSERT_EQ(1u, window->tab_rows().size());
  EXPECT_EQ(ShellWindow::TabIdOf(w), window->tab_rows()[0].tab_id);

  // Pages without a known space, placeholders and box pages change nothing.
  content::WebContents* stray = AddTab(adapter, Page("stray"), "sp_unknown");
  window->AdoptSpaceOfActiveTab(adapter, stray);
  window->AdoptSpaceOfActiveTab(adapter, nullptr);
  EXPECT_EQ(work, adapter->space_id());
}

TEST_F(ShellWindowSpacesTest, SpaceBarAndPrivateRecords) {
  // Gives the profile a display name in the library. The row of the space bound to it shows "Ada",
  // while the default profile, given no name here, shows "Default".
  library().EnsureProfileForLocalProfile("Profile 1", u"Ada");
  const std::string work = AddSpace("Work", "Default");
  const std::string other = AddSpace("Other", "");
  library().SetSpaceProfile(other, "Profile 1");
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  window->ActivateBrowser(adapter, true);

  std::vector<ShellSpaceRow> rows = window->BuildSpaceRows();
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ(work, rows[0].id);
  EXPECT_EQ(u"Work", rows[0].name);
  EXPECT_TRUE(rows[0].active);
  EXPECT_EQ("Default", rows[0].profile);
  EXPECT_EQ(u"Default", rows[0].profile_name);
  EXPECT_FALSE(rows[1].active);
  EXPECT_EQ(u"Ada", rows[1].profile_name);
  // The sidebar must already hold the same rows without the queue being run, so activating the
  // browser updates it synchronously.
  EXPECT_EQ(rows, bridges_.sidebar->space_rows());

  struct Case {
    const char* locale;
    const char16_t* back;
    const char16_t* title;
    const char16_t* confirm;
  } cases[] = {
      {"en-US", u"Back to “Work”", u"Private Browsing",
       u"Click Again to Clear All"},
      {"zh-CN", u"回到“Work”", u"隐私模式", u"再点一次，全部清空"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Set before BuildPrivateMode, which picks its texts by the locale in force when it is called.
    // The space name "Work" is user data and stays as it is in both languages.
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    ShellPrivateMode mode = window->BuildPrivateMode();
    EXPECT_FALSE(mode.active);
    EXPECT_EQ(0, mode.back_index);
    EXPECT_EQ(c.back, mode.back);
    EXPECT_EQ(c.title, mode.title);
    EXPECT_EQ(c.confirm, mode.confirm);
    // The negated "or" fails if even one of the four texts is empty; their wording is not fixed
    // here.
    EXPECT_FALSE(mode.note.empty() || mode.reset.empty() || mode.pull.empty() ||
                 mode.release.empty());
  }
  // Back to English, since the text expected below is the English one.
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");

  // Without the window's space the first one; without spaces none.
  library().RemoveSpace(work);
  // The window's own space has just been removed, so the label falls back to the first one left in
  // the library.
  EXPECT_EQ(u"Back to “Other”", window->BuildPrivateMode().back);
  library().RemoveSpace(other);  // The last space stays.
  EXPECT_EQ(1u, library().spaces().size());
}

// Peeks and choices go by position in the space list: work is 0, home 1 and far 2, in the order of
// creation.
TEST_F(ShellWindowSpacesTest, PeeksShowAnotherSpacesRows) {
  const std::string work = AddSpace("work", "Default");
  const std::string home = AddSpace("home", "Default");
  const std::string far = AddSpace("far", "Profile 1");
  library().AddEntry(far, u"Far", Page("far"), "", -1);
  library().AddEntry(home, u"Home", Page("home"), "", -1);
  ShellBrowserWindow* adapter = CreateAdapter(nullptr, work);
  ShellWindow* window = adapter->GetShellWindow();
  // The page belongs to home while the window shows work, so it can reach a peek only through its
  // space and not because it is on display.
  AddTab(adapter, Page("h"), home);
  window->ActivateBrowser(adapter, true);

  ShellSpacePeek peek = window->BuildSpacePeek(1);
  EXPECT_EQ(1u, peek.entries.size());
  EXPECT_EQ(1u, peek.tabs.size());
  // A space without a browser here: its favorites only.
  peek = window->BuildSpacePeek(2);
  EXPECT_EQ(1u, peek.entries.size());
  EXPECT_TRUE(peek.tabs.empty());
  // Index 3 is one past the last space and yields an empty peek.
  peek = window->BuildSpacePeek(3);
  EXPECT_TRUE(peek.entries.empty());
  EXPECT_FALSE(peek.library_collapsed);

  window->OnSpaceChosen(1);
  EXPECT_EQ(home, window->GetActiveSpaceId());
  // A position outside the list is ignored and the active space stays as it was.
  window->OnSpaceChosen(99);
  EXPECT_EQ(home, window->GetActiveSpaceId());
}

}  // namespace
}  // namespace halvex
