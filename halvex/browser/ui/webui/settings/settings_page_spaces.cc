// The settings page's edits of the library's spaces and of the browser
// profiles they use.
#include "halvex/browser/ui/webui/settings/settings_page_spaces.h"

#include <set>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/delete_profile_helper.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/scoped_library_batch.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"

namespace halvex {

namespace {

// Matched byte for byte, so "Symbol:star" and " symbol:star" fail on the prefix alone.
constexpr std::string_view kSymbolPrefix = "symbol:";

// Null while there is no browser process object, so each caller tests the result before using it.
ProfileManager* Manager() {
  return g_browser_process ? g_browser_process->profile_manager() : nullptr;
}

// Finds a profile by the base name of its folder, such as "Profile 1". The id is only compared
// with stored entries and not made into a path, so an unknown id gives null. The entry belongs to
// the storage: look it up again after running code that may change the profiles.
ProfileAttributesEntry* FindProfileEntry(const std::string& id) {
  ProfileManager* manager = Manager();
  if (!manager || id.empty()) {
    return nullptr;
  }
  for (ProfileAttributesEntry* entry :
       manager->GetProfileAttributesStorage()
           .GetAllProfilesAttributesSortedByName()) {
    if (entry->GetPath().BaseName().AsUTF8Unsafe() == id) {
      return entry;
    }
  }
  return nullptr;
}

// The profile folders whose deletion a settings page asked for, from the
// moment the library let go of them until the platform has finished: a
// profile in it is no replacement and is not deleted again. Shared by every
// settings page, and outliving them.
std::set<base::FilePath>& FoldersBeingDeleted() {
  static std::set<base::FilePath>* const folders = new std::set<base::FilePath>;
  return *folders;
}

// Joins two marks: the set above covers the time before the platform has been asked, the
// platform's own mark the time after. Callers match the id against the choices or the stored
// entries first, because it is appended to a path here.
bool IsBeingDeleted(const std::string& id) {
  ProfileManager* manager = Manager();
  if (!manager) {
    return false;
  }
  const base::FilePath folder = manager->user_data_dir().Append(id);
  return FoldersBeingDeleted().contains(folder) ||
         manager->GetDeleteProfileHelper().IsMarkedForDeletion(folder);
}

bool IsBoundToProfile(const LibrarySpace& space, const std::string& profile) {
  return space.profile == profile;
}

// Asks the platform to delete the profile folder; the mark goes when it
// has answered.
void RequestProfileFolderDeletion(const base::FilePath& folder) {
  ProfileManager* manager = Manager();
  // Only a direct child of the user-data folder is passed on. When the request stops here the mark
  // has to go too, or the folder would count as being deleted for the rest of the process.
  if (!manager || folder.DirName() != manager->user_data_dir()) {
    FoldersBeingDeleted().erase(folder);
    return;
  }
  // The callback owns a copy of the folder path and touches no page, so it may run after the page
  // has closed. It drops the mark whichever answer it gets.
  manager->GetDeleteProfileHelper().MaybeScheduleProfileForDeletion(
      folder,
      base::BindOnce([](const base::FilePath& folder,
                        bool) { FoldersBeingDeleted().erase(folder); },
                     folder),
      ProfileDeletionSource::kSettingsPage);
}

}  // namespace

bool IsValidSpaceIconText(std::string_view icon) {
  if (icon.empty()) {
    return true;
  }
  if (!icon.starts_with(kSymbolPrefix)) {
    return false;
  }
  const std::string_view name = icon.substr(kSymbolPrefix.size());
  // The empty test comes first because front() and back() need a character. "star.fill" passes,
  // while ".star", "star." and "a..b" do not.
  if (name.empty() || name.front() == '.' || name.back() == '.' ||
      name.find("..") != std::string_view::npos) {
    return false;
  }
  // Works on bytes: those of a non-ASCII letter lie outside the ranges, as do a slash, a space, a
  // line break and an embedded NUL.
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.')) {
      return false;
    }
  }
  return true;
}

// Converts before trimming, so that white space beyond ASCII is recognised. The trimmed result is
// a view into the temporary UTF-16 string and must be copied within the same expression.
std::u16string TrimEditedName(std::string_view name) {
  return std::u16string(
      base::TrimWhitespace(base::UTF8ToUTF16(name), base::TRIM_ALL));
}

// Builds the choices anew on each call, so an id is judged by the present list and not by the one
// the page last showed.
bool SettingsPageHandler::IsProfileChoice(const std::string& id) {
  for (const settings::mojom::ProfileChoicePtr& choice :
       BuildProfileChoices()) {
    if (choice->id == id) {
      return true;
    }
  }
  return false;
}

