/*
 * Checks which entries a web page's context menu offers in and out of a shell window, and who
 * carries out each command. A test opens a RenderViewContextMenu on a tab of a test browser,
 * compares its command ids in order, then runs some by id. What the shell carries out shows up as
 * text in the fake host's actions(), while what the platform carries out shows up in the observer
 * and in command_executed(). Tests that need a shell window call ShowInShellWindow before Open,
 * because the entries are chosen while the menu is built.
 */
#include "halvex/browser/window/shell_context_menu_additions.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/renderer_context_menu/render_view_context_menu.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/test_browser_environment.h"
#include "content/public/browser/context_menu_params.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/window/test/fake_shell_context_menu_host.h"

namespace halvex {
namespace {

constexpr int kSep = ui::SimpleMenuModel::kSeparatorId;

// Notes the commands the platform's own handling ran.
class RecordingObserver : public RenderViewContextMenuObserver {
 public:
  // Ids the shell handles must not arrive here, so an empty list after running shell commands
  // proves they did not fall through to the platform.
  void CommandWillBeExecuted(int command_id) override {
    executed.push_back(command_id);
  }
  std::vector<int> executed;
};

class ShellContextMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(temp_dir_.GetPath());
    browser_ = env_->CreateBrowser();
    tab_ = env_->AddTab(browser_, GURL("https://a.com/page"));
  }
  // Member order alone would destroy host_ before env_. Resetting env_ here takes the browser down
  // while the host, the observer and the profile directory still exist. browser_ and tab_ dangle
  // from here on.
  void TearDown() override { env_.reset(); }

  static content::ContextMenuParams LinkParams(const std::string& link) {
    content::ContextMenuParams params;
    params.page_url = GURL("https://a.com/page");
    params.link_url = GURL(link);
    // The padding and the inner run of spaces are deliberate: the expected title is "A link",
    // which shows that both are cleaned up.
    params.link_text = u"  A   link ";
    return params;
  }

  // Init builds the entries, so the menu can be inspected as soon as this returns. The menu keeps
  // a plain pointer to observer_, which is a fixture member and so outlives the menus local to a
  // test.
  std::unique_ptr<RenderViewContextMenu> Open(
      const content::ContextMenuParams& params) {
    auto menu = std::make_unique<RenderViewContextMenu>(tab_, params);
    menu->Init();
    menu->AddObserver(&observer_);
    return menu;
  }

  // A shell window that offers every entry and two other spaces.
  void ShowInShellWindow() {
    host_ = std::make_unique<FakeShellContextMenuHost>(browser_);
    ShellPageMenuAvailability& a = host_->availability();
    a.open_on_right = a.open_in_box = a.open_in_private = true;
    a.add_link = a.add_page = a.copy_address = a.language_settings = true;
    // The order matters: space commands are numbered from 56100 by position, so sp_1 is 56100 and
    // sp_2 is 56101.
    a.spaces = {{"sp_1", u"Work"}, {"sp_2", u"Home"}};
  }

  // Declared first so that the feature is on before the environment is created and until after it
  // is gone.
  ScopedOneWindowState state_{true};
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  Browser* browser_ = nullptr;
  content::WebContents* tab_ = nullptr;
  std::unique_ptr<FakeShellContextMenuHost> host_;
  RecordingObserver observer_;
};

TEST_F(ShellContextMenuTest, FeatureOffLeavesThePlatformsMenu) {
  // Overrides the fixture's state_ for this test alone. The shell window is still set up below, so
  // missing shell entries can only come from the feature being off.
  ScopedOneWindowState off(false);
  ShowInShellWindow();
  auto menu = Open(LinkParams("https://b.com/"));
  EXPECT_FALSE(menu->shell_additions());
  // The comparison is exact, including the two separators in a row. With the feature on, the same
  // link gives a menu with single separators only.
  EXPECT_EQ((std::vector<int>{IDC_CONTENT_CONTEXT_OPENLINKNEWTAB,
                              IDC_CONTENT_CONTEXT_OPENLINKNEWWINDOW,
                              IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD,
                              IDC_CONTENT_CONTEXT_OPENLINKWITH, kSep,
                              IDC_CONTENT_CONTEXT_SAVELINKAS,
                              IDC_CONTENT_CONTEXT_COPYLINKLOCATION, kSep, kSep,
                              IDC_CONTENT_CONTEXT_INSPECTELEMENT}),
            menu->menu_model().GetCommandIds());
  // Every id is the platform's, 56000 included.
  menu->ExecuteCommand(kShellOpenOnRightId, 0);
  EXPECT_TRUE(menu->command_executed());
  EXPECT_TRUE(host_->actions().empty());
}

