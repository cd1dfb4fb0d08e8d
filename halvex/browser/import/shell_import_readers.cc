/*
 * Reads the bookmarks and history of another browser, or an HTML bookmark file, into one
 * ShellImportData. ReadImportSource picks the reader by source kind, then counts folders and
 * links. The browser readers take bookmarks first and history second: a bookmark failure sets
 * |message|, which ends the read and discards the nodes and history, while a history failure
 * leaves the bookmarks in place. Databases are queried through a copy in a temporary folder, never
 * in place. Each browser stores times on its own base, so every history reader converts the cutoff
 * on the way in and the visit times on the way out.
 */
#include "halvex/browser/import/shell_import_readers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/import/import_file_reader.h"
#include "halvex/browser/import/shell_html_bookmarks.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "mac/foundation/ns_property_list.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace halvex {

namespace {

// Microseconds from 1601-01-01 UTC, Chromium's time base, to the Unix epoch.
constexpr int64_t kWindowsEpochDeltaMicroseconds = INT64_C(11644473600000000);
// Seconds from the Unix epoch to 2001-01-01 UTC, Safari's time base.
constexpr double kAppleEpochDeltaSeconds = 978307200.0;
// Bytes copied at a time from a database file.
constexpr int kCopyChunkSize = 1 << 20;

// A browser's bookmark root: its key or guid in the file and its title.
struct ImportRoot {
  const char* key;
  const char16_t* english;
  const char16_t* chinese;
};

// Appends |folder| read from |root| as a root folder when it holds anything.
void AppendRootFolder(ShellImportNode folder,
                      const ImportRoot& root,
                      ShellImportData* data) {
  // A root without content is left out, so the result shows no empty top-level folder for it.
  if (folder.children.empty()) {
    return;
  }
  folder.is_folder = true;
  folder.url = GURL();
  // The title comes from the table, not from the file, so it follows the UI language.
  folder.title = Localized(root.english, root.chinese);
  data->nodes.push_back(std::move(folder));
}

// Builds the two-line detail of an error: the reason, then the path on a line of its own.
std::string WithPath(std::string_view prefix, const base::FilePath& path) {
  return std::string(prefix) + "\n" + path.value();
}

// Copies the regular file |from| (after links) to the new file |to|; a
// FIFO, socket or device in its place is refused without blocking. What
// a failed copy wrote is removed.
bool CopyRegularImportFile(const base::FilePath& from,
                           const base::FilePath& to) {
  base::File source(ResolveImportPath(from), base::File::FLAG_OPEN |
                                                 base::File::FLAG_READ |
                                                 base::File::FLAG_REGULAR_ONLY);
  if (!source.IsValid()) {
    return false;
  }
  // FLAG_CREATE fails when the file already exists, so a copy never overwrites another.
  base::File target(to, base::File::FLAG_CREATE | base::File::FLAG_WRITE);
  if (!target.IsValid()) {
    return false;
  }
  std::vector<char> buffer(kCopyChunkSize);
  bool ok = true;
  // Reads until a read returns 0, the end of the file: 2.5 MiB may come as 1 MiB, 1 MiB, 0.5 MiB
  // and 0. Shorter reads in between are fine, since the number of bytes read is what gets written.
  for (;;) {
    const int read = source.ReadAtCurrentPos(buffer.data(), kCopyChunkSize);
    if (read < 0) {
      ok = false;
      break;
    }
    if (read == 0) {
      break;
    }
    // A short write, as on a full disk, counts as a failure: a cut-off database must not pass for
    // a whole one.
    if (target.WriteAtCurrentPos(buffer.data(), read) != read) {
      ok = false;
      break;
    }
  }
  // Closed before the deletion below, and before the caller opens the copy as a database.
  target.Close();
  if (!ok) {
    base::DeleteFile(to);
  }
  return ok;
}

// A database copied into its own temporary folder, which goes with it. The
// database is declared after the folder, so it is closed first.
struct DatabaseCopy {
  bool Open(const base::FilePath& path) {
    // The folder has to exist before the copy is made into it; when it cannot be created, nothing
    // is copied.
    return dir.CreateUniqueTempDir() && CopyAndOpenDatabase(path, dir, &db);
  }

