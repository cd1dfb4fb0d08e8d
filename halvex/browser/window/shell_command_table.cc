/*
 * Holds the table of shell commands, the predicates that decide when each applies, and the code
 * that turns both into command bar items. The constant table is copied once into a list of specs
 * that lives as long as the process. A build walks that list in table order, asks each spec's
 * predicate about the given state snapshot, and emits one item, or one per space, with titles in
 * the UI language and keywords in both. Items keep pointers into the spec list, so that list must
 * not change after it is built.
 */
#include "halvex/browser/window/shell_command_table.h"

#include <string>
#include <utility>

#include "chrome/app/chrome_command_ids.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

ShellCommandState::ShellCommandState() = default;
ShellCommandState::ShellCommandState(const ShellCommandState&) = default;
ShellCommandState& ShellCommandState::operator=(const ShellCommandState&) =
    default;
ShellCommandState::~ShellCommandState() = default;

ShellCommandItem::ShellCommandItem() = default;
ShellCommandItem::ShellCommandItem(const ShellCommandItem&) = default;
ShellCommandItem& ShellCommandItem::operator=(const ShellCommandItem&) =
    default;
ShellCommandItem::~ShellCommandItem() = default;

// The predicates from here on read only the snapshot they are given, so an item reflects the state
// at build time and does not follow later changes.
bool HasActivePage(const ShellCommandState& s) {
  return s.has_page;
}
bool HasPageWithAddress(const ShellCommandState& s) {
  return s.has_page && s.has_address;
}
// Stricter than its counterpart below: adding needs an address and a page outside the box, while
// removing needs neither. In a private space both are false, so neither row appears there.
bool CanFavoritePage(const ShellCommandState& s) {
  return s.has_page && s.has_address && !s.private_space && !s.favorited &&
         !s.in_box;
}
bool CanUnfavoritePage(const ShellCommandState& s) {
  return s.has_page && s.favorited && !s.private_space;
}
bool CanMovePageToSpace(const ShellCommandState& s) {
  return s.has_page && !s.private_space && !s.in_box;
}
// Excludes full screen as well as pages already in the box. For a box page, this, the move to a
// space, the split and the favorite command are all off, while turning it into a tab becomes
// available.
bool CanMovePageToBox(const ShellCommandState& s) {
  return s.has_page && !s.in_box && !s.full_screen && !s.private_space;
}
bool IsBoxPage(const ShellCommandState& s) {
  return s.has_page && s.in_box;
}
bool CanSplitPage(const ShellCommandState& s) {
  return s.has_page && !s.split_open && !s.full_screen && !s.in_box;
}
bool CanPictureInPicture(const ShellCommandState& s) {
  return s.has_page && s.media && !s.picture_in_picture;
}
// Looks at the window flag alone, without requiring a page, so the exit command stays reachable
// when no page is active. The enter and exit rows test different flags and can both be listed at
// once.
bool IsPictureInPictureOpen(const ShellCommandState& s) {
  return s.pip_window_open;
}
bool CanMutePage(const ShellCommandState& s) {
  return s.has_page && s.media && !s.muted;
}
// Does not ask for media, unlike muting. A page that was muted and then stopped having media can
// therefore still be unmuted.
bool CanUnmutePage(const ShellCommandState& s) {
  return s.has_page && s.muted;
}
// The action string doubles as the availability flag. BuildShellCommandItems later uses it as the
// item's command, so an item that passes this test has a non-empty command.
bool CanTranslatePage(const ShellCommandState& s) {
  return s.has_page && !s.translate_action.empty();
}
bool IsPageSplit(const ShellCommandState& s) {
  return s.split_open;
}
// With the next predicate this forms a pair: exactly one holds while the toolbar is adjustable,
// and neither does otherwise.
bool CanHideToolbar(const ShellCommandState& s) {
  return s.toolbar_adjustable && !s.toolbar_hidden;
}
bool CanShowToolbar(const ShellCommandState& s) {
  return s.toolbar_adjustable && s.toolbar_hidden;
}
// Pin and unpin exclude each other, and in full screen both are false, so no sidebar row is
// offered there.
bool CanUnpinSidebar(const ShellCommandState& s) {
  return !s.full_screen && s.sidebar_pinned;
}
bool CanPinSidebar(const ShellCommandState& s) {
  return !s.full_screen && !s.sidebar_pinned;
}
bool IsNotFullScreen(const ShellCommandState& s) {
  return !s.full_screen;
}
bool IsFullScreen(const ShellCommandState& s) {
  return s.full_screen;
}
bool IsNotPrivateSpace(const ShellCommandState& s) {
  return !s.private_space;
}
bool IsPrivateSpace(const ShellCommandState& s) {
  return s.private_space;
}
bool HasDownloads(const ShellCommandState& s) {
  return s.has_downloads;
}
// Fills the predicate slot of unconditional commands. A null predicate would not do the same,
// because BuildShellCommandItems treats null as unavailable and drops the command.
bool AlwaysAvailable(const ShellCommandState&) {
  return true;
}

