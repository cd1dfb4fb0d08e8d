/*
 * Keeps a partition's data as files under one root: a folder for each kind of storage, in it a
 * folder for each storage key, named by a hash, and in that the data files. A hash can't be turned
 * back into a key, so a "key" file is written before any data and read back by the listings.
 * Cached code and responses lie in flat folders with one file for each pair of URL and scope, and
 * cookies in a database opened on first use. With an empty root the paths come out empty, so
 * writes fail and listings are empty.
 */
#include "content/browser/storage/partition_disk_store.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <tuple>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/logging.h"
#include "base/pickle.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "content/browser/storage/cookie_database.h"
#include "net/cookies/canonical_cookie.h"

namespace content {

namespace {

// Can't clash with a data file, as those are named "items" or start with 64 hex digits.
constexpr char kKeyFileName[] = "key";
constexpr char kLocalStorageFileName[] = "items";
// The tags data files start with; a file without its tag is not ours.
constexpr char kLocalStorageTag[] = "halvex local storage 1";
constexpr char kIndexedDbTag[] = "halvex indexeddb 1";
constexpr char kCacheEntryTag[] = "halvex cache entry 1";
constexpr char kRegistrationTag[] = "halvex service worker 1";
constexpr char kCodeCacheTag[] = "halvex code cache 1";
constexpr char kHttpCacheTag[] = "halvex http cache 1";
// GetRegistrations filters on this suffix, which keeps the script stored under the same hash from
// being parsed as a registration.
constexpr char kRegistrationSuffix[] = ".registration";
constexpr char kScriptSuffix[] = ".js";
// A stored key is short; anything longer in a "key" file is not one.
constexpr int64_t kMaxKeyFileBytes = 8 * 1024;

// These names are the layout on disk: data stored under a name that is changed here would no
// longer be found.
const char* KindFolderName(StorageKind kind) {
  switch (kind) {
    case StorageKind::kLocalStorage:
      return "Local Storage";
    case StorageKind::kIndexedDb:
      return "IndexedDB";
    case StorageKind::kCacheStorage:
      return "Cache Storage";
    case StorageKind::kFileSystem:
      return "File System";
    case StorageKind::kServiceWorker:
      return "Service Worker";
  }
  return "";
}

// Writes `data` in place of `path` at once and dates it by the clock the
// browser runs on (the mock clock in tests).
bool WriteDataFile(const base::FilePath& path, std::string_view data) {
  // The write replaces the file as a whole, so a failure part of the way leaves the previous
  // contents in place.
  if (!base::ImportantFileWriter::WriteFileAtomically(path, data)) {
    LOG(ERROR) << "Storage: could not write " << path.value();
    return false;
  }
  const base::Time now = base::Time::Now();
  // The modification time is what DeleteKeyData and DeleteUrlEntries compare with their time
  // range, so it has to come from the same clock as that range.
  base::TouchFile(path, now, now);
  return true;
}

// The bytes include the pickle's header with the payload length, which ReadTaggedFile needs to
// rebuild the pickle and compare sizes.
std::string PickleBytes(const base::Pickle& pickle) {
  return std::string(pickle.data(), pickle.size());
}

// Reads a data file into `pickle` and moves `iter` past its tag; false
// when the file is not one of `tag`'s.
bool ReadTaggedFile(const base::FilePath& path,
                    std::string_view tag,
                    std::string* bytes,
                    base::Pickle* pickle,
                    base::PickleIterator* iter) {
  // The caller supplies the pickle because the iterator points into it: both must stay alive while
  // fields are being read.
  if (!base::ReadFileToString(path, bytes)) {
    return false;
  }
  *pickle = base::Pickle(bytes->data(), bytes->size());
  // The pickle works out its size from the length in its header, so a file cut short is turned
  // away here. An empty file gets past this test and fails at the tag.
  if (pickle->size() != bytes->size()) {
    return false;
  }
  *iter = base::PickleIterator(*pickle);
  std::string read_tag;
  return iter->ReadString(&read_tag) && read_tag == tag;
}

// Reads a data file of `tag`: its header strings, then its pairs. False
// when the file does not read back whole, or with another header size.
bool ReadPairsFile(const base::FilePath& path,
                   std::string_view tag,
                   size_t header_size,
                   std::vector<std::string>* header,
                   std::map<std::string, std::string>* pairs) {
  // On failure `header` and `pairs` may be partly filled, so callers must not use them when this
  // returns false.
  std::string bytes;
  base::Pickle pickle;
  base::PickleIterator iter;
  if (!ReadTaggedFile(path, tag, &bytes, &pickle, &iter)) {
    return false;
  }
  header->resize(header_size);
  for (std::string& field : *header) {
    if (!iter.ReadString(&field)) {
      return false;
    }
  }
  size_t count = 0;
  // Reads the int written by SetPairInFile and fails on a negative one.
  if (!iter.ReadLength(&count)) {
    return false;
  }
  // The count comes from the file, so nothing is reserved for it; too large a count ends at the
  // first string that is missing. A key that occurs twice keeps its last value.
  for (size_t i = 0; i < count; ++i) {
    std::string k;
    std::string v;
    if (!iter.ReadString(&k) || !iter.ReadString(&v)) {
      return false;
    }
    (*pairs)[std::move(k)] = std::move(v);
  }
  // Bytes left over after the counted pairs also make the file count as damaged.
  return iter.ReachedEnd();
}

// Sets `pair_key` to `value` in the data file at `path` (made when
// missing), keeping its other pairs. False, and the file left as it is,
// when it exists but does not read back with the same header.
bool SetPairInFile(const base::FilePath& path,
                   std::string_view tag,
                   const std::vector<std::string>& header,
                   std::string_view pair_key,
                   std::string_view value) {
  // The whole file is read, changed in memory and written again, so the cost of a change grows
  // with the file. Setting b to 3 in a file with a=1 and b=2 gives a=1 and b=3; without a file the
  // result is b=3 alone.
  std::map<std::string, std::string> pairs;
  if (base::PathExists(path)) {
    std::vector<std::string> read_header;
    // Comparing the header makes sure the pairs belong to the same owner, such as the bucket and
    // database name of an IndexedDB file, before they are merged and written back.
    if (!ReadPairsFile(path, tag, header.size(), &read_header, &pairs) ||
        read_header != header) {
      return false;
    }
  }
  pairs[std::string(pair_key)] = std::string(value);
  base::Pickle pickle;
  pickle.WriteString(tag);
  for (const std::string& field : header) {
    pickle.WriteString(field);
  }
  // The fields must be written in the order ReadPairsFile reads them: tag, header strings, count,
  // then pairs.
  pickle.WriteInt(static_cast<int>(pairs.size()));
  for (const auto& [k, v] : pairs) {
    pickle.WriteString(k);
    pickle.WriteString(v);
  }
  return WriteDataFile(path, PickleBytes(pickle));
}

// KeyFolder has no folder for an opaque key either; checking first lets the writers log what was
// refused and stop before they touch the disk.
bool CheckKey(const blink::StorageKey& key, std::string_view what) {
  if (key.origin().opaque()) {
    LOG(ERROR) << "Storage: refusing " << what << " of an opaque origin";
    return false;
  }
  return true;
}

// Sums the data files of a key's folder.
StorageUsageInfo MeasureFolder(const blink::StorageKey& key,
                               const base::FilePath& folder) {
  // The time stays null when the folder holds no data file. GetUsage and DeleteKeyData both depend
  // on that.
  StorageUsageInfo usage;
  usage.storage_key = key;
  base::FileEnumerator files(folder, /*recursive=*/true,
                             base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    // The "key" file is the store's own record, not site data. With a key file of 40 bytes and 100
    // bytes of items the size is 100. Only the one directly in the folder is left out; a file of
    // that name further down counts.
    if (path.DirName() == folder && path.BaseName().value() == kKeyFileName) {
      continue;
    }
    const base::FileEnumerator::FileInfo info = files.GetInfo();
    usage.total_size_bytes += info.GetSize();
    usage.last_modified =
        std::max(usage.last_modified, info.GetLastModifiedTime());
  }
  return usage;
}

// Reads the fields in the order RegisterServiceWorker writes them. The key isn't in the file but
// comes from the folder, so it is passed in.
std::optional<StoredRegistration> ReadRegistration(const blink::StorageKey& key,
                                                   const base::FilePath& path) {
  std::string bytes;
  base::Pickle pickle;
  base::PickleIterator iter;
  std::string scope;
  std::string script;
  StoredRegistration registration;
  if (!ReadTaggedFile(path, kRegistrationTag, &bytes, &pickle, &iter) ||
      !iter.ReadString(&scope) || !iter.ReadString(&script) ||
      !iter.ReadInt64(&registration.registration_id) ||
      !iter.ReadInt64(&registration.version_id) || !iter.ReachedEnd()) {
    LOG(ERROR) << "Storage: skipping the damaged service-worker registration "
               << path.value();
    return std::nullopt;
  }
  registration.key = key;
  registration.scope = GURL(scope);
  registration.script = GURL(script);
  // This ties the file to its folder: a registration lying under the key of another origin would
  // otherwise be listed as belonging to that key.
  if (!registration.scope.is_valid() || !registration.script.is_valid() ||
      url::Origin::Create(registration.scope) != key.origin()) {
    LOG(ERROR) << "Storage: skipping the service-worker registration "
               << path.value() << " whose scope is not of its origin";
    return std::nullopt;
  }
  return registration;
}

}  // namespace

// Turns text of any length into 64 lowercase hex digits, so slashes in a URL or a very long name
// do no harm in a path. Files are found again by hashing the same text, so both the hash and the
// text passed in are part of the layout on disk.
std::string HashedFileName(std::string_view text) {
  std::array<uint8_t, SHA256_DIGEST_LENGTH> digest;
  SHA256(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
         digest.data());
  return base::HexEncodeLower(digest);
}

PartitionDiskStore::PartitionDiskStore(base::FilePath root)
    : root_(std::move(root)) {}

PartitionDiskStore::~PartitionDiskStore() = default;

// The root is checked before appending, because a name appended to an empty path would be a
// relative path, resolved against the current directory.
base::FilePath PartitionDiskStore::KindFolder(StorageKind kind) const {
  if (root_.empty()) {
    return base::FilePath();
  }
  return root_.Append(KindFolderName(kind));
}

// ListKeyFolders compares folder names with this same hash of the serialized key, so the two have
// to change together. An empty result means that the key can't be stored.
base::FilePath PartitionDiskStore::KeyFolder(
    StorageKind kind,
    const blink::StorageKey& key) const {
  if (root_.empty() || key.origin().opaque()) {
    return base::FilePath();
  }
  return KindFolder(kind).Append(HashedFileName(key.Serialize()));
}

base::FilePath PartitionDiskStore::CookiesPath() const {
  if (root_.empty()) {
    return base::FilePath();
  }
  return root_.Append("Cookies");
}

base::FilePath PartitionDiskStore::CodeCacheFolder() const {
  if (root_.empty()) {
    return base::FilePath();
  }
  return root_.Append("Code Cache").Append("js");
}

base::FilePath PartitionDiskStore::HttpCacheFolder() const {
  if (root_.empty()) {
    return base::FilePath();
  }
  return root_.Append("Cache");
}

// Writers call this before storing anything under a key; an empty result means that they must give
// up.
base::FilePath PartitionDiskStore::EnsureKeyFolder(
    StorageKind kind,
    const blink::StorageKey& key) {
  const base::FilePath folder = KeyFolder(kind, key);
  if (folder.empty()) {
    LOG(ERROR) << "Storage: no folder to store into";
    return base::FilePath();
  }
  const base::FilePath key_file = folder.Append(kKeyFileName);
  // The key file, not the folder, shows that the setup was finished. A folder left without one
  // goes through the steps below again, and creating a directory that exists succeeds.
  if (base::PathExists(key_file)) {
    return folder;
  }
  // The folder has to exist before the key file can be written, and the key file before any data,
  // since ListKeyFolders skips a folder without one and its data would go unlisted.
  if (!base::CreateDirectory(folder) ||
      !base::ImportantFileWriter::WriteFileAtomically(key_file,
                                                      key.Serialize())) {
    LOG(ERROR) << "Storage: could not make " << folder.value();
    return base::FilePath();
  }
  return folder;
}

// Finds the keys of a kind from the disk alone. A folder that can't be matched to a key is logged
// and passed over, and is left where it is.
std::vector<std::pair<blink::StorageKey, base::FilePath>>
PartitionDiskStore::ListKeyFolders(StorageKind kind) {
  std::vector<std::pair<blink::StorageKey, base::FilePath>> keys;
  const base::FilePath kind_folder = KindFolder(kind);
  if (kind_folder.empty()) {
    return keys;
  }
  base::FileEnumerator folders(kind_folder, /*recursive=*/false,
                               base::FileEnumerator::DIRECTORIES);
  for (base::FilePath folder = folders.Next(); !folder.empty();
       folder = folders.Next()) {
    std::string text;
    // Fails for a missing file as well as for one over the size limit.
    if (!base::ReadFileToStringWithMaxSize(folder.Append(kKeyFileName), &text,
                                           kMaxKeyFileBytes)) {
      LOG(ERROR) << "Storage: skipping " << folder.value()
                 << ", which names no storage key";
      continue;
    }
    std::optional<blink::StorageKey> key = blink::StorageKey::Deserialize(text);
    // The key must hash to the name of its folder. A renamed or copied folder fails this, so a key
    // is listed at most once and at the path KeyFolder gives for it.
    if (!key || HashedFileName(key->Serialize()) != folder.BaseName().value()) {
      LOG(ERROR) << "Storage: skipping " << folder.value()
                 << ", whose storage key does not read back";
      continue;
    }
    keys.emplace_back(std::move(*key), folder);
  }
  // The enumerator promises no order. GroupDatabases needs the databases of one key side by side,
  // and this sort also keeps listings the same from call to call.
  std::sort(keys.begin(), keys.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return keys;
}

// All items of a key share one file, so setting an item rewrites the others with it. The file name
// already says whose it is, hence the empty header.
bool PartitionDiskStore::SetLocalStorageItem(const blink::StorageKey& key,
                                             std::string_view item_key,
                                             std::string_view value) {
  if (!CheckKey(key, "local storage")) {
    return false;
  }
  const base::FilePath folder =
      EnsureKeyFolder(StorageKind::kLocalStorage, key);
  if (folder.empty()) {
    return false;
  }
  if (!SetPairInFile(folder.Append(kLocalStorageFileName), kLocalStorageTag, {},
                     item_key, value)) {
    LOG(ERROR) << "Storage: the local storage of " << key
               << " does not read back; it is left as it is";
    return false;
  }
  return true;
}

bool PartitionDiskStore::PutIndexedDbRecord(const blink::StorageKey& key,
                                            std::string_view bucket,
                                            std::u16string_view database,
                                            std::string_view record_key,
                                            std::string_view value) {
  // CheckKey logs its own refusal, so the line below is logged only for an empty bucket name.
  if (!CheckKey(key, "an IndexedDB database") || bucket.empty()) {
    LOG_IF(ERROR, bucket.empty()) << "Storage: refusing an unnamed bucket";
    return false;
  }
  const base::FilePath folder = EnsureKeyFolder(StorageKind::kIndexedDb, key);
  if (folder.empty()) {
    return false;
  }
  const std::string name = base::UTF16ToUTF8(database);
  // The length in front keeps bucket and name apart: bucket "ab" with database "c" hashes "2:abc",
  // while "a" with "bc" hashes "1:abc". Without it both would hash "abc" and share a file.
  const base::FilePath path = folder.Append(HashedFileName(
      base::NumberToString(bucket.size()) + ":" + std::string(bucket) + name));
  // Bucket and name go into the header because the hashed file name can't give them back;
  // GetIndexedDbDatabases reads them from there.
  if (!SetPairInFile(path, kIndexedDbTag, {std::string(bucket), name},
                     record_key, value)) {
    LOG(ERROR) << "Storage: an IndexedDB database of " << key
               << " does not read back; it is left as it is";
    return false;
  }
  return true;
}

// An entry is one file for a cache name and URL. Storing the pair again replaces the file without
// reading it, unlike the stores that go through SetPairInFile.
bool PartitionDiskStore::PutCacheEntry(const blink::StorageKey& key,
                                       std::string_view cache_name,
                                       const GURL& url,
                                       std::string_view body) {
  if (!CheckKey(key, "a cache entry")) {
    return false;
  }
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    LOG(ERROR) << "Storage: refusing a cache entry of a non-web address";
    return false;
  }
  const base::FilePath folder =
      EnsureKeyFolder(StorageKind::kCacheStorage, key);
  if (folder.empty()) {
    return false;
  }
  base::Pickle pickle;
  pickle.WriteString(kCacheEntryTag);
  pickle.WriteString(cache_name);
  pickle.WriteString(url.spec());
  pickle.WriteString(body);
  // The cache name is set apart from the URL by its length, as in PutIndexedDbRecord.
  return WriteDataFile(
      folder.Append(HashedFileName(base::NumberToString(cache_name.size()) +
                                   ":" + std::string(cache_name) + url.spec())),
      PickleBytes(pickle));
}

bool PartitionDiskStore::WriteFileSystemFile(const blink::StorageKey& key,
                                             std::string_view file_name,
                                             std::string_view contents) {
  if (!CheckKey(key, "a file-system file")) {
    return false;
  }
  const base::FilePath folder = EnsureKeyFolder(StorageKind::kFileSystem, key);
  if (folder.empty()) {
    return false;
  }
  // The contents are stored as they are, with no tag, and the name survives only as a hash. Such
  // files can be measured and deleted by key, but their names can't be listed.
  return WriteDataFile(folder.Append(HashedFileName(file_name)), contents);
}

// Writes two files for a scope: the script body and the record that names it. Registering the same
// scope again keeps the registration id and gives a new version id.
std::optional<StoredRegistration> PartitionDiskStore::RegisterServiceWorker(
    const blink::StorageKey& key,
    const GURL& scope,
    const GURL& script,
    std::string_view script_body) {
  if (!CheckKey(key, "a service worker")) {
    return std::nullopt;
  }
  if (!scope.is_valid() || !script.is_valid() ||
      url::Origin::Create(scope) != key.origin() ||
      url::Origin::Create(script) != key.origin()) {
    LOG(ERROR) << "Storage: refusing a service worker of " << key
               << " whose scope or script is of another origin";
    return std::nullopt;
  }
  // Zero means that the disk hasn't been searched yet, so the search runs once, on the first
  // registration. With a stored registration 3 of version 7 the next id is 8: a new scope then
  // gets registration 8 and version 9. All keys share this counter.
  if (next_service_worker_id_ == 0) {
    // Ids go on from the largest one stored.
    next_service_worker_id_ = 1;
    for (const StoredRegistration& stored : GetRegistrations()) {
      next_service_worker_id_ =
          std::max({next_service_worker_id_, stored.registration_id + 1,
                    stored.version_id + 1});
    }
  }
  const base::FilePath folder =
      EnsureKeyFolder(StorageKind::kServiceWorker, key);
  if (folder.empty()) {
    return std::nullopt;
  }
  const std::string name = HashedFileName(scope.spec());
  const base::FilePath path = folder.Append(name + kRegistrationSuffix);
  StoredRegistration registration;
  registration.key = key;
  registration.scope = scope;
  registration.script = script;
  if (base::PathExists(path)) {
    // A record that doesn't read back ends the call, so the damaged file isn't replaced and no new
    // registration id is given to its scope.
    std::optional<StoredRegistration> stored = ReadRegistration(key, path);
    if (!stored) {
      return std::nullopt;
    }
    registration.registration_id = stored->registration_id;
  } else {
    registration.registration_id = next_service_worker_id_++;
  }
  // The id is used up even if a write below fails; gaps in the numbers do no harm, while a
  // repeated number would.
  registration.version_id = next_service_worker_id_++;
  // The script goes first, so that a new record is not written without its script. A script left
  // alone by a failure is ignored by GetRegistrations.
  if (!WriteDataFile(folder.Append(name + kScriptSuffix), script_body)) {
    return std::nullopt;
  }
  base::Pickle pickle;
  pickle.WriteString(kRegistrationTag);
  pickle.WriteString(scope.spec());
  pickle.WriteString(script.spec());
  pickle.WriteInt64(registration.registration_id);
  pickle.WriteInt64(registration.version_id);
  if (!WriteDataFile(path, PickleBytes(pickle))) {
    return std::nullopt;
  }
  return registration;
}

// Returns true only when a record was there and is gone. The key's folder and its "key" file stay.
bool PartitionDiskStore::DeleteRegistration(const blink::StorageKey& key,
                                            const GURL& scope) {
  const base::FilePath folder = KeyFolder(StorageKind::kServiceWorker, key);
  if (folder.empty() || !scope.is_valid()) {
    return false;
  }
  const std::string name = HashedFileName(scope.spec());
  const base::FilePath path = folder.Append(name + kRegistrationSuffix);
  if (!base::PathExists(path)) {
    return false;
  }
  // The record goes last because it is what the check above looks for: if the work stops in
  // between, a second call can still finish it. The other way round, the script would be left with
  // nothing leading to it.
  base::DeleteFile(folder.Append(name + kScriptSuffix));
  if (!base::DeleteFile(path)) {
    LOG(ERROR) << "Storage: could not delete " << path.value();
    return false;
  }
  return true;
}

// The result is ordered by key and, within a key, by scope. Damaged records are left out, so they
// don't count for the next id either.
std::vector<StoredRegistration> PartitionDiskStore::GetRegistrations() {
  std::vector<StoredRegistration> registrations;
  for (const auto& [key, folder] :
       ListKeyFolders(StorageKind::kServiceWorker)) {
    std::vector<StoredRegistration> of_key;
    base::FileEnumerator files(folder, /*recursive=*/false,
                               base::FileEnumerator::FILES,
                               std::string("*") + kRegistrationSuffix);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      if (std::optional<StoredRegistration> registration =
              ReadRegistration(key, path)) {
        of_key.push_back(std::move(*registration));
      }
    }
    std::sort(of_key.begin(), of_key.end(), [](const auto& a, const auto& b) {
      return a.scope.spec() < b.scope.spec();
    });
    registrations.insert(registrations.end(), of_key.begin(), of_key.end());
  }
  return registrations;
}