  base::ScopedTempDir dir;
  sql::Database db;
};

// Opens a copy of the history database |path| when there is one; a copy
// that fails marks the history unreadable. False when there is nothing to
// query.
bool OpenHistoryCopy(const base::FilePath& path,
                     DatabaseCopy* copy,
                     ShellImportData* data) {
  // A browser without a history file is normal, so this case does not mark the history unreadable.
  if (!base::PathExists(path)) {
    return false;
  }
  if (!copy->Open(path)) {
    data->history_unreadable = true;
    return false;
  }
  return true;
}

// Limits a count to 1 through 2,147,483,647, so the cast cannot overflow and a listed page has at
// least one visit: 0 and -5 become 1, and 3,000,000,000 becomes 2,147,483,647.
int32_t VisitCount(int64_t count) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(count, 1, std::numeric_limits<int32_t>::max()));
}

// Runs a history statement bound to |cutoff| by |bind| and adds its
// importable rows to |data|, converting column 3 with |last_visit|. False,
// with nothing added, when the statement cannot be prepared or fails before
// its end: a half-read table is not taken for the whole.
template <typename Bind, typename LastVisit>
bool ReadHistory(sql::Database& db,
                 const char* sql,
                 Bind bind,
                 LastVisit last_visit,
                 bool with_rows,
                 ShellImportData* data) {
  sql::Statement statement(db, sql);
  if (!statement.is_valid()) {
    return false;
  }
  // Fixes what each history statement must look like: parameter 0 is the cutoff in the database's
  // own time base, parameter 1 the largest number of rows, and the columns are address, title,
  // visit count and last visit, in that order.
  bind(statement);
  statement.BindInt(1, kMaxImportHistoryRows);
  int32_t count = 0;
  // Rows are gathered here and reach |data| after the last step, so a failure halfway leaves
  // |data| as it was.
  std::vector<ShellImportHistoryRow> rows;
  while (statement.Step()) {
    GURL url(statement.ColumnString(0));
    if (!IsImportableUrl(url)) {
      continue;
    }
    // Counted even when no rows are wanted, so a caller can learn the size of the history without
    // holding it in memory.
    ++count;
    if (with_rows) {
      rows.push_back({std::move(url), statement.ColumnString16(1),
                      VisitCount(statement.ColumnInt64(2)),
                      last_visit(statement)});
    }
  }
  // Step returns false both at the end of the rows and on an error; this check tells them apart.
  if (!statement.Succeeded()) {
    return false;
  }
  data->history += count;
  data->history_rows.insert(data->history_rows.end(),
                            std::make_move_iterator(rows.begin()),
                            std::make_move_iterator(rows.end()));
  return true;
}

// The start of the time window for history. Each reader converts it to the time base of its
// database.
base::Time HistoryCutoff() {
  return base::Time::Now() - kImportHistoryWindow;
}

// Sets no detail, as there is no file to name. The message alone makes ReadImportSource treat the
// read as failed.
void SetProfileMissing(ShellImportData* data) {
  data->message = Localized(u"This profile's data could not be found.",
                            u"找不到这个 Profile 的数据。");
}

// The folder of the profile named |profile| among |folders| (empty: the
// first); nullopt when there is none.
std::optional<base::FilePath> ChooseProfile(
    const std::vector<base::FilePath>& folders,
    const std::string& profile) {
  // Compares the last part of the path, so "Profile 1" matches a folder ending in "/Profile 1".
  // The first match in list order wins.
  for (const base::FilePath& folder : folders) {
    if (profile.empty() || folder.BaseName().value() == profile) {
      return folder;
    }
  }
  return std::nullopt;
}

