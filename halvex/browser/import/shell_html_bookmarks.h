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
#include "halvex/browser/import/shell_import_readers.h"

namespace halvex {

// Lists nested deeper than this make no folder of their own: their links
// land in the folder at this depth (the top list is depth 1).
inline constexpr int kMaxHtmlBookmarkListDepth = 64;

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
