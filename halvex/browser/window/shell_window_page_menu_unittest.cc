/*
 * Checks the entries the shell adds to a page's context menu, and what running them does to the
 * tabs, library, toasts and clipboard of a shell window. The fixture sets up one window with the
 * spaces Work and Home and a page in Work. A test builds a menu from hand-made parameters,
 * compares the shell's command ids in it with an exact list or runs a command, and then reads the
 * window, the tab strip or the library. A menu is built from the state at the time it is opened,
 * so tests change the state first and open a new menu afterwards.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/renderer_context_menu/render_view_context_menu.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/public/browser/context_menu_params.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_context_menu_additions.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/clipboard/clipboard.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// ShellIds keeps only the ids in this list, so a new page entry has to be added here before the
// exact comparisons below can notice it. The ids of single spaces, counted up from
// kShellFirstSpaceId, are left out; kShellOpenInSpaceId stands for their whole submenu.
constexpr int kShellPageIds[] = {kShellOpenOnRightId,   kShellOpenInBoxId,
                                 kShellOpenInPrivateId, kShellOpenInSpaceId,
                                 kShellAddLinkId,       kShellAddPageId,
                                 kShellRemovePageId,    kShellCopyAddressId};

// Joins the segments, so that expectations compare the whole sentence and do not depend on where
// the toast splits it.
std::u16string ToastText(const ShellToast& toast) {
  std::u16string text;
  for (const ShellToastSegment& segment : toast.text) {
    text += segment.text;
  }
  return text;
}

// Page menus of tabs in a real shell window with its library.
class ShellWindowPageMenuTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    // Runs after the base SetUp, because the manager's directory is the fixture's temp_.
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    // Both spaces name the profile directory "Default". The tests rely on it: a link opened in
    // Home lands in the same tab strip as the pages of Work.
    work_ = library().CreateSpace(u"Work", "Default", "", "");
    home_ = library().CreateSpace(u"Home", "Default", "", "");
    main_ = CreateAdapter(nullptr, work_);
    window_ = main_->GetShellWindow();
    page_ = AddTab(main_, GURL("https://a.test/page"), work_);
    RunUntilIdle();
    // Cleared last, so that what the setup itself logged is not taken for a call made by a test.
    stub_log_.Clear();
  }

  void TearDown() override {
    // Several tests switch the language of the whole process, so it is put back here for the tests
    // that run afterwards.
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    ui::Clipboard::DestroyClipboardForCurrentThread();
    ShellWindowTestBase::TearDown();
    // The profile manager goes last, so it is still there while the base fixture tears the window
    // down.
    process_->SetProfileManager(nullptr);
  }

  // Parameters of a click on a link in page_. The string may be empty or no URL at all; GURL then
  // holds an empty or invalid address, which HostileLinkParameters makes use of.
  static content::ContextMenuParams LinkParams(const std::string& link) {
    content::ContextMenuParams params;
    params.page_url = GURL("https://a.test/page");
    params.link_url = GURL(link);
    params.link_text = u"A link";
    return params;
  }

  // Builds and fills a menu for `page`, or for page_ when none is given. The caller owns it: in
  // the form Open(...)->ExecuteCommand(...) the menu is gone at the end of the statement, so a
  // test that reads its model or runs several commands keeps it in a variable.
  std::unique_ptr<RenderViewContextMenu> Open(
      const content::ContextMenuParams& params,
      content::WebContents* page = nullptr) {
    auto menu =
        std::make_unique<RenderViewContextMenu>(page ? page : page_, params);
    menu->Init();
    return menu;
  }

  // The shell's entries the menu holds, in order.
  static std::vector<int> ShellIds(RenderViewContextMenu& menu) {
    std::vector<int> ids;
    for (int id : menu.menu_model().GetCommandIds()) {
      // Entries that are not the shell's are skipped, and the rest keep the order of the menu, not
      // that of kShellPageIds.
      if (std::find(std::begin(kShellPageIds), std::end(kShellPageIds), id) !=
          std::end(kShellPageIds)) {
        ids.push_back(id);
      }
    }
    return ids;
  }

  int StubCount(const std::string& entry) {
    return static_cast<int>(std::count(stub_log_.entries().begin(),
                                       stub_log_.entries().end(), entry));
  }

  // Calls of the stubbed operation `name`, whatever rows they name.
  int StubCalls(const std::string& name) {
    return static_cast<int>(
        std::count_if(stub_log_.entries().begin(), stub_log_.entries().end(),
                      [&](const std::string& entry) {
                        return entry.starts_with(name + "(");
                      }));
  }

  // The directory has to match the one given to CreateSpace for the space Theirs in
  // OpenInSpaceOpensTheSpacesBrowserFirst.
  Profile* OtherProfile() {
    return process_->profile_manager()->GetProfile(
        temp_.GetPath().Append("Profile 1"));
  }

  ScopedOneWindowState one_window_{true};
  ScopedTestingBrowserProcess process_;
  std::string work_;
  std::string home_;
  // These raw pointers are set in SetUp and never deleted by this class.
  ShellBrowserWindow* main_ = nullptr;
  ShellWindow* window_ = nullptr;
  content::WebContents* page_ = nullptr;
};

// Takes one page through a series of states and undoes each change before the next, so that a
// difference in the list comes from a single cause. Removing Home cannot be undone and an earlier
// step needs that space, so it comes last.
TEST_F(ShellWindowPageMenuTest, EntriesFollowTheWindowAndTheTab) {
  const std::vector<int> kLinkAll = {kShellOpenOnRightId, kShellOpenInBoxId,
                                     kShellOpenInPrivateId, kShellOpenInSpaceId,
                                     kShellAddLinkId};
  auto link_menu = Open(LinkParams("https://b.test/"));
  EXPECT_EQ(kLinkAll, ShellIds(*link_menu));
  // The submenu lists the other spaces only.
  const ui::SimpleMenuModel* spaces = link_menu->menu_model().GetSubmenuModelAt(
      *link_menu->menu_model().GetIndexOfCommandId(kShellOpenInSpaceId));
  ASSERT_TRUE(spaces);
  // The other spaces are numbered from kShellFirstSpaceId. With Work active, Home is the single
  // one left and gets the first id.
  EXPECT_EQ(std::vector<int>{kShellFirstSpaceId}, spaces->GetCommandIds());
  EXPECT_EQ(u"Home", spaces->GetLabelAt(0));
  // A web page's file and internal links are only offered as favorites.
  for (const char* link : {"file:///etc/passwd", "halvex://settings/"}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(std::vector<int>{kShellAddLinkId},
              ShellIds(*Open(LinkParams(link))));
  }

  // A page of the active space that is no favorite can become one; with
  // its entry in the library it can be removed; an entry deleted from the
  // library makes it a page to add again.
  auto page_ids = [&] { return ShellIds(*Open(content::ContextMenuParams())); };
  // The lambda opens a new menu on every call, with parameters that hold no link, so each
  // expectation sees the state the lines before it left.
  EXPECT_EQ((std::vector<int>{kShellAddPageId, kShellCopyAddressId}),
            page_ids());
  const std::string entry = library().AddEntry(
      work_, u"A", GURL("https://a.test/page"), /*parent_id=*/"", -1);
  // The library entry alone does not tie the page to it; the entry id set on the tab does.
  SetTabEntryId(page_, entry);
  EXPECT_EQ((std::vector<int>{kShellRemovePageId, kShellCopyAddressId}),
            page_ids());
  // The test changes just the library and leaves the tab's entry id alone. An id without an entry
  // behind it must not count as a favorite.
  library().RemoveNode(entry);
  EXPECT_EQ((std::vector<int>{kShellAddPageId, kShellCopyAddressId}),
            page_ids());
  // A tab of another space gets no page favorite entries.
  SetTabSpaceId(page_, home_);
  EXPECT_EQ(std::vector<int>{kShellCopyAddressId}, page_ids());
  // Puts the page back into the active space, which the following steps take for granted.
  SetTabSpaceId(page_, work_);

  // Full screen: nothing opens on the right.
  window_->SetFullscreenForTesting(true);
  EXPECT_EQ((std::vector<int>{kShellOpenInBoxId, kShellOpenInPrivateId,
                              kShellOpenInSpaceId, kShellAddLinkId}),
            ShellIds(*Open(LinkParams("https://b.test/"))));
  window_->SetFullscreenForTesting(false);

  // A box page is not a tab of the active browser.
  SetTabInBox(page_, true);
  EXPECT_EQ((std::vector<int>{kShellOpenInBoxId, kShellOpenInPrivateId,
                              kShellOpenInSpaceId, kShellAddLinkId}),
            ShellIds(*Open(LinkParams("https://b.test/"))));
  EXPECT_EQ(std::vector<int>{kShellCopyAddressId}, page_ids());
  SetTabInBox(page_, false);

  // With one space left there is no submenu.
  library().RemoveSpace(home_);
  EXPECT_EQ((std::vector<int>{kShellOpenOnRightId, kShellOpenInBoxId,
                              kShellOpenInPrivateId, kShellAddLinkId}),
            ShellIds(*Open(LinkParams("https://b.test/"))));
}

