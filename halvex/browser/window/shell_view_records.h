// Plain records that the shell window hands to its native views and gets
// back from them: menus and their targets, sidebar confirmations, history
// menus, pane bars, the popup bar, split panes, the extensions menu, the space
// peek and the space form's result, and the zoom notice. They hold values only,
// never pointers into a model.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_VIEW_RECORDS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_VIEW_RECORDS_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "halvex/browser/core/shell_row.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/image/image.h"

namespace halvex {

// What a context menu was opened on.
struct ShellMenuTarget {
  ShellMenuTarget();
  ShellMenuTarget(const ShellMenuTarget&);
  ShellMenuTarget& operator=(const ShellMenuTarget&);
  ~ShellMenuTarget();

  // 0 one row, 1 a row of a selection, 2 favorites header, 3 open-tabs
  // header, 4 below the rows, 5 a space, 6 a pane bar's menu button, 7 the
  // Temporary Box pages, 8 a download row.
  int32_t kind = 0;
  ShellRow row;
  std::vector<ShellRow> rows;
  std::string id;
  int32_t pane_tab_id = 0;
  bool pane_empty = false;
  bool pane_split = false;
  uint64_t download_id = 0;
};

struct ShellContextMenuItem {
  ShellContextMenuItem();
  ShellContextMenuItem(const ShellContextMenuItem&);
  ShellContextMenuItem& operator=(const ShellContextMenuItem&);
  ShellContextMenuItem(ShellContextMenuItem&&) noexcept;
  ShellContextMenuItem& operator=(ShellContextMenuItem&&) noexcept;
  ~ShellContextMenuItem();

  // 0 command, 1 separator, 2 submenu, 3 disabled text.
  int32_t kind = 0;
  std::string command;
  std::string arg;
  std::u16string title;
  std::u16string shortcut;
  std::string icon;
  std::u16string tooltip;
  bool enabled = true;
  bool check_mark = false;
  bool destructive = false;
  std::vector<ShellContextMenuItem> submenu;
  std::vector<ShellContextMenuItem> alternates;
};

// A question shown as a sheet on the window; answered through
// ShellContextMenuSource::OnConfirmationAnswered with `id`.
struct ShellSidebarConfirmation {
  int32_t id = 0;
  std::u16string title;
  std::u16string message;
  std::u16string confirm;
  std::u16string cancel;
  bool destructive = false;
  bool cancel_default = false;
};

// One entry of a back or forward history menu.
struct ShellHistoryMenuItem {
  // 1 separator, 0 entry.
  int32_t kind = 0;
  std::u16string label;
  gfx::Image icon;
};

// One extension action as the toolbar and its menu show it.
struct ShellExtensionItem {
  std::string id;
  std::u16string name;
  std::u16string title;
  gfx::Image icon;
  std::u16string badge_text;
  uint32_t badge_background = 0;
  uint32_t badge_foreground = 0;
  bool enabled = true;
  bool wants_access = false;
  bool pinned = false;
  bool disabled = false;
};

// The bar over one pane's page.
struct ShellPaneBar {
  ShellPaneBar();
  ShellPaneBar(const ShellPaneBar&);
  ShellPaneBar& operator=(const ShellPaneBar&);
  ~ShellPaneBar();

