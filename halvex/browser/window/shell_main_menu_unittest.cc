/*
 * Checks the menus that ShellMainMenu builds, from their titles and rows to the calls made when a
 * row is chosen. Most tests set up spaces, fake windows and a UI locale, ask for a menu by id, and
 * compare the rows with short text descriptions. The running tests instead pass an entry to
 * RunEntry and compare the calls the fake windows recorded, so old calls must be cleared before a
 * new check. Menu state is read when a menu is built, so a test changes the window or library
 * first and then asks for the menu again. Later parts cover the whole menu as one list, the choice
 * of accelerators, and the path through the native menu layer.
 */
#include "halvex/browser/window/shell_main_menu.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/core/tab_restore_service.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/web_contents.h"
#include "gmock/gmock.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/mac/test/fake_mac_application.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/test/shell_menu_test_util.h"
#include "ui/events/event_constants.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr int kCmd = ui::EF_COMMAND_DOWN;
constexpr int kShift = ui::EF_SHIFT_DOWN;

// Flattens one level of a menu to text. A separator becomes "-", so a list comparison also fixes
// where the groups break. Children are not visited, and a section header gives its title just as
// an item does.
std::vector<std::string> Titles(const std::vector<ShellMenuEntry>& entries) {
  std::vector<std::string> titles;
  for (const ShellMenuEntry& entry : entries) {
    titles.push_back(entry.kind == ShellMenuEntry::kSeparator
                         ? "-"
                         : base::UTF16ToUTF8(entry.title));
  }
  return titles;
}

// Searches one level and returns the first match, or null if there is none. The pointer goes into
// the given vector, so it is valid just as long as that vector lives and is not reassigned. An
// empty id would match the first separator or submenu that has no id.
const ShellMenuEntry* FindById(const std::vector<ShellMenuEntry>& entries,
                               const std::string& id) {
  for (const ShellMenuEntry& entry : entries) {
    if (entry.id == id) {
      return &entry;
    }
  }
  return nullptr;
}

// Same lifetime rule as FindById. Rows that run by id carry command 0, so looking for 0 would find
// the first of those and not a platform command.
const ShellMenuEntry* FindByCommand(const std::vector<ShellMenuEntry>& entries,
                                    int command_id) {
  for (const ShellMenuEntry& entry : entries) {
    if (entry.command_id == command_id) {
      return &entry;
    }
  }
  return nullptr;
}

// Titles depend on the locale in force when the entries were built, so the title given here must
// be in that language. Used for submenu rows, which have neither an id nor a command to search
// for.
const ShellMenuEntry* FindByTitle(const std::vector<ShellMenuEntry>& entries,
                                  const std::u16string& title) {
  for (const ShellMenuEntry& entry : entries) {
    if (entry.title == title) {
      return &entry;
    }
  }
  return nullptr;
}

// Adds the menu under test to the shared fixture. The menu is given no windows or library: tests
// change the fixture's fakes, and the menu finds them when it is asked for rows.
class ShellMainMenuTest : public ShellMenuTest {
 protected:
  // Builds the menu anew on each call. A vector kept from an earlier call does not follow later
  // state changes, so tests call this again after changing anything.
  std::vector<ShellMenuEntry> Items(const std::string& id) {
    return menu_.MenuItems(id);
  }

  ShellMainMenu menu_;
};

// ---------------------------------------------------------------------------
// Top menus and the frame.

TEST_F(ShellMainMenuTest, TopMenusInBothLanguagesWithAndWithoutWindow) {
  // The ids stay the same in both languages and only the titles change. Ids and titles are matched
  // by position, so the three lists must keep the same order and length.
  const std::vector<std::string> ids = {
      "app",       "file",    "edit",    "view",   "spaces", "tabs",
      "favorites", "history", "develop", "window", "help"};
  struct Case {
    const char* locale;
    std::vector<std::u16string> titles;
  } cases[] = {
      {"en-US",
       {u"Halvex", u"File", u"Edit", u"View", u"Spaces", u"Tabs", u"Favorites",
        u"History", u"Develop", u"Window", u"Help"}},
      {"zh-CN",
       {u"Halvex", u"文件", u"编辑", u"显示", u"空间", u"标签页", u"收藏",
        u"历史", u"开发", u"窗口", u"帮助"}},
  };
  // The pass without a window has to come first, because the window added in the second pass stays
  // until the test ends.
  for (bool with_window : {false, true}) {
    if (with_window) {
      AddFocusedWindow();
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.locale);
      UseUiLocale(c.locale);
      std::vector<ShellTopMenu> top = menu_.TopMenus();
      // Stops the test on a wrong count, since the loop below indexes the result up to the
      // expected size.
      ASSERT_EQ(ids.size(), top.size());
      for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(ids[i], top[i].id);
        EXPECT_EQ(c.titles[i], top[i].title);
      }
    }
  }
}

// Menu ids are matched exactly: "Tabs" differs in case, "dock " has a trailing space, and
// "sys:quit" is the id of an entry and not of a menu. "edit" is a real top menu but yields no rows
// here; its rows are built by BuildEditMenuEntries for the whole-menu list. The focused window
// rules out that the rows are empty for want of a window.
TEST_F(ShellMainMenuTest, EditEmptyAndUnknownIdsGiveNothing) {
  AddFocusedWindow();
  for (const char* id : {"edit", "", "Tabs", "dock ", "sys:quit"}) {
    SCOPED_TRACE(id);
    EXPECT_THAT(Items(id), IsEmpty());
  }
}

// Sets up two decoys that each miss one condition: the first has a browser but is not active, the
// second is active but has no browser. Both have a pinned sidebar, so reading the state of either
// one would turn the first View row into "Unpin Sidebar".
TEST_F(ShellMainMenuTest, OnlyTheActiveWindowWithABrowserCounts) {
  FakeShellMenuWindow* background = AddFocusedWindow();
  background->widget_active = false;
  background->command_state.sidebar_pinned = true;
  FakeShellMenuWindow* no_browser = windows_.AddWindow();
  no_browser->widget_active = true;
  no_browser->command_state.sidebar_pinned = true;
  EXPECT_EQ(nullptr, FindActiveMainWindow());
  EXPECT_EQ(u"Pin Sidebar", Items("view")[0].title);

  // The decoys stay in place, so the search must pass over both of them to reach this third
  // window.
  FakeShellMenuWindow* focused = AddFocusedWindow();
  focused->command_state.sidebar_pinned = true;
  EXPECT_EQ(focused, FindActiveMainWindow());
  EXPECT_EQ(u"Unpin Sidebar", Items("view")[0].title);
}

// The popup meets the other conditions, being active and having a browser, so its kind alone rules
// it out. Row 2 of the app menu is then the system's preferences entry, where a focused main
// window gives open.settings. The build count of 0 shows that the popup's state is not even asked
// for.
TEST_F(ShellMainMenuTest, FocusedPopupCountsAsNoWindow) {
  FakeShellMenuWindow* popup = windows_.AddWindow(/*popup=*/true);
  popup->widget_active = true;
  popup->active_browser = CreateBrowser();
  popup->browsers = {popup->active_browser};
  popup->command_state.sidebar_pinned = true;
  EXPECT_EQ(nullptr, FindActiveMainWindow());
  std::vector<ShellMenuEntry> app = Items("app");
  EXPECT_FALSE(app[0].enabled);
  EXPECT_EQ("sys:preferences", app[2].id);
  EXPECT_EQ(0, popup->build_state_count);
}

// Guards against caching. Each View build asks the window for its state once, so two builds give a
// count of 2.
TEST_F(ShellMainMenuTest, StateIsReadAfreshOnEveryCall) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  EXPECT_EQ(u"Pin Sidebar", Items("view")[0].title);
  window->command_state.sidebar_pinned = true;
  EXPECT_EQ(u"Unpin Sidebar", Items("view")[0].title);
  EXPECT_EQ(2, window->build_state_count);

  AddSpace(u"Work");
  // The Dock list is two window commands, a separator and one row for each space: 2 + 1 + 1 = 4
  // here, and 5 after the second space.
  EXPECT_EQ(4u, Items("dock").size());
  AddSpace(u"Home");
  EXPECT_EQ(5u, Items("dock").size());
}

