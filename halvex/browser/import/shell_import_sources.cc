/*
 * Finds the browser data under the user's Library folder and turns it into the list of sources
 * offered for import. ListImportSources drives the rest, asking for one browser after another and
 * appending a source for what turns up. Chrome and Edge are listed from the folders on disk, with
 * "Local State" adding only names and order; Firefox is listed from "profiles.ini", with the disk
 * only confirming each entry. Safari gets no profiles and is probed for access instead. Paths
 * start at SearchRoot, so the testing switch moves every lookup at once. An unreadable file costs
 * names, order or one source, never the whole listing.
 */
#include "halvex/browser/import/shell_import_sources.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "base/base_paths.h"
#include "base/command_line.h"
#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/string_split.h"
#include "base/values.h"
#include "halvex/browser/import/import_file_reader.h"

namespace halvex {

namespace {

// Nesting beyond this fails the whole parse, so a deeper "Local State" counts as unreadable and
// the folders keep their own names.
constexpr size_t kLocalStateMaxDepth = 200;

// Null when the process never set up its command line, because ForCurrentProcess() may only be
// called after that. Callers check for null before asking for a switch.
const base::CommandLine* ProcessCommandLine() {
  return base::CommandLine::InitializedForCurrentProcess()
             ? base::CommandLine::ForCurrentProcess()
             : nullptr;
}

// Worked out again on each call, so a switch or home folder changed between two calls takes effect
// at once. The switch wins over the home folder.
base::FilePath SearchRoot() {
  const base::CommandLine* command_line = ProcessCommandLine();
  if (command_line &&
      command_line->HasSwitch(switches::kHalvexImportRootForTesting)) {
    return command_line->GetSwitchValuePath(
        switches::kHalvexImportRootForTesting);
  }
  base::FilePath home;
  base::PathService::Get(base::DIR_HOME, &home);
  return home;
}

base::FilePath ApplicationSupport() {
  return SearchRoot().Append("Library").Append("Application Support");
}

base::FilePath FirefoxDirectory() {
  return ApplicationSupport().Append("Firefox");
}

// What "Local State" says about the profiles; empty when it cannot be read.
struct LocalStateProfiles {
  std::string last_used;
  std::map<std::string, std::string> names;
};

// Gathers what it can: a missing or mistyped piece leaves its own field empty and does not spoil
// the other. FindString and FindDict give null for a value of another type, so "last_used":2 reads
// as no last used profile.
LocalStateProfiles ReadLocalState(const base::FilePath& user_data_dir) {
  LocalStateProfiles result;
  std::string text;
  if (ReadImportFile(user_data_dir.Append("Local State"), &text) !=
      base::RegularFileRead::kRead) {
    return result;
  }
  std::optional<base::Value::Dict> root = base::JSONReader::ReadDict(
      text, base::JSON_PARSE_RFC, kLocalStateMaxDepth);
  const base::Value::Dict* profile = root ? root->FindDict("profile") : nullptr;
  if (!profile) {
    return result;
  }
  if (const std::string* last_used = profile->FindString("last_used")) {
    result.last_used = *last_used;
  }
  if (const base::Value::Dict* info_cache = profile->FindDict("info_cache")) {
    // An entry without a usable name still gets one, its folder: {"Profile 1":"Work"} is no
    // dictionary and yields "Profile 1".
    for (const auto [folder, info] : *info_cache) {
      const std::string* name =
          info.is_dict() ? info.GetDict().FindString("name") : nullptr;
      result.names[folder] = name ? *name : folder;
    }
  }
  return result;
}

// The section of "profiles.ini" being read.
struct FirefoxSection {
  bool open = false;
  std::string name;
  bool is_default = false;
  std::string raw_path;
  // Holds for a section without an "IsRelative" key. Closing a section assigns a fresh
  // FirefoxSection, so an IsRelative=0 does not carry over to the next one.
  bool is_relative = true;
};

// The profile folder a closed section names, or an empty path when the
// section names none that can be used: a relative path must not start at
// the root, an absolute one must, and the folder's own name must be a
// name ("Path=.." would name the folder above Firefox's).
base::FilePath FirefoxProfileFolder(const FirefoxSection& section,
                                    const base::FilePath& firefox_dir) {
  // A path handed to the system ends at its first NUL, so "Profiles/a", NUL, "/x" could end up
  // naming "Profiles/a", a folder other than the one written.
  if (section.raw_path.find('\0') != std::string::npos) {
    return base::FilePath();
  }
  const base::FilePath raw(section.raw_path);
  // One comparison catches both mismatches: "/x" marked relative (true == true) and "x" marked
  // absolute (false == false).
  if (raw.IsAbsolute() == section.is_relative) {
    return base::FilePath();
  }
  const base::FilePath folder =
      section.is_relative ? firefox_dir.Append(raw) : raw;
  // Looks at the last component only, after joining. "Profiles/.." gives ".." and is refused
  // although it begins with a real folder, "." would be Firefox's own folder, and for "/" the base
  // name is the separator itself.
  const std::string base_name = folder.BaseName().value();
  if (base_name.empty() || base_name == base::FilePath::kCurrentDirectory ||
      base_name == base::FilePath::kParentDirectory ||
      base::FilePath::IsSeparator(base_name.front())) {
    return base::FilePath();
  }
  return folder;
}

}  // namespace

ShellImportSource::ShellImportSource() = default;
ShellImportSource::ShellImportSource(const ShellImportSource&) = default;
ShellImportSource::ShellImportSource(ShellImportSource&&) noexcept = default;
ShellImportSource& ShellImportSource::operator=(const ShellImportSource&) =
    default;
ShellImportSource& ShellImportSource::operator=(ShellImportSource&&) noexcept =
    default;
ShellImportSource::~ShellImportSource() = default;

base::FilePath ChromiumUserDataDirectory(int kind) {
  if (kind == static_cast<int>(ShellImportSourceKind::kEdge)) {
    return ApplicationSupport().Append("Microsoft Edge");
  }
  return ApplicationSupport().Append("Google").Append("Chrome");
}

std::vector<ShellImportProfile> ListChromiumProfiles(
    const base::FilePath& user_data_dir) {
  // Read once up front; the folders found below decide what is listed. A name without a folder is
  // therefore dropped, and a folder without a name is shown under its own.
  const LocalStateProfiles local_state = ReadLocalState(user_data_dir);
  std::vector<ShellImportProfile> profiles;
  base::FileEnumerator folders(user_data_dir, /*recursive=*/false,
                               base::FileEnumerator::DIRECTORIES);
  for (base::FilePath folder = folders.Next(); !folder.empty();
       folder = folders.Next()) {
    // Only presence is asked, nothing is opened, so a file that later turns out unreadable still
    // makes its folder a profile.
    if (!base::PathExists(folder.Append("Bookmarks")) &&
        !base::PathExists(folder.Append("History"))) {
      continue;
    }
    ShellImportProfile profile;
    profile.path = folder.BaseName().value();
    const auto named = local_state.names.find(profile.path);
    profile.name =
        named != local_state.names.end() ? named->second : profile.path;
    profiles.push_back(std::move(profile));
  }
  // With last used "Profile 2", the folders "Default", "Profile 1" and "Profile 2" rank 1, 2 and
  // 0. An empty or vanished last used matches no folder, which leaves "Default" in front.
  const auto rank = [&local_state](const ShellImportProfile& profile) {
    if (profile.path == local_state.last_used) {
      return 0;
    }
    return profile.path == "Default" ? 1 : 2;
  };
  // The enumerator promises no order, so the sort has to settle it completely. Folder names within
  // one directory differ, so no two profiles tie and an unstable sort is enough.
  std::sort(profiles.begin(), profiles.end(),
            [&rank](const ShellImportProfile& a, const ShellImportProfile& b) {
              const int rank_a = rank(a);
              const int rank_b = rank(b);
              return rank_a != rank_b ? rank_a < rank_b : a.path < b.path;
            });
  return profiles;
}

void AddChromiumImportSource(std::vector<ShellImportSource>* sources,
                             int kind,
                             const char* name) {
  std::vector<ShellImportProfile> profiles =
      ListChromiumProfiles(ChromiumUserDataDirectory(kind));
  if (profiles.empty()) {
    return;
  }
  ShellImportSource source;
  source.kind = kind;
  source.name = name;
  source.profiles = std::move(profiles);
  sources->push_back(std::move(source));
}

std::vector<FirefoxProfileEntry> ParseFirefoxProfiles(
    std::string_view profiles_ini,
    const base::FilePath& firefox_dir) {
  std::vector<FirefoxProfileEntry> profiles;
  FirefoxSection section;
  size_t unusable_paths = 0;
  // A section can be judged only once it has ended, since "IsRelative" may follow "Path" and a
  // repeated key replaces the earlier value. The reset at the end also discards sections that gave
  // no profile.
  const auto close_section = [&] {
    if (section.open && !section.raw_path.empty()) {
      const base::FilePath folder = FirefoxProfileFolder(section, firefox_dir);
      if (folder.empty()) {
        ++unusable_paths;
      } else if (base::PathExists(folder.Append("places.sqlite"))) {
        profiles.push_back({section.name, folder, section.is_default});
      }
    }
    section = FirefoxSection();
  };
  for (const std::string_view line :
       base::SplitStringPiece(profiles_ini, "\r\n", base::TRIM_WHITESPACE,
                              base::SPLIT_WANT_NONEMPTY)) {
    // Looking at the first character is valid because the split drops lines that are empty after
    // trimming. Any header ends the section before it, so the keys under "[Install123]" do not
    // leak into the profile above.
    if (line.front() == '[') {
      close_section();
      section.open = line.size() > 7 && line.starts_with("[Profile");
      continue;
    }
    if (!section.open) {
      continue;
    }
    // Splits at the first "=" only, so "Name=a=b" gives "a=b". The key is not trimmed again: "Name
    // =x" has the key "Name " and matches nothing below.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      continue;
    }
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "Name") {
      section.name = std::string(value);
    } else if (key == "Path") {
      section.raw_path = std::string(value);
    } else if (key == "IsRelative") {
      section.is_relative = value != "0";
    } else if (key == "Default") {
      section.is_default = value == "1";
    }
  }
  // No header follows the last section, so without this call its profile would be lost.
  close_section();
  if (unusable_paths) {
    LOG(WARNING) << "halvex: skipped " << unusable_paths
                 << " Firefox profile(s) whose Path names no profile folder "
                    "in "
                 << firefox_dir.Append("profiles.ini");
  }
  // Must be stable: the comparison knows only default or not, and the file's order has to survive
  // within both groups.
  std::stable_sort(
      profiles.begin(), profiles.end(),
      [](const FirefoxProfileEntry& a, const FirefoxProfileEntry& b) {
        return a.is_default && !b.is_default;
      });
  return profiles;
}