  int32_t tab_id = 0;
  // The bar's strip in widget coordinates.
  gfx::Rect rect;
  std::u16string address;
  std::u16string url;
  bool secure = false;
  bool can_back = false;
  bool can_forward = false;
  bool loading = false;
  bool focused = false;
  bool is_entry = false;
  bool empty = false;
  bool split = false;
  bool sidebar_button = false;
  // 0 plain site information, 1 needs attention, 3 reload to apply,
  // 4 cross-site cookies blocked.
  int32_t notice = 0;
  std::vector<ShellExtensionItem> extensions;
};

// The single bar of a popup window's page.
struct ShellPopupBar {
  int32_t tab_id = 0;
  std::u16string title;
  std::u16string address;
  bool secure = false;
  bool insecure = false;
  std::u16string icon_letter;
  uint32_t icon_color = 0xff888888;
  // As for ShellPaneBar, 0, 1 and 3 only.
  int32_t notice = 0;
  bool can_move_to_main = false;
};

// The page areas of a split, in the coordinates of the panes' view.
struct ShellSplitPanes {
  gfx::Rect focused;
  // Less the Temporary Box card.
  gfx::Rect other;
  // The right pane's area while it shows the placeholder page.
  gfx::Rect blank;
  bool line = true;
  gfx::Rect left;
  gfx::Rect right;
  int32_t left_tab = 0;
  int32_t right_tab = 0;

  friend bool operator==(const ShellSplitPanes&,
                         const ShellSplitPanes&) = default;
};

struct ShellExtensionsMenu {
  ShellExtensionsMenu();
  ShellExtensionsMenu(const ShellExtensionsMenu&);
  ShellExtensionsMenu& operator=(const ShellExtensionsMenu&);
  ~ShellExtensionsMenu();

  std::vector<ShellExtensionItem> items;
  std::u16string empty_text;
  std::vector<ShellExtensionItem> disabled;
  std::u16string disabled_text;
  std::u16string site;
  bool has_requests = false;
  std::u16string site_title;
  std::u16string site_detail;
  std::u16string allow_text;
  std::u16string settings_text;
  std::u16string manage_text;
  std::u16string store_text;
};

// One permission line of the install card.
struct ShellExtensionConfirmLine {
  std::u16string text;
  // One of the platform's warning messages: drawn with "!" in place of "•".
  bool warning = false;
};

// The install or uninstall card.
struct ShellExtensionConfirm {
  ShellExtensionConfirm();
  ShellExtensionConfirm(const ShellExtensionConfirm&);
  ShellExtensionConfirm& operator=(const ShellExtensionConfirm&);
  ~ShellExtensionConfirm();

  std::string id;
  gfx::Image icon;
  std::u16string title;
  std::u16string detail;
  std::u16string heading;
  std::vector<ShellExtensionConfirmLine> lines;
  std::u16string cancel_text;
  std::u16string accept_text;
  std::u16string busy_text;
};

// The bubble after an install, and the side-panel notice.
struct ShellExtensionInstalledInfo {
  std::string id;
  gfx::Image icon;
  std::u16string title;
  std::u16string detail;
  std::u16string pin_text;
  std::u16string ok_text;
  bool can_pin = false;
  // Empty: no button that opens the extensions page for the extension.
  std::u16string manage_text;
};

// The rows of another space, shown while the user swipes to it.
struct ShellSpacePeek {
  ShellSpacePeek();
  ShellSpacePeek(const ShellSpacePeek&);
  ShellSpacePeek& operator=(const ShellSpacePeek&);
  ShellSpacePeek(ShellSpacePeek&&) noexcept;
  ShellSpacePeek& operator=(ShellSpacePeek&&) noexcept;
  ~ShellSpacePeek();

  bool library_collapsed = false;
  std::vector<ShellRow> entries;
  std::vector<ShellRow> tabs;
  std::map<std::string, gfx::Image> favicons;
};

// The content of the page overlay's confirmation panel; `merge` is empty
// when the panel offers no merge button.
struct ShellConfirmRequest {
  std::u16string title;
  std::u16string message;
  std::u16string confirm;
  std::u16string cancel;
  std::u16string merge;

  friend bool operator==(const ShellConfirmRequest&,
                         const ShellConfirmRequest&) = default;
};

// One entry of the space bar.
struct ShellSpaceRow {
  std::string id;
  std::u16string name;
  std::string icon;
  // The space is the active browser's.
  bool active = false;
  // The local profile the space is bound to; may be empty.
  std::string profile;
  // The library profile's display name, else the local profile's name.
  std::u16string profile_name;
  std::string color;

