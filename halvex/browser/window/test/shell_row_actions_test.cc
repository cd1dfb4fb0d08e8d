/*
 * Builds one shell window with a main browser on the Work space, and makes the rows, splits and
 * extra browsers that row actions are tried on. Rows are filled from live pages or from entries
 * written to the library, so their ids refer to real things. Strip then shows the result as text.
 * The second profile's browser and the one for Free are made on first request and join the same
 * window.
 */
#include "halvex/browser/window/test/shell_row_actions_test.h"

#include <memory>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "url/gurl.h"

namespace halvex {

GURL RowPage(const std::string& name) {
  return GURL("https://" + name + ".test/");
}

ShellRowActionsTest::ShellRowActionsTest() = default;
ShellRowActionsTest::~ShellRowActionsTest() = default;

void ShellRowActionsTest::SetUp() {
  // The base comes first: it creates temp_ and the library that the lines below use.
  ShellWindowTestBase::SetUp();
  ShellWindow::SetBrowserMergeEnabledForTesting(false);
  // The manager works in the same folder as the environment, so "Profile 1" lies beside "Default".
  process_->SetProfileManager(
      std::make_unique<ProfileManager>(temp_.GetPath()));
  work_ = library().CreateSpace(u"Work", "Default", "", "");
  home_ = library().CreateSpace(u"Home", "Default", "", "");
  free_ = library().CreateSpace(u"Free", "", "", "");
  theirs_ = library().CreateSpace(u"Theirs", "Profile 1", "", "");
  // A null window asks for a new one; later helpers pass window_ to join it.
  main_ = CreateAdapter(nullptr, work_);
  window_ = main_->GetShellWindow();
  // The main strip keeps a page of its own ("k") while tests close theirs.
  Open("k");
  RunUntilIdle();
}

void ShellRowActionsTest::TearDown() {
  // The base closes the windows first, because a browser of "Profile 1" uses a profile that comes
  // from the manager dropped below.
  ShellWindowTestBase::TearDown();
  ShellWindow::SetBrowserMergeEnabledForTesting(true);
  process_->SetProfileManager(nullptr);
}

// static
std::string ShellRowActionsTest::NameOf(content::WebContents* page) {
  if (IsShellEmptyTab(page)) {
    return "P";
  }
  const GURL& url = page->GetVisibleURL();
  if (!url.is_valid()) {
    return "-";
  }
  const std::string host = url.host();
  // A host without a dot is kept whole, since find then returns npos.
  return host.substr(0, host.find('.'));
}

// static
std::string ShellRowActionsTest::Strip(const ShellBrowserWindow* adapter) {
  const TabStripModel* tabs = adapter->browser()->tab_strip_model();
  std::string text;
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* page = tabs->GetWebContentsAt(i);
    const tabs::TabInterface* tab = tabs->GetTabAtIndex(i);
    // A bracket opens where the split differs from the left neighbour's. Comparing splits, not
    // just IsSplit(), keeps two adjacent pairs apart: "[a b] [c d]" and not one long bracket.
    const bool opens =
        tab->IsSplit() &&
        (i == 0 || tabs->GetTabAtIndex(i - 1)->GetSplit() != tab->GetSplit());
    if (!text.empty()) {
      text += " ";
    }
    text += opens ? "[" : "";
    text += NameOf(page) + (IsTabInBox(page) ? "~" : "") +
            (i == tabs->active_index() ? "*" : "");
    // A split tab that does not open a pair must be its second half, which holds because a pair's
    // tabs are neighbours.
    if (tab->IsSplit() && !opens) {
      text += "]";
    }
  }
  return text;
}

content::WebContents* ShellRowActionsTest::Open(const std::string& name,
                                                const std::string& space) {
  // The space passed on is work_ at least, so AddTab takes its branch that marks the page before
  // it enters the strip.
  return AddTab(main_, RowPage(name), space.empty() ? work_ : space);
}

