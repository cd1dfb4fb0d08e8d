/*
 * Reads and writes the two folder preferences of a profile and supplies the fallbacks for unset
 * ones. One object per original profile is made on demand and stored in that profile's user data.
 * The values themselves live in the PrefService, so a change made there directly shows up at the
 * next call.
 */
#include "chrome/browser/download/download_prefs.h"

#include <memory>

#include "chrome/browser/profiles/profile.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"

namespace {
// Used only for its address, as the user data key.
const int kDownloadPrefsKey = 0;
}  // namespace

// static
DownloadPrefs* DownloadPrefs::FromBrowserContext(
    content::BrowserContext* context) {
  if (!context) {
    return nullptr;
  }
  // Going to the original profile first is what makes a private window share the same object.
  Profile* profile = Profile::FromBrowserContext(context)->GetOriginalProfile();
  if (auto* prefs = static_cast<DownloadPrefs*>(
          profile->GetUserData(&kDownloadPrefsKey))) {
    return prefs;
  }
  PrefService* prefs = profile->GetPrefs();
  // Both preferences must be registered, since the methods read them without checking again.
  // Nothing is cached on failure.
  if (!prefs || !prefs->FindPreference(prefs::kDownloadDefaultDirectory) ||
      !prefs->FindPreference(prefs::kSaveFileDefaultDirectory)) {
    return nullptr;
  }
  auto made = std::make_unique<DownloadPrefs>(profile, prefs);
  DownloadPrefs* raw = made.get();
  profile->SetUserData(&kDownloadPrefsKey, std::move(made));
  return raw;
}

DownloadPrefs::DownloadPrefs(Profile* profile, PrefService* prefs)
    : profile_(profile), prefs_(prefs) {}

DownloadPrefs::~DownloadPrefs() = default;

// With no folder chosen, a profile in "/p" yields "/p/Downloads"; a profile without a folder
// yields an empty path.
base::FilePath DownloadPrefs::DownloadPath() const {
  base::FilePath path = prefs_->GetFilePath(prefs::kDownloadDefaultDirectory);
  if (!path.empty()) {
    return path;
  }
  const base::FilePath profile_dir = profile_->GetPath();
  return profile_dir.empty() ? base::FilePath()
                             : profile_dir.Append("Downloads");
}

void DownloadPrefs::SetDownloadPath(const base::FilePath& path) {
  prefs_->SetFilePath(prefs::kDownloadDefaultDirectory, path);
  // Overwrites a save-file folder chosen earlier; a caller that wants the two to differ must call
  // SetSaveFilePath afterwards.
  prefs_->SetFilePath(prefs::kSaveFileDefaultDirectory, path);
}

base::FilePath DownloadPrefs::SaveFilePath() const {
  base::FilePath path = prefs_->GetFilePath(prefs::kSaveFileDefaultDirectory);
  // Falls back in two steps: to the chosen download folder, then to the one inside the profile.
  return path.empty() ? DownloadPath() : path;
}

void DownloadPrefs::SetSaveFilePath(const base::FilePath& path) {
  prefs_->SetFilePath(prefs::kSaveFileDefaultDirectory, path);
}

base::FilePath DownloadPrefs::GetDefaultDownloadDirectory() {
  // Returns the bare preference, without the fallback in DownloadPath(), so it is empty while no
  // folder is chosen.
  return prefs_->GetFilePath(prefs::kDownloadDefaultDirectory);
}
