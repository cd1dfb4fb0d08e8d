// Addresses as people read them: parts of the URL can be left out and
// escaped spaces shown as spaces.
#ifndef COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_
#define COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_

#include <cstdint>
#include <string>

class GURL;

namespace url_formatter {

using FormatUrlType = uint32_t;
inline constexpr FormatUrlType kFormatUrlOmitNothing = 0;
inline constexpr FormatUrlType kFormatUrlOmitUsernamePassword = 1 << 0;
// "http://" is left out (other schemes stay).
inline constexpr FormatUrlType kFormatUrlOmitHTTP = 1 << 1;
// "https://" is left out.
inline constexpr FormatUrlType kFormatUrlOmitHTTPS = 1 << 3;
// "http://host/" becomes "host" when nothing follows the slash.
inline constexpr FormatUrlType kFormatUrlOmitTrailingSlashOnBareHostname = 1
                                                                           << 2;

// `unescape_spaces`: "%20" in the path, query and fragment reads as " ".
std::u16string FormatUrl(const GURL& url,
                         FormatUrlType types,
                         bool unescape_spaces);

// The host as the user reads it: IDN labels in their own script when ICU
// can show them, else as given.
std::u16string IDNToUnicode(const std::string& host);

}  // namespace url_formatter

#endif  // COMPONENTS_URL_FORMATTER_URL_FORMATTER_H_