TEST_F(ShellContextMenuTest, TabOutsideAShellWindowIsTrimmedOnly) {
  auto link_menu = Open(LinkParams("https://b.com/"));
  ASSERT_TRUE(link_menu->shell_additions());
  EXPECT_EQ((std::vector<int>{IDC_CONTENT_CONTEXT_OPENLINKNEWTAB, kSep,
                              IDC_CONTENT_CONTEXT_SAVELINKAS,
                              IDC_CONTENT_CONTEXT_COPYLINKLOCATION, kSep,
                              IDC_CONTENT_CONTEXT_INSPECTELEMENT}),
            link_menu->menu_model().GetCommandIds());

  // Params without a link give the menu for the page itself.
  auto page_menu = Open(content::ContextMenuParams());
  EXPECT_EQ(
      (std::vector<int>{
          IDC_BACK, IDC_FORWARD, IDC_RELOAD, kSep, IDC_SAVE_PAGE,
          IDC_CONTENT_CONTEXT_GENERATE_QR_CODE, kSep, IDC_PRINT,
          IDC_CONTENT_CONTEXT_TRANSLATE, IDC_CONTENT_CONTEXT_LANGUAGE_SETTINGS,
          kSep, IDC_VIEW_SOURCE, kSep, IDC_CONTENT_CONTEXT_INSPECTELEMENT}),
      page_menu->menu_model().GetCommandIds());
  // Language settings stay the platform's when not taken over.
  EXPECT_FALSE(page_menu->shell_additions()->takes_language_settings());
  // The entry is in the menu either way; only who handles it changes. The observer must see it
  // here, unlike in a window that offers its own language settings.
  page_menu->ExecuteCommand(IDC_CONTENT_CONTEXT_LANGUAGE_SETTINGS, 0);
  EXPECT_TRUE(page_menu->command_executed());
  EXPECT_EQ(std::vector<int>{IDC_CONTENT_CONTEXT_LANGUAGE_SETTINGS},
            observer_.executed);
}

TEST_F(ShellContextMenuTest, ShellEntriesForLinksAndPages) {
  ShowInShellWindow();
  auto link_menu = Open(LinkParams("https://b.com/"));
  EXPECT_EQ((std::vector<int>{IDC_CONTENT_CONTEXT_OPENLINKNEWTAB,
                              kShellOpenOnRightId, kShellOpenInBoxId,
                              kShellOpenInPrivateId, kShellOpenInSpaceId, kSep,
                              kShellAddLinkId, IDC_CONTENT_CONTEXT_SAVELINKAS,
                              IDC_CONTENT_CONTEXT_COPYLINKLOCATION, kSep,
                              IDC_CONTENT_CONTEXT_INSPECTELEMENT}),
            link_menu->menu_model().GetCommandIds());
  // The submenu is reached through its parent entry's id. Its own ids follow the host's list, so
  // index 1 is sp_2, labelled Home.
  const ui::SimpleMenuModel* spaces = link_menu->menu_model().GetSubmenuModelAt(
      *link_menu->menu_model().GetIndexOfCommandId(kShellOpenInSpaceId));
  ASSERT_TRUE(spaces);
  EXPECT_EQ((std::vector<int>{56100, 56101}), spaces->GetCommandIds());
  EXPECT_EQ(u"Home", spaces->GetLabelAt(1));
  EXPECT_EQ(u"A link", link_menu->shell_additions()->link_title());

  auto page_menu = Open(content::ContextMenuParams());
  const std::vector<int> ids = page_menu->menu_model().GetCommandIds();
  auto save = std::find(ids.begin(), ids.end(), IDC_SAVE_PAGE);
  ASSERT_NE(ids.end(), save);
  // Looks at the three ids just before the save entry: the shell's page entries come directly
  // ahead of it as a group closed by a separator.
  EXPECT_EQ((std::vector<int>{kShellAddPageId, kShellCopyAddressId, kSep}),
            std::vector<int>(save - 3, save));
}