std::vector<StorageUsageInfo> PartitionDiskStore::GetUsage(StorageKind kind) {
  std::vector<StorageUsageInfo> usage;
  for (const auto& [key, folder] : ListKeyFolders(kind)) {
    StorageUsageInfo measured = MeasureFolder(key, folder);
    // A key with nothing but its "key" file is left out. One with an empty data file stays in,
    // since that file still has a date.
    if (measured.total_size_bytes > 0 || !measured.last_modified.is_null()) {
      usage.push_back(std::move(measured));
    }
  }
  return usage;
}

// Deletes whole key folders, not single files. An opaque key here stands for all keys of the kind,
// so a caller that means one key has to rule that out first.
void PartitionDiskStore::DeleteKeyData(StorageKind kind,
                                       const blink::StorageKey& key,
                                       base::Time begin,
                                       base::Time end) {
  for (const auto& [stored_key, folder] : ListKeyFolders(kind)) {
    if (!key.origin().opaque() && stored_key != key) {
      continue;
    }
    const StorageUsageInfo usage = MeasureFolder(stored_key, folder);
    // The newest file decides for the whole folder, and both ends of the range count. With files
    // dated 10 and 20, the range 5 to 15 deletes nothing and 15 to 25 deletes both. A folder
    // without data has the null time, so it goes only if the range takes that in, as one starting
    // at base::Time::Min() does.
    if (usage.last_modified < begin || usage.last_modified > end) {
      continue;
    }
    // The "key" file goes too; EnsureKeyFolder makes both again on the next write.
    if (!base::DeletePathRecursively(folder)) {
      LOG(ERROR) << "Storage: could not delete " << folder.value();
    }
  }
}