// clang-format off
constexpr std::array<ShellCommandTableRow, kShellCommandCount> kShellCommandTable = {{
    {"page.copy_url", u"复制网址", u"Copy Address", u"复制链接|copy link|url", "copy", 0, kShortcutNone, &HasPageWithAddress, nullptr, nullptr, true, false, 0},
    {"page.favorite", u"收藏当前网页", u"Add This Page to Favorites", u"favorite|bookmark", "entry", 0, kShortcutPlatform, &CanFavoritePage, u"收藏到当前空间", u"Add to This Space's Favorites", true, false, IDC_BOOKMARK_THIS_TAB},
    {"page.unfavorite", u"取消收藏当前网页", u"Remove This Page from Favorites", u"unfavorite", "entry", 0, kShortcutNone, &CanUnfavoritePage, u"取消收藏", u"Remove from Favorites", true, false, 0},
    {"page.move_to_space", u"把当前网页移到空间：", u"Move This Page to Space: ", nullptr, "move", 0, kShortcutNone, &CanMovePageToSpace, u"移到空间：", u"Move to Space: ", true, true, 0},
    {"page.to_box", u"把当前网页移到临时浮层", u"Move This Page to the Temporary Box", u"变回浮层|box", "box", 0, kShortcutNone, &CanMovePageToBox, u"移到临时浮层", u"Move to the Temporary Box", true, false, 0},
    {"page.to_tab", u"把浮层里的网页转为标签页", u"Turn the Box's Page into a Tab", u"box", "tab", 0, kShortcutNone, &IsBoxPage, u"转为标签页", u"Turn into a Tab", true, false, 0},
    {"split", u"分屏", u"Split View", u"在右侧分屏打开|split", "split", 0, kShortcutSplit, &CanSplitPage, u"在右侧分屏打开", u"Open a Split on the Right", true, false, 0},
    {"page.pip", u"画中画", u"Picture in Picture", u"小窗|pip|picture in picture", "pip", 0, kShortcutPictureInPicture, &CanPictureInPicture, nullptr, nullptr, true, false, 0},
    {"pip.exit", u"退出画中画", u"Exit Picture in Picture", u"小窗|pip|picture in picture", "pip", 0, kShortcutPictureInPicture, &IsPictureInPictureOpen, nullptr, nullptr, true, false, 0},
    {"page.mute", u"将此网页静音", u"Mute This Page", u"静音|声音|mute|sound", "mute", 0, kShortcutNone, &CanMutePage, u"静音", u"Mute", true, false, 0},
    {"page.unmute", u"取消此网页静音", u"Unmute This Page", u"静音|声音|mute|sound", "unmute", 0, kShortcutNone, &CanUnmutePage, u"取消静音", u"Unmute", true, false, 0},
    {"page.translate", u"翻译本页", u"Translate This Page", u"翻译|translate", "translate", 0, kShortcutNone, &CanTranslatePage, nullptr, nullptr, true, false, 0},
    {"find", u"查找", u"Find", u"在网页中查找|find in page|search", "search", IDC_FIND, kShortcutPlatform, &HasActivePage, nullptr, nullptr, true, false, 0},
    {"reload", u"重新载入", u"Reload", u"刷新|refresh", "reload", IDC_RELOAD, kShortcutPlatform, &HasActivePage, nullptr, nullptr, true, false, 0},
    {"zoom.in", u"放大", u"Zoom In", nullptr, "zoom.in", IDC_ZOOM_PLUS, kShortcutPlatform, &HasActivePage, nullptr, nullptr, false, false, 0},
    {"zoom.out", u"缩小", u"Zoom Out", nullptr, "zoom.out", IDC_ZOOM_MINUS, kShortcutPlatform, &HasActivePage, nullptr, nullptr, false, false, 0},
    {"zoom.reset", u"重置缩放", u"Actual Size", u"实际大小|reset zoom", "zoom.reset", IDC_ZOOM_NORMAL, kShortcutPlatform, &HasActivePage, nullptr, nullptr, false, false, 0},
    {"print", u"打印", u"Print", nullptr, "print", IDC_PRINT, kShortcutPlatform, &HasActivePage, nullptr, nullptr, false, false, 0},
    {"devtools", u"开发者工具", u"Developer Tools", u"devtools|inspect", "developer", IDC_DEV_TOOLS_TOGGLE, kShortcutPlatform, &HasActivePage, nullptr, nullptr, false, false, 0},
    {"view_source", u"查看网页源代码", u"View Page Source", u"源码|source", "source", IDC_VIEW_SOURCE, kShortcutPlatform, &HasPageWithAddress, nullptr, nullptr, false, false, 0},
    {"tab.close", u"关闭当前网页", u"Close This Page", u"关闭标签页|close tab", "close", IDC_CLOSE_TAB, kShortcutPlatform, &HasActivePage, nullptr, nullptr, false, false, 0},
    {"split.close", u"取消分屏", u"Close Split View", u"unsplit", "split", 0, kShortcutNone, &IsPageSplit, nullptr, nullptr, false, false, 0},
    {"bar.hide", u"隐藏顶栏", u"Hide Toolbar", u"toolbar", "toolbar", 0, kShortcutPlatform, &CanHideToolbar, nullptr, nullptr, false, false, IDC_TOGGLE_FULLSCREEN_TOOLBAR},
    {"bar.show", u"显示顶栏", u"Show Toolbar", u"toolbar", "toolbar", 0, kShortcutPlatform, &CanShowToolbar, nullptr, nullptr, false, false, IDC_TOGGLE_FULLSCREEN_TOOLBAR},
    {"sidebar.unpin", u"取消固定侧栏（自动隐藏）", u"Unpin Sidebar (Hide Automatically)", u"隐藏侧栏|侧边栏|sidebar", "sidebar", 0, kShortcutPlatform, &CanUnpinSidebar, nullptr, nullptr, false, false, IDC_SHOW_BOOKMARK_BAR},
    {"sidebar.pin", u"固定侧栏", u"Pin Sidebar", u"显示侧栏|侧边栏|sidebar", "sidebar", 0, kShortcutPlatform, &CanPinSidebar, nullptr, nullptr, false, false, IDC_SHOW_BOOKMARK_BAR},
    {"overview", u"概览", u"Overview", u"所有标签页|tabs", "overview", 0, kShortcutOverview, &IsNotFullScreen, nullptr, nullptr, false, false, 0},
    {"fullscreen", u"全屏", u"Enter Full Screen", u"fullscreen", "fullscreen", IDC_FULLSCREEN, kShortcutPlatform, &IsNotFullScreen, nullptr, nullptr, false, false, 0},
    {"fullscreen.exit", u"退出全屏", u"Exit Full Screen", u"fullscreen", "fullscreen", IDC_FULLSCREEN, kShortcutPlatform, &IsFullScreen, nullptr, nullptr, false, false, 0},
    {"space.new", u"新建空间", u"New Space", nullptr, "space", 0, kShortcutNone, &IsNotPrivateSpace, nullptr, nullptr, false, false, 0},
    {"space.switch", u"切换到空间：", u"Switch to Space: ", nullptr, "space", 0, kShortcutNone, &AlwaysAvailable, nullptr, nullptr, false, true, 0},
    {"private.enter", u"进入隐私空间", u"Enter the Private Space", u"隐私模式|private|incognito", "private", 0, kShortcutNone, &IsNotPrivateSpace, nullptr, nullptr, false, false, 0},
    {"private.leave", u"离开隐私空间", u"Leave the Private Space", u"隐私模式|private|incognito", "private", 0, kShortcutNone, &IsPrivateSpace, nullptr, nullptr, false, false, 0},
    {"downloads", u"显示下载", u"Show Downloads", u"下载列表", "download", 0, kShortcutDownloads, &HasDownloads, nullptr, nullptr, false, false, 0},
    {"open.settings", u"打开设置", u"Open Settings", u"偏好设置|preferences", "settings", 0, kShortcutPlatform, &AlwaysAvailable, nullptr, nullptr, false, false, IDC_OPTIONS},
    {"open.favorites", u"打开收藏页", u"Open Favorites", u"书签|bookmarks", "entry", 0, kShortcutPlatform, &IsNotPrivateSpace, nullptr, nullptr, false, false, IDC_SHOW_BOOKMARK_MANAGER},
    {"open.footprints", u"打开足迹页", u"Open Footprints", u"浏览历史|history", "history", 0, kShortcutPlatform, &AlwaysAvailable, nullptr, nullptr, false, false, IDC_SHOW_HISTORY},
    {"open.sites", u"打开网站页", u"Open Sites", u"网站设置|site settings", "address", 0, kShortcutNone, &AlwaysAvailable, nullptr, nullptr, false, false, 0},
    {"open.extensions", u"打开扩展页", u"Open Extensions", u"插件", "extension", 0, kShortcutNone, &AlwaysAvailable, nullptr, nullptr, false, false, 0},
    {"open.developer", u"打开开发者页", u"Open Developer", nullptr, "developer", 0, kShortcutNone, &AlwaysAvailable, nullptr, nullptr, false, false, 0},
    {"window.new", u"新窗口", u"New Window", u"新建窗口", "window", IDC_NEW_WINDOW, kShortcutPlatform, &AlwaysAvailable, nullptr, nullptr, false, false, 0},
    {"window.private", u"新隐私窗口", u"New Private Window", u"隐私模式|incognito", "private", IDC_NEW_INCOGNITO_WINDOW, kShortcutPlatform, &AlwaysAvailable, nullptr, nullptr, false, false, 0},
    {"tab.restore", u"重新打开关闭的标签页", u"Reopen Closed Tab", u"恢复|restore", "closed", IDC_RESTORE_TAB, kShortcutPlatform, &IsNotPrivateSpace, nullptr, nullptr, false, false, 0},
}};
// clang-format on