// A two-state row's title names what it would do now, such as "Pin Sidebar". Its sheet title names
// both directions, so it reads the same whatever the state. A row with a single meaning, such as
// Reload, leaves the sheet title empty.
TEST_F(ShellMainMenuTest, SheetTitlesOnlyOnTopLevelEntries) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  window->command_state.has_page = true;
  std::vector<ShellMenuEntry> view = Items("view");
  EXPECT_EQ(u"Pin or Unpin Sidebar",
            FindByCommand(view, IDC_SHOW_BOOKMARK_BAR)->sheet_title);
  EXPECT_EQ(u"Hide or Show Toolbar", FindById(view, "bar.toggle")->sheet_title);
  EXPECT_EQ(u"Show or Minimize Temporary Box",
            FindByCommand(view, IDC_SHOW_TEMPORARY_BOX)->sheet_title);
  EXPECT_EQ(u"Split View; Focus the Other Pane in a Split",
            FindByCommand(view, IDC_NEW_SPLIT_TAB)->sheet_title);
  EXPECT_EQ(u"Picture in Picture (Again to Exit)",
            FindById(view, "page.pip")->sheet_title);
  EXPECT_EQ(u"Enter or Exit Full Screen",
            FindById(view, "sys:fullscreen")->sheet_title);
  EXPECT_EQ(
      u"Add This Page to Favorites",
      FindByCommand(Items("favorites"), IDC_BOOKMARK_THIS_TAB)->sheet_title);
  EXPECT_TRUE(FindByCommand(view, IDC_RELOAD)->sheet_title.empty());

  // Nested inside the whole-menu list's submenus the titles stay, because
  // they were set on the menus' own top level; a matching entry built
  // inside a submenu keeps none.
  UseUiLocale("zh-CN");
  std::vector<ShellMenuEntry> all = menu_.AllMenus();
  const ShellMenuEntry* view_menu = FindByTitle(all, u"显示");
  // FindByTitle returns null if the locale switch did not take effect, and the next check
  // dereferences the pointer.
  ASSERT_TRUE(view_menu);
  EXPECT_EQ(
      u"固定或取消固定侧栏",
      FindByCommand(view_menu->children, IDC_SHOW_BOOKMARK_BAR)->sheet_title);
  // Looks at the children and not at the menus' own rows, since a row such as "Add This Page to
  // Favorites" may rightly carry a sheet title.
  for (const char* top : {"tabs", "favorites", "spaces", "history"}) {
    for (const ShellMenuEntry& entry : Items(top)) {
      for (const ShellMenuEntry& child : entry.children) {
        EXPECT_TRUE(child.sheet_title.empty()) << top;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The fixed menus, as tables of their rows.

TEST_F(ShellMainMenuTest, FixedMenusWithoutWindow) {
  // Each expected row is the title followed by the parts that apply: cmd= for a platform command,
  // id= for an action of the shell, key= for the shortcut, "off" for a disabled row and "alt" for
  // an alternate. Without a window the command rows and the sys: rows stay enabled, while the
  // other id rows are off because they need a window to act on.
  struct Case {
    const char* menu;
    std::vector<std::string> rows;
  } cases[] = {
      {"app",
       {"About Halvex id=open.version off", "-",
        "Settings… id=sys:preferences key=⌘,",
        "Extensions id=open.extensions off", "Sites id=open.sites off", "-",
        "Services id=sys:services", "-", "Hide Halvex id=sys:hide key=⌘H",
        "Hide Others id=sys:hide_others key=⌥⌘H", "Show All id=sys:show_all",
        "-", "Quit Halvex id=sys:quit key=⌘Q"}},
      {"file",
       {"New Tab cmd=34014 key=⌘T", "New Window cmd=34000 key=⌘N",
        "New Private Window cmd=34001 key=⇧⌘N", "-",
        "Open File… cmd=40000 key=⌘O", "Open Location… cmd=39001 key=⌘L", "-",
        "Close Tab cmd=34015 key=⌘W", "Close Window cmd=34012 key=⇧⌘W", "-",
        "Save Page As… cmd=35004 key=⌘S", "Copy Address id=page.copy_url off",
        "-", "Print… cmd=35003 key=⌘P",
        "Print Using System Dialog… cmd=35007 key=⌥⌘P alt"}},
      {"view",
       {"Pin Sidebar cmd=40009 key=⇧⌘B",
        "Hide Toolbar id=bar.toggle key=⇧⌘L off",
        "-",
        "Split View cmd=34057 key=⌘\\",
        "Close Split View id=split.close off",
        "Swap Panes id=split.swap off",
        "Overview cmd=52500 key=⇧⌘A",
        "Show Temporary Box cmd=40134",
        "Show Downloads id=downloads key=⌥⌘L off",
        "Site Information cmd=35001",
        "Picture in Picture id=page.pip key=⌥⇧⌘] off",
        "Tabs from Other Devices id=devices.toggle off",
        "-",
        "Stop cmd=33006 key=⌘.",
        "Reload cmd=33002 key=⌘R",
        "Force Reload cmd=33007 key=⇧⌘R alt",
        "-",
        "Actual Size cmd=38002 key=⌘0",
        "Zoom In cmd=38001 key=⌘=",
        "Zoom Out cmd=38003 key=⌘-",
        "Translate This Page id=page.translate off",
        "Caret Browsing cmd=40260 key=F7",
        "-",
        "Enter Full Screen id=sys:fullscreen key=⌃⌘F"}},
      {"develop",
       {"Developer Tools cmd=40004 key=⌥⌘I",
        "JavaScript Console cmd=40005 key=⌥⌘J",
        "Inspect Element cmd=40023 key=⌥⌘C",
        "View Page Source cmd=35002 key=⌥⌘U", "-",
        "Allow JavaScript from Apple Events cmd=40253",
        "Open Developer Page id=open.developer off"}},
      {"window",
       {"Minimize id=sys:minimize key=⌘M", "Zoom id=sys:zoom", "-",
        "Focus Next Area cmd=39004 key=⌥⌘↓",
        "Focus Previous Area cmd=39005 key=⌥⌘↑", "-", "Task Manager cmd=40288",
        "-", "Bring All to Front id=sys:front"}},
      {"help",
       {"Welcome id=welcome.show off", "-",
        "Keyboard Shortcuts id=shortcuts.show off",
        "All Built-in Pages id=open.chrome-urls off"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    // Compares the whole list, so an extra, lost or moved row fails as well as a changed one.
    EXPECT_THAT(DescribeEntries(Items(c.menu)), ElementsAreArray(c.rows));
  }
}

TEST_F(ShellMainMenuTest, FixedMenusWithWindowInChinese) {
  // The same menus as in the test above, in the other language and with a window whose state flips
  // the two-state rows. Command ids and keys must come out equal in both tests, since translation
  // may change nothing but the title.
  UseUiLocale("zh-CN");
  FakeShellMenuWindow* window = AddFocusedWindow();
  // A reference into the fake window, so the assignments below are what the next menu build reads.
  ShellCommandState& state = window->command_state;
  state.has_page = true;
  state.has_address = true;
  // An open split changes the title of command 34057 from splitting the view to focusing the other
  // pane. The command and its key stay the same, while the rows for closing and swapping the split
  // become enabled.
  state.split_open = true;
  state.sidebar_pinned = true;
  state.toolbar_hidden = true;
  state.toolbar_adjustable = true;
  state.has_downloads = true;
  state.picture_in_picture = true;
  state.pip_window_open = true;
  // The translate row takes its id and its title from these two fields as they stand, so the
  // expected row has id=translate and not the page.translate seen without a window.
  state.translate_action = "translate";
  state.translate_title = u"翻译成中文";
  // A box state of 1 turns the row from showing the temporary box into minimizing it.
  window->box_state = 1;
  struct Case {
    const char* menu;
    std::vector<std::string> rows;
  } cases[] = {
      {"app",
       {"关于 Halvex id=open.version", "-", "设置… id=open.settings key=⌘,",
        "扩展 id=open.extensions", "网站 id=open.sites", "-",
        "服务 id=sys:services", "-", "隐藏 Halvex id=sys:hide key=⌘H",
        "隐藏其他 id=sys:hide_others key=⌥⌘H", "全部显示 id=sys:show_all", "-",
        "退出 Halvex id=sys:quit key=⌘Q"}},
      {"file",
       {"新标签页 cmd=34014 key=⌘T", "新窗口 cmd=34000 key=⌘N",
        "新隐私窗口 cmd=34001 key=⇧⌘N", "-", "打开文件… cmd=40000 key=⌘O",
        "打开网址… cmd=39001 key=⌘L", "-", "关闭标签页 cmd=34015 key=⌘W",
        "关闭窗口 cmd=34012 key=⇧⌘W", "-", "存储网页为… cmd=35004 key=⌘S",
        "复制网址 id=page.copy_url", "-", "打印… cmd=35003 key=⌘P",
        "用系统对话框打印… cmd=35007 key=⌥⌘P alt"}},
      {"view",
       {"取消固定侧栏 cmd=40009 key=⇧⌘B",
        "显示顶栏 id=bar.toggle key=⇧⌘L",
        "-",
        "切换到另一格 cmd=34057 key=⌘\\",
        "取消分屏 id=split.close",
        "交换左右 id=split.swap",
        "概览 cmd=52500 key=⇧⌘A",
        "最小化临时浮层 cmd=40134",
        "显示下载 id=downloads key=⌥⌘L",
        "网站信息 cmd=35001",
        "退出画中画 id=page.pip key=⌥⇧⌘]",
        "其他设备的标签页 id=devices.toggle",
        "-",
        "停止 cmd=33006 key=⌘.",
        "重新载入 cmd=33002 key=⌘R",
        "强制重新载入 cmd=33007 key=⇧⌘R alt",
        "-",
        "实际大小 cmd=38002 key=⌘0",
        "放大 cmd=38001 key=⌘=",
        "缩小 cmd=38003 key=⌘-",
        "翻译成中文 id=translate",
        "光标浏览 cmd=40260 key=F7",
        "-",
        "进入全屏 id=sys:fullscreen key=⌃⌘F"}},
      {"develop",
       {"开发者工具 cmd=40004 key=⌥⌘I", "JavaScript 控制台 cmd=40005 key=⌥⌘J",
        "检查元素 cmd=40023 key=⌥⌘C", "查看网页源代码 cmd=35002 key=⌥⌘U", "-",
        "允许 Apple 事件中的 JavaScript cmd=40253",
        "打开开发者页 id=open.developer"}},
      {"window",
       {"最小化 id=sys:minimize key=⌘M", "缩放 id=sys:zoom", "-",
        "聚焦下一个区域 cmd=39004 key=⌥⌘↓", "聚焦上一个区域 cmd=39005 key=⌥⌘↑",
        "-", "任务管理器 cmd=40288", "-", "前置全部窗口 id=sys:front"}},
      {"help",
       {"欢迎卡片 id=welcome.show", "-", "快捷键 id=shortcuts.show",
        "所有内置页面 id=open.chrome-urls"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    EXPECT_THAT(DescribeEntries(Items(c.menu)), ElementsAreArray(c.rows));
  }
}

TEST_F(ShellMainMenuTest, ViewMenuStateForms) {
  // Walks one window through several states. The menu is built again after each change, and
  // pointers into the old vector must not be used after that.
  FakeShellMenuWindow* window = AddFocusedWindow();
  ShellCommandState& state = window->command_state;
  // Full screen: the toolbar cannot be shown or hidden.
  state.full_screen = true;
  state.toolbar_adjustable = false;
  std::vector<ShellMenuEntry> view = Items("view");
  EXPECT_FALSE(FindById(view, "bar.toggle")->enabled);
  // The full screen row is the last one in the View menu, so back() reaches it without a search.
  EXPECT_EQ(u"Exit Full Screen", view.back().title);

  // Can enter picture in picture: entering wins the title.
  state.has_page = true;
  // With media present the row offers to enter, even though a picture in picture window is already
  // open. The Chinese test above has that window open without this flag, and there the row offers
  // to leave.
  state.media = true;
  state.pip_window_open = true;
  view = Items("view");
  const ShellMenuEntry* pip = FindById(view, "page.pip");
  EXPECT_TRUE(pip->enabled);
  EXPECT_EQ(u"Picture in Picture", pip->title);

  // A state without a translate row: empty action, disabled.
  const ShellMenuEntry& translate = view[20];
  // Row 20 is counted with the separators: rows 0 to 11 end with the devices row, 13 to 15 are the
  // loading rows and 17 to 19 the zoom rows. The index is needed because the id is empty in this
  // state, so FindById could not pick the row out.
  EXPECT_EQ(u"Translate This Page", translate.title);
  EXPECT_TRUE(translate.id.empty());
  EXPECT_FALSE(translate.enabled);
}

// ---------------------------------------------------------------------------
// Tabs, Spaces, Favorites, History and Dock.

TEST_F(ShellMainMenuTest, TabsMenuWithoutAndWithWindow) {
  // The row for moving to a space has no id even here, since it is a submenu parent and the spaces
  // below it do the work.
  EXPECT_THAT(
      DescribeEntries(Items("tabs")),
      ElementsAre("Next Tab cmd=34062 key=⌥⌘→",
                  "Previous Tab cmd=34063 key=⌥⌘←",
                  "Pages in All Spaces id=cycle.all key=⌃` off",
                  "Move Tab Up cmd=34033", "Move Tab Down cmd=34032", "-",
                  "Duplicate cmd=34027", "Move to Space off",
                  "Move to the Temporary Box id=page.to_box off",
                  "Mute id=page.mute off", "-", "Close Other Tabs cmd=35023",
                  "Close Tabs Below cmd=35022"));

  UseUiLocale("zh-CN");
  FakeShellMenuWindow* window = AddFocusedWindow();
  ShellCommandState& state = window->command_state;
  state.has_page = true;
  state.has_address = true;
  state.in_box = true;
  state.muted = true;
  // The targets for moving a page come from the window's command state and not from the library.
  // Each pair becomes one child row with the space id as its argument, so the two pairs give the
  // "[2]" in the expected text.
  state.spaces = {{"sp_b", u"乙"}, {"sp_c", u"丙"}};
  // Stands for one page of the temporary box. The Tabs menu adds these ready-made entries after
  // its own rows, behind a separator, and keeps their id, argument and check mark.
  ShellMenuEntry page;
  page.title = u"页";
  page.id = "tab.show";
  page.argument = "7";
  page.checked = true;
  window->box_menu = {page};
  std::vector<ShellMenuEntry> tabs = Items("tabs");
  EXPECT_THAT(
      DescribeEntries(tabs),
      ElementsAre(
          "下一个标签页 cmd=34062 key=⌥⌘→", "上一个标签页 cmd=34063 key=⌥⌘←",
          "所有空间的网页 id=cycle.all key=⌃`", "上移 cmd=34033",
          "下移 cmd=34032", "-", "复制一份 cmd=34027",
          // A box page cannot move to another space.
          "移到空间 off [2]", "转为标签页 id=page.to_tab",
          "取消静音 id=page.unmute", "-", "关闭其他标签页 cmd=35023",
          "关闭下面的标签页 cmd=35022", "-", "页 id=tab.show arg=7 checked"));
  // Row 7 is the submenu for moving to a space: five rows and a separator come first, then the
  // duplicate row. Its children are disabled along with the parent while the page is in the box.
  EXPECT_THAT(DescribeEntries(tabs[7].children),
              ElementsAre("乙 id=page.move_to_space arg=sp_b off",
                          "丙 id=page.move_to_space arg=sp_c off"));
  EXPECT_TRUE(tabs[7].id.empty());
  // Taking the page out of the box enables both the submenu and its children. It also turns row 8
  // from page.to_tab into page.to_box.
  state.in_box = false;
  tabs = Items("tabs");
  EXPECT_TRUE(tabs[7].enabled);
  EXPECT_TRUE(tabs[7].children[1].enabled);
  EXPECT_EQ("page.to_box", tabs[8].id);
}

// The page itself could be moved, so the row is off purely because the state lists no target
// spaces. An enabled submenu without children would open onto nothing.
TEST_F(ShellMainMenuTest, MoveToSpaceWithoutTargetsIsDisabledAndEmpty) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  window->command_state.has_page = true;
  window->command_state.has_address = true;
  std::vector<ShellMenuEntry> tabs = Items("tabs");
  const ShellMenuEntry* move = FindByTitle(tabs, u"Move to Space");
  ASSERT_TRUE(move);
  EXPECT_FALSE(move->enabled);
  EXPECT_TRUE(move->children.empty());
}

TEST_F(ShellMainMenuTest, SpacesMenuRows) {
  // Both spaces belong to the same profile, so no profile headers are expected between them.
  std::string work = AddSpace(u"Work", "Default", "teal");
  AddSpace(u"Home");
  // Seven fixed rows come before the spaces and five after them, separators included. Other tests
  // rely on this: spaces[7] is the first row of the space section, and end() - 5 is where the
  // section stops. The space rows are enabled without a window because they are platform commands,
  // while the id rows are off.
  EXPECT_THAT(DescribeEntries(Items("spaces")),
              ElementsAre("New Space… id=space.new off",
                          "Edit Space… id=space.edit off",
                          "Delete Space… id=space.delete off", "-",
                          "Previous Space id=space.previous key=⌥⌘← off",
                          "Next Space id=space.next key=⌥⌘→ off", "-",
                          "Work cmd=34018 key=⌘1 badge=W",
                          "Home cmd=34019 key=⌘2 badge=H", "-",
                          "Enter the Private Space id=private.enter off",
                          "Clear Private Browsing… id=private.clear off", "-",
                          "Manage Spaces… id=spaces.manage off"));

  UseUiLocale("zh-CN");
  FakeShellMenuWindow* window = AddFocusedWindow();
  window->active_space_id = work;
  // In the private space the rows for making, editing and deleting a space are off despite the
  // focused window, and the enter row becomes a leave row. The check mark stays on the window's
  // active space.
  window->command_state.private_space = true;
  std::vector<ShellMenuEntry> spaces = Items("spaces");
  EXPECT_THAT(
      DescribeEntries(spaces),
      ElementsAre(
          "新建空间… id=space.new off", "编辑空间… id=space.edit off",
          "删除空间… id=space.delete off", "-",
          "上一个空间 id=space.previous key=⌥⌘←",
          "下一个空间 id=space.next key=⌥⌘→", "-",
          "Work cmd=34018 key=⌘1 checked badge=W",
          "Home cmd=34019 key=⌘2 badge=H", "-", "离开隐私空间 id=private.leave",
          "清空隐私模式… id=private.clear", "-", "管理空间… id=spaces.manage"));
  EXPECT_EQ("teal", spaces[7].color);

  // Back outside the private space, the edit and delete rows act on the active space again and
  // become enabled.
  window->command_state.private_space = false;
  spaces = Items("spaces");
  EXPECT_TRUE(spaces[1].enabled);
  EXPECT_TRUE(spaces[2].enabled);
}

// With nine spaces, the first eight use the select-tab commands with keys 1 to 8, and the ninth,
// being the last, uses the select-last command with key 9. Every row therefore has a shortcut.
TEST_F(ShellMainMenuTest, SpaceShortcutsForNineAndTwelveSpaces) {
  for (int i = 1; i <= 9; ++i) {
    AddSpace(u"S" + base::NumberToString16(i));
  }
  std::vector<ShellMenuEntry> spaces = Items("spaces");
  // The offset of 7 skips the fixed rows above the spaces, so i = 0 checks row 7 and i = 7 checks
  // row 14. The last space then sits in row 15.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(IDC_SELECT_TAB_0 + i, spaces[7 + i].command_id);
    EXPECT_EQ(
        ui::Accelerator(static_cast<ui::KeyboardCode>(ui::VKEY_1 + i), kCmd),
        spaces[7 + i].accelerator);
  }
  EXPECT_EQ(IDC_SELECT_LAST_TAB, spaces[15].command_id);
  EXPECT_EQ(ui::Accelerator(ui::VKEY_9, kCmd), spaces[15].accelerator);

  for (int i = 10; i <= 12; ++i) {
    AddSpace(u"S" + base::NumberToString16(i));
  }
  AddFocusedWindow();
  spaces = Items("spaces");
  // With twelve spaces the ninth to eleventh are neither among the first eight nor last. They have
  // no command or key and carry the space id to be opened by space.open.
  for (int i = 8; i < 11; ++i) {
    SCOPED_TRACE(i);
    const ShellMenuEntry& entry = spaces[7 + i];
    EXPECT_EQ("space.open", entry.id);
    EXPECT_EQ(library_->spaces()[i].id, entry.argument);
    EXPECT_EQ(0, entry.command_id);
    EXPECT_EQ(ui::VKEY_UNKNOWN, entry.accelerator.key_code());
    EXPECT_TRUE(entry.enabled);
  }
  // The select-last command follows the last space rather than the ninth: 7 + 11 = 18 is now S12.
  EXPECT_EQ(IDC_SELECT_LAST_TAB, spaces[18].command_id);
  EXPECT_EQ(u"S12", spaces[18].title);
}

// A header is placed wherever the profile differs from that of the space before it. The order
// Default, Profile 1, Default therefore yields the default header twice, and the spaces keep their
// library order instead of being grouped.
TEST_F(ShellMainMenuTest, ProfileHeadersFollowNeighbours) {
  ProfileManager* manager = browser_process_->profile_manager();
  ProfileAttributesStorage& storage = manager->GetProfileAttributesStorage();
  // The default folder is shown under a fixed, translated label, so the stored name "Person 1"
  // must not turn up in the headers. The other known profile is shown by its stored name, "Ada".
  storage.AddProfile(user_data_dir().Append("Default"), u"Person 1", true);
  storage.AddProfile(user_data_dir().Append("Profile 1"), u"Ada", false);
  AddSpace(u"A1", "Default");
  AddSpace(u"B1", "Profile 1");
  AddSpace(u"A2", "Default");
  // A folder the profile manager does not know: the folder name.
  AddSpace(u"C1", "Profile 9");
  std::vector<ShellMenuEntry> spaces = Items("spaces");
  std::vector<std::string> lines;
  // Cuts off the seven fixed rows at the top and the five at the bottom. What is left is four
  // headers and four spaces, so eight lines.
  for (const ShellMenuEntry& entry :
       std::vector<ShellMenuEntry>(spaces.begin() + 7, spaces.end() - 5)) {
    lines.push_back(DescribeEntry(entry));
  }
  EXPECT_THAT(lines,
              ElementsAre("# Default profile", "A1 cmd=34018 key=⌘1 badge=A",
                          "# Ada", "B1 cmd=34019 key=⌘2 badge=B",
                          "# Default profile", "A2 cmd=34020 key=⌘3 badge=A",
                          "# Profile 9", "C1 cmd=34021 key=⌘4 badge=C"));

  UseUiLocale("zh-CN");
  // Row 7 holds a header here and not a space, because the spaces belong to more than one profile.
  EXPECT_EQ(u"默认 Profile", Items("spaces")[7].title);
}

// The same profile has one name in the platform's storage and another in the library, and the
// library's name must win.
TEST_F(ShellMainMenuTest, LibraryProfileNameNamesTheHeader) {
  ProfileManager* manager = browser_process_->profile_manager();
  manager->GetProfileAttributesStorage().AddProfile(
      user_data_dir().Append("Profile 1"), u"Platform name", false);
  library_->EnsureProfileForLocalProfile("Profile 1", u"Library name");
  AddSpace(u"A", "Default");
  AddSpace(u"B", "Profile 1");
  std::vector<ShellMenuEntry> spaces = Items("spaces");
  // Row 7 is the header of the first profile, row 8 its one space, and row 9 the header under
  // test.
  EXPECT_EQ(ShellMenuEntry::kSectionHeader, spaces[9].kind);
  EXPECT_EQ(u"Library name", spaces[9].title);
}

// The badge is the first character as a reader sees it, not the first UTF-16 unit. A flag is two
// code points of two units each, so its badge is four units long. Cutting at one unit would leave
// half a surrogate pair. A control character is kept as it is, and a carriage return with its line
// feed counts as one character.
TEST_F(ShellMainMenuTest, SpaceBadges) {
  struct Case {
    std::u16string name;
    std::u16string badge;
  } cases[] = {
      {u"", u"·"},
      {u"Work", u"W"},
      {u"工作", u"工"},
      // An emoji outside the basic plane is a surrogate pair: both halves.
      {u"😀 Fun", u"😀"},
      // A flag is one character of two code points.
      {u"🇨🇳 China", u"🇨🇳"},
      // A letter with a combining accent stays whole.
      {u"e\u0301cole", u"e\u0301"},
      {u"\n\tName", u"\n"},
      {u"\r\nName", u"\r\n"},
      {u"A\u0308bc", u"A\u0308"},
      {u"x", u"x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.badge, SpaceBadge(c.name)) << base::UTF16ToUTF8(c.name);
  }
  // A lone surrogate does not crash and stays one unit.
  EXPECT_EQ(1u, SpaceBadge(std::u16string(1, 0xD83D) + u"x").size());
}

// Goes through the real library file instead of AddSpace, so that names which the file may hold
// but a caller might not pass are covered. It runs outside the fixture and therefore sets up its
// own task environment, folder and fake windows.
TEST(ShellMainMenuLibraryFileTest, SpacesWithEmptyNamesFromTheLibraryFile) {
  // Names come from library.json as they stand; an empty one shows "·".
  base::test::TaskEnvironment task_environment;
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  ASSERT_TRUE(base::CreateDirectory(temp_dir.GetPath().Append("Halvex")));
  ASSERT_TRUE(base::WriteFile(
      temp_dir.GetPath().Append("Halvex").Append("library.json"),
      R"({"schema_version": 2, "active_space": "sp_a", "spaces": [
          {"id": "sp_a", "name": "", "profile": "Default", "nodes": []},
          {"id": "sp_b", "name": "\u0007Bell\nLine", "profile": "Default",
           "nodes": []}]})"));
  std::unique_ptr<LibraryModel> library =
      LibraryModel::CreateForTesting(temp_dir.GetPath());
  // Lets the tasks posted by the load finish before the spaces are read.
  task_environment.RunUntilIdle();
  ASSERT_EQ(2u, library->spaces().size());
  FakeShellMenuWindows windows;
  // The fakes get a raw pointer and the unique_ptr stays the owner. The library is declared before
  // the fakes, so it is destroyed after them.
  windows.set_library(library.get());
  ShellMainMenu menu;
  std::vector<ShellMenuEntry> dock = menu.MenuItems("dock");
  // Two window commands, a separator and two spaces make five rows, so the space badges are in
  // rows 3 and 4.
  ASSERT_EQ(5u, dock.size());
  EXPECT_EQ(u"·", dock[3].icon);
  EXPECT_EQ(u"\u0007", dock[4].icon);
  std::vector<ShellMenuEntry> favorites = menu.MenuItems("favorites");
  // No window is focused, so both spaces are listed under the last row, "Other Spaces", with the
  // same badges as in the Dock.
  EXPECT_EQ(u"·", favorites.back().children[0].icon);
  EXPECT_THAT(DescribeEntries(favorites.back().children[0].children),
              ElementsAre("No Favorites id=favorite.open off"));
  windows.set_library(nullptr);
}

// Builds one top-level folder with two entries and one that is empty. An empty parent id means the
// top level, and the index -1 adds at the end, which gives the order the checks expect.
TEST_F(ShellMainMenuTest, FavoritesEntriesFromTheTree) {
  std::string space_id = AddSpace(u"Work");
  std::string folder = library_->AddFolder(space_id, u"Docs", "", -1);
  std::string a =
      library_->AddEntry(space_id, u"A", GURL("https://a.test/"), folder, -1);
  // An entry without a title is listed by its address, and the chrome scheme is shown as halvex.
  library_->AddEntry(space_id, u"", GURL("chrome://settings/"), folder, -1);
  std::string empty = library_->AddFolder(space_id, u"Empty", "", -1);
  // Taken after the last addition, so no later change to the tree can leave the pointer stale.
  const LibrarySpace* space = library_->FindSpace(space_id);
  ASSERT_TRUE(space);

  // The flag governs the entry rows and the row that opens the whole folder. Titles, arguments and
  // structure must be the same in both passes.
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    std::vector<ShellMenuEntry> entries =
        BuildFavoriteMenuEntries(space->nodes, *space, enabled);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(u"Docs", entries[0].title);
    EXPECT_TRUE(entries[0].id.empty());
    // The argument is the space id and the node id with a line break between them. DescribeEntries
    // prints that break as "|", which is why the texts below differ from this raw value.
    EXPECT_EQ(space_id + "\n" + folder, entries[0].argument);
    const std::string off = enabled ? "" : " off";
    EXPECT_THAT(
        DescribeEntries(entries[0].children),
        ElementsAre("A id=favorite.open arg=" + space_id + "|" + a + off,
                    testing::StartsWith("halvex://settings/ id=favorite.open"),
                    "-",
                    "Open All id=favorite.open_all arg=" + space_id + "|" +
                        folder + off));
    // An empty folder gets a single placeholder that is off even when enabled is true, and no row
    // for opening everything. The placeholder has no argument, because there is nothing to open.
    EXPECT_THAT(DescribeEntries(entries[1].children),
                ElementsAre("Empty Folder id=favorite.open_all off"));
    EXPECT_EQ(space_id + "\n" + empty, entries[1].argument);
  }
  UseUiLocale("zh-CN");
  std::vector<ShellMenuEntry> entries =
      BuildFavoriteMenuEntries(space->nodes, *space, true);
  EXPECT_EQ(u"全部打开", entries[0].children.back().title);
  EXPECT_EQ(u"空文件夹", entries[1].children[0].title);
  // An empty tree gives no rows at all, so the "No Favorites" placeholder seen in the Favorites
  // menu is not made by this function.
  EXPECT_THAT(BuildFavoriteMenuEntries({}, *space, true), IsEmpty());
}

// Nests 95 folders with one entry in the innermost, to show that the builder reaches the bottom
// and closes every level properly.
TEST_F(ShellMainMenuTest, FavoritesNestedToTheLibrarysDepth) {
  std::string space_id = AddSpace(u"Deep");
  std::string parent;
  constexpr int kDepth = 95;
  for (int i = 0; i < kDepth; ++i) {
    parent = library_->AddFolder(space_id, u"F", parent, -1);
    // An empty id means that no folder was made. Passing it on as the parent would start again at
    // the top level and quietly flatten the tree.
    ASSERT_FALSE(parent.empty()) << i;
  }
  library_->AddEntry(space_id, u"Leaf", GURL("https://leaf.test/"), parent, -1);
  const LibrarySpace* space = library_->FindSpace(space_id);
  std::vector<ShellMenuEntry> entries =
      BuildFavoriteMenuEntries(space->nodes, *space, true);
  // Moves down through pointers into the one built tree, so no level is copied.
  const std::vector<ShellMenuEntry>* level = &entries;
  for (int i = 0; i < kDepth; ++i) {
    // The top level holds the folder; every level below also ends with its
    // separator and "Open All".
    ASSERT_EQ(i == 0 ? 1u : 3u, level->size());
    const ShellMenuEntry& folder = (*level)[0];
    EXPECT_TRUE(folder.id.empty());
    // Each folder holds three rows: the next folder, or the leaf in the innermost one, then the
    // separator and "Open All".
    ASSERT_EQ(3u, folder.children.size()) << i;
    EXPECT_EQ("favorite.open_all", folder.children[2].id);
    level = &folder.children;
  }
  EXPECT_EQ(u"Leaf", (*level)[0].title);
}

// Covers three situations in turn: no window, a window in one of the spaces, and that window in
// its private space. The third library space has no favorites, so its submenu shows the
// placeholder.
TEST_F(ShellMainMenuTest, FavoritesMenuListsCurrentAndOtherSpaces) {
  std::string work = AddSpace(u"Work");
  std::string home = AddSpace(u"Home", "Default", "red");
  AddSpace(u"Empty");
  library_->AddEntry(work, u"W1", GURL("https://w1.test/"), "", -1);
  library_->AddEntry(home, u"H1", GURL("https://h1.test/"), "", -1);

  // Without a window every space is under "Other Spaces".
  std::vector<ShellMenuEntry> favorites = Items("favorites");
  EXPECT_THAT(DescribeEntries(favorites),
              ElementsAre("Add This Page to Favorites cmd=35000 key=⌘D",
                          "New Folder id=favorites.new_folder off",
                          "Add All Tabs to a New Folder "
                          "id=favorites.all_to_folder off",
                          "-", "Show Favorites id=open.favorites key=⌥⌘B off",
                          "-", "Other Spaces [3]"));
  EXPECT_THAT(
      DescribeEntries(favorites.back().children),
      ElementsAre("Work badge=W [1]", "Home badge=H [1]", "Empty badge=E [1]"));
  // A space's color goes with its submenu row, so it shows in the Favorites menu as well as in the
  // Spaces menu.
  EXPECT_EQ("red", favorites.back().children[1].color);
  EXPECT_THAT(DescribeEntries(favorites.back().children[2].children),
              ElementsAre("No Favorites id=favorite.open off"));
  // The favorites are still listed without a window but are disabled, since there is no window to
  // open them in.
  EXPECT_FALSE(favorites.back().children[0].children[0].enabled);

  FakeShellMenuWindow* window = AddFocusedWindow();
  // The active space's favorites move up into the menu itself, so "Other Spaces" falls from three
  // to two.
  window->active_space_id = work;
  window->command_state.has_page = true;
  window->command_state.has_address = true;
  // For a page that is already a favorite, the first row changes from a platform command with a
  // key to the page.unfavorite action without one.
  window->command_state.favorited = true;
  favorites = Items("favorites");
  EXPECT_THAT(DescribeEntries(favorites),
              ElementsAre("Remove from Favorites id=page.unfavorite",
                          "New Folder id=favorites.new_folder",
                          "Add All Tabs to a New Folder "
                          "id=favorites.all_to_folder",
                          "-", "Show Favorites id=open.favorites key=⌥⌘B", "-",
                          "W1 id=favorite.open arg=" + work + "|" +
                              library_->FindSpace(work)->nodes[0].id,
                          "-", "Other Spaces [2]"));

  // The private space has no favorites; the others stay listed.
  UseUiLocale("zh-CN");
  window->command_state.private_space = true;
  favorites = Items("favorites");
  // Only the titles are compared, as the two-state first row keeps its earlier form. The active
  // space's own favorite has given way to a placeholder in row 6, while "Other Spaces" remains.
  EXPECT_THAT(
      Titles(favorites),
      ElementsAre("取消收藏", "新建文件夹", "全部收藏到新文件夹", "-",
                  "打开收藏页", "-", "隐私空间没有收藏", "-", "其他空间"));
  EXPECT_FALSE(favorites[1].enabled);
  EXPECT_FALSE(favorites[6].enabled);
  EXPECT_EQ("favorite.open", favorites[6].id);
}

// With no spaces there is no separator either, so the list does not end in an empty group. The
// commands are listed without keys, unlike in the File menu.
TEST_F(ShellMainMenuTest, DockMenu) {
  EXPECT_THAT(
      DescribeEntries(Items("dock")),
      ElementsAre("New Window cmd=34000", "New Private Window cmd=34001"));
  for (int i = 1; i <= 15; ++i) {
    AddSpace(u"Space " + base::NumberToString16(i), "Default", "blue");
  }
  std::vector<ShellMenuEntry> dock = Items("dock");
  // At most nine spaces are listed: 2 commands + 1 separator + 9 spaces = 12, even though the
  // library holds 15.
  ASSERT_EQ(12u, dock.size());
  EXPECT_EQ(ShellMenuEntry::kSeparator, dock[2].kind);
  for (size_t i = 0; i < 9; ++i) {
    const ShellMenuEntry& entry = dock[3 + i];
    // Dock rows have their own id, different from space.open, because they must work without a
    // focused window. That is also why they are enabled here, where no window exists.
    EXPECT_EQ("dock.space", entry.id);
    EXPECT_EQ(library_->spaces()[i].id, entry.argument);
    EXPECT_EQ(u"S", entry.icon);
    EXPECT_EQ("blue", entry.color);
    EXPECT_TRUE(entry.enabled);
    EXPECT_EQ(ui::VKEY_UNKNOWN, entry.accelerator.key_code());
  }
  // Turning the preference off removes the spaces together with their separator and leaves just
  // the two window commands.
  local_state_.SetUserPref(prefs::kDockSpaces, base::Value(false));
  UseUiLocale("zh-CN");
  EXPECT_THAT(DescribeEntries(Items("dock")),
              ElementsAre("新窗口 cmd=34000", "新隐私窗口 cmd=34001"));
}

// Closed tabs: made directly in the tab restore service.
class ShellMainMenuHistoryTest : public ShellMainMenuTest {
 protected:
  // Adds a closed tab with a chosen age to the profile's restore service and returns its id. All
  // navigations share one title and address. The current index is stored unchecked, so tests can
  // place it outside the list on purpose.
  SessionID AddClosedTab(Profile* profile,
                         const std::u16string& title,
                         const std::string& url,
                         int64_t seconds,
                         int navigations = 1,
                         int current = 0) {
    auto tab = std::make_unique<sessions::tab_restore::Tab>();
    for (int i = 0; i < navigations; ++i) {
      sessions::SerializedNavigationEntry navigation;
      navigation.set_virtual_url(GURL(url));
      navigation.set_title(title);
      tab->navigations.push_back(navigation);
    }
    tab->current_navigation_index = current;
    tab->timestamp = base::Time::UnixEpoch() + base::Seconds(seconds);
    // Read before the move below, after which the pointer is empty.
    SessionID id = tab->id;
    TabRestoreServiceFactory::GetForProfile(profile)->AddEntryForTesting(
        std::move(tab));
    return id;
  }
};

// The window shows browsers of two profiles, one of their off-the-record profiles, and the same
// browser a second time. Closed tabs must be merged over the two profiles without listing any of
// them twice.
TEST_F(ShellMainMenuHistoryTest, TenNewestClosedTabsOfTheWindowsProfiles) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  Browser* other = CreateBrowser("Profile 1");
  Browser* incognito = Browser::Create(Browser::CreateParams(
      GetProfile("Default")->GetPrimaryOTRProfile(true), true));
  window->browsers.push_back(other);
  window->browsers.push_back(incognito);
  window->browsers.push_back(window->active_browser);  // visited once
  Profile* a = GetProfile("Default");
  Profile* b = GetProfile("Profile 1");
  std::vector<SessionID> ids;
  // Even numbers go to the default profile and odd ones to the other, with times from 100 to 111.
  // Newest first and limited to ten, the list runs from T11 down to T2 and drops T1 and T0, so
  // both profiles must be sorted together.
  for (int i = 0; i < 12; ++i) {
    ids.push_back(AddClosedTab(i % 2 ? b : a, u"T" + base::NumberToString16(i),
                               "https://t.test/", 100 + i));
  }
  // Not listed: a window, a tab without navigations.
  auto closed_window = std::make_unique<sessions::tab_restore::Window>();
  // The window at 999 and the tab without navigations at 998 are newer than every listed tab. If
  // either one counted, it would take the first place and push T2 out.
  closed_window->timestamp = base::Time::UnixEpoch() + base::Seconds(999);
  TabRestoreServiceFactory::GetForProfile(a)->AddEntryForTesting(
      std::move(closed_window));
  AddClosedTab(a, u"none", "https://n.test/", 998, /*navigations=*/0);

  std::vector<ShellMenuEntry> history = Items("history");
  std::vector<std::string> titles = Titles(history);
  EXPECT_THAT(titles,
              ElementsAre("Back", "Forward", "-", "Reopen Closed Tab", "T11",
                          "T10", "T9", "T8", "T7", "T6", "T5", "T4", "T3", "T2",
                          "-", "Show All History", "Delete Recent History…"));
  // Rows 0 to 3 are back, forward, a separator and the reopen command, so the closed tabs begin at
  // row 4.
  EXPECT_EQ("closed.reopen", history[4].id);
  // The argument holds the profile's folder name and the tab's id, since the rows mix profiles and
  // the id must be looked up in the right restore service. T11 is odd, hence "Profile 1".
  EXPECT_EQ("Profile 1\n" + base::NumberToString(ids[11].id()),
            history[4].argument);
  EXPECT_EQ("Default\n" + base::NumberToString(ids[10].id()),
            history[5].argument);
  // The ten tabs fill rows 4 to 13 and row 14 is a separator, so row 15 is the full history.
  EXPECT_EQ(ui::Accelerator(ui::VKEY_Y, kCmd), history[15].accelerator);

  // None in the private space, none without a window.
  window->command_state.private_space = true;
  // Seven rows are the fixed part of the menu: four above the closed tabs and three below.
  EXPECT_EQ(7u, Items("history").size());
  // Reset first, so that the next check can fail for no reason but the window's lost focus.
  window->command_state.private_space = false;
  window->widget_active = false;
  EXPECT_EQ(7u, Items("history").size());
}

TEST_F(ShellMainMenuHistoryTest, HistoryMenuRowsInBothLanguages) {
  // The closed tab exists from the start but is listed only after a window is focused, because the
  // menu reads the profiles of the focused window's browsers.
  AddClosedTab(GetProfile("Default"), u"Closed", "https://c.test/", 1);
  EXPECT_THAT(DescribeEntries(Items("history")),
              ElementsAre("Back cmd=33000 key=⌘[", "Forward cmd=33001 key=⌘]",
                          "-", "Reopen Closed Tab cmd=34028 key=⇧⌘T", "-",
                          "Show All History id=open.footprints key=⌘Y off",
                          "Delete Recent History… cmd=40013 key=⇧⌘⌫"));
  UseUiLocale("zh-CN");
  AddFocusedWindow();
  EXPECT_THAT(Titles(Items("history")),
              ElementsAre("后退", "前进", "-", "重新打开关闭的标签页", "Closed",
                          "-", "显示全部浏览历史", "删除最近的记录…"));
}

// Each tab gets a later time than the one before, so the rows come out in reverse order of these
// calls.
TEST_F(ShellMainMenuHistoryTest, ClosedTabTitlesAndOddNavigationIndexes) {
  AddFocusedWindow();
  Profile* a = GetProfile("Default");
  AddClosedTab(a, u"", "chrome://history/", 1);
  // Index 7 with two navigations, and -5 in the next call, lie outside the list. Such tabs must
  // still be listed with a title and must not cause a read out of bounds.
  AddClosedTab(a, u"past end", "https://p.test/", 2, 2, 7);
  AddClosedTab(a, u"before start", "https://b.test/", 3, 2, -5);
  AddClosedTab(a, std::u16string(100000, u'x'), "https://l.test/", 4);
  std::vector<ShellMenuEntry> history = Items("history");
  ASSERT_EQ(11u, history.size());
  // The long title is passed on whole: the builder does not shorten it.
  EXPECT_EQ(100000u, history[4].title.size());
  EXPECT_EQ(u"before start", history[5].title);
  EXPECT_EQ(u"past end", history[6].title);
  EXPECT_EQ(u"halvex://history/", history[7].title);
}

// ---------------------------------------------------------------------------
// Running entries.

ShellMenuEntry Entry(const std::string& id,
                     const std::string& argument = std::string(),
                     int command_id = 0,
                     bool enabled = true) {
  // Makes an entry by hand, without building a menu, so that RunEntry can be tested with any mix
  // of id, argument, command and state. The fixed title reappears as row.title=Title in the
  // recorded calls for favorites.
  ShellMenuEntry entry;
  entry.title = u"Title";
  entry.id = id;
  entry.argument = argument;
  entry.command_id = command_id;
  entry.enabled = enabled;
  return entry;
}

// Shows how RunEntry picks its target. A disabled entry or a sys: id runs nothing, even with a
// command set. Otherwise a nonzero command wins over the id: page.mute with the reload command
// reloads. Ids with a handler of their own make the window call listed beside them, and the rest
// are passed to RunShellCommand.
TEST_F(ShellMainMenuTest, RunEntryDispatchTable) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  window->active_space_id = "sp_a";
  // The tab that page actions apply to. It comes back as tab=42 in the calls for the rows that act
  // on a page.
  window->command_target_tab_id = 42;
  // The ids this window runs as shortcuts. The space.next entry therefore goes to RunShortcut,
  // while an id such as translate.revert, which is not in the set, reaches the fallback.
  window->shortcut_ids = {"space.next", "cycle.all"};
  struct Case {
    // Favorites carry a space and a node. With sp_a, the active space, the command runs at once;
    // with sp_b, the window is switched first. The space.edit and space.delete entries have no
    // argument and take the window's active space.
    ShellMenuEntry entry;
    std::vector<std::string> calls;
  } cases[] = {
      {Entry("", "", IDC_NEW_TAB),
       {"Window#1.RunPlatformCommand(34014, active)"}},
      {Entry("page.mute", "", IDC_RELOAD),
       {"Window#1.RunPlatformCommand(33002, active)"}},
      {Entry("sys:quit"), {}},
      {Entry("sys:preferences", "", IDC_OPTIONS), {}},
      {Entry("page.mute", "", 0, /*enabled=*/false), {}},
      {Entry("", "", IDC_NEW_TAB, /*enabled=*/false), {}},
      {Entry("tab.show", "17"), {"Window#1.GoToTab(17)"}},
      {Entry("tab.show", "0"), {"Window#1.GoToTab(0)"}},
      {Entry("space.open", "sp_b"), {"Window#1.SwitchToSpace(sp_b)"}},
      {Entry("spaces.manage"),
       {"Window#1.OpenInternalPage(settings, /spaces)"}},
      {Entry("shortcuts.show"),
       {"Window#1.OpenInternalPage(settings, /shortcuts)"}},
      {Entry("welcome.show"), {"Window#1.ShowWelcome()"}},
      {Entry("open.settings"), {"Window#1.OpenInternalPage(settings, /)"}},
      {Entry("open.footprints"), {"Window#1.OpenInternalPage(footprints, /)"}},
      {Entry("open.chrome-urls"),
       {"Window#1.OpenInternalPage(chrome-urls, /)"}},
      {Entry("favorite.open", "sp_a\nen_1"),
       {"Window#1.RunMenuCommand(kind=0 row.kind=0 row.title=Title "
        "row.entry=en_1 id=, row.open, )"}},
      {Entry("favorite.open_all", "sp_b\nfd_1"),
       {"Window#1.SwitchToSpace(sp_b)",
        "Window#1.RunMenuCommand(kind=0 row.kind=2 row.title=Title "
        "row.entry=fd_1 id=, folder.open_all, )"}},
      {Entry("space.edit"),
       {"Window#1.RunMenuCommand(kind=5 row.kind=1 row.title= row.entry= "
        "id=sp_a, space.edit, )"}},
      {Entry("space.delete"),
       {"Window#1.RunMenuCommand(kind=5 row.kind=1 row.title= row.entry= "
        "id=sp_a, space.delete, )"}},
      {Entry("favorites.all_to_folder"), {"Window#1.BoxPagesToFolder()"}},
      {Entry("favorites.new_folder"),
       {"Window#1.RunMenuCommand(kind=4 row.kind=1 row.title= row.entry= id=, "
        "folder.new, )"}},
      {Entry("split.swap"),
       {"Window#1.ApplyRowAction(row.kind=1 row.tab=42, 2)"}},
      {Entry("devices.toggle"), {"Window#1.ToggleDeviceLayer()"}},
      {Entry("private.clear"), {"Window#1.ConfirmClearPrivateBrowsing()"}},
      {Entry("space.next"), {"Window#1.RunShortcut(space.next)"}},
      {Entry("page.move_to_space", "sp_c"),
       {"Window#1.RunShellCommand(kind=4 command=page.move_to_space "
        "argument=sp_c tab=42)"}},
      {Entry("translate.revert"),
       {"Window#1.RunShellCommand(kind=4 command=translate.revert argument= "
        "tab=42)"}},
      // Without an active page an edit id goes on to the fallback.
      {Entry("edit.copy"),
       {"Window#1.RunShellCommand(kind=4 command=edit.copy argument= "
        "tab=42)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DescribeEntry(c.entry));
    windows_.ClearCalls();
    // Put back for every case, because some entries ask for a switch to sp_b, and the favorites
    // cases depend on which space is active at the start.
    window->active_space_id = "sp_a";
    menu_.RunEntry(c.entry);
    EXPECT_THAT(windows_.calls(), ElementsAreArray(c.calls));
  }
}

// Arguments are text and are checked before use. One check at the end covers both loops, so a
// single recorded call from any of the inputs fails the test.
TEST_F(ShellMainMenuTest, MalformedArgumentsDoNothing) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  window->active_space_id = "sp_a";
  // Covers empty text, letters, signs, spaces, a leading zero, a hexadecimal form and values past
  // the int range. The last one brings in an extra line break, which gives closed.reopen three
  // parts instead of two.
  const char* numbers[] = {
      "",     "x",   "12x", "-1",         "+1",
      " 1",   "1 ",  "01",  "2147483648", "99999999999999999999",
      "0x10", "1\n2"};
  for (const char* number : numbers) {
    SCOPED_TRACE(number);
    menu_.RunEntry(Entry("tab.show", number));
    menu_.RunEntry(Entry("closed.reopen", std::string("Default\n") + number));
  }
  // A favorite needs exactly two parts, neither of them empty. "sp_b\nen_1\n" fails because its
  // final line break opens a third, empty part. It must fail before the switch to sp_b, or that
  // call would be recorded.
  for (const char* argument :
       {"", "sp_a", "sp_a\nen_1\nextra", "\n\n", "sp_b\nen_1\n"}) {
    SCOPED_TRACE(argument);
    menu_.RunEntry(Entry("favorite.open", argument));
    menu_.RunEntry(Entry("favorite.open_all", argument));
    menu_.RunEntry(Entry("closed.reopen", argument));
  }
  EXPECT_THAT(windows_.calls(), IsEmpty());

  // The largest int still parses.
  menu_.RunEntry(Entry("tab.show", "2147483647"));
  EXPECT_THAT(windows_.calls(), ElementsAre("Window#1.GoToTab(2147483647)"));
}

// Accepts plain decimal digits from 0 to 2147483647, without sign, space or leading zero, so that
// each number has one spelling. 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32
// bits, so overflow has to be rejected and not wrapped.
TEST_F(ShellMainMenuTest, ParseMenuNumber) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},
      {"7", true, 7},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"4294967297", false, 0},
      {"-1", false, 0},
      {"+1", false, 0},
      {"007", false, 0},
      {" 7", false, 0},
      {"7 ", false, 0},
      {"", false, 0},
      {"1e3", false, 0},
      {"12345678901", false, 0},
  };
  for (const Case& c : cases) {
    // A value that no accepted text can produce. It must still be there after a failure, which
    // shows that the output is written on success alone.
    int value = -99;
    EXPECT_EQ(c.ok, ParseMenuNumber(c.text, &value)) << c.text;
    EXPECT_EQ(c.ok ? c.value : -99, value) << c.text;
  }
}