// Returns the number deleted, or nothing with `error` set when the cookies can't be read.
std::optional<int> PartitionDiskStore::DeleteCookies(
    const std::function<bool(const net::CanonicalCookie&)>& matches,
    base::Time begin,
    base::Time end,
    std::string* error) {
  // No file means no cookies, so the database isn't opened just to find it empty.
  if (!base::PathExists(CookiesPath())) {
    return 0;
  }
  CookieDatabase* database = GetCookieDatabase(error);
  if (!database) {
    return std::nullopt;
  }
  std::optional<std::vector<net::CanonicalCookie>> cookies = database->GetAll();
  if (!cookies) {
    *error = "the Cookies file failed while it was read";
    return std::nullopt;
  }
  int deleted = 0;
  for (const net::CanonicalCookie& cookie : *cookies) {
    // Cookies go by their creation date, with both ends included, not by last use or expiry.
    // `matches` is asked only about cookies in the range, and one that the database fails to
    // delete isn't counted.
    if (cookie.CreationDate() >= begin && cookie.CreationDate() <= end &&
        matches(cookie) && database->Delete(cookie)) {
      ++deleted;
    }
  }
  return deleted;
}

// Goes straight to the folder by its hash instead of listing all keys. A missing folder gives zero
// usage that still carries the key.
StorageUsageInfo PartitionDiskStore::GetKeyUsage(StorageKind kind,
                                                 const blink::StorageKey& key) {
  const base::FilePath folder = KeyFolder(kind, key);
  if (folder.empty() || !base::DirectoryExists(folder)) {
    StorageUsageInfo none;
    none.storage_key = key;
    return none;
  }
  return MeasureFolder(key, folder);
}