std::vector<FirefoxProfileEntry> ListFirefoxProfiles() {
  const base::FilePath firefox_dir = FirefoxDirectory();
  std::string text;
  if (ReadImportFile(firefox_dir.Append("profiles.ini"), &text) !=
      base::RegularFileRead::kRead) {
    return {};
  }
  return ParseFirefoxProfiles(text, firefox_dir);
}

base::FilePath SafariDataDirectory() {
  return SearchRoot().Append("Library").Append("Safari");
}

bool IsSafariAccessDenied() {
  const base::CommandLine* command_line = ProcessCommandLine();
  if (command_line &&
      command_line->HasSwitch(switches::kHalvexImportSafariDeniedForTesting)) {
    return true;
  }
  // Opened without blocking and closed at once: only the open's answer
  // counts, and a FIFO in the file's place must not hold the task.
  const base::File probe(
      ResolveImportPath(SafariDataDirectory().Append("Bookmarks.plist")),
      base::File::FLAG_OPEN | base::File::FLAG_READ |
          base::File::FLAG_REGULAR_ONLY);
  // Only a refusal counts. A missing file or another error gives false, as does a successful open.
  return probe.error_details() == base::File::FILE_ERROR_ACCESS_DENIED;
}

// The order of the calls is the order of the listing; nothing sorts the sources afterwards.
std::vector<ShellImportSource> ListImportSources() {
  std::vector<ShellImportSource> sources;
  AddChromiumImportSource(
      &sources, static_cast<int>(ShellImportSourceKind::kChrome), "Chrome");
  // The folder alone is enough, even without bookmarks in it, so that a Safari whose data is
  // refused can still be shown with access_denied set.
  if (base::DirectoryExists(SafariDataDirectory())) {
    ShellImportSource safari;
    safari.kind = static_cast<int32_t>(ShellImportSourceKind::kSafari);
    safari.name = "Safari";
    safari.access_denied = IsSafariAccessDenied();
    sources.push_back(std::move(safari));
  }
  AddChromiumImportSource(
      &sources, static_cast<int>(ShellImportSourceKind::kEdge), "Edge");
  std::vector<FirefoxProfileEntry> firefox = ListFirefoxProfiles();
  if (!firefox.empty()) {
    ShellImportSource source;
    source.kind = static_cast<int32_t>(ShellImportSourceKind::kFirefox);
    source.name = "Firefox";
    // Only the folder's last component is passed on, so "Profiles/x.default" becomes "x.default".
    for (FirefoxProfileEntry& entry : firefox) {
      source.profiles.push_back(
          {entry.path.BaseName().value(), std::move(entry.name)});
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

}  // namespace halvex
