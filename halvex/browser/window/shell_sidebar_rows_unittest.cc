/*
 * Checks the row builder against a real tab strip and a library kept in a temporary directory. A
 * test adds favorites and tabs through the fixture, calls Build() and compares both lists and the
 * icon map with what claims, splits and strip order should give. Stored icons come from a map in
 * the fixture, and the lookup logs the URLs it is asked for, so a test can also tell which icon
 * sources were tried. The Tab() helper opens tabs in the foreground, so the one made last is
 * active until a test activates another.
 */
#include "halvex/browser/window/shell_sidebar_rows.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// One opaque pixel whose red, green and blue bytes all equal `shade`, so reading the first byte
// back tells which icon arrived.
gfx::Image Icon(uint8_t shade) {
  return gfx::Image::CreateFromRGBA(1, 1, {shade, shade, shade, 255});
}

// The contents must belong to a tab, since the result of the lookup is used unchecked.
int TabIdOf(content::WebContents* contents) {
  return tabs::TabInterface::MaybeGetFromContents(contents)
      ->GetHandle()
      .raw_value();
}

// Spells the key out instead of sharing code with the builder, so a changed prefix there makes the
// tests fail.
std::string Key(content::WebContents* contents) {
  return "t:" + base::NumberToString(TabIdOf(contents));
}

class ShellSidebarRowsTest : public ShellTabTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    // Loading finishes in posted tasks, which have to run before the model reports itself loaded
    // and the spaces are added.
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(library_->loaded());
    space_ = library_->CreateSpace(u"Work", "Default", "", "");
    other_space_ = library_->CreateSpace(u"Home", "Default", "", "");
    browser_ = CreateBrowser();
  }

  std::string AddEntry(const std::string& title,
                       const std::string& url,
                       const std::string& folder = std::string()) {
    // The -1 puts an entry after its siblings, so tests can index rows in the order they added
    // them.
    return library_->AddEntry(space_, base::UTF8ToUTF16(title), GURL(url),
                              folder, -1);
  }

  // A tab of the space; `entry_id` ties it to a favorite.
  content::WebContents* Tab(const std::string& name,
                            const std::string& entry_id = std::string(),
                            const std::string& space = std::string()) {
    content::WebContents* contents = AddTab(browser_, name, /*foreground=*/true,
                                            space.empty() ? space_ : space);
    // The " page" suffix sets tab titles apart from entry titles, so a row shows which of the two
    // it took.
    contents->UpdateTitleForEntry(nullptr, base::UTF8ToUTF16(name + " page"));
    if (!entry_id.empty()) {
      SetTabEntryId(contents, entry_id);
    }
    return contents;
  }

  void Activate(content::WebContents* contents) {
    strip()->ActivateTabAt(strip()->GetIndexOfWebContents(contents));
  }

  // Splits `first` (made active) with `second`.
  void Split(content::WebContents* first, content::WebContents* second) {
    // AddToNewSplit joins the active tab with the tab at the given index, so `first` has to be in
    // front beforehand.
    Activate(first);
    ASSERT_NE(0,
              strip()->AddToNewSplit(strip()->GetIndexOfWebContents(second)));
  }

  TabStripModel* strip() { return browser_->tab_strip_model(); }

  ShellFaviconLookup Lookups() {
    // Unretained is enough because the callback is used only inside a build call, while the
    // fixture is alive.
    return base::BindRepeating(&ShellSidebarRowsTest::Lookup,
                               base::Unretained(this));
  }

  ShellSidebarRows Build(bool pair_splits = true) {
    return BuildShellSidebarRows(*library_, space_, strip(), Lookups(),
                                 pair_splits);
  }

  gfx::Image Lookup(const GURL& url) {
    lookups_.push_back(url.spec());
    auto it = stored_icons_.find(url.spec());
    return it == stored_icons_.end() ? gfx::Image() : it->second;
  }

  static std::vector<int> TabIds(const std::vector<ShellRow>& rows) {
    std::vector<int> ids;
    for (const ShellRow& row : rows) {
      ids.push_back(row.tab_id);
    }
    return ids;
  }

  // Declared before library_, so the model is destroyed before its directory is removed.
  base::ScopedTempDir temp_;
  std::unique_ptr<LibraryModel> library_;
  std::string space_;
  std::string other_space_;
  Browser* browser_ = nullptr;
  std::map<std::string, gfx::Image> stored_icons_;
  std::vector<std::string> lookups_;
};