namespace {

// Cuts a table keyword string at each bar, trims both ends of every piece and drops the empty
// ones. Spaces inside a piece stay, so "find in page|search" gives "find in page" and "search",
// while "a| |b" gives just "a" and "b". Null, used by rows without keywords, gives an empty list.
std::vector<std::u16string> SplitKeywords(const char16_t* keywords) {
  std::vector<std::u16string> pieces;
  if (!keywords) {
    return pieces;
  }
  // Covers the no-break space and the full-width ideographic space besides the ASCII ones, since
  // the keyword strings mix Chinese and English text.
  auto is_space = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' ||
           c == u'\f' || c == u'\u00A0' || c == u'\u3000';
  };
  std::u16string_view rest(keywords);
  while (true) {
    size_t bar = rest.find(u'|');
    // When no bar is left, the position is npos and substr takes the whole remainder, so the last
    // piece goes through the same trimming before the loop ends.
    std::u16string_view piece = rest.substr(0, bar);
    while (!piece.empty() && is_space(piece.front())) {
      piece.remove_prefix(1);
    }
    while (!piece.empty() && is_space(piece.back())) {
      piece.remove_suffix(1);
    }
    if (!piece.empty()) {
      pieces.emplace_back(piece);
    }
    if (bar == std::u16string_view::npos) {
      break;
    }
    rest.remove_prefix(bar + 1);
  }
  return pieces;
}

