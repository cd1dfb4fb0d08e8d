#include "components/history/core/browser/history_backend.h"

#include <algorithm>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "components/history/core/browser/history_service.h"
#include "sql/statement.h"

namespace history {
namespace {

int64_t ToDbTime(base::Time time) {
  return (time - base::Time::UnixEpoch()).InMicroseconds();
}

base::Time FromDbTime(int64_t us) {
  return base::Time::UnixEpoch() + base::Microseconds(us);
}

// `text` as a LIKE pattern that finds it anywhere, with "\" as escape.
std::string ContainsPattern(std::string_view text) {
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

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) {
        words.push_back(std::move(word));
        word.clear();
      }
    } else {
      word += c;
    }
  }
  if (!word.empty()) {
    words.push_back(std::move(word));
  }
  return words;
}

// A stored source outside the known ones reads as an ordinary visit.
VisitSource ToVisitSource(int value) {
  return value >= SOURCE_SYNCED && value <= SOURCE_SAFARI_IMPORTED
             ? static_cast<VisitSource>(value)
             : SOURCE_BROWSED;
}

URLRow ReadURLRow(const sql::Statement& s) {
  URLRow row;
  row.url_ = GURL(s.ColumnString(0));
  row.title_ = s.ColumnString16(1);
  row.visit_count_ = s.ColumnInt(2);
  row.typed_count_ = s.ColumnInt(3);
  row.last_visit_ = FromDbTime(s.ColumnInt64(4));
  return row;
}

}  // namespace