// static
content::WebContents* ShellRowActionsTest::PageOf(int tab_id) {
  // Ids of zero or below mean no tab and skip the lookup; a handle whose tab has gone gives null
  // too.
  const tabs::TabInterface* tab =
      tab_id > 0 ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

// static
ShellRow ShellRowActionsTest::TabRow(content::WebContents* page) {
  // The row is a snapshot: a page that navigates afterwards leaves the row with its old title and
  // address.
  ShellRow row;
  row.kind = kShellRowTab;
  row.tab_id = ShellWindow::TabIdOf(page);
  row.title = page->GetTitle();
  row.url = base::UTF8ToUTF16(page->GetVisibleURL().spec());
  return row;
}

// static
ShellRow ShellRowActionsTest::SplitRow(content::WebContents* left,
                                       content::WebContents* right) {
  // Title and address are the left page's; the right page adds just its id.
  ShellRow row = TabRow(left);
  row.split_tab_id = ShellWindow::TabIdOf(right);
  return row;
}

// Stores a real entry in Work, so a call changes the library as well as returning a row. With
// `page`, the tab is bound to the entry and the row carries both ids. The row's address stays the
// favorite's, even if the page shows another one.
ShellRow ShellRowActionsTest::FavoriteRow(const std::string& name,
                                          content::WebContents* page,
                                          const std::string& parent) {
  ShellRow row;
  row.kind = kShellRowEntry;
  row.title = base::UTF8ToUTF16(name);
  row.entry_id =
      library().AddEntry(work_, row.title, RowPage(name), parent, -1);
  row.url = base::UTF8ToUTF16(RowPage(name).spec());
  if (page) {
    SetTabEntryId(page, row.entry_id);
    row.tab_id = ShellWindow::TabIdOf(page);
  }
  return row;
}

ShellRow ShellRowActionsTest::FolderRow(const std::string& name,
                                        const std::string& parent) {
  ShellRow row;
  row.kind = kShellRowFolder;
  row.title = base::UTF8ToUTF16(name);
  // The new entry_id can be given as `parent` to FavoriteRow or to another FolderRow.
  row.entry_id = library().AddFolder(work_, row.title, parent, -1);
  return row;
}

// static
void ShellRowActionsTest::Pair(content::WebContents* left,
                               content::WebContents* right) {
  // Both pages must already be in the strip of `left`: the strip is found through that page, and
  // the split is made from indices in it.
  TabStripModel* tabs = tabs::TabInterface::MaybeGetFromContents(left)
                            ->GetBrowser()
                            ->tab_strip_model();
  // A failed assertion leaves this helper, not the calling test.
  ASSERT_NE(0, tabs->AddToNewSplit(
                   std::vector<int>{tabs->GetIndexOfWebContents(left),
                                    tabs->GetIndexOfWebContents(right)}));
}

Profile* ShellRowActionsTest::OtherProfile() {
  return process_->profile_manager()->GetProfile(
      temp_.GetPath().Append("Profile 1"));
}

ShellBrowserWindow* ShellRowActionsTest::TheirBrowser() {
  // Made once and then remembered, so do not ask again after closing this browser. Activating
  // main_ afterwards puts the window back on the browser the tests start from.
  if (!their_browser_) {
    their_browser_ = CreateAdapter(window_, theirs_, OtherProfile());
    AddTab(their_browser_, RowPage("t"), theirs_);
    window_->ActivateBrowser(main_, true);
    RunUntilIdle();
  }
  return their_browser_;
}

ShellBrowserWindow* ShellRowActionsTest::FreeBrowser() {
  if (!free_browser_) {
    // Without a profile argument CreateAdapter uses the environment's own, so this browser shares
    // the main profile.
    free_browser_ = CreateAdapter(window_, free_);
    AddTab(free_browser_, RowPage("f"), free_);
    window_->ActivateBrowser(main_, true);
    RunUntilIdle();
  }
  return free_browser_;
}

std::u16string ShellRowActionsTest::ToastText() {
  std::u16string text;
  for (const ShellToastSegment& segment : window_->toasts().current().text) {
    text += segment.text;
  }
  return text;
}

}  // namespace halvex