// RunEntry looks for the window again when an entry is chosen. An entry that was enabled when the
// menu was built can therefore arrive after its window has gone.
TEST_F(ShellMainMenuTest, NothingRunsWithoutAFocusedMainWindow) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  std::vector<ShellMenuEntry> tabs = Items("tabs");
  // The window closes between building the menu and choosing from it.
  windows_.CloseWindow(window);
  for (const ShellMenuEntry& entry : tabs) {
    menu_.RunEntry(entry);
  }
  // Sent by hand, since the Tabs rows above do not include an entry that opens an internal page.
  menu_.RunEntry(Entry("open.settings"));
  EXPECT_THAT(windows_.calls(), IsEmpty());

  FakeShellMenuWindow* popup = windows_.AddWindow(/*popup=*/true);
  popup->widget_active = true;
  // The popup is active and has a browser, so these entries fail to run only because it is a
  // popup. The second entry shows that the rule covers platform commands too.
  popup->active_browser = CreateBrowser();
  menu_.RunEntry(Entry("open.settings"));
  menu_.RunEntry(Entry("", "", IDC_NEW_TAB));
  EXPECT_THAT(windows_.calls(), IsEmpty());
}

TEST_F(ShellMainMenuTest, EditCommandsGoToTheActivePage) {
  // With an active page, the part of the id after "edit." becomes a command on the page and no
  // window call is recorded. Without one, the same ids go to RunShellCommand, as the dispatch
  // table shows.
  FakeShellMenuWindow* window = AddFocusedWindow();
  content::WebContents* page = chrome::AddTabAt(
      window->active_browser, GURL("https://a.test/"), -1, true);
  // The fake does not follow the tab strip here, so the active page is set by hand.
  window->active_contents = page;
  // The last id has the right prefix but no matching command. It must reach neither the page nor
  // the window.
  for (const char* id : {"edit.undo", "edit.redo", "edit.cut", "edit.copy",
                         "edit.paste", "edit.select_all", "edit.unknown"}) {
    menu_.RunEntry(Entry(id));
  }
  EXPECT_THAT(
      static_cast<content::WebContentsImpl*>(page)->edit_commands(),
      ElementsAre("undo", "redo", "cut", "copy", "paste", "select_all"));
  EXPECT_THAT(windows_.calls(), IsEmpty());

  // The whole-menu Edit entries are enabled only with an active page.
  for (const ShellMenuEntry& entry : BuildEditMenuEntries()) {
    // Leaves out separators and the find rows, which are platform commands and get their state in
    // another way.
    if (entry.kind == ShellMenuEntry::kItem && entry.command_id == 0) {
      EXPECT_TRUE(entry.enabled) << entry.id;
    }
  }
  // Without an active page the edit rows turn off, though the window itself is still focused.
  window->active_contents = nullptr;
  for (const ShellMenuEntry& entry : BuildEditMenuEntries()) {
    if (entry.kind == ShellMenuEntry::kItem && entry.command_id == 0) {
      EXPECT_FALSE(entry.enabled) << entry.id;
    }
  }
}

