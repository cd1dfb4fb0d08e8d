/*
 * Shows a dialog model as a page dialog and reports the outcome back to the model. Show copies the
 * texts into a ShellPageDialog, hands the model to a new host and posts the dialog. Answers, a
 * closing model, a destroyed page and a cross-site navigation all lead to Finish, which runs one
 * model action, tells the model it is being destroyed and schedules the host's deletion.
 */
#include "halvex/browser/window/shell_dialog_model.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/strings/grit/ui_strings.h"

namespace halvex {

// A move from docs.example.com to files.example.com stays within one site, while other.example is
// another. With private registries included, two hosts directly below such a registry's suffix
// count as different sites. Navigations that did not commit leave the page in place and give
// false.
bool IsCrossSiteMainFrameNavigation(content::NavigationHandle* navigation) {
  return navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
         !net::registry_controlled_domains::SameDomainOrHost(
             navigation->GetURL(), navigation->GetPreviousPrimaryMainFrameURL(),
             net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
}

// static
bool ShellDialogModelHost::ModelFits(const ui::DialogModel& model) {
  if (!model.ok_button() || model.extra_button() || model.extra_link()) {
    return false;
  }
  // Visibility is not considered here, so a hidden field of another type also makes the model
  // unfit.
  for (const auto& field : model.fields()) {
    if (field->type() != ui::DialogModelField::kParagraph) {
      return false;
    }
  }
  return true;
}

// static
bool ShellDialogModelHost::Show(std::unique_ptr<ui::DialogModel>& model,
                                content::WebContents* page,
                                const ShellDialogModelLayout& layout) {
  if (!model || !CanShowPageDialog(page) || !ModelFits(*model)) {
    return false;
  }
  ShellPageDialog dialog;
  dialog.layout = layout.layout;
  dialog.origin = layout.origin;
  SetPageDialogIcon(page, &dialog);
  dialog.title = model->title();
  for (const auto& field : model->fields()) {
    if (!field->is_visible()) {
      continue;
    }
    // The cast relies on ModelFits having accepted nothing but paragraphs.
    const auto& paragraph =
        static_cast<const ui::DialogModelParagraph&>(*field);
    if (!dialog.body.empty()) {
      dialog.body += u"\n\n";
    }
    dialog.body += paragraph.label().GetString();
  }
  dialog.accept = model->ok_button()->label;
  if (model->cancel_button()) {
    dialog.cancel = model->cancel_button()->label.empty()
                        ? l10n_util::GetStringUTF16(IDS_APP_CANCEL)
                        : model->cancel_button()->label;
  }
  dialog.cancel_is_primary =
      !layout.cancel_never_primary &&
      model->override_default_button() == ui::mojom::DialogButton::kCancel;

  // Read now, because the next line moves the model away.
  const bool alert = model->is_alert_dialog();
  auto* host = new ShellDialogModelHost(std::move(model), page);
  host->entry_ =
      PostPageDialog(page, dialog,
                     base::BindOnce(&ShellDialogModelHost::OnAnswer,
                                    host->weak_factory_.GetWeakPtr()));
  if (!host->entry_) {
    // The model already belongs to the host, so a dialog that could not be posted ends as closed
    // and Show still returns true.
    host->Finish(FinishKind::kClose);
    return true;
  }
  host->entry_->accept_guard = !dialog.cancel_is_primary || alert;
  return true;
}

ShellDialogModelHost::ShellDialogModelHost(
    std::unique_ptr<ui::DialogModel> model,
    content::WebContents* page)
    : content::WebContentsObserver(page), model_(std::move(model)) {
  model_->set_host(this);
}

ShellDialogModelHost::~ShellDialogModelHost() {
  // Weak pointers go first, so that dropping the entry cannot lead back into OnAnswer while the
  // members are being torn down.
  weak_factory_.InvalidateWeakPtrs();
  entry_.reset();
  model_.reset();
  Observe(nullptr);
}

void ShellDialogModelHost::Close() {
  entry_.reset();
  // The card goes at once, but the model's callbacks wait for a later task, so they do not run
  // inside the model's own call to Close. If another ending comes first, it invalidates the weak
  // pointer and this task does nothing.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&ShellDialogModelHost::Finish, weak_factory_.GetWeakPtr(),
                     FinishKind::kClose));
}

void ShellDialogModelHost::OnDialogButtonChanged() {}

void ShellDialogModelHost::WebContentsDestroyed() {
  Finish(FinishKind::kClose);
}

void ShellDialogModelHost::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  if (IsCrossSiteMainFrameNavigation(navigation)) {
    Finish(FinishKind::kClose);
  }
}

void ShellDialogModelHost::OnAnswer(const ShellPageDialogAnswer& answer) {
  if (answer.accept) {
    Finish(FinishKind::kAccept);
  } else {
    Finish(answer.escaped ? FinishKind::kClose : FinishKind::kCancel);
  }
}

void ShellDialogModelHost::Finish(FinishKind kind) {
  if (finished_) {
    return;
  }
  // Set before any callback runs, so an action that ends the dialog again returns early above.
  finished_ = true;
  Observe(nullptr);
  entry_.reset();
  weak_factory_.InvalidateWeakPtrs();
  switch (kind) {
    case FinishKind::kAccept:
      model_->OnDialogAcceptAction();
      break;
    case FinishKind::kCancel:
      model_->OnDialogCancelAction();
      break;
    case FinishKind::kClose:
      model_->OnDialogCloseAction(0);
      break;
  }
  model_->OnDialogDestroying();
  // Deletion is deferred because Finish can be running inside a callback from the entry or the
  // observed page.
  DeletePageDialogObjectSoon(FROM_HERE, this);
}

}  // namespace halvex