void SettingsPageHandler::SetSpaceProfile(const std::string& space_id,
                                          const std::string& profile) {
  LibraryModel* library = LibraryModel::Get();
  const LibrarySpace* space = library->FindSpace(space_id);
  // An edit that changes nothing is handled like a refused one: the library will announce no
  // change, so the spaces are sent again to put the page back to the stored state.
  if (!IsProfileChoice(profile) || !space || space->profile == profile) {
    ResendSpaces();
    return;
  }
  library->SetSpaceProfile(space_id, profile);
}

void SettingsPageHandler::MoveSpace(const std::string& space_id,
                                    int32_t index) {
  // The sign is tested before the cast, which would turn -1 into the largest size_t, an index past
  // the end. The library itself refuses an unknown space or a move to the place the space already
  // has.
  if (index < 0 ||
      !LibraryModel::Get()->MoveSpace(space_id, static_cast<size_t>(index))) {
    ResendSpaces();
  }
}

void SettingsPageHandler::RenameSpace(const std::string& space_id,
                                      const std::string& name) {
  LibraryModel* library = LibraryModel::Get();
  const std::u16string trimmed = TrimEditedName(name);
  const LibrarySpace* space = library->FindSpace(space_id);
  // Compares the trimmed name, so " Work " is no change for a space called "Work".
  if (!space || trimmed.empty() || trimmed == space->name) {
    ResendSpaces();
    return;
  }
  library->RenameSpace(space_id, trimmed);
}

void SettingsPageHandler::SetSpaceIcon(const std::string& space_id,
                                       const std::string& icon) {
  LibraryModel* library = LibraryModel::Get();
  const LibrarySpace* space = library->FindSpace(space_id);
  // The empty icon passes the rule and clears the icon. The null test must stand before the read
  // of the space's icon.
  if (!IsValidSpaceIconText(icon) || !space || space->icon == icon) {
    ResendSpaces();
    return;
  }
  library->SetSpaceIcon(space_id, icon);
}

void SettingsPageHandler::SetSpaceColor(const std::string& space_id,
                                        const std::string& color) {
  LibraryModel* library = LibraryModel::Get();
  const LibrarySpace* space = library->FindSpace(space_id);
  // The empty colour means no colour and is let through without asking IsValidSpaceColor.
  if (!space || (!color.empty() && !IsValidSpaceColor(color)) ||
      space->color == color) {
    ResendSpaces();
    return;
  }
  library->SetSpaceColor(space_id, color);
}

void SettingsPageHandler::CreateSpace(const std::string& name,
                                      const std::string& icon,
                                      const std::string& color,
                                      const std::string& profile,
                                      CreateSpaceCallback callback) {
  const std::u16string trimmed = TrimEditedName(name);
  // Stays empty when a check fails, so that a refusal here and an empty id from the library take
  // the same path below.
  std::string id;
  if (!trimmed.empty() && IsValidSpaceIconText(icon) &&
      IsProfileChoice(profile) && (color.empty() || IsValidSpaceColor(color))) {
    id = LibraryModel::Get()->CreateSpace(trimmed, profile, icon, color);
  }
  // Read before the id is moved into the reply, after which its content can't be relied on.
  const bool refused = id.empty();
  std::move(callback).Run(std::move(id));
  if (refused) {
    ResendSpaces();
  }
}

void SettingsPageHandler::CreateProfile(const std::string& name,
                                        CreateProfileCallback callback) {
  const std::u16string trimmed = TrimEditedName(name);
  bool taken = false;
  for (const settings::mojom::ProfileChoicePtr& choice :
       BuildProfileChoices()) {
    // Compares whole names exactly, after trimming the new one: " Work " collides with "Work",
    // "work" does not.
    taken |= base::UTF8ToUTF16(choice->name) == trimmed;
  }
  if (trimmed.empty() || taken) {
    std::move(callback).Run(std::string());
    return;
  }
  // The weak pointer is bound as a plain argument of a static function. Bound as the receiver of a
  // method, it would cancel the call once the page is gone and the reply would be lost.
  ProfileManager::CreateMultiProfileAsync(
      trimmed, /*icon_index=*/0, /*is_hidden=*/false,
      base::BindOnce(&SettingsPageHandler::OnProfileCreated,
                     weak_factory_.GetWeakPtr(), trimmed, std::move(callback)));
}

// static
void SettingsPageHandler::OnProfileCreated(
    base::WeakPtr<SettingsPageHandler> handler,
    const std::u16string& name,
    CreateProfileCallback callback,
    Profile* profile) {
  // Stays empty if no profile was made, which tells the page of the failure. Otherwise the library
  // gets its record before the reply, so the page can use the id at once.
  std::string id;
  if (profile) {
    id = profile->GetPath().BaseName().AsUTF8Unsafe();
    LibraryModel::Get()->EnsureProfileForLocalProfile(id, name);
  }
  std::move(callback).Run(id);
  if (handler) {
    handler->ResendSpaces();
  }
}