// Neither the page nor its address is offered for about:blank, both in the menu and in the
// availability the window computes.
TEST_F(ShellWindowPageMenuTest, BlankPagesOfferNoAddress) {
  content::WebContents* blank = AddTab(main_, GURL("about:blank"), work_);
  EXPECT_TRUE(ShellIds(*Open(content::ContextMenuParams(), blank)).empty());
  const ShellPageMenuAvailability availability =
      window_->ComputePageMenuAvailability(blank);
  EXPECT_FALSE(availability.copy_address);
  EXPECT_FALSE(availability.add_page);
  // Availability describes the window and the page, not the click. It allows adding a link here,
  // while the menu above stayed empty because its parameters held no link.
  EXPECT_TRUE(availability.add_link);
  // Without a page there is no address to copy; the call has to cope with null.
  EXPECT_FALSE(window_->ComputePageMenuAvailability(nullptr).copy_address);
}

// Opens menus on two pages of one window: one in the private browser in front, and page_ in the
// browser behind it.
TEST_F(ShellWindowPageMenuTest, PrivateSpaceOffersOnlyTheRightAndTheAddress) {
  ShellBrowserWindow* incognito =
      CreateAdapter(window_, ShellWindow::kPrivateSpaceId,
                    profile()->GetPrimaryOTRProfile(true));
  content::WebContents* secret =
      AddTab(incognito, GURL("https://s.test/"), ShellWindow::kPrivateSpaceId);
  // The private browser has to be the active one first. Otherwise its page would be the one
  // behind, and the expectations for the two pages would change places.
  window_->ActivateBrowser(incognito, true);
  RunUntilIdle();
  ASSERT_TRUE(window_->IsPrivateMode());

  auto link_menu = Open(LinkParams("https://b.test/"), secret);
  EXPECT_EQ(std::vector<int>{kShellOpenOnRightId}, ShellIds(*link_menu));
  auto page_menu = Open(content::ContextMenuParams(), secret);
  EXPECT_EQ(std::vector<int>{kShellCopyAddressId}, ShellIds(*page_menu));
  // Language settings stay the platform's.
  EXPECT_FALSE(page_menu->shell_additions()->takes_language_settings());
  // A page of the browser behind: not even the right.
  EXPECT_TRUE(ShellIds(*Open(LinkParams("https://b.test/"))).empty());
}

