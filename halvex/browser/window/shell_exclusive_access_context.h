// The exclusive-access context of one browser in a shell window: puts the
// shared widget into and out of full screen, and shows the "exit"
// instruction as a toast of the window's toast queue instead of the
// platform's bubble, again after a long pause in the user's input or at
// the first input when a page went full screen without a recent one.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_EXCLUSIVE_ACCESS_CONTEXT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_EXCLUSIVE_ACCESS_CONTEXT_H_

#include <cstdint>

#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "chrome/browser/ui/exclusive_access/exclusive_access_context.h"
#include "ui/base/unowned_user_data/unowned_user_data_host.h"
#include "url/origin.h"

class Browser;
class TabStripModel;

namespace ui {
class AcceleratorProvider;
}

namespace views {
class Widget;
}

namespace halvex {

class ShellToasts;

class ShellExclusiveAccessContext : public ExclusiveAccessContext {
 public:
  static const int kDataKeyImpl;
  static constexpr const int& kDataKey = kDataKeyImpl;
  // How long continuous use keeps the instruction from coming back.
  static constexpr base::TimeDelta kSnooze = base::Minutes(15);
  static constexpr base::TimeDelta kToastDuration = base::Milliseconds(3800);

  ShellExclusiveAccessContext(Profile* profile,
                              Browser* browser,
                              TabStripModel* tab_strip_model,
                              views::Widget* widget,
                              ui::AcceleratorProvider* accelerator_provider,
                              base::WeakPtr<ShellToasts> toasts);
  ShellExclusiveAccessContext(const ShellExclusiveAccessContext&) = delete;
  ShellExclusiveAccessContext& operator=(const ShellExclusiveAccessContext&) =
      delete;
  ~ShellExclusiveAccessContext() override;

  // The context registered for |browser|, or null.
  static ShellExclusiveAccessContext* FromBrowser(Browser* browser);

  // ExclusiveAccessContext:
  Profile* GetProfile() override;
  bool IsFullscreen() const override;
  void EnterFullscreen(const GURL& url,
                       ExclusiveAccessBubbleType bubble_type,
                       int64_t display_id) override;
  void ExitFullscreen() override;
  void UpdateExclusiveAccessBubble(
      const ExclusiveAccessBubbleParams& params,
      ExclusiveAccessBubbleHideCallback first_hide_callback) override;
  bool IsExclusiveAccessBubbleDisplayed() const override;
  void OnExclusiveAccessUserInput() override;
  content::WebContents* GetWebContentsForExclusiveAccess() override;
  bool CanUserEnterFullscreen() const override;
  bool CanUserExitFullscreen() const override;

  // The instruction in force (none when hidden) and what it says.
  ExclusiveAccessBubbleType type() const {
    return shown_ ? type_ : EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE;
  }
  bool notify_download() const { return notify_download_; }
  bool show_on_next_input() const { return show_on_next_input_; }
  std::u16string GetInstructionText() const;

 private:
  // Shows the instruction as a new toast.
  void ShowToast();
  void OnToastDismissed(int32_t generation, int32_t reason);
  // Runs the stored first-hide callback once, if any.
  void RunFirstHideCallback(ExclusiveAccessBubbleHideReason reason);
  // Whether the page holding exclusive access had no input lately.
  bool LacksRecentInteraction() const;

  Profile* const profile_;
  Browser* const browser_;
  TabStripModel* const tab_strip_model_;
  views::Widget* const widget_;
  ui::AcceleratorProvider* const accelerator_provider_;
  base::WeakPtr<ShellToasts> toasts_;
  bool shown_ = false;
  url::Origin origin_;
  ExclusiveAccessBubbleType type_ = EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE;
  bool has_download_ = false;
  bool notify_download_ = false;
  ExclusiveAccessBubbleHideCallback first_hide_callback_;
  int32_t toast_serial_ = 0;
  int32_t generation_ = 0;
  base::TimeTicks snooze_until_;
  bool show_on_next_input_ = false;
  ui::ScopedUnownedUserData<ShellExclusiveAccessContext> registration_;
  base::WeakPtrFactory<ShellExclusiveAccessContext> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_EXCLUSIVE_ACCESS_CONTEXT_H_
