// Reads an HTML bookmark file, the export format shared by browsers: nested
// DL lists whose items are H3 folder headings and A links. It is a
// forgiving tag scanner, not an HTML parser: it looks only at list tags,
// headings and links, and decodes a few character references.
#ifndef HALVEX_BROWSER_IMPORT_SHELL_HTML_BOOKMARKS_H_
#define HALVEX_BROWSER_IMPORT_SHELL_HTML_BOOKMARKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "url/gurl.h"

namespace halvex {

// One read favorite or folder.
struct ShellImportNode {
  bool is_folder = false;
  std::u16string title;
  // Set for entries only.
  GURL url;
  // For folders, in the source's order.
  std::vector<ShellImportNode> children;

  bool operator==(const ShellImportNode&) const = default;
};

// What the HTML reader fills of one read source.
struct ShellImportData {
  // The file's top-level folders and entries.
  std::vector<ShellImportNode> nodes;
  // Titles of links left out for an address that is not importable, in
  // reading order.
  std::vector<std::u16string> skipped;
  // Empty on success; else the error shown to the user.
  std::u16string message;
  // English diagnostic: "prefix: reason\n<path>"; empty on success.
  std::string detail;
  // The file's base name as display text.
  std::u16string file_name;
};

// Lists nested deeper than this make no folder of their own: their links
// land in the folder at this depth (the top list is depth 1).
inline constexpr int kMaxHtmlBookmarkListDepth = 64;

// True for a valid http, https or file URL.
bool IsImportableUrl(const GURL& url);

// Reads the file at |path| into |data|: its nodes and skipped titles, or
// the error message and detail when it cannot be read or holds no list.
void ReadHtmlBookmarkFile(const base::FilePath& path, ShellImportData* data);

// Scans the file's bytes |text| into the nodes and skipped titles of
// |data|; false, with nothing added, when |text| holds no list.
bool ReadHtmlBookmarkText(std::string_view text, ShellImportData* data);

// Decodes the references &lt; &gt; &amp; &quot; &apos; and numeric ones in
// UTF-8 |text|; other text is copied, invalid UTF-8 becomes U+FFFD.
std::u16string DecodeHtmlText(std::string_view text);

}  // namespace halvex

#endif  // HALVEX_BROWSER_IMPORT_SHELL_HTML_BOOKMARKS_H_
