/*
 * Pins the command table and the functions built on it to literal expectations: ids and their
 * order, titles in both UI languages, a sample of row fields, and the commands a given state
 * offers. The state-driven tests fill a ShellCommandState by hand, run BuildShellCommandItems on
 * it and inspect the returned items, so no window is needed. Tests that compare table titles set
 * the UI locale before building, because an item's title, short title and keyword order follow it.
 * An item has two ids that differ for translation: `spec->id` names the table row and `command` is
 * what runs, and the helpers differ in which one they use.
 */
#include "halvex/browser/window/shell_command_table.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

// Lists the ids to run, not the row ids, in item order. Duplicates stay: a per-space command
// appears once for each space, so a comparison with this list also checks how many items were
// built.
std::vector<std::string> Commands(const std::vector<ShellCommandItem>& items) {
  std::vector<std::string> commands;
  for (const ShellCommandItem& item : items) {
    commands.push_back(item.command);
  }
  return commands;
}

// Builds the items anew on each call, so it sees the state as it is now. It matches the id to run,
// which means an offered translate item is found under the page's action, such as "translate", and
// not under "page.translate".
bool Offers(const ShellCommandState& state, const std::string& command) {
  for (const ShellCommandItem& item : BuildShellCommandItems(state)) {
    if (item.command == command) {
      return true;
    }
  }
  return false;
}

// Three states that together make every command available; the per-space
// commands get one space with an empty name so their titles stay bare.
std::vector<ShellCommandState> CoveringStates() {
  // The ordinary side of each opposite pair: not favorited, not muted, toolbar shown, not private.
  // `picture_in_picture` stays false so that page.pip is offered, while `pip_window_open` brings
  // in pip.exit in the same state.
  ShellCommandState a;
  a.has_page = true;
  a.has_address = true;
  a.media = true;
  a.toolbar_adjustable = true;
  a.has_downloads = true;
  a.pip_window_open = true;
  a.translate_action = "translate";
  a.translate_title = u"Translate";
  a.spaces = {{"s1", u""}};
  // The other side of the page pairs: page.unfavorite, page.to_tab, page.unmute, split.close,
  // bar.show and fullscreen.exit. Full screen and an adjustable toolbar are set together, which
  // the field's own description rules out for a window; in a hand-filled state it lets one state
  // cover both bar.show and fullscreen.exit.
  ShellCommandState b;
  b.has_page = true;
  b.favorited = true;
  b.in_box = true;
  b.muted = true;
  b.split_open = true;
  b.full_screen = true;
  b.toolbar_adjustable = true;
  b.toolbar_hidden = true;
  // Has no page at all. It adds sidebar.unpin, which full screen would withhold in `b`, and
  // private.leave.
  ShellCommandState c;
  c.sidebar_pinned = true;
  c.private_space = true;
  return {a, b, c};
}

// gtest makes a new fixture object for each test, so the locale holder lives for one test only. A
// test may call SetUiLocale several times; items built earlier keep the strings they were built
// with.
class ShellCommandTableTest : public testing::Test {
 protected:
  void SetUiLocale(const std::string& locale) { ui_locale_.Use(locale); }

  test::ScopedUiLocale ui_locale_;

  // The first item of each command over the covering states.
  std::map<std::string, ShellCommandItem> ItemsById() {
    // The strings are fixed while the items are built, so the locale has to be set before this is
    // called, and the map built again after a change of locale.
    std::map<std::string, ShellCommandItem> by_id;
    for (const ShellCommandState& state : CoveringStates()) {
      for (const ShellCommandItem& item : BuildShellCommandItems(state)) {
        // emplace leaves an existing key alone: reload is offered by both `a` and `b`, and the
        // item from `a` stays. The key is the row id, so the translate item is filed under
        // "page.translate" although its command is "translate".
        by_id.emplace(item.spec->id, item);
      }
    }
    return by_id;
  }
};

