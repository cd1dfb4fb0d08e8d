/*
 * Queues dialogs posted for web pages and shows them as cards over those pages, one at a time per
 * page. PostPageDialog adds an entry to a single queue shared by the windows, then has the host of
 * the page's window run Update, which shows, moves or closes cards through the bridge. What the
 * user does comes back from the bridge by tab id, is matched to the shown entry and ends in
 * Answer, which closes the card and posts the callback. The poster owns the entry while the queue
 * and the hosts keep plain pointers, so both destructors have to undo those links. The queue has
 * no lock, so its users must share one sequence. The helpers before the queue only read or build
 * records and touch none of this state.
 */
#include "halvex/browser/window/shell_page_dialogs.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "components/favicon/content/content_favicon_driver.h"
#include "components/url_formatter/elide_url.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host_view.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge.h"

namespace halvex {

ShellPageDialogItem::ShellPageDialogItem() = default;
ShellPageDialogItem::ShellPageDialogItem(const ShellPageDialogItem&) = default;
ShellPageDialogItem& ShellPageDialogItem::operator=(
    const ShellPageDialogItem&) = default;
ShellPageDialogItem::~ShellPageDialogItem() = default;

ShellPageDialog::ShellPageDialog() = default;
ShellPageDialog::ShellPageDialog(const ShellPageDialog&) = default;
ShellPageDialog& ShellPageDialog::operator=(const ShellPageDialog&) = default;
ShellPageDialog::~ShellPageDialog() = default;

ShellPageDialogAnswer::ShellPageDialogAnswer() = default;
ShellPageDialogAnswer::ShellPageDialogAnswer(const ShellPageDialogAnswer&) =
    default;
ShellPageDialogAnswer& ShellPageDialogAnswer::operator=(
    const ShellPageDialogAnswer& other) {
  // Without this check a self-assignment would wipe the password before copying it from itself.
  if (this != &other) {
    accept = other.accept;
    text = other.text;
    // The old characters are overwritten first, because plain string assignment may free or
    // shorten the buffer and leave them in memory.
    WipeSecret(password);
    password = other.password;
    checked = other.checked;
    selected = other.selected;
    escaped = other.escaped;
  }
  return *this;
}
ShellPageDialogAnswer::~ShellPageDialogAnswer() {
  WipeSecret(password);
}

void WipeSecret(std::u16string& secret) {
  // Through a volatile pointer, so that the stores are not dropped as dead.
  volatile char16_t* data = secret.data();
  // This has to run before clear(), which sets the size to 0 and would leave the loop nothing to
  // overwrite.
  for (size_t i = 0; i < secret.size(); ++i) {
    data[i] = 0;
  }
  secret.clear();
}

int32_t EffectivePageDialogLayout(int32_t layout) {
  return layout >= 0 && layout <= 3 ? layout : 1;
}

// Starts from the defaults in the struct, so a case sets only what differs: layouts 2 and 3 change
// the width alone. The switch reads the corrected layout, so a record with layout 7 becomes 1 and
// gets the 330 width from the default case.
ShellPageDialogCardStyle GetPageDialogCardStyle(int32_t layout) {
  ShellPageDialogCardStyle style;
  style.layout = EffectivePageDialogLayout(layout);
  switch (style.layout) {
    case 0:
      style.max_width = 260;
      style.compact = true;
      style.icon_size = 44;
      style.icon_corner_radius = 10;
      break;
    case 2:
      style.max_width = 460;
      break;
    case 3:
      style.max_width = 600;
      break;
    default:
      style.max_width = 330;
      break;
  }
  return style;
}

bool PageDialogShowsOrigin(const ShellPageDialog& dialog) {
  return !dialog.origin.empty();
}

// False also when the origin is empty, since the card then has no site icon at all.
bool PageDialogIconShowsLetter(const ShellPageDialog& dialog) {
  return PageDialogShowsOrigin(dialog) && dialog.icon.IsEmpty();
}

// A picture wins over a letter. SetPageDialogItemIcon fills in both, so the letter is what remains
// when the page has no valid favicon.
ShellPageDialogItemIconKind GetPageDialogItemIconKind(
    const ShellPageDialogItem& item) {
  if (!item.icon.IsEmpty()) {
    return ShellPageDialogItemIconKind::kPicture;
  }
  if (!item.icon_letter.empty()) {
    return ShellPageDialogItemIconKind::kLetter;
  }
  return ShellPageDialogItemIconKind::kNone;
}

// A status text alone is enough, so a list that is still empty can show its status in the place of
// the rows.
bool PageDialogHasItemList(const ShellPageDialog& dialog) {
  return !dialog.items.empty() || !dialog.items_status.empty();
}

bool PageDialogItemsAreGrid(const ShellPageDialog& dialog) {
  return dialog.items_columns >= 1;
}

int PageDialogRowHeight(const ShellPageDialog& dialog) {
  for (const ShellPageDialogItem& item : dialog.items) {
    if (!item.detail.empty()) {
      return 36;
    }
  }
  return 28;
}

// The spinner goes with the status text; a busy list without a status shows none.
bool PageDialogShowsSpinner(const ShellPageDialog& dialog) {
  return dialog.items_busy && !dialog.items_status.empty();
}

bool IsPageDialogItemSelectable(const ShellPageDialogItem& item) {
  return !item.heading && !item.disabled;
}

int32_t PageDialogSelectedItem(const ShellPageDialog& dialog) {
  // The negative test comes before the cast, because -1 as size_t would be a huge number. With
  // three items of which the first is a heading, a selected value of 0 or 3 gives -1, while 1
  // gives 1.
  if (!dialog.items_selectable || dialog.selected < 0 ||
      static_cast<size_t>(dialog.selected) >= dialog.items.size()) {
    return -1;
  }
  // A heading or disabled item can never have been chosen; an index that
  // names one is no selection.
  if (!IsPageDialogItemSelectable(
          dialog.items[static_cast<size_t>(dialog.selected)])) {
    return -1;
  }
  return dialog.selected;
}

namespace {

// An accept may be delivered: a selectable list needs a selection.
bool AcceptAllowed(const ShellPageDialog& dialog) {
  return !dialog.items_selectable || PageDialogSelectedItem(dialog) >= 0;
}

}  // namespace

// An empty accept text means the card has no accept button, so this is false even when an item is
// selected.
bool PageDialogCanAccept(const ShellPageDialog& dialog) {
  return !dialog.accept.empty() && AcceptAllowed(dialog);
}

bool PageDialogCancelIsPrimary(const ShellPageDialog& dialog) {
  return dialog.cancel_is_primary && !dialog.cancel.empty();
}

std::u16string PageDialogItemsAccessibilityLabel(
    const std::vector<ShellPageDialogItem>& items) {
  std::u16string label;
  // A flag is used instead of testing the label for emptiness, so that a first item without any
  // text still gets its separator: titles "" and "B" give "; B".
  bool first = true;
  for (const ShellPageDialogItem& item : items) {
    if (!first) {
      label += u"; ";
    }
    first = false;
    label += item.title;
    if (!item.detail.empty()) {
      label += u", ";
      label += item.detail;
    }
    if (!item.note.empty()) {
      label += u", ";
      label += item.note;
    }
  }
  return label;
}

// Works in two steps: the switch decides whether the action counts and whether it accepts, then
// the answer is filled from the fields the card really has. An action that does not count returns
// nothing, and the dialog stays open.
std::optional<ShellPageDialogAnswer> MakePageDialogAnswer(
    const ShellPageDialog& dialog,
    ShellPageDialogAction action,
    const ShellPageDialogFieldValues& fields) {
  bool accept = false;
  bool escaped = false;
  switch (action) {
    case ShellPageDialogAction::kAcceptButton:
      if (!PageDialogCanAccept(dialog)) {
        return std::nullopt;
      }
      accept = true;
      break;
    case ShellPageDialogAction::kCancelButton:
      if (dialog.cancel.empty()) {
        return std::nullopt;
      }
      break;
    case ShellPageDialogAction::kReturn:
      // Return presses the default button, when the card has it.
      if (PageDialogCancelIsPrimary(dialog)) {
        break;
      }
      if (!PageDialogCanAccept(dialog)) {
        return std::nullopt;
      }
      accept = true;
      break;
    // Escape is delivered even on a card without a cancel button. The escaped flag is what tells
    // it apart from a press of that button.
    case ShellPageDialogAction::kEscape:
      escaped = true;
      break;
    case ShellPageDialogAction::kItemActivated:
      if (!dialog.items_activate) {
        return std::nullopt;
      }
      // A single activation has passed its extra condition and from here on follows the same rule
      // as a double click.
      [[fallthrough]];
    case ShellPageDialogAction::kItemDoubleClicked:
      // Asks for a selected item but not for an accept button, so a card that has only a list can
      // still be accepted through its items.
      if (!dialog.items_selectable || PageDialogSelectedItem(dialog) < 0) {
        return std::nullopt;
      }
      accept = true;
      break;
  }

  ShellPageDialogAnswer answer;
  answer.accept = accept;
  answer.escaped = escaped;
  // Values are copied only for fields the record declares, so leftover text or a password from the
  // caller never reaches an answer for a card without that field.
  if (dialog.has_text) {
    answer.text = fields.text;
  }
  if (dialog.has_password) {
    answer.password = fields.password;
  }
  answer.checked = !dialog.checkbox.empty() && fields.checked;
  // Filled in for cancel and Escape too, so a receiver must look at accept before it acts on the
  // selection.
  answer.selected = PageDialogSelectedItem(dialog);
  return answer;
}

// Each field listed here is overwritten without a check, so an update left at its defaults clears
// it: an empty accept removes the button and selected falls back to -1. To change one field, fill
// in the others again, for instance from a copy of dialog(). Fields not listed, such as title,
// text and segment, are ignored in the update.
void RefreshPageDialog(ShellPageDialog& dialog, ShellPageDialog&& update) {
  dialog.items = std::move(update.items);
  dialog.items_selectable = update.items_selectable;
  dialog.selected = update.selected;
  dialog.items_status = std::move(update.items_status);
  dialog.items_busy = update.items_busy;
  dialog.link = std::move(update.link);
  dialog.accept = std::move(update.accept);
  dialog.preview = std::move(update.preview);
  dialog.preview_caption = std::move(update.preview_caption);
}

std::u16string ReplacePageDialogPlaceholder(std::u16string_view format,
                                            std::u16string_view placeholder,
                                            std::u16string_view value) {
  std::u16string out;
  // An empty placeholder would be found at every position without moving start forward, and the
  // loop below would not end.
  if (placeholder.empty()) {
    return std::u16string(format);
  }
  size_t start = 0;
  while (true) {
    size_t found = format.find(placeholder, start);
    if (found == std::u16string_view::npos) {
      out.append(format.substr(start));
      return out;
    }
    out.append(format.substr(start, found - start));
    out.append(value);
    // Continues after the placeholder in the format, not in the output. For format "$1 on $1",
    // placeholder "$1" and value "a$1", start goes 0, 2, 8 and the result is "a$1 on a$1"; the
    // "$1" inside the value is left alone.
    start = found + placeholder.size();
  }
}

std::u16string PageDialogFirstLetter(std::u16string_view text,
                                     std::u16string_view fallback) {
  if (text.empty()) {
    return std::u16string(fallback);
  }
  // The top six bits mark the two halves of a surrogate pair. U+1F600 is stored as D83D DE00,
  // which masks to D800 and DC00, so both units are returned. A lone half counts as one unit.
  const bool pair = text.size() >= 2 && (text[0] & 0xFC00) == 0xD800 &&
                    (text[1] & 0xFC00) == 0xDC00;
  return std::u16string(text.substr(0, pair ? 2 : 1));
}

// The queue and the registry ----------------------------------------------

namespace {

// One queue serves all windows, in posting order, which lets an entry move to another host when
// its page changes windows. The pointers are not owned; an entry takes itself out in its
// destructor. NoDestructor keeps the vector alive through shutdown, so entries deleted late can
// still do that.
std::vector<ShellPageDialogEntry*>& Queue() {
  static base::NoDestructor<std::vector<ShellPageDialogEntry*>> queue;
  return *queue;
}

ShellPageDialogWindows* g_windows = nullptr;

bool Contains(const std::vector<content::WebContents*>& pages,
              content::WebContents* page) {
  return std::find(pages.begin(), pages.end(), page) != pages.end();
}

bool PageViewHasFocus(content::WebContents* page) {
  // The view can be null, for example when the page has no live renderer; that counts as not
  // focused.
  content::RenderWidgetHostView* view = page->GetRenderWidgetHostView();
  return view && view->HasFocus();
}

void PostOnCurrentSequence(const base::Location& from_here,
                           base::OnceClosure task) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(from_here,
                                                           std::move(task));
}

}  // namespace

