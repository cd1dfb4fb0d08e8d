#include "halvex/browser/import/test/import_source_tree.h"

#include "base/files/file_util.h"
#include "base/json/json_writer.h"
#include "base/values.h"

namespace halvex::test {

namespace {

// Empty bookmark roots; the readers take a file without favorites.
constexpr char kEmptyChromiumBookmarks[] =
    R"({"roots":{"bookmark_bar":{"children":[],"name":"","type":"folder"},)"
    R"("other":{"children":[],"name":"","type":"folder"},)"
    R"("synced":{"children":[],"name":"","type":"folder"}},"version":1})";

constexpr char kEmptySafariBookmarks[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n"
    "<dict><key>Children</key><array/></dict>\n"
    "</plist>\n";

// A file of no bytes is an empty SQLite database.
bool WriteEmptyDatabase(const base::FilePath& path) {
  return base::WriteFile(path, "");
}

}  // namespace

ImportSourceTree::ImportSourceTree(base::FilePath root)
    : root_(std::move(root)) {}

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
  return !history || WriteEmptyDatabase(dir.Append("History"));
}

bool ImportSourceTree::WriteLocalState(
    ShellImportSourceKind kind,
    std::string_view last_used,
    const std::vector<std::pair<std::string, std::string>>& names) {
  base::Value::Dict info_cache;
  for (const auto& [folder, name] : names) {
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

bool ImportSourceTree::WriteLocalStateText(ShellImportSourceKind kind,
                                           std::string_view text) {
  const base::FilePath dir = ChromiumDir(kind);
  return base::CreateDirectory(dir) &&
         base::WriteFile(dir.Append("Local State"), text);
}

bool ImportSourceTree::AddFirefoxProfile(const base::FilePath& folder) {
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

}  // namespace halvex::test
