/*
 * Builds the description of a dialog and runs the callbacks of its answers. A Builder owns a fresh
 * model and fills it through chained setters until Build() hands it over; from then on the
 * OnDialog methods report how the dialog ended. Running a callback uses it up, so a repeated
 * report does not run it again.
 */
#include "ui/base/models/dialog_model.h"

#include <utility>

#include "ui/base/l10n/l10n_util.h"

namespace ui {

DialogModelLabel::DialogModelLabel(std::u16string text)
    : text_(std::move(text)) {}

// static
DialogModelLabel DialogModelLabel::CreateWithReplacements(
    std::u16string message,
    std::vector<std::u16string> replacements) {
  DialogModelLabel label(std::move(message));
  label.replacements_ = std::move(replacements);
  return label;
}

std::u16string DialogModelLabel::GetString() const {
  // Without replacements the text is not scanned at all: "$$" and "$1" stay as written.
  if (replacements_.empty()) {
    return text_;
  }
  return l10n_util::ReplaceStringPlaceholders(text_, replacements_);
}

// The model's constructor is private, which std::make_unique could not reach; the nested Builder
// can.
DialogModel::Builder::Builder() : model_(new DialogModel()) {}
DialogModel::Builder::Builder(Builder&&) = default;
DialogModel::Builder& DialogModel::Builder::operator=(Builder&&) = default;
DialogModel::Builder::~Builder() = default;

DialogModel::Builder& DialogModel::Builder::SetTitle(std::u16string title) {
  model_->title_ = std::move(title);
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddParagraph(DialogModelLabel label,
                                                         bool visible) {
  // Shares one list with AddField, so the fields keep the order of the calls.
  model_->fields_.push_back(
      std::make_unique<DialogModelParagraph>(std::move(label), visible));
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddField(
    std::unique_ptr<DialogModelField> field) {
  model_->fields_.push_back(std::move(field));
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddOkButton(
    base::OnceClosure callback,
    std::u16string label) {
  // A second call replaces the whole button, and the earlier callback is dropped without being
  // run.
  model_->ok_button_ = Button{std::move(label), std::move(callback)};
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddCancelButton(
    base::OnceClosure callback,
    std::u16string label) {
  model_->cancel_button_ = Button{std::move(label), std::move(callback)};
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddExtraButton(
    base::OnceClosure callback,
    std::u16string label) {
  model_->extra_button_ = Button{std::move(label), std::move(callback)};
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddExtraLink(std::u16string label) {
  model_->extra_link_ = std::move(label);
  return *this;
}

DialogModel::Builder& DialogModel::Builder::OverrideDefaultButton(
    mojom::DialogButton button) {
  model_->override_default_button_ = button;
  return *this;
}

DialogModel::Builder& DialogModel::Builder::SetIsAlertDialog(bool is_alert) {
  model_->is_alert_dialog_ = is_alert;
  return *this;
}

DialogModel::Builder& DialogModel::Builder::SetCloseActionCallback(
    base::OnceClosure callback) {
  model_->close_callback_ = std::move(callback);
  return *this;
}

DialogModel::Builder& DialogModel::Builder::SetDialogDestroyingCallback(
    base::OnceClosure callback) {
  model_->destroying_callback_ = std::move(callback);
  return *this;
}

// Leaves the builder without a model. The setters dereference it, so none may be called after
// this.
std::unique_ptr<DialogModel> DialogModel::Builder::Build() {
  return std::move(model_);
}

DialogModel::DialogModel() = default;
DialogModel::~DialogModel() = default;

// Does nothing when there is no OK button or its callback is null or already used.
void DialogModel::OnDialogAcceptAction() {
  if (ok_button_ && ok_button_->callback) {
    std::move(ok_button_->callback).Run();
  }
}

void DialogModel::OnDialogCancelAction() {
  if (cancel_button_ && cancel_button_->callback) {
    std::move(cancel_button_->callback).Run();
  }
}

void DialogModel::OnDialogCloseAction(int reason) {
  // Stored first, so that the callback can already read it through close_reason(); it is kept even
  // when no callback is set.
  close_reason_ = reason;
  if (close_callback_) {
    std::move(close_callback_).Run();
  }
}

void DialogModel::OnDialogDestroying() {
  if (destroying_callback_) {
    std::move(destroying_callback_).Run();
  }
}

}  // namespace ui
