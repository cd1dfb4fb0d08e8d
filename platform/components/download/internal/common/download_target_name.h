// The name a download's file gets in the download folder. Names come from
// the server (a Content-Disposition header) or the address's last path
// segment, both outside input: the result is always one plain name inside
// the folder, and a file already there is never replaced.
#ifndef COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_TARGET_NAME_H_
#define COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_TARGET_NAME_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "url/gurl.h"

namespace download {

// The longest name, in bytes, before a number or the partial suffix is
// added.
inline constexpr size_t kMaxTargetNameBytes = 200;
// Appended to the target's name while the file is incomplete.
inline constexpr char kPartialFileSuffix[] = ".partial";
// The name used when neither the server nor the address gives one.
inline constexpr char kDefaultTargetName[] = "download";

// The file name of a Content-Disposition header value ("filename*" in
// RFC 5987 form first, then "filename"), not yet cleaned; none when the
// header names none.
std::optional<std::string> FileNameFromContentDisposition(
    std::string_view header);

// Makes |name| one safe file name: separators, NULs, control and
// text-direction characters and invalid UTF-8 become "_", leading and
// trailing dots and spaces go, and the name is cut to kMaxTargetNameBytes
// (keeping a short extension, never splitting a character). Empty, "." and
// ".." give kDefaultTargetName.
std::string SanitizeFileName(std::string_view name);

// The cleaned name for a response: the header's name, else the address's
// last path segment (percent-decoded), else kDefaultTargetName.
std::string GenerateTargetName(std::string_view content_disposition,
                               const GURL& url);

// "name.ext", "name (1).ext", "name (2).ext", ...: the first in |directory|
// for which neither the file nor its partial file exists and that no other
// running download holds. The name is held until ReleaseTargetPath.
// Empty when none of the first 1000 is free.
base::FilePath ReserveTargetPath(const base::FilePath& directory,
                                 const std::string& name);
void ReleaseTargetPath(const base::FilePath& path);

// |target| with kPartialFileSuffix appended.
base::FilePath PartialPathFor(const base::FilePath& target);

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_INTERNAL_COMMON_DOWNLOAD_TARGET_NAME_H_