// static
ShellPageDialogWindows* ShellPageDialogWindows::Get() {
  return g_windows;
}

// static
void ShellPageDialogWindows::Set(ShellPageDialogWindows* windows) {
  g_windows = windows;
}

std::optional<ShellPageDialogTab> FindPageDialogTab(
    content::WebContents* contents) {
  if (!contents || !g_windows) {
    return std::nullopt;
  }
  return g_windows->FindTab(contents);
}

const std::vector<ShellPageDialogEntry*>& GetPageDialogQueueForTesting() {
  return Queue();
}

base::ScopedClosureRunner ShowPageDialogTabModalUI(
    content::WebContents* contents) {
  std::optional<ShellPageDialogTab> tab = FindPageDialogTab(contents);
  // A default ScopedClosureRunner does nothing when it goes, so callers can hold the result
  // without checking it.
  if (!tab || !tab->window) {
    return base::ScopedClosureRunner();
  }
  return tab->window->ShowTabModalUI(contents);
}

bool CanShowPageDialog(content::WebContents* contents) {
  if (!IsOneWindowEnabled() || !contents) {
    return false;
  }
  std::optional<ShellPageDialogTab> tab = FindPageDialogTab(contents);
  return tab && tab->window && tab->window->GetPageDialogHost();
}

std::unique_ptr<ShellPageDialogEntry> PostPageDialog(
    content::WebContents* contents,
    const ShellPageDialog& dialog,
    ShellPageDialogEntry::AnswerCallback answer_callback) {
  if (!CanShowPageDialog(contents)) {
    return nullptr;
  }
  // The constructor is private and this function is a friend, which std::make_unique is not, hence
  // the plain new.
  std::unique_ptr<ShellPageDialogEntry> entry(
      new ShellPageDialogEntry(contents, dialog, std::move(answer_callback)));
  // The entry must be in the queue before Update, which finds its work by walking the queue.
  // Update may show the card at once, before the caller has set the entry's callbacks and flags,
  // so the caller must set them straight after this returns. If an earlier dialog for the page is
  // still open, the new one just waits.
  Queue().push_back(entry.get());
  FindPageDialogTab(contents)->window->GetPageDialogHost()->Update();
  return entry;
}