std::vector<StoredIndexedDb> PartitionDiskStore::GetIndexedDbDatabases() {
  std::vector<StoredIndexedDb> databases;
  for (const auto& [key, folder] : ListKeyFolders(StorageKind::kIndexedDb)) {
    std::vector<StoredIndexedDb> of_key;
    base::FileEnumerator files(folder, /*recursive=*/false,
                               base::FileEnumerator::FILES);
    for (base::FilePath path = files.Next(); !path.empty();
         path = files.Next()) {
      // Without this the "key" file would be taken for a database and logged as damaged.
      if (path.BaseName().value() == kKeyFileName) {
        continue;
      }
      std::vector<std::string> header;
      std::map<std::string, std::string> records;
      // The two header strings are the bucket and the database name, as PutIndexedDbRecord writes
      // them. The records are read only to find out whether the file is whole.
      if (!ReadPairsFile(path, kIndexedDbTag, 2, &header, &records)) {
        LOG(ERROR) << "Storage: skipping the damaged IndexedDB database "
                   << path.value();
        continue;
      }
      StoredIndexedDb database;
      database.key = key;
      database.bucket = header[0];
      database.name = base::UTF8ToUTF16(header[1]);
      // GetInfo describes the file last returned by Next, so it has to be read before the loop
      // moves on. The size is that of the file, tag and header included.
      database.size = files.GetInfo().GetSize();
      database.last_modified = files.GetInfo().GetLastModifiedTime();
      of_key.push_back(std::move(database));
    }
    // Together with the key order from ListKeyFolders this gives key, bucket, name: the order in
    // which GroupDatabases can build its tree in one pass.
    std::sort(of_key.begin(), of_key.end(), [](const auto& a, const auto& b) {
      return std::tie(a.bucket, a.name) < std::tie(b.bucket, b.name);
    });
    databases.insert(databases.end(), of_key.begin(), of_key.end());
  }
  return databases;
}