TEST_F(ShellContextMenuTest, CommandsRoutedByTheirIds) {
  ShowInShellWindow();
  auto menu = Open(LinkParams("https://b.com/"));
  EXPECT_TRUE(menu->IsCommandIdEnabled(kShellOpenOnRightId));
  // Enabled although only two spaces exist: the id is judged by its range here, not by whether a
  // space stands behind it.
  EXPECT_TRUE(menu->IsCommandIdEnabled(56299));

  menu->ExecuteCommand(kShellOpenOnRightId, 0);
  // 56101 - 56100 = 1, the second space, so the link goes to sp_2.
  menu->ExecuteCommand(56101, 0);
  // The last id of the range is the shell's, but lists no space.
  menu->ExecuteCommand(56299, 0);
  // Three commands ran but only two left an action. The unused id 56299 must be swallowed, not
  // handed to the platform.
  EXPECT_FALSE(menu->command_executed());
  EXPECT_TRUE(observer_.executed.empty());
  EXPECT_EQ((std::vector<std::string>{"right https://b.com/",
                                      "space sp_2 https://b.com/"}),
            host_->actions());

  // 56300 is the platform's.
  menu->ExecuteCommand(56300, 0);
  EXPECT_TRUE(menu->command_executed());
  EXPECT_EQ(std::vector<int>{56300}, observer_.executed);

  // The language settings entry is taken over in this window.
  auto page_menu = Open(content::ContextMenuParams());
  ASSERT_TRUE(page_menu->shell_additions()->takes_language_settings());
  page_menu->ExecuteCommand(kLanguageSettingsId, 0);
  page_menu->ExecuteCommand(kShellCopyAddressId, 0);
  EXPECT_FALSE(page_menu->command_executed());
  // The host's record runs on across both menus: entries 0 and 1 came from the link menu above, so
  // the page menu's start at 2.
  EXPECT_EQ("settings chrome://settings/", host_->actions()[2]);
  // The params were left at their defaults and name no page, so this is the address the tab was
  // opened with in SetUp.
  EXPECT_EQ("copy https://a.com/page", host_->actions()[3]);
}

TEST_F(ShellContextMenuTest, ActionsRecheckTheirConditions) {
  ShowInShellWindow();
  auto menu = Open(LinkParams("https://b.com/"));
  // Changed after the menu was built, so the entries are still listed and only a check at
  // execution time can stop them.
  host_->availability().open_in_box = false;
  host_->availability().spaces = {{"sp_1", u"Work"}};
  menu->ExecuteCommand(kShellOpenInBoxId, 0);
  // The second space was removed since the menu was built.
  menu->ExecuteCommand(56101, 0);
  // This id is the submenu's parent and names no space, so running it has nothing to open.
  menu->ExecuteCommand(kShellOpenInSpaceId, 0);
  EXPECT_TRUE(host_->actions().empty());
}

TEST_F(ShellContextMenuTest, ClosedTabsMenuDoesNothing) {
  ShowInShellWindow();
  auto menu = Open(LinkParams("https://b.com/"));
  // The menu outlives its tab here. tab_ must not be used after this call, and neither may the
  // menu's commands rely on it. The ids still count as the shell's, so nothing is passed to the
  // platform either.
  browser_->tab_strip_model()->CloseWebContentsAt(
      browser_->tab_strip_model()->GetIndexOfWebContents(tab_), 0);
  menu->ExecuteCommand(kShellOpenOnRightId, 0);
  menu->ExecuteCommand(kShellAddLinkId, 0);
  EXPECT_TRUE(host_->actions().empty());
  EXPECT_FALSE(menu->command_executed());
}

// The link entries offered, by the link's scheme and the scheme of the
// page (or frame) it was clicked in.
TEST_F(ShellContextMenuTest, LinkEntriesByScheme) {
  ShowInShellWindow();
  // Listed in menu order, because the offered ids are collected in that order and compared as
  // sequences.
  const std::vector<int> kAll = {kShellOpenOnRightId, kShellOpenInBoxId,
                                 kShellOpenInPrivateId, kShellOpenInSpaceId,
                                 kShellAddLinkId};
  const std::vector<int> kNoPrivate = {kShellOpenOnRightId, kShellOpenInBoxId,
                                       kShellOpenInSpaceId, kShellAddLinkId};
  const std::vector<int> kFavoriteOnly = {kShellAddLinkId};
  // An empty frame means the link sits in the page itself, so the page's scheme decides.
  const struct {
    const char* page;
    const char* frame;
    const char* link;
    std::vector<int> entries;
  } kCases[] = {
      {"https://a.com/", "", "http://b.com/", kAll},
      {"https://a.com/", "", "mailto:a@b.com", {}},
      {"https://a.com/", "", "javascript:alert(1)", {}},
      {"https://a.com/", "", "ftp://b.com/", {}},
      // A web page's file and internal links only become favorites.
      {"https://a.com/", "", "file:///tmp/a.html", kFavoriteOnly},
      {"https://a.com/", "", "halvex://settings/", kFavoriteOnly},
      {"https://a.com/", "", "chrome://version/", kFavoriteOnly},
      {"file:///tmp/index.html", "", "file:///tmp/a.html", kAll},
      {"file:///tmp/index.html", "", "halvex://settings/", kFavoriteOnly},
      // An internal link never opens in the private space.
      {"halvex://history/", "", "chrome://version/", kNoPrivate},
      {"chrome://settings/", "", "file:///tmp/a.html", kFavoriteOnly},
      // The frame the link is in decides, not the page around it.
      {"file:///tmp/index.html", "https://ads.test/", "file:///etc/passwd",
       kFavoriteOnly},
      {"https://a.com/", "file:///tmp/frame.html", "file:///tmp/a.html", kAll},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.page) + " " + c.frame + " " + c.link);
    content::ContextMenuParams params = LinkParams(c.link);
    params.page_url = GURL(c.page);
    params.frame_url = GURL(c.frame);
    auto menu = Open(params);
    std::vector<int> offered;
    for (int id : menu->menu_model().GetCommandIds()) {
      // Drops separators and the platform's ids, leaving the shell's link entries to compare.
      if (std::find(kAll.begin(), kAll.end(), id) != kAll.end()) {
        offered.push_back(id);
      }
    }
    EXPECT_EQ(c.entries, offered);
    // An entry left out does nothing even when its id is run.
    for (int id : {kShellOpenOnRightId, kShellOpenInBoxId,
                   kShellOpenInPrivateId, kShellFirstSpaceId}) {
      // A space is listed under its submenu's id but run by its own, so the first space is looked
      // up by kShellOpenInSpaceId. For the mailto link nothing is offered, so all four ids are run
      // and none may act.
      if (std::find(offered.begin(), offered.end(),
                    id == kShellFirstSpaceId ? kShellOpenInSpaceId : id) ==
          offered.end()) {
        menu->ExecuteCommand(id, 0);
      }
    }
    // The message is evaluated only when the check fails, and then the list has a first element.
    // Calling front() on an empty list would be undefined.
    EXPECT_TRUE(host_->actions().empty()) << host_->actions().front();
  }
}

