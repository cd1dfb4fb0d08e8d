/*
 * Parses, builds, prints, orders and matches site patterns. FromString splits written text and
 * hands the pieces to a Builder, which checks each part as it arrives; the patterns made from
 * addresses use the Builder too, except for file addresses, which go back through FromString. An
 * empty part stands for a wildcard, so validity needs a flag of its own. Code that fills in the
 * parts has to finish with UpdateText(), because the written form is stored, takes part in
 * equality and breaks ties in MoreSpecific.
 */
#include "components/content_settings/core/common/content_settings_pattern.h"

#include <algorithm>
#include <tuple>

#include "base/strings/string_util.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "url/gurl.h"

namespace {

// Shared by FromString and UpdateText(), so the prefix that is printed is the one that is read
// back.
constexpr std::string_view kDomainWildcard = "[*.]";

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

// A host name: at most 253 characters in labels of at most 63.
bool IsHostText(std::string_view text) {
  // With these dots refused, no label is empty, and LabelCount can rely on counting dots.
  if (text.empty() || text.size() > 253 || text.front() == '.' ||
      text.back() == '.' || text.find("..") != std::string_view::npos) {
    return false;
  }
  // Length of the current label, back to 0 at each dot: "ab.c" runs 1, 2, 0, 1.
  size_t label = 0;
  for (char c : text) {
    label = c == '.' ? 0 : label + 1;
    if (label > 63) {
      return false;
    }
  }
  // A colon, star or bracket fails here, so a port or wildcard left in the host makes the part
  // malformed.
  for (char c : text) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '-' &&
        c != '.' && c != '_') {
      return false;
    }
  }
  return true;
}

// The limit of five digits comes before the sum, which therefore stays at 99999 or less and cannot
// overflow.
bool IsPortText(std::string_view text) {
  if (text.empty() || text.size() > 5) {
    return false;
  }
  int value = 0;
  for (char c : text) {
    if (!base::IsAsciiDigit(c)) {
      return false;
    }
    value = value * 10 + (c - '0');
  }
  return value <= 65535;
}

// "a.b.test" has two dots and counts 3. No host counts 0, not 1, so that it ranks below a host of
// one label.
size_t LabelCount(std::string_view host) {
  return host.empty() ? 0 : std::count(host.begin(), host.end(), '.') + 1;
}

}  // namespace

ContentSettingsPattern::Builder::Builder() = default;
ContentSettingsPattern::Builder::Builder(const Builder&) = default;
ContentSettingsPattern::Builder& ContentSettingsPattern::Builder::operator=(
    const Builder&) = default;
ContentSettingsPattern::Builder::~Builder() = default;

ContentSettingsPattern::Builder& ContentSettingsPattern::Builder::WithScheme(
    std::string_view scheme) {
  scheme_ = base::ToLowerASCII(scheme);
  if (!IsSchemeText(scheme_)) {
    // Nothing resets this flag, so a later well-formed part does not make up for a bad one.
    malformed_ = true;
  }
  return *this;
}

ContentSettingsPattern::Builder&
ContentSettingsPattern::Builder::WithSchemeWildcard() {
  scheme_.clear();
  return *this;
}

ContentSettingsPattern::Builder& ContentSettingsPattern::Builder::WithHost(
    std::string_view host) {
  host_ = base::ToLowerASCII(host);
  // Empty skips the check because it means any host.
  if (!host_.empty() && !IsHostText(host_)) {
    malformed_ = true;
  }
  return *this;
}

ContentSettingsPattern::Builder&
ContentSettingsPattern::Builder::WithDomainWildcard() {
  subdomains_ = true;
  return *this;
}

ContentSettingsPattern::Builder& ContentSettingsPattern::Builder::WithPort(
    std::string_view port) {
  port_ = std::string(port);
  // Unlike an empty host, an empty port is malformed; this is what refuses "a.test:".
  if (!IsPortText(port_)) {
    malformed_ = true;
  }
  return *this;
}

ContentSettingsPattern::Builder&
ContentSettingsPattern::Builder::WithPortWildcard() {
  port_.clear();
  return *this;
}

// Changes nothing: a built pattern has no path and so already covers every path.
ContentSettingsPattern::Builder&
ContentSettingsPattern::Builder::WithPathWildcard() {
  return *this;
}

ContentSettingsPattern ContentSettingsPattern::Builder::Build() const {
  ContentSettingsPattern pattern;
  // A file pattern is made from its written form only.
  if (malformed_ || scheme_ == "file") {
    return pattern;
  }
  pattern.scheme_ = scheme_;
  pattern.host_ = host_;
  // Dropped when there is no host, so that such a pattern equals one built without the subdomain
  // wildcard.
  pattern.subdomains_ = subdomains_ && !host_.empty();
  pattern.port_ = port_;
  pattern.valid_ = true;
  // Has to follow valid_, since an invalid pattern is written as empty text.
  pattern.UpdateText();
  return pattern;
}

ContentSettingsPattern::ContentSettingsPattern() = default;

// static
ContentSettingsPattern ContentSettingsPattern::Wildcard() {
  ContentSettingsPattern pattern;
  pattern.valid_ = true;
  pattern.UpdateText();
  return pattern;
}