namespace {

// The URL of a URL-keyed entry (cached code, a cached response); invalid
// when the file is not one of `tag`'s.
GURL ReadEntryUrl(const base::FilePath& path, std::string_view tag) {
  std::string bytes;
  base::Pickle pickle;
  base::PickleIterator iter;
  std::string url;
  // The URL comes right after the tag, so the scope and data behind it are not decoded or checked.
  if (!ReadTaggedFile(path, tag, &bytes, &pickle, &iter) ||
      !iter.ReadString(&url)) {
    LOG(ERROR) << "Storage: skipping the damaged entry " << path.value();
    return GURL();
  }
  return GURL(url);
}

// Stores `data` for `url` (and `scope`, which keeps entries of one URL
// apart) in `folder`.
bool PutUrlEntry(const base::FilePath& folder,
                 std::string_view tag,
                 const GURL& url,
                 std::string_view scope,
                 std::string_view data) {
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    LOG(ERROR) << "Storage: refusing an entry of a non-web address";
    return false;
  }
  if (folder.empty() || !base::CreateDirectory(folder)) {
    LOG(ERROR) << "Storage: no folder to keep the entry in";
    return false;
  }
  base::Pickle pickle;
  pickle.WriteString(tag);
  pickle.WriteString(url.spec());
  pickle.WriteString(scope);
  pickle.WriteString(data);
  // The scope is set apart by its length, so one URL under two scopes gets two files, and the same
  // pair replaces its own. An empty scope gives "0:" and the URL.
  return WriteDataFile(
      folder.Append(HashedFileName(base::NumberToString(scope.size()) + ":" +
                                   std::string(scope) + url.spec())),
      PickleBytes(pickle));
}