TEST_F(ShellMainMenuHistoryTest, ReopenClosedTabIntoTheProfilesBrowser) {
  // Reopening takes three steps: find the profile among the window's browsers, switch to a space
  // of that profile, and restore the tab into the browser that is then active. The cases below
  // break one step at a time before the full path runs.
  FakeShellMenuWindow* window = AddFocusedWindow();
  Browser* first = window->active_browser;
  Browser* second = CreateBrowser("Profile 1");
  window->browsers.push_back(second);
  std::string space_b = AddSpace(u"B", "Profile 1");
  // Tells the fake which browser becomes active when the window switches to this space.
  window->space_browsers[space_b] = second;
  SessionID id = AddClosedTab(GetProfile("Profile 1"), u"Closed",
                              "https://closed.test/", 5);
  sessions::TabRestoreService* service =
      TabRestoreServiceFactory::GetForProfile(GetProfile("Profile 1"));

  // A profile that is not among the window's browsers: nothing.
  menu_.RunEntry(
      Entry("closed.reopen", "Profile 7\n" + base::NumberToString(id.id())));
  // The space switch does not make the browser active: nothing.
  window->space_browsers.clear();
  menu_.RunEntry(
      Entry("closed.reopen", "Profile 1\n" + base::NumberToString(id.id())));
  // The closed tab is still in the service, so the failed attempt has not used it up. The one
  // recorded call belongs to the second case, which means that the unknown profile was turned away
  // before any switch.
  EXPECT_EQ(1u, service->entries().size());
  EXPECT_EQ(0, second->tab_strip_model()->count());
  EXPECT_THAT(windows_.calls(),
              ElementsAre("Window#1.SwitchToSpace(" + space_b + ")"));

  // The space switch makes it active: the tab reopens there.
  windows_.ClearCalls();
  window->active_browser = first;
  window->space_browsers[space_b] = second;
  // Id 0 asks for the invalid id: nothing is restored.
  menu_.RunEntry(Entry("closed.reopen", "Profile 1\n0"));
  EXPECT_EQ(1u, service->entries().size());
  // The run with id 0 switched the space as well, so the first browser is made active again. The
  // last run then has to get through the switch by itself.
  window->active_browser = first;
  menu_.RunEntry(
      Entry("closed.reopen", "Profile 1\n" + base::NumberToString(id.id())));
  // Restoring takes the entry out of the service, and the tab appears in the browser of its own
  // profile and not in the one that was active at first.
  EXPECT_TRUE(service->entries().empty());
  ASSERT_EQ(1, second->tab_strip_model()->count());
  EXPECT_EQ(GURL("https://closed.test/"),
            second->tab_strip_model()->GetWebContentsAt(0)->GetVisibleURL());
}

