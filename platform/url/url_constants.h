// Scheme names and other fixed URL texts.
#ifndef URL_URL_CONSTANTS_H_
#define URL_URL_CONSTANTS_H_

#include <cstddef>

namespace url {

// Where a text exists both as char and as char16_t, the two are separate arrays that nothing ties
// together, so a change to one must be made in the other.
inline constexpr char kAboutBlankURL[] = "about:blank";
inline constexpr char16_t kAboutBlankURL16[] = u"about:blank";
inline constexpr char kAboutSrcdocURL[] = "about:srcdoc";
// The part after the colon: kAboutScheme, ":" and this path spell kAboutBlankURL, so the three
// have to stay in step.
inline constexpr char kAboutBlankPath[] = "blank";
inline constexpr char kAboutSrcdocPath[] = "srcdoc";

// Scheme names are lower case and carry no colon. The registry in url_util.cc stores several of
// them as they stand and compares them exactly with lower-cased additions, so a capital letter
// here would let a duplicate in.
inline constexpr char kAboutScheme[] = "about";
inline constexpr char16_t kAboutScheme16[] = u"about";
inline constexpr char kBlobScheme[] = "blob";
inline constexpr char kContentScheme[] = "content";
inline constexpr char kDataScheme[] = "data";
inline constexpr char16_t kDataScheme16[] = u"data";
inline constexpr char kFileScheme[] = "file";
inline constexpr char16_t kFileScheme16[] = u"file";
inline constexpr char kFileSystemScheme[] = "filesystem";
inline constexpr char kFtpScheme[] = "ftp";
inline constexpr char kHttpScheme[] = "http";
inline constexpr char16_t kHttpScheme16[] = u"http";
inline constexpr char kHttpsScheme[] = "https";
inline constexpr char16_t kHttpsScheme16[] = u"https";
inline constexpr char kJavaScriptScheme[] = "javascript";
inline constexpr char16_t kJavaScriptScheme16[] = u"javascript";
inline constexpr char kMailToScheme[] = "mailto";
inline constexpr char kTelScheme[] = "tel";
inline constexpr char kViewSourceScheme[] = "view-source";
inline constexpr char kWsScheme[] = "ws";
inline constexpr char kWssScheme[] = "wss";

// The text between a standard scheme and its authority.
inline constexpr char kStandardSchemeSeparator[] = "://";
inline constexpr char16_t kStandardSchemeSeparator16[] = u"://";

// The longest text the URL classes are asked to keep (2 MiB).
inline constexpr size_t kMaxURLChars = 2 * 1024 * 1024;

}  // namespace url

#endif  // URL_URL_CONSTANTS_H_