// Deletes single files, each judged by its own date, and returns how many went. An empty `matches`
// takes all URLs.
int DeleteUrlEntries(const base::FilePath& folder,
                     std::string_view tag,
                     const std::function<bool(const GURL&)>& matches,
                     base::Time begin,
                     base::Time end) {
  if (folder.empty()) {
    return 0;
  }
  int deleted = 0;
  base::FileEnumerator files(folder, /*recursive=*/false,
                             base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    const base::Time modified = files.GetInfo().GetLastModifiedTime();
    // The date is tested first because it comes from the enumerator, while the URL means reading
    // the whole file.
    if (modified < begin || modified > end) {
      continue;
    }
    const GURL url = ReadEntryUrl(path, tag);
    // A file whose URL can't be read is kept, even when no filter is given.
    if (!url.is_valid() || (matches && !matches(url))) {
      continue;
    }
    if (base::DeleteFile(path)) {
      ++deleted;
    }
  }
  return deleted;
}

// A URL stored under several scopes appears once for each of them.
std::vector<GURL> GetEntryUrls(const base::FilePath& folder,
                               std::string_view tag) {
  std::vector<GURL> urls;
  if (folder.empty()) {
    return urls;
  }
  base::FileEnumerator files(folder, /*recursive=*/false,
                             base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    GURL url = ReadEntryUrl(path, tag);
    if (url.is_valid()) {
      urls.push_back(std::move(url));
    }
  }
  std::sort(urls.begin(), urls.end(),
            [](const GURL& a, const GURL& b) { return a.spec() < b.spec(); });
  return urls;
}

}  // namespace