void ReadChromiumBookmarks(const base::FilePath& path, ShellImportData* data) {
  std::string text;
  const base::RegularFileRead read = ReadImportFile(path, &text);
  // Having no bookmarks is not an error. The caller checks for the file first, but it can still
  // disappear before this read.
  if (read == base::RegularFileRead::kMissing) {
    return;
  }
  if (read != base::RegularFileRead::kRead) {
    data->message = Localized(
        u"The bookmarks file could not be opened; it may be in the middle of "
        u"a change.",
        u"书签文件打不开，可能正在被改写。");
    data->detail = WithPath("Bookmarks: cannot read", path);
    return;
  }
  // The depth limit also bounds ReadChromiumBookmarkNode, which recurses once per nested folder
  // and has no limit of its own: text nested deeper than 200 fails to parse here.
  base::JSONReader::Result parsed =
      base::JSONReader::ReadAndReturnValueWithError(text, base::JSON_PARSE_RFC,
                                                    /*max_depth=*/200);
  // Filled only for a parse error. Text that parses but has no "roots" dictionary leaves it empty
  // and is reported as "no roots" below.
  std::string reason;
  const base::Value::Dict* roots = nullptr;
  if (!parsed.has_value()) {
    reason = parsed.error().message + " at line " +
             std::to_string(parsed.error().line);
  } else if (parsed->is_dict()) {
    roots = parsed->GetDict().FindDict("roots");
  }
  if (!roots) {
    if (reason.empty()) {
      reason = "no roots";
    }
    data->message = Localized(
        u"The bookmarks file could not be read; it may be in the middle of a "
        u"change, or damaged.",
        u"书签文件打不开，可能正在被改写，或者已经损坏。");
    data->detail = WithPath("Bookmarks: " + reason, path);
    return;
  }
  // The order of this table, not of the file, is the order of the folders in the result.
  const ImportRoot kRoots[] = {
      {"bookmark_bar", u"Bookmarks Bar", u"书签栏"},
      {"other", u"Other Bookmarks", u"其他书签"},
      {"synced", u"Mobile Bookmarks", u"移动设备书签"},
  };
  for (const auto& root : kRoots) {
    // A root that is absent or not a dictionary is passed over without an error.
    const base::Value::Dict* node = roots->FindDict(root.key);
    if (!node) {
      continue;
    }
    AppendRootFolder(ReadChromiumBookmarkNode(*node, data), root, data);
  }
}

void ReadChromium(int32_t kind,
                  const std::string& profile,
                  bool with_rows,
                  ShellImportData* data) {
  const base::FilePath user_data = ChromiumUserDataDirectory(kind);
  std::vector<base::FilePath> folders;
  // The listed paths are relative to the user data folder, so they are made absolute before the
  // choice.
  for (const ShellImportProfile& listed : ListChromiumProfiles(user_data)) {
    folders.push_back(user_data.Append(listed.path));
  }
  const std::optional<base::FilePath> folder = ChooseProfile(folders, profile);
  if (!folder) {
    SetProfileMissing(data);
    return;
  }
  const base::FilePath bookmarks = folder->Append("Bookmarks");
  if (base::PathExists(bookmarks)) {
    ReadChromiumBookmarks(bookmarks, data);
  }
  // ReadImportSource throws the history away once a message is set, so copying the database would
  // be wasted work.
  if (!data->message.empty()) {
    return;
  }
  DatabaseCopy copy;
  if (!OpenHistoryCopy(folder->Append("History"), &copy, data)) {
    return;
  }
  // Moves the cutoff from Unix time to the 1601 base of the database by adding the distance
  // between the two: Unix time 0 becomes 11644473600000000.
  const int64_t cutoff_unix =
      HistoryCutoff().ToDeltaSinceUnixEpoch().InMicroseconds();
  int64_t cutoff = 0;
  if (__builtin_add_overflow(cutoff_unix, kWindowsEpochDeltaMicroseconds,
                             &cutoff)) {
    // The built-in stores the wrapped sum even when it reports an overflow, so the value has to be
    // replaced; the lowest one sets no real lower bound.
    cutoff = std::numeric_limits<int64_t>::min();
  }
  const bool read = ReadHistory(
      copy.db, kChromiumHistorySql,
      [cutoff](sql::Statement& statement) { statement.BindInt64(0, cutoff); },
      [](const sql::Statement& statement) {
        // The reverse of the cutoff's conversion: a stored 11644473601000000 gives 1000000, one
        // second after the Unix epoch. A difference too low for 64 bits becomes the lowest value
        // instead of wrapping round.
        int64_t unix_us = 0;
        if (__builtin_sub_overflow(statement.ColumnInt64(3),
                                   kWindowsEpochDeltaMicroseconds, &unix_us)) {
          unix_us = std::numeric_limits<int64_t>::min();
        }
        return base::Time::FromDeltaSinceUnixEpoch(base::Microseconds(unix_us));
      },
      with_rows, data);
  // The bookmarks read above stay; the flag tells the caller that the history is lacking, not
  // empty.
  if (!read) {
    data->history_unreadable = true;
  }
}