// ShellPageDialogEntry ------------------------------------------------------

ShellPageDialogEntry::ShellPageDialogEntry(content::WebContents* contents,
                                           const ShellPageDialog& dialog,
                                           AnswerCallback answer_callback)
    : contents_(contents->GetWeakPtr()),
      dialog_(dialog),
      answer_callback_(std::move(answer_callback)) {}

// Leaves the queue first, so that a call from the bridge while the card closes can no longer find
// this entry. The scheduled update then lets the next dialog queued for the page appear.
ShellPageDialogEntry::~ShellPageDialogEntry() {
  std::vector<ShellPageDialogEntry*>& queue = Queue();
  queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
  // Kept in a local because CloseEntry sets host_ to null and the host is needed once more
  // afterwards.
  if (ShellPageDialogHost* host = host_) {
    host->CloseEntry(this, /*hand_back_keyboard=*/true);
    host->ScheduleUpdate();
  }
  // Posted link, segment and cancel tasks hold weak pointers and are dropped from here on. A
  // posted answer does not depend on the entry and still runs.
  weak_factory_.InvalidateWeakPtrs();
  ignore_input_.reset();
}

std::u16string ShellPageDialogEntry::GetText() const {
  if (host_ && host_->bridge_) {
    return host_->bridge_->GetText(dialog_.tab_id);
  }
  return dialog_.text;
}