bool PartitionDiskStore::PutCodeCacheEntry(
    const GURL& url,
    const net::SchemefulSite& top_level_site,
    std::string_view data) {
  // The site's text is the scope of the entry, and opaque sites all serialize alike, so they would
  // share one entry for a URL.
  if (top_level_site.opaque()) {
    LOG(ERROR) << "Storage: refusing cached code of an opaque top level";
    return false;
  }
  return PutUrlEntry(CodeCacheFolder(), kCodeCacheTag, url,
                     top_level_site.Serialize(), data);
}

// The count is of entries, so a URL cached under two top-level sites can add 2.
int PartitionDiskStore::DeleteCodeCaches(
    const std::function<bool(const GURL&)>& matches,
    base::Time begin,
    base::Time end) {
  return DeleteUrlEntries(CodeCacheFolder(), kCodeCacheTag, matches, begin,
                          end);
}

std::vector<GURL> PartitionDiskStore::GetCodeCacheUrls() {
  return GetEntryUrls(CodeCacheFolder(), kCodeCacheTag);
}

bool PartitionDiskStore::PutHttpCacheEntry(const GURL& url,
                                           std::string_view body) {
  // With the empty scope there is one cached response for a URL, and a new one replaces it.
  return PutUrlEntry(HttpCacheFolder(), kHttpCacheTag, url, "", body);
}

