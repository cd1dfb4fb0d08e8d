// Turns what a person types or passes on the command line into the URL it
// most likely means: "example.com" is http://example.com/, "localhost:8080"
// is http://localhost:8080/, and a file path is its file: URL.
#ifndef COMPONENTS_URL_FORMATTER_URL_FIXER_H_
#define COMPONENTS_URL_FORMATTER_URL_FIXER_H_

#include <string>
#include <string_view>

#include "url/gurl.h"

namespace base {
class FilePath;
}

namespace url_formatter {

// The URL that `text` most likely means. Text that names a known scheme
// ("https://…", "about:blank", "chrome://…") is parsed as it is; a path
// beginning with "/" or "~/" becomes a file: URL; any other text is taken
// as a host with an optional port, path, query and fragment, and gets
// "http://" in front. The result is invalid when the text cannot be an
// address at all (empty, a host with spaces, a port that is not a number).
GURL FixupURL(std::string_view text);

// Like FixupURL, but a relative path naming an existing file or folder
// under `base_dir` (a command line's current folder) becomes that file's
// file: URL first.
GURL FixupRelativeFile(const base::FilePath& base_dir, std::string_view text);

// The file: URL of the absolute path `path`, with the characters a URL
// would read otherwise ('%', '#', '?', spaces, ...) escaped.
GURL FilePathToFileURL(const base::FilePath& path);

}  // namespace url_formatter

#endif  // COMPONENTS_URL_FORMATTER_URL_FIXER_H_