// Compares complete maps, so a missing entry, an extra one and a wrong label all fail. Remove is
// not in the table because page_ is no favorite here.
TEST_F(ShellWindowPageMenuTest, EntriesInBothLanguages) {
  const struct {
    const char* locale;
    std::map<int, std::u16string> labels;
  } kCases[] = {
      {"en-US",
       {{kShellOpenOnRightId, u"Open on the Right"},
        {kShellOpenInBoxId, u"Open in Temporary Box"},
        {kShellOpenInPrivateId, u"Open in the Private Space"},
        {kShellOpenInSpaceId, u"Open in Space"},
        {kShellAddLinkId, u"Add Link to Favorites"},
        {kShellAddPageId, u"Add Page to Favorites"},
        {kShellCopyAddressId, u"Copy Address"}}},
      {"zh-CN",
       {{kShellOpenOnRightId, u"在右侧打开"},
        {kShellOpenInBoxId, u"在临时浮层打开"},
        {kShellOpenInPrivateId, u"在隐私空间打开"},
        {kShellOpenInSpaceId, u"在空间中打开"},
        {kShellAddLinkId, u"收藏链接"},
        {kShellAddPageId, u"收藏此页"},
        {kShellCopyAddressId, u"复制网址"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.locale);
    test::ScopedUiLocale::UseOnCurrentProcess(c.locale);
    std::map<int, std::u16string> labels;
    // No single menu holds all the labels: the link menu brings five and the page menu two, which
    // together make the seven of a table row.
    for (const content::ContextMenuParams& params :
         {LinkParams("https://b.test/"), content::ContextMenuParams()}) {
      auto menu = Open(params);
      const ui::SimpleMenuModel& model = menu->menu_model();
      for (int id : ShellIds(*menu)) {
        labels[id] = model.GetLabelAt(*model.GetIndexOfCommandId(id));
      }
    }
    EXPECT_EQ(c.labels, labels);
  }
}

// Runs several commands on one menu that stays open, so later steps start from the tabs the
// earlier ones opened.
TEST_F(ShellWindowPageMenuTest, OpeningEntriesCallTheWindow) {
  auto menu = Open(LinkParams("https://b.test/x"));
  menu->ExecuteCommand(kShellOpenOnRightId, 0);
  menu->ExecuteCommand(kShellOpenInBoxId, 0);
  // The link opens beside the page, then in the Temporary Box.
  TabStripModel* strip = main_->browser()->tab_strip_model();
  EXPECT_EQ(GURL("https://b.test/x"),
            strip->GetActiveWebContents()->GetVisibleURL());
  int box_pages = 0;
  // A box page stays in the browser's tab strip and is told apart by its flag, so the strip is
  // searched. Finding one flagged tab also shows that the link opened on the right did not go into
  // the box.
  for (int i = 0; i < strip->count(); ++i) {
    content::WebContents* page = strip->GetWebContentsAt(i);
    if (IsTabInBox(page)) {
      ++box_pages;
      EXPECT_EQ(GURL("https://b.test/x"), page->GetVisibleURL());
    }
  }
  EXPECT_EQ(1, box_pages);
  // The same state that ShellWindow::MovePageIntoBox sets when a page goes into the box.
  EXPECT_EQ(1, window_->box_state());

  // No private profile to be had, so no private browser once the window
  // tried to enter the private space: the link is not opened anywhere.
  const int tabs = main_->browser()->tab_strip_model()->count();
  menu->ExecuteCommand(kShellOpenInPrivateId, 0);
  EXPECT_FALSE(window_->FindPrivateBrowser());
  EXPECT_EQ(tabs, main_->browser()->tab_strip_model()->count());

  // With the private browser there, the link opens in front in it.
  ShellBrowserWindow* incognito =
      CreateAdapter(window_, ShellWindow::kPrivateSpaceId,
                    profile()->GetPrimaryOTRProfile(true));
  RunUntilIdle();
  // Brings the normal browser to the front, so that the link has to reach the private one from
  // there.
  window_->ActivateBrowser(main_, true);
  menu->ExecuteCommand(kShellOpenInPrivateId, 0);
  TabStripModel* secret = incognito->browser()->tab_strip_model();
  ASSERT_TRUE(secret->GetActiveWebContents());
  EXPECT_EQ(GURL("https://b.test/x"),
            secret->GetActiveWebContents()->GetVisibleURL());
}

// Runs the whole path once per language: the menu command, the tab behind the page in front, the
// toast and its action.
TEST_F(ShellWindowPageMenuTest, OpenInSpaceAddsABackgroundTabAndOffersToGo) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    TabStripModel* tabs = main_->browser()->tab_strip_model();
    // Remembered before the command, to show that opening the link leaves the page in front where
    // it is.
    content::WebContents* front = tabs->GetActiveWebContents();
    Open(LinkParams("https://b.test/"))->ExecuteCommand(kShellFirstSpaceId, 0);
    // The space of the same profile shares the browser: the link is its
    // last tab, behind the page in front.
    content::WebContents* opened = tabs->GetWebContentsAt(tabs->count() - 1);
    EXPECT_EQ(GURL("https://b.test/"), opened->GetVisibleURL());
    // A tab without a space id reads as an empty string here, so the comparison fails instead of
    // the access.
    EXPECT_EQ(home_, GetTabSpaceId(opened).value_or(""));
    EXPECT_EQ(front, tabs->GetActiveWebContents());

    const ShellToast& toast = window_->toasts().current();
    EXPECT_EQ(3, toast.icon);
    EXPECT_EQ(std::string(locale) == "zh-CN" ? u"已在「Home」打开"
                                             : u"Opened in \u201cHome\u201d",
              ToastText(toast));
    EXPECT_EQ(std::string(locale) == "zh-CN" ? u"前往" : u"Go",
              toast.action_text);
    // Going to the tab switches the window to its space and brings it
    // to the front.
    window_->OnToastAction(toast.serial);
    EXPECT_EQ(home_, window_->GetActiveSpaceId());
    EXPECT_EQ(opened, tabs->GetActiveWebContents());
    // The next round needs Work active again. With Home active, the first id of the submenu would
    // stand for Work.
    window_->SwitchToSpace(work_);
    RunUntilIdle();
  }
}