// A history row holds a folder name and a number instead of pointers. It can therefore outlive the
// profile, and choosing it must end quietly when the lookup fails.
TEST_F(ShellMainMenuHistoryTest, DestroyedProfileBetweenBuildAndChoice) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  Browser* second = CreateBrowser("Profile 1");
  window->browsers.push_back(second);
  AddClosedTab(GetProfile("Profile 1"), u"Closed", "https://c.test/", 5);
  std::vector<ShellMenuEntry> history = Items("history");
  ASSERT_EQ("closed.reopen", history[4].id);
  // The browser of that profile goes, and the profile with it.
  window->browsers.pop_back();
  // The browser was taken off the fake window's list first, so the list keeps no pointer to a
  // closed browser. The loop below then runs the tasks that closing has posted.
  second->window()->Close();
  task_environment_.RunUntilIdle();
  menu_.RunEntry(history[4]);
  EXPECT_THAT(windows_.calls(), IsEmpty());
}

// ---------------------------------------------------------------------------
// The Dock's space opener.

TEST_F(ShellMainMenuTest, OpenDockSpaceBringsTheWindowShowingIt) {
  // The second window already shows the wanted space, so bringing it to the front is enough. No
  // switch may be recorded, and the focused first window is left alone.
  std::string a = AddSpace(u"A");
  std::string b = AddSpace(u"B");
  FakeShellMenuWindow* first = AddFocusedWindow();
  first->active_space_id = a;
  FakeShellMenuWindow* second = AddFocusedWindow();
  second->widget_active = false;
  second->active_space_id = b;
  menu_.RunEntry(Entry("dock.space", b));
  EXPECT_THAT(windows_.calls(), ElementsAre("Window#2.Activate()"));

  // An unknown space does nothing; no window is needed for the Dock.
  windows_.ClearCalls();
  // With no active window left, the unknown space is the one reason for nothing to happen.
  first->widget_active = false;
  menu_.RunEntry(Entry("dock.space", "sp_gone"));
  EXPECT_THAT(windows_.calls(), IsEmpty());
}