// Seven tabs go in and three come out. The placeholder, the boxed tab, the other space's tab and
// the tab without a space each fail a different test in the builder.
TEST_F(ShellSidebarRowsTest, PlainTabsInStripOrderWithoutHiddenOrForeignOnes) {
  content::WebContents* a = Tab("a");
  AddTab(browser_, "P", true, space_);
  content::WebContents* b = Tab("b");
  content::WebContents* box = Tab("x");
  SetTabInBox(box, true);
  Tab("o", "", other_space_);
  AddTab(browser_, "n");  // No space at all.
  content::WebContents* c = Tab("c");
  // Until here c is active, having been opened last. b is third in the strip but becomes row 1, as
  // the placeholder between a and b gets no row.
  Activate(b);

  ShellSidebarRows rows = Build();
  EXPECT_TRUE(rows.entries.empty());
  EXPECT_EQ((std::vector<int>{TabIdOf(a), TabIdOf(b), TabIdOf(c)}),
            TabIds(rows.tabs));
  const ShellRow& row = rows.tabs[1];
  EXPECT_EQ(1, row.kind);
  EXPECT_EQ(u"b page", row.title);
  EXPECT_EQ(u"https://b.test/", row.url);
  EXPECT_TRUE(row.entry_id.empty());
  EXPECT_TRUE(row.active);
  EXPECT_FALSE(rows.tabs[0].active);
  EXPECT_FALSE(rows.tabs[2].active);
  EXPECT_FALSE(row.diverged);
}

TEST_F(ShellSidebarRowsTest, TheLowestTabClaimsAFavoriteEvenInAnotherSpace) {
  const std::string one = AddEntry("One", "https://one.test/");
  const std::string two = AddEntry("Two", "https://two.test/");
  const std::string unopened = AddEntry("Three", "https://three.test/");
  // Opened before the other tab with the same id, so it has the lower index, and that alone
  // decides the claim. Its being in another space does not matter.
  content::WebContents* foreign = Tab("one", one, other_space_);
  content::WebContents* second = Tab("one", one);
  content::WebContents* two_tab = Tab("two", two);

  ShellSidebarRows rows = Build();
  ASSERT_EQ(3u, rows.entries.size());
  EXPECT_EQ(0, rows.entries[0].kind);
  EXPECT_EQ(one, rows.entries[0].entry_id);
  // The favorite keeps its own title and URL over its tab's.
  EXPECT_EQ(u"One", rows.entries[0].title);
  EXPECT_EQ(u"https://one.test/", rows.entries[0].url);
  EXPECT_EQ(TabIdOf(foreign), rows.entries[0].tab_id);
  EXPECT_EQ(TabIdOf(two_tab), rows.entries[1].tab_id);
  // This tab was opened last and is therefore the one in front.
  EXPECT_TRUE(rows.entries[1].active);
  EXPECT_EQ(unopened, rows.entries[2].entry_id);
  // A tab id of 0 means that no open tab stands behind the favorite.
  EXPECT_EQ(0, rows.entries[2].tab_id);
  EXPECT_EQ(0, rows.entries[2].split_tab_id);
  EXPECT_EQ(u"https://three.test/", rows.entries[2].url);
  // The second tab of the same favorite is an ordinary tab.
  EXPECT_EQ(std::vector<int>{TabIdOf(second)}, TabIds(rows.tabs));
}

TEST_F(ShellSidebarRowsTest, DivergedComparesDisplayForms) {
  // The halvex and chrome forms of the settings address count as the same page, so only a
  // different host or path makes a favorite diverge in these cases.
  struct Case {
    const char* entry_url;
    const char* tab_url;
    bool diverged;
  } cases[] = {
      {"https://one.test/", "https://one.test/", false},
      {"https://one.test/", "https://one.test/other", true},
      {"halvex://settings/", "chrome://settings/", false},
      {"halvex://settings/", "chrome://history/", true},
  };
  // Each round adds an entry and removes it at the end, so back() is that round's favorite. Tabs
  // of earlier rounds stay open, but their ids no longer match a node and they end up in the tab
  // list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab_url);
    const std::string entry = AddEntry("E", c.entry_url);
    content::WebContents* tab = Tab("t", entry);
    // A load started by the browser shows in GetVisibleURL() while it is still pending, so there
    // is no need to wait for a commit.
    tab->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL(c.tab_url)));
    ShellSidebarRows rows = Build();
    ASSERT_FALSE(rows.entries.empty());
    EXPECT_EQ(TabIdOf(tab), rows.entries.back().tab_id);
    EXPECT_EQ(c.diverged, rows.entries.back().diverged);
    library_->RemoveNode(entry);
  }
}