// The user sees the same message for any |reason|, which goes into the detail. Callers must return
// afterwards, since the database is not worth reading further.
void SetFirefoxBookmarksUnreadable(std::string_view reason,
                                   const base::FilePath& places,
                                   ShellImportData* data) {
  data->message = Localized(u"Firefox's bookmarks could not be read.",
                            u"Firefox 的书签读不出来。");
  data->detail =
      WithPath(std::string("places.sqlite: ") + std::string(reason), places);
}

void ReadFirefox(const std::string& profile,
                 bool with_rows,
                 ShellImportData* data) {
  std::vector<base::FilePath> folders;
  for (const FirefoxProfileEntry& entry : ListFirefoxProfiles()) {
    folders.push_back(entry.path);
  }
  const std::optional<base::FilePath> folder = ChooseProfile(folders, profile);
  if (!folder) {
    SetProfileMissing(data);
    return;
  }
  const base::FilePath places = folder->Append("places.sqlite");
  DatabaseCopy copy;
  // Bookmarks and history share this one database, so a failed copy loses both and is an error
  // here, whereas the other browsers just lose their history.
  if (!copy.Open(places)) {
    data->message =
        Localized(u"Firefox's bookmarks and history could not be read.",
                  u"Firefox 的书签和浏览历史读不出来。");
    data->detail = WithPath("places.sqlite: cannot copy or open", places);
    return;
  }
  // The rows under the id of their parent, each group in the order the statement gives, which
  // becomes the order inside the folder.
  std::map<int64_t, std::vector<FirefoxBookmarkRow>> by_parent;
  // Finds the root folders, which are known by fixed guids while their ids may differ from one
  // database to another.
  std::map<std::string, int64_t> ids_by_guid;
  {
    // The block ends this statement before the history query runs on the same database. The reads
    // below fix the column order: id, type, parent, title, address, guid.
    sql::Statement statement(copy.db, kFirefoxBookmarksSql);
    if (!statement.is_valid()) {
      SetFirefoxBookmarksUnreadable("unexpected schema", places, data);
      return;
    }
    while (statement.Step()) {
      FirefoxBookmarkRow row;
      row.id = statement.ColumnInt64(0);
      row.type = statement.ColumnInt(1);
      const int64_t parent = statement.ColumnInt64(2);
      row.title = statement.ColumnString16(3);
      row.url = statement.ColumnString(4);
      // Takes the id before the next line moves the row away.
      ids_by_guid[statement.ColumnString(5)] = row.id;
      by_parent[parent].push_back(std::move(row));
    }
    // Rows from a damaged table are dropped as a whole, because folders or links could be lacking
    // without any sign of it.
    if (!statement.Succeeded()) {
      SetFirefoxBookmarksUnreadable("damaged", places, data);
      return;
    }
  }
  const ImportRoot kRoots[] = {
      {"toolbar_____", u"Bookmarks Toolbar", u"书签工具栏"},
      {"menu________", u"Bookmarks Menu", u"书签菜单"},
      {"unfiled_____", u"Other Bookmarks", u"其他书签"},
      {"mobile______", u"Mobile Bookmarks", u"移动设备书签"},
  };
  for (const auto& root : kRoots) {
    // A database without one of the roots simply gets no folder for it.
    auto it = ids_by_guid.find(root.key);
    if (it != ids_by_guid.end()) {
      AppendRootFolder(BuildFirefoxFolder(by_parent, it->second, 0, data), root,
                       data);
    }
  }
  const base::Time cutoff_time = HistoryCutoff();
  // Microseconds since the Unix epoch, cut to whole milliseconds: 1700000000123456 becomes
  // 1700000000123000. A null time gives 0 instead of being converted.
  const int64_t cutoff =
      cutoff_time.is_null()
          ? 0
          : cutoff_time.ToDeltaSinceUnixEpoch().InMicroseconds() / 1000 * 1000;
  // A statement that does not fit, or fails on the way, gives no rows.
  ReadHistory(
      copy.db, kFirefoxHistorySql,
      [cutoff](sql::Statement& statement) { statement.BindInt64(0, cutoff); },
      [](const sql::Statement& statement) {
        // The column is in microseconds; the division drops what is below a millisecond, as the
        // cutoff does.
        return base::Time::FromMillisecondsSinceUnixEpoch(
            statement.ColumnInt64(3) / 1000);
      },
      with_rows, data);
}

