// Writes other browsers' data folders under a stand-in home folder, laid
// out as those browsers keep them, for the import tests and benchmarks:
//
//   ImportSourceTree tree(temp_dir.GetPath());
//   tree.AddChromiumProfile(kChrome, "Default");
//   tree.WriteLocalState(kChrome, "Default", {{"Default", "Work"}});
//   // run with --halvex-import-root-for-testing=<tree.root()>
//
// The files' contents are minimal but well formed; nothing comes from a real
// browser. Every method returns false when a file could not be written.
#ifndef HALVEX_BROWSER_IMPORT_TEST_IMPORT_SOURCE_TREE_H_
#define HALVEX_BROWSER_IMPORT_TEST_IMPORT_SOURCE_TREE_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "halvex/browser/import/shell_import_sources.h"

namespace halvex::test {

class ImportSourceTree {
 public:
  explicit ImportSourceTree(base::FilePath root);

  const base::FilePath& root() const { return root_; }

  // The data folders, spelled out here rather than taken from the code
  // under test.
  base::FilePath ChromiumDir(ShellImportSourceKind kind) const;
  base::FilePath FirefoxDir() const;
  base::FilePath SafariDir() const;

  // A profile folder of Chrome or Edge holding the chosen files.
  bool AddChromiumProfile(ShellImportSourceKind kind,
                          std::string_view folder,
                          bool bookmarks = true,
                          bool history = true);
  // "Local State" naming |last_used| (left out when empty) and the display
  // names of |names| (folder, name) in "info_cache".
  bool WriteLocalState(
      ShellImportSourceKind kind,
      std::string_view last_used,
      const std::vector<std::pair<std::string, std::string>>& names);
  bool WriteLocalStateText(ShellImportSourceKind kind, std::string_view text);

  // A Firefox profile folder holding "places.sqlite": |folder| relative to
  // the Firefox folder, or an absolute path.
  bool AddFirefoxProfile(const base::FilePath& folder);
  bool WriteProfilesIni(std::string_view text);

  // Safari's data folder, with "Bookmarks.plist" and "History.db" when
  // asked for.
  bool AddSafari(bool bookmarks = true, bool history = true);

 private:
  base::FilePath root_;
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_IMPORT_TEST_IMPORT_SOURCE_TREE_H_