TEST_F(ShellSidebarRowsTest, SplitPartnersFoldIntoOneRow) {
  enum Partner { kPlainPlain, kFavoritePlain, kFavoriteFavorite, kPlaceholder };
  // Expected counts leave out the extra unsplit tab. Two favorites in one split keep two entry
  // rows and fold nothing, because a partner with an entry id is passed over. With a placeholder
  // as partner, one tab row remains and its split fields stay unset.
  struct Case {
    Partner partner;
    bool pair_splits;
    size_t entry_rows_with_tab;
    size_t tab_rows;
    bool folded;
  } cases[] = {
      {kPlainPlain, true, 0, 1, true},
      {kPlainPlain, false, 0, 2, false},
      {kFavoritePlain, true, 1, 0, true},
      {kFavoritePlain, false, 1, 1, false},
      {kFavoriteFavorite, true, 2, 0, false},
      {kPlaceholder, true, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.partner << " " << c.pair_splits);
    const std::string first_entry = AddEntry("F", "https://f.test/");
    const std::string second_entry = AddEntry("G", "https://g.test/");
    // Opened first, so it takes tab row 0 in each case and shows that a tab outside the split is
    // neither folded nor marked active.
    content::WebContents* other = Tab("z");
    content::WebContents* first =
        Tab("f", c.partner == kFavoritePlain || c.partner == kFavoriteFavorite
                     ? first_entry
                     : std::string());
    content::WebContents* second =
        c.partner == kPlaceholder
            ? AddTab(browser_, "P", true, space_)
            : Tab("g", c.partner == kFavoriteFavorite ? second_entry
                                                      : std::string());
    // Folding reads only the partner's live icon. Without one set here, the map would hold no key
    // for a folded partner.
    favicon::ContentFaviconDriver::CreateForWebContents(second);
    favicon::ContentFaviconDriver::FromWebContents(second)->SetFavicon(Icon(7));
    Split(first, second);

    ShellSidebarRows rows = Build(c.pair_splits);
    size_t with_tab = 0;
    for (const ShellRow& row : rows.entries) {
      with_tab += row.tab_id != 0;
      if (row.tab_id) {
        EXPECT_TRUE(row.active);
      }
    }
    EXPECT_EQ(c.entry_rows_with_tab, with_tab);
    // The unsplit tab is always a row of its own, never active.
    ASSERT_FALSE(rows.tabs.empty());
    EXPECT_EQ(TabIdOf(other), rows.tabs[0].tab_id);
    EXPECT_FALSE(rows.tabs[0].active);
    // Row 0 is the unsplit tab, so it is taken off the count.
    EXPECT_EQ(c.tab_rows, rows.tabs.size() - 1);
    // When `first` belongs to a favorite, its row is the first entry; otherwise it follows the
    // unsplit tab in the tab list.
    const ShellRow& front =
        c.partner == kFavoritePlain || c.partner == kFavoriteFavorite
            ? rows.entries[0]
            : rows.tabs[1];
    EXPECT_EQ(TabIdOf(first), front.tab_id);
    EXPECT_TRUE(front.active);
    if (c.folded) {
      EXPECT_EQ(TabIdOf(second), front.split_tab_id);
      EXPECT_EQ(u"g page", front.split_title);
      EXPECT_EQ(u"https://g.test/", front.split_url);
      EXPECT_TRUE(rows.favicons.contains(Key(second)));
    } else {
      EXPECT_EQ(0, front.split_tab_id);
      EXPECT_TRUE(front.split_title.empty());
    }
    // With pairing off, a plain second tab has a row of its own. That row must be active although
    // `first` is the strip's active tab.
    for (const ShellRow& row : rows.tabs) {
      if (row.tab_id == TabIdOf(second)) {
        EXPECT_TRUE(row.active) << "the partner shares the split in front";
      }
    }
    // The strip and the library are emptied so that the fixed indexes above, entry 0 and tab rows
    // 0 and 1, also hold in the next case.
    strip()->CloseAllTabs();
    library_->RemoveNode(first_entry);
    library_->RemoveNode(second_entry);
  }
}