void ReadSafari(bool with_rows, ShellImportData* data) {
  // Checked first, so that a lack of permission gets a message of its own and is not reported as
  // an unreadable file.
  if (IsSafariAccessDenied()) {
    data->message = Localized(u"Reading Safari's data needs permission.",
                              u"需要允许读取 Safari 的数据。");
    data->detail = "Safari: access denied (Full Disk Access)";
    return;
  }
  const base::FilePath dir = SafariDataDirectory();
  // On false the message and detail are already set, so there is nothing to add here.
  if (!ReadSafariBookmarksPlist(dir.Append("Bookmarks.plist"), data)) {
    return;
  }
  DatabaseCopy copy;
  if (!OpenHistoryCopy(dir.Append("History.db"), &copy, data)) {
    return;
  }
  // Seconds since 2001 instead of 1970: a Unix time of 978307260 becomes 60.
  const double cutoff =
      HistoryCutoff().InSecondsFSinceUnixEpoch() - kAppleEpochDeltaSeconds;
  // A statement that does not fit, or fails on the way, gives no rows.
  ReadHistory(
      copy.db, kSafariHistorySql,
      [cutoff](sql::Statement& statement) { statement.BindDouble(0, cutoff); },
      [](const sql::Statement& statement) {
        // Zero and values that are not finite give a null time; without this check, zero would
        // read as a visit on 2001-01-01. Other values go back to Unix time, so 60 becomes
        // 978307260.
        const double seconds = statement.ColumnDouble(3);
        if (seconds == 0 || !std::isfinite(seconds)) {
          return base::Time();
        }
        return base::Time::FromSecondsSinceUnixEpoch(seconds +
                                                     kAppleEpochDeltaSeconds);
      },
      with_rows, data);
}

// Null when the key is absent or its value is not a string. The pointer leads into an object held
// by |dict|, so it must not be used after |dict| is gone.
const std::string* FindPlistString(const NSDictionary& dict,
                                   std::string_view key) {
  const auto* string = mac::ObjCCast<NSString>(dict.objectForKey(key));
  return string ? &string->UTF8String() : nullptr;
}

// An absent title and an empty one look the same to the caller: both give an empty string.
std::u16string PlistText(const NSDictionary& dict, std::string_view key) {
  const std::string* text = FindPlistString(dict, key);
  return text ? base::UTF8ToUTF16(*text) : std::u16string();
}

}  // namespace