  friend bool operator==(const ShellSpaceRow&, const ShellSpaceRow&) = default;
};

// The private space's state and texts for the sidebar.
struct ShellPrivateMode {
  bool active = false;
  // The click-again-to-clear state is armed.
  bool confirming = false;
  // Index in the library's spaces of the space to go back to; -1 for none.
  int32_t back_index = -1;
  std::u16string title;
  std::u16string note;
  std::u16string reset;
  std::u16string confirm;
  std::u16string back;
  std::u16string pull;
  std::u16string release;

  friend bool operator==(const ShellPrivateMode&,
                         const ShellPrivateMode&) = default;
};

// A local browser profile the space form offers.
struct ShellNewSpaceProfile {
  // The profile directory's base name.
  std::string dir;
  std::u16string name;

  friend bool operator==(const ShellNewSpaceProfile&,
                         const ShellNewSpaceProfile&) = default;
};

// What the New Space / Edit Space form opens with.
struct ShellSpaceForm {
  ShellSpaceForm();
  ShellSpaceForm(const ShellSpaceForm&);
  ShellSpaceForm& operator=(const ShellSpaceForm&);
  ~ShellSpaceForm();

  // The space being edited; empty for a new space.
  std::string id;
  std::u16string name;
  // Empty (the name's initial) or "symbol:" + a symbol name.
  std::string icon;
  std::string color;
  std::vector<ShellNewSpaceProfile> profiles;
  // The dir of the profile to preselect.
  std::string profile;
};

// What the New Space / Edit Space form was submitted with.
struct ShellSpaceFormResult {
  // Empty for a new space.
  std::string id;
  std::u16string name;
  // "symbol:" + a symbol name, or empty.
  std::string icon;
  std::string color;
  // The local profile directory's base name.
  std::string profile;
  // Set when the user asked for a new profile of that name.
  std::u16string new_profile_name;
};

// The zoom notice of the page overlay; serial 0 clears it.
struct ShellZoomNotice {
  int32_t serial = 0;
  int32_t tab_id = 0;
  int32_t percent = 100;
  bool is_default = true;

  friend bool operator==(const ShellZoomNotice&,
                         const ShellZoomNotice&) = default;
};

// The find bar's state as the page overlay shows it.
struct ShellFindBarState {
  bool shown = false;
  std::u16string text;
  int32_t current = 0;
  int32_t total = 0;
  bool searched = false;
  int32_t focus_serial = 0;
  int32_t text_serial = 0;
  bool folded = false;

  friend bool operator==(const ShellFindBarState&,
                         const ShellFindBarState&) = default;
};

struct ShellNoticeButton {
  std::u16string text;
  std::u16string tooltip;
  bool primary = false;
  bool enabled = true;

  friend bool operator==(const ShellNoticeButton&,
                         const ShellNoticeButton&) = default;
};

// One notice card. Ids beginning "shell." are the window's own notices.
struct ShellNotice {
  ShellNotice();
  ShellNotice(const ShellNotice&);
  ShellNotice& operator=(const ShellNotice&);
  ShellNotice(ShellNotice&&) noexcept;
  ShellNotice& operator=(ShellNotice&&) noexcept;
  ~ShellNotice();

  std::string id;
  int32_t icon = 0;
  bool critical = false;
  std::u16string text;
  std::u16string title;
  std::u16string detail;
  // -1: no progress; else 0 to 1.
  double progress = -1;
  bool compact = false;
  std::u16string link_text;
  std::vector<ShellNoticeButton> buttons;
  bool closeable = false;

  friend bool operator==(const ShellNotice&, const ShellNotice&) = default;
};

// The notices of one window as the views draw them.
struct ShellNotices {
  std::vector<ShellNotice> items;
  // The sidebar's stack shows every notice rather than the first two.
  bool expanded = false;

