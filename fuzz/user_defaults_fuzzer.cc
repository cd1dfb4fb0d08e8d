// Feeds raw bytes as the application's persistent domain file of the user
// defaults: the whole-domain read, the language override Halvex reads from
// it, and a change of one key over it. A domain
// that reads as a dictionary keeps its other keys through the change; a
// damaged one is kept beside the new file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/values.h"
#include "halvex/browser/core/mac_device_name.h"
#include "mac/user_defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::ScopedTempDir* dir = [] {
    logging::SetLogMessageHandler(
        [](logging::LogSeverity, const std::string&) {});
    auto* temp = new base::ScopedTempDir();
    CHECK(temp->CreateUniqueTempDir());
    mac::RegisterPathProvider();
    CHECK(base::PathService::Override(mac::DIR_USER_DEFAULTS, temp->GetPath()));
    // The application declares its bundle at start-up; so does the fuzzer.
    mac::SetMainBundleIdentifier("org.example.Browser");
    return temp;
  }();
  const std::string domain = mac::MainBundleIdentifier();
  const base::FilePath file = dir->GetPath().Append(domain + ".json");
  // The backups of earlier inputs ("<domain>.json.bad-<ms>") go.
  const auto remove_backups = [&] {
    bool removed = false;
    base::FileEnumerator backups(dir->GetPath(), /*recursive=*/false,
                                 base::FileEnumerator::FILES,
                                 domain + ".json.bad*");
    for (base::FilePath backup = backups.Next(); !backup.empty();
         backup = backups.Next()) {
      removed |= base::DeleteFile(backup);
    }
    return removed;
  };
  remove_backups();
  CHECK(base::WriteFile(
      file, std::string_view(reinterpret_cast<const char*>(data), size)));

  mac::UserDefaults& defaults = mac::UserDefaults::StandardUserDefaults();
  const std::optional<base::Value::Dict> before =
      defaults.PersistentDomainForName(domain);
  // What Halvex reads from the domain: the language chosen for it.
  halvex::GetAppLanguageOverride();
  if (!defaults.SetObjectForKey("fuzz.key", base::Value(1))) {
    return 0;
  }
  const std::optional<base::Value::Dict> after =
      defaults.PersistentDomainForName(domain);
  CHECK(after.has_value());
  CHECK(after->FindInt("fuzz.key") == 1);
  if (before) {
    for (const auto [key, value] : *before) {
      if (key != "fuzz.key") {
        const base::Value* kept = after->Find(key);
        CHECK(kept && *kept == value);
      }
    }
  } else {
    CHECK(remove_backups());
  }
  CHECK(defaults.RemoveObjectForKey("fuzz.key"));
  return 0;
}