// The expected titles of one table row. English comes before Chinese here, the reverse of
// ShellCommandTableRow, so values can't be pasted across unchanged. A null short title means the
// item should fall back to its full title.
struct TitleCase {
  const char* id;
  const char16_t* en_title;
  const char16_t* zh_title;
  const char16_t* en_short_title;
  const char16_t* zh_short_title;
};

// Must list every table row in table order, because the order test compares entry i with spec i. A
// new command needs an entry here at the same position and a covering state that offers it. The
// titles of per-space commands end in a colon, in English followed by a space, because the space's
// name is joined on directly: "Move to Space: " and "Home" give "Move to Space: Home".
constexpr TitleCase kTitleCases[] = {
    {"page.copy_url", u"Copy Address", u"复制网址", nullptr, nullptr},
    {"page.favorite", u"Add This Page to Favorites", u"收藏当前网页",
     u"Add to This Space's Favorites", u"收藏到当前空间"},
    {"page.unfavorite", u"Remove This Page from Favorites", u"取消收藏当前网页",
     u"Remove from Favorites", u"取消收藏"},
    {"page.move_to_space", u"Move This Page to Space: ",
     u"把当前网页移到空间：", u"Move to Space: ", u"移到空间："},
    {"page.to_box", u"Move This Page to the Temporary Box",
     u"把当前网页移到临时浮层", u"Move to the Temporary Box", u"移到临时浮层"},
    {"page.to_tab", u"Turn the Box's Page into a Tab",
     u"把浮层里的网页转为标签页", u"Turn into a Tab", u"转为标签页"},
    {"split", u"Split View", u"分屏", u"Open a Split on the Right",
     u"在右侧分屏打开"},
    {"page.pip", u"Picture in Picture", u"画中画", nullptr, nullptr},
    {"pip.exit", u"Exit Picture in Picture", u"退出画中画", nullptr, nullptr},
    {"page.mute", u"Mute This Page", u"将此网页静音", u"Mute", u"静音"},
    {"page.unmute", u"Unmute This Page", u"取消此网页静音", u"Unmute",
     u"取消静音"},
    {"page.translate", u"Translate This Page", u"翻译本页", nullptr, nullptr},
    {"find", u"Find", u"查找", nullptr, nullptr},
    {"reload", u"Reload", u"重新载入", nullptr, nullptr},
    {"zoom.in", u"Zoom In", u"放大", nullptr, nullptr},
    {"zoom.out", u"Zoom Out", u"缩小", nullptr, nullptr},
    {"zoom.reset", u"Actual Size", u"重置缩放", nullptr, nullptr},
    {"print", u"Print", u"打印", nullptr, nullptr},
    {"devtools", u"Developer Tools", u"开发者工具", nullptr, nullptr},
    {"view_source", u"View Page Source", u"查看网页源代码", nullptr, nullptr},
    {"tab.close", u"Close This Page", u"关闭当前网页", nullptr, nullptr},
    {"split.close", u"Close Split View", u"取消分屏", nullptr, nullptr},
    {"bar.hide", u"Hide Toolbar", u"隐藏顶栏", nullptr, nullptr},
    {"bar.show", u"Show Toolbar", u"显示顶栏", nullptr, nullptr},
    {"sidebar.unpin", u"Unpin Sidebar (Hide Automatically)",
     u"取消固定侧栏（自动隐藏）", nullptr, nullptr},
    {"sidebar.pin", u"Pin Sidebar", u"固定侧栏", nullptr, nullptr},
    {"overview", u"Overview", u"概览", nullptr, nullptr},
    {"fullscreen", u"Enter Full Screen", u"全屏", nullptr, nullptr},
    {"fullscreen.exit", u"Exit Full Screen", u"退出全屏", nullptr, nullptr},
    {"space.new", u"New Space", u"新建空间", nullptr, nullptr},
    {"space.switch", u"Switch to Space: ", u"切换到空间：", nullptr, nullptr},
    {"private.enter", u"Enter the Private Space", u"进入隐私空间", nullptr,
     nullptr},
    {"private.leave", u"Leave the Private Space", u"离开隐私空间", nullptr,
     nullptr},
    {"downloads", u"Show Downloads", u"显示下载", nullptr, nullptr},
    {"open.settings", u"Open Settings", u"打开设置", nullptr, nullptr},
    {"open.favorites", u"Open Favorites", u"打开收藏页", nullptr, nullptr},
    {"open.footprints", u"Open Footprints", u"打开足迹页", nullptr, nullptr},
    {"open.sites", u"Open Sites", u"打开网站页", nullptr, nullptr},
    {"open.extensions", u"Open Extensions", u"打开扩展页", nullptr, nullptr},
    {"open.developer", u"Open Developer", u"打开开发者页", nullptr, nullptr},
    {"window.new", u"New Window", u"新窗口", nullptr, nullptr},
    {"window.private", u"New Private Window", u"新隐私窗口", nullptr, nullptr},
    {"tab.restore", u"Reopen Closed Tab", u"重新打开关闭的标签页", nullptr,
     nullptr},
};