// Builds one item from a spec, with the suffix added to every title form. With English UI,
// "page.move_to_space" and a space named "Work", the title is "Move This Page to Space: Work" and
// the short title "Move to Space: Work". Commands that are not per space pass an empty suffix and
// space id.
ShellCommandItem MakeItem(const ShellCommandSpec& spec,
                          bool chinese,
                          const std::vector<std::u16string>& pieces,
                          const std::u16string& suffix,
                          const std::string& space_id) {
  const char16_t* ui_title = chinese ? spec.zh_title : spec.en_title;
  const char16_t* other_title = chinese ? spec.en_title : spec.zh_title;
  const char16_t* ui_short =
      chinese ? spec.zh_short_title : spec.en_short_title;
  // The short title is optional in the table; without one the full title is used in both places.
  if (!ui_short) {
    ui_short = ui_title;
  }
  ShellCommandItem item;
  // Stores an address, so the spec passed in must be an element of the long-lived list and not a
  // local copy, which would leave the item with a dangling pointer.
  item.spec = &spec;
  item.title = ui_title + suffix;
  item.short_title = ui_short + suffix;
  item.keywords.reserve(pieces.size() + 2);
  // The title in the UI language comes first, then the other language's title, then the split
  // pieces. Having both titles lets a command be matched in either language whatever the UI shows.
  item.keywords.push_back(item.title);
  item.keywords.push_back(other_title + suffix);
  item.keywords.insert(item.keywords.end(), pieces.begin(), pieces.end());
  item.space_id = space_id;
  item.command = spec.id;
  return item;
}

}  // namespace