long ShellPageDialogEntry::GetWindowNumber() const {
  if (host_ && host_->bridge_) {
    return host_->bridge_->GetWindowNumber(dialog_.tab_id);
  }
  return 0;
}

void ShellPageDialogEntry::UpdateDialog(ShellPageDialog&& update) {
  if (answered_) {
    return;
  }
  RefreshPageDialog(dialog_, std::move(update));
  // An entry that is still waiting only has its record changed; the new contents appear when
  // Update passes the record to Show.
  if (host_ && host_->bridge_) {
    host_->bridge_->Update(dialog_);
  }
}

void ShellPageDialogEntry::Answer(const ShellPageDialogAnswer& answer) {
  if (answered_) {
    return;
  }
  // Set before the card closes, so that a second answer arriving during the close is ignored and
  // FindShown and Update pass over this entry.
  answered_ = true;
  if (ShellPageDialogHost* host = host_) {
    host->CloseEntry(this, /*hand_back_keyboard=*/true);
    host->ScheduleUpdate();
  }
  // The task owns the callback: the family may delete the entry before it
  // runs, and the answer must still arrive.
  PostOnCurrentSequence(FROM_HERE, base::BindOnce(
                                       [](AnswerCallback callback,
                                          const ShellPageDialogAnswer& answer) {
                                         if (callback) {
                                           std::move(callback).Run(answer);
                                         }
                                       },
                                       std::move(answer_callback_), answer));
}