// Theirs belongs to another profile and has no browser in this window yet, so the command has to
// open one before it can add the tab.
TEST_F(ShellWindowPageMenuTest, OpenInSpaceOpensTheSpacesBrowserFirst) {
  const std::string theirs =
      library().CreateSpace(u"Theirs", "Profile 1", "", "");
  ASSERT_TRUE(OtherProfile());
  auto menu = Open(LinkParams("https://b.test/"));
  const std::vector<std::string>& ids = menu->shell_additions()->space_ids();
  // The position in space_ids gives the command: a space at index 1 is run as kShellFirstSpaceId +
  // 1. It is looked up, so the test does not depend on the order of the spaces.
  const auto it = std::find(ids.begin(), ids.end(), theirs);
  ASSERT_NE(ids.end(), it);
  menu->ExecuteCommand(kShellFirstSpaceId + static_cast<int>(it - ids.begin()),
                       0);
  RunUntilIdle();
  ShellBrowserWindow* opened = window_->FindBrowserForSpace(theirs);
  ASSERT_TRUE(opened);
  // Pages of two profiles cannot share a tab strip, so this has to be another browser than main_.
  ASSERT_NE(main_, opened);
  TabStripModel* tabs = opened->browser()->tab_strip_model();
  content::WebContents* last = tabs->GetWebContentsAt(tabs->count() - 1);
  EXPECT_EQ(GURL("https://b.test/"), last->GetVisibleURL());
  EXPECT_EQ(theirs, GetTabSpaceId(last).value_or(""));
  // The window still shows the space it showed.
  EXPECT_EQ(work_, window_->GetActiveSpaceId());
  EXPECT_EQ(u"Opened in \u201cTheirs\u201d",
            ToastText(window_->toasts().current()));

  // A space removed while the menu was open: nothing happens.
  auto late = Open(LinkParams("https://c.test/"));
  // With Home gone, Theirs would become the first other space. A command that looked its number up
  // in the current list would open the link there, which is why the tabs counted are those of
  // Theirs.
  library().RemoveSpace(home_);
  const int count = tabs->count();
  late->ExecuteCommand(kShellFirstSpaceId, 0);
  RunUntilIdle();
  EXPECT_EQ(count, tabs->count());
}

