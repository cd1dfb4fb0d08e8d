/*
 * Shows a file system access prompt's dialog model as a page card, with an added line built from
 * the kind of access and the site, such as "chat.example.com wants to edit files".
 */
#include "halvex/browser/window/shell_file_system_access_dialog.h"

#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_dialog_model.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

namespace {

std::u16string KindText(ShellFileSystemAccessKind kind) {
  switch (kind) {
    case ShellFileSystemAccessKind::kView:
      return Localized(u"{name} wants to view files", u"{name} 想查看文件");
    case ShellFileSystemAccessKind::kEdit:
      return Localized(u"{name} wants to edit files", u"{name} 想修改文件");
    case ShellFileSystemAccessKind::kSaveDangerous:
      return Localized(u"{name} wants to save a file", u"{name} 想保存文件");
    case ShellFileSystemAccessKind::kOpenRestricted:
      return Localized(u"{name} wants to open files", u"{name} 想打开文件");
  }
  // Reached only by a value outside the enum. The switch has no default case, which lets the
  // compiler point out a new kind without a text.
  return std::u16string();
}

}  // namespace

bool ShowShellFileSystemAccessDialog(std::unique_ptr<ui::DialogModel>& model,
                                     content::WebContents* page,
                                     const url::Origin& origin,
                                     ShellFileSystemAccessKind kind) {
  if (!CanShowPageDialog(page)) {
    // The model has not been touched yet, so the caller can still give it to the platform's
    // dialog.
    return false;
  }
  ShellDialogModelLayout layout;
  layout.layout = 0;
  layout.origin = ReplacePageDialogPlaceholder(
      KindText(kind), u"{name}", PageDialogSiteText(page, origin));
  // Set for viewing and editing only; the dangerous save and the restricted open leave it false.
  layout.cancel_never_primary = kind == ShellFileSystemAccessKind::kView ||
                                kind == ShellFileSystemAccessKind::kEdit;
  return ShellDialogModelHost::Show(model, page, layout);
}

}  // namespace halvex
