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

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "halvex/browser/import/shell_import_readers.h"
#include "halvex/browser/import/shell_import_sources.h"

namespace halvex::test {

// One page of a browser's history as the fixtures write it.
struct ImportHistoryEntry {
  std::string url;
  std::string title;
  int64_t visit_count = 1;
  base::Time last_visit;
  bool hidden = false;
};

// The bookmark roots of a Chrome or Edge "Bookmarks" file.
struct ChromiumRoots {
  std::vector<ShellImportNode> bookmark_bar;
  std::vector<ShellImportNode> other;
  std::vector<ShellImportNode> synced;
};

// The bookmark roots of a Firefox "places.sqlite".
struct FirefoxRoots {
  std::vector<ShellImportNode> toolbar;
  std::vector<ShellImportNode> menu;
  std::vector<ShellImportNode> unfiled;
  std::vector<ShellImportNode> mobile;
};

// |favorites| entries with varied titles and addresses, in folders of up to
// 20 (some nested three deep); the same for the same |seed|.
std::vector<ShellImportNode> MakeBookmarkTree(int favorites, uint32_t seed = 1);

// |recent| pages visited in the last 89 days, newest first, then |older|
// ones visited 91 days ago and before; every address distinct.
std::vector<ImportHistoryEntry> MakeHistory(int recent,
                                            int older,
                                            base::Time now);

// The text of an HTML bookmark export of |nodes| as browsers write one:
// upper-case tags, escaped titles and addresses.
std::string HtmlBookmarksText(const std::vector<ShellImportNode>& nodes);

// "title<url>" for an entry, "title[children]" for a folder, comma
// separated.
std::string DescribeImportNodes(const std::vector<ShellImportNode>& nodes);

// A folder node, and an entry node, for building trees in tests.
ShellImportNode Folder(std::u16string title,
                       std::vector<ShellImportNode> children);
ShellImportNode Entry(std::u16string title, std::string url);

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

  // The files of a profile (or of Safari) with content: each replaces the
  // file it writes. A profile's folder is made when missing.
  bool WriteChromiumBookmarks(ShellImportSourceKind kind,
                              std::string_view folder,
                              const ChromiumRoots& roots);
  bool WriteChromiumBookmarksText(ShellImportSourceKind kind,
                                  std::string_view folder,
                                  std::string_view text);
  bool WriteChromiumHistory(ShellImportSourceKind kind,
                            std::string_view folder,
                            const std::vector<ImportHistoryEntry>& history);
  // "places.sqlite" in |folder| (as for AddFirefoxProfile). Bookmarked
  // pages get places of their own that count as no visit.
  bool WriteFirefoxPlaces(const base::FilePath& folder,
                          const FirefoxRoots& roots,
                          const std::vector<ImportHistoryEntry>& history);
  // Safari's top-level items: folders become lists titled as they are
  // (e.g. "BookmarksBar"), entries leaves. Binary, or XML.
  bool WriteSafariBookmarks(const std::vector<ShellImportNode>& top,
                            bool binary = true);
  bool WriteSafariBookmarksBytes(std::string_view bytes);
  bool WriteSafariHistory(const std::vector<ImportHistoryEntry>& history);

  base::FilePath ChromiumProfileDir(ShellImportSourceKind kind,
                                    std::string_view folder) const;
  base::FilePath FirefoxProfileDir(const base::FilePath& folder) const;

 private:
  base::FilePath root_;
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_IMPORT_TEST_IMPORT_SOURCE_TREE_H_