// Follows an added link from the menu into the library, the sidebar and the toast, and back out
// through the undo.
TEST_F(ShellWindowPageMenuTest, AddedLinkIsRevealedAndCanBeUndone) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    content::ContextMenuParams params = LinkParams("chrome://version/");
    params.page_url = GURL("chrome://history/");
    // Blanks at both ends are dropped and the run of space, newline and space in the middle
    // becomes one space, which gives "Version info".
    params.link_text = u"  Version \n info ";
    Open(params)->ExecuteCommand(kShellAddLinkId, 0);
    const std::vector<LibraryNode>& nodes = library().GetSpaceNodes(work_);
    ASSERT_FALSE(nodes.empty());
    const LibraryNode& added = nodes.back();
    EXPECT_EQ(u"Version info", added.title);
    // The chrome address of the link is stored in the halvex form.
    EXPECT_EQ(GURL("halvex://version/"), added.url);
    // The full log entry with the new node's id is counted, so a reveal of another node does not
    // pass, nor do two reveals of this one.
    EXPECT_EQ(1, static_cast<int>(
                     std::count(log_.entries().begin(), log_.entries().end(),
                                "sidebar.RevealEntry(" + added.id + ")")));

    const ShellToast& toast = window_->toasts().current();
    const bool chinese = std::string(locale) == "zh-CN";
    EXPECT_EQ(3, toast.icon);
    EXPECT_EQ(chinese ? u"已收藏" : u"Added to Favorites", ToastText(toast));
    EXPECT_EQ(chinese ? u"撤销" : u"Undo", toast.action_text);
    // The id is copied before the undo, because the undo removes the node that `added` stands for.
    const std::string added_id = added.id;
    window_->OnToastAction(toast.serial);
    EXPECT_EQ(nullptr, library().FindNode(added_id));
    stub_log_.Clear();
  }

  // An entry removed before the undo is not removed again.
  Open(LinkParams("https://b.test/"))->ExecuteCommand(kShellAddLinkId, 0);
  const int serial = window_->toasts().current().serial;
  const std::string gone = library().GetSpaceNodes(work_).back().id;
  library().RemoveNode(gone);
  // Counted after the entry is gone, so an undo that removed some other entry would show as a
  // difference.
  const size_t count = library().GetSpaceNodes(work_).size();
  window_->OnToastAction(serial);
  EXPECT_EQ(count, library().GetSpaceNodes(work_).size());
}