TEST_F(ShellSidebarRowsTest, FoldersNestTheirChildrenWithoutAnIcon) {
  // The tree is Folder with A and Inner, and Inner with B.
  const std::string folder = library_->AddFolder(space_, u"Folder", "", -1);
  const std::string a = AddEntry("A", "https://a.test/", folder);
  const std::string inner = library_->AddFolder(space_, u"Inner", folder, -1);
  const std::string b = AddEntry("B", "https://b.test/", inner);
  stored_icons_["https://a.test/"] = Icon(1);
  stored_icons_["https://b.test/"] = Icon(2);
  // Its favorite sits two folders down. If the recursion did not reach it, the tab would turn up
  // in rows.tabs as well.
  content::WebContents* b_tab = Tab("b", b);

  ShellSidebarRows rows = Build();
  ASSERT_EQ(1u, rows.entries.size());
  const ShellRow& row = rows.entries[0];
  EXPECT_EQ(2, row.kind);
  EXPECT_EQ(u"Folder", row.title);
  EXPECT_TRUE(row.url.empty());
  ASSERT_EQ(2u, row.children.size());
  EXPECT_EQ(0, row.children[0].kind);
  EXPECT_EQ(a, row.children[0].entry_id);
  EXPECT_EQ(2, row.children[1].kind);
  ASSERT_EQ(1u, row.children[1].children.size());
  EXPECT_EQ(TabIdOf(b_tab), row.children[1].children[0].tab_id);
  EXPECT_TRUE(rows.tabs.empty());
  EXPECT_FALSE(rows.favicons.contains("e:" + folder));
  EXPECT_FALSE(rows.favicons.contains("e:" + inner));
  EXPECT_TRUE(rows.favicons.contains("e:" + a));
  EXPECT_TRUE(rows.favicons.contains("e:" + b));
}

