// A page-dialogs bridge that keeps its cards as records and acts on them as
// a user would: types, ticks, selects, picks segments, follows the link and
// answers with the card's buttons and keys.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_DIALOGS_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_DIALOGS_BRIDGE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "halvex/browser/ui/mac/shell_page_dialogs_bridge.h"

namespace halvex {

class ShellCallLog;

class FakeShellPageDialogsBridge : public ShellPageDialogsBridge {
 public:
  // One card on screen.
  struct Card {
    ShellPageDialog dialog;
    gfx::Rect page;
    // What the user typed and ticked so far.
    ShellPageDialogFieldValues fields;
    bool has_keyboard = false;
    long window_number = 0;
  };

  explicit FakeShellPageDialogsBridge(ShellPageDialogsDelegate* delegate);
  ~FakeShellPageDialogsBridge() override;

  // ShellPageDialogsBridge:
  void SetParentView(gfx::NativeWindow window) override;
  void Show(const ShellPageDialog& dialog, const gfx::Rect& page) override;
  void Move(int tab_id, const gfx::Rect& page) override;
  void Update(const ShellPageDialog& dialog) override;
  void TakeKeyboard(int tab_id) override;
  std::u16string GetText(int tab_id) override;
  long GetWindowNumber(int tab_id) override;
  bool Close(int tab_id) override;

  // The card of `tab_id`, or null.
  const Card* card(int tab_id) const;
  const std::map<int, Card>& cards() const { return cards_; }
  // Calls in order, e.g. "Show 3", "Move 3", "Close 3", "TakeKeyboard 3".
  const std::vector<std::string>& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }
  gfx::NativeWindow parent() const { return parent_; }
  // The parent window went away: later Shows show nothing.
  void LoseParent() { parent_ = nullptr; }
  // The user clicked elsewhere: the card no longer has the keys.
  void Blur(int tab_id);

  // The user's side. Each returns false when the tab has no card or the
  // card does not take the action (no such control, accept not possible).
  bool TypeText(int tab_id, const std::u16string& text);
  bool TypePassword(int tab_id, const std::u16string& password);
  bool SetChecked(int tab_id, bool checked);
  bool Select(int tab_id, int index);
  bool PickSegment(int tab_id, int index);
  bool PressLink(int tab_id);
  bool Act(int tab_id, ShellPageDialogAction action);
  bool PressAccept(int tab_id) {
    return Act(tab_id, ShellPageDialogAction::kAcceptButton);
  }
  bool PressCancel(int tab_id) {
    return Act(tab_id, ShellPageDialogAction::kCancelButton);
  }
  bool PressEscape(int tab_id) {
    return Act(tab_id, ShellPageDialogAction::kEscape);
  }
  bool PressReturn(int tab_id) {
    return Act(tab_id, ShellPageDialogAction::kReturn);
  }

 private:
  Card* FindCard(int tab_id);

  ShellPageDialogsDelegate* const delegate_;
  gfx::NativeWindow parent_ = nullptr;
  std::map<int, Card> cards_;
  std::vector<std::string> calls_;
  long next_window_number_ = 100;
  ShellCallLog* log_ = nullptr;
};

// Installs a factory that makes FakeShellPageDialogsBridges, for as long as
// it lives, and finds the bridge made for a host. With a log, each bridge
// writes "page_dialogs.SetParentView(window|null)" and "~page_dialogs" to it.
class ScopedFakeShellPageDialogsBridges {
 public:
  explicit ScopedFakeShellPageDialogsBridges(ShellCallLog* log = nullptr);
  ScopedFakeShellPageDialogsBridges(const ScopedFakeShellPageDialogsBridges&) =
      delete;
  ScopedFakeShellPageDialogsBridges& operator=(
      const ScopedFakeShellPageDialogsBridges&) = delete;
  ~ScopedFakeShellPageDialogsBridges();

  // The live bridge made for `delegate`, or null.
  FakeShellPageDialogsBridge* ForDelegate(ShellPageDialogsDelegate* delegate);

  // Bookkeeping of the bridges (called by them).
  void Add(ShellPageDialogsDelegate* delegate,
           FakeShellPageDialogsBridge* bridge);
  void Remove(FakeShellPageDialogsBridge* bridge);
  ShellCallLog* log() const { return log_; }

 private:
  ShellCallLog* const log_;
  std::map<ShellPageDialogsDelegate*, FakeShellPageDialogsBridge*> bridges_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_PAGE_DIALOGS_BRIDGE_H_
