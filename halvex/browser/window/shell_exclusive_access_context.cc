/*
 * Shows the instruction for leaving full screen or pointer lock, and the download notice, as a
 * toast, and switches the window's full screen on and off. UpdateExclusiveAccessBubble stores the
 * type, origin and hide callback and calls ShowToast; the toast's end comes back through
 * OnToastDismissed, which runs the callback. shown_ says that an instruction is in force, which
 * outlasts its toast, so later user input can bring the toast back. generation_ grows whenever a
 * toast is given up or replaced, and a dismissal that carries an older number is ignored.
 */
#include "halvex/browser/window/shell_exclusive_access_context.h"

#include <utility>

#include "base/feature_list.h"
#include "base/functional/bind.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/exclusive_access/fullscreen_controller.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/ui_features.h"
#include "halvex/browser/window/shell_toasts.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/accelerators/accelerator_provider.h"
#include "ui/views/widget/widget.h"

namespace halvex {

namespace {

// The toast icons of the instruction.
constexpr int32_t kDownloadIcon = 5;
constexpr int32_t kFullscreenIcon = 6;
constexpr int32_t kPointerIcon = 7;

constexpr char16_t kEscapeKeyName[] = u"Esc";

}  // namespace

const int ShellExclusiveAccessContext::kDataKeyImpl = 0;

// registration_ enters this object in the browser's user data host, where FromBrowser finds it.
// |accelerator_provider| may be null and |toasts| may go away first, as both are checked before
// use; the browser, tab strip and widget are used unchecked.
ShellExclusiveAccessContext::ShellExclusiveAccessContext(
    Profile* profile,
    Browser* browser,
    TabStripModel* tab_strip_model,
    views::Widget* widget,
    ui::AcceleratorProvider* accelerator_provider,
    base::WeakPtr<ShellToasts> toasts)
    : profile_(profile),
      browser_(browser),
      tab_strip_model_(tab_strip_model),
      widget_(widget),
      accelerator_provider_(accelerator_provider),
      toasts_(std::move(toasts)),
      registration_(browser->GetUnownedUserDataHost(), *this) {}

ShellExclusiveAccessContext::~ShellExclusiveAccessContext() {
  // Ends the toast's generation before Close, so a dismissal reported from inside Close is ignored
  // and the callback runs once, below.
  ++generation_;
  if (toast_serial_ != 0 && toasts_) {
    toasts_->Close(toast_serial_);
  }
  RunFirstHideCallback(ExclusiveAccessBubbleHideReason::kInterrupted);
}

// static
ShellExclusiveAccessContext* ShellExclusiveAccessContext::FromBrowser(
    Browser* browser) {
  return browser ? ui::ScopedUnownedUserData<ShellExclusiveAccessContext>::Get(
                       browser->GetUnownedUserDataHost())
                 : nullptr;
}

Profile* ShellExclusiveAccessContext::GetProfile() {
  return profile_;
}

bool ShellExclusiveAccessContext::IsFullscreen() const {
  return widget_->IsFullscreen();
}

void ShellExclusiveAccessContext::EnterFullscreen(
    const GURL& url,
    ExclusiveAccessBubbleType bubble_type,
    int64_t display_id) {
  // A request that names a display goes on even when the window is already in full screen, though
  // the id is not passed to the widget.
  if (display_id == kInvalidDisplayId && widget_->IsFullscreen()) {
    return;
  }
  // Full screen on the window's own display, whichever was asked for.
  widget_->SetFullscreen(true, kInvalidDisplayId);
}

void ShellExclusiveAccessContext::ExitFullscreen() {
  FullscreenController* controller = browser_->fullscreen_controller();
  // Forced full screen is not left through this call.
  if (controller && controller->IsFullscreenForced()) {
    return;
  }
  if (widget_->IsFullscreen()) {
    widget_->SetFullscreen(false, kInvalidDisplayId);
  }
}

// Handles three cases in turn: hiding, the first showing, and a change to an instruction in force.
// A type of NONE with a download is not a hide; it shows the download notice alone.
void ShellExclusiveAccessContext::UpdateExclusiveAccessBubble(
    const ExclusiveAccessBubbleParams& params,
    ExclusiveAccessBubbleHideCallback first_hide_callback) {
  if (params.type == EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE &&
      !params.has_download) {
    // Hiding.
    if (first_hide_callback) {
      // This callback came with a request that shows nothing, so it is answered at once. The one
      // stored by an earlier showing is answered separately below.
      std::move(first_hide_callback)
          .Run(ExclusiveAccessBubbleHideReason::kNotShown);
    }
    if (!shown_) {
      return;
    }
    shown_ = false;
    notify_download_ = false;
    show_on_next_input_ = false;
    // The serial is taken out and the generation advanced before Close, so that a dismissal
    // arriving during Close finds nothing to do. The stored callback runs last, when the state is
    // already that of a hidden instruction.
    const int32_t old_serial = toast_serial_;
    toast_serial_ = 0;
    ++generation_;
    if (toasts_ && old_serial != 0) {
      toasts_->Close(old_serial);
    }
    RunFirstHideCallback(ExclusiveAccessBubbleHideReason::kInterrupted);
    return;
  }

  if (!shown_) {
    shown_ = true;
    origin_ = params.origin;
    type_ = params.type;
    has_download_ = params.has_download;
    notify_download_ = false;
    show_on_next_input_ = false;
    first_hide_callback_ = std::move(first_hide_callback);
    ShowToast();
    if (exclusive_access_bubble::IsPageFullscreenType(params.type) &&
        LacksRecentInteraction()) {
      // The user may not be looking at the page, so the next input brings the toast back if it has
      // gone, without waiting for the snooze to end.
      show_on_next_input_ = true;
    }
    return;
  }

  const bool displayed = IsExclusiveAccessBubbleDisplayed();
  // An identical request is ignored only while the toast is on screen; once it has timed out, the
  // same request shows it again.
  if (params.type == type_ && params.origin == origin_ && displayed &&
      !params.force_update) {
    // Nothing changes; the new callback is dropped unrun.
    return;
  }
  // A download that starts while the full screen toast is displayed sets both flags and keeps the
  // old type. A following update without a download, with the toast still displayed, keeps both
  // flags set, so the notice is not cut short. With the toast gone, the notice flag is dropped and
  // has_download_ follows the request.
  notify_download_ =
      displayed && (notify_download_ || params.has_download != has_download_);
  has_download_ = params.has_download || notify_download_;
  // Computed before type_ is overwritten, because only a change into page full screen counts.
  const bool check_interaction =
      !exclusive_access_bubble::IsPageFullscreenType(type_) &&
      exclusive_access_bubble::IsPageFullscreenType(params.type);
  origin_ = params.origin;
  if (!params.has_download) {
    type_ = params.type;
  }
  // The old toast's dismissal must not reach the callback that is swapped in next.
  ++generation_;
  ExclusiveAccessBubbleHideCallback replaced = std::move(first_hide_callback_);
  first_hide_callback_ = std::move(first_hide_callback);
  ShowToast();
  if (check_interaction && LacksRecentInteraction()) {
    show_on_next_input_ = true;
  }
  if (replaced) {
    // Runs last because the callback is outside code that may call back into this object.
    std::move(replaced).Run(ExclusiveAccessBubbleHideReason::kInterrupted);
  }
}

bool ShellExclusiveAccessContext::IsExclusiveAccessBubbleDisplayed() const {
  return shown_ && toasts_ && toast_serial_ != 0 &&
         toasts_->IsCurrent(toast_serial_);
}

// Input brings back a toast that has gone only after a pause: every input moves snooze_until_
// forward, so steady input keeps it away.
void ShellExclusiveAccessContext::OnExclusiveAccessUserInput() {
  if (!shown_) {
    return;
  }
  if (show_on_next_input_) {
    show_on_next_input_ = false;
    if (!IsExclusiveAccessBubbleDisplayed()) {
      ShowToast();
    }
  } else if (snooze_until_ < base::TimeTicks::Now()) {
    if (!IsExclusiveAccessBubbleDisplayed()) {
      ShowToast();
    }
  }
  snooze_until_ = base::TimeTicks::Now() + kSnooze;
}

content::WebContents*
ShellExclusiveAccessContext::GetWebContentsForExclusiveAccess() {
  return tab_strip_model_->GetActiveWebContents();
}

bool ShellExclusiveAccessContext::CanUserEnterFullscreen() const {
  return true;
}

bool ShellExclusiveAccessContext::CanUserExitFullscreen() const {
  return true;
}

std::u16string ShellExclusiveAccessContext::GetInstructionText() const {
  std::u16string key = kEscapeKeyName;
  // Page full screen and pointer lock are left with Esc. Browser full screen names the shortcut of
  // the full screen command unless holding Esc is enabled; Esc also stands in when there is no
  // provider, no shortcut or no text for it.
  const bool escape =
      (type_ != EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE &&
       !exclusive_access_bubble::IsBrowserFullscreenType(type_)) ||
      base::FeatureList::IsEnabled(
          features::kPressAndHoldEscToExitBrowserFullscreen);
  ui::Accelerator accelerator;
  if (!escape && accelerator_provider_ &&
      accelerator_provider_->GetAcceleratorForCommandId(IDC_FULLSCREEN,
                                                        &accelerator)) {
    const std::u16string text = accelerator.GetShortcutText();
    if (!text.empty()) {
      key = text;
    }
  }
  return exclusive_access_bubble::GetInstructionTextForType(
      type_, key, url::Origin(), has_download_, notify_download_);
}

void ShellExclusiveAccessContext::ShowToast() {
  // Cleared first, so every early way out leaves the instruction without a displayed toast.
  toast_serial_ = 0;
  const int32_t generation = ++generation_;
  snooze_until_ = base::TimeTicks::Now() + kSnooze;
  if (!toasts_ ||
      (type_ == EXCLUSIVE_ACCESS_BUBBLE_TYPE_NONE && !has_download_)) {
    return;
  }
  ShellToastRequest request;
  request.tab_id = 0;
  const bool pointer_lock =
      type_ == EXCLUSIVE_ACCESS_BUBBLE_TYPE_POINTERLOCK_EXIT_INSTRUCTION;
  // The download icon wins even when the pointer is locked.
  request.icon = has_download_  ? kDownloadIcon
                 : pointer_lock ? kPointerIcon
                                : kFullscreenIcon;
  request.text = SplitToastText(GetInstructionText());
  request.dark = pointer_lock ? widget_->IsFullscreen() : true;
  request.duration = kToastDuration;
  request.restart_on_show = true;
  request.dismissed =
      base::BindOnce(&ShellExclusiveAccessContext::OnToastDismissed,
                     weak_factory_.GetWeakPtr(), generation);
  const int32_t serial = toasts_->Show(std::move(request));
  // Show may dismiss or replace toasts before it returns. The serial is kept only if no newer
  // generation began, the toasts still exist and this toast is the current one.
  if (generation_ == generation && toasts_ && toasts_->IsCurrent(serial)) {
    toast_serial_ = serial;
  }
}

void ShellExclusiveAccessContext::OnToastDismissed(int32_t generation,
                                                   int32_t reason) {
  if (generation != generation_) {
    return;
  }
  // shown_ stays true, so OnExclusiveAccessUserInput can show the instruction again. The callback
  // is used up by the first dismissal, and later ones find it empty.
  toast_serial_ = 0;
  RunFirstHideCallback(reason == kToastTimedOut
                           ? ExclusiveAccessBubbleHideReason::kTimeout
                           : ExclusiveAccessBubbleHideReason::kInterrupted);
}

void ShellExclusiveAccessContext::RunFirstHideCallback(
    ExclusiveAccessBubbleHideReason reason) {
  if (first_hide_callback_) {
    // Moving the callback out empties the member before it runs, so a nested call cannot run it
    // twice.
    std::move(first_hide_callback_).Run(reason);
  }
}

bool ShellExclusiveAccessContext::LacksRecentInteraction() const {
  FullscreenController* controller = browser_->fullscreen_controller();
  // Without a controller or a tab that holds full screen the answer is false, and no repeat on the
  // next input is asked for.
  return controller && controller->exclusive_access_tab() &&
         !controller->HasRecentUserInteraction();
}

}  // namespace halvex