void ShellPageDialogEntry::RunLink(int index) {
  // Checked again because the task was posted earlier and the dialog may have been answered in
  // between.
  if (!answered_ && link_callback) {
    link_callback.Run(index);
  }
}

void ShellPageDialogEntry::RunSegment(int index) {
  if (!answered_ && segment_callback) {
    segment_callback.Run(index);
  }
}

// ShellPageDialogHost -------------------------------------------------------

ShellPageDialogHost::ShellPageDialogHost(ShellPageDialogWindow* window)
    : window_(window), bridge_(CreateShellPageDialogsBridgeMac(this)) {
  // The bridge can be null, so each use of it in this class and in the entry is guarded.
  if (bridge_) {
    bridge_->SetParentView(window_->GetNativeWindow());
  }
}

ShellPageDialogHost::~ShellPageDialogHost() {
  // The entries belong to their posters and outlive the host, so they are only detached. They stay
  // queued and unanswered, and another host can show them later. Detaching before the bridge goes
  // also means that a late call from it finds no entry. Resetting ignore_input_ lets the page take
  // input again.
  for (ShellPageDialogEntry* entry : Queue()) {
    if (entry->host_ == this) {
      entry->host_ = nullptr;
      entry->keyboard_pending_ = false;
      entry->ignore_input_.reset();
    }
  }
  weak_factory_.InvalidateWeakPtrs();
  bridge_.reset();
}