TEST_F(ShellSidebarRowsTest, IconKeysPreferTheLiveIconThenTheStoredOnes) {
  const std::string live = AddEntry("Live", "https://live.test/");
  const std::string moved = AddEntry("Moved", "https://moved.test/");
  const std::string unopened = AddEntry("Closed", "https://closed.test/");
  const std::string bare = AddEntry("Bare", "https://bare.test/");
  content::WebContents* live_tab = Tab("live", live);
  favicon::ContentFaviconDriver::CreateForWebContents(live_tab);
  // No icon is stored for this URL, so shade 9 can only come from the live favicon.
  favicon::ContentFaviconDriver::FromWebContents(live_tab)->SetFavicon(Icon(9));
  // The favorite's tab went elsewhere: its page's stored icon, else the
  // favorite's.
  content::WebContents* moved_tab = Tab("elsewhere", moved);
  stored_icons_["https://moved.test/"] = Icon(3);
  stored_icons_["https://closed.test/"] = Icon(4);
  content::WebContents* plain = Tab("plain");
  stored_icons_["https://plain.test/"] = Icon(5);
  content::WebContents* iconless = Tab("none");

  ShellSidebarRows rows = Build();
  struct Case {
    std::string key;
    int shade;  // -1: no icon stored under the key.
  } cases[] = {
      {"e:" + live, 9},    {"e:" + moved, 3},    {"e:" + unopened, 4},
      {"e:" + bare, -1},   {Key(plain), 5},      {Key(iconless), -1},
      {Key(live_tab), -1}, {Key(moved_tab), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto it = rows.favicons.find(c.key);
    if (c.shade < 0) {
      EXPECT_EQ(rows.favicons.end(), it);
    } else {
      ASSERT_NE(rows.favicons.end(), it);
      EXPECT_EQ(c.shade, it->second.rgba()[0]);
    }
  }
  // The live icon needs no lookup; the moved favorite asked for its page
  // first.
  EXPECT_EQ(0,
            std::count(lookups_.begin(), lookups_.end(), "https://live.test/"));
  EXPECT_EQ(1, std::count(lookups_.begin(), lookups_.end(),
                          "https://elsewhere.test/"));
}

TEST_F(ShellSidebarRowsTest, SoundAndPictureInPictureReachTheRows) {
  const std::string entry = AddEntry("Music", "https://music.test/");
  // The casts give access to calls that set sound and picture-in-picture state directly, with no
  // media playing.
  auto* music = static_cast<content::WebContentsImpl*>(Tab("music", entry));
  auto* video = static_cast<content::WebContentsImpl*>(Tab("video"));
  auto* quiet = static_cast<content::WebContentsImpl*>(Tab("quiet"));
  music->OnAudioStateChanged(true);
  music->SetAudioMuted(true);
  // Only the document kind is set, which checks that either kind is enough for the row's single
  // flag.
  video->SetPictureInPicture(/*video=*/false, /*document=*/true);
  // Sound that starts and stops leaves audible false but media true, because media records whether
  // the tab was ever audible.
  quiet->OnAudioStateChanged(true);
  quiet->OnAudioStateChanged(false);

  ShellSidebarRows rows = Build();
  ASSERT_EQ(1u, rows.entries.size());
  ASSERT_EQ(2u, rows.tabs.size());
  const ShellRow& m = rows.entries[0];
  // Muting does not clear audible, so both flags hold together.
  EXPECT_TRUE(m.audible && m.muted && m.media);
  EXPECT_FALSE(m.picture_in_picture);
  EXPECT_TRUE(rows.tabs[0].picture_in_picture);
  EXPECT_FALSE(rows.tabs[0].audible || rows.tabs[0].media);
  EXPECT_FALSE(rows.tabs[1].audible);
  EXPECT_TRUE(rows.tabs[1].media);
  for (const ShellRow* row :
       std::vector<const ShellRow*>{&m, &rows.tabs[0], &rows.tabs[1]}) {
    // The builder does not write the capture flags, so they keep the defaults of ShellRow.
    EXPECT_FALSE(row->capturing_video || row->capturing_audio);
  }
}

TEST_F(ShellSidebarRowsTest, NoStripOrNoLibraryGivesOnlyTheOtherList) {
  const std::string entry = AddEntry("One", "https://one.test/");
  Tab("one", entry);
  Tab("plain");
  ShellSidebarRows no_strip =
      BuildShellSidebarRows(*library_, space_, nullptr, Lookups(), true);
  ASSERT_EQ(1u, no_strip.entries.size());
  EXPECT_EQ(0, no_strip.entries[0].tab_id);
  EXPECT_TRUE(no_strip.tabs.empty());

  // No tasks run between creating this model and building from it, so its load has not finished
  // and the space yields no nodes. The tab with an entry id is then not marked as handled and gets
  // a plain row.
  std::unique_ptr<LibraryModel> unloaded =
      LibraryModel::CreateForTesting(temp_.GetPath());
  ShellSidebarRows no_library =
      BuildShellSidebarRows(*unloaded, space_, strip(), Lookups(), true);
  EXPECT_TRUE(no_library.entries.empty());
  // The favorite's tab is unclaimed and counts as a tab of the space.
  EXPECT_EQ(2u, no_library.tabs.size());
  // Lets work begun by the second model finish while the model and its directory still exist.
  task_environment_.RunUntilIdle();
}

TEST_F(ShellSidebarRowsTest, HostileLibraryShapesBuildWhole) {
  // Folders 50 deep, a folder of 3000 favorites and 100k-character titles.
  std::string parent;
  // The empty parent puts the first folder at the top level; each later one goes into the folder
  // made before it.
  for (int depth = 0; depth < 50; ++depth) {
    parent = library_->AddFolder(space_, u"deep", parent, -1);
    ASSERT_FALSE(parent.empty());
  }
  const std::string deepest =
      AddEntry("bottom", "https://bottom.test/", parent);
  const std::string wide = library_->AddFolder(space_, u"wide", "", -1);
  library_->BeginBatch();
  for (int i = 0; i < 3000; ++i) {
    AddEntry("w", "https://w" + base::NumberToString(i) + ".test/", wide);
  }
  library_->EndBatch();
  const std::string long_title(100000, 'x');
  AddEntry(long_title, "https://long.test/");
  content::WebContents* tab = Tab("bottom", deepest);
  Tab("long")->UpdateTitleForEntry(nullptr, base::UTF8ToUTF16(long_title));

  // The builder recurses once per level, so the deepest favorite is reached through 51 nested
  // calls: 50 folders and the entry itself.
  ShellSidebarRows rows = Build();
  ASSERT_EQ(3u, rows.entries.size());
  const ShellRow* row = &rows.entries[0];
  // Starting at the outermost folder, 49 steps lead to the deepest one and the fiftieth to the
  // favorite inside it.
  for (int depth = 0; depth < 50; ++depth) {
    ASSERT_EQ(1u, row->children.size());
    row = &row->children[0];
  }
  EXPECT_EQ(TabIdOf(tab), row->tab_id);
  EXPECT_EQ(3000u, rows.entries[1].children.size());
  EXPECT_EQ(100000u, rows.entries[2].title.size());
  EXPECT_EQ(0, rows.entries[2].tab_id);
  // The bottom tab is shown by its favorite, which leaves only the tab with the long title. That
  // tab has no entry id, so the favorite with the same title stays without a tab.
  ASSERT_EQ(1u, rows.tabs.size());
  EXPECT_EQ(100000u, rows.tabs[0].title.size());
}

}  // namespace
}  // namespace halvex
