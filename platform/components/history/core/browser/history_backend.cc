/*
 * Stores visited addresses, their visits and the downloads in one SQLite database and answers
 * queries and deletions on them. Init has to run first; if no database can be opened, db_ stays
 * closed. An address has one row in urls, and its visits are rows in visits that hold the id of
 * that row. AddPage turns one navigation into a chain of linked visits, using recent_visits_ to
 * find the visit it came from. Deletions by time remove visits first and then the addresses left
 * with none.
 */
#include "components/history/core/browser/history_backend.h"

#include <algorithm>
#include <limits>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "components/history/core/browser/history_service.h"
#include "sql/statement.h"

namespace history {
namespace {

// Times are stored as microseconds since the Unix epoch, so one second after it is 1000000. The
// two extreme times are mapped by hand to the ends of int64_t, so they sort at the ends and can
// serve as range bounds.
int64_t ToDbTime(base::Time time) {
  if (time.is_max()) {
    return std::numeric_limits<int64_t>::max();
  }
  if (time.is_min()) {
    return std::numeric_limits<int64_t>::min();
  }
  return (time - base::Time::UnixEpoch()).InMicroseconds();
}

// The upper bound of a half-open range: a null end is open.
int64_t ToDbEnd(base::Time end) {
  return end.is_null() ? std::numeric_limits<int64_t>::max() : ToDbTime(end);
}

// At most this many tabs' recent addresses are remembered for referrers.
constexpr size_t kMaxRecentVisits = 10000;
// A redirect chain is followed back at most this far.
constexpr int kMaxChainSteps = 32;

// The marks that AddPage sets itself on each visit of a chain. A stored transition with none of
// them, such as the default 0 that AddPagesWithDetails leaves, stands for a chain of one visit.
constexpr int32_t kChainQualifiers = ui::PAGE_TRANSITION_CHAIN_START |
                                     ui::PAGE_TRANSITION_CHAIN_END |
                                     ui::PAGE_TRANSITION_SERVER_REDIRECT;

// A visit shown on history pages: the end of its redirect chain (a visit
// stored without chain marks is a chain of its own), in the main frame,
// not the root visit a keyword search adds.
bool IsVisibleVisit(ui::PageTransition transition) {
  // For a chain a, b, c AddPage marks a as start, b as redirect and c as redirect and end, so only
  // c passes. The second test does not let b through, because its redirect mark is one of the
  // qualifiers.
  const bool chain_end = (transition & ui::PAGE_TRANSITION_CHAIN_END) ||
                         !(transition & kChainQualifiers);
  return chain_end && ui::PageTransitionIsMainFrame(transition) &&
         !ui::PageTransitionCoreTypeIs(transition,
                                       ui::PAGE_TRANSITION_KEYWORD_GENERATED);
}

// Tells GetAnnotatedVisits where to stop walking back. A visit without chain marks is its own
// start, just as it is its own end in IsVisibleVisit.
bool IsChainStart(ui::PageTransition transition) {
  return (transition & ui::PAGE_TRANSITION_CHAIN_START) ||
         !(transition & kChainQualifiers);
}

// Undoes ToDbTime for ordinary times: 1000000 gives one second after the Unix epoch.
base::Time FromDbTime(int64_t us) {
  return base::Time::UnixEpoch() + base::Microseconds(us);
}

// `text` as a LIKE pattern that finds it anywhere, with "\" as escape.
std::string ContainsPattern(std::string_view text) {
  // The text 50%_a becomes %50\%\_a%, so wildcards in the text match only themselves. The
  // backslash is escaped too, or one at the end of the text would turn the closing % into a plain
  // character. Queries have to name the escape character with ESCAPE, as LIKE has none by default
  // in SQLite.
  std::string pattern = "%";
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') {
      pattern += '\\';
    }
    pattern += c;
  }
  pattern += '%';
  return pattern;
}

// Runs of separators yield no empty words: two spaces between a and b still give just a and b. An
// empty word would become the pattern %%, which matches every text.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) {
        words.push_back(std::move(word));
        // A string that was moved from has unspecified content, so it is cleared before it
        // collects the next word.
        word.clear();
      }
    } else {
      word += c;
    }
  }
  // The last word has no separator behind it that would have added it in the loop.
  if (!word.empty()) {
    words.push_back(std::move(word));
  }
  return words;
}

// A stored source outside the known ones reads as an ordinary visit.
VisitSource ToVisitSource(int value) {
  // A source added to the enum outside these two bounds would read back as SOURCE_BROWSED until
  // the bounds are moved.
  return value >= SOURCE_SYNCED && value <= SOURCE_SAFARI_IMPORTED
             ? static_cast<VisitSource>(value)
             : SOURCE_BROWSED;
}

// Reads columns 0 to 4 by position, so a query handed to it has to begin with the columns of
// kURLColumns in that order. Further columns, such as hidden, are read by the caller.
URLRow ReadURLRow(const sql::Statement& s) {
  URLRow row;
  row.url_ = GURL(s.ColumnString(0));
  row.title_ = s.ColumnString16(1);
  row.visit_count_ = s.ColumnInt(2);
  row.typed_count_ = s.ColumnInt(3);
  row.last_visit_ = FromDbTime(s.ColumnInt64(4));
  return row;
}

constexpr char kURLColumns[] =
    "url, title, visit_count, typed_count, last_visit_time";

}  // namespace

HistoryBackend::HistoryBackend() = default;
HistoryBackend::~HistoryBackend() = default;

