/*
 * Shows a dialog for a page whose renderer has stopped responding and lets the user wait for it or
 * end its process. Showing fills the table model, posts the dialog's text and buttons, and then
 * stores a pointer to the dialog in a slot on the page, by which later calls find it. From then on
 * the dialog owns itself. The user's answer, the model's tab events and a matching hide request
 * all end in CloseWithNoAction(), which frees the slot and schedules the deletion.
 */
#include "halvex/browser/window/shell_hung_renderer_dialog.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/hang_monitor/hang_crash_dump.h"
#include "chrome/browser/ui/hung_renderer/hung_renderer_dialogs.h"
#include "chrome/grit/generated_resources.h"
#include "ui/base/l10n/l10n_util.h"

namespace halvex {

namespace {

// The numbers are what the histogram records, so keep them fixed and add new actions at the end,
// moving kMaxValue along.
enum class UserAction { kWait = 0, kKill = 1, kClose = 2, kMaxValue = kClose };

// The page's dialog, found through a slot of the page (not owned).
class HungDialogSlot : public base::SupportsUserData::Data {
 public:
  explicit HungDialogSlot(ShellHungRendererDialog* dialog) : dialog(dialog) {}
  ShellHungRendererDialog* const dialog;
};

// The variable's own address serves as the key, which makes it unique among the page's user data.
const void* const kSlotKey = &kSlotKey;

ShellHungRendererDialog* GetSlot(content::WebContents* page) {
  auto* slot = static_cast<HungDialogSlot*>(page->GetUserData(kSlotKey));
  return slot ? slot->dialog : nullptr;
}

// False as well when the page has no tab or its tab has no window.
bool IsPageWindowVisible(content::WebContents* page) {
  std::optional<ShellPageDialogTab> tab = FindPageDialogTab(page);
  return tab && tab->window && tab->window->IsWidgetVisible();
}

constexpr int kResultCodeHung = 2;

}  // namespace

bool ShowShellHungRendererDialog(
    content::WebContents* page,
    content::RenderWidgetHost* render_widget_host,
    base::RepeatingClosure hang_monitor_restarter) {
  if (!CanShowPageDialog(page)) {
    return false;
  }
  // True means the hang is dealt with, not that a dialog was put up: it is also returned when
  // dialogs are suppressed or this page already has one.
  if (AreHungRendererDialogsSuppressed() || GetSlot(page)) {
    return true;
  }
  // Nobody would see a dialog in a hidden window, so the hang monitor is started again instead and
  // can report later.
  if (!IsPageWindowVisible(page)) {
    if (hang_monitor_restarter) {
      hang_monitor_restarter.Run();
    }
    return true;
  }
  auto dialog = std::make_unique<ShellHungRendererDialog>(page);
  // Has to come before Post(), which reads the row count, the pages and their titles from the
  // model.
  dialog->model_->InitForWebContents(page, render_widget_host,
                                     std::move(hang_monitor_restarter));
  if (!dialog->Post()) {
    dialog->model_->Reset();
    return false;
  }
  // The slot does not delete the dialog, so release() hands the object over to itself;
  // CloseWithNoAction() is what frees it.
  page->SetUserData(kSlotKey,
                    std::make_unique<HungDialogSlot>(dialog.release()));
  return true;
}

bool HideShellHungRendererDialog(
    content::WebContents* page,
    content::RenderWidgetHost* render_widget_host) {
  ShellHungRendererDialog* dialog = page ? GetSlot(page) : nullptr;
  if (!dialog) {
    return false;
  }
  if (AreHungRendererDialogsSuppressed()) {
    return true;
  }
  // A request for another widget leaves the dialog up, yet still returns true because the page has
  // one.
  if (dialog->model_->RowCount() == 0 ||
      dialog->model_->GetRenderWidgetHost() == render_widget_host) {
    dialog->CloseWithNoAction();
  }
  return true;
}

bool IsShellHungRendererDialogShowing(content::WebContents* page) {
  return page && GetSlot(page);
}

ShellHungRendererDialog::ShellHungRendererDialog(content::WebContents* page)
    : page_(page->GetWeakPtr()),
      model_(std::make_unique<HungPagesTableModel>(this)) {}

// The weak pointers go first so that dropping the entry cannot call OnAnswer(), and the entry goes
// before the model that OnAnswer() uses.
ShellHungRendererDialog::~ShellHungRendererDialog() {
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
  model_.reset();
}

bool ShellHungRendererDialog::Post() {
  const int rows = model_->RowCount();
  ShellPageDialog dialog;
  dialog.layout = 1;
  dialog.title = l10n_util::GetPluralStringFUTF16(
      IDS_BROWSER_HANGMONITOR_RENDERER_TITLE, rows);
  dialog.body =
      l10n_util::GetPluralStringFUTF16(IDS_BROWSER_HANGMONITOR_RENDERER, rows);
  const std::vector<content::WebContents*> pages = model_->GetHungWebContents();
  for (size_t i = 0; i < pages.size(); ++i) {
    ShellPageDialogItem item;
    SetPageDialogItemIcon(pages[i], &item);
    item.title = model_->GetText(static_cast<int>(i));
    dialog.items.push_back(std::move(item));
  }
  dialog.accept =
      l10n_util::GetStringUTF16(IDS_BROWSER_HANGMONITOR_RENDERER_WAIT);
  dialog.cancel = l10n_util::GetPluralStringFUTF16(
      IDS_BROWSER_HANGMONITOR_RENDERER_END, rows);
  // Bound through a weak pointer, so an answer arriving after the dialog has closed is ignored.
  entry_ = PostPageDialog(page_.get(), dialog,
                          base::BindOnce(&ShellHungRendererDialog::OnAnswer,
                                         weak_factory_.GetWeakPtr()));
  return !!entry_;
}

void ShellHungRendererDialog::TabUpdated() {
  // Must come before closing, which resets the model.
  model_->RestartHangMonitorTimeout();
  CloseWithNoAction();
}

void ShellHungRendererDialog::TabDestroyed() {
  CloseWithNoAction();
}

void ShellHungRendererDialog::OnAnswer(const ShellPageDialogAnswer& answer) {
  // Accepting and pressing Escape both keep the process and restart the timer; they differ in the
  // action recorded. Other answers end the process.
  if (answer.accept || answer.escaped) {
    base::UmaHistogramEnumeration(
        kHungRendererUserActionHistogram,
        answer.accept ? UserAction::kWait : UserAction::kClose);
    model_->RestartHangMonitorTimeout();
  } else {
    base::UmaHistogramEnumeration(kHungRendererUserActionHistogram,
                                  UserAction::kKill);
    content::RenderWidgetHost* widget = model_->GetRenderWidgetHost();
    content::RenderProcessHost* process =
        widget ? widget->GetProcess() : nullptr;
    // The process may have gone while the dialog was open. The dump is taken before the shutdown
    // because it needs the hung process still running.
    if (process && process->IsInitializedAndNotDead()) {
      CrashDumpHungChildProcess(process->GetProcessHandle());
      process->Shutdown(kResultCodeHung);
    }
  }
  CloseWithNoAction();
}

void ShellHungRendererDialog::CloseWithNoAction() {
  // Resetting the model or the entry may lead back here, and a second pass would schedule the
  // deletion twice.
  if (closing_) {
    return;
  }
  closing_ = true;
  model_->Reset();
  entry_.reset();
  std::unique_ptr<base::SupportsUserData::Data> slot;
  // The page may be gone already. Taking the slot out now, not at deletion, lets a new dialog be
  // shown for the page right away.
  if (content::WebContents* page = page_.get(); page && GetSlot(page) == this) {
    slot = page->TakeUserData(kSlotKey);
  }
  weak_factory_.InvalidateWeakPtrs();
  // Deleted later because the callers, such as OnAnswer() and the model's tab events, are still
  // running inside this object or its model.
  DeletePageDialogObjectSoon(FROM_HERE, this);
}

}  // namespace halvex