// static
ContentSettingsPattern ContentSettingsPattern::FromString(
    std::string_view text) {
  // Taken first, because a bare "*" in the host position is refused further down.
  if (text == "*") {
    return Wildcard();
  }
  ContentSettingsPattern invalid;
  Builder builder;
  std::string_view rest = text;
  const size_t separator = text.find("://");
  if (separator != std::string_view::npos) {
    const std::string scheme = base::ToLowerASCII(text.substr(0, separator));
    rest = text.substr(separator + 3);
    if (scheme == "file") {
      // Local files: "file:///*" or one absolute path.
      if (rest.empty() || rest.front() != '/') {
        return invalid;
      }
      ContentSettingsPattern pattern;
      if (rest != "/*") {
        if (rest.find('*') != std::string_view::npos) {
          return invalid;
        }
        pattern.path_ = std::string(rest);
      }
      pattern.scheme_ = scheme;
      pattern.valid_ = true;
      pattern.UpdateText();
      return pattern;
    }
    // "*" leaves the scheme unset, which means any scheme.
    if (scheme != "*") {
      builder.WithScheme(scheme);
    }
    if (rest == "*") {
      return builder.Build();
    }
  }
  // An optional path wildcard after the host and port.
  if (base::EndsWith(rest, "/*")) {
    rest.remove_suffix(2);
  }
  if (base::StartsWith(rest, kDomainWildcard)) {
    builder.WithDomainWildcard();
    rest.remove_prefix(kDomainWildcard.size());
  }
  // Splits at the last colon, so "[::1]" yields the port "1]" and is refused.
  if (const size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
    const std::string_view port = rest.substr(colon + 1);
    if (port != "*") {
      builder.WithPort(port);
    }
    rest = rest.substr(0, colon);
  }
  if (rest.empty() || rest == "*") {
    return invalid;
  }
  builder.WithHost(rest);
  return builder.Build();
}

// static
ContentSettingsPattern ContentSettingsPattern::FromURLNoWildcard(
    const GURL& url) {
  if (!url.is_valid()) {
    return ContentSettingsPattern();
  }
  if (url.SchemeIsFile()) {
    return FromString("file://" + url.path());
  }
  if (!url.has_host()) {
    return ContentSettingsPattern();
  }
  Builder builder;
  builder.WithScheme(url.scheme()).WithHost(url.host());
  // EffectivePort gives the scheme's default when the address names no port, and a negative number
  // when there is no default; the pattern then covers any port.
  if (const int port = url.EffectivePort(); port >= 0) {
    builder.WithPort(std::to_string(port));
  }
  return builder.Build();
}

// static
ContentSettingsPattern ContentSettingsPattern::FromURLToSchemefulSitePattern(
    const GURL& url) {
  if (!url.is_valid() || !url.has_host()) {
    return ContentSettingsPattern();
  }
  std::string site = net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  // IP addresses and names such as "localhost" have no registrable domain, so the host itself is
  // used.
  if (site.empty()) {
    site = url.host();
  }
  Builder builder;
  builder.WithScheme(url.scheme()).WithHost(site);
  // An IP address has no subdomains, so it stays exact.
  if (!url.HostIsIPAddress()) {
    builder.WithDomainWildcard();
  }
  return builder.Build();
}

// Wildcard schemes and ports are left out, so "*://a.test:*" is written "a.test".
void ContentSettingsPattern::UpdateText() {
  if (!valid_) {
    text_.clear();
  } else if (scheme_ == "file") {
    text_ = "file://" + (path_.empty() ? std::string("/*") : path_);
  } else if (host_.empty()) {
    text_ = scheme_.empty() ? std::string("*") : scheme_ + "://*";
  } else {
    text_.clear();
    if (!scheme_.empty()) {
      text_ = scheme_ + "://";
    }
    if (subdomains_) {
      text_ += kDomainWildcard;
    }
    text_ += host_;
    if (!port_.empty()) {
      text_ += ":" + port_;
    }
  }
}

bool ContentSettingsPattern::HasDomainWildcard() const {
  return valid_ && (subdomains_ || MatchesAllHosts());
}

bool ContentSettingsPattern::MatchesAllHosts() const {
  // File patterns have an empty host as well, but cover no hosts.
  return valid_ && host_.empty() && scheme_ != "file";
}

// static
bool ContentSettingsPattern::MoreSpecific(const ContentSettingsPattern& a,
                                          const ContentSettingsPattern& b) {
  auto rank = [](const ContentSettingsPattern& p) {
    return std::make_tuple(!p.path_.empty(), !p.host_.empty(),
                           LabelCount(p.host_), !p.subdomains_,
                           !p.scheme_.empty(), !p.port_.empty());
  };
  const auto rank_a = rank(a);
  const auto rank_b = rank(b);
  if (rank_a != rank_b) {
    return rank_a > rank_b;
  }
  // Equal ranks fall back to the text, so a pattern never sorts before itself.
  return a.text_ < b.text_;
}

bool ContentSettingsPattern::Matches(const GURL& url) const {
  if (!valid_ || !url.is_valid()) {
    return false;
  }
  if (!scheme_.empty() && url.scheme() != scheme_) {
    return false;
  }
  if (scheme_ == "file") {
    return path_.empty() || url.path() == path_;
  }
  if (!host_.empty()) {
    // For "a.test", the host "b.a.test" has a dot at index 8 - 6 - 1 = 1 and matches, while
    // "ba.test" has "b" at index 0 and does not. The size test comes first so that the index
    // cannot wrap below zero.
    const std::string_view host = url.host_piece();
    const bool host_matches =
        host == host_ || (subdomains_ && host.size() > host_.size() &&
                          base::EndsWith(host, host_) &&
                          host[host.size() - host_.size() - 1] == '.');
    if (!host_matches) {
      return false;
    }
  }
  return port_.empty() || std::to_string(url.EffectivePort()) == port_;
}
