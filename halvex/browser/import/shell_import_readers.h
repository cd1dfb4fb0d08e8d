// Reads one import source into memory: the favorites of Chrome, Edge,
// Firefox and Safari profiles (and of HTML bookmark files), their recent
// history, counts, the entries left out and an error text when the source
// cannot be read. Every function blocks on files: call them on a task that
// may block. They touch no shared state, so readings may run at once; each
// works on its own temporary copies of the databases, never on the files.
#ifndef HALVEX_BROWSER_IMPORT_SHELL_IMPORT_READERS_H_
#define HALVEX_BROWSER_IMPORT_SHELL_IMPORT_READERS_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/values.h"
#include "url/gurl.h"

class NSDictionary;

namespace base {
class ScopedTempDir;
}

namespace sql {
class Database;
}

namespace halvex {

// One read favorite or folder.
struct ShellImportNode {
  bool is_folder = false;
  std::u16string title;
  // Set for entries only.
  GURL url;
  // For folders, in the source's order.
  std::vector<ShellImportNode> children;

  bool operator==(const ShellImportNode&) const = default;
};

// One page of the read history.
struct ShellImportHistoryRow {
  GURL url;
  std::u16string title;
  // At least 1.
  int32_t visit_count = 1;
  base::Time last_visit;

  bool operator==(const ShellImportHistoryRow&) const = default;
};

// The result of reading one source.
struct ShellImportData {
  ShellImportData();
  ShellImportData(const ShellImportData&);
  ShellImportData(ShellImportData&&) noexcept;
  ShellImportData& operator=(const ShellImportData&);
  ShellImportData& operator=(ShellImportData&&) noexcept;
  ~ShellImportData();

  // The top level: a browser's root folders (each with its bilingual
  // title), or an HTML file's top-level folders and entries.
  std::vector<ShellImportNode> nodes;
  // Entries in the tree.
  int32_t favorites = 0;
  // Folders in the tree, a browser's root folders not counted.
  int32_t folders = 0;
  // Titles of favorites left out for an address that is not importable, in
  // reading order.
  std::vector<std::u16string> skipped;
  // Only when rows were asked for; newest first.
  std::vector<ShellImportHistoryRow> history_rows;
  // History rows with an importable address, counted with or without rows.
  int32_t history = 0;
  // The history database exists but could not be read.
  bool history_unreadable = false;
  // Empty on success; else the error shown to the user, in the UI language.
  std::u16string message;
  // English diagnostic: "prefix: reason\n<path>"; empty on success.
  std::string detail;
  // For an HTML file its base name as display text; else empty.
  std::u16string file_name;
};

// History older than this is not read.
inline constexpr base::TimeDelta kImportHistoryWindow =
    base::Microseconds(int64_t{7776000000000});
// The most history rows read from one source.
inline constexpr int kMaxImportHistoryRows = 50000;
// Folders nested deeper than this are read empty (Firefox) or dropped
// (Safari).
inline constexpr int kMaxImportFolderDepth = 64;

// The queries the readers run on their copies, with the cutoff as
// parameter 0 and the row limit as parameter 1 for the histories.
inline constexpr char kChromiumHistorySql[] =
    "SELECT url, title, visit_count, last_visit_time FROM urls WHERE hidden = "
    "0 AND last_visit_time >= ? ORDER BY last_visit_time DESC LIMIT ?";
inline constexpr char kFirefoxBookmarksSql[] =
    "SELECT b.id, b.type, b.parent, b.title, p.url, b.guid FROM moz_bookmarks "
    "b LEFT JOIN moz_places p ON b.fk = p.id ORDER BY b.parent, b.position";
inline constexpr char kFirefoxHistorySql[] =
    "SELECT url, title, visit_count, last_visit_date FROM moz_places WHERE "
    "visit_count > 0 AND hidden = 0 AND last_visit_date >= ? ORDER BY "
    "last_visit_date DESC LIMIT ?";
inline constexpr char kSafariHistorySql[] =
    "SELECT i.url, v.title, i.visit_count, MAX(v.visit_time) AS last FROM "
    "history_items i JOIN history_visits v ON v.history_item = i.id GROUP BY "
    "i.id HAVING last >= ? ORDER BY last DESC LIMIT ?";

// True for a valid http, https or file URL.
bool IsImportableUrl(const GURL& url);

// Reads the source of |kind| (a ShellImportSourceKind value; other values
// read nothing): the profile whose folder is named |profile| (empty: the
// first listed), with history rows when |with_history_rows|, or for an
// HTML file the one at |html_file|.
ShellImportData ReadImportSource(int32_t kind,
                                 const std::string& profile,
                                 bool with_history_rows,
                                 const base::FilePath& html_file);

// Copies the database file |path| (and beside it its "-wal", then its
// "-journal" file, when there is one) into |temp_dir| under its own name
// and opens the copy in |db|. Only regular files are copied, after links.
bool CopyAndOpenDatabase(const base::FilePath& path,
                         const base::ScopedTempDir& temp_dir,
                         sql::Database* db);

// One node of a Chromium "Bookmarks" file; titles of left-out entries go
// to |data|'s skipped.
ShellImportNode ReadChromiumBookmarkNode(const base::Value::Dict& node,
                                         ShellImportData* data);

// One row of Firefox's bookmark query.
struct FirefoxBookmarkRow {
  int64_t id = 0;
  int type = 0;
  std::u16string title;
  std::string url;
};

// The folder of Firefox's bookmarks under |parent| at |depth|, from the
// rows grouped by parent id.
ShellImportNode BuildFirefoxFolder(
    const std::map<int64_t, std::vector<FirefoxBookmarkRow>>& rows,
    int64_t parent,
    int depth,
    ShellImportData* data);

// Reads Safari's "Bookmarks.plist" at |path| into |data|'s nodes; false,
// with the message and detail set, when it cannot be read.
bool ReadSafariBookmarksPlist(const base::FilePath& path,
                              ShellImportData* data);

// One node of Safari's bookmark list at |depth|; nothing for entries that
// are not importable, unknown kinds and lists nested too deep.
std::optional<ShellImportNode> ReadSafariBookmarkNode(const NSDictionary& node,
                                                      ShellImportData* data,
                                                      int depth);

// Adds |node| and everything below it to |data|'s favorites and folders.
void CountImportNodes(const ShellImportNode& node, ShellImportData* data);

}  // namespace halvex

#endif  // HALVEX_BROWSER_IMPORT_SHELL_IMPORT_READERS_H_
