// The files of the library folder <user-data>/Halvex/: their JSON forms,
// the conversion between library.json and the records, and the file work
// of the load and the writes. Everything here that touches the disk runs on
// the library's background task runner and works on what it is given.
#ifndef HALVEX_BROWSER_LIBRARY_LIBRARY_FILES_H_
#define HALVEX_BROWSER_LIBRARY_LIBRARY_FILES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/time/time.h"
#include "base/values.h"
#include "halvex/browser/library/library_records.h"

namespace halvex {

// Names inside the library folder.
inline constexpr char kLibraryFolderName[] = "Halvex";
inline constexpr char kLegacyLibraryFolderName[] = "Norvik";
inline constexpr char kLibraryFileName[] = "library.json";
inline constexpr char kCurrentSpaceFileName[] = "current_space.json";
inline constexpr char kProfileMapFileName[] = "profile_map.json";
inline constexpr char kLocationFileName[] = "location.json";
inline constexpr char kSyncBaseFileName[] = "sync_base.json";
// The key of sync_base.json naming the sync folder's library.json as this
// Mac last wrote or read it (FolderSnapshotMemo).
inline constexpr char kSyncBaseSnapshotKey[] = "snapshot";
inline constexpr char kDeviceFileName[] = "device.json";

// Nesting limit of every library file, read and written.
inline constexpr size_t kLibraryJsonMaxDepth = 200;

// The deepest node (the top level is depth 1) that both library.json and
// sync_base.json hold within that limit. A node at depth d opens 4 + 2d
// containers in sync_base.json (the object, "library", "spaces", the space,
// then a node list and a node object per level), a folder one more for its
// "children".
inline constexpr size_t kMaxLibraryNodeDepth = (kLibraryJsonMaxDepth - 5) / 2;

// The value of "schema_version" written to library.json.
inline constexpr int kLibrarySchemaVersion = 2;

// The value of "layout" in location.json: "folder" is the sync folder.
inline constexpr int kLocationLayout = 2;

// --- library.json and its records ------------------------------------------

// The spaces of a library object. Writes `*active_space` only when the
// object has a string "active_space".
std::vector<LibrarySpace> ParseLibrarySpaces(const base::DictValue& library,
                                             std::string* active_space);
std::vector<LibraryProfile> ParseLibraryProfiles(
    const base::DictValue& library);
// The nodes of an array of node objects, recursively through "children".
std::vector<LibraryNode> ParseLibraryNodes(const base::ListValue& nodes);

base::DictValue SerializeLibrary(const std::vector<LibrarySpace>& spaces,
                                 std::string_view active_space,
                                 const std::vector<LibraryProfile>& profiles);
base::ListValue SerializeLibraryNodes(const std::vector<LibraryNode>& nodes);

// The library object as library.json holds it: pretty-printed, nesting at
// most kLibraryJsonMaxDepth. Empty when the writer refuses the value (a
// tree nested beyond the limit); such a text is never written.
std::string LibraryObjectToText(const base::DictValue& library);

// The text of LibraryObjectToText(SerializeLibrary(spaces, active_space,
// profiles)), byte for byte, written straight from the records.
std::string LibraryToText(const std::vector<LibrarySpace>& spaces,
                          std::string_view active_space,
                          const std::vector<LibraryProfile>& profiles);

// Strict JSON with the library files' nesting limit; the object, or nothing
// when `text` does not parse or is not an object.
std::optional<base::DictValue> ParseLibraryJsonObject(std::string_view text);

// The records of a library.json text.
struct ParsedLibrary {
  ParsedLibrary();
  ParsedLibrary(ParsedLibrary&&);
  ParsedLibrary& operator=(ParsedLibrary&&);
  ~ParsedLibrary();

  std::vector<LibrarySpace> spaces;
  std::vector<LibraryProfile> profiles;
  // Set when the object has a string "active_space".
  std::optional<std::string> active_space;
};

// The records of `text`, read straight from the text: what
// ParseLibrarySpaces and ParseLibraryProfiles give for
// ParseLibraryJsonObject(text), and nothing where that gives nothing.
std::optional<ParsedLibrary> ParseLibraryText(const std::string& text);

// Decimal text of the persistent 32-bit hash of `bytes`.
std::string LibraryTextHash(std::string_view bytes);

// --- the load --------------------------------------------------------------

// What LoadLibraryFiles read, handed to the UI thread.
struct LoadedLibraryFiles {
  LoadedLibraryFiles();
  LoadedLibraryFiles(LoadedLibraryFiles&&);
  LoadedLibraryFiles& operator=(LoadedLibraryFiles&&);
  ~LoadedLibraryFiles();