int PartitionDiskStore::DeleteHttpCacheEntries(
    const std::function<bool(const GURL&)>& matches,
    base::Time begin,
    base::Time end) {
  return DeleteUrlEntries(HttpCacheFolder(), kHttpCacheTag, matches, begin,
                          end);
}

std::vector<GURL> PartitionDiskStore::GetHttpCacheUrls() {
  return GetEntryUrls(HttpCacheFolder(), kHttpCacheTag);
}

// Opens the database on first use and keeps it. The store owns the result, so callers must not
// delete it or hold it longer than the store lives; null comes with `error` set.
CookieDatabase* PartitionDiskStore::GetCookieDatabase(std::string* error) {
  if (cookies_) {
    return cookies_.get();
  }
  if (root_.empty()) {
    *error = "the partition has no folder to keep cookies in";
    return nullptr;
  }
  auto database = std::make_unique<CookieDatabase>();
  // The file is opened anew on each use after a failure, so a file that
  // was locked or replaced is used once it is sound again.
  if (!database->Open(CookiesPath(), error)) {
    LOG(ERROR) << "Cookies: " << *error;
    return nullptr;
  }
  // Kept only after a successful open, so that the early return above can't hand out a database
  // that failed to open.
  cookies_ = std::move(database);
  return cookies_.get();
}

bool PartitionDiskStore::SetCookie(const net::CanonicalCookie& cookie,
                                   std::string* error) {
  CookieDatabase* database = GetCookieDatabase(error);
  if (!database) {
    return false;
  }
  // Setting a cookie with a past expiry is how a site removes one, so the stored cookie is deleted
  // and the call counts as a success.
  if (cookie.IsExpired(base::Time::Now())) {
    database->Delete(cookie);
    return true;
  }
  if (!database->Put(cookie)) {
    *error = "the cookie could not be written";
    return false;
  }
  return true;
}

// An empty list means that there are no cookies; no list at all means a failure, described in
// `error`.
std::optional<std::vector<net::CanonicalCookie>>
PartitionDiskStore::GetAllCookies(std::string* error) {
  if (!base::PathExists(CookiesPath())) {
    // No cookie was ever stored: nothing to read, nothing made.
    return std::vector<net::CanonicalCookie>();
  }
  CookieDatabase* database = GetCookieDatabase(error);
  if (!database) {
    return std::nullopt;
  }
  std::optional<std::vector<net::CanonicalCookie>> cookies = database->GetAll();
  if (!cookies) {
    *error = "the Cookies file failed while it was read";
  }
  return cookies;
}

}  // namespace content
