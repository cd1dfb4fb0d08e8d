// A dialog described as data: a title, fields (paragraphs and others), an
// OK button, optional cancel and extra buttons, and the callbacks of its
// answers. A host shows it and reports how it ended.
#ifndef UI_BASE_MODELS_DIALOG_MODEL_H_
#define UI_BASE_MODELS_DIALOG_MODEL_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"

namespace ui {

namespace mojom {
enum class DialogButton { kNone = 0, kOk = 1, kCancel = 2 };
}  // namespace mojom

class DialogModel;

// Shows a model; the model asks it to close.
class DialogModelHost {
 public:
  virtual void Close() = 0;
  // The model's buttons changed (labels, enabled state).
  virtual void OnDialogButtonChanged() = 0;

 protected:
  virtual ~DialogModelHost() = default;
};

// A text, given as it stands or as a message with replacements.
class DialogModelLabel {
 public:
  explicit DialogModelLabel(std::u16string text);
  // `message` holds "$1".. placeholders for `replacements`.
  static DialogModelLabel CreateWithReplacements(
      std::u16string message,
      std::vector<std::u16string> replacements);

  bool has_replacements() const { return !replacements_.empty(); }
  // The text, with the replacements put in (in one pass).
  std::u16string GetString() const;

 private:
  std::u16string text_;
  std::vector<std::u16string> replacements_;
};

class DialogModelField {
 public:
  enum Type { kParagraph, kCheckbox, kTextfield, kCombobox, kCustom };

  DialogModelField(Type type, bool visible) : type_(type), visible_(visible) {}
  virtual ~DialogModelField() = default;

  Type type() const { return type_; }
  bool is_visible() const { return visible_; }
  void set_visible(bool visible) { visible_ = visible; }

 private:
  const Type type_;
  bool visible_;
};

class DialogModelParagraph : public DialogModelField {
 public:
  explicit DialogModelParagraph(DialogModelLabel label, bool visible = true)
      : DialogModelField(kParagraph, visible), label_(std::move(label)) {}
  const DialogModelLabel& label() const { return label_; }

 private:
  DialogModelLabel label_;
};

class DialogModel {
 public:
  struct Button {
    std::u16string label;
    base::OnceClosure callback;
  };

  class Builder {
   public:
    Builder();
    Builder(Builder&&);
    Builder& operator=(Builder&&);
    ~Builder();
    Builder& SetTitle(std::u16string title);
    Builder& AddParagraph(DialogModelLabel label, bool visible = true);
    // Any field other than a paragraph.
    Builder& AddField(std::unique_ptr<DialogModelField> field);
    Builder& AddOkButton(base::OnceClosure callback, std::u16string label);
    Builder& AddCancelButton(base::OnceClosure callback,
                             std::u16string label = std::u16string());
    Builder& AddExtraButton(base::OnceClosure callback, std::u16string label);
    Builder& AddExtraLink(std::u16string label);
    Builder& OverrideDefaultButton(mojom::DialogButton button);
    // An alert asks the user to read before answering.
    Builder& SetIsAlertDialog(bool is_alert);
    Builder& SetCloseActionCallback(base::OnceClosure callback);
    Builder& SetDialogDestroyingCallback(base::OnceClosure callback);
    std::unique_ptr<DialogModel> Build();

   private:
    std::unique_ptr<DialogModel> model_;
  };

  DialogModel(const DialogModel&) = delete;
  DialogModel& operator=(const DialogModel&) = delete;
  ~DialogModel();

  const std::u16string& title() const { return title_; }
  const std::vector<std::unique_ptr<DialogModelField>>& fields() const {
    return fields_;
  }
  const std::optional<Button>& ok_button() const { return ok_button_; }
  const std::optional<Button>& cancel_button() const { return cancel_button_; }
  const std::optional<Button>& extra_button() const { return extra_button_; }
  const std::optional<std::u16string>& extra_link() const {
    return extra_link_;
  }
  std::optional<mojom::DialogButton> override_default_button() const {
    return override_default_button_;
  }
  bool is_alert_dialog() const { return is_alert_dialog_; }

  DialogModelHost* host() const { return host_; }
  void set_host(DialogModelHost* host) { host_ = host; }

  // How the dialog ended; each runs its callback once.
  void OnDialogAcceptAction();
  void OnDialogCancelAction();
  // `reason` tells why (0: closed without a button).
  void OnDialogCloseAction(int reason);
  void OnDialogDestroying();
  int close_reason() const { return close_reason_; }

 private:
  DialogModel();

  std::u16string title_;
  std::vector<std::unique_ptr<DialogModelField>> fields_;
  std::optional<Button> ok_button_;
  std::optional<Button> cancel_button_;
  std::optional<Button> extra_button_;
  std::optional<std::u16string> extra_link_;
  std::optional<mojom::DialogButton> override_default_button_;
  bool is_alert_dialog_ = false;
  base::OnceClosure close_callback_;
  base::OnceClosure destroying_callback_;
  DialogModelHost* host_ = nullptr;
  int close_reason_ = -1;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_DIALOG_MODEL_H_
