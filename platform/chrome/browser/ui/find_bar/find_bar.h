// The find bar a browser window supplies; its controller drives it.
#ifndef CHROME_BROWSER_UI_FIND_BAR_FIND_BAR_H_
#define CHROME_BROWSER_UI_FIND_BAR_FIND_BAR_H_

#include <string>
#include <string_view>

#include "ui/gfx/range/range.h"

class FindBarController;

namespace find_in_page {
struct FindNotificationDetails;
}

class FindBarTesting;

class FindBar {
 public:
  virtual ~FindBar() = default;

  virtual FindBarController* GetFindBarController() const = 0;
  virtual void SetFindBarController(FindBarController* controller) = 0;

  virtual void Show(bool animate, bool focus) = 0;
  virtual void Hide(bool animate) = 0;
  // Focus into the find field with its text selected.
  virtual void SetFocusAndSelection() = 0;
  virtual void ClearResults(const find_in_page::FindNotificationDetails&) = 0;
  virtual void StopAnimation() = 0;
  virtual void MoveWindowIfNecessary() = 0;
  virtual void SetFindTextAndSelectedRange(const std::u16string& find_text,
                                           const gfx::Range& range) = 0;
  virtual std::u16string_view GetFindText() const = 0;
  virtual gfx::Range GetSelectedRange() const = 0;
  virtual void UpdateUIForFindResult(
      const find_in_page::FindNotificationDetails& result,
      const std::u16string& find_text) = 0;
  virtual void AudibleAlert() = 0;
  virtual bool IsFindBarVisible() const = 0;
  virtual void RestoreSavedFocus() = 0;
  virtual bool HasGlobalFindPasteboard() const = 0;
  virtual void UpdateFindBarForChangedWebContents() = 0;
  // Whether the controller may fill the find text from the page's
  // selection.
  virtual bool ShouldPopulateFindTextFromSelection() const = 0;
  virtual const FindBarTesting* GetFindBarTesting() const = 0;
  virtual bool HasFocus() const = 0;
  // Runs first in every showing.
  virtual void PrepareToShow() = 0;
  virtual void* GetFindBarNativeView() = 0;
};

#endif  // CHROME_BROWSER_UI_FIND_BAR_FIND_BAR_H_