// Goes through the queue in posting order and lets the first unanswered entry of a page claim that
// page; later ones wait. A claimed entry whose page is visible here is shown, moved or taken over
// from another host. An entry this host shows that no longer qualifies is closed. Entries shown by
// other hosts are otherwise left alone.
void ShellPageDialogHost::Update() {
  const std::vector<content::WebContents*> visible =
      window_->GetVisiblePageContents();
  std::set<content::WebContents*> handled;
  // The bridge may call back into the host; walk a copy and skip entries
  // that went away meanwhile.
  std::vector<base::WeakPtr<ShellPageDialogEntry>> snapshot;
  snapshot.reserve(Queue().size());
  for (ShellPageDialogEntry* entry : Queue()) {
    snapshot.push_back(entry->weak_factory_.GetWeakPtr());
  }
  for (const base::WeakPtr<ShellPageDialogEntry>& weak_entry : snapshot) {
    ShellPageDialogEntry* entry = weak_entry.get();
    if (!entry) {
      continue;
    }
    content::WebContents* page = entry->contents_.get();
    // Answered entries are skipped before they can claim the page; otherwise an entry its owner
    // has not deleted yet would hold back the next dialog.
    if (!page || entry->answered_) {
      continue;
    }
    // insert() reports true just for the first entry seen with this page. With entries A and B for
    // one page, A is the candidate and B is not until A is answered or deleted.
    const bool candidate = handled.insert(page).second;
    std::optional<ShellPageDialogTab> tab;
    if (candidate) {
      tab = FindPageDialogTab(page);
    }
    if (candidate && tab && Contains(visible, page)) {
      const gfx::Rect bounds = page->GetContainerBounds();
      // A page without an area gives the card nowhere to go. A waiting entry stays queued for a
      // later Update and a shown card stays as it is; in both cases the page remains claimed.
      if (bounds.width() == 0 || bounds.height() == 0) {
        continue;
      }
      if (entry->host_ == this) {
        if (bounds != entry->page_rect_) {
          entry->page_rect_ = bounds;
          if (bridge_) {
            bridge_->Move(entry->dialog_.tab_id, bounds);
          }
        }
        continue;
      }
      // The page has moved here from another window. The old card is closed directly, without
      // handing the keyboard back, since the dialog goes on in this window.
      if (ShellPageDialogHost* other = entry->host_) {
        if (other->bridge_) {
          other->bridge_->Close(entry->dialog_.tab_id);
        }
        entry->host_ = nullptr;
        entry->keyboard_pending_ = false;
        entry->ignore_input_.reset();
      }
      // Both values are read before the card is shown, so they describe the focus without it.
      const bool active = window_->IsWidgetActive();
      const bool wants_keys =
          PageViewHasFocus(page) || window_->MayPageDialogTakeKeys(page);
      // Written at each showing, because the bridge and FindShown know a card by its tab id. These
      // fields are set before Show so that a call back from the bridge can already find the entry.
      entry->dialog_.tab_id = tab->tab_id;
      entry->host_ = this;
      entry->page_rect_ = bounds;
      entry->shown_at_ = base::TimeTicks::Now();
      // The page takes no input while this scope lives; resetting ignore_input_ ends it.
      entry->ignore_input_.emplace(page->IgnoreInputEvents(std::nullopt));
      const int tab_id = entry->dialog_.tab_id;
      if (bridge_) {
        bridge_->Show(entry->dialog_, bounds);
      }
      // Show may have called back and led to the entry's deletion, so it is checked before it is
      // touched again.
      if (!weak_entry) {
        continue;
      }
      // An inactive window does not take the keyboard now; the wish is noted and RestoreKeyboard
      // fulfils it later.
      entry->keyboard_pending_ = !active && wants_keys;
      if (active && wants_keys && bridge_) {
        bridge_->TakeKeyboard(tab_id);
      }
    } else if (entry->host_ == this) {
      // No keyboard is handed back, because the page has left the visible panes and must not pull
      // the focus to itself.
      CloseEntry(entry, /*hand_back_keyboard=*/false);
      if (entry->cancel_when_hidden) {
        // The default answer is a plain cancel: accept false, selected -1, escaped false. It is
        // posted so that the answer does not run inside this walk, and the weak pointer drops it
        // if the entry is deleted first. A dialog that was never shown is not cancelled this way.
        PostOnCurrentSequence(FROM_HERE,
                              base::BindOnce(&ShellPageDialogEntry::Answer,
                                             entry->weak_factory_.GetWeakPtr(),
                                             ShellPageDialogAnswer()));
      }
    }
  }
}

