// The three questions of a page's access to the user's files: the
// permission to view or edit the files it chose, the refusal of a protected
// folder and the warning before saving a file of a dangerous type.
#ifndef CHROME_BROWSER_UI_FILE_SYSTEM_ACCESS_FILE_SYSTEM_ACCESS_DIALOGS_H_
#define CHROME_BROWSER_UI_FILE_SYSTEM_ACCESS_FILE_SYSTEM_ACCESS_DIALOGS_H_

#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "url/origin.h"

namespace content {
class WebContents;
}

enum class FileSystemAccessPermissionAction { kGranted, kDenied, kDismissed };

struct FileSystemAccessPermissionRequest {
  enum class Access { kRead, kWrite, kReadWrite };
  struct FileRequestData {
    base::FilePath path;
    Access access = Access::kRead;
  };

  FileSystemAccessPermissionRequest();
  FileSystemAccessPermissionRequest(const FileSystemAccessPermissionRequest&);
  ~FileSystemAccessPermissionRequest();

  url::Origin origin;
  std::vector<FileRequestData> file_request_data;
};

using FileSystemAccessPermissionCallback =
    base::OnceCallback<void(FileSystemAccessPermissionAction)>;

void ShowFileSystemAccessPermissionDialog(
    const FileSystemAccessPermissionRequest& request,
    FileSystemAccessPermissionCallback callback,
    content::WebContents* contents);

// Answers true to choose another folder, false to give up.
void ShowFileSystemAccessRestrictedDirectoryDialog(
    const url::Origin& origin,
    base::OnceCallback<void(bool choose_other)> callback,
    content::WebContents* contents);

// Answers true to save anyway.
void ShowFileSystemAccessDangerousFileDialog(
    const url::Origin& origin,
    const base::FilePath& path,
    base::OnceCallback<void(bool save)> callback,
    content::WebContents* contents);

#endif  // CHROME_BROWSER_UI_FILE_SYSTEM_ACCESS_FILE_SYSTEM_ACCESS_DIALOGS_H_
