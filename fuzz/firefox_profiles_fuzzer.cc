// Feeds raw bytes as Firefox's profiles.ini (any program can write it): the
// line walk that finds the profile folders. Each profile kept is a folder
// holding "places.sqlite" whose own name can find it again, the default
// ones first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "halvex/browser/import/shell_import_sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A Firefox folder with the profiles the seeds name.
  static base::ScopedTempDir* dir = [] {
    auto* temp = new base::ScopedTempDir();
    CHECK(temp->CreateUniqueTempDir());
    for (const char* folder : {"Profiles/a.default", "Profiles/b", "c"}) {
      const base::FilePath profile = temp->GetPath().Append(folder);
      CHECK(base::CreateDirectory(profile));
      CHECK(base::WriteFile(profile.Append("places.sqlite"), ""));
    }
    return temp;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<halvex::FirefoxProfileEntry> profiles =
      halvex::ParseFirefoxProfiles(text, dir->GetPath());
  bool defaults = true;
  for (const halvex::FirefoxProfileEntry& profile : profiles) {
    CHECK(profile.path.IsAbsolute());
    CHECK(base::PathExists(profile.path.Append("places.sqlite")));
    const std::string name = profile.path.BaseName().value();
    CHECK(name != "." && name != ".." && name.find('/') == std::string::npos);
    CHECK(defaults || !profile.is_default);
    defaults = profile.is_default;
  }
  return 0;
}
