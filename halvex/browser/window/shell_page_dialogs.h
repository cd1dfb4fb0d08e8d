// The page-dialog record: what a dialog family fills for a page, the rows or
// cells of its item list, and the answer the user gives. The card views build
// everything from the record; the helpers below are the record's reading
// rules, shared by the host and the views.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PAGE_DIALOGS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PAGE_DIALOGS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "content/public/browser/web_contents.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/image/image.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/gfx/vector_icon_types.h"
#include "url/origin.h"

namespace halvex {

class ShellPageDialogsBridge;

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

// Overwrites the secret's characters, then empties it.
void WipeSecret(std::u16string& secret);

// The answer wipes its password when it goes or is overwritten.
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

// `format` with every `placeholder` replaced by `value`, in one pass: text
// from the page goes only into the value and is never read for
// placeholders itself.
std::u16string ReplacePageDialogPlaceholder(std::u16string_view format,
                                            std::u16string_view placeholder,
                                            std::u16string_view value);

// The first character of `text` as a letter icon shows it: one UTF-16 unit,
// or a whole surrogate pair; `fallback` when `text` is empty.
std::u16string PageDialogFirstLetter(std::u16string_view text,
                                     std::u16string_view fallback = u"");

class ShellPageDialogHost;

// What page dialogs need of the shell window that shows a page.
class ShellPageDialogWindow {
 public:
  // The pages of the shown panes: the left (or only) pane's, then the right
  // pane's when split; panes without a page are left out.
  virtual std::vector<content::WebContents*> GetVisiblePageContents() = 0;
  // The page is the window's active page and neither the sidebar nor a
  // focused text field of the window holds the keys.
  virtual bool MayPageDialogTakeKeys(content::WebContents* contents) = 0;
  // The window's widget is the active window.
  virtual bool IsWidgetActive() = 0;
  // The window's widget is on screen.
  virtual bool IsWidgetVisible() = 0;
  virtual gfx::NativeWindow GetNativeWindow() = 0;
  // Null while the window has none.
  virtual ShellPageDialogHost* GetPageDialogHost() = 0;
  // When `contents` is one of the window's Temporary Box pages: makes it the
  // box's shown page and returns true.
  virtual bool RevealBoxPage(content::WebContents* contents) = 0;
  // Deletes `object` in a task posted to the current sequence (or with the
  // task, when the sequence drops it): families that end inside a call of
  // their own, or of an observer list, go this way.
  template <typename T>
  void DeletePageDialogObjectSoon(const base::Location& from_here, T* object) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        from_here,
        base::BindOnce([](std::unique_ptr<T>) {}, std::unique_ptr<T>(object)));
  }

  // Marks the tab of `contents` as showing modal UI while the scope lives.
  virtual base::ScopedClosureRunner ShowTabModalUI(
      content::WebContents* contents) = 0;

 protected:
  virtual ~ShellPageDialogWindow() = default;
};

// The platform tab that holds a page.
struct ShellPageDialogTab {
  // The tab's handle.
  int32_t tab_id = 0;
  // The shell window that shows the tab's browser; null when the browser is
  // not shown in a shell window.
  ShellPageDialogWindow* window = nullptr;
};

// The shell windows as page dialogs see them: which tab holds a page and
// which window was active last. The shell window registry provides it.
class ShellPageDialogWindows {
 public:
  // The tab of `contents`; empty when the page is not in a tab.
  virtual std::optional<ShellPageDialogTab> FindTab(
      content::WebContents* contents) = 0;
  // Empty when no browser window was ever active; a tab whose `window` is
  // null when the most recently active browser is not in a shell window.
  virtual std::optional<ShellPageDialogWindow*> GetLastActiveWindow() = 0;

  // Null until the registry installs itself; `windows` must outlive its
  // installation (install null to remove it).
  static ShellPageDialogWindows* Get();
  static void Set(ShellPageDialogWindows* windows);

 protected:
  virtual ~ShellPageDialogWindows() = default;
};

// The tab of `contents` through the installed registry.
std::optional<ShellPageDialogTab> FindPageDialogTab(
    content::WebContents* contents);

// Called by the bridge when the user acts on a card.
class ShellPageDialogsDelegate {
 public:
  virtual void OnPageDialogAnswer(int tab_id,
                                  const ShellPageDialogAnswer& answer) = 0;
  virtual void OnPageDialogLink(int tab_id, int selected) = 0;
  virtual void OnPageDialogSelection(int tab_id, int index) = 0;
  virtual void OnPageDialogSegment(int tab_id, int index) = 0;
  virtual ~ShellPageDialogsDelegate() = default;
};

// An accept that arrives sooner than this after a guarded dialog was shown
// is ignored.
inline constexpr base::TimeDelta kPageDialogAcceptGuard =
    base::Milliseconds(500);

// One posted dialog. The family that posted it owns it; deleting it
// withdraws the dialog.
class ShellPageDialogEntry {
 public:
  using AnswerCallback = base::OnceCallback<void(const ShellPageDialogAnswer&)>;
  using IndexCallback = base::RepeatingCallback<void(int)>;

  ShellPageDialogEntry(const ShellPageDialogEntry&) = delete;
  ShellPageDialogEntry& operator=(const ShellPageDialogEntry&) = delete;
  ~ShellPageDialogEntry();

  // The text field's contents: the card's while shown, else the record's.
  std::u16string GetText() const;
  // The card window's system number while shown, else 0.
  long GetWindowNumber() const;
  // Refreshes the fields that may change (see RefreshPageDialog); ignored
  // once answered.
  void UpdateDialog(ShellPageDialog&& update);
  // Takes the answer once: closes the card and runs the answer callback in
  // a posted task, even when the entry is deleted before it runs.
  void Answer(const ShellPageDialogAnswer& answer);