ShellImportData::ShellImportData() = default;
ShellImportData::ShellImportData(const ShellImportData&) = default;
ShellImportData::ShellImportData(ShellImportData&&) noexcept = default;
ShellImportData& ShellImportData::operator=(const ShellImportData&) = default;
ShellImportData& ShellImportData::operator=(ShellImportData&&) noexcept =
    default;
ShellImportData::~ShellImportData() = default;

bool IsImportableUrl(const GURL& url) {
  return url.is_valid() && (url.SchemeIs("http") || url.SchemeIs("https") ||
                            url.SchemeIs("file"));
}

bool CopyAndOpenDatabase(const base::FilePath& path,
                         const base::ScopedTempDir& temp_dir,
                         sql::Database* db) {
  // The caller creates |temp_dir| and must keep it until |db| is closed, because the open copy
  // lies in it.
  if (!temp_dir.IsValid()) {
    return false;
  }
  // Keeps the file's name, so the copied side files fit as well: SQLite looks for them under the
  // database's name plus the suffix, such as "History-wal" next to "History".
  const base::FilePath copy = temp_dir.GetPath().Append(path.BaseName());
  if (!CopyRegularImportFile(path, copy)) {
    LOG(WARNING) << "halvex: cannot copy database " << path.value();
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    // The suffix follows the full name, extension included: "places.sqlite" goes with
    // "places.sqlite-wal".
    const base::FilePath side(path.value() + suffix);
    if (base::PathExists(side)) {
      // Without its side file the copy reads as of the last checkpoint.
      CopyRegularImportFile(side, base::FilePath(copy.value() + suffix));
    }
  }
  db->set_histogram_tag("FirefoxImporter");
  return db->Open(copy);
}

// Converts a node and, by recursion, all below it. Only the type "url" makes a link; any other
// type, or none, makes a folder. A link is returned unchecked: the caller decides whether it is
// kept, as the loop at the end does for the children.
ShellImportNode ReadChromiumBookmarkNode(const base::Value::Dict& node,
                                         ShellImportData* data) {
  ShellImportNode result;
  if (const std::string* name = node.FindString("name")) {
    result.title = base::UTF8ToUTF16(*name);
  }
  const std::string* type = node.FindString("type");
  if (type && *type == "url") {
    const std::string* url = node.FindString("url");
    // A link without an address gets an empty, invalid one, so the parent's check sends it to the
    // skipped titles.
    result.url = GURL(url ? *url : std::string());
    return result;
  }
  result.is_folder = true;
  const base::Value::List* children = node.FindList("children");
  if (!children) {
    return result;
  }
  for (const base::Value& child : *children) {
    // Entries that are not dictionaries have no title to report, so they leave no trace in
    // |skipped|.
    if (!child.is_dict()) {
      continue;
    }
    ShellImportNode converted = ReadChromiumBookmarkNode(child.GetDict(), data);
    if (converted.is_folder || IsImportableUrl(converted.url)) {
      result.children.push_back(std::move(converted));
    } else {
      data->skipped.push_back(std::move(converted.title));
    }
  }
  return result;
}

// Builds the folder with the id |parent| from the grouped rows. The title stays empty, because it
// is in the folder's own row, which the caller holds: the recursion sets it for subfolders,
// AppendRootFolder for roots.
ShellImportNode BuildFirefoxFolder(
    const std::map<int64_t, std::vector<FirefoxBookmarkRow>>& rows,
    int64_t parent,
    int depth,
    ShellImportData* data) {
  ShellImportNode folder;
  folder.is_folder = true;
  // Ends the recursion even when the parent ids form a loop. The folder at the limit is kept but
  // empty, and what it held is not listed as skipped.
  if (depth > kMaxImportFolderDepth) {
    return folder;
  }
  auto it = rows.find(parent);
  if (it == rows.end()) {
    return folder;
  }
  for (const FirefoxBookmarkRow& row : it->second) {
    // Type 1 is a link and type 2 a folder. Rows of other types, such as separators, are left out
    // without a note.
    if (row.type == 1) {
      GURL url(row.url);
      // These are Firefox's own saved queries, not pages, so they are not reported as skipped.
      if (url.SchemeIs("place")) {
        continue;
      }
      if (IsImportableUrl(url)) {
        ShellImportNode entry;
        entry.title = row.title;
        entry.url = std::move(url);
        folder.children.push_back(std::move(entry));
      } else {
        data->skipped.push_back(row.title);
      }
    } else if (row.type == 2) {
      // The row's id is the key under which its children are grouped.
      ShellImportNode child = BuildFirefoxFolder(rows, row.id, depth + 1, data);
      child.title = row.title;
      folder.children.push_back(std::move(child));
    }
  }
  return folder;
}

