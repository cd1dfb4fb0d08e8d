// A profile's download preferences: the folder downloads go to
// ("download.default_directory") and the one pages are saved to
// ("savefile.default_directory"). The profile's download manager asks it
// for the folder of new downloads.
#ifndef CHROME_BROWSER_DOWNLOAD_DOWNLOAD_PREFS_H_
#define CHROME_BROWSER_DOWNLOAD_DOWNLOAD_PREFS_H_

#include "base/files/file_path.h"
#include "base/supports_user_data.h"
#include "content/public/browser/download_manager_delegate.h"

class PrefService;
class Profile;

namespace content {
class BrowserContext;
}

class DownloadPrefs : public base::SupportsUserData::Data,
                      public content::DownloadManagerDelegate {
 public:
  // The preferences of |context|'s profile (an off-the-record profile
  // shares its original profile's), made on first use; null when the
  // profile's preferences keep no download folder.
  static DownloadPrefs* FromBrowserContext(content::BrowserContext* context);

  DownloadPrefs(Profile* profile, PrefService* prefs);
  DownloadPrefs(const DownloadPrefs&) = delete;
  DownloadPrefs& operator=(const DownloadPrefs&) = delete;
  ~DownloadPrefs() override;

  // The chosen download folder, else "<profile folder>/Downloads".
  base::FilePath DownloadPath() const;
  // Sets the download folder and the save-file folder with it.
  void SetDownloadPath(const base::FilePath& path);
  // The chosen save-file folder, else the download folder.
  base::FilePath SaveFilePath() const;
  void SetSaveFilePath(const base::FilePath& path);

  // content::DownloadManagerDelegate:
  base::FilePath GetDefaultDownloadDirectory() override;

 private:
  Profile* const profile_;
  PrefService* const prefs_;
};

#endif  // CHROME_BROWSER_DOWNLOAD_DOWNLOAD_PREFS_H_