TEST_F(ShellMainMenuTest, OpenDockSpaceSwitchesTheLatestNonPrivateWindow) {
  // No window shows space C, so one has to be chosen and switched. The private window has the
  // latest activation, at 9 seconds, but is passed over, as is the popup. The first two windows
  // tie at 2 seconds, and the later one, Window#2, is taken.
  std::string a = AddSpace(u"A");
  std::string c = AddSpace(u"C");
  FakeShellMenuWindow* first = AddFocusedWindow();
  FakeShellMenuWindow* second = AddFocusedWindow();
  FakeShellMenuWindow* private_window = AddFocusedWindow();
  FakeShellMenuWindow* popup = windows_.AddWindow(/*popup=*/true);
  popup->browsers = {first->active_browser};
  first->active_space_id = second->active_space_id = a;
  const base::TimeTicks now = base::TimeTicks::Now();
  first->last_activation = now + base::Seconds(2);
  second->last_activation = now + base::Seconds(2);
  private_window->last_activation = now + base::Seconds(9);
  private_window->private_mode = true;
  // Equal times: the later one in registry order.
  menu_.RunEntry(Entry("dock.space", c));
  // The window is activated before it is switched, and the order of the two calls is part of the
  // check.
  EXPECT_THAT(
      windows_.calls(),
      ElementsAre("Window#2.Activate()", "Window#2.SwitchToSpace(" + c + ")"));
}