// An empty directory gives a database in memory. Otherwise the file is tried once, and if it is
// damaged or cannot be set up it is moved aside and a new one is tried in its place. If that fails
// too, db_ stays closed, and the methods that test it return early.
void HistoryBackend::Init(const base::FilePath& history_dir) {
  if (history_dir.empty()) {
    if (!db_.OpenInMemory() || !CreateOrMigrateTables()) {
      LOG(ERROR) << "history: working without a history database";
      db_.Close();
    }
    return;
  }
  const base::FilePath path = history_dir.Append(kHistoryFilename);
  if (OpenFile(path)) {
    return;
  }
  // This has to be asked before the move below, since a locked file makes OpenFile fail just as a
  // damaged one does.
  if (db_.open_failed_locked()) {
    // Another program holds a file that may be sound: leave it be.
    LOG(ERROR) << "history: the history file is locked by another program;"
                  " working without a history database";
    return;
  }
  // Whatever is in the way is kept beside the new file, never deleted.
  const base::FilePath bad = base::GetUniqueBadFilePath(path);
  // The second attempt is made only when the old file was really moved, so it starts on a free
  // name.
  if (base::PathExists(path) && base::Move(path, bad)) {
    // SQLite keeps its write-ahead log and shared memory beside the database under these suffixes.
    // They belong to the file just moved away, and the new database of the same name must not find
    // them.
    base::DeleteFile(base::FilePath(path.value() + "-wal"));
    base::DeleteFile(base::FilePath(path.value() + "-shm"));
    LOG(ERROR) << "history: the history file could not be used; it was set"
                  " aside as "
               << bad.BaseName().value() << " and a new one started";
    if (OpenFile(path)) {
      return;
    }
  }
  LOG(ERROR) << "history: working without a history database";
}

// Succeeds only if the path is no directory, the file opens, SQLite finds it intact and its tables
// can be made or migrated. Each failure closes db_ again, so Init is free to move the file or go
// on without one.
bool HistoryBackend::OpenFile(const base::FilePath& path) {
  if (base::DirectoryExists(path) || !db_.Open(path)) {
    db_.Close();
    return false;
  }
  bool intact = false;
  {
    // For a sound database quick_check gives the single row ok, otherwise it describes problems.
    // The block ends the statement before Close is called, since an unfinished statement would
    // still hold the connection.
    sql::Statement check(db_, "PRAGMA quick_check");
    intact = check.is_valid() && check.Step() && check.ColumnString(0) == "ok";
  }
  if (!intact) {
    db_.Close();
    return false;
  }
  // A visit or two lost to a power cut is acceptable; a sync on every
  // visit is not.
  db_.Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
  if (!CreateOrMigrateTables()) {
    LOG(ERROR) << "history: cannot set up the history database: "
               << db_.GetErrorMessage();
    db_.Close();
    return false;
  }
  return true;
}

// Brings an accepted database to kCurrentVersion. Version 0 means a new one, which CreateTables
// completes alone; version 1 also needs the columns it lacks. Apart from the meta table, all
// changes and the new version number share one transaction, so a failure leaves the tables and the
// number as they were.
bool HistoryBackend::CreateOrMigrateTables() {
  if (!db_.Execute("CREATE TABLE IF NOT EXISTS meta(key LONGVARCHAR NOT NULL"
                   " UNIQUE PRIMARY KEY, value LONGVARCHAR)")) {
    return false;
  }
  // The visits table is looked for before CreateTables runs, which would create it and make a new
  // file look like version 1.
  int version = 0;
  {
    sql::Statement read(db_, "SELECT value FROM meta WHERE key='version'");
    if (read.Step()) {
      version = read.ColumnInt(0);
    } else if (db_.DoesTableExist("visits")) {
      // The tables of before the version was kept.
      version = 1;
    }
  }
  // A file of a later version may hold data this code cannot keep right, so it is refused; Init
  // then sets it aside like a damaged one.
  if (version > kCurrentVersion || version < 0) {
    LOG(ERROR) << "history: the history file has the unknown version "
               << version;
    return false;
  }
  if (!db_.BeginTransaction()) {
    return false;
  }
  // IF NOT EXISTS leaves existing tables as they are, so here a version 1 file gets only the
  // tables and indexes it lacks.
  bool ok = CreateTables();
  // Only old tables may get these columns: on tables that CreateTables has just made, ALTER would
  // fail on the duplicate names. Each column has a default because SQLite adds a NOT NULL column
  // only with one, and old rows then read as that default.
  if (ok && version == 1) {
    // Version 2 keeps how each visit was reached and hidden addresses.
    ok = db_.Execute(
        "ALTER TABLE visits ADD COLUMN transition INTEGER NOT NULL DEFAULT 0;"
        "ALTER TABLE visits ADD COLUMN from_visit INTEGER NOT NULL DEFAULT 0;"
        "ALTER TABLE visits ADD COLUMN opener_visit INTEGER NOT NULL"
        " DEFAULT 0;"
        "ALTER TABLE visits ADD COLUMN external_referrer_url LONGVARCHAR NOT"
        " NULL DEFAULT '';"
        "ALTER TABLE visits ADD COLUMN source INTEGER NOT NULL DEFAULT 1;"
        "ALTER TABLE urls ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0;");
  }
  if (ok) {
    sql::Statement write(
        db_, "INSERT OR REPLACE INTO meta(key, value) VALUES('version', ?)");
    write.BindInt(0, kCurrentVersion);
    ok = write.Run();
  }
  if (!ok) {
    db_.RollbackTransaction();
    return false;
  }
  return db_.CommitTransaction();
}

