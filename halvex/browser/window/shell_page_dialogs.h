// The page-dialog record: what a dialog family fills for a page, the rows or
// cells of its item list, and the answer the user gives. The card views build
// everything from the record; the helpers below are the record's reading
// rules, shared by the host and the views.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PAGE_DIALOGS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PAGE_DIALOGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/gfx/image/image.h"
#include "ui/gfx/vector_icon_types.h"

namespace halvex {

inline constexpr uint32_t kPageDialogDefaultIconColor = 0xff888888;

struct ShellPageDialogItem {
  ShellPageDialogItem();
  ShellPageDialogItem(const ShellPageDialogItem&);
  ShellPageDialogItem& operator=(const ShellPageDialogItem&);
  ~ShellPageDialogItem();

  gfx::Image icon;
  std::u16string icon_letter;
  uint32_t icon_color = kPageDialogDefaultIconColor;
  std::u16string title;
  std::u16string detail;
  std::u16string note;
  // A section heading: never selectable.
  bool heading = false;
  // Drawn at half opacity; never selectable.
  bool disabled = false;
  // The picture of a grid cell; unused in list mode.
  gfx::Image thumbnail;
};

struct ShellPageDialog {
  ShellPageDialog();
  ShellPageDialog(const ShellPageDialog&);
  ShellPageDialog& operator=(const ShellPageDialog&);
  ~ShellPageDialog();

  // Written by the host when it shows the dialog; families leave it 0.
  int32_t tab_id = 0;
  int32_t layout = 0;
  std::u16string origin;
  gfx::Image icon;
  std::u16string icon_letter;
  uint32_t icon_color = kPageDialogDefaultIconColor;
  // Not owned.
  const gfx::VectorIcon* symbol = nullptr;
  bool symbol_alert = false;
  std::u16string title;
  std::u16string body;
  gfx::Image image;
  bool has_text = false;
  std::u16string text;
  std::u16string text_label;
  bool has_password = false;
  std::u16string password_label;
  std::vector<std::u16string> segments;
  int32_t segment = 0;
  // 0 or less: a list of rows; 1 or more: a grid with that many columns.
  int32_t items_columns = 0;
  bool has_preview = false;
  gfx::Image preview;
  std::u16string preview_caption;
  std::vector<ShellPageDialogItem> items;
  bool items_selectable = false;
  int32_t selected = -1;
  std::u16string items_status;
  bool items_busy = false;
  std::u16string error;
  bool items_activate = false;
  std::u16string checkbox;
  bool checkbox_checked = false;
  std::u16string link;
  std::u16string accept;
  std::u16string cancel;
  bool cancel_is_primary = false;
};

struct ShellPageDialogAnswer {
  ShellPageDialogAnswer();
  ShellPageDialogAnswer(const ShellPageDialogAnswer&);
  ShellPageDialogAnswer& operator=(const ShellPageDialogAnswer&);
  ~ShellPageDialogAnswer();

  bool accept = false;
  std::u16string text;
  std::u16string password;
  bool checked = false;
  int32_t selected = -1;
  bool escaped = false;
};

// How a card of a given layout is drawn. Unknown layouts draw as 1.
struct ShellPageDialogCardStyle {
  int32_t layout = 1;
  int max_width = 330;
  // Compact cards centre their texts and icon and share one button row.
  bool compact = false;
  int icon_size = 16;
  int icon_corner_radius = 4;
};

// The layout a card is drawn with: 0 to 3 as given, anything else 1.
int32_t EffectivePageDialogLayout(int32_t layout);
ShellPageDialogCardStyle GetPageDialogCardStyle(int32_t layout);

// The origin line and the site icon are shown together, only when the
// origin is non-empty.
bool PageDialogShowsOrigin(const ShellPageDialog& dialog);
// The site icon draws its letter instead of a picture.
bool PageDialogIconShowsLetter(const ShellPageDialog& dialog);

enum class ShellPageDialogItemIconKind { kNone, kPicture, kLetter };
ShellPageDialogItemIconKind GetPageDialogItemIconKind(
    const ShellPageDialogItem& item);

bool PageDialogHasItemList(const ShellPageDialog& dialog);
bool PageDialogItemsAreGrid(const ShellPageDialog& dialog);
// The height of every row of a list: 36 when any item has a detail, else 28.
int PageDialogRowHeight(const ShellPageDialog& dialog);
bool PageDialogShowsSpinner(const ShellPageDialog& dialog);
// Headings and disabled items can never be chosen.
bool IsPageDialogItemSelectable(const ShellPageDialogItem& item);

// The selection as shown and answered: -1 when the list is not selectable or
// the index names no selectable item.
int32_t PageDialogSelectedItem(const ShellPageDialog& dialog);
// The accept button exists and, for a selectable list, an item is selected.
bool PageDialogCanAccept(const ShellPageDialog& dialog);
// Return answers cancel and cancel is the default button.
bool PageDialogCancelIsPrimary(const ShellPageDialog& dialog);

// Per item: the title, then ", " and the detail, then ", " and the note,
// each only when non-empty; items joined with "; ".
std::u16string PageDialogItemsAccessibilityLabel(
    const std::vector<ShellPageDialogItem>& items);

// What the user did to end the dialog.
enum class ShellPageDialogAction {
  kAcceptButton,
  kCancelButton,
  kReturn,
  kEscape,
  // A single click on an item, or Return while the list has the keyboard;
  // accepts only on a card with `items_activate`.
  kItemActivated,
  // Accepts on every card.
  kItemDoubleClicked,
};

// What the card's fields hold when the user answers.
struct ShellPageDialogFieldValues {
  std::u16string text;
  std::u16string password;
  bool checked = false;
};

// The answer an action gives, or nothing when the action is not delivered
// (an accept that is not possible, a button the card does not have, an item
// activation on a card that does not accept by it).
std::optional<ShellPageDialogAnswer> MakePageDialogAnswer(
    const ShellPageDialog& dialog,
    ShellPageDialogAction action,
    const ShellPageDialogFieldValues& fields);

// Copies the fields that may change while a dialog is queued or shown from
// `update` into `dialog` (the items are moved); all others stay as posted.
void RefreshPageDialog(ShellPageDialog& dialog, ShellPageDialog&& update);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PAGE_DIALOGS_H_