// Returns false, with message and detail set, when the file does not yield a dictionary. A
// dictionary without a list of children is a valid file with no bookmarks: true, with nothing
// added.
bool ReadSafariBookmarksPlist(const base::FilePath& path,
                              ShellImportData* data) {
  std::string bytes;
  const base::RegularFileRead read = ReadImportFile(path, &bytes);
  mac::Strong<NSObject> list;
  std::string reason;
  if (read == base::RegularFileRead::kRead) {
    mac::Strong<NSError> error;
    list = NSPropertyListSerialization::propertyListWithData(
        NSData::dataWithBytes(bytes).get(), NSPropertyListImmutable, nullptr,
        &error);
    // Kept for the detail only; whether the read failed is decided by the type of |list| below.
    if (error) {
      reason = error->localizedDescription();
    }
  } else {
    // What opening the file would have said.
    switch (read) {
      case base::RegularFileRead::kMissing:
        reason = "The file does not exist.";
        break;
      case base::RegularFileRead::kNotRegular:
        reason = "The file is not a regular file.";
        break;
      case base::RegularFileRead::kTooLarge:
        reason = "The file is too large.";
        break;
      default:
        reason = "The file could not be read.";
        break;
    }
  }
  // Null both when nothing was read and when the top object is of another type. In the second case
  // no reason was recorded, so the detail says "not a list".
  const auto* top = mac::ObjCCast<NSDictionary>(list.get());
  if (!top) {
    data->message = Localized(u"Safari's bookmarks could not be read.",
                              u"Safari 的书签读不出来。");
    data->detail = WithPath(
        "Bookmarks.plist: " + (reason.empty() ? "not a list" : reason), path);
    return false;
  }
  const auto* children = mac::ObjCCast<NSArray>(top->objectForKey("Children"));
  if (!children) {
    return true;
  }
  for (const mac::Strong<NSObject>& element : children->objects()) {
    const auto* dict = mac::ObjCCast<NSDictionary>(element.get());
    if (!dict) {
      continue;
    }
    std::optional<ShellImportNode> node =
        ReadSafariBookmarkNode(*dict, data, 0);
    // Links at the top level and lists without content make no node. A top-level link with a
    // refused address has still left its title in |skipped| by then.
    if (!node || !node->is_folder || node->children.empty()) {
      continue;
    }
    // Safari names its built-in lists by fixed internal titles, which are replaced with readable
    // ones; any other list keeps its title from the file.
    const std::string* title = FindPlistString(*dict, "Title");
    if (title && *title == "BookmarksBar") {
      node->title = Localized(u"Favorites", u"个人收藏");
    } else if (title && *title == "BookmarksMenu") {
      node->title = Localized(u"Bookmarks Menu", u"书签菜单");
    } else if (title && *title == "com.apple.ReadingList") {
      node->title = Localized(u"Reading List", u"阅读列表");
    }
    data->nodes.push_back(std::move(*node));
  }
  return true;
}

