// Feeds raw bytes as a preferences file (Preferences or Local State) to the
// JSON pref store: the read, the values it keeps, and the move aside of a
// file it cannot use. A file that reads as a dictionary is kept as it is;
// any other is moved aside and the store starts empty.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "components/prefs/json_pref_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::ScopedTempDir* dir = [] {
    // Every damaged input is logged; the fuzzer's output stays readable.
    logging::SetLogMessageHandler(
        [](logging::LogSeverity, const std::string&) {});
    auto* temp = new base::ScopedTempDir();
    CHECK(temp->CreateUniqueTempDir());
    return temp;
  }();
  const base::FilePath path = dir->GetPath().Append("Preferences");
  // The backups of earlier inputs ("Preferences.bad-<ms>") go.
  base::FileEnumerator backups(dir->GetPath(), /*recursive=*/false,
                               base::FileEnumerator::FILES, "Preferences.bad*");
  for (base::FilePath backup = backups.Next(); !backup.empty();
       backup = backups.Next()) {
    base::DeleteFile(backup);
  }
  base::DeleteFile(path);
  CHECK(base::WriteFile(
      path, std::string_view(reinterpret_cast<const char*>(data), size)));

  auto store = base::MakeRefCounted<JsonPrefStore>(path);
  const PersistentPrefStore::PrefReadError error = store->ReadPrefs();
  CHECK(store->IsInitializationComplete());
  const base::Value::Dict values = store->GetValues();
  if (error == PersistentPrefStore::PREF_READ_ERROR_NONE) {
    CHECK(base::PathExists(path));
  } else if (error == PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE ||
             error == PersistentPrefStore::PREF_READ_ERROR_JSON_TYPE) {
    CHECK(values.empty());
    CHECK(!base::PathExists(path));
    base::FileEnumerator moved(dir->GetPath(), /*recursive=*/false,
                               base::FileEnumerator::FILES,
                               "Preferences.bad-*");
    CHECK(!moved.Next().empty());
  }
  return 0;
}