void ShellPageDialogHost::ScheduleUpdate() {
  if (update_posted_) {
    return;
  }
  update_posted_ = true;
  PostOnCurrentSequence(FROM_HERE,
                        base::BindOnce(&ShellPageDialogHost::RunScheduledUpdate,
                                       weak_factory_.GetWeakPtr()));
}

void ShellPageDialogHost::RunScheduledUpdate() {
  // Cleared before Update runs, so that a ScheduleUpdate made during it posts a new task and is
  // not lost.
  update_posted_ = false;
  Update();
}

void ShellPageDialogHost::RestoreKeyboard() {
  // The ids are collected first, because TakeKeyboard may call back into the host and change the
  // queue during the walk.
  std::vector<int> tab_ids;
  for (ShellPageDialogEntry* entry : Queue()) {
    if (entry->host_ == this && entry->keyboard_pending_) {
      entry->keyboard_pending_ = false;
      tab_ids.push_back(entry->dialog_.tab_id);
    }
  }
  if (!bridge_) {
    return;
  }
  for (int tab_id : tab_ids) {
    bridge_->TakeKeyboard(tab_id);
  }
}

ShellPageDialogEntry* ShellPageDialogHost::FindShown(int tab_id) const {
  for (ShellPageDialogEntry* entry : Queue()) {
    if (entry->host_ == this && entry->dialog_.tab_id == tab_id &&
        !entry->answered_) {
      return entry;
    }
  }
  return nullptr;
}

void ShellPageDialogHost::CloseEntry(ShellPageDialogEntry* entry,
                                     bool hand_back_keyboard) {
  if (entry->host_ != this) {
    return;
  }
  // Close reports whether the card held the keyboard. Only then may the page get the focus, or
  // closing a card would take it from wherever the user is typing.
  const bool had_keyboard = bridge_ && bridge_->Close(entry->dialog_.tab_id);
  entry->host_ = nullptr;
  entry->keyboard_pending_ = false;
  entry->ignore_input_.reset();
  if (!hand_back_keyboard || !had_keyboard) {
    return;
  }
  content::WebContents* page = entry->contents_.get();
  if (!page || page->IsBeingDestroyed()) {
    return;
  }
  // The page may have been hidden while its card was up, so the panes are asked again before it is
  // focused.
  if (Contains(window_->GetVisiblePageContents(), page)) {
    page->Focus();
  }
}

void ShellPageDialogHost::OnPageDialogAnswer(
    int tab_id,
    const ShellPageDialogAnswer& answer) {
  ShellPageDialogEntry* entry = FindShown(tab_id);
  if (!entry) {
    return;
  }
  // Only accepts are held back, and just on entries with accept_guard. An accept 300 ms after
  // showing is dropped and the card stays open; one at 500 ms passes, as does a cancel at any
  // time.
  if (entry->accept_guard && answer.accept &&
      base::TimeTicks::Now() - entry->shown_at_ < kPageDialogAcceptGuard) {
    return;
  }
  entry->Answer(answer);
}