  friend bool operator==(const ShellNotices&, const ShellNotices&) = default;
};

// One page card of the overview of pages and of the cycle overlay.
struct ShellOverviewCard {
  int32_t tab_id = 0;
  std::u16string title;
  std::u16string url;
  // "e:<entry id>" or "t:<tab id>" in the favicons sent with the cards.
  std::string icon_key;
  bool current = false;
  bool audible = false;
  bool sleeping = false;
  bool target = false;
  size_t group = 0;

  friend bool operator==(const ShellOverviewCard&,
                         const ShellOverviewCard&) = default;
};

// One space's heading in the cycle overlay.
struct ShellOverviewGroup {
  std::u16string name;
  std::string icon;
  std::string color;
  bool current = false;

  friend bool operator==(const ShellOverviewGroup&,
                         const ShellOverviewGroup&) = default;
};

// One page of the window playing sound out of view, as the sidebar's
// now-playing line shows it.
struct ShellNowPlaying {
  int32_t tab_id = 0;
  std::u16string title;
  std::u16string site;
  bool playing = false;
  bool in_picture_in_picture = false;
  bool has_video = false;

  friend bool operator==(const ShellNowPlaying&,
                         const ShellNowPlaying&) = default;
};

// One item of a devices-layer row's menu.
struct ShellDeviceMenuItem {
  int32_t command = 0;
  std::u16string title;
  std::u16string hint;
  bool separator = false;
  bool disabled = false;
  bool danger = false;

  friend bool operator==(const ShellDeviceMenuItem&,
                         const ShellDeviceMenuItem&) = default;
};

// One row of the devices layer: a device, one of its tabs, or the group of
// devices not updated for a long time.
struct ShellDeviceRow {
  ShellDeviceRow();
  ShellDeviceRow(const ShellDeviceRow&);
  ShellDeviceRow& operator=(const ShellDeviceRow&);
  ShellDeviceRow(ShellDeviceRow&&) noexcept;
  ShellDeviceRow& operator=(ShellDeviceRow&&) noexcept;
  ~ShellDeviceRow();

  // 0 a device or the group; 1 a tab.
  int32_t kind = 0;
  std::string id;
  std::u16string title;
  std::u16string detail;
  std::string platform;
  bool expandable = false;
  bool expanded = false;
  bool stale = false;
  bool opened = false;
  bool group_start = false;
  // 0 none, 1 unchecked, 2 checked, 3 partly checked.
  int32_t check = 0;
  std::vector<ShellDeviceMenuItem> menu;

  friend bool operator==(const ShellDeviceRow&,
                         const ShellDeviceRow&) = default;
};

// The devices layer over the sidebar, its button and its texts.
struct ShellDeviceLayer {
  ShellDeviceLayer();
  ShellDeviceLayer(const ShellDeviceLayer&);
  ShellDeviceLayer& operator=(const ShellDeviceLayer&);
  ShellDeviceLayer(ShellDeviceLayer&&) noexcept;
  ShellDeviceLayer& operator=(ShellDeviceLayer&&) noexcept;
  ~ShellDeviceLayer();

  bool open = false;
  bool tall = false;
  uint64_t half_rows = 7;
  bool dot = false;
  // 0 devices listed, 1 no sync folder, 2 no other device.
  int32_t empty = 0;
  bool batch = false;
  bool can_select = false;
  std::vector<ShellDeviceRow> rows;
  std::u16string picked;
  bool can_act = false;
  bool can_save = false;
  std::u16string save_hint;
  std::u16string button;
  std::u16string title;
  std::u16string select;
  std::u16string close;
  std::u16string height;
  std::u16string more;
  std::u16string open_picked;
  std::u16string save_picked;
  std::u16string opened_mark;
  std::u16string empty_title;
  std::u16string empty_text;
  std::u16string settings;

  friend bool operator==(const ShellDeviceLayer&,
                         const ShellDeviceLayer&) = default;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_VIEW_RECORDS_H_