const std::vector<ShellCommandSpec>& GetShellCommandSpecs() {
  // Built once and never freed: items point into it for the whole process.
  static const std::vector<ShellCommandSpec>* specs = [] {
    auto* list = new std::vector<ShellCommandSpec>();
    // The table size is known up front, so the vector is allocated once. What keeps item pointers
    // valid is that nothing is added after this initializer returns.
    list->reserve(kShellCommandTable.size());
    for (const ShellCommandTableRow& row : kShellCommandTable) {
      ShellCommandSpec spec;
      spec.id = row.id;
      spec.zh_title = row.zh_title;
      spec.en_title = row.en_title;
      spec.zh_short_title = row.zh_short_title;
      spec.en_short_title = row.en_short_title;
      spec.keywords = row.keywords;
      spec.icon = row.icon;
      spec.platform_command = row.platform_command;
      spec.shortcut_kind = row.shortcut_kind;
      // Table rows marked kShortcutPlatform carry a browser command id in exactly one of two
      // fields, platform_command or this one. Both are copied, so a reader looking for such a
      // row's id has to consider both.
      spec.shortcut_command = row.shortcut_command;
      spec.available = row.available;
      spec.per_space = row.per_space;
      spec.page_command = row.page_command;
      list->push_back(spec);
    }
    return list;
  }();
  return *specs;
}

// Linear search by exact, case-sensitive id. Returns null for an unknown id; otherwise the pointer
// stays valid for the life of the process.
const ShellCommandSpec* FindShellCommandSpec(std::string_view id) {
  for (const ShellCommandSpec& spec : GetShellCommandSpecs()) {
    if (id == spec.id) {
      return &spec;
    }
  }
  return nullptr;
}

// Returns the commands available in the given state, in table order, with a per-space command
// expanded in place into consecutive items that follow the order of the state's spaces.
std::vector<ShellCommandItem> BuildShellCommandItems(
    const ShellCommandState& state) {
  // Read once per build, so all items of one list share a language.
  const bool chinese = IsUiLanguageChinese();
  std::vector<ShellCommandItem> items;
  // Bound by reference on purpose: MakeItem keeps the address of this element.
  for (const ShellCommandSpec& spec : GetShellCommandSpecs()) {
    if (!spec.available || !spec.available(state)) {
      continue;
    }
    // Split once per command and shared by the items of all spaces.
    std::vector<std::u16string> pieces = SplitKeywords(spec.keywords);
    if (spec.per_space) {
      // With no spaces in the state, a per-space command adds nothing, even when its predicate
      // holds, as "space.switch" always does.
      for (const ShellCommandSpace& space : state.spaces) {
        items.push_back(MakeItem(spec, chinese, pieces, space.name, space.id));
      }
      continue;
    }
    ShellCommandItem item =
        MakeItem(spec, chinese, pieces, std::u16string(), std::string());
    // The translate command is recognized by its predicate, not its id. Giving that row another
    // predicate would silently skip this block, and reusing the predicate on another row would
    // overwrite that row's titles and command too.
    if (spec.available == &CanTranslatePage) {
      // The page's translation state names the action and its title.
      item.title = state.translate_title;
      item.short_title = state.translate_title;
      // Goes in front so the title on display stays the first keyword, as in other items; the
      // table's own titles remain behind it and still match.
      item.keywords.insert(item.keywords.begin(), state.translate_title);
      item.hint = state.translate_hint;
      // From here the command can differ from the spec's id, so item.spec, not item.command, is
      // the dependable way back to the table row.
      item.command = state.translate_action;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Returns true only for the ids listed here; any other id, including 0, counts as supported. The
// entries are plain numbers, so they have to be kept equal to the ids callers pass in.
bool IsUnsupportedBrowserCommand(int32_t command_id) {
  // Platform commands for surfaces the shell window does not have.
  static constexpr int32_t kUnsupported[] = {
      34100, 34101, 34102, 34103, 34104, 39000, 39006, 40250, 40273, 40303,
  };
  for (int32_t id : kUnsupported) {
    if (id == command_id) {
      return true;
    }
  }
  return false;
}

}  // namespace halvex