TEST_F(ShellMainMenuTest, OpenDockSpaceOpensAWindowForTheProfile) {
  // Covers the case where no window can be reused, since the one open window is private. What
  // happens next depends on whether the profile of the space is loaded, can be loaded or is not
  // named.
  std::string loaded = AddSpace(u"Loaded", "Default");
  std::string later = AddSpace(u"Later", "Profile 2");
  std::string no_profile = AddSpace(u"None", "");
  FakeShellMenuWindow* private_window = AddFocusedWindow();
  private_window->private_mode = true;
  // Loads the profile ahead of time, so the new window is requested during RunEntry itself,
  // without running any tasks.
  GetProfile("Default");

  // Only private windows: a new window, the profile already loaded.
  menu_.RunEntry(Entry("dock.space", loaded));
  EXPECT_THAT(windows_.calls(),
              ElementsAre("OpenNewWindow(Default, " + loaded + ")"));

  // An empty profile folder name: nothing.
  windows_.ClearCalls();
  library_->SetSpaceProfile(no_profile, "");
  menu_.RunEntry(Entry("dock.space", no_profile));
  // Runs pending tasks before the check, so that a load started by mistake would show up as well.
  task_environment_.RunUntilIdle();
  EXPECT_THAT(windows_.calls(), IsEmpty());

  // A profile that loads later: the window opens once it has.
  ProfileManager* manager = browser_process_->profile_manager();
  const base::FilePath path = user_data_dir().Append("Profile 2");
  menu_.RunEntry(Entry("dock.space", later));
  // Loading is asynchronous: straight after the choice there is neither a profile nor a window.
  // Both appear once the posted tasks have run.
  EXPECT_EQ(nullptr, manager->GetProfileByPath(path));
  EXPECT_THAT(windows_.calls(), IsEmpty());
  task_environment_.RunUntilIdle();
  EXPECT_NE(nullptr, manager->GetProfileByPath(path));
  EXPECT_THAT(windows_.calls(),
              ElementsAre("OpenNewWindow(Profile 2, " + later + ")"));
}

// The space is removed while its profile is still loading. The space must be looked up again when
// loading ends, since what was known at the time of the choice may no longer hold.
TEST_F(ShellMainMenuTest, OpenDockSpaceAfterTheSpaceWentWhileLoading) {
  AddSpace(u"Stays");
  std::string later = AddSpace(u"Later", "Profile 3");
  menu_.RunEntry(Entry("dock.space", later));
  library_->RemoveSpace(later);
  task_environment_.RunUntilIdle();
  EXPECT_THAT(windows_.calls(), IsEmpty());

  // The library went too.
  std::string again = AddSpace(u"Again", "Profile 4");
  menu_.RunEntry(Entry("dock.space", again));
  // Set to null with the load still pending, so the code that runs afterwards has to cope with
  // having no library. It is put back below for the last case.
  windows_.set_library(nullptr);
  task_environment_.RunUntilIdle();
  EXPECT_THAT(windows_.calls(), IsEmpty());
  windows_.set_library(library_.get());

  // A profile folder outside the user-data folder never loads.
  std::string outside = AddSpace(u"Outside", "a/b");
  menu_.RunEntry(Entry("dock.space", outside));
  task_environment_.RunUntilIdle();
  EXPECT_THAT(windows_.calls(), IsEmpty());
}

TEST_F(ShellMainMenuTest, OpenDockSpaceWithoutProfileManager) {
  // Without a profile manager no profile can be loaded, so the Dock entry does nothing. Building
  // the menu must still work: the space is in row 7, with no header before it.
  std::string space = AddSpace(u"A", "Profile 5");
  browser_process_->SetProfileManager(nullptr);
  menu_.RunEntry(Entry("dock.space", space));
  task_environment_.RunUntilIdle();
  EXPECT_THAT(windows_.calls(), IsEmpty());
  EXPECT_EQ(u"A", Items("spaces")[7].title);
}

// ---------------------------------------------------------------------------
// The whole menu as one list.

TEST_F(ShellMainMenuTest, AllMenusShape) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  // The commands the window reports as enabled. In the whole list the command rows follow this
  // set, so New Window is off here, although the menu built by itself leaves it enabled.
  window->enabled_commands = {IDC_NEW_TAB, IDC_FULLSCREEN, IDC_FIND};
  std::vector<ShellMenuEntry> all = menu_.AllMenus();
  // The counts follow from the single menus. File has 15 rows and loses the three rows for new
  // tabs and windows with their separator, leaving 11. View has 24 and gains three, making 27.
  // Develop loses the Apple events row, leaving 6. Spaces has 12 fixed rows, and with no spaces
  // two separators would meet, so one goes and 11 remain.
  EXPECT_THAT(
      DescribeEntries(all),
      ElementsAre("New Tab cmd=34014 key=⌘T", "New Window cmd=34000 key=⌘N off",
                  "New Private Window cmd=34001 key=⇧⌘N off", "-", "File [11]",
                  "Edit [11]", "View [27]", "Spaces [11]", "Tabs [13]",
                  "Favorites [5]", "History [7]", "Develop [6]", "Help [8]",
                  "-", "Settings id=open.settings key=⌘,",
                  "Extensions id=open.extensions", "Sites id=open.sites", "-",
                  "Exit cmd=34031 off"));
  // Matches the rows above one by one, with 0 for the separators. No letter is used twice, so each
  // one picks a single row.
  const char16_t mnemonics[] = {u'T', u'N', u'I', 0,    u'F', u'E', u'V',
                                u'P', u'B', u'A', u'Y', u'D', u'H', 0,
                                u'S', u'O', u'W', 0,    u'X'};
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(mnemonics[i], all[i].mnemonic) << i;
  }
  EXPECT_TRUE(SeparatorsAreClean(all));

  const std::vector<ShellMenuEntry>& file = all[4].children;
  // The command is already at the top of the list, so the File submenu must not repeat it.
  EXPECT_EQ(nullptr, FindByCommand(file, IDC_NEW_TAB));
  // Alternate rows are a native menu feature. Here the system print row must become an ordinary
  // row, or it could not be seen.
  EXPECT_FALSE(FindByCommand(file, IDC_BASIC_PRINT)->alternate);

  // The rows that MenuItems("edit") does not give. They are off because this window has no active
  // page, while the find rows follow the set of enabled commands.
  EXPECT_THAT(
      DescribeEntries(all[5].children),
      ElementsAre("Undo id=edit.undo key=⌃Z off",
                  "Redo id=edit.redo key=⌃Y off", "-",
                  "Cut id=edit.cut key=⌃X off", "Copy id=edit.copy key=⌃C off",
                  "Paste id=edit.paste key=⌃V off",
                  "Select All id=edit.select_all key=⌃A off", "-",
                  "Find… cmd=37000 key=⌘F", "Find Next cmd=37001 key=⌘G off",
                  "Find Previous cmd=37002 key=⇧⌘G off"));

  const std::vector<ShellMenuEntry>& view = all[6].children;
  // The native sys:fullscreen row is replaced by a platform command, since sys: ids do not run
  // through RunEntry. The title, sheet title and shortcut carry over.
  const ShellMenuEntry* full_screen = FindByCommand(view, IDC_FULLSCREEN);
  ASSERT_TRUE(full_screen);
  EXPECT_TRUE(full_screen->id.empty());
  EXPECT_TRUE(full_screen->enabled);
  EXPECT_EQ(u"Enter Full Screen", full_screen->title);
  EXPECT_EQ(u"Enter or Exit Full Screen", full_screen->sheet_title);
  EXPECT_EQ(ui::Accelerator(ui::VKEY_F, kCmd | ui::EF_CONTROL_DOWN),
            full_screen->accelerator);
  // There is no Window submenu in this list. Its two rows for moving the focus are added to the
  // end of View, and its task manager row goes into Help.
  EXPECT_THAT(Titles({view.end() - 3, view.end()}),
              ElementsAre("-", "Focus Next Area", "Focus Previous Area"));
  EXPECT_FALSE(FindByCommand(view, IDC_RELOAD_BYPASSING_CACHE)->alternate);
  EXPECT_EQ(nullptr, FindByCommand(all[11].children,
                                   IDC_TOGGLE_JAVASCRIPT_APPLE_EVENTS));

  const std::vector<ShellMenuEntry>& help = all[12].children;
  // The task manager row shows a key here that the native Window menu leaves out.
  EXPECT_THAT(DescribeEntries({help.end() - 4, help.end()}),
              ElementsAre("-", "Task Manager cmd=40288 key=⇧esc off", "-",
                          "About Halvex id=open.version"));
}

TEST_F(ShellMainMenuTest, AllMenusWithoutWindowDisablesEverythingThatNeedsOne) {
  UseUiLocale("zh-CN");
  std::vector<ShellMenuEntry> all = menu_.AllMenus();
  EXPECT_THAT(Titles(all), ElementsAre("新标签页", "新窗口", "新隐私窗口", "-",
                                       "文件", "编辑", "显示", "空间", "标签页",
                                       "收藏", "历史", "开发", "帮助", "-",
                                       "设置", "扩展", "网站", "-", "退出"));
  // Walks every depth with a stack of pointers into the list, which is not changed during the
  // walk. Rules checked here therefore hold for submenus as well as for the top rows.
  std::vector<const ShellMenuEntry*> stack;
  for (const ShellMenuEntry& entry : all) {
    stack.push_back(&entry);
  }
  while (!stack.empty()) {
    const ShellMenuEntry* entry = stack.back();
    stack.pop_back();
    EXPECT_FALSE(entry->id.starts_with("sys:")) << entry->id;
    EXPECT_NE(IDC_TOGGLE_JAVASCRIPT_APPLE_EVENTS, entry->command_id);
    EXPECT_FALSE(entry->alternate);
    // Unlike the single menus, the whole list turns platform commands off when there is no window,
    // so both kinds of row must be disabled.
    if (entry->command_id != 0 || entry->id.starts_with("open.") ||
        entry->id.starts_with("edit.")) {
      EXPECT_FALSE(entry->enabled) << DescribeEntry(*entry);
    }
    for (const ShellMenuEntry& child : entry->children) {
      stack.push_back(&child);
    }
  }
  EXPECT_TRUE(SeparatorsAreClean(all));
}

