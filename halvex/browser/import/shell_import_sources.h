// The other browsers on this Mac whose favorites and history can be
// imported: where each keeps its data, which profiles it has and in which
// order they are offered. Every function reads files afresh and keeps no
// state; all of them block, so call them on a task that may block, never on
// the UI thread. They may run concurrently.
#ifndef HALVEX_BROWSER_IMPORT_SHELL_IMPORT_SOURCES_H_
#define HALVEX_BROWSER_IMPORT_SHELL_IMPORT_SOURCES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"

namespace halvex {

namespace switches {

// A folder that stands in for the home folder when the other browsers' data
// is looked for.
inline constexpr char kHalvexImportRootForTesting[] =
    "halvex-import-root-for-testing";
// Reports Safari's data as refused for lack of permission.
inline constexpr char kHalvexImportSafariDeniedForTesting[] =
    "halvex-import-safari-denied-for-testing";

}  // namespace switches

// Carried to the import page as a plain integer.
enum class ShellImportSourceKind : int32_t {
  kChrome = 0,
  kEdge = 1,
  kFirefox = 2,
  kSafari = 3,
  // An HTML bookmark file the user picks; never listed.
  kHtmlFile = 4,
};

struct ShellImportProfile {
  // The profile folder's last component; the readers find the profile again
  // by it.
  std::string path;
  // The name to show (UTF-8).
  std::string name;

  bool operator==(const ShellImportProfile&) const = default;
};

struct ShellImportSource {
  ShellImportSource();
  ShellImportSource(const ShellImportSource&);
  ShellImportSource(ShellImportSource&&) noexcept;
  ShellImportSource& operator=(const ShellImportSource&);
  ShellImportSource& operator=(ShellImportSource&&) noexcept;
  ~ShellImportSource();

  // A ShellImportSourceKind value.
  int32_t kind = 0;
  // "Chrome", "Edge", "Firefox" or "Safari".
  std::string name;
  // Always empty for Safari.
  std::vector<ShellImportProfile> profiles;
  // Only for Safari: its data is refused until the user grants Full Disk
  // Access.
  bool access_denied = false;
};

// One profile of Firefox's profile list.
struct FirefoxProfileEntry {
  // The section's "Name" (empty when it has none).
  std::string name;
  // The whole profile folder.
  base::FilePath path;
  // The section's "Default" was "1".
  bool is_default = false;

  bool operator==(const FirefoxProfileEntry&) const = default;
};

// The importable sources: Chrome, Safari, Edge, Firefox, each only when it
// has something to offer. The HTML file kind is never listed.
std::vector<ShellImportSource> ListImportSources();

// Edge's data folder for kind 1, Chrome's for any other kind.
base::FilePath ChromiumUserDataDirectory(int kind);

// The profiles of a Chrome or Edge data folder: the sub-folders holding a
// "Bookmarks" or a "History" file, named from "Local State"; the last used
// first, then "Default", then by folder name in byte order.
std::vector<ShellImportProfile> ListChromiumProfiles(
    const base::FilePath& user_data_dir);

// Appends the Chrome or Edge source of |kind| named |name| when it has at
// least one profile.
void AddChromiumImportSource(std::vector<ShellImportSource>* sources,
                             int kind,
                             const char* name);

// Firefox's profiles whose folder holds a "places.sqlite", the default ones
// first, else in the order of "profiles.ini".
std::vector<FirefoxProfileEntry> ListFirefoxProfiles();

// The same for the text of a "profiles.ini" in |firefox_dir|, against which
// relative profile paths are taken.
std::vector<FirefoxProfileEntry> ParseFirefoxProfiles(
    std::string_view profiles_ini,
    const base::FilePath& firefox_dir);

base::FilePath SafariDataDirectory();

// Whether opening Safari's "Bookmarks.plist" is refused for lack of
// permission, as macOS refuses a program without Full Disk Access.
bool IsSafariAccessDenied();

}  // namespace halvex

#endif  // HALVEX_BROWSER_IMPORT_SHELL_IMPORT_SOURCES_H_
