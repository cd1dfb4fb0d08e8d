#include "components/content_settings/core/common/content_settings_pattern.h"

#include "base/strings/string_util.h"
#include "url/gurl.h"

namespace {

bool IsSchemeText(std::string_view text) {
  if (text.empty() || !base::IsAsciiAlpha(text[0])) {
    return false;
  }
  for (char c : text) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '+' &&
        c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

bool IsHostText(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') {
    return false;
  }
  for (char c : text) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '-' &&
        c != '.') {
      return false;
    }
  }
  return true;
}

}  // namespace

ContentSettingsPattern::ContentSettingsPattern() = default;

// static
ContentSettingsPattern ContentSettingsPattern::Wildcard() {
  ContentSettingsPattern pattern;
  pattern.valid_ = true;
  pattern.text_ = std::string("*");
  return pattern;
}

// static
ContentSettingsPattern ContentSettingsPattern::FromString(
    std::string_view text) {
  if (text == "*") {
    return Wildcard();
  }
  ContentSettingsPattern pattern;
  const size_t separator = text.find("://");
  if (separator == std::string_view::npos) {
    return pattern;
  }
  const std::string scheme = base::ToLowerASCII(text.substr(0, separator));
  std::string_view rest = text.substr(separator + 3);
  if (!IsSchemeText(scheme)) {
    return pattern;
  }
  if (scheme == "file") {
    // Local files: "file:///*" or one absolute path.
    if (rest.empty() || rest.front() != '/') {
      return pattern;
    }
    if (rest != "/*") {
      if (rest.find('*') != std::string_view::npos) {
        return pattern;
      }
      pattern.path_ = std::string(rest);
    }
  } else if (rest != "*") {
    if (base::StartsWith(rest, "[*.]")) {
      pattern.subdomains_ = true;
      rest.remove_prefix(4);
    }
    const std::string host = base::ToLowerASCII(rest);
    if (!IsHostText(host)) {
      return pattern;
    }
    pattern.host_ = host;
  }
  pattern.scheme_ = scheme;
  pattern.valid_ = true;
  pattern.text_ = scheme + "://" + std::string(text.substr(separator + 3));
  return pattern;
}

bool ContentSettingsPattern::Matches(const GURL& url) const {
  if (!valid_ || !url.is_valid()) {
    return false;
  }
  if (scheme_.empty()) {
    return true;
  }
  if (url.scheme() != scheme_) {
    return false;
  }
  if (scheme_ == "file") {
    return path_.empty() || url.path() == path_;
  }
  if (host_.empty()) {
    return true;
  }
  const std::string host = url.host();
  return host == host_ || (subdomains_ && base::EndsWith(host, "." + host_));
}