TEST_F(ShellCommandTableTest, EveryIdOnceInTableOrder) {
  const std::vector<ShellCommandSpec>& specs = GetShellCommandSpecs();
  // Stops the test on a mismatch, since the loop below indexes kTitleCases with positions from
  // `specs` and a longer list would read past the array's end.
  ASSERT_EQ(std::size(kTitleCases), specs.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < specs.size(); ++i) {
    SCOPED_TRACE(kTitleCases[i].id);
    EXPECT_STREQ(kTitleCases[i].id, specs[i].id);
    // insert() reports false in `second` when the id was already there, which is how a duplicate
    // shows up.
    EXPECT_TRUE(seen.insert(specs[i].id).second);
    // Compares addresses, not contents: the lookup has to return the element of the shared list
    // itself, so that spec pointers from different calls can be compared with each other.
    EXPECT_EQ(&specs[i], FindShellCommandSpec(specs[i].id));
    EXPECT_NE(nullptr, specs[i].available);
    EXPECT_NE(nullptr, specs[i].icon);
  }
  // One list for the process.
  EXPECT_EQ(&specs, &GetShellCommandSpecs());
}

TEST_F(ShellCommandTableTest, TitlesInBothUiLanguages) {
  for (bool chinese : {false, true}) {
    SetUiLocale(chinese ? "zh-CN" : "en-US");
    std::map<std::string, ShellCommandItem> by_id = ItemsById();
    for (const TitleCase& c : kTitleCases) {
      SCOPED_TRACE(std::string(c.id) + (chinese ? " zh" : " en"));
      const ShellCommandSpec* spec = FindShellCommandSpec(c.id);
      // Has to be fatal, because the next checks dereference `spec`.
      ASSERT_NE(nullptr, spec);
      // One side is made a std::u16string so that characters are compared. Two plain char16_t
      // pointers would compare as addresses, and gtest's EXPECT_STREQ takes only char and wchar_t
      // strings.
      EXPECT_EQ(std::u16string(c.en_title), spec->en_title);
      EXPECT_EQ(std::u16string(c.zh_title), spec->zh_title);
      if (std::string(c.id) == "page.translate") {
        continue;  // Its item takes the page's translate title instead.
      }
      auto it = by_id.find(c.id);
      // Fails when no covering state offers the command, so this test also proves that
      // CoveringStates reaches every row except page.translate, which is skipped above.
      ASSERT_NE(by_id.end(), it);
      const char16_t* title = chinese ? c.zh_title : c.en_title;
      const char16_t* other = chinese ? c.en_title : c.zh_title;
      const char16_t* short_title =
          chinese ? c.zh_short_title : c.en_short_title;
      EXPECT_EQ(title, it->second.title);
      // For page.copy_url, which has no short title, "Copy Address" is expected in both fields;
      // for page.mute the short title is "Mute".
      EXPECT_EQ(short_title ? short_title : title, it->second.short_title);
      ASSERT_GE(it->second.keywords.size(), 2u);
      // The title in the UI language leads and the other language follows, so a search can match
      // either one whatever the locale.
      EXPECT_EQ(title, it->second.keywords[0]);
      EXPECT_EQ(other, it->second.keywords[1]);
      EXPECT_EQ(c.id, it->second.command);
      EXPECT_TRUE(it->second.hint.empty());
    }
  }
}

