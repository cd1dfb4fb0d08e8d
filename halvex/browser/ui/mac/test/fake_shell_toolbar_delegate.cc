/*
 * Turns toolbar calls into short lines of text and returns preset or empty answers where the
 * toolbar expects one. The overrides build their line from a fixed phrase and the arguments in
 * order, and hand it to Record. The two extension-button calls also store their anchor in a
 * separate list. No call acts on a tab or an extension.
 */
#include "halvex/browser/ui/mac/test/fake_shell_toolbar_delegate.h"

#include "base/strings/string_number_conversions.h"

namespace halvex {

namespace {

// Takes int only; the size_t index of a history item is formatted directly so that it is not
// narrowed.
std::string N(int value) {
  return base::NumberToString(value);
}

}  // namespace

FakeShellToolbarDelegate::FakeShellToolbarDelegate() = default;
FakeShellToolbarDelegate::~FakeShellToolbarDelegate() = default;

void FakeShellToolbarDelegate::OnPaneNavigate(int tab_id, int action) {
  Record("navigate " + N(tab_id) + " " + N(action));
}

std::vector<ShellHistoryMenuItem> FakeShellToolbarDelegate::GetHistoryMenu(
    int tab_id,
    bool forward) {
  Record("history " + N(tab_id) + (forward ? " forward" : " back"));
  // A copy of the preset list, the same for every tab and for both directions; only the recorded
  // line tells back from forward.
  return history_;
}

void FakeShellToolbarDelegate::OnHistoryItemChosen(size_t index,
                                                   int event_flags) {
  Record("history item " + base::NumberToString(index) + " " + N(event_flags));
}

void FakeShellToolbarDelegate::OnAddressClicked(int tab_id) {
  Record("address " + N(tab_id));
}

void FakeShellToolbarDelegate::OnMoveToTabsClicked(int tab_id) {
  Record("move " + N(tab_id));
}

void FakeShellToolbarDelegate::OnPaneAction(int tab_id, int action) {
  Record("pane " + N(tab_id) + " " + N(action));
}

void FakeShellToolbarDelegate::FocusPane(int tab_id) {
  Record("focus pane " + N(tab_id));
}

// Not recorded, so asking for the menu source leaves no trace in the calls.
ShellContextMenuSource* FakeShellToolbarDelegate::GetMenuSource() {
  return source_;
}

ShellExtensionsMenu FakeShellToolbarDelegate::GetExtensionsMenu(int tab_id) {
  Record("extensions menu " + N(tab_id));
  // A default-built menu, whatever the tab.
  return ShellExtensionsMenu();
}

void FakeShellToolbarDelegate::OnExtensionsMenuAction(
    int tab_id,
    int action,
    const std::string& extension_id) {
  Record("extensions action " + N(tab_id) + " " + N(action) + " " +
         extension_id);
}

void FakeShellToolbarDelegate::PinExtension(const std::string& extension_id) {
  Record("pin " + extension_id);
}

void FakeShellToolbarDelegate::OpenExtensionsPage(
    const std::string& extension_id) {
  Record("manage " + extension_id);
}

bool FakeShellToolbarDelegate::OnInstalledBubbleClosed(
    const std::string& extension_id,
    bool by_user) {
  // The user's part is written as a word: closing the bubble of extension abc by hand gives
  // "installed abc yes". The returned answer does not depend on it.
  Record("installed " + extension_id + (by_user ? " yes" : " no"));
  return installed_answer_;
}

void FakeShellToolbarDelegate::OnExtensionButtonClicked(
    int tab_id,
    const std::string& extension_id,
    bool from_menu,
    const gfx::Rect& anchor) {
  Record("extension " + N(tab_id) + " " + extension_id +
         (from_menu ? " menu" : " bar"));
  // The anchor is left out of the line and kept here, so a test of the text does not depend on the
  // layout.
  anchors_.push_back(anchor);
}

void FakeShellToolbarDelegate::OnExtensionButtonMenu(
    int tab_id,
    const std::string& extension_id,
    bool from_menu,
    const gfx::Rect& anchor) {
  Record("extension context " + N(tab_id) + " " + extension_id +
         (from_menu ? " menu" : " bar"));
  // Clicks and menus share one list. From a fresh delegate, the first anchor belongs to whichever
  // of the two calls came first.
  anchors_.push_back(anchor);
}

void FakeShellToolbarDelegate::OnSidebarPinRequested() {
  Record("pin sidebar");
}

void FakeShellToolbarDelegate::OnSiteInfoAction(int tab_id,
                                                const std::string& row_id,
                                                int action,
                                                int value,
                                                int extra) {
  // Tab, row, action, value and extra, in that order: tab 7, row r1 and 2, 1, 0 give "site info 7
  // r1 2 1 0".
  Record("site info " + N(tab_id) + " " + row_id + " " + N(action) + " " +
         N(value) + " " + N(extra));
}

void FakeShellToolbarDelegate::OnSiteInfoClosed(int tab_id) {
  Record("site info closed " + N(tab_id));
}

void FakeShellToolbarDelegate::OnPageRequestAnswered(int tab_id, int choice) {
  Record("request " + N(tab_id) + " " + N(choice));
}

void FakeShellToolbarDelegate::OnPageRequestClosed(int tab_id) {
  Record("request closed " + N(tab_id));
}

void FakeShellToolbarDelegate::OnSavePromptAnswered(int tab_id,
                                                    int answer,
                                                    int row) {
  // Tab, answer, then row: "save 7 1 0" is answer 1 with row 0.
  Record("save " + N(tab_id) + " " + N(answer) + " " + N(row));
}

}  // namespace halvex