// Returns nothing for a node that gives neither link nor folder. Unlike the Chromium reader, it
// checks a link's address here and records the skipped title itself, so callers just pass over an
// empty result.
std::optional<ShellImportNode> ReadSafariBookmarkNode(const NSDictionary& node,
                                                      ShellImportData* data,
                                                      int depth) {
  const std::string* type = FindPlistString(node, "WebBookmarkType");
  if (!type) {
    return std::nullopt;
  }
  if (*type == "WebBookmarkTypeLeaf") {
    ShellImportNode entry;
    const std::string* url = FindPlistString(node, "URLString");
    entry.url = GURL(url ? *url : std::string());
    // A link's title is in this inner dictionary under "title", while a list has its own under
    // "Title". Without the dictionary the title stays empty.
    if (const auto* uri =
            mac::ObjCCast<NSDictionary>(node.objectForKey("URIDictionary"))) {
      entry.title = PlistText(*uri, "title");
    }
    if (!IsImportableUrl(entry.url)) {
      data->skipped.push_back(std::move(entry.title));
      return std::nullopt;
    }
    return entry;
  }
  // A list below the depth limit is dropped altogether, not kept as an empty folder, and its links
  // are not listed as skipped.
  if (*type != "WebBookmarkTypeList" || depth > kMaxImportFolderDepth) {
    return std::nullopt;
  }
  ShellImportNode folder;
  folder.is_folder = true;
  folder.title = PlistText(node, "Title");
  if (const auto* children =
          mac::ObjCCast<NSArray>(node.objectForKey("Children"))) {
    for (const mac::Strong<NSObject>& element : children->objects()) {
      const auto* dict = mac::ObjCCast<NSDictionary>(element.get());
      if (!dict) {
        continue;
      }
      if (std::optional<ShellImportNode> child =
              ReadSafariBookmarkNode(*dict, data, depth + 1)) {
        folder.children.push_back(std::move(*child));
      }
    }
  }
  return folder;
}

// Counts |node| itself and everything under it: a folder with two links adds one folder and two
// favorites.
void CountImportNodes(const ShellImportNode& node, ShellImportData* data) {
  if (!node.is_folder) {
    ++data->favorites;
    return;
  }
  ++data->folders;
  for (const ShellImportNode& child : node.children) {
    CountImportNodes(child, data);
  }
}

// |kind| is a plain integer, so a value outside the enum is possible; it gives empty data without
// a message.
ShellImportData ReadImportSource(int32_t kind,
                                 const std::string& profile,
                                 bool with_history_rows,
                                 const base::FilePath& html_file) {
  ShellImportData data;
  switch (kind) {
    case static_cast<int32_t>(ShellImportSourceKind::kChrome):
    case static_cast<int32_t>(ShellImportSourceKind::kEdge):
      ReadChromium(kind, profile, with_history_rows, &data);
      break;
    case static_cast<int32_t>(ShellImportSourceKind::kFirefox):
      ReadFirefox(profile, with_history_rows, &data);
      break;
    case static_cast<int32_t>(ShellImportSourceKind::kSafari):
      ReadSafari(with_history_rows, &data);
      break;
    case static_cast<int32_t>(ShellImportSourceKind::kHtmlFile):
      ReadHtmlBookmarkFile(html_file, &data);
      break;
    default:
      break;
  }
  // A message means the read failed as a whole, so anything gathered before the failure is dropped
  // and the counts below are not made.
  if (!data.message.empty()) {
    data.nodes.clear();
    data.history_rows.clear();
    data.history = 0;
    return data;
  }
  const bool html =
      kind == static_cast<int32_t>(ShellImportSourceKind::kHtmlFile);
  for (const ShellImportNode& node : data.nodes) {
    // In a browser's data the top folders are its fixed roots, so only their contents count; in an
    // HTML file they are the user's own and count too. A top folder holding one folder with one
    // link gives one folder and one favorite for a browser, but two folders and one favorite for a
    // file.
    if (html || !node.is_folder) {
      CountImportNodes(node, &data);
      continue;
    }
    for (const ShellImportNode& child : node.children) {
      CountImportNodes(child, &data);
    }
  }
  return data;
}

}  // namespace halvex
