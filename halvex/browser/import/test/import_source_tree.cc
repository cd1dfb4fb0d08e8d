/*
 * Writes fake browser data under a root directory, in the layouts and formats that the import
 * readers are tested against. MakeBookmarkTree() and MakeHistory() generate input, and the Write
 * methods turn it into JSON, SQLite, property list or HTML data. The Add methods create profiles
 * with empty files instead, and they overwrite what is there, so call them before the Write
 * methods for the same profile. Databases all go through WriteDatabase(), which replaces the file
 * and fills it in one transaction. File methods create their directory first and report failure as
 * false.
 */
#include "halvex/browser/import/test/import_source_tree.h"

#include <plist/plist.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "base/files/file_util.h"
#include "base/json/json_writer.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "sql/database.h"
#include "sql/statement.h"

namespace halvex::test {

namespace {

// Empty bookmark roots; the readers take a file without favorites.
constexpr char kEmptyChromiumBookmarks[] =
    R"({"roots":{"bookmark_bar":{"children":[],"name":"","type":"folder"},)"
    R"("other":{"children":[],"name":"","type":"folder"},)"
    R"("synced":{"children":[],"name":"","type":"folder"}},"version":1})";

// An XML property list whose root has an empty Children array and no other key.
constexpr char kEmptySafariBookmarks[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n"
    "<dict><key>Children</key><array/></dict>\n"
    "</plist>\n";

// A file of no bytes is an empty SQLite database.
bool WriteEmptyDatabase(const base::FilePath& path) {
  return base::WriteFile(path, "");
}

// Microseconds from 1601-01-01 UTC to the Unix epoch.
constexpr int64_t kWindowsEpochDeltaMicroseconds = INT64_C(11644473600000000);
// Seconds from the Unix epoch to 2001-01-01 UTC.
constexpr double kAppleEpochDeltaSeconds = 978307200.0;

// Firefox rows store this value as it is, and Chromium rows add kWindowsEpochDeltaMicroseconds.
// For 1970-01-02 00:00 UTC it is 86,400,000,000, which becomes 11,644,560,000,000,000 in a
// Chromium row.
int64_t UnixMicroseconds(base::Time time) {
  return time.ToDeltaSinceUnixEpoch().InMicroseconds();
}

// Makes |path| a new database holding |schema| and fills it in one
// transaction with |fill|.
template <typename Fill>
bool WriteDatabase(const base::FilePath& path,
                   std::string_view schema,
                   Fill fill) {
  // The schemas use plain CREATE TABLE, which would fail on tables left by an earlier call. An
  // empty file made by one of the Add methods is replaced here too.
  if (base::PathExists(path) && !base::DeleteFile(path)) {
    return false;
  }
  // The schema runs before the transaction begins, so a failed fill still leaves a file with its
  // tables and any row the schema inserts. Filling in one transaction spares a commit for each
  // inserted row, which matters for long histories.
  sql::Database db;
  if (!db.Open(path) || !db.Execute(schema) || !db.BeginTransaction()) {
    return false;
  }
  // The prepared statements are locals of |fill|, so they are finalized before the commit or
  // rollback below and before |db| closes.
  if (!fill(db)) {
    db.RollbackTransaction();
    return false;
  }
  return db.CommitTransaction();
}

// Converts a node and everything below it to the JSON form of a Chromium bookmark. |next_id| is
// shared by the whole recursion and a node takes its id before its children do: a folder with two
// entries gets 1, and the entries get 2 and 3.
base::Value ChromiumNode(const ShellImportNode& node, int64_t* next_id) {
  base::Value::Dict dict;
  dict.Set("id", base::NumberToString((*next_id)++));
  dict.Set("name", base::UTF16ToUTF8(node.title));
  if (node.is_folder) {
    base::Value::List children;
    for (const ShellImportNode& child : node.children) {
      children.Append(ChromiumNode(child, next_id));
    }
    dict.Set("children", std::move(children));
    dict.Set("type", "folder");
  } else {
    dict.Set("type", "url");
    // The possibly invalid spec is used so that a fixture can also hold a URL that GURL could not
    // parse.
    dict.Set("url", node.url.possibly_invalid_spec());
  }
  return base::Value(std::move(dict));
}

// Lets a std::unique_ptr own a property list. plist_free() releases a node with everything
// attached to it, so only the root of a tree may be held this way.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};

// Builds a detached node that belongs to the caller until it is attached to a dictionary or array,
// which then owns it. Folders keep their name under Title, while entries keep theirs one level
// deeper, under title in URIDictionary.
plist_t SafariNode(const ShellImportNode& node) {
  plist_t dict = plist_new_dict();
  if (node.is_folder) {
    plist_dict_set_item(dict, "WebBookmarkType",
                        plist_new_string("WebBookmarkTypeList"));
    plist_dict_set_item(
        dict, "Title", plist_new_string(base::UTF16ToUTF8(node.title).c_str()));
    plist_t children = plist_new_array();
    for (const ShellImportNode& child : node.children) {
      plist_array_append_item(children, SafariNode(child));
    }
    // Hands the array over to |dict|, so it must not be freed separately.
    plist_dict_set_item(dict, "Children", children);
  } else {
    plist_dict_set_item(dict, "WebBookmarkType",
                        plist_new_string("WebBookmarkTypeLeaf"));
    plist_dict_set_item(
        dict, "URLString",
        plist_new_string(node.url.possibly_invalid_spec().c_str()));
    plist_t uri = plist_new_dict();
    plist_dict_set_item(
        uri, "title", plist_new_string(base::UTF16ToUTF8(node.title).c_str()));
    plist_dict_set_item(dict, "URIDictionary", uri);
  }
  return dict;
}

// Writes one <DL> list and recurses for folders. Indentation is four spaces per level, with items
// four further in: at depth 0 a folder's <H3> has four spaces, and so does the nested <DL>,
// written at depth 1. Titles and URLs are escaped because generated ones contain &, quotes and
// <b>, which would otherwise be read as markup.
void WriteHtmlList(const std::vector<ShellImportNode>& nodes,
                   int depth,
                   std::string* html) {
  const std::string indent(4 * depth, ' ');
  *html += indent + "<DL><p>\n";
  for (const ShellImportNode& node : nodes) {
    if (node.is_folder) {
      *html += indent + "    <DT><H3 ADD_DATE=\"1700000000\">" +
               base::EscapeForHTML(base::UTF16ToUTF8(node.title)) + "</H3>\n";
      WriteHtmlList(node.children, depth + 1, html);
    } else {
      *html += indent + "    <DT><A HREF=\"" +
               base::EscapeForHTML(node.url.possibly_invalid_spec()) +
               "\" ADD_DATE=\"1700000000\">" +
               base::EscapeForHTML(base::UTF16ToUTF8(node.title)) + "</A>\n";
    }
  }
  *html += indent + "</DL><p>\n";
}

}  // namespace

std::string DescribeImportNodes(const std::vector<ShellImportNode>& nodes) {
  std::string out;
  for (const ShellImportNode& node : nodes) {
    if (!out.empty()) {
      out += ",";
    }
    out += base::UTF16ToUTF8(node.title);
    if (node.is_folder) {
      out += "[" + DescribeImportNodes(node.children) + "]";
    } else {
      out += "<" + node.url.possibly_invalid_spec() + ">";
    }
  }
  return out;
}

ShellImportNode Folder(std::u16string title,
                       std::vector<ShellImportNode> children) {
  ShellImportNode node;
  node.is_folder = true;
  node.title = std::move(title);
  node.children = std::move(children);
  return node;
}

ShellImportNode Entry(std::u16string title, std::string url) {
  ShellImportNode node;
  node.title = std::move(title);
  node.url = GURL(url);
  return node;
}

// Makes |favorites| entries in top-level folders of up to 20, so 45 favorites give folders of 20,
// 20 and 5, and 0 gives an empty list. The generator is seeded by the caller and reduced with %,
// not with a standard distribution, whose results may differ between libraries.
std::vector<ShellImportNode> MakeBookmarkTree(int favorites, uint32_t seed) {
  std::mt19937 random(seed);
  static constexpr const char16_t* kWords[] = {
      u"News",         u"Recipes",     u"caf\u00e9",  u"\u4e2d\u6587",
      u"Docs & Notes", u"<b>bold</b>", u"\"quoted\"", u"Travel"};
  auto title = [&](int n) {
    return std::u16string(kWords[random() % std::size(kWords)]) + u" " +
           base::NumberToString16(n);
  };
  std::vector<ShellImportNode> top;
  int made = 0;
  int folder_number = 0;
  while (made < favorites) {
    // The title uses the number before the increment, so titles count from 0. From here on
    // |folder_number| counts from 1, and the tests for a multiple of 4 pick the fourth folder, the
    // eighth and so on.
    ShellImportNode folder = Folder(title(folder_number++), {});
    // Every fourth folder nests two more levels.
    std::vector<ShellImportNode>* into = &folder.children;
    ShellImportNode inner;
    if (folder_number % 4 == 0) {
      // |inner| has exactly one child folder, which the back() call below relies on.
      inner = Folder(title(folder_number), {Folder(title(folder_number), {})});
    }
    const int count = std::min(20, favorites - made);
    // |made| goes up with each entry and is part of the URL path, so no two entries share a URL
    // even when the host repeats after 997 entries.
    for (int i = 0; i < count; ++i, ++made) {
      ShellImportNode entry =
          Entry(title(made), "https://site" + base::NumberToString(made % 997) +
                                 ".example/page/" + base::NumberToString(made) +
                                 "?q=a&b=" + base::NumberToString(i));
      if (folder_number % 4 == 0 && i % 2 == 1) {
        // In a fourth folder the entries with odd |i| go to the innermost folder. A full one has
        // 10 entries directly inside and 10 two levels down.
        inner.children.back().children.push_back(std::move(entry));
      } else {
        into->push_back(std::move(entry));
      }
    }
    if (folder_number % 4 == 0) {
      // Attached only after the loop has filled it, because it is moved from here. It therefore
      // follows the direct entries in the folder's order.
      folder.children.push_back(std::move(inner));
    }
    // |into| points into |folder|, so this move has to be the last use of both in the pass.
    top.push_back(std::move(folder));
  }
  return top;
}

// Returns entries from newest to oldest, |recent| of them before |older| ones. The older group
// starts 91 days before |now| and goes back one second per entry, so a limit of 90 days falls
// between the groups as long as the recent ones fit in their 89 days.
std::vector<ImportHistoryEntry> MakeHistory(int recent,
                                            int older,
                                            base::Time now) {
  std::vector<ImportHistoryEntry> history;
  history.reserve(recent + older);
  // Recent visits spread over 89 days, one second apart at least.
  const int64_t span = int64_t{89} * 86400 * 1000000;
  // With 89 recent entries the step is one day, and they lie 1 to 89 days before |now|. The
  // one-second minimum takes over above 7,689,600 entries, and the check for zero avoids a
  // division by zero.
  const int64_t step =
      recent > 0 ? std::max<int64_t>(span / recent, 1000000) : 1000000;
  for (int i = 0; i < recent + older; ++i) {
    ImportHistoryEntry entry;
    // The index in the path keeps the URLs distinct, which WriteSafariHistory() needs for its
    // UNIQUE column. Hosts repeat after 1009 entries.
    entry.url = "https://visited" + base::NumberToString(i % 1009) +
                ".example/" + base::NumberToString(i);
    entry.title = "Visited page " + base::NumberToString(i);
    // Cycles through 1 to 7, so no generated entry has zero visits.
    entry.visit_count = 1 + i % 7;
    entry.last_visit = i < recent
                           ? now - base::Microseconds(step * (i + 1))
                           : now - base::Days(91) - base::Seconds(i - recent);
    history.push_back(std::move(entry));
  }
  return history;
}

std::string HtmlBookmarksText(const std::vector<ShellImportNode>& nodes) {
  std::string html =
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
      "charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n";
  WriteHtmlList(nodes, 0, &html);
  return html;
}

ImportSourceTree::ImportSourceTree(base::FilePath root)
    : root_(std::move(root)) {}

// Kinds other than kEdge all get the Google/Chrome directory.
base::FilePath ImportSourceTree::ChromiumDir(ShellImportSourceKind kind) const {
  const base::FilePath support =
      root_.Append("Library").Append("Application Support");
  return kind == ShellImportSourceKind::kEdge
             ? support.Append("Microsoft Edge")
             : support.Append("Google").Append("Chrome");
}

base::FilePath ImportSourceTree::FirefoxDir() const {
  return root_.Append("Library")
      .Append("Application Support")
      .Append("Firefox");
}

base::FilePath ImportSourceTree::SafariDir() const {
  return root_.Append("Library").Append("Safari");
}

// Creates the profile directory and, for each flag that is set, an empty version of that file. A
// cleared flag does not delete a file that already exists.
bool ImportSourceTree::AddChromiumProfile(ShellImportSourceKind kind,
                                          std::string_view folder,
                                          bool bookmarks,
                                          bool history) {
  const base::FilePath dir = ChromiumDir(kind).Append(folder);
  if (!base::CreateDirectory(dir)) {
    return false;
  }
  if (bookmarks &&
      !base::WriteFile(dir.Append("Bookmarks"), kEmptyChromiumBookmarks)) {
    return false;
  }
  // Counts as success when no history was asked for; otherwise the result is that of the write.
  return !history || WriteEmptyDatabase(dir.Append("History"));
}

// Writes {"profile":{"info_cache":{folder:{"name":name}},"last_used":...}}. An empty |last_used|
// leaves that key out altogether, and a folder listed twice keeps its last name.
bool ImportSourceTree::WriteLocalState(
    ShellImportSourceKind kind,
    std::string_view last_used,
    const std::vector<std::pair<std::string, std::string>>& names) {
  base::Value::Dict info_cache;
  for (const auto& [folder, name] : names) {
    // Set() takes the folder as a plain key, so a dot in it does not split it into a path.
    info_cache.Set(folder, base::Value::Dict().Set("name", name));
  }
  base::Value::Dict profile;
  profile.Set("info_cache", std::move(info_cache));
  if (!last_used.empty()) {
    profile.Set("last_used", last_used);
  }
  std::string text;
  if (!base::JSONWriter::Write(
          base::Value(base::Value::Dict().Set("profile", std::move(profile))),
          &text)) {
    return false;
  }
  return WriteLocalStateText(kind, text);
}

// Writes |text| unchanged, so a test can also supply text that is not valid JSON.
bool ImportSourceTree::WriteLocalStateText(ShellImportSourceKind kind,
                                           std::string_view text) {
  const base::FilePath dir = ChromiumDir(kind);
  return base::CreateDirectory(dir) &&
         base::WriteFile(dir.Append("Local State"), text);
}

bool ImportSourceTree::AddFirefoxProfile(const base::FilePath& folder) {
  // FilePath::Append() accepts relative paths only, so an absolute folder is used directly.
  // FirefoxProfileDir() follows the same rule, which makes both methods reach the same directory.
  const base::FilePath dir =
      folder.IsAbsolute() ? folder : FirefoxDir().Append(folder);
  return base::CreateDirectory(dir) &&
         WriteEmptyDatabase(dir.Append("places.sqlite"));
}

bool ImportSourceTree::WriteProfilesIni(std::string_view text) {
  return base::CreateDirectory(FirefoxDir()) &&
         base::WriteFile(FirefoxDir().Append("profiles.ini"), text);
}

bool ImportSourceTree::AddSafari(bool bookmarks, bool history) {
  const base::FilePath dir = SafariDir();
  if (!base::CreateDirectory(dir)) {
    return false;
  }
  if (bookmarks &&
      !base::WriteFile(dir.Append("Bookmarks.plist"), kEmptySafariBookmarks)) {
    return false;
  }
  return !history || WriteEmptyDatabase(dir.Append("History.db"));
}

base::FilePath ImportSourceTree::ChromiumProfileDir(
    ShellImportSourceKind kind,
    std::string_view folder) const {
  return ChromiumDir(kind).Append(folder);
}

base::FilePath ImportSourceTree::FirefoxProfileDir(
    const base::FilePath& folder) const {
  return folder.IsAbsolute() ? folder : FirefoxDir().Append(folder);
}

// Wraps each of the three lists in an untitled folder and writes them under the root keys.
bool ImportSourceTree::WriteChromiumBookmarks(ShellImportSourceKind kind,
                                              std::string_view folder,
                                              const ChromiumRoots& roots) {
  // One counter serves all three roots, so ids are unique in the file. If the bookmark bar holds
  // one entry, the bar is 1, the entry 2 and the next root 3.
  int64_t next_id = 1;
  base::Value::Dict dict;
  const struct {
    const char* key;
    const std::vector<ShellImportNode>* children;
  } kRoots[] = {{"bookmark_bar", &roots.bookmark_bar},
                {"other", &roots.other},
                {"synced", &roots.synced}};
  for (const auto& root : kRoots) {
    dict.Set(root.key, ChromiumNode(Folder(u"", *root.children), &next_id));
  }
  std::string text;
  if (!base::JSONWriter::Write(base::Value(base::Value::Dict()
                                               .Set("roots", std::move(dict))
                                               .Set("version", 1)),
                               &text)) {
    return false;
  }
  return WriteChromiumBookmarksText(kind, folder, text);
}

bool ImportSourceTree::WriteChromiumBookmarksText(ShellImportSourceKind kind,
                                                  std::string_view folder,
                                                  std::string_view text) {
  const base::FilePath dir = ChromiumProfileDir(kind, folder);
  return base::CreateDirectory(dir) &&
         base::WriteFile(dir.Append("Bookmarks"), text);
}

// Replaces the profile's History database with one row in urls per entry. The typed_count column
// is left at its default of 0.
bool ImportSourceTree::WriteChromiumHistory(
    ShellImportSourceKind kind,
    std::string_view folder,
    const std::vector<ImportHistoryEntry>& history) {
  const base::FilePath dir = ChromiumProfileDir(kind, folder);
  if (!base::CreateDirectory(dir)) {
    return false;
  }
  return WriteDatabase(
      dir.Append("History"),
      "CREATE TABLE urls (id INTEGER PRIMARY KEY, url LONGVARCHAR, title "
      "LONGVARCHAR, visit_count INTEGER DEFAULT 0 NOT NULL, typed_count "
      "INTEGER DEFAULT 0 NOT NULL, last_visit_time INTEGER NOT NULL, hidden "
      "INTEGER DEFAULT 0 NOT NULL)",
      [&](sql::Database& db) {
        sql::Statement insert(
            db,
            "INSERT INTO urls (url, title, visit_count, last_visit_time, "
            "hidden) VALUES (?, ?, ?, ?, ?)");
        for (const ImportHistoryEntry& entry : history) {
          // A statement that has run must be reset before it can be bound and run again. On the
          // first pass this changes nothing.
          insert.Reset();
          insert.BindString(0, entry.url);
          insert.BindString(1, entry.title);
          insert.BindInt64(2, entry.visit_count);
          // The column counts microseconds from 1601, not from 1970, hence the added offset.
          insert.BindInt64(3, UnixMicroseconds(entry.last_visit) +
                                  kWindowsEpochDeltaMicroseconds);
          insert.BindInt(4, entry.hidden ? 1 : 0);
          if (!insert.Run()) {
            return false;
          }
        }
        return true;
      });
}

// Replaces places.sqlite with the history and four bookmark roots. The schema itself inserts the
// top folder as id 1, and the four roots are added below it. Bookmarked URLs get their own
// moz_places rows, apart from those of the history.
bool ImportSourceTree::WriteFirefoxPlaces(
    const base::FilePath& folder,
    const FirefoxRoots& roots,
    const std::vector<ImportHistoryEntry>& history) {
  const base::FilePath dir = FirefoxProfileDir(folder);
  if (!base::CreateDirectory(dir)) {
    return false;
  }
  return WriteDatabase(
      dir.Append("places.sqlite"),
      "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, "
      "title LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER "
      "DEFAULT 0 NOT NULL, last_visit_date INTEGER);"
      "CREATE INDEX moz_places_lastvisitdateindex ON moz_places "
      "(last_visit_date);"
      "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk "
      "INTEGER DEFAULT NULL, parent INTEGER, position INTEGER, title "
      "LONGVARCHAR, guid TEXT);"
      "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) "
      "VALUES (1, 2, 0, 0, '', 'root________');",
      [&](sql::Database& db) {
        sql::Statement place(db,
                             "INSERT INTO moz_places (url, title, "
                             "visit_count, hidden, last_visit_date) VALUES "
                             "(?, ?, ?, ?, ?)");
        for (const ImportHistoryEntry& entry : history) {
          place.Reset();
          place.BindString(0, entry.url);
          place.BindString(1, entry.title);
          place.BindInt64(2, entry.visit_count);
          place.BindInt(3, entry.hidden ? 1 : 0);
          place.BindInt64(4, UnixMicroseconds(entry.last_visit));
          if (!place.Run()) {
            return false;
          }
        }
        sql::Statement bookmark(db,
                                "INSERT INTO moz_bookmarks (type, fk, "
                                "parent, position, title, guid) VALUES (?, "
                                "?, ?, ?, ?, ?)");
        // Numbers the nodes that come without a fixed guid: "fixture0", "fixture1" and so on,
        // across all roots.
        int64_t guid_number = 0;
        // Adds |node| under |parent| at |position|; returns its id.
        std::function<bool(const ShellImportNode&, int64_t, int,
                           const std::string&)>
            add = [&](const ShellImportNode& node, int64_t parent, int position,
                      const std::string& guid) {
              // Stays empty for a folder. The fk parameter is then left unbound, and since Reset()
              // clears earlier bindings the column becomes NULL instead of keeping the previous
              // entry's value.
              std::optional<int64_t> fk;
              if (!node.is_folder) {
                place.Reset();
                place.BindString(0, node.url.possibly_invalid_spec());
                place.BindString16(1, node.title);
                // Zero visits and a zero date mark this row as a bookmark's URL that was not
                // visited.
                place.BindInt64(2, 0);
                place.BindInt(3, 0);
                place.BindInt64(4, 0);
                if (!place.Run()) {
                  return false;
                }
                // Has to be read before the bookmark is inserted, because that insert changes the
                // last row id.
                fk = db.GetLastInsertRowId();
              }
              bookmark.Reset();
              // In moz_bookmarks, type 1 is a bookmark and type 2 a folder.
              bookmark.BindInt(0, node.is_folder ? 2 : 1);
              if (fk) {
                bookmark.BindInt64(1, *fk);
              }
              bookmark.BindInt64(2, parent);
              bookmark.BindInt(3, position);
              bookmark.BindString16(4, node.title);
              bookmark.BindString(
                  5, guid.empty()
                         ? "fixture" + base::NumberToString(guid_number++)
                         : guid);
              if (!bookmark.Run()) {
                return false;
              }
              // Kept in a local because the recursive calls insert rows of their own, and each
              // child needs this node's id as its parent.
              const int64_t id = db.GetLastInsertRowId();
              for (size_t i = 0; i < node.children.size(); ++i) {
                // A failure at any depth returns false through all levels, and WriteDatabase()
                // then rolls the rows back.
                if (!add(node.children[i], id, static_cast<int>(i), "")) {
                  return false;
                }
              }
              return true;
            };
        const struct {
          const char* guid;
          const std::vector<ShellImportNode>* children;
        } kRoots[] = {{"menu________", &roots.menu},
                      {"toolbar_____", &roots.toolbar},
                      {"unfiled_____", &roots.unfiled},
                      {"mobile______", &roots.mobile}};
        // Only the guids of the roots are fixed; their ids depend on what was inserted before.
        // With three nodes under the menu, the menu is 2, its nodes are 3 to 5 and the toolbar is
        // 6.
        for (size_t i = 0; i < std::size(kRoots); ++i) {
          if (!add(Folder(u"", *kRoots[i].children), 1, static_cast<int>(i),
                   kRoots[i].guid)) {
            return false;
          }
        }
        return true;
      });
}

// Builds the whole property list in memory, serializes it as binary or XML and writes it through
// WriteSafariBookmarksBytes().
bool ImportSourceTree::WriteSafariBookmarks(
    const std::vector<ShellImportNode>& top,
    bool binary) {
  // Owns the entire tree once the parts are attached, so every return below frees it.
  std::unique_ptr<void, PlistFree> root(plist_new_dict());
  plist_dict_set_item(root.get(), "WebBookmarkType",
                      plist_new_string("WebBookmarkTypeList"));
  plist_dict_set_item(root.get(), "Title", plist_new_string(""));
  plist_t children = plist_new_array();
  for (const ShellImportNode& node : top) {
    plist_array_append_item(children, SafariNode(node));
  }
  plist_dict_set_item(root.get(), "Children", children);
  // Remains null if serializing fails, which is what the check after the calls looks for.
  char* bytes = nullptr;
  uint32_t length = 0;
  if (binary) {
    plist_to_bin(root.get(), &bytes, &length);
  } else {
    plist_to_xml(root.get(), &bytes, &length);
  }
  if (!bytes) {
    return false;
  }
  // Copies the data before the library's buffer is released. The length is passed because the
  // binary form can contain zero bytes.
  const std::string text(bytes, length);
  if (binary) {
    plist_to_bin_free(bytes);
  } else {
    plist_to_xml_free(bytes);
  }
  return WriteSafariBookmarksBytes(text);
}

bool ImportSourceTree::WriteSafariBookmarksBytes(std::string_view bytes) {
  return base::CreateDirectory(SafariDir()) &&
         base::WriteFile(SafariDir().Append("Bookmarks.plist"), bytes);
}

// Stores each entry as one row in history_items and two in history_visits that point to it.
// Because url is UNIQUE, a URL that occurs twice in |history| makes the insert fail and the method
// return false. The entry's hidden flag has no column here and is not stored.
bool ImportSourceTree::WriteSafariHistory(
    const std::vector<ImportHistoryEntry>& history) {
  if (!base::CreateDirectory(SafariDir())) {
    return false;
  }
  return WriteDatabase(
      SafariDir().Append("History.db"),
      "CREATE TABLE history_items (id INTEGER PRIMARY KEY, url TEXT NOT NULL "
      "UNIQUE, visit_count INTEGER NOT NULL);"
      "CREATE TABLE history_visits (id INTEGER PRIMARY KEY, history_item "
      "INTEGER NOT NULL, visit_time REAL NOT NULL, title TEXT);",
      [&](sql::Database& db) {
        sql::Statement item(
            db, "INSERT INTO history_items (url, visit_count) VALUES (?, ?)");
        sql::Statement visit(db,
                             "INSERT INTO history_visits (history_item, "
                             "visit_time, title) VALUES (?, ?, ?)");
        for (const ImportHistoryEntry& entry : history) {
          item.Reset();
          item.BindString(0, entry.url);
          // Taken from the entry as given, so it need not match the two visit rows written below.
          item.BindInt64(1, entry.visit_count);
          if (!item.Run()) {
            return false;
          }
          // Read before the visits are inserted, since each of those inserts changes the last row
          // id.
          const int64_t id = db.GetLastInsertRowId();
          // An earlier visit too, so that the query's MAX() has a choice.
          for (base::Time when :
               {entry.last_visit - base::Days(200), entry.last_visit}) {
            visit.Reset();
            visit.BindInt64(0, id);
            // Visit times are seconds from 2001, stored as a real number: 2001-01-02 00:00 UTC is
            // 978,393,600 in Unix seconds and is written as 86,400.
            visit.BindDouble(
                1, when.InSecondsFSinceUnixEpoch() - kAppleEpochDeltaSeconds);
            visit.BindString(2, entry.title);
            if (!visit.Run()) {
              return false;
            }
          }
        }
        return true;
      });
}

}  // namespace halvex::test