void SettingsPageHandler::RenameProfile(const std::string& profile,
                                        const std::string& name) {
  const std::u16string trimmed = TrimEditedName(name);
  ProfileAttributesEntry* entry = FindProfileEntry(profile);
  bool taken = false;
  for (const settings::mojom::ProfileChoicePtr& choice :
       BuildProfileChoices()) {
    // The profile's own entry is left out, so its present name does not count as taken.
    taken |=
        choice->id != profile && base::UTF8ToUTF16(choice->name) == trimmed;
  }
  if (trimmed.empty() || !entry || taken) {
    ResendSpaces();
    return;
  }
  LibraryModel* library = LibraryModel::Get();
  // The library's record first, so that the rename below reaches it.
  const std::string library_id = library->FindProfileIdForLocalProfile(profile);
  bool has_record = false;
  for (const LibraryProfile& record : library->profiles()) {
    // The library may know an id for the folder without listing a record under it, so the id alone
    // does not prove that there is one.
    has_record |= !library_id.empty() && record.id == library_id;
  }
  if (!has_record) {
    library->EnsureProfileForLocalProfile(profile, trimmed);
  }
  library->RenameLocalProfile(profile, trimmed);
  // The library's observers ran; the entry is looked up again.
  if (ProfileAttributesEntry* again = FindProfileEntry(profile)) {
    again->SetLocalProfileName(trimmed);
  }
}

// Checks the request, then either finishes at once or first loads the replacement that the
// profile's spaces will move to. FinishProfileDeletion does the actual work in both cases.
void SettingsPageHandler::DeleteProfile(const std::string& profile,
                                        const std::string& replacement) {
  LibraryModel* library = LibraryModel::Get();
  bool in_use = false;
  for (const LibrarySpace& space : library->spaces()) {
    in_use |= IsBoundToProfile(space, profile);
  }
  ProfileManager* manager = Manager();
  // Fewer than two choices means this is the last profile, which has to stay.
  if (!manager || BuildProfileChoices().size() < 2 ||
      !IsProfileChoice(profile) || IsBeingDeleted(profile)) {
    ResendSpaces();
    return;
  }
  // With no space to move, the replacement is ignored, even an invalid one. The empty replacement
  // tells FinishProfileDeletion that the null profile is expected here.
  if (!in_use) {
    FinishProfileDeletion(weak_factory_.GetWeakPtr(), profile, std::string(),
                          nullptr);
    return;
  }
  if (replacement == profile || !IsProfileChoice(replacement) ||
      IsBeingDeleted(replacement)) {
    ResendSpaces();
    return;
  }
  manager->CreateProfileAsync(
      manager->user_data_dir().Append(replacement),
      base::BindOnce(&SettingsPageHandler::FinishProfileDeletion,
                     weak_factory_.GetWeakPtr(), profile, replacement));
}

// static
void SettingsPageHandler::FinishProfileDeletion(
    base::WeakPtr<SettingsPageHandler> handler,
    const std::string& profile,
    const std::string& replacement,
    Profile* loaded) {
  if (!loaded && !replacement.empty()) {
    return;
  }
  auto push = [&handler] {
    if (handler) {
      handler->ResendSpaces();
    }
  };
  // Another deletion may have finished while the replacement loaded: the
  // profile or its replacement may be gone or going by now.
  if (!FindProfileEntry(profile) || IsBeingDeleted(profile) ||
      (!replacement.empty() &&
       (!FindProfileEntry(replacement) || IsBeingDeleted(replacement)))) {
    push();
    return;
  }
  LibraryModel* library = LibraryModel::Get();
  bool removed = false;
  {
    ScopedLibraryBatch batch(library);
    if (!replacement.empty()) {
      // The ids are collected first because SetSpaceProfile edits the library whose spaces the
      // loop is walking.
      std::vector<std::string> bound;
      for (const LibrarySpace& space : library->spaces()) {
        if (IsBoundToProfile(space, profile)) {
          bound.push_back(space.id);
        }
      }
      for (const std::string& space_id : bound) {
        library->SetSpaceProfile(space_id, replacement);
      }
    }
    // Comes after the moves, since the library keeps a profile that a space still uses.
    removed = library->RemoveLocalProfile(profile);
  }
  if (!removed) {
    // A space still uses the profile: it stays.
    push();
    return;
  }
  ProfileManager* manager = Manager();
  if (!manager) {
    return;
  }
  const base::FilePath folder = manager->user_data_dir().Append(profile);
  // Marked before the task is posted, so a second request arriving in between finds the folder
  // taken. The task carries only the path and doesn't depend on the page.
  FoldersBeingDeleted().insert(folder);
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&RequestProfileFolderDeletion, folder));
}

void SettingsPageHandler::DeleteSpace(const std::string& space_id) {
  LibraryModel* library = LibraryModel::Get();
  // The last space can't be deleted, so the library keeps at least one.
  if (library->spaces().size() > 1 && library->FindSpace(space_id)) {
    library->RemoveSpace(space_id);
    return;
  }
  ResendSpaces();
}

}  // namespace halvex
