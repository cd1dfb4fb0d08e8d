// The file system access prompts (view, edit, save a dangerous file, open a
// restricted folder) as page dialogs with a line that says what the site
// wants.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_FILE_SYSTEM_ACCESS_DIALOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_FILE_SYSTEM_ACCESS_DIALOG_H_

#include <memory>

#include "content/public/browser/web_contents.h"
#include "ui/base/models/dialog_model.h"
#include "url/origin.h"

namespace halvex {

enum class ShellFileSystemAccessKind {
  kView = 0,
  kEdit = 1,
  kSaveDangerous = 2,
  kOpenRestricted = 3,
};

// Takes `model` when it returns true; false leaves it to the platform's own
// dialog.
bool ShowShellFileSystemAccessDialog(std::unique_ptr<ui::DialogModel>& model,
                                     content::WebContents* page,
                                     const url::Origin& origin,
                                     ShellFileSystemAccessKind kind);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_FILE_SYSTEM_ACCESS_DIALOG_H_
