// The New Space and Edit Space forms of the sidebar: what the form opens
// with, and what the shell window does with its answer.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_commands.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/library_records.h"
#include "halvex/browser/library/profile_display_name.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "url/gurl.h"

namespace halvex {

namespace {

constexpr std::string_view kSymbolPrefix = "symbol:";

// Null stands both for no library and for one that has not finished loading, so callers need a
// single check.
LibraryModel* LoadedLibrary() {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  return library && library->loaded() ? library : nullptr;
}

std::u16string Trimmed(const std::u16string& text) {
  return std::u16string(base::TrimWhitespace(text, base::TRIM_ALL));
}

// Reads the profile list afresh on each call, so a form's answer is checked against the profiles
// that exist now, not those that existed when the form opened.
bool IsLocalProfile(const std::string& dir) {
  const std::vector<ShellNewSpaceProfile> profiles =
      ShellWindow::ListLocalProfiles();
  return std::any_of(
      profiles.begin(), profiles.end(),
      [&dir](const ShellNewSpaceProfile& p) { return p.dir == dir; });
}

// The base name of the profile's directory, built the same way as the dir in ListLocalProfiles, so
// the two can be compared and stored alike.
std::string DirOf(Profile* profile) {
  return profile->GetPath().BaseName().AsUTF8Unsafe();
}

}  // namespace

// static
bool ShellWindow::IsValidSpaceIconSpec(std::string_view icon) {
  // Accepts the prefix followed by an exact entry of kSpaceSymbolNames. An empty spec fails here,
  // so callers that allow "no icon" must test for that first.
  if (!icon.starts_with(kSymbolPrefix)) {
    return false;
  }
  icon.remove_prefix(kSymbolPrefix.size());
  return std::find(kSpaceSymbolNames.begin(), kSpaceSymbolNames.end(), icon) !=
         kSpaceSymbolNames.end();
}

// static
std::u16string ShellWindow::ChooseNewSpaceName(const LibraryModel& library) {
  const std::u16string prefix = IsUiLanguageChinese() ? u"空间 " : u"Space ";
  // Starts one past the number of spaces and counts up until the name is free. With three spaces
  // the first try is "Space 4"; if one of them already has that name, the result is "Space 5". The
  // loop ends because only finitely many names are taken.
  for (size_t n = library.spaces().size() + 1;; ++n) {
    std::u16string name = prefix + base::NumberToString16(n);
    if (std::none_of(
            library.spaces().begin(), library.spaces().end(),
            [&name](const LibrarySpace& s) { return s.name == name; })) {
      return name;
    }
  }
}

// static
std::vector<ShellNewSpaceProfile> ShellWindow::ListLocalProfiles() {
  std::vector<ShellNewSpaceProfile> profiles;
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (!manager) {
    return profiles;
  }
  // The library only supplies display names here, so it may be absent; the entry's own name is
  // then used and the list is still complete.
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  for (ProfileAttributesEntry* entry :
       manager->GetProfileAttributesStorage()
           .GetAllProfilesAttributesSortedByName()) {
    profiles.push_back(
        {entry->GetPath().BaseName().AsUTF8Unsafe(),
         library ? GetProfileDisplayName(*library, *entry) : entry->GetName()});
  }
  return profiles;
}

void ShellWindow::OnNewSpaceRequested() {
  LibraryModel* library = LoadedLibrary();
  // The active space supplies the default profile for the new one, so without it there is nothing
  // to open the form with.
  const LibrarySpace* active =
      library ? library->FindSpace(GetActiveSpaceId()) : nullptr;
  if (!active) {
    return;
  }
  ShellSpaceForm form;
  form.name = ChooseNewSpaceName(*library);
  form.profiles = ListLocalProfiles();
  form.profile = active->profile;
  if (mac_views_.sidebar->ShowNewSpaceForm(form)) {
    return;
  }
  // No form to fill in: the space is made at once.
  const std::string id = library->CreateSpace(form.name, form.profile, "", "");
  if (!id.empty()) {
    SwitchToSpace(id);
  }
}

void ShellWindow::OnEditSpaceRequested(size_t space_index) {
  LibraryModel* library = LoadedLibrary();
  // The index comes from the sidebar, so it is checked against the current list before use.
  if (!library || space_index >= library->spaces().size() || IsPrivateMode()) {
    return;
  }
  const LibrarySpace& space = library->spaces()[space_index];
  ShellSpaceForm form;
  // The id is what later tells OnSpaceFormDone that this is an edit; the form for a new space
  // leaves it unset.
  form.id = space.id;
  form.name = space.name;
  form.icon = space.icon;
  form.color = space.color;
  form.profiles = ListLocalProfiles();
  form.profile = space.profile;
  mac_views_.sidebar->ShowNewSpaceForm(form);
}

void ShellWindow::OnManageSpacesRequested() {
  if (Browser* browser = GetActiveBrowser(); browser && !IsPrivateMode()) {
    chrome::ShowSingletonTab(browser, GURL("halvex://settings/spaces"));
  }
}

// Handles the answer for both forms: a result with an id edits that space, one without creates a
// space. The name, icon and color checks all come before the first write, so an answer they reject
// leaves the library untouched.
void ShellWindow::OnSpaceFormDone(const ShellSpaceFormResult& result) {
  LibraryModel* library = LoadedLibrary();
  const std::u16string name = Trimmed(result.name);
  if (!library || name.empty()) {
    return;
  }
  const LibrarySpace* space = nullptr;
  if (!result.id.empty()) {
    // The space may have gone while the form was open; the answer is then dropped rather than
    // turned into a new space.
    space = library->FindSpace(result.id);
    if (!space) {
      return;
    }
  }
  // An edited space may keep an icon that fails the check, as long as it is unchanged; otherwise
  // such a space could not even be renamed. Empty means no icon.
  if (!result.icon.empty() && !IsValidSpaceIconSpec(result.icon) &&
      !(space && result.icon == space->icon)) {
    return;
  }
  if (!result.color.empty() && !IsValidSpaceColor(result.color)) {
    return;
  }
  const std::u16string new_profile_name = Trimmed(result.new_profile_name);
  // A chosen existing profile wins over a typed name: the new profile is made only when
  // result.profile is empty.
  const bool make_profile = result.profile.empty() && !new_profile_name.empty();

  if (space) {
    // Copied because the library calls below may change the records that space points into. For
    // the same reason the pointer is looked up again after each possible write, and a space that
    // is no longer found is skipped.
    const std::string id = space->id;
    if (name != space->name) {
      library->RenameSpace(id, name);
    }
    if ((space = library->FindSpace(id)) && result.icon != space->icon) {
      library->SetSpaceIcon(id, result.icon);
    }
    if ((space = library->FindSpace(id)) && result.color != space->color) {
      library->SetSpaceColor(id, result.color);
    }
    space = library->FindSpace(id);
    if (make_profile) {
      // Profile creation finishes later, so the callback holds copies of the id and name and looks
      // up the library and the space again. The new name, icon and color are already stored by
      // then, and they stay even if no profile arrives.
      ProfileManager::CreateMultiProfileAsync(
          new_profile_name, 0, /*is_hidden=*/false,
          base::BindOnce(
              [](std::string id, std::u16string profile_name,
                 Profile* profile) {
                LibraryModel* library = LoadedLibrary();
                if (!profile || !library) {
                  return;
                }
                // Registers the profile under its typed name before the space is pointed at it.
                library->EnsureProfileForLocalProfile(DirOf(profile),
                                                      profile_name);
                if (library->FindSpace(id)) {
                  library->SetSpaceProfile(id, DirOf(profile));
                }
              },
              id, new_profile_name));
    } else if (space && result.profile != space->profile &&
               IsLocalProfile(result.profile)) {
      // Reached only for a different profile that exists locally; any other answer leaves the
      // space on its present profile.
      library->SetSpaceProfile(id, result.profile);
    }
    return;
  }

  if (make_profile) {
    ProfileManager::CreateMultiProfileAsync(
        new_profile_name, 0, /*is_hidden=*/false,
        base::BindOnce(
            [](base::WeakPtr<ShellWindow> window, std::u16string name,
               std::u16string profile_name, std::string icon, std::string color,
               Profile* profile) {
              LibraryModel* library = LoadedLibrary();
              if (!profile || !library) {
                return;
              }
              library->EnsureProfileForLocalProfile(DirOf(profile),
                                                    profile_name);
              const std::string id =
                  library->CreateSpace(name, DirOf(profile), icon, color);
              if (window && !id.empty()) {
                window->SwitchToSpace(id);
              }
            },
            weak_factory_.GetWeakPtr(), name, new_profile_name, result.icon,
            result.color));
    return;
  }
  // Also stops an answer with neither a chosen profile nor a new profile name, since an empty
  // directory matches no listed profile.
  if (!IsLocalProfile(result.profile)) {
    return;
  }
  const std::string id =
      library->CreateSpace(name, result.profile, result.icon, result.color);
  // An empty id means that no space was created, so the window stays where it is.
  if (!id.empty()) {
    SwitchToSpace(id);
  }
}

}  // namespace halvex
