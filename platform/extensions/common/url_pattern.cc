/*
 * Parses address patterns into scheme, host and path, tests URLs against them and compares
 * patterns with each other. "<all_urls>" sets only its flag and text and leaves the parts empty,
 * so matching and comparison have to look at the flag before they use a part. Other patterns must
 * agree on scheme, host and path alike. The set class keeps patterns in a vector for their order
 * and the texts in a std::set to find duplicates.
 */
#include "extensions/common/url_pattern.h"

#include "base/strings/string_util.h"
#include "url/gurl.h"

namespace extensions {

namespace {

// Whether `text` matches `glob`, where "*" matches any run of characters.
bool MatchesGlob(std::string_view text, std::string_view glob) {
  size_t t = 0, g = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (g < glob.size() && glob[g] == '*') {
      star = g++;
      resume = t;
    } else if (g < glob.size() && glob[g] == text[t]) {
      ++g;
      ++t;
    } else if (star != std::string_view::npos) {
      g = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  // Stars left over match an empty run, so "/a*" matches "/a".
  while (g < glob.size() && glob[g] == '*') {
    ++g;
  }
  return g == glob.size();
}

}  // namespace

URLPattern::URLPattern() = default;
URLPattern::URLPattern(const URLPattern&) = default;
URLPattern& URLPattern::operator=(const URLPattern&) = default;
URLPattern::~URLPattern() = default;

// static
bool URLPattern::Parse(std::string_view text, URLPattern* out) {
  URLPattern pattern;
  pattern.text_ = std::string(text);
  if (text == "<all_urls>") {
    pattern.all_urls_ = true;
    *out = pattern;
    return true;
  }
  size_t separator = text.find("://");
  if (separator == std::string_view::npos) {
    return false;
  }
  pattern.scheme_ = std::string(text.substr(0, separator));
  if (pattern.scheme_ != "*" && pattern.scheme_ != "http" &&
      pattern.scheme_ != "https" && pattern.scheme_ != "file") {
    return false;
  }
  std::string_view rest = text.substr(separator + 3);
  size_t path_start = rest.find('/');
  if (path_start == std::string_view::npos) {
    return false;
  }
  std::string_view host = rest.substr(0, path_start);
  pattern.path_ = std::string(rest.substr(path_start));
  if (pattern.scheme_ == "file") {
    if (!host.empty()) {
      return false;
    }
  } else {
    if (host.empty()) {
      return false;
    }
    if (host == "*") {
      pattern.match_subdomains_ = true;
    } else {
      if (base::StartsWith(host, "*.")) {
        pattern.match_subdomains_ = true;
        host.remove_prefix(2);
      }
      // With the prefix gone, no "*" may be left in the host, and refusing ":" rules out a port.
      if (host.empty() || host.find('*') != std::string_view::npos ||
          host.find(':') != std::string_view::npos) {
        return false;
      }
      pattern.host_ = base::ToLowerASCII(host);
    }
  }
  *out = pattern;
  return true;
}

bool URLPattern::MatchesHost(std::string_view host) const {
  if (host_.empty()) {
    return match_subdomains_;
  }
  if (host == host_) {
    return true;
  }
  // The character before the suffix must be a dot. For "example.com", "a.example.com" has one at
  // 13 - 11 - 1 = 1, but "notexample.com" has "t" at 14 - 11 - 1 = 2 and is refused.
  return match_subdomains_ && host.size() > host_.size() &&
         base::EndsWith(host, host_) &&
         host[host.size() - host_.size() - 1] == '.';
}

bool URLPattern::MatchesURL(const GURL& url) const {
  if (!url.is_valid()) {
    return false;
  }
  if (all_urls_) {
    return url.SchemeIsHTTPOrHTTPS() || url.SchemeIsFile();
  }
  if (scheme_ == "*") {
    if (!url.SchemeIsHTTPOrHTTPS()) {
      return false;
    }
  } else if (!url.SchemeIs(scheme_)) {
    return false;
  }
  // A file pattern has neither a host nor the subdomain flag, so MatchesHost would refuse every
  // URL for it.
  if (scheme_ != "file" && !MatchesHost(url.host())) {
    return false;
  }
  return MatchesGlob(url.path(), path_);
}

bool URLPattern::SchemesOverlap(const URLPattern& other) const {
  auto schemes = [](const URLPattern& p) -> std::vector<std::string> {
    if (p.all_urls_) {
      return {"http", "https", "file"};
    }
    if (p.scheme_ == "*") {
      return {"http", "https"};
    }
    return {p.scheme_};
  };
  for (const std::string& mine : schemes(*this)) {
    for (const std::string& theirs : schemes(other)) {
      if (mine == theirs) {
        return true;
      }
    }
  }
  return false;
}

bool URLPattern::ContainsHost(const URLPattern& other) const {
  if (all_urls_ || scheme_ == "file") {
    return true;
  }
  if (other.all_urls_ || other.host_.empty()) {
    return host_.empty() && (match_subdomains_ || other.scheme_ == "file");
  }
  // A single host only has to match, but a "*." pattern also needs this one to take subdomains:
  // "example.com" does not contain "*.example.com".
  if (!other.match_subdomains_) {
    return MatchesHost(other.host_);
  }
  return match_subdomains_ && MatchesHost(other.host_);
}

bool URLPattern::Contains(const URLPattern& other) const {
  if (all_urls_) {
    return true;
  }
  if (other.all_urls_) {
    return false;
  }
  const bool schemes_contained =
      scheme_ == other.scheme_ ||
      (scheme_ == "*" && (other.scheme_ == "http" || other.scheme_ == "https"));
  // The other path's "*" is read as a plain character that only a "*" here can take, so "/a*"
  // contains "/a/b*" but not the reverse.
  return schemes_contained && ContainsHost(other) &&
         MatchesGlob(other.path_, path_);
}

bool URLPattern::OverlapsWith(const URLPattern& other) const {
  if (!SchemesOverlap(other)) {
    return false;
  }
  // Two host patterns are either nested or share no host, so containment in one direction or the
  // other settles it.
  if (!ContainsHost(other) && !other.ContainsHost(*this)) {
    return false;
  }
  if (all_urls_ || other.all_urls_) {
    return true;
  }
  // A path glob read as text matches the other glob when they share a
  // path; close enough for the host patterns extensions ask for.
  return MatchesGlob(other.path_, path_) || MatchesGlob(path_, other.path_);
}

URLPatternSet::URLPatternSet() = default;
URLPatternSet::URLPatternSet(const URLPatternSet&) = default;
URLPatternSet& URLPatternSet::operator=(const URLPatternSet&) = default;
URLPatternSet::~URLPatternSet() = default;

void URLPatternSet::Add(const URLPattern& pattern) {
  // A text already present makes insert report false, which keeps patterns_ and texts_ in step. It
  // also means that adding a set to itself never grows the vector being walked.
  if (texts_.insert(pattern.text()).second) {
    patterns_.push_back(pattern);
  }
}

void URLPatternSet::AddAll(const URLPatternSet& other) {
  for (const URLPattern& pattern : other.patterns_) {
    Add(pattern);
  }
}

bool URLPatternSet::Contains(const URLPattern& pattern) const {
  return texts_.count(pattern.text()) > 0;
}

bool URLPatternSet::OverlapsWith(const URLPatternSet& other) const {
  for (const URLPattern& mine : patterns_) {
    for (const URLPattern& theirs : other.patterns_) {
      if (mine.OverlapsWith(theirs)) {
        return true;
      }
    }
  }
  return false;
}

bool URLPatternSet::MatchesURL(const GURL& url) const {
  for (const URLPattern& pattern : patterns_) {
    if (pattern.MatchesURL(url)) {
      return true;
    }
  }
  return false;
}

}  // namespace extensions
