/*
 * Makes immutable URL objects from text or from an absolute path. Text is parsed only to validate
 * it and to read its scheme, and is then kept exactly as given; a path is escaped and prefixed
 * without a parse. Both factories return null for input they refuse.
 */
#include "mac/foundation/ns_url.h"

#include <uriparser/Uri.h>

#include <string>
#include <utility>

#include "base/strings/utf_string_conversions.h"

NSURL::NSURL(std::u16string text, std::u16string scheme)
    : text_(std::move(text)), scheme_(std::move(scheme)) {}

NSURL::~NSURL() = default;

// static
mac::Strong<NSURL> NSURL::URLWithString(const std::u16string& text) {
  if (text.empty()) {
    return nullptr;
  }
  // uriparser reads bytes; a character outside ASCII is refused by the
  // grammar either way, and a lone surrogate never reaches it.
  for (char16_t c : text) {
    if (c == 0 || c >= 0x80) {
      return nullptr;
    }
  }
  // Each unit is now between 1 and 0x7F, so narrowing to bytes loses nothing.
  const std::string bytes(text.begin(), text.end());
  UriUriA uri;
  const char* error_at = nullptr;
  if (uriParseSingleUriExA(&uri, bytes.data(), bytes.data() + bytes.size(),
                           &error_at) != URI_SUCCESS) {
    return nullptr;
  }
  std::u16string scheme;
  if (uri.scheme.first && uri.scheme.afterLast) {
    // The range points into `bytes`, so it is copied out, with its case kept. A relative reference
    // has no range and leaves the scheme empty.
    scheme.assign(uri.scheme.first, uri.scheme.afterLast);
  }
  uriFreeUriMembersA(&uri);
  return mac::Strong<NSURL>::Adopt(new NSURL(text, std::move(scheme)));
}

// static
mac::Strong<NSURL> NSURL::fileURLWithPath(const std::string& path) {
  if (path.empty() || path[0] != '/') {
    return nullptr;
  }
  // uriparser escapes everything outside the unreserved set; the slashes
  // are put back.
  std::string escaped(path.size() * 3 + 1, '\0');
  char* end = uriEscapeExA(path.data(), path.data() + path.size(),
                           escaped.data(), /*spaceToPlus=*/URI_FALSE,
                           /*normalizeBreaks=*/URI_FALSE);
  escaped.resize(end - escaped.data());
  std::string text = "file://";
  for (size_t i = 0; i < escaped.size(); ++i) {
    // A percent sign in the path has itself become "%25", so "%2F" here can only be a slash:
    // "/a%2Fb" ends as "/a%252Fb".
    if (escaped.compare(i, 3, "%2F") == 0) {
      text += '/';
      i += 2;
    } else {
      text += escaped[i];
    }
  }
  return mac::Strong<NSURL>::Adopt(
      new NSURL(std::u16string(text.begin(), text.end()), u"file"));
}

bool NSURL::isFileURL() const {
  if (scheme_.size() != 4) {
    return false;
  }
  static constexpr char16_t kFile[] = u"file";
  for (size_t i = 0; i < 4; ++i) {
    char16_t c = scheme_[i];
    if (c >= 'A' && c <= 'Z') {
      c = c - 'A' + 'a';
    }
    if (c != kFile[i]) {
      return false;
    }
  }
  return true;
}