  // The records of library.json, or absent.
  std::optional<ParsedLibrary> library;
  // library.json existed but could not be read, or did not parse and could
  // not be moved aside.
  bool unreadable = false;
  // The sync folder from location.json, or empty.
  base::FilePath sync_folder;
  // This Mac's device id; empty when no sync folder is configured.
  std::string device_id;
  std::optional<base::DictValue> sync_base;
  // Decimal hash of the bytes read from library.json; empty when not read
  // or when there is no merge base (`sync_base`) to compare it with.
  std::string library_hash;
  std::optional<base::DictValue> profile_map;
  std::optional<base::DictValue> current_space;
};

// location.json in memory.
struct LibraryLocation {
  base::FilePath folder;
  bool pending_upload = false;
};

// Reads location.json in `library_folder`, converting a file of the older
// layout, and logs an error when the file names no usable folder:
// "halvex: sync is off: <location.json> <reason>". With the older layout the
// subfolder "Halvex" of the folder named is created when that folder
// exists. No file: no folder, nothing logged.
LibraryLocation LoadLocationFile(const base::FilePath& library_folder);

// Reads the library folder beside `library_path`
// (<user-data>/Halvex/library.json), moving a former-name folder into place
// and a damaged library.json aside first.
LoadedLibraryFiles LoadLibraryFiles(const base::FilePath& library_path);

// location.json's text in memory: the folder and the upload mark of an
// object; nothing for other text. A folder of an older layout (no "layout"
// above 1) names the sync folder's parent: "Halvex" is appended, and
// `*converted` says the file should be written again in the new layout. A
// folder that is not an absolute path is not taken. When no folder is
// taken and `why` is given, it receives the reason: "is not a JSON object",
// "names no folder" or "names the folder \"<path>\", not an absolute path".
LibraryLocation ParseLocationFile(std::string_view text,
                                  bool* converted,
                                  std::string* why = nullptr);

// Moves <parent>/Norvik to `library_folder` when `library_folder` does not
// exist and the former-name folder is a directory.
void MigrateLegacyLibraryDir(const base::FilePath& library_folder);

// Writes location.json in `library_folder` (one atomic write), or deletes it
// when `location.folder` is empty.
bool WriteLocationFile(const base::FilePath& library_folder,
                       const LibraryLocation& location);

// The object held by device.json: an empty object when the file is missing,
// nothing when it exists but cannot be read (a writer must then leave it
// alone). A file that does not parse yields an object holding only the
// device id found in its bytes, so that no writer of the file costs the
// device its id.
std::optional<base::DictValue> ReadDeviceFile(
    const base::FilePath& library_folder);

// device.json's bytes as ReadDeviceFile takes them: the object they hold,
// else (`*damaged` set, when given) an object holding only the device id
// found in them, else an empty one.
base::DictValue ParseDeviceFile(std::string_view bytes,
                                bool* damaged = nullptr);

// This Mac's device id from device.json; a new one, written to the file with
// the file's other members kept, when it holds none or one that does not
// have the form of a device id (IsDeviceIdForm). `known_id`, when it has
// that form, is the id to keep when the file has lost its own. A file that
// exists but cannot be read is not overwritten: the id made then serves
// this run only.
std::string ReadOrCreateDeviceId(const base::FilePath& library_folder,
                                 std::string_view known_id = {});

// --- writes ----------------------------------------------------------------

// The one log line that names a backup just written: "halvex: " + `why` +
// "; backup in " + the path (warning level).
void LogLibraryBackup(std::string_view why, const base::FilePath& backup);

// The error logged when `path` is not written because the library's text is
// empty (a library nested too deeply to be written): "halvex: cannot write "
// + the path + the reason.
void LogLibraryTooDeepToWrite(const base::FilePath& path);

// One atomic write of `value` written compact; the result of the write.
bool WriteCompactJsonFile(const base::FilePath& path,
                          const base::DictValue& value);

// How many times a write with retries tries at most.
inline constexpr int kFileWriteAttempts = 5;

// Up to `attempts` atomic writes of `text` to `path`, pausing 200, 400, 600
// and 800 ms after the first four failures. Logs "halvex: cannot write
// <path>" and returns false when all fail. A caller that retries later
// itself, instead of pausing here, gives 1.
bool WriteFileWithRetries(const base::FilePath& path,
                          std::string_view text,
                          int attempts = kFileWriteAttempts);

// Replaces the pause between attempts of WriteFileWithRetries (the thread
// sleeps otherwise); a null callback restores the sleep.
using RetryPauseCallback = base::RepeatingCallback<void(base::TimeDelta)>;
void SetRetryPauseForTesting(RetryPauseCallback pause);

// The pause between two attempts of a write with retries: a sleep of
// `delay` on the calling sequence, or the callback set for tests.
void PauseBeforeWriteRetry(base::TimeDelta delay);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_LIBRARY_FILES_H_
