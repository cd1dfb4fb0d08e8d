/*
 * Maps cookies to rows of one SQLite table and back. Open() has to succeed first: it creates the
 * table when there is none and checks the layout of one that exists. Put() and Delete() then find
 * a cookie by the table's unique key, and GetAll() rebuilds cookies from the rows. The writing and
 * reading sides share the small conversion helpers, so a change to one direction needs the same
 * change in the other.
 */
#include "content/browser/storage/cookie_database.h"

#include "base/logging.h"
#include "net/cookies/canonical_cookie.h"
#include "sql/statement.h"

namespace content {

namespace {

// The UNIQUE clause decides which cookies count as the same one; Put() relies on it to replace,
// and Delete() names the same four columns.
constexpr char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS cookies("
    "creation_utc INTEGER NOT NULL,"
    "host_key TEXT NOT NULL,"
    "top_frame_site_key TEXT NOT NULL,"
    "name TEXT NOT NULL,"
    "value TEXT NOT NULL,"
    "path TEXT NOT NULL,"
    "expires_utc INTEGER NOT NULL,"
    "is_secure INTEGER NOT NULL,"
    "is_httponly INTEGER NOT NULL,"
    "last_access_utc INTEGER NOT NULL,"
    "samesite INTEGER NOT NULL,"
    "UNIQUE (host_key, top_frame_site_key, name, path))";

// One second after the Unix epoch is stored as 1000000.
int64_t ToStored(base::Time time) {
  return time.ToDeltaSinceUnixEpoch().InMicroseconds();
}

base::Time FromStored(int64_t value) {
  return base::Time::FromDeltaSinceUnixEpoch(base::Microseconds(value));
}

// An unpartitioned cookie gets an empty string, not NULL. SQLite treats NULLs as distinct in a
// UNIQUE constraint and `= NULL` matches no row, so NULL would allow duplicates and defeat
// Delete().
std::string PartitionColumn(const net::CanonicalCookie& cookie) {
  return cookie.IsPartitioned() ? cookie.PartitionKey()->site().Serialize()
                                : std::string();
}

}  // namespace

CookieDatabase::CookieDatabase() {
  db_.set_histogram_tag("Cookie");
}

CookieDatabase::~CookieDatabase() = default;

bool CookieDatabase::Open(const base::FilePath& path, std::string* error) {
  if (!db_.Open(path)) {
    *error = "the Cookies file " + path.value() +
             " is not a database; cookies are neither read nor written";
    return false;
  }
  // A database of another program's making, or with a damaged table, is
  // not written into: its data stays as it is.
  if (!db_.Execute(kCreateTable)) {
    *error = "the Cookies file " + path.value() +
             " holds no usable cookie table: " + db_.GetErrorMessage();
    // Closed after the message above was read, since that text comes from the connection.
    db_.Close();
    return false;
  }
  // CREATE TABLE IF NOT EXISTS also succeeds when a `cookies` table of any other shape is there.
  // Preparing this query makes SQLite look up each column by name, and LIMIT 0 keeps it from
  // returning rows.
  sql::Statement columns(db_,
                         "SELECT creation_utc, host_key, top_frame_site_key, "
                         "name, value, path, expires_utc, is_secure, "
                         "is_httponly, last_access_utc, samesite "
                         "FROM cookies LIMIT 0");
  if (!columns.is_valid()) {
    *error = "the Cookies file " + path.value() +
             " has a cookie table of another layout";
    db_.Close();
    return false;
  }
  return true;
}

// A row with the same unique key is deleted and a new one inserted, so all columns change,
// creation time included. Bind positions count from 0 in the order of the column list.
bool CookieDatabase::Put(const net::CanonicalCookie& cookie) {
  sql::Statement statement(
      db_,
      "INSERT OR REPLACE INTO cookies(creation_utc, host_key, "
      "top_frame_site_key, name, value, path, expires_utc, is_secure, "
      "is_httponly, last_access_utc, samesite) "
      "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  statement.BindInt64(0, ToStored(cookie.CreationDate()));
  statement.BindString(1, cookie.Domain());
  statement.BindString(2, PartitionColumn(cookie));
  statement.BindString(3, cookie.Name());
  statement.BindString(4, cookie.Value());
  statement.BindString(5, cookie.Path());
  statement.BindInt64(6, ToStored(cookie.ExpiryDate()));
  statement.BindInt(7, cookie.SecureAttribute() ? 1 : 0);
  statement.BindInt(8, cookie.IsHttpOnly() ? 1 : 0);
  statement.BindInt64(9, ToStored(cookie.LastAccessDate()));
  statement.BindInt(10, static_cast<int>(cookie.SameSite()));
  return statement.Run();
}

bool CookieDatabase::Delete(const net::CanonicalCookie& cookie) {
  sql::Statement statement(
      db_,
      "DELETE FROM cookies WHERE host_key = ? AND top_frame_site_key = ? AND "
      "name = ? AND path = ?");
  statement.BindString(0, cookie.Domain());
  statement.BindString(1, PartitionColumn(cookie));
  statement.BindString(2, cookie.Name());
  statement.BindString(3, cookie.Path());
  // Run() also succeeds when no row matched, so the change count decides. It is read after a
  // successful run, as otherwise it could belong to an earlier statement.
  return statement.Run() && db_.GetLastChangeCount() > 0;
}

std::optional<std::vector<net::CanonicalCookie>> CookieDatabase::GetAll() {
  sql::Statement statement(
      db_,
      "SELECT creation_utc, host_key, top_frame_site_key, name, value, path, "
      "expires_utc, is_secure, is_httponly, last_access_utc, samesite "
      "FROM cookies ORDER BY host_key, name, path, top_frame_site_key");
  std::vector<net::CanonicalCookie> cookies;
  while (statement.Step()) {
    std::optional<net::CookiePartitionKey> partition_key;
    // Column numbers follow the SELECT list above, from 0, and not the order in the table.
    const std::string site_text = statement.ColumnString(2);
    if (!site_text.empty()) {
      std::optional<net::SchemefulSite> site =
          net::SchemefulSite::Deserialize(site_text);
      if (!site) {
        LOG(ERROR) << "Cookies: skipping a cookie of "
                   << statement.ColumnString(1)
                   << " whose partition does not read as a site";
        // Skipped instead of loaded without a partition, which would expose the cookie under other
        // top-level sites.
        continue;
      }
      partition_key.emplace(std::move(*site));
    }
    const int same_site = statement.ColumnInt(10);
    // Checked before the cast to the enum below: -1 to 2 pass, 3 is skipped. A new SameSite value
    // needs this range widened.
    if (same_site < -1 || same_site > 2) {
      LOG(ERROR) << "Cookies: skipping a cookie of "
                 << statement.ColumnString(1) << " of an unknown SameSite";
      continue;
    }
    cookies.push_back(*net::CanonicalCookie::FromStorage(
        statement.ColumnString(3), statement.ColumnString(4),
        statement.ColumnString(1), statement.ColumnString(5),
        FromStored(statement.ColumnInt64(0)),
        FromStored(statement.ColumnInt64(6)),
        FromStored(statement.ColumnInt64(9)), statement.ColumnInt(7) != 0,
        statement.ColumnInt(8) != 0,
        static_cast<net::CookieSameSite>(same_site), std::move(partition_key)));
  }
  // Step() returns false both after the last row and on an error. Without this check a read that
  // broke off halfway would pass for a complete list.
  if (!statement.Succeeded()) {
    return std::nullopt;
  }
  return cookies;
}

}  // namespace content