  const ShellPageDialog& dialog() const { return dialog_; }
  content::WebContents* contents() const { return contents_.get(); }
  bool answered() const { return answered_; }
  ShellPageDialogHost* host() const { return host_; }
  const gfx::Rect& page_rect() const { return page_rect_; }
  base::TimeTicks shown_at() const { return shown_at_; }
  bool keyboard_pending() const { return keyboard_pending_; }

  // Filled by the family right after posting.
  IndexCallback link_callback;
  IndexCallback selection_callback;
  IndexCallback segment_callback;
  bool cancel_when_hidden = false;
  bool accept_guard = false;

 private:
  friend class ShellPageDialogHost;
  friend std::unique_ptr<ShellPageDialogEntry> PostPageDialog(
      content::WebContents* contents,
      const ShellPageDialog& dialog,
      AnswerCallback answer_callback);

  ShellPageDialogEntry(content::WebContents* contents,
                       const ShellPageDialog& dialog,
                       AnswerCallback answer_callback);

  void RunLink(int index);
  void RunSegment(int index);

  base::WeakPtr<content::WebContents> contents_;
  ShellPageDialog dialog_;
  AnswerCallback answer_callback_;
  bool answered_ = false;
  ShellPageDialogHost* host_ = nullptr;
  gfx::Rect page_rect_;
  base::TimeTicks shown_at_;
  bool keyboard_pending_ = false;
  std::optional<content::WebContents::ScopedIgnoreInputEvents> ignore_input_;
  base::WeakPtrFactory<ShellPageDialogEntry> weak_factory_{this};
};

// Deletes `object` in a task posted to the current sequence (or with the
// task, when the sequence drops it): families that end inside a call of
// their own, or of an observer list, go this way.
template <typename T>
void DeletePageDialogObjectSoon(const base::Location& from_here, T* object) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      from_here,
      base::BindOnce([](std::unique_ptr<T>) {}, std::unique_ptr<T>(object)));
}

// Marks the tab of `contents` as showing modal UI while the scope lives;
// an empty scope when the page is in no shell window's tab.
base::ScopedClosureRunner ShowPageDialogTabModalUI(
    content::WebContents* contents);

// Whether a page dialog can be shown for `contents`: the feature is on and
// the page's tab is in a shell window that has a page-dialog host.
bool CanShowPageDialog(content::WebContents* contents);

// Queues `dialog` for `contents` and places it at once. Null when the page
// cannot show page dialogs; `answer_callback` is then dropped unrun.
std::unique_ptr<ShellPageDialogEntry> PostPageDialog(
    content::WebContents* contents,
    const ShellPageDialog& dialog,
    ShellPageDialogEntry::AnswerCallback answer_callback);

// The queued entries in posting order.
const std::vector<ShellPageDialogEntry*>& GetPageDialogQueueForTesting();

// Shows, for every page visible in one of its window's panes, the first
// unanswered dialog queued for that page. One per shell window.
class ShellPageDialogHost : public ShellPageDialogsDelegate {
 public:
  explicit ShellPageDialogHost(ShellPageDialogWindow* window);
  ShellPageDialogHost(const ShellPageDialogHost&) = delete;
  ShellPageDialogHost& operator=(const ShellPageDialogHost&) = delete;
  ~ShellPageDialogHost() override;

  // Places every queued dialog: shows, moves and closes cards.
  void Update();
  // Runs Update in a posted task, once for any number of calls.
  void ScheduleUpdate();
  // Gives the keyboard to cards that wanted it while the window was in the
  // background.
  void RestoreKeyboard();

  // ShellPageDialogsDelegate:
  void OnPageDialogAnswer(int tab_id,
                          const ShellPageDialogAnswer& answer) override;
  void OnPageDialogLink(int tab_id, int selected) override;
  void OnPageDialogSelection(int tab_id, int index) override;
  void OnPageDialogSegment(int tab_id, int index) override;

  ShellPageDialogWindow* window() const { return window_; }

 private:
  friend class ShellPageDialogEntry;

  // The unanswered entry this host shows for `tab_id`, or null.
  ShellPageDialogEntry* FindShown(int tab_id) const;
  // Takes the card of `entry` off the screen when this host shows it.
  void CloseEntry(ShellPageDialogEntry* entry, bool hand_back_keyboard);
  void RunScheduledUpdate();

  ShellPageDialogWindow* const window_;
  std::unique_ptr<ShellPageDialogsBridge> bridge_;
  bool update_posted_ = false;
  base::WeakPtrFactory<ShellPageDialogHost> weak_factory_{this};
};

// Fills the record's icon, letter and colour from the page: its favicon
// when valid, the first letter of its host (without "www.") and the colour
// hashed from that host.
void SetPageDialogIcon(content::WebContents* contents, ShellPageDialog* dialog);
void SetPageDialogItemIcon(content::WebContents* contents,
                           ShellPageDialogItem* item);
// The line that names the asking site: "This page" for an opaque origin,
// "halvex://<host>" for internal pages, else the origin shown for security
// without a cryptographic scheme.
std::u16string PageDialogOriginText(content::WebContents* contents);
// The same for an origin the page names (an initiator): the page's own
// text when `origin` is opaque.
std::u16string PageDialogSiteText(content::WebContents* contents,
                                  const url::Origin& origin);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PAGE_DIALOGS_H_
