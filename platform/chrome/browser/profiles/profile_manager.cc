/*
 * Loads profiles on demand into a map keyed by folder path and records each in the attributes
 * storage. GetProfile loads at once and does not check the folder; the asynchronous ways in go
 * through FinishCreateProfile, which does. Releasing a profile takes it out of the map but leaves
 * its attributes entry in place.
 */
#include "chrome/browser/profiles/profile_manager.h"

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/common/chrome_constants.h"

namespace {

// Null without a browser process, in which case the attributes storage keeps its entries in memory
// only.
PrefService* BrowserLocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

}  // namespace

ProfileManager::ProfileManager(const base::FilePath& user_data_dir)
    : user_data_dir_(user_data_dir),
      attributes_storage_(BrowserLocalState(), user_data_dir) {}

ProfileManager::~ProfileManager() {
  // Off-the-record profiles go with their regular profiles.
  while (!profiles_.empty()) {
    // Taken out of the map before it is destroyed, so a lookup made during its destruction neither
    // finds it nor touches a map in the middle of an erase.
    auto node = profiles_.extract(profiles_.begin());
    node.mapped().reset();
  }
}

// static
base::FilePath ProfileManager::GetDefaultProfileDir(
    const base::FilePath& user_data_dir) {
  return user_data_dir.Append(chrome::kInitialProfile);
}

// static
Profile* ProfileManager::GetLastUsedProfile() {
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (!manager) {
    return nullptr;
  }
  return manager->GetProfile(GetDefaultProfileDir(manager->user_data_dir()));
}

Profile* ProfileManager::GetProfile(const base::FilePath& profile_dir) {
  if (Profile* profile = GetProfileByPath(profile_dir)) {
    return profile;
  }
  const std::string locale =
      g_browser_process ? g_browser_process->GetApplicationLocale() : "en-US";
  auto profile = std::make_unique<ProfileImpl>(profile_dir, locale);
  Profile* raw = profile.get();
  // Stored before the attributes are added, so an observer of OnProfileAdded can already find the
  // loaded profile by its path.
  profiles_[profile_dir] = std::move(profile);
  // Matters for a folder seen for the first time; a known one keeps its name and flag.
  attributes_storage_.AddProfile(
      profile_dir, attributes_storage_.ChooseNameForNewProfile(), true);
  return raw;
}

Profile* ProfileManager::GetProfileByPath(
    const base::FilePath& profile_dir) const {
  auto it = profiles_.find(profile_dir);
  return it == profiles_.end() ? nullptr : it->second.get();
}

bool ProfileManager::IsProfileFolderName(
    const base::FilePath& profile_dir) const {
  // For user-data folder "/u", "/u/Profile 1" passes, while "/u" and "/u/a/b" fail on the parent.
  // Rebuilding the path also rejects other spellings such as "/u/Profile 1/", which would be a
  // separate key in the maps.
  const std::string name = profile_dir.BaseName().value();
  return profile_dir.DirName() == user_data_dir_ && !name.empty() &&
         name != "." && name != ".." && name.find('/') == std::string::npos &&
         profile_dir == user_data_dir_.Append(name);
}

std::unique_ptr<Profile> ProfileManager::ReleaseProfile(
    const base::FilePath& profile_dir) {
  // Extracting hands over ownership without destroying the profile, and gives an empty node for an
  // unknown path.
  auto node = profiles_.extract(profile_dir);
  return node.empty() ? nullptr : std::move(node.mapped());
}

std::vector<Profile*> ProfileManager::GetLoadedProfiles() const {
  std::vector<Profile*> profiles;
  for (const auto& [path, profile] : profiles_) {
    profiles.push_back(profile.get());
  }
  return profiles;
}

void ProfileManager::CreateProfileAsync(const base::FilePath& profile_dir,
                                        CreateCallback callback) {
  // Bound to a weak pointer: if the manager is destroyed first, the callback is dropped without
  // being run.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ProfileManager::FinishCreateProfile,
                                weak_factory_.GetWeakPtr(), profile_dir,
                                std::move(callback)));
}

void ProfileManager::FinishCreateProfile(const base::FilePath& profile_dir,
                                         CreateCallback callback) {
  // Checked when the task runs and not when it is posted, because the folder may be marked for
  // deletion in between.
  if (!IsProfileFolderName(profile_dir) ||
      delete_profile_helper_.IsMarkedForDeletion(profile_dir)) {
    std::move(callback).Run(nullptr);
    return;
  }
  std::move(callback).Run(GetProfile(profile_dir));
}

// static
void ProfileManager::CreateMultiProfileAsync(
    const std::u16string& name,
    size_t icon_index,
    bool is_hidden,
    CreateCallback initialized_callback) {
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (!manager) {
    // Posted and not run directly, so the callback comes after this function returns, as it does
    // when there is a manager.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(initialized_callback), nullptr));
    return;
  }
  ProfileAttributesStorage& storage = manager->GetProfileAttributesStorage();
  base::FilePath dir;
  // A number is free when no entry, loaded profile, folder on disk or pending deletion uses it.
  // With an entry for "Profile 1" and a leftover folder "Profile 2", the result is "Profile 3".
  for (int n = 1;; ++n) {
    dir = manager->user_data_dir().Append("Profile " + base::NumberToString(n));
    if (!storage.GetProfileAttributesWithPath(dir) &&
        !manager->GetProfileByPath(dir) && !base::PathExists(dir) &&
        !manager->GetDeleteProfileHelper().IsMarkedForDeletion(dir)) {
      break;
    }
  }
  // Adding the entry now reserves the folder, so a second call made before the task runs picks the
  // next number. It also fixes the name, because GetProfile's later add leaves an existing entry
  // unchanged.
  storage.AddProfile(dir, name, /*is_using_default_name=*/false);
  manager->CreateProfileAsync(dir, std::move(initialized_callback));
}
