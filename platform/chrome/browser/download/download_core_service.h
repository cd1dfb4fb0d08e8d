// The downloads of the whole browser process: every loaded profile and
// its off-the-record profile.
#ifndef CHROME_BROWSER_DOWNLOAD_DOWNLOAD_CORE_SERVICE_H_
#define CHROME_BROWSER_DOWNLOAD_DOWNLOAD_CORE_SERVICE_H_

// The running downloads that quitting now would lose (transient ones left
// out); 0 without a profile manager.
int InProgressDownloadCountAllProfiles();

// Cancels every download that InProgressDownloadCountAllProfiles counts.
void CancelDownloadsAllProfiles();

#endif  // CHROME_BROWSER_DOWNLOAD_DOWNLOAD_CORE_SERVICE_H_
