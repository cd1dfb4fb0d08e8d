/*
 * Keeps a record per tab in place of a native dialog card and lets a test act on that record as a
 * user would. A bridge enters itself in the scoped object behind g_registry when built, copies the
 * log pointer from it and takes itself out when destroyed. Show fills a record from the dialog;
 * the user-side methods look it up by tab id, refuse what the card does not offer, then change the
 * record or report to the delegate. SetParentView with a real window has to come before Show, or
 * no card appears.
 */
#include "halvex/browser/ui/mac/test/fake_shell_page_dialogs_bridge.h"

#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/window/shell_call_log.h"

namespace halvex {

namespace {

// Set while a ScopedFakeShellPageDialogsBridges lives. With null here, a new bridge neither
// registers nor logs.
ScopedFakeShellPageDialogsBridges* g_registry = nullptr;

}  // namespace

FakeShellPageDialogsBridge::FakeShellPageDialogsBridge(
    ShellPageDialogsDelegate* delegate)
    : delegate_(delegate) {
  if (g_registry) {
    g_registry->Add(delegate, this);
    // The bridge keeps its own copy of the pointer and still logs from its destructor after the
    // scoped object has gone, so the log must outlive the bridge.
    log_ = g_registry->log();
  }
}

FakeShellPageDialogsBridge::~FakeShellPageDialogsBridge() {
  if (log_) {
    log_->Add("~page_dialogs");
  }
  if (g_registry) {
    // The global is read again here because the scoped object may have been destroyed before this
    // bridge.
    g_registry->Remove(this);
  }
}

void FakeShellPageDialogsBridge::SetParentView(gfx::NativeWindow window) {
  if (log_) {
    log_->Add(std::string("page_dialogs.SetParentView(") +
              (window ? "window" : "null") + ")");
  }
  parent_ = window;
}

void FakeShellPageDialogsBridge::Show(const ShellPageDialog& dialog,
                                      const gfx::Rect& page) {
  calls_.push_back("Show " + std::to_string(dialog.tab_id));
  // Drops the tab's earlier card with its typed text, even if no parent is set and nothing
  // replaces it. Close adds its own line, so for tab 3 the list ends in "Show 3", "Close 3" until
  // the pop leaves just "Show 3".
  Close(dialog.tab_id);
  calls_.pop_back();  // The inner close is part of showing.
  if (!parent_) {
    return;
  }
  Card card;
  card.dialog = dialog;
  card.page = page;
  card.fields.text = dialog.text;
  card.fields.checked = dialog.checkbox_checked;
  // Numbers start at 100 and go up with each card, so showing a tab again gives a new number, and
  // none equals the 0 that GetWindowNumber returns for no card.
  card.window_number = next_window_number_++;
  cards_[dialog.tab_id] = std::move(card);
}

void FakeShellPageDialogsBridge::Move(int tab_id, const gfx::Rect& page) {
  calls_.push_back("Move " + std::to_string(tab_id));
  if (Card* card = FindCard(tab_id)) {
    card->page = page;
  }
}

void FakeShellPageDialogsBridge::Update(const ShellPageDialog& dialog) {
  calls_.push_back("Update " + std::to_string(dialog.tab_id));
  if (Card* card = FindCard(dialog.tab_id)) {
    // Only the dialog is replaced. Typed text, the tick, the keyboard flag and the window number
    // stay, so a new dialog.text does not show up in GetText.
    card->dialog = dialog;
  }
}

void FakeShellPageDialogsBridge::TakeKeyboard(int tab_id) {
  calls_.push_back("TakeKeyboard " + std::to_string(tab_id));
  if (Card* card = FindCard(tab_id)) {
    card->has_keyboard = true;
  }
}

std::u16string FakeShellPageDialogsBridge::GetText(int tab_id) {
  Card* card = FindCard(tab_id);
  return card ? card->fields.text : std::u16string();
}

long FakeShellPageDialogsBridge::GetWindowNumber(int tab_id) {
  Card* card = FindCard(tab_id);
  return card ? card->window_number : 0;
}

// Returns whether the closed card had the keyboard; false also stands for a tab without a card.
bool FakeShellPageDialogsBridge::Close(int tab_id) {
  calls_.push_back("Close " + std::to_string(tab_id));
  auto it = cards_.find(tab_id);
  if (it == cards_.end()) {
    return false;
  }
  // Read before the erase, which destroys the card.
  const bool had_keyboard = it->second.has_keyboard;
  cards_.erase(it);
  return had_keyboard;
}

const FakeShellPageDialogsBridge::Card* FakeShellPageDialogsBridge::card(
    int tab_id) const {
  auto it = cards_.find(tab_id);
  return it == cards_.end() ? nullptr : &it->second;
}

FakeShellPageDialogsBridge::Card* FakeShellPageDialogsBridge::FindCard(
    int tab_id) {
  auto it = cards_.find(tab_id);
  return it == cards_.end() ? nullptr : &it->second;
}

void FakeShellPageDialogsBridge::Blur(int tab_id) {
  if (Card* card = FindCard(tab_id)) {
    card->has_keyboard = false;
  }
}

bool FakeShellPageDialogsBridge::TypeText(int tab_id,
                                          const std::u16string& text) {
  Card* card = FindCard(tab_id);
  if (!card || !card->dialog.has_text) {
    return false;
  }
  // Replaces the whole text rather than adding to it.
  card->fields.text = text;
  return true;
}

bool FakeShellPageDialogsBridge::TypePassword(int tab_id,
                                              const std::u16string& password) {
  Card* card = FindCard(tab_id);
  if (!card || !card->dialog.has_password) {
    return false;
  }
  card->fields.password = password;
  return true;
}

bool FakeShellPageDialogsBridge::SetChecked(int tab_id, bool checked) {
  Card* card = FindCard(tab_id);
  if (!card || card->dialog.checkbox.empty()) {
    return false;
  }
  card->fields.checked = checked;
  return true;
}

bool FakeShellPageDialogsBridge::Select(int tab_id, int index) {
  Card* card = FindCard(tab_id);
  // The range checks must come before items[index]: with 3 items, only 0 to 2 get as far as the
  // selectable test.
  if (!card || !card->dialog.items_selectable || index < 0 ||
      static_cast<size_t>(index) >= card->dialog.items.size() ||
      !IsPageDialogItemSelectable(card->dialog.items[index])) {
    return false;
  }
  // Stored before the delegate hears of it, so a delegate that looks at the card sees the new
  // selection.
  card->dialog.selected = index;
  delegate_->OnPageDialogSelection(tab_id, index);
  return true;
}

bool FakeShellPageDialogsBridge::PickSegment(int tab_id, int index) {
  Card* card = FindCard(tab_id);
  if (!card || index < 0 ||
      static_cast<size_t>(index) >= card->dialog.segments.size()) {
    return false;
  }
  card->dialog.segment = index;
  delegate_->OnPageDialogSegment(tab_id, index);
  return true;
}

bool FakeShellPageDialogsBridge::PressLink(int tab_id) {
  Card* card = FindCard(tab_id);
  if (!card || card->dialog.link.empty()) {
    return false;
  }
  // -1 tells the delegate that the card has no item list.
  const int selected = PageDialogHasItemList(card->dialog)
                           ? PageDialogSelectedItem(card->dialog)
                           : -1;
  delegate_->OnPageDialogLink(tab_id, selected);
  return true;
}

bool FakeShellPageDialogsBridge::Act(int tab_id, ShellPageDialogAction action) {
  Card* card = FindCard(tab_id);
  if (!card) {
    return false;
  }
  // No answer means the card does not accept this action in its present state, and the delegate is
  // not called. A successful answer leaves the card in place until Close or another Show.
  std::optional<ShellPageDialogAnswer> answer =
      MakePageDialogAnswer(card->dialog, action, card->fields);
  if (!answer) {
    return false;
  }
  // The delegate may close the card (and so free `card`) while it runs.
  delegate_->OnPageDialogAnswer(tab_id, *answer);
  return true;
}

ScopedFakeShellPageDialogsBridges::ScopedFakeShellPageDialogsBridges(
    ShellCallLog* log)
    : log_(log) {
  g_registry = this;
  SetShellPageDialogsBridgeFactory(
      base::BindRepeating([](ShellPageDialogsDelegate* delegate)
                              -> std::unique_ptr<ShellPageDialogsBridge> {
        return std::make_unique<FakeShellPageDialogsBridge>(delegate);
      }));
}

ScopedFakeShellPageDialogsBridges::~ScopedFakeShellPageDialogsBridges() {
  // The factory goes first, then the global; bridges that outlive this object find null and skip
  // Remove.
  SetShellPageDialogsBridgeFactory(ShellPageDialogsBridgeFactory());
  g_registry = nullptr;
}

FakeShellPageDialogsBridge* ScopedFakeShellPageDialogsBridges::ForDelegate(
    ShellPageDialogsDelegate* delegate) {
  auto it = bridges_.find(delegate);
  return it == bridges_.end() ? nullptr : it->second;
}

void ScopedFakeShellPageDialogsBridges::Add(
    ShellPageDialogsDelegate* delegate,
    FakeShellPageDialogsBridge* bridge) {
  // A later bridge for the same delegate takes over the entry.
  bridges_[delegate] = bridge;
}

void ScopedFakeShellPageDialogsBridges::Remove(
    FakeShellPageDialogsBridge* bridge) {
  // Searches by bridge, not by delegate, so an older bridge that has lost its entry cannot erase
  // its successor's.
  for (auto it = bridges_.begin(); it != bridges_.end(); ++it) {
    if (it->second == bridge) {
      bridges_.erase(it);
      return;
    }
  }
}

}  // namespace halvex
