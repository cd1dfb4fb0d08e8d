// The partition's cookies in the SQLite file "Cookies" of its profile
// folder: one row per cookie, unique by domain, partition, name and path.
// Times are kept as microseconds since the Unix epoch; a session cookie
// has an expiry of 0.
#ifndef CONTENT_BROWSER_STORAGE_COOKIE_DATABASE_H_
#define CONTENT_BROWSER_STORAGE_COOKIE_DATABASE_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "sql/database.h"

namespace net {
class CanonicalCookie;
}

namespace content {

class CookieDatabase {
 public:
  CookieDatabase();
  CookieDatabase(const CookieDatabase&) = delete;
  CookieDatabase& operator=(const CookieDatabase&) = delete;
  ~CookieDatabase();

  // Opens (making when missing) the file. False with `*error` when it is
  // not a cookie database; the file is then left untouched.
  bool Open(const base::FilePath& path, std::string* error);

  // Stores the cookie in place of an equivalent one.
  bool Put(const net::CanonicalCookie& cookie);
  // Deletes the cookie equivalent to `cookie`; true when one was there.
  bool Delete(const net::CanonicalCookie& cookie);
  // Every stored cookie, by domain, then name, then path; rows that do not
  // read as cookies are skipped and logged. Nullopt when the file fails
  // while it is read.
  std::optional<std::vector<net::CanonicalCookie>> GetAll();

 private:
  sql::Database db_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_STORAGE_COOKIE_DATABASE_H_