// Commands are run here whether or not the menu offers them; one that is not offered must change
// nothing.
TEST_F(ShellWindowPageMenuTest, PageEntriesCallTheWindow) {
  const size_t favorites = library().GetSpaceNodes(work_).size();
  // Remove is not offered yet: running it does nothing.
  Open(content::ContextMenuParams())->ExecuteCommand(kShellRemovePageId, 0);
  EXPECT_EQ(favorites, library().GetSpaceNodes(work_).size());

  Open(content::ContextMenuParams())->ExecuteCommand(kShellAddPageId, 0);
  // Adding the page also ties the tab to the new entry, and this is how the test finds that entry.
  const std::string entry = GetTabEntryId(page_).value_or("");
  ASSERT_NE(nullptr, library().FindEntry(entry));
  EXPECT_EQ(page_->GetVisibleURL(), library().FindEntry(entry)->url);

  // Add is not offered now: running it adds nothing.
  auto menu = Open(content::ContextMenuParams());
  // The page is a favorite by now, so this menu offers Remove. The refused Add must neither create
  // a second entry nor replace the tab's entry id.
  menu->ExecuteCommand(kShellAddPageId, 0);
  EXPECT_EQ(favorites + 1, library().GetSpaceNodes(work_).size());
  EXPECT_EQ(entry, GetTabEntryId(page_).value_or(""));
  menu->ExecuteCommand(kShellRemovePageId, 0);
  EXPECT_EQ(nullptr, library().FindNode(entry));
  // The tab must lose its entry id together with the entry; an id that is absent and one that is
  // empty both pass.
  EXPECT_EQ("", GetTabEntryId(page_).value_or(""));
}

// An internal page is loaded under its chrome address, but the clipboard has to get the halvex
// form that is shown to the user.
TEST_F(ShellWindowPageMenuTest, CopyAddressCopiesTheDisplayAddress) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    SCOPED_TRACE(locale);
    test::ScopedUiLocale::UseOnCurrentProcess(locale);
    content::WebContents* internal =
        AddTab(main_, GURL("chrome://downloads/"), work_);
    Open(content::ContextMenuParams(), internal)
        ->ExecuteCommand(kShellCopyAddressId, 0);
    std::u16string copied;
    ui::Clipboard::GetForCurrentThread()->ReadText(
        ui::ClipboardBuffer::kCopyPaste, nullptr, &copied);
    EXPECT_EQ(u"halvex://downloads/", copied);
    const ShellToast& toast = window_->toasts().current();
    EXPECT_EQ(1, toast.icon);
    EXPECT_EQ(
        std::string(locale) == "zh-CN" ? u"已复制网址" : u"Address Copied",
        ToastText(toast));
    // Unlike the toasts for an opened or added link, this one offers no action.
    EXPECT_TRUE(toast.action_text.empty());
  }
}

// Runs the command twice. The first run opens the settings tab and the second has to find it
// again, so the strip grows by one tab and not by two.
TEST_F(ShellWindowPageMenuTest, LanguageSettingsOpenTheSettingsTabOnce) {
  TabStripModel* tabs = main_->browser()->tab_strip_model();
  const int before = tabs->count();
  for (int i = 0; i < 2; ++i) {
    // The first tab is used in both rounds, because after the first one the settings tab is in
    // front.
    auto menu = Open(content::ContextMenuParams(), tabs->GetWebContentsAt(0));
    ASSERT_TRUE(menu->shell_additions()->takes_language_settings());
    menu->ExecuteCommand(IDC_CONTENT_CONTEXT_LANGUAGE_SETTINGS, 0);
    // The shell's additions take this command over, so the menu's own record of executed commands
    // stays empty.
    EXPECT_FALSE(menu->command_executed());
  }
  EXPECT_EQ(before + 1, tabs->count());
  EXPECT_EQ(GURL("chrome://settings/"),
            tabs->GetActiveWebContents()->GetLastCommittedURL());
}

