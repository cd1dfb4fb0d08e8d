// The find bar the adapter gives the platform's find-bar controller. The
// page overlay draws it from a plain record; this object keeps the state of
// one find session and asks the shell window to refresh the record after
// every change. The overlay's find field searches, steps and closes
// through it.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_FIND_BAR_H_
#define HALVEX_BROWSER_WINDOW_SHELL_FIND_BAR_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/find_bar/find_bar.h"
#include "halvex/browser/window/shell_view_records.h"

namespace content {
class WebContents;
}

namespace halvex {

class ShellBrowserWindow;

class ShellFindBar : public FindBar {
 public:
  explicit ShellFindBar(ShellBrowserWindow* owner);
  ShellFindBar(const ShellFindBar&) = delete;
  ShellFindBar& operator=(const ShellFindBar&) = delete;
  ~ShellFindBar() override;

  // The adapter goes before the controller that owns the bar.
  void ClearOwner() { owner_ = nullptr; }
  base::WeakPtr<ShellFindBar> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }

  // The controller's page, or null.
  content::WebContents* GetPage() const;
  // The record the overlay draws (its fold is the window's).
  ShellFindBarState GetState() const;
  // The user typed |text| in the find field.
  void SearchText(const std::u16string& text);
  // The next (or previous) match of the text.
  void FindNext(bool forward);
  // Ends the session, keeping the page's selection and the counts.
  void Close();

  // FindBar:
  FindBarController* GetFindBarController() const override;
  void SetFindBarController(FindBarController* controller) override;
  void Show(bool animate, bool focus) override;
  void Hide(bool animate) override;
  void SetFocusAndSelection() override;
  void ClearResults(const find_in_page::FindNotificationDetails&) override;
  void StopAnimation() override {}
  void MoveWindowIfNecessary() override {}
  void SetFindTextAndSelectedRange(const std::u16string& find_text,
                                   const gfx::Range& range) override;
  std::u16string_view GetFindText() const override;
  gfx::Range GetSelectedRange() const override;
  void UpdateUIForFindResult(
      const find_in_page::FindNotificationDetails& result,
      const std::u16string& find_text) override;
  void AudibleAlert() override {}
  bool IsFindBarVisible() const override;
  void RestoreSavedFocus() override {}
  bool HasGlobalFindPasteboard() const override;
  void UpdateFindBarForChangedWebContents() override;
  bool ShouldPopulateFindTextFromSelection() const override;
  const FindBarTesting* GetFindBarTesting() const override;
  bool HasFocus() const override;
  void PrepareToShow() override {}
  void* GetFindBarNativeView() override;

 private:
  // Asks the owner's shell window to rebuild the find bar record.
  void Refresh();
  // Asks for the keyboard focus in the find field.
  void RequestFocus();

  ShellBrowserWindow* owner_;
  FindBarController* controller_ = nullptr;
  std::u16string find_text_;
  gfx::Range selected_range_;
  bool shown_ = false;
  int32_t current_ = 0;
  int32_t total_ = 0;
  bool searched_ = false;
  int32_t focus_serial_ = 0;
  int32_t text_serial_ = 0;
  base::WeakPtrFactory<ShellFindBar> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_FIND_BAR_H_