HistoryBackend::HistoryBackend() = default;
HistoryBackend::~HistoryBackend() = default;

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
  if (db_.open_failed_locked()) {
    // Another program holds a file that may be sound: leave it be.
    LOG(ERROR) << "history: the history file is locked by another program;"
                  " working without a history database";
    return;
  }
  // Whatever is in the way is kept beside the new file, never deleted.
  const base::FilePath bad = base::GetUniqueBadFilePath(path);
  if (base::PathExists(path) && base::Move(path, bad)) {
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

bool HistoryBackend::OpenFile(const base::FilePath& path) {
  if (base::DirectoryExists(path) || !db_.Open(path)) {
    db_.Close();
    return false;
  }
  bool intact = false;
  {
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

bool HistoryBackend::CreateOrMigrateTables() {
  if (!db_.Execute("CREATE TABLE IF NOT EXISTS meta(key LONGVARCHAR NOT NULL"
                   " UNIQUE PRIMARY KEY, value LONGVARCHAR)")) {
    return false;
  }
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
  if (version > kCurrentVersion || version < 0) {
    LOG(ERROR) << "history: the history file has the unknown version "
               << version;
    return false;
  }
  if (!db_.BeginTransaction()) {
    return false;
  }
  bool ok = CreateTables();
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
    if (id <= 0 || id > 0xFFFFFFFFll || row.state < 0 || row.state > 3 ||
        row.received_bytes < 0 || row.total_bytes < 0) {
      LOG(WARNING) << "history: skipped download row " << id
                   << " that cannot be read back";
      continue;
    }
    row.id = static_cast<uint32_t>(id);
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
    visit.BindInt64(0, id);
    visit.BindInt64(1, ToDbTime(row.last_visit()));
    visit.BindInt(2, visit_source);
    if (!visit.Run()) {
      continue;
    }
    sql::Statement update(
        db_,
        "UPDATE urls SET visit_count=visit_count+?, typed_count=typed_count+?,"
        " last_visit_time=max(last_visit_time, ?),"
        " title=CASE WHEN ?='' THEN title ELSE ? END WHERE id=?");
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

int64_t HistoryBackend::AddVisit(const GURL& url,
                                 base::Time time,
                                 bool typed,
                                 VisitSource source) {
  int64_t id = EnsureURL(url);
  if (!id) {
    return 0;
  }
  sql::Statement visit(
      db_, "INSERT INTO visits(url, visit_time, source) VALUES(?,?,?)");
  visit.BindInt64(0, id);
  visit.BindInt64(1, ToDbTime(time));
  visit.BindInt(2, source);
  if (!visit.Run()) {
    return 0;
  }
  const int64_t visit_id = db_.GetLastInsertRowId();
  sql::Statement counts(
      db_,
      "UPDATE urls SET visit_count=visit_count+1, typed_count=typed_count+?,"
      " last_visit_time=max(last_visit_time, ?) WHERE id=?");
  counts.BindInt(0, typed ? 1 : 0);
  counts.BindInt64(1, ToDbTime(time));
  counts.BindInt64(2, id);
  counts.Run();
  return visit_id;
}

std::optional<std::pair<URLRow, VisitRow>> HistoryBackend::AddPage(
    const HistoryAddPageArgs& args) {
  if (!db_.is_open() || !args.url.is_valid()) {
    return std::nullopt;
  }
  db_.BeginTransaction();
  // The redirect chain ends with the page itself.
  for (const GURL& redirect : args.redirects) {
    if (redirect != args.url && redirect.is_valid()) {
      AddVisit(redirect, args.time, false, args.visit_source);
    }
  }
  const int64_t visit_id =
      AddVisit(args.url, args.time, args.typed, args.visit_source);
  db_.CommitTransaction();
  if (!args.title.empty()) {
    SetPageTitle(args.url, args.title);
  }
  if (!visit_id) {
    return std::nullopt;
  }
  sql::Statement row(db_,
                     "SELECT url, title, visit_count, typed_count,"
                     " last_visit_time FROM urls WHERE url=?");
  row.BindString(0, args.url.spec());
  if (!row.Step()) {
    return std::nullopt;
  }
  return std::make_pair(ReadURLRow(row), VisitRow{args.url, args.time, visit_id,
                                                  args.visit_source});
}

void HistoryBackend::SetPageTitle(const GURL& url,
                                  const std::u16string& title) {
  sql::Statement s(db_, "UPDATE urls SET title=? WHERE url=?");
  s.BindString16(0, title);
  s.BindString(1, url.spec());
  s.Run();
}

std::vector<VisitRow> HistoryBackend::QueryVisits(
    const std::optional<GURL>& url) {
  std::vector<VisitRow> visits;
  sql::Statement s(db_,
                   url ? "SELECT u.url, v.visit_time, v.id, v.source FROM"
                         " visits v JOIN urls u ON u.id=v.url WHERE u.url=?"
                         " ORDER BY v.visit_time, v.id"
                       : "SELECT u.url, v.visit_time, v.id, v.source FROM"
                         " visits v JOIN urls u ON u.id=v.url ORDER BY"
                         " v.visit_time, v.id");
  if (url) {
    s.BindString(0, url->spec());
  }
  while (s.Step()) {
    visits.push_back(VisitRow{GURL(s.ColumnString(0)),
                              FromDbTime(s.ColumnInt64(1)), s.ColumnInt64(2),
                              ToVisitSource(s.ColumnInt(3))});
  }
  return visits;
}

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
  if (options.max_count > 0) {
    s.BindInt64(index, options.max_count);
  }
  while (s.Step()) {
    results.Append(URLResult(ReadURLRow(s), FromDbTime(s.ColumnInt64(5))));
  }
  return results;
}

URLRows HistoryBackend::RemoveURLsWithoutVisits() {
  URLRows removed;
  sql::Statement orphans(
      db_,
      "SELECT url, title, visit_count, typed_count, last_visit_time FROM urls"
      " WHERE id NOT IN (SELECT url FROM visits)");
  while (orphans.Step()) {
    removed.push_back(ReadURLRow(orphans));
  }
  db_.Execute("DELETE FROM urls WHERE id NOT IN (SELECT url FROM visits)");
  return removed;
}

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
  // Counts follow the visits that remain.
  db_.Execute(
      "UPDATE urls SET visit_count=(SELECT count(*) FROM visits WHERE"
      " visits.url=urls.id), last_visit_time=coalesce((SELECT"
      " max(visit_time) FROM visits WHERE visits.url=urls.id), 0)");
  URLRows removed = RemoveURLsWithoutVisits();
  db_.CommitTransaction();
  return DeletionInfo(DeletionTimeRange(begin, end), is_from_expiration,
                      std::move(removed));
}

DeletionInfo HistoryBackend::DeleteAll() {
  db_.Execute("DELETE FROM visits; DELETE FROM urls;");
  return DeletionInfo::ForAllHistory();
}

}  // namespace history
