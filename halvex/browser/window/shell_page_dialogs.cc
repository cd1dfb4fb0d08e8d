#include "halvex/browser/window/shell_page_dialogs.h"

#include <utility>

namespace halvex {

ShellPageDialogItem::ShellPageDialogItem() = default;
ShellPageDialogItem::ShellPageDialogItem(const ShellPageDialogItem&) = default;
ShellPageDialogItem& ShellPageDialogItem::operator=(
    const ShellPageDialogItem&) = default;
ShellPageDialogItem::~ShellPageDialogItem() = default;

ShellPageDialog::ShellPageDialog() = default;
ShellPageDialog::ShellPageDialog(const ShellPageDialog&) = default;
ShellPageDialog& ShellPageDialog::operator=(const ShellPageDialog&) = default;
ShellPageDialog::~ShellPageDialog() = default;

ShellPageDialogAnswer::ShellPageDialogAnswer() = default;
ShellPageDialogAnswer::ShellPageDialogAnswer(const ShellPageDialogAnswer&) =
    default;
ShellPageDialogAnswer& ShellPageDialogAnswer::operator=(
    const ShellPageDialogAnswer&) = default;
ShellPageDialogAnswer::~ShellPageDialogAnswer() = default;

int32_t EffectivePageDialogLayout(int32_t layout) {
  return layout >= 0 && layout <= 3 ? layout : 1;
}

ShellPageDialogCardStyle GetPageDialogCardStyle(int32_t layout) {
  ShellPageDialogCardStyle style;
  style.layout = EffectivePageDialogLayout(layout);
  switch (style.layout) {
    case 0:
      style.max_width = 260;
      style.compact = true;
      style.icon_size = 44;
      style.icon_corner_radius = 10;
      break;
    case 2:
      style.max_width = 460;
      break;
    case 3:
      style.max_width = 600;
      break;
    default:
      style.max_width = 330;
      break;
  }
  return style;
}

bool PageDialogShowsOrigin(const ShellPageDialog& dialog) {
  return !dialog.origin.empty();
}

bool PageDialogIconShowsLetter(const ShellPageDialog& dialog) {
  return PageDialogShowsOrigin(dialog) && dialog.icon.IsEmpty();
}

ShellPageDialogItemIconKind GetPageDialogItemIconKind(
    const ShellPageDialogItem& item) {
  if (!item.icon.IsEmpty()) {
    return ShellPageDialogItemIconKind::kPicture;
  }
  if (!item.icon_letter.empty()) {
    return ShellPageDialogItemIconKind::kLetter;
  }
  return ShellPageDialogItemIconKind::kNone;
}

bool PageDialogHasItemList(const ShellPageDialog& dialog) {
  return !dialog.items.empty() || !dialog.items_status.empty();
}

bool PageDialogItemsAreGrid(const ShellPageDialog& dialog) {
  return dialog.items_columns >= 1;
}

int PageDialogRowHeight(const ShellPageDialog& dialog) {
  for (const ShellPageDialogItem& item : dialog.items) {
    if (!item.detail.empty()) {
      return 36;
    }
  }
  return 28;
}

bool PageDialogShowsSpinner(const ShellPageDialog& dialog) {
  return dialog.items_busy && !dialog.items_status.empty();
}

bool IsPageDialogItemSelectable(const ShellPageDialogItem& item) {
  return !item.heading && !item.disabled;
}

int32_t PageDialogSelectedItem(const ShellPageDialog& dialog) {
  if (!dialog.items_selectable || dialog.selected < 0 ||
      static_cast<size_t>(dialog.selected) >= dialog.items.size()) {
    return -1;
  }
  // A heading or disabled item can never have been chosen; an index that
  // names one is no selection.
  if (!IsPageDialogItemSelectable(
          dialog.items[static_cast<size_t>(dialog.selected)])) {
    return -1;
  }
  return dialog.selected;
}

namespace {

// An accept may be delivered: a selectable list needs a selection.
bool AcceptAllowed(const ShellPageDialog& dialog) {
  return !dialog.items_selectable || PageDialogSelectedItem(dialog) >= 0;
}

}  // namespace

bool PageDialogCanAccept(const ShellPageDialog& dialog) {
  return !dialog.accept.empty() && AcceptAllowed(dialog);
}

bool PageDialogCancelIsPrimary(const ShellPageDialog& dialog) {
  return dialog.cancel_is_primary && !dialog.cancel.empty();
}

std::u16string PageDialogItemsAccessibilityLabel(
    const std::vector<ShellPageDialogItem>& items) {
  std::u16string label;
  bool first = true;
  for (const ShellPageDialogItem& item : items) {
    if (!first) {
      label += u"; ";
    }
    first = false;
    label += item.title;
    if (!item.detail.empty()) {
      label += u", ";
      label += item.detail;
    }
    if (!item.note.empty()) {
      label += u", ";
      label += item.note;
    }
  }
  return label;
}

std::optional<ShellPageDialogAnswer> MakePageDialogAnswer(
    const ShellPageDialog& dialog,
    ShellPageDialogAction action,
    const ShellPageDialogFieldValues& fields) {
  bool accept = false;
  bool escaped = false;
  switch (action) {
    case ShellPageDialogAction::kAcceptButton:
      if (!PageDialogCanAccept(dialog)) {
        return std::nullopt;
      }
      accept = true;
      break;
    case ShellPageDialogAction::kCancelButton:
      if (dialog.cancel.empty()) {
        return std::nullopt;
      }
      break;
    case ShellPageDialogAction::kReturn:
      // Return presses the default button, when the card has it.
      if (PageDialogCancelIsPrimary(dialog)) {
        break;
      }
      if (!PageDialogCanAccept(dialog)) {
        return std::nullopt;
      }
      accept = true;
      break;
    case ShellPageDialogAction::kEscape:
      escaped = true;
      break;
    case ShellPageDialogAction::kItemActivated:
      if (!dialog.items_activate) {
        return std::nullopt;
      }
      [[fallthrough]];
    case ShellPageDialogAction::kItemDoubleClicked:
      if (!dialog.items_selectable || PageDialogSelectedItem(dialog) < 0) {
        return std::nullopt;
      }
      accept = true;
      break;
  }

  ShellPageDialogAnswer answer;
  answer.accept = accept;
  answer.escaped = escaped;
  if (dialog.has_text) {
    answer.text = fields.text;
  }
  if (dialog.has_password) {
    answer.password = fields.password;
  }
  answer.checked = !dialog.checkbox.empty() && fields.checked;
  answer.selected = PageDialogSelectedItem(dialog);
  return answer;
}

void RefreshPageDialog(ShellPageDialog& dialog, ShellPageDialog&& update) {
  dialog.items = std::move(update.items);
  dialog.items_selectable = update.items_selectable;
  dialog.selected = update.selected;
  dialog.items_status = std::move(update.items_status);
  dialog.items_busy = update.items_busy;
  dialog.link = std::move(update.link);
  dialog.accept = std::move(update.accept);
  dialog.preview = std::move(update.preview);
  dialog.preview_caption = std::move(update.preview_caption);
}

}  // namespace halvex
