// Whether a download's file may harm the computer, and what the user said.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_DANGER_TYPE_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_DANGER_TYPE_H_

namespace download {

enum DownloadDangerType {
  DOWNLOAD_DANGER_TYPE_NOT_DANGEROUS = 0,
  // A file of a kind that can run code on the computer.
  DOWNLOAD_DANGER_TYPE_DANGEROUS_FILE = 1,
  // The user chose to keep a dangerous file.
  DOWNLOAD_DANGER_TYPE_USER_VALIDATED = 7,
};

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_DANGER_TYPE_H_