// What a hostile page can put into the menu's parameters.
TEST_F(ShellWindowPageMenuTest, HostileLinkParameters) {
  // 1 << 20 is 1,048,576 UTF-16 units, far more than the 200 a title may keep.
  const std::u16string megabyte(1 << 20, u'x');
  // The title comes from the first text that has something left after trimming: link text, title
  // text, alt text, and the link's address when all three are empty. The text of blanks therefore
  // gives way to "Title".
  const struct {
    const char* name;
    std::u16string link_text;
    std::u16string title_text;
    std::u16string alt_text;
    // The expected title has at most 200 UTF-16 units, and the cut must not leave a high surrogate
    // at its end. 199 letters and a high surrogate shrink to 199 units; 199 and a low surrogate
    // stay at 200. A pair after 198 letters ends exactly at 200 and is kept whole.
    std::u16string title;
  } kCases[] = {
      {"1 MB of text", megabyte, u"", u"", std::u16string(200, u'x')},
      {"1 MB of blanks, then the title", std::u16string(1 << 20, u' '),
       u"Title", u"", u"Title"},
      {"a lone high surrogate at the cut",
       std::u16string(199, u'a') + u'\xD83D' + u"bbb", u"", u"",
       std::u16string(199, u'a')},
      {"a lone low surrogate at the cut",
       std::u16string(199, u'a') + u'\xDE00' + u"bbb", u"", u"",
       std::u16string(199, u'a') + u'\xDE00'},
      {"a pair that ends at the cut",
       std::u16string(198, u'a') + u"\U0001F600" + u"bbb", u"", u"",
       std::u16string(198, u'a') + u"\U0001F600"},
      {"only the alt text", u"", u"", u"  Alt  ", u"Alt"},
      {"empty fields", u"", u"", u"", u"https://b.test/"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    content::ContextMenuParams params = LinkParams("https://b.test/");
    params.link_text = c.link_text;
    params.title_text = c.title_text;
    params.alt_text = c.alt_text;
    auto menu = Open(params);
    EXPECT_EQ(c.title, menu->shell_additions()->link_title());
    // The favorite keeps the cut title, and the library its other entries.
    const size_t entries = library().GetSpaceNodes(work_).size();
    menu->ExecuteCommand(kShellAddLinkId, 0);
    ASSERT_EQ(entries + 1, library().GetSpaceNodes(work_).size());
    EXPECT_EQ(c.title, library().GetSpaceNodes(work_).back().title);
  }

  // No link, an empty link and a mail link get no link entries; the menu
  // of an empty click is the page's.
  for (const char* link : {"", "mailto:someone@b.test", "not a url"}) {
    SCOPED_TRACE(link);
    content::ContextMenuParams params = LinkParams(link);
    auto menu = Open(params);
    // An address the shell does not take as a link is reported as empty, which covers the mail
    // link as well as the two strings that are no URL.
    EXPECT_TRUE(menu->shell_additions()->link_url().is_empty());
    for (int id : ShellIds(*menu)) {
      EXPECT_TRUE(id == kShellAddPageId || id == kShellCopyAddressId) << id;
    }
    const size_t entries = library().GetSpaceNodes(work_).size();
    // Emptied right before the two commands, so that an empty log afterwards shows that neither of
    // them reached a stubbed operation.
    stub_log_.Clear();
    menu->ExecuteCommand(kShellAddLinkId, 0);
    menu->ExecuteCommand(kShellOpenOnRightId, 0);
    EXPECT_EQ(entries, library().GetSpaceNodes(work_).size());
    EXPECT_TRUE(stub_log_.entries().empty());
  }
  EXPECT_EQ((std::vector<int>{kShellAddPageId, kShellCopyAddressId}),
            ShellIds(*Open(content::ContextMenuParams())));
}

}  // namespace
}  // namespace halvex