TEST_F(ShellContextMenuTest, AtMostTwoHundredSpaces) {
  ShowInShellWindow();
  host_->availability().spaces.clear();
  // 250 spaces against 200 ids: sp_0 to sp_199 get 56100 to 56299, and sp_200 onwards get none.
  for (int i = 0; i < 250; ++i) {
    host_->availability().spaces.push_back({"sp_" + std::to_string(i), u"S"});
  }
  auto menu = Open(LinkParams("https://b.com/"));
  EXPECT_EQ(200u, menu->shell_additions()->space_ids().size());
  menu->ExecuteCommand(56299, 0);
  EXPECT_EQ(std::vector<std::string>{"space sp_199 https://b.com/"},
            host_->actions());

  // With no other space the whole submenu entry is left out rather than shown empty.
  host_->availability().spaces.clear();
  auto alone = Open(LinkParams("https://b.com/"));
  EXPECT_FALSE(alone->menu_model().GetIndexOfCommandId(kShellOpenInSpaceId));
}

TEST_F(ShellContextMenuTest, LinkTitles) {
  ShowInShellWindow();
  content::ContextMenuParams blank = LinkParams("chrome://version/");
  // Whitespace alone counts as no text. With no title either, the address is used, and its chrome
  // scheme is shown as halvex.
  blank.link_text = u" \t ";
  EXPECT_EQ(u"halvex://version/", Open(blank)->shell_additions()->link_title());

  content::ContextMenuParams by_title = LinkParams("https://b.com/");
  by_title.link_text.clear();
  by_title.title_text = u"Title";
  EXPECT_EQ(u"Title", Open(by_title)->shell_additions()->link_title());

  content::ContextMenuParams longer = LinkParams("https://b.com/");
  // 199 letters, an emoji of two UTF-16 units and 49 more letters make 250 units. A cut at 200
  // would keep half of the emoji's surrogate pair, so the title must end at 199.
  longer.link_text =
      std::u16string(199, u'a') + u"\U0001F600" + std::u16string(49, u'b');
  EXPECT_EQ(std::u16string(199, u'a'),
            Open(longer)->shell_additions()->link_title());
}

// Needs no browser, so it runs without the fixture. Several rows are neighbours on either side of
// a boundary, such as 3999 and 4000 or 57329 and 57330, and these catch a range that is off by
// one.
TEST(ShellContextMenuSupportTest, KeepList) {
  const struct {
    int id;
    bool kept;
  } kCases[] = {
      {3999, true},   {4000, false},  {47000, true},  {49500, true},
      {41106, true},  {41108, false}, {41123, true},  {33002, true},
      {35005, false}, {50100, true},  {50101, false}, {50102, false},
      {50162, true},  {50163, false}, {50164, true},  {50220, true},
      {57329, true},  {57330, false},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.kept, IsSupportedContextMenuCommand(c.id, nullptr)) << c.id;
  }
}

}  // namespace
}  // namespace halvex