// Makes whatever tables and indexes are missing, in their current form. A column added here also
// needs a migration step and a higher version, since existing tables are not altered. The url
// column of visits holds the id of a urls row, not an address, and no foreign key guards it, so
// the deleting methods keep the two tables in step themselves.
bool HistoryBackend::CreateTables() {
  return db_.Execute(
      "CREATE TABLE IF NOT EXISTS urls("
      "id INTEGER PRIMARY KEY,"
      "url LONGVARCHAR UNIQUE NOT NULL,"
      "title LONGVARCHAR NOT NULL DEFAULT '',"
      "visit_count INTEGER NOT NULL DEFAULT 0,"
      "typed_count INTEGER NOT NULL DEFAULT 0,"
      "last_visit_time INTEGER NOT NULL DEFAULT 0,"
      "hidden INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS visits("
      "id INTEGER PRIMARY KEY,"
      "url INTEGER NOT NULL,"
      "visit_time INTEGER NOT NULL,"
      "transition INTEGER NOT NULL DEFAULT 0,"
      "from_visit INTEGER NOT NULL DEFAULT 0,"
      "opener_visit INTEGER NOT NULL DEFAULT 0,"
      "external_referrer_url LONGVARCHAR NOT NULL DEFAULT '',"
      "source INTEGER NOT NULL DEFAULT 1);"
      "CREATE INDEX IF NOT EXISTS visits_url_index ON visits(url);"
      "CREATE INDEX IF NOT EXISTS visits_time_index ON visits(visit_time);"
      "CREATE TABLE IF NOT EXISTS downloads("
      "id INTEGER PRIMARY KEY,"
      "guid VARCHAR NOT NULL,"
      "current_path LONGVARCHAR NOT NULL,"
      "target_path LONGVARCHAR NOT NULL,"
      "mime_type VARCHAR NOT NULL DEFAULT '',"
      "etag VARCHAR NOT NULL DEFAULT '',"
      "last_modified VARCHAR NOT NULL DEFAULT '',"
      "received_bytes INTEGER NOT NULL,"
      "total_bytes INTEGER NOT NULL,"
      "state INTEGER NOT NULL,"
      "interrupt_reason INTEGER NOT NULL,"
      "danger_type INTEGER NOT NULL,"
      "start_time INTEGER NOT NULL,"
      "end_time INTEGER NOT NULL,"
      "opened INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS downloads_url_chains("
      "id INTEGER NOT NULL,"
      "chain_index INTEGER NOT NULL,"
      "url LONGVARCHAR NOT NULL,"
      "PRIMARY KEY(id, chain_index));");
}