void ShellPageDialogHost::OnPageDialogLink(int tab_id, int selected) {
  ShellPageDialogEntry* entry = FindShown(tab_id);
  if (!entry || !entry->link_callback) {
    return;
  }
  // Posted so that the family's callback runs outside the bridge's own call and may delete the
  // entry; the weak pointer drops the task if that happens earlier.
  PostOnCurrentSequence(
      FROM_HERE, base::BindOnce(&ShellPageDialogEntry::RunLink,
                                entry->weak_factory_.GetWeakPtr(), selected));
}

void ShellPageDialogHost::OnPageDialogSelection(int tab_id, int index) {
  ShellPageDialogEntry* entry = FindShown(tab_id);
  if (!entry) {
    return;
  }
  // Kept in the record so that a card shown again by another host starts with the user's choice.
  // Unlike links and segments, the selection callback runs at once, inside the bridge's call, so
  // nothing here uses the entry after it.
  entry->dialog_.selected = index;
  if (entry->selection_callback) {
    entry->selection_callback.Run(index);
  }
}

void ShellPageDialogHost::OnPageDialogSegment(int tab_id, int index) {
  ShellPageDialogEntry* entry = FindShown(tab_id);
  if (!entry) {
    return;
  }
  entry->dialog_.segment = index;
  if (!entry->segment_callback) {
    return;
  }
  PostOnCurrentSequence(
      FROM_HERE, base::BindOnce(&ShellPageDialogEntry::RunSegment,
                                entry->weak_factory_.GetWeakPtr(), index));
}

// Origin texts and icons ----------------------------------------------------

namespace {

std::u16string PageHostText(content::WebContents* contents) {
  std::string host = contents->GetLastCommittedURL().host();
  if (host.starts_with("www.")) {
    host = host.substr(4);
  }
  return base::UTF8ToUTF16(host);
}

// A template because the dialog and its items are unrelated structs that share the same three icon
// fields.
template <typename Record>
void FillIcon(content::WebContents* contents, Record* record) {
  if (!contents || !record) {
    return;
  }
  // Cleared first, so that a record filled a second time does not keep an old picture when the
  // favicon is not valid.
  record->icon = gfx::Image();
  if (const favicon::ContentFaviconDriver* driver =
          favicon::ContentFaviconDriver::FromWebContents(contents);
      driver && driver->FaviconIsValid()) {
    record->icon = driver->GetFavicon();
  }
  const std::u16string host = PageHostText(contents);
  record->icon_letter = GetIconLetter(host);
  record->icon_color = GetIconColor(
      host, base::UTF8ToUTF16(contents->GetLastCommittedURL().spec()));
}

std::u16string ThisPageText() {
  return Localized(u"This page", u"此网页");
}

}  // namespace

void SetPageDialogIcon(content::WebContents* contents,
                       ShellPageDialog* dialog) {
  FillIcon(contents, dialog);
}

void SetPageDialogItemIcon(content::WebContents* contents,
                           ShellPageDialogItem* item) {
  FillIcon(contents, item);
}

std::u16string PageDialogOriginText(content::WebContents* contents) {
  if (!contents) {
    return ThisPageText();
  }
  const url::Origin& origin =
      contents->GetPrimaryMainFrame()->GetLastCommittedOrigin();
  if (origin.opaque()) {
    return ThisPageText();
  }
  if (origin.scheme() == "chrome") {
    return u"halvex://" + base::UTF8ToUTF16(origin.host());
  }
  std::u16string text = url_formatter::FormatOriginForSecurityDisplay(
      origin, url_formatter::SchemeDisplay::OMIT_CRYPTOGRAPHIC);
  return text.empty() ? ThisPageText() : text;
}

std::u16string PageDialogSiteText(content::WebContents* contents,
                                  const url::Origin& origin) {
  // An opaque origin has no host to name, so the text of the page itself stands in for it.
  if (origin.opaque()) {
    return PageDialogOriginText(contents);
  }
  return url_formatter::FormatOriginForSecurityDisplay(
      origin, url_formatter::SchemeDisplay::OMIT_CRYPTOGRAPHIC);
}

}  // namespace halvex
