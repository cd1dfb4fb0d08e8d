#include "components/url_formatter/url_fixer.h"

#include <cstdlib>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/string_util.h"
#include "url/url_util.h"

namespace url_formatter {

namespace {

// Schemes without an authority that still name an address on their own.
constexpr std::string_view kOpaqueSchemes[] = {
    "about", "blob", "data", "javascript", "mailto", "view-source",
};

bool IsSchemeChar(char c, bool first) {
  if (base::IsAsciiAlpha(c)) {
    return true;
  }
  return !first && (base::IsAsciiDigit(c) || c == '+' || c == '-' || c == '.');
}

// Whether `text` begins with a scheme the browser knows followed by ":".
// "localhost:8080" does not: a run of digits after the colon is a port.
bool HasKnownScheme(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    return false;
  }
  for (size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(text[i], i == 0)) {
      return false;
    }
  }
  const std::string scheme = base::ToLowerASCII(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  const size_t port_end = rest.find_first_of("/?#");
  const std::string_view port = rest.substr(0, port_end);
  if (!port.empty() &&
      port.find_first_not_of("0123456789") == std::string_view::npos) {
    return false;
  }
  if (url::IsStandard(scheme)) {
    return true;
  }
  for (std::string_view opaque : kOpaqueSchemes) {
    if (scheme == opaque) {
      return true;
    }
  }
  return false;
}

bool IsUrlPathChar(char c) {
  return base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) ||
         std::string_view("-._~/!$&'()*+,;=:@").find(c) !=
             std::string_view::npos;
}

base::FilePath ExpandHome(std::string_view text) {
  // Only the caller's own "~" is expanded; "~name" is left as it is. With HOME unset, "~/a"
  // becomes "/a".
  const char* home = std::getenv("HOME");
  if (text == "~" || text.starts_with("~/")) {
    return base::FilePath(std::string(home ? home : "") +
                          std::string(text.substr(1)));
  }
  return base::FilePath(text);
}

}  // namespace

GURL FilePathToFileURL(const base::FilePath& path) {
  std::string url = "file://";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The bytes are read as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII bytes as
  // well. A space (0x20) becomes "%20" and byte 0xC3 becomes "%C3".
  for (unsigned char c : path.value()) {
    if (IsUrlPathChar(static_cast<char>(c))) {
      url.push_back(static_cast<char>(c));
    } else {
      url.push_back('%');
      url.push_back(kHex[c >> 4]);
      url.push_back(kHex[c & 15]);
    }
  }
  return GURL(url);
}

GURL FixupURL(std::string_view text) {
  const std::string trimmed(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
  if (trimmed.empty()) {
    return GURL();
  }
  if (trimmed.starts_with('/') || trimmed == "~" || trimmed.starts_with("~/")) {
    return FilePathToFileURL(ExpandHome(trimmed));
  }
  if (HasKnownScheme(trimmed)) {
    return GURL(trimmed);
  }
  // A host, with what may follow it. Text with room for no host at all
  // ("//", ":80") or with spaces in its host is no address.
  const size_t host_end = trimmed.find_first_of("/?#");
  // Spaces matter only in this part: "example.com/a b" passes with the host "example.com", and
  // GURL escapes the space in the path. "?q=1" leaves an empty host and is turned away.
  const std::string_view host_and_port =
      std::string_view(trimmed).substr(0, host_end);
  if (host_and_port.empty() || host_and_port.starts_with(':') ||
      host_and_port.find_first_of(" \t") != std::string_view::npos) {
    return GURL();
  }
  return GURL("http://" + trimmed);
}

GURL FixupRelativeFile(const base::FilePath& base_dir, std::string_view text) {
  const std::string trimmed(base::TrimWhitespaceASCII(text, base::TRIM_ALL));
  // Absolute paths, "~" and known schemes are left to FixupURL, and so is everything when base_dir
  // is empty. What remains can be appended to base_dir as a relative path.
  if (!trimmed.empty() && !trimmed.starts_with('/') &&
      !trimmed.starts_with('~') && !HasKnownScheme(trimmed) &&
      !base_dir.empty()) {
    const base::FilePath relative = base_dir.Append(trimmed);
    if (base::PathExists(relative)) {
      return FilePathToFileURL(base::MakeAbsoluteFilePath(relative));
    }
  }
  return FixupURL(trimmed);
}

}  // namespace url_formatter