// Replaces the download's row and its whole address chain in one transaction. A failure at any
// step rolls back to what was stored before, so a row is not left with half a chain.
void HistoryBackend::StoreDownload(const DownloadRow& row) {
  if (!db_.is_open() || !db_.BeginTransaction()) {
    return;
  }
  sql::Statement store(
      db_,
      "INSERT OR REPLACE INTO downloads(id, guid, current_path, target_path,"
      "mime_type, etag, last_modified, received_bytes, total_bytes, state,"
      "interrupt_reason, danger_type, start_time, end_time, opened) "
      "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  // Bind positions count from 0 and follow the column list above. The id is bound as 64 bits,
  // since an unsigned 32-bit id above 2147483647 does not fit a signed 32-bit integer.
  store.BindInt64(0, row.id);
  store.BindString(1, row.guid);
  store.BindString(2, row.current_path.value());
  store.BindString(3, row.target_path.value());
  store.BindString(4, row.mime_type);
  store.BindString(5, row.etag);
  store.BindString(6, row.last_modified);
  store.BindInt64(7, row.received_bytes);
  store.BindInt64(8, row.total_bytes);
  store.BindInt(9, row.state);
  store.BindInt(10, row.interrupt_reason);
  store.BindInt(11, row.danger_type);
  store.BindInt64(12, ToDbTime(row.start_time));
  store.BindInt64(13, ToDbTime(row.end_time));
  store.BindInt(14, row.opened ? 1 : 0);
  bool ok = store.Run();
  // The old chain has to go first. The new one starts at index 0 again and would clash with the
  // primary key of id and index, and a shorter chain would leave old addresses behind its end.
  sql::Statement clear(db_, "DELETE FROM downloads_url_chains WHERE id=?");
  clear.BindInt64(0, row.id);
  ok = ok && clear.Run();
  for (size_t i = 0; ok && i < row.url_chain.size(); ++i) {
    sql::Statement chain(
        db_,
        "INSERT INTO downloads_url_chains(id, chain_index, url) VALUES(?,?,?)");
    chain.BindInt64(0, row.id);
    chain.BindInt64(1, static_cast<int64_t>(i));
    chain.BindString(2, row.url_chain[i].spec());
    ok = chain.Run();
  }
  if (!ok) {
    LOG(ERROR) << "history: cannot keep download " << row.id << ": "
               << db_.GetErrorMessage();
    db_.RollbackTransaction();
    return;
  }
  db_.CommitTransaction();
}

// Each id is tried on its own, and a failure is logged without stopping the rest. An id that is
// not stored deletes nothing and is no error.
void HistoryBackend::RemoveDownloads(const std::vector<uint32_t>& ids) {
  if (!db_.is_open()) {
    return;
  }
  for (uint32_t id : ids) {
    sql::Statement row(db_, "DELETE FROM downloads WHERE id=?");
    row.BindInt64(0, id);
    sql::Statement chain(db_, "DELETE FROM downloads_url_chains WHERE id=?");
    chain.BindInt64(0, id);
    if (!row.Run() || !chain.Run()) {
      LOG(ERROR) << "history: cannot remove download " << id << ": "
                 << db_.GetErrorMessage();
    }
  }
}

// Returns the downloads by ascending id. Rows with impossible values or without a valid address
// are left out of the result but stay in the table.
std::vector<DownloadRow> HistoryBackend::QueryDownloads() {
  std::vector<DownloadRow> rows;
  if (!db_.is_open()) {
    return rows;
  }
  sql::Statement query(
      db_,
      "SELECT id, guid, current_path, target_path, mime_type, etag,"
      "last_modified, received_bytes, total_bytes, state, interrupt_reason,"
      "danger_type, start_time, end_time, opened FROM downloads ORDER BY id");
  while (query.Step()) {
    DownloadRow row;
    const int64_t id = query.ColumnInt64(0);
    row.guid = query.ColumnString(1);
    row.current_path = base::FilePath(query.ColumnString(2));
    row.target_path = base::FilePath(query.ColumnString(3));
    row.mime_type = query.ColumnString(4);
    row.etag = query.ColumnString(5);
    row.last_modified = query.ColumnString(6);
    row.received_bytes = query.ColumnInt64(7);
    row.total_bytes = query.ColumnInt64(8);
    row.state = query.ColumnInt(9);
    row.interrupt_reason = query.ColumnInt(10);
    row.danger_type = query.ColumnInt(11);
    row.start_time = FromDbTime(query.ColumnInt64(12));
    row.end_time = FromDbTime(query.ColumnInt64(13));
    row.opened = query.ColumnInt(14) != 0;
    // The id is checked while it still has 64 bits: narrowed first, 4294967296 would become 0 and
    // could no longer be told from a damaged id.
    if (id <= 0 || id > 0xFFFFFFFFll || row.state < 0 || row.state > 3 ||
        row.received_bytes < 0 || row.total_bytes < 0) {
      LOG(WARNING) << "history: skipped download row " << id
                   << " that cannot be read back";
      continue;
    }
    row.id = static_cast<uint32_t>(id);
    // The index order gives back the chain as StoreDownload wrote it. Addresses that do not parse
    // are dropped one by one, and a chain left empty drops the whole download.
    sql::Statement chain(db_,
                         "SELECT url FROM downloads_url_chains WHERE id=? "
                         "ORDER BY chain_index");
    chain.BindInt64(0, id);
    while (chain.Step()) {
      GURL url(chain.ColumnString(0));
      if (url.is_valid()) {
        row.url_chain.push_back(url);
      }
    }
    if (row.url_chain.empty()) {
      LOG(WARNING) << "history: skipped download row " << id
                   << " without an address";
      continue;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Each valid row adds one visit at its last visit time and adds its counts to the address, which
// may already be stored. One transaction covers the whole list, which spares a commit for each
// row. A row that fails is passed over and the others go on.
void HistoryBackend::AddPagesWithDetails(const URLRows& rows,
                                         VisitSource visit_source) {
  if (!db_.is_open()) {
    return;
  }
  db_.BeginTransaction();
  for (const URLRow& row : rows) {
    if (!row.url().is_valid()) {
      continue;
    }
    const int64_t id = EnsureURL(row.url());
    if (!id) {
      continue;
    }
    // The page's one visit stands for the visits it had elsewhere.
    sql::Statement visit(
        db_, "INSERT INTO visits(url, visit_time, source) VALUES(?,?,?)");
    // The transition is not given and takes the column's default 0. That has no chain marks, so
    // the visit counts as a whole chain of its own.
    visit.BindInt64(0, id);
    visit.BindInt64(1, ToDbTime(row.last_visit()));
    visit.BindInt(2, visit_source);
    if (!visit.Run()) {
      continue;
    }
    // Counts add up and the later time wins: an address with 2 visits and a row with 5 end at 7.
    // An empty title keeps the stored one, so the title is bound twice, once for the test and once
    // for the value.
    sql::Statement update(
        db_,
        "UPDATE urls SET visit_count=visit_count+?, typed_count=typed_count+?,"
        " last_visit_time=max(last_visit_time, ?),"
        " title=CASE WHEN ?='' THEN title ELSE ? END WHERE id=?");
    // One visit was just stored, so a row that claims 0 visits still adds 1. Negative typed counts
    // add 0.
    update.BindInt(0, std::max(row.visit_count(), 1));
    update.BindInt(1, std::max(row.typed_count(), 0));
    update.BindInt64(2, ToDbTime(row.last_visit()));
    update.BindString16(3, row.title());
    update.BindString16(4, row.title());
    update.BindInt64(5, id);
    update.Run();
  }
  db_.CommitTransaction();
}

// Returns the id of the address's row in urls, adding the row when there is none, or 0 when that
// fails. A new row starts with counts and time at their default 0, and the caller raises them
// along with the visit it stores.
int64_t HistoryBackend::EnsureURL(const GURL& url) {
  sql::Statement find(db_, "SELECT id FROM urls WHERE url=?");
  find.BindString(0, url.spec());
  if (find.Step()) {
    return find.ColumnInt64(0);
  }
  sql::Statement insert(db_, "INSERT INTO urls(url) VALUES(?)");
  insert.BindString(0, url.spec());
  return insert.Run() ? db_.GetLastInsertRowId() : 0;
}

// Stores one visit and updates the counts, time and hidden mark of its address; returns the
// visit's id, or 0 if it was not stored. It opens no transaction itself, since AddPage wraps a
// whole chain of these calls in one.
int64_t HistoryBackend::AddVisit(const GURL& url,
                                 const VisitRow& visit,
                                 bool typed) {
  int64_t id = EnsureURL(url);
  if (!id) {
    return 0;
  }
  sql::Statement insert(
      db_,
      "INSERT INTO visits(url, visit_time, transition, from_visit,"
      " opener_visit, external_referrer_url, source) VALUES(?,?,?,?,?,?,?)");
  insert.BindInt64(0, id);
  insert.BindInt64(1, ToDbTime(visit.visit_time));
  insert.BindInt(2, visit.transition);
  insert.BindInt64(3, visit.referring_visit);
  insert.BindInt64(4, visit.opener_visit);
  insert.BindString(5, visit.external_referrer_url.is_valid()
                           ? visit.external_referrer_url.spec()
                           : std::string());
  insert.BindInt(6, visit.source);
  if (!insert.Run()) {
    return 0;
  }
  // Read only after the insert into visits, because EnsureURL may have inserted a row into urls
  // just before, whose id would come back instead.
  const int64_t visit_id = db_.GetLastInsertRowId();
  // A frame's address stays out of the lists until a page shows it in the
  // main frame.
  sql::Statement counts(
      db_,
      "UPDATE urls SET visit_count=visit_count+1, typed_count=typed_count+?,"
      " last_visit_time=max(last_visit_time, ?),"
      " hidden=CASE WHEN ? THEN hidden ELSE 0 END WHERE id=?");
  counts.BindInt(0, typed ? 1 : 0);
  counts.BindInt64(1, ToDbTime(visit.visit_time));
  // For a visit in a frame the bound 1 keeps hidden as it is; for the main frame the 0 clears it.
  counts.BindInt(2, ui::PageTransitionIsMainFrame(visit.transition) ? 0 : 1);
  counts.BindInt64(3, id);
  counts.Run();
  // The count was raised above, so 1 means that this frame visit is the first the address ever
  // had, and it becomes hidden. A second frame visit finds 2 and leaves the mark alone, and an
  // address already shown in the main frame stays listed for the same reason.
  if (!ui::PageTransitionIsMainFrame(visit.transition)) {
    sql::Statement hide(db_,
                        "UPDATE urls SET hidden=1 WHERE id=? AND"
                        " visit_count=1");
    hide.BindInt64(0, id);
    hide.Run();
  }
  return visit_id;
}

// Gives the id of the latest remembered visit to this address in this context. The result is 0 for
// no context, an invalid address or a pair the map does not hold, and 0 is also what a visit
// stores for having no referrer or opener.
VisitID HistoryBackend::LastVisitIn(ContextID context, const GURL& url) const {
  if (!context || !url.is_valid()) {
    return 0;
  }
  auto it = recent_visits_.find({context, url});
  return it == recent_visits_.end() ? 0 : it->second;
}

// Records one navigation as visits from the first redirect to the page, each pointing through
// from_visit to the one before. Returns nothing when the database is closed, the address is
// invalid or a visit could not be stored.
std::optional<std::pair<URLRow, VisitRow>> HistoryBackend::AddPage(
    const HistoryAddPageArgs& args) {
  if (!db_.is_open() || !args.url.is_valid()) {
    return std::nullopt;
  }
  // The chain runs from the first address to the page itself.
  std::vector<GURL> chain;
  // The redirects may name the page itself. It is left out here and added once at the end, so the
  // redirects a, c of page c give the chain a, c and not a, c, c.
  for (const GURL& redirect : args.redirects) {
    if (redirect != args.url && redirect.is_valid()) {
      chain.push_back(redirect);
    }
  }
  chain.push_back(args.url);
  // Chain marks that come with the transition are dropped, as the loop below gives each visit its
  // own.
  const ui::PageTransition core =
      ui::PageTransitionFromInt(args.transition & ~kChainQualifiers);
  VisitRow visit;
  visit.visit_time = args.time;
  visit.source = args.visit_source;
  // Looked up before this page enters recent_visits_, so a page that is its own referrer is linked
  // to its earlier visit.
  visit.referring_visit = LastVisitIn(args.context_id, args.referrer);
  if (args.opener) {
    visit.opener_visit = LastVisitIn(args.opener->context_id, args.opener->url);
  }
  visit.external_referrer_url = args.external_referrer_url;
  db_.BeginTransaction();
  int64_t visit_id = 0;
  // In a chain a, b, c the visit a gets the start mark, b the redirect mark and c both redirect
  // and end. A chain of one visit gets start and end. Only the last visit can count as typed.
  for (size_t i = 0; i < chain.size(); ++i) {
    int32_t qualifiers = 0;
    qualifiers |= i == 0 ? ui::PAGE_TRANSITION_CHAIN_START
                         : ui::PAGE_TRANSITION_SERVER_REDIRECT;
    if (i + 1 == chain.size()) {
      qualifiers |= ui::PAGE_TRANSITION_CHAIN_END;
    }
    visit.url = chain[i];
    visit.transition = ui::PageTransitionWithQualifier(core, qualifiers);
    visit_id = AddVisit(chain[i], visit, args.typed && i + 1 == chain.size());
    if (!visit_id) {
      break;
    }
    if (i == 0) {
      // Later steps of the chain were reached from the step before.
      visit.opener_visit = 0;
      visit.external_referrer_url = GURL();
    }
    visit.referring_visit = visit_id;
  }
  db_.CommitTransaction();
  if (!args.title.empty()) {
    SetPageTitle(args.url, args.title);
  }
  if (!visit_id) {
    return std::nullopt;
  }
  if (args.context_id) {
    // The map counts pairs of context and address. At the limit it is emptied whole rather than
    // trimmed, so pages opened from earlier ones may then find no referring visit and store 0.
    if (recent_visits_.size() >= kMaxRecentVisits) {
      recent_visits_.clear();
    }
    // Only the page is remembered, not the redirects before it. A repeated visit in the same
    // context replaces the older id, so the latest one is found.
    recent_visits_[{args.context_id, args.url}] = visit_id;
  }
  // Read back after the counts and the title were written, so the row holds the new values. The
  // hidden mark is column 5, behind the five of kURLColumns.
  sql::Statement row(db_, std::string("SELECT ") + kURLColumns +
                              ", hidden FROM urls WHERE url=?");
  row.BindString(0, args.url.spec());
  if (!row.Step()) {
    return std::nullopt;
  }
  URLRow url_row = ReadURLRow(row);
  url_row.hidden_ = row.ColumnInt(5) != 0;
  visit.url = args.url;
  visit.visit_id = visit_id;
  return std::make_pair(std::move(url_row), visit);
}

// Returns the changed row, or nothing when no row changed. That covers an unknown address as well
// as a title equal to the stored one, which the last condition of the UPDATE leaves out, so a
// repeated title is not reported as a change.
std::optional<URLRow> HistoryBackend::SetPageTitle(
    const GURL& url,
    const std::u16string& title) {
  if (!db_.is_open()) {
    return std::nullopt;
  }
  sql::Statement s(db_, "UPDATE urls SET title=? WHERE url=? AND title!=?");
  s.BindString16(0, title);
  s.BindString(1, url.spec());
  s.BindString16(2, title);
  if (!s.Run() || db_.GetLastChangeCount() == 0) {
    return std::nullopt;
  }
  sql::Statement row(db_, std::string("SELECT ") + kURLColumns +
                              ", hidden FROM urls WHERE url=?");
  row.BindString(0, url.spec());
  if (!row.Step()) {
    return std::nullopt;
  }
  URLRow changed = ReadURLRow(row);
  changed.hidden_ = row.ColumnInt(5) != 0;
  return changed;
}

namespace {

// ReadVisitRow reads these eight columns by position, and GetAnnotatedVisits counts its own from
// behind them, so all three have to change together. A query that uses them must call the visits
// table v and the urls table u.
constexpr char kVisitColumns[] =
    "u.url, v.visit_time, v.id, v.source, v.transition, v.from_visit,"
    " v.opener_visit, v.external_referrer_url";

VisitRow ReadVisitRow(const sql::Statement& s, int first) {
  VisitRow visit;
  visit.url = GURL(s.ColumnString(first));
  visit.visit_time = FromDbTime(s.ColumnInt64(first + 1));
  visit.visit_id = s.ColumnInt64(first + 2);
  visit.source = ToVisitSource(s.ColumnInt(first + 3));
  visit.transition = ui::PageTransitionFromInt(s.ColumnInt(first + 4));
  visit.referring_visit = s.ColumnInt64(first + 5);
  visit.opener_visit = s.ColumnInt64(first + 6);
  visit.external_referrer_url = GURL(s.ColumnString(first + 7));
  return visit;
}

}  // namespace

// Lists the visits of one address, or of all addresses when none is given, oldest first, with the
// id settling equal times. The condition and its bound value are added under the same test, so
// they stay paired.
std::vector<VisitRow> HistoryBackend::QueryVisits(
    const std::optional<GURL>& url) {
  std::vector<VisitRow> visits;
  if (!db_.is_open()) {
    return visits;
  }
  std::string sql = std::string("SELECT ") + kVisitColumns +
                    " FROM visits v JOIN urls u ON u.id=v.url";
  if (url) {
    sql += " WHERE u.url=?";
  }
  sql += " ORDER BY v.visit_time, v.id";
  sql::Statement s(db_, sql);
  if (url) {
    s.BindString(0, url->spec());
  }
  while (s.Step()) {
    visits.push_back(ReadVisitRow(s, 0));
  }
  return visits;
}

// Finds the latest visit to a host from begin_time up to, but not including, end_time; a null end
// is open. Once the query has run, success says whether it ran without error, so it can be true
// with no visit found.
HistoryLastVisitResult HistoryBackend::GetLastVisitToHost(
    const std::string& host,
    base::Time begin_time,
    base::Time end_time,
    LastVisitKind kind) {
  HistoryLastVisitResult result;
  if (!db_.is_open() || host.empty()) {
    return result;
  }
  // The pages of a host are the addresses from "<scheme>://<host>/" up to
  // the next text after that prefix ("/" + 1 is "0").
  sql::Statement s(db_,
                   "SELECT v.visit_time, v.transition FROM visits v"
                   " JOIN urls u ON u.id=v.url WHERE ((u.url>=? AND u.url<?)"
                   " OR (u.url>=? AND u.url<?)) AND v.visit_time>=? AND"
                   " v.visit_time<? ORDER BY v.visit_time DESC, v.id DESC");
  int index = 0;
  // For a host h the bounds end in h/ and h0. The address h/x lies between them, while h.b/ sorts
  // before them, as the dot comes before the slash, and h:81/ sorts after them, as the colon comes
  // after 0. So other hosts that start alike, and other ports, stay out.
  for (const char* scheme : {"http://", "https://"}) {
    s.BindString(index++, scheme + host + "/");
    s.BindString(index++, scheme + host + "0");
  }
  s.BindInt64(index++, ToDbTime(begin_time));
  s.BindInt64(index++, ToDbEnd(end_time));
  while (s.Step()) {
    // Rows come latest first, so the first that passes is the answer. With kVisibleVisit a
    // redirect step or a frame visit is skipped and the next older visit is tried.
    if (kind == LastVisitKind::kVisibleVisit &&
        !IsVisibleVisit(ui::PageTransitionFromInt(s.ColumnInt(1)))) {
      continue;
    }
    result.last_visit = FromDbTime(s.ColumnInt64(0));
    result.success = true;
    return result;
  }
  result.success = s.Succeeded();
  return result;
}

// Lists the visible visits of a time range together with their address rows. SQL handles the range
// and the order; visibility, duplicates and the limit are settled in the loop, since the limit has
// to count the visits listed and not the rows read.
std::vector<AnnotatedVisit> HistoryBackend::GetAnnotatedVisits(
    const QueryOptions& options,
    bool compute_redirect_chain_start_properties) {
  std::vector<AnnotatedVisit> visits;
  if (!db_.is_open()) {
    return visits;
  }
  const bool recent_first = options.visit_order == QueryOptions::RECENT_FIRST;
  sql::Statement s(
      db_, std::string("SELECT ") + kVisitColumns +
               ", u.title, u.visit_count,"
               " u.typed_count, u.last_visit_time, u.hidden FROM visits v"
               " JOIN urls u ON u.id=v.url WHERE v.visit_time>=? AND"
               " v.visit_time<? ORDER BY v.visit_time " +
               (recent_first ? "DESC, v.id DESC" : "ASC, v.id ASC"));
  s.BindInt64(0, ToDbTime(options.begin_time));
  s.BindInt64(1, ToDbEnd(options.end_time));
  // Prepared once and reset for each step back along a chain, rather than prepared anew for each
  // visit.
  sql::Statement step(db_,
                      "SELECT transition, from_visit, opener_visit FROM"
                      " visits WHERE id=?");
  std::set<GURL> listed;
  while (s.Step()) {
    // A max_count of 0 or less means no limit.
    if (options.max_count > 0 &&
        visits.size() >= static_cast<size_t>(options.max_count)) {
      break;
    }
    AnnotatedVisit visit;
    visit.visit_row = ReadVisitRow(s, 0);
    if (!IsVisibleVisit(visit.visit_row.transition)) {
      continue;
    }
    // Each policy but KEEP_ALL_DUPLICATES lists an address once in the whole range. The order
    // decides which visit stays: the latest with RECENT_FIRST, otherwise the earliest. Visits that
    // are not visible were skipped above, so they do not use up their address.
    if (options.duplicate_policy != QueryOptions::KEEP_ALL_DUPLICATES &&
        !listed.insert(visit.visit_row.url).second) {
      continue;
    }
    visit.url_row = URLRow(visit.visit_row.url);
    // Columns 0 to 7 are those of kVisitColumns, so the address's own values start at 8.
    visit.url_row.title_ = s.ColumnString16(8);
    visit.url_row.visit_count_ = s.ColumnInt(9);
    visit.url_row.typed_count_ = s.ColumnInt(10);
    visit.url_row.last_visit_ = FromDbTime(s.ColumnInt64(11));
    visit.url_row.hidden_ = s.ColumnInt(12) != 0;
    if (compute_redirect_chain_start_properties) {
      // Back along the chain to its first visit, which holds the tab's
      // referrer and opener.
      ui::PageTransition transition = visit.visit_row.transition;
      VisitID referring = visit.visit_row.referring_visit;
      VisitID opener = visit.visit_row.opener_visit;
      // For a chain a, b, c the walk starts at c, reads b and then a, and stops at a's start mark
      // holding a's from_visit and opener_visit. A visit that is its own start takes no step and
      // keeps its own values. The step limit ends the walk even if stored links form a loop.
      for (int i = 0;
           i < kMaxChainSteps && !IsChainStart(transition) && referring != 0;
           ++i) {
        step.Reset();
        step.BindInt64(0, referring);
        // An earlier visit of the chain is no longer stored, so what led to the chain is unknown
        // and both values become 0.
        if (!step.Step()) {
          referring = 0;
          opener = 0;
          break;
        }
        transition = ui::PageTransitionFromInt(step.ColumnInt(0));
        referring = step.ColumnInt64(1);
        opener = step.ColumnInt64(2);
      }
      visit.referring_visit_of_redirect_chain_start = referring;
      visit.opener_visit_of_redirect_chain_start = opener;
    }
    visits.push_back(std::move(visit));
  }
  return visits;
}

// Finds addresses where each word occurs in the address or the title, ordered by typed count, then
// visit count, then last visit. Text without words finds nothing here, while in QueryHistory it
// filters nothing.
URLRows HistoryBackend::QueryURLsMatching(const std::u16string& text,
                                          size_t max_rows) {
  URLRows rows;
  std::vector<std::string> words = SplitWords(base::UTF16ToUTF8(text));
  if (words.empty() || max_rows == 0) {
    return rows;
  }
  std::string sql =
      "SELECT url, title, visit_count, typed_count, last_visit_time FROM urls"
      " WHERE 1";
  // Two words give two conditions with four patterns at positions 0 to 3, which leaves the limit
  // at 4, where index stands after the binding loop. The words enter only as bound values and are
  // not part of the SQL text.
  for (size_t i = 0; i < words.size(); ++i) {
    sql += " AND (url LIKE ? ESCAPE '\\' OR title LIKE ? ESCAPE '\\')";
  }
  sql +=
      " ORDER BY typed_count DESC, visit_count DESC, last_visit_time DESC"
      " LIMIT ?";
  sql::Statement s(db_, sql);
  int index = 0;
  for (const std::string& word : words) {
    std::string pattern = ContainsPattern(word);
    s.BindString(index++, pattern);
    s.BindString(index++, pattern);
  }
  s.BindInt64(index, static_cast<int64_t>(max_rows));
  while (s.Step()) {
    rows.push_back(ReadURLRow(s));
  }
  return rows;
}

// Lists addresses that are not hidden, latest visit first. Each word has to occur in the address
// or the title, and without words all of them are listed. The join with visits leaves out an
// address that has no visit.
QueryResults HistoryBackend::QueryHistory(const std::u16string& text,
                                          const QueryOptions& options) {
  QueryResults results;
  if (!db_.is_open()) {
    return results;
  }
  const std::vector<std::string> words = SplitWords(base::UTF16ToUTF8(text));
  // Each address once, with its latest visit; hidden addresses are not
  // listed.
  std::string sql =
      "SELECT u.url, u.title, u.visit_count, u.typed_count,"
      " u.last_visit_time, max(v.visit_time) AS t FROM visits v JOIN urls u"
      " ON u.id=v.url WHERE u.hidden=0";
  for (size_t i = 0; i < words.size(); ++i) {
    sql += " AND (u.url LIKE ? ESCAPE '\\' OR u.title LIKE ? ESCAPE '\\')";
  }
  sql += " GROUP BY u.id ORDER BY t DESC, u.id DESC";
  // The limit is added only for a positive max_count, because SQLite reads LIMIT 0 as no rows at
  // all.
  if (options.max_count > 0) {
    sql += " LIMIT ?";
  }
  sql::Statement s(db_, sql);
  int index = 0;
  for (const std::string& word : words) {
    const std::string pattern = ContainsPattern(word);
    s.BindString(index++, pattern);
    s.BindString(index++, pattern);
  }
  // This repeats the test that added the placeholder; without it there would be no parameter at
  // this position.
  if (options.max_count > 0) {
    s.BindInt64(index, options.max_count);
  }
  while (s.Step()) {
    // Column 5 is the latest time found in visits for this address, while ReadURLRow takes the
    // stored last visit time from column 4.
    results.Append(URLResult(ReadURLRow(s), FromDbTime(s.ColumnInt64(5))));
  }
  return results;
}

// The shared last step of the deletions by time: brings the counts and times in line, drops the
// addresses left without a visit and returns them. The callers run it inside their own
// transaction, so the visits and the addresses change together. The latest time of no visits is
// NULL, which the column does not accept, so it becomes 0.
URLRows HistoryBackend::RemoveURLsWithoutVisits() {
  // Counts follow the visits that remain.
  db_.Execute(
      "UPDATE urls SET visit_count=(SELECT count(*) FROM visits WHERE"
      " visits.url=urls.id), last_visit_time=coalesce((SELECT"
      " max(visit_time) FROM visits WHERE visits.url=urls.id), 0)");
  URLRows removed;
  sql::Statement orphans(db_, std::string("SELECT ") + kURLColumns +
                                  " FROM urls WHERE id NOT IN (SELECT url"
                                  " FROM visits)");
  // Collected before the DELETE below, which has the same condition, so the list names the rows
  // that are about to go.
  while (orphans.Step()) {
    removed.push_back(ReadURLRow(orphans));
  }
  db_.Execute("DELETE FROM urls WHERE id NOT IN (SELECT url FROM visits)");
  return removed;
}

// Removes the given addresses with all their visits, whatever the time, and returns the rows as
// they were before. An address that is not stored, or is named a second time, is not found and is
// passed over.
DeletionInfo HistoryBackend::DeleteURLs(const std::vector<GURL>& urls) {
  URLRows deleted;
  db_.BeginTransaction();
  for (const GURL& url : urls) {
    sql::Statement find(
        db_,
        "SELECT url, title, visit_count, typed_count, last_visit_time FROM"
        " urls WHERE url=?");
    find.BindString(0, url.spec());
    if (!find.Step()) {
      continue;
    }
    deleted.push_back(ReadURLRow(find));
    // The visits have to go first: they are found through the id in the urls row, which the next
    // statement deletes.
    sql::Statement visits(
        db_, "DELETE FROM visits WHERE url=(SELECT id FROM urls WHERE url=?)");
    visits.BindString(0, url.spec());
    visits.Run();
    sql::Statement row(db_, "DELETE FROM urls WHERE url=?");
    row.BindString(0, url.spec());
    row.Run();
  }
  db_.CommitTransaction();
  return DeletionInfo::ForUrls(std::move(deleted));
}

// Removes the visits of a time span and then the addresses left without one, in one transaction.
// The is_from_expiration mark is only handed on in the result and does not change what is deleted.
DeletionInfo HistoryBackend::DeleteBetween(base::Time begin,
                                           base::Time end,
                                           bool is_from_expiration) {
  db_.BeginTransaction();
  sql::Statement visits(db_,
                        "DELETE FROM visits WHERE visit_time>=? AND"
                        " visit_time<=?");
  visits.BindInt64(0, ToDbTime(begin));
  visits.BindInt64(1, end == base::Time::Max()
                          ? std::numeric_limits<int64_t>::max()
                          : ToDbTime(end));
  visits.Run();
  URLRows removed = RemoveURLsWithoutVisits();
  db_.CommitTransaction();
  return DeletionInfo(DeletionTimeRange(begin, end), is_from_expiration,
                      std::move(removed));
}

// Carries out all expiries in one transaction. One without addresses removes every visit in its
// range, one with addresses only theirs. Here begin_time is included and end_time is not, and a
// null end_time is open. Addresses and counts are put right once, after the last expiry.
DeletionInfo HistoryBackend::ExpireVisits(
    const std::vector<ExpireHistoryArgs>& expiries) {
  if (!db_.is_open()) {
    return DeletionInfo(DeletionTimeRange::Invalid(), false, URLRows());
  }
  db_.BeginTransaction();
  for (const ExpireHistoryArgs& expiry : expiries) {
    const int64_t begin = ToDbTime(expiry.begin_time);
    const int64_t end = ToDbEnd(expiry.end_time);
    if (expiry.urls.empty()) {
      sql::Statement all(db_,
                         "DELETE FROM visits WHERE visit_time>=? AND"
                         " visit_time<?");
      all.BindInt64(0, begin);
      all.BindInt64(1, end);
      all.Run();
      continue;
    }
    // For an address that is not stored the inner SELECT gives NULL, which equals no visit's url,
    // so nothing is deleted.
    for (const GURL& url : expiry.urls) {
      sql::Statement some(
          db_,
          "DELETE FROM visits WHERE visit_time>=? AND visit_time<? AND"
          " url=(SELECT id FROM urls WHERE url=?)");
      some.BindInt64(0, begin);
      some.BindInt64(1, end);
      some.BindString(2, url.spec());
      some.Run();
    }
  }
  URLRows removed = RemoveURLsWithoutVisits();
  db_.CommitTransaction();
  // Expiries of single visits cover no one range.
  return DeletionInfo(
      expiries.size() == 1
          ? DeletionTimeRange(expiries[0].begin_time, expiries[0].end_time)
          : DeletionTimeRange::Invalid(),
      false, std::move(removed));
}

// Empties both tables without reading the rows first, as the result stands for the whole history
// rather than a list. The download tables are left alone.
DeletionInfo HistoryBackend::DeleteAll() {
  db_.Execute("DELETE FROM visits; DELETE FROM urls;");
  return DeletionInfo::ForAllHistory();
}

}  // namespace history
