/*
 * Holds the find bar's state for one browser and links the shell window's field with the page's
 * find helper. Typed text enters through SearchText and goes on to the helper; counts come back
 * later through UpdateUIForFindResult. Changes end in Refresh, which has the window update the
 * bar, and GetState hands out a snapshot. The two serials count up, so a reader can tell a new
 * focus request or a replaced text from one it has already handled.
 */
#include "halvex/browser/window/shell_find_bar.h"

#include <algorithm>

#include "chrome/browser/ui/find_bar/find_bar_controller.h"
#include "components/find_in_page/find_tab_helper.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

namespace {

find_in_page::FindTabHelper* FindHelperOf(content::WebContents* page) {
  return page ? find_in_page::FindTabHelper::FromWebContents(page) : nullptr;
}

}  // namespace

ShellFindBar::ShellFindBar(ShellBrowserWindow* owner) : owner_(owner) {}

ShellFindBar::~ShellFindBar() = default;

content::WebContents* ShellFindBar::GetPage() const {
  // Null without a controller, which FindHelperOf accepts, so callers need only check the helper.
  return controller_ ? controller_->web_contents() : nullptr;
}

ShellFindBarState ShellFindBar::GetState() const {
  ShellFindBarState state;
  state.shown = shown_;
  state.text = find_text_;
  state.current = current_;
  state.total = total_;
  state.searched = searched_;
  state.focus_serial = focus_serial_;
  state.text_serial = text_serial_;
  return state;
}

void ShellFindBar::SearchText(const std::u16string& text) {
  // Kept even when there is no controller. The text serial stays as it is, because this text comes
  // from the field and need not be written back to it.
  find_text_ = text;
  if (!controller_) {
    return;
  }
  controller_->OnUserChangedFindText(text);
  find_in_page::FindTabHelper* helper = FindHelperOf(GetPage());
  if (!helper) {
    return;
  }
  if (!text.empty()) {
    // The counts come with the page's reply.
    helper->StartFinding(text, /*forward_direction=*/true,
                         /*case_sensitive=*/false, /*find_match=*/true,
                         /*run_synchronously_for_testing=*/false);
    return;
  }
  // Emptying the field ends the search, so no reply will bring new counts and they are reset here.
  helper->StopFinding(find_in_page::SelectionAction::kClear);
  current_ = 0;
  total_ = 0;
  searched_ = false;
  Refresh();
}

void ShellFindBar::FindNext(bool forward) {
  find_in_page::FindTabHelper* helper = FindHelperOf(GetPage());
  // Repeats the stored text in either direction; with no text there is nothing to step through.
  if (!helper || find_text_.empty()) {
    return;
  }
  helper->StartFinding(find_text_, forward, /*case_sensitive=*/false,
                       /*find_match=*/true,
                       /*run_synchronously_for_testing=*/false);
}

void ShellFindBar::Close() {
  if (controller_) {
    // Keeps the page's selection and results. The shown flag is not changed here but in Hide.
    controller_->EndFindSession(find_in_page::SelectionAction::kKeep,
                                find_in_page::ResultAction::kKeep);
  }
}

FindBarController* ShellFindBar::GetFindBarController() const {
  return controller_;
}

void ShellFindBar::SetFindBarController(FindBarController* controller) {
  controller_ = controller;
}

void ShellFindBar::Show(bool animate, bool focus) {
  shown_ = true;
  // A page never searched empties a text left from another page.
  find_in_page::FindTabHelper* helper = FindHelperOf(GetPage());
  // Both the current and the previous text are empty only when this page has not been searched.
  // The last condition avoids a needless serial change when the field is already empty.
  if (helper && helper->find_text().empty() &&
      helper->previous_find_text().empty() && !find_text_.empty()) {
    find_text_.clear();
    selected_range_ = gfx::Range(0);
    ++text_serial_;
  }
  if (focus) {
    RequestFocus();
  }
  Refresh();
}

void ShellFindBar::Hide(bool animate) {
  shown_ = false;
  Refresh();
}

void ShellFindBar::SetFocusAndSelection() {
  RequestFocus();
  Refresh();
}

void ShellFindBar::ClearResults(const find_in_page::FindNotificationDetails&) {
  current_ = 0;
  total_ = 0;
  searched_ = false;
  Refresh();
}

void ShellFindBar::SetFindTextAndSelectedRange(const std::u16string& find_text,
                                               const gfx::Range& range) {
  find_text_ = find_text;
  selected_range_ = range;
  // Counts up even if the new text equals the old one, since the selection may differ.
  ++text_serial_;
  Refresh();
}

std::u16string_view ShellFindBar::GetFindText() const {
  return find_text_;
}

gfx::Range ShellFindBar::GetSelectedRange() const {
  return selected_range_;
}

void ShellFindBar::UpdateUIForFindResult(
    const find_in_page::FindNotificationDetails& result,
    const std::u16string& find_text) {
  // An empty text leaves the field's text alone, but the counts below are still taken.
  if (!find_text.empty()) {
    // The text came from the field itself: no serial change.
    find_text_ = find_text;
  }
  // A negative value, as in a reply where the count is not yet known, becomes 0.
  total_ = std::max(0, result.number_of_matches);
  current_ = std::max(0, result.active_match_ordinal);
  // Partial replies update the counts but leave this false, so "no matches" can be told from a
  // search still running.
  searched_ = !find_text.empty() && result.final_update;
  Refresh();
}

bool ShellFindBar::IsFindBarVisible() const {
  return shown_;
}

bool ShellFindBar::HasGlobalFindPasteboard() const {
  return false;
}

void ShellFindBar::UpdateFindBarForChangedWebContents() {
  Refresh();
}

bool ShellFindBar::ShouldPopulateFindTextFromSelection() const {
  return true;
}

const FindBarTesting* ShellFindBar::GetFindBarTesting() const {
  return nullptr;
}

bool ShellFindBar::HasFocus() const {
  return false;
}

void* ShellFindBar::GetFindBarNativeView() {
  return nullptr;
}

void ShellFindBar::Refresh() {
  ShellWindow* window = owner_ ? owner_->GetShellWindow() : nullptr;
  // Without an owner or a window the new state is simply kept for the next GetState.
  if (window) {
    window->UpdateFindBar(owner_);
  }
}

// Does not refresh by itself: Show and SetFocusAndSelection both call Refresh afterwards, which
// passes on the new serial. A folded bar is unfolded first.
void ShellFindBar::RequestFocus() {
  ++focus_serial_;
  if (ShellWindow* window = owner_ ? owner_->GetShellWindow() : nullptr) {
    window->ClearFindBarFolded();
  }
}

}  // namespace halvex