TEST_F(ShellMainMenuTest, StripAndUpdateAtEveryDepth) {
  auto separator = [] { return MakeSeparatorEntry(); };
  auto item = [](const char* id, int command = 0) {
    ShellMenuEntry entry;
    entry.id = id;
    entry.command_id = command;
    entry.alternate = true;
    entry.enabled = true;
    return entry;
  };
  ShellMenuEntry header;
  header.kind = ShellMenuEntry::kSectionHeader;
  // Brings together the cases that stripping must handle: a separator at the start and at the end,
  // a doubled one, and ones that come together when a sys: row or the Apple events row between
  // them is removed. What should remain is item "a", one separator and the header.
  std::vector<ShellMenuEntry> list = {
      separator(),
      item("sys:hide"),
      separator(),
      item("a", IDC_RELOAD),
      separator(),
      separator(),
      item("", IDC_TOGGLE_JAVASCRIPT_APPLE_EVENTS),
      header,
      separator()};
  // Copied before any children are set, so the nesting ends after three levels. Index 3 is item
  // "a" at each of them.
  std::vector<ShellMenuEntry> nested = list;
  list[3].children = nested;
  list[3].children[3].children = nested;
  StripNativeOnlyEntries(&list);
  // Item "a" was made as an alternate, yet the text has no "alt", so stripping also clears that
  // flag. The "[3]" shows that the children were reduced by the same rules.
  EXPECT_THAT(DescribeEntries(list),
              ElementsAre(" cmd=33002 id=a [3]", "-", "# "));
  EXPECT_THAT(DescribeEntries(list[0].children),
              ElementsAre(" cmd=33002 id=a [3]", "-", "# "));
  EXPECT_TRUE(SeparatorsAreClean(list));

  FakeShellMenuWindow* window = AddFocusedWindow();
  window->enabled_commands = {IDC_RELOAD};
  // Set against the window's enabled command at the third level, so the update has to reach that
  // deep to turn it back on.
  list[0].children[0].children[0].enabled = false;
  UpdateCommandEntryStates(&list, window);
  EXPECT_TRUE(list[0].children[0].children[0].enabled);
  // A null window stands for no focused window and turns the command rows off. The header has no
  // command, so it keeps its state.
  UpdateCommandEntryStates(&list, nullptr);
  EXPECT_FALSE(list[0].enabled);
  EXPECT_FALSE(list[0].children[0].children[0].enabled);
  EXPECT_TRUE(list[2].enabled);
}

TEST_F(ShellMainMenuTest, AllMenusOverManySpacesAndOddNames) {
  FakeShellMenuWindow* window = AddFocusedWindow();
  // The library only grows, so the counts have to be in ascending order.
  for (int count : {0, 1, 1000}) {
    SCOPED_TRACE(count);
    while (static_cast<int>(library_->spaces().size()) < count) {
      // Gives every space control characters in its name, and the eighth a very long one, to check
      // that odd names do not upset the list.
      std::u16string name =
          u"S\n\t\x01" + base::NumberToString16(library_->spaces().size());
      if (library_->spaces().size() == 7) {
        name = std::u16string(100000, u'n');
      }
      AddSpace(name);
    }
    window->active_space_id =
        count ? library_->spaces().back().id : std::string();
    std::vector<ShellMenuEntry> all = menu_.AllMenus();
    EXPECT_TRUE(SeparatorsAreClean(all));
    // The Dock has 2 rows without spaces. Otherwise it has 3 more than the number of spaces shown:
    // 4 rows for one space, and 9 + 3 = 12 for a thousand.
    EXPECT_EQ(count ? std::min(count, 9) + 3 : 2,
              static_cast<int>(Items("dock").size()));
  }
}

// ---------------------------------------------------------------------------
// Accelerators.

TEST_F(ShellMainMenuTest, AcceleratorChoice) {
  // Each mapping is a key, its modifiers and a command. The first mapping with a modifier is
  // preferred, and failing that the first one at all. Command 1 therefore takes Shift+F7 over the
  // earlier plain F7, command 2 its first of two, and command 3 plain F9. An unlisted command
  // gives an empty accelerator.
  const std::vector<AcceleratorMapping> mappings = {
      {ui::VKEY_F7, 0, 1},      {ui::VKEY_F7, kShift, 1},
      {ui::VKEY_F8, kShift, 2}, {ui::VKEY_F8, kCmd, 2},
      {ui::VKEY_F9, 0, 3},      {ui::VKEY_F10, 0, 3},
      {ui::VKEY_A, kCmd, 4},
  };
  EXPECT_EQ(ui::Accelerator(ui::VKEY_F7, kShift),
            AcceleratorFromMappings(1, mappings));
  EXPECT_EQ(ui::Accelerator(ui::VKEY_F8, kShift),
            AcceleratorFromMappings(2, mappings));
  EXPECT_EQ(ui::Accelerator(ui::VKEY_F9, 0),
            AcceleratorFromMappings(3, mappings));
  EXPECT_EQ(ui::VKEY_UNKNOWN, AcceleratorFromMappings(5, mappings).key_code());

  // The macOS menu's own key equivalent comes first; then the list; none.
  EXPECT_EQ(ui::Accelerator(ui::VKEY_OEM_PERIOD, kCmd),
            AcceleratorForBrowserCommand(IDC_STOP));
  EXPECT_EQ(ui::Accelerator(ui::VKEY_F7, 0),
            AcceleratorForBrowserCommand(IDC_CARET_BROWSING_TOGGLE));
  EXPECT_EQ(ui::VKEY_UNKNOWN,
            AcceleratorForBrowserCommand(IDC_TASK_MANAGER).key_code());

  // A given accelerator wins over the command's own.
  EXPECT_EQ(ui::Accelerator(ui::VKEY_Q, kShift),
            MakeCommandMenuEntry(u"x", IDC_RELOAD,
                                 ui::Accelerator(ui::VKEY_Q, kShift))
                .accelerator);
  EXPECT_EQ(ui::Accelerator(ui::VKEY_R, kCmd),
            MakeCommandMenuEntry(u"x", IDC_RELOAD).accelerator);
  // The last argument names the shortcut whose key the row shows. An unknown name leaves the row
  // without a key but still makes the row.
  EXPECT_EQ(
      ShortcutAcceleratorForCommand("downloads"),
      MakeActionMenuEntry(u"x", "downloads", true, "downloads").accelerator);
  EXPECT_EQ(
      ui::VKEY_UNKNOWN,
      MakeActionMenuEntry(u"x", "y", true, "no.such").accelerator.key_code());
  ShellMenuEntry system =
      MakeSystemMenuEntry(u"Quit", "quit", ui::Accelerator(ui::VKEY_Q, kCmd));
  // The maker adds the "sys:" prefix that RunEntry and the native layer go by, so callers pass the
  // bare name.
  EXPECT_EQ("sys:quit", system.id);
  std::vector<ShellMenuEntry> list;
  AppendMenuEntry(&list, system);
  AppendMenuEntry(&list, system);
  // Appending does not look for duplicates; the caller decides what goes into the list.
  EXPECT_EQ(2u, list.size());
}

TEST(AcceleratorShortcutTextTest, BothForms) {
  // The modifiers come out in a fixed order, Control, Alt, Shift and Command, whatever order the
  // flags were combined in. The Mac form uses symbols without separators, and the other form uses
  // names joined by "+". An empty accelerator gives empty text in both.
  struct Case {
    ui::Accelerator accelerator;
    std::u16string mac;
    std::u16string other;
  } cases[] = {
      {ui::Accelerator(ui::VKEY_T, kCmd), u"⌘T", u"Cmd+T"},
      {ui::Accelerator(ui::VKEY_Z, ui::EF_CONTROL_DOWN), u"⌃Z", u"Ctrl+Z"},
      {ui::Accelerator(ui::VKEY_L,
                       kCmd | ui::EF_ALT_DOWN | kShift | ui::EF_CONTROL_DOWN),
       u"⌃⌥⇧⌘L", u"Ctrl+Alt+Shift+Cmd+L"},
      {ui::Accelerator(ui::VKEY_ESCAPE, kShift), u"⇧esc", u"Shift+Esc"},
      {ui::Accelerator(ui::VKEY_OEM_COMMA, kCmd), u"⌘,", u"Cmd+Comma"},
      {ui::Accelerator(ui::VKEY_F6, 0), u"F6", u"F6"},
      {ui::Accelerator(ui::VKEY_BACK, kCmd | kShift), u"⇧⌘⌫",
       u"Shift+Cmd+Backspace"},
      {ui::Accelerator(ui::VKEY_OEM_PLUS, kCmd), u"⌘=", u"Cmd+="},
      {ui::Accelerator(), u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.mac, c.accelerator.GetShortcutText(true));
    EXPECT_EQ(c.other, c.accelerator.GetShortcutText(false));
  }
}

// ---------------------------------------------------------------------------
// The native menu layer.

TEST_F(ShellMainMenuTest, InstalledOnceAndPlayedByTheNativeLayer) {
  // Plays the part of the native application, which asks for menus and reports choices. Before the
  // install it has no source, so both the Dock menu and the menu bar are empty.
  FakeMacApplication app;
  EXPECT_THAT(app.DockAsksForMenu(), IsEmpty());
  EXPECT_THAT(app.MenuBar(), IsEmpty());
  InstallShellMainMenu();
  ASSERT_EQ(GetShellMainMenuSource(), app.installed_source());
  // A second install must leave the first source in place, so that calling it again does no harm.
  InstallShellMainMenu();
  EXPECT_EQ(GetShellMainMenuSource(), app.installed_source());
  EXPECT_EQ(11u, app.MenuBar().size());

  AddSpace(u"Work");
  // The space was added after the install, so the source is asked when the Dock menu opens and
  // does not hand over a stored list.
  EXPECT_EQ(4u, app.DockAsksForMenu().size());
  FakeShellMenuWindow* window = AddFocusedWindow();
  std::vector<ShellMenuEntry> app_menu = app.MenuAboutToOpen("app");
  ASSERT_EQ("open.settings", app_menu[2].id);
  // Each choice below takes a different path. The settings row goes through RunEntry to the
  // window, the sys: row is carried out by the application, and the New Tab row is sent on as a
  // platform command. The disabled copy must leave no trace in any of the three records.
  app.ItemChosen(app_menu[2]);
  app.ItemChosen(app_menu.back());                 // sys:quit
  app.ItemChosen(app.MenuAboutToOpen("file")[0]);  // New Tab
  ShellMenuEntry disabled = app_menu[0];
  disabled.enabled = false;
  app.ItemChosen(disabled);
  app.ItemChosen(app.DockAsksForMenu()[3]);  // the space
  // The native layer receives the name without its "sys:" prefix.
  EXPECT_THAT(app.native_actions(), ElementsAre("quit"));
  EXPECT_THAT(app.dispatched_commands(), ElementsAre(IDC_NEW_TAB));
  // The window does not show the new space yet, so the Dock choice brings it forward and then
  // switches it.
  EXPECT_THAT(
      windows_.calls(),
      ElementsAre("Window#1.OpenInternalPage(settings, /)",
                  "Window#1.Activate()",
                  "Window#1.SwitchToSpace(" + library_->spaces()[0].id + ")"));
  (void)window;
}

}  // namespace
}  // namespace halvex