TEST_F(ShellCommandTableTest, RowFields) {
  struct Case {
    const char* id;
    const char* icon;
    int32_t platform_command;
    int32_t shortcut_kind;
    int32_t shortcut_command;
    bool page_command;
    bool per_space;
  };
  // A sample of rows that shows how the shortcut fields combine. With kind 1 the accelerator comes
  // from `platform_command` when `shortcut_command` is 0, as for find with 37000. A row that the
  // shell window runs itself has platform command 0 and therefore names the accelerator's command
  // separately, as page.favorite does with 35000. Kinds 2 to 5 need neither number.
  const Case kCases[] = {
      {"page.copy_url", "copy", 0, 0, 0, true, false},
      {"page.favorite", "entry", 0, 1, 35000, true, false},
      {"page.move_to_space", "move", 0, 0, 0, true, true},
      {"split", "split", 0, 2, 0, true, false},
      {"page.pip", "pip", 0, 4, 0, true, false},
      {"find", "search", 37000, 1, 0, true, false},
      {"reload", "reload", 33002, 1, 0, true, false},
      {"zoom.out", "zoom.out", 38003, 1, 0, false, false},
      {"devtools", "developer", 40004, 1, 0, false, false},
      {"bar.show", "toolbar", 0, 1, 34061, false, false},
      {"sidebar.pin", "sidebar", 0, 1, 40009, false, false},
      {"overview", "overview", 0, 3, 0, false, false},
      {"space.switch", "space", 0, 0, 0, false, true},
      {"downloads", "download", 0, 5, 0, false, false},
      {"open.settings", "settings", 0, 1, 40015, false, false},
      {"window.private", "private", 34001, 1, 0, false, false},
      {"tab.restore", "closed", 34028, 1, 0, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    const ShellCommandSpec* spec = FindShellCommandSpec(c.id);
    ASSERT_NE(nullptr, spec);
    EXPECT_STREQ(c.icon, spec->icon);
    EXPECT_EQ(c.platform_command, spec->platform_command);
    EXPECT_EQ(c.shortcut_kind, spec->shortcut_kind);
    EXPECT_EQ(c.shortcut_command, spec->shortcut_command);
    EXPECT_EQ(c.page_command, spec->page_command);
    EXPECT_EQ(c.per_space, spec->per_space);
  }
}

TEST_F(ShellCommandTableTest, DefaultStateOffersWindowCommandsOnly) {
  // The whole list is compared, so an extra command fails as well as a missing or misplaced one. A
  // false flag can also offer a command: sidebar.pin, fullscreen and private.enter are here
  // because nothing is pinned, full screen or private. Neither toolbar command shows, since
  // `toolbar_adjustable` is false, and space.switch is absent because there are no other spaces.
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(
      (std::vector<std::string>{
          "sidebar.pin", "overview", "fullscreen", "space.new", "private.enter",
          "open.settings", "open.favorites", "open.footprints", "open.sites",
          "open.extensions", "open.developer", "window.new", "window.private",
          "tab.restore"}),
      Commands(BuildShellCommandItems(ShellCommandState())));
}

TEST_F(ShellCommandTableTest, AvailabilityForRepresentativeStates) {
  // The starting point of every case below: an ordinary page in a normal window. Each case changes
  // only what it is about.
  ShellCommandState page;
  page.has_page = true;
  page.has_address = true;
  page.toolbar_adjustable = true;

  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the cases can't capture anything.
    void (*change)(ShellCommandState&);
    std::vector<std::string> offered;
    std::vector<std::string> withheld;
  };
  // The two lists of a case are not exhaustive: a command named in neither isn't checked for that
  // state.
  const Case kCases[] = {
      {"ordinary page",
       [](ShellCommandState&) {},
       {"page.copy_url", "page.favorite", "page.to_box", "split", "find",
        "view_source", "tab.close", "bar.hide", "space.new"},
       {"page.unfavorite", "page.to_tab", "page.pip", "page.mute",
        "page.unmute", "page.translate", "split.close", "bar.show",
        "fullscreen.exit", "private.leave", "downloads", "pip.exit"}},
      {"no address",
       [](ShellCommandState& s) { s.has_address = false; },
       {"find", "reload", "tab.close"},
       {"page.copy_url", "view_source", "page.favorite"}},
      {"favorite",
       [](ShellCommandState& s) { s.favorited = true; },
       {"page.unfavorite"},
       {"page.favorite"}},
      {"favorite in private space",
       [](ShellCommandState& s) {
         // The private space outweighs the favorite flag: both page.favorite and page.unfavorite
         // are withheld, although `favorited` alone would offer the second.
         s.favorited = true;
         s.private_space = true;
       },
       {"private.leave", "window.new"},
       {"page.favorite", "page.unfavorite", "page.to_box", "space.new",
        "private.enter", "open.favorites", "tab.restore"}},
      {"box page",
       [](ShellCommandState& s) { s.in_box = true; },
       {"page.to_tab"},
       {"page.favorite", "page.to_box", "split"}},
      {"split",
       [](ShellCommandState& s) { s.split_open = true; },
       {"split.close"},
       {"split"}},
      {"full screen",
       [](ShellCommandState& s) { s.full_screen = true; },
       {"fullscreen.exit"},
       {"fullscreen", "overview", "page.to_box", "split", "sidebar.pin",
        "sidebar.unpin"}},
      {"hidden toolbar",
       [](ShellCommandState& s) { s.toolbar_hidden = true; },
       {"bar.show"},
       {"bar.hide"}},
      {"popup window",
       [](ShellCommandState& s) { s.toolbar_adjustable = false; },
       {},
       {"bar.hide", "bar.show"}},
      {"pinned sidebar",
       [](ShellCommandState& s) { s.sidebar_pinned = true; },
       {"sidebar.unpin"},
       {"sidebar.pin"}},
      {"playing media",
       [](ShellCommandState& s) { s.media = true; },
       {"page.pip", "page.mute"},
       {"page.unmute", "pip.exit"}},
      {"media in picture in picture",
       [](ShellCommandState& s) {
         // Each flag has its own effect here: `picture_in_picture` withholds page.pip,
         // `pip_window_open` offers pip.exit, and `media` keeps page.mute available.
         s.media = true;
         s.picture_in_picture = true;
         s.pip_window_open = true;
       },
       {"pip.exit", "page.mute"},
       {"page.pip"}},
      {"muted",
       [](ShellCommandState& s) { s.muted = true; },
       {"page.unmute"},
       {"page.mute"}},
      {"downloads",
       [](ShellCommandState& s) { s.has_downloads = true; },
       {"downloads"},
       {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so that changes don't add up from one case to the next.
    ShellCommandState state = page;
    c.change(state);
    for (const std::string& id : c.offered) {
      EXPECT_TRUE(Offers(state, id)) << id;
    }
    for (const std::string& id : c.withheld) {
      EXPECT_FALSE(Offers(state, id)) << id;
    }
  }
}

TEST_F(ShellCommandTableTest, PageFlagsNeedAPage) {
  // `has_page` stays false while the page's other flags are set, so a test in the table that
  // checks only its own flag and forgets the page would be caught here.
  ShellCommandState state;
  state.has_address = true;
  state.in_box = true;
  state.favorited = true;
  state.media = true;
  state.muted = true;
  state.translate_action = "translate";
  state.spaces = {{"home", u"Home"}};
  // Both translate ids are listed because an offered translate item would carry the command
  // "translate"; looking for "page.translate" alone would pass even if it were offered.
  for (const char* id :
       {"page.copy_url", "page.favorite", "page.unfavorite",
        "page.move_to_space", "page.to_tab", "page.pip", "page.mute",
        "page.unmute", "page.translate", "translate", "find", "view_source"}) {
    EXPECT_FALSE(Offers(state, id)) << id;
  }
  // Window commands still show, per space too.
  EXPECT_TRUE(Offers(state, "space.switch"));
}

TEST_F(ShellCommandTableTest, PerSpaceCommandsOneItemPerOtherSpace) {
  ShellCommandState state;
  // A page without an address is enough for the move command; switching spaces doesn't need a
  // page.
  state.has_page = true;
  state.spaces = {{"home-id", u"Home"}, {"trip-id", u"Trip"}};
  for (bool chinese : {false, true}) {
    SetUiLocale(chinese ? "zh-CN" : "en-US");
    std::vector<ShellCommandItem> moves;
    std::vector<ShellCommandItem> switches;
    for (const ShellCommandItem& item : BuildShellCommandItems(state)) {
      if (item.command == "page.move_to_space") {
        moves.push_back(item);
      } else if (item.command == "space.switch") {
        switches.push_back(item);
      } else {
        // Only the two per-space commands may carry a target space.
        EXPECT_TRUE(item.space_id.empty()) << item.command;
      }
    }
    // The sizes are checked fatally because the lines below index both lists.
    ASSERT_EQ(2u, moves.size());
    ASSERT_EQ(2u, switches.size());
    if (chinese) {
      EXPECT_EQ(u"把当前网页移到空间：Home", moves[0].title);
      EXPECT_EQ(u"移到空间：Home", moves[0].short_title);
      // The name is appended to the title in the other language too, so the keywords of each item
      // name its own space.
      EXPECT_EQ(u"Move This Page to Space: Home", moves[0].keywords[1]);
      EXPECT_EQ(u"切换到空间：Trip", switches[1].title);
    } else {
      EXPECT_EQ(u"Move This Page to Space: Home", moves[0].title);
      EXPECT_EQ(u"Move to Space: Home", moves[0].short_title);
      EXPECT_EQ(u"把当前网页移到空间：Home", moves[0].keywords[1]);
      EXPECT_EQ(u"Move This Page to Space: Trip", moves[1].title);
      EXPECT_EQ(u"Switch to Space: Trip", switches[1].title);
      EXPECT_EQ(u"Switch to Space: Trip", switches[1].short_title);
    }
    EXPECT_EQ("home-id", moves[0].space_id);
    EXPECT_EQ("trip-id", moves[1].space_id);
    EXPECT_EQ("home-id", switches[0].space_id);
    EXPECT_EQ("trip-id", switches[1].space_id);
    EXPECT_EQ(moves[0].title, moves[0].keywords[0]);
  }
}

TEST_F(ShellCommandTableTest, KeywordsFollowBothTitles) {
  ShellCommandState state;
  state.has_page = true;
  state.has_address = true;
  // Builds the items on every call, so it follows a locale change made between calls. A command
  // that isn't offered gives an empty list, which then fails the comparison.
  auto keywords_of = [&](const std::string& id) {
    for (const ShellCommandItem& item : BuildShellCommandItems(state)) {
      if (item.command == id) {
        return item.keywords;
      }
    }
    return std::vector<std::u16string>();
  };
  SetUiLocale("en-US");
  // The row's keyword text is split at "|" into separate entries after the two titles.
  EXPECT_EQ((std::vector<std::u16string>{u"Copy Address", u"复制网址",
                                         u"复制链接", u"copy link", u"url"}),
            keywords_of("page.copy_url"));
  // A row without keywords has only its titles.
  EXPECT_EQ((std::vector<std::u16string>{u"Zoom In", u"放大"}),
            keywords_of("zoom.in"));
  SetUiLocale("zh-CN");
  // Only the two titles trade places with the locale; the row's own keywords keep their order.
  EXPECT_EQ((std::vector<std::u16string>{u"复制网址", u"Copy Address",
                                         u"复制链接", u"copy link", u"url"}),
            keywords_of("page.copy_url"));
}

TEST_F(ShellCommandTableTest, TranslateItemTakesThePageAction) {
  ShellCommandState state;
  state.has_page = true;
  EXPECT_FALSE(Offers(state, "page.translate"));

  state.translate_action = "translate.revert";
  state.translate_title = u"Show Original";
  state.translate_hint = u"French";
  // Kept in a named variable because `translate` points into it and is read until the end of the
  // test.
  std::vector<ShellCommandItem> items = BuildShellCommandItems(state);
  const ShellCommandItem* translate = nullptr;
  for (const ShellCommandItem& item : items) {
    EXPECT_NE("page.translate", item.command);
    // One side is a std::string so that the characters are compared and not two pointers.
    if (item.spec->id == std::string("page.translate")) {
      translate = &item;
    }
  }
  ASSERT_NE(nullptr, translate);
  EXPECT_EQ("translate.revert", translate->command);
  EXPECT_EQ(u"Show Original", translate->title);
  EXPECT_EQ(u"Show Original", translate->short_title);
  EXPECT_EQ(u"French", translate->hint);
  // The page's title goes in front and both table titles follow, so the command can still be found
  // by its usual name while it shows "Show Original". No locale is set in this test, so the order
  // of the two table titles is that of the locale it starts in.
  EXPECT_EQ(
      (std::vector<std::u16string>{u"Show Original", u"Translate This Page",
                                   u"翻译本页", u"翻译", u"translate"}),
      translate->keywords);
}

TEST_F(ShellCommandTableTest, FindNeedsTheWholeId) {
  // A null `found` means that the lookup should return null.
  struct Case {
    std::string_view id;
    const char* found;
  };
  // Prefixes, longer ids and a different case must all miss. The view of 9 characters holds
  // "zoom.in", a NUL and an "x": a comparison as C strings would stop at the NUL and wrongly
  // match, so the lookup has to respect the view's length.
  const Case kCases[] = {
      {"zoom.in", "zoom.in"},
      {"zoom", nullptr},
      {"zoom.in.", nullptr},
      {"Zoom.in", nullptr},
      {"", nullptr},
      {std::string_view("zoom.in\0x", 9), nullptr},
      {"tab.restore", "tab.restore"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.id));
    const ShellCommandSpec* spec = FindShellCommandSpec(c.id);
    if (c.found) {
      ASSERT_NE(nullptr, spec);
      EXPECT_STREQ(c.found, spec->id);
    } else {
      EXPECT_EQ(nullptr, spec);
    }
  }
  // Index 14, counted from zero, is the place of zoom.in in kTitleCases as well.
  EXPECT_EQ(&GetShellCommandSpecs()[14], FindShellCommandSpec("zoom.in"));
}

TEST_F(ShellCommandTableTest, UnsupportedBrowserCommands) {
  // The first five ids form an unbroken run; the others stand alone.
  for (int32_t id :
       {34100, 34101, 34102, 34103, 34104, 39000, 39006, 40250, 40273, 40303}) {
    EXPECT_TRUE(IsUnsupportedBrowserCommand(id)) << id;
  }
  // Includes the direct neighbours 34099 and 34105 of that run, and 39001 and 40251 next to single
  // ids, to catch a range drawn too wide.
  for (int32_t id : {0, -1, 34099, 34105, 39001, 40251, 34000, 37000}) {
    EXPECT_FALSE(IsUnsupportedBrowserCommand(id)) << id;
  }
}

TEST_F(ShellCommandTableTest, ItemsAreIndependentCopies) {
  ShellCommandState state;
  state.spaces = {{"home", u"Home"}};
  ShellCommandState copy = state;
  // Changes the original after copying: the copy must own its list of spaces and still read
  // "Home".
  state.spaces[0].name = u"Changed";
  EXPECT_EQ(u"Home", copy.spaces[0].name);

  std::vector<ShellCommandItem> items = BuildShellCommandItems(copy);
  // The first item is used below, so an empty list has to end the test.
  ASSERT_FALSE(items.empty());
  ShellCommandItem item = items[0];
  items[0].title += u"!";
  items[0].keywords.clear();
  // The spec pointer is the one thing the copies share, as it refers to the process-wide list; the
  // strings and keywords belong to each item.
  EXPECT_EQ(items[0].spec, item.spec);
  EXPECT_NE(items[0].title, item.title);
  EXPECT_FALSE(item.keywords.empty());
}

}  // namespace
}  // namespace halvex
