// A host permission's address pattern: "<all_urls>", or
// "<scheme>://<host><path>" where the scheme is "*" (http and https),
// http, https or file, the host is "*", "*.<domain>" or a host name
// (no host for file), and the path is a glob in which "*" matches any run
// of characters.
#ifndef EXTENSIONS_COMMON_URL_PATTERN_H_
#define EXTENSIONS_COMMON_URL_PATTERN_H_

#include <set>
#include <string>
#include <string_view>
#include <vector>

class GURL;

namespace extensions {

class URLPattern {
 public:
  // The pattern of `text`, or none (false) when it is not one.
  static bool Parse(std::string_view text, URLPattern* out);

  URLPattern();
  URLPattern(const URLPattern&);
  URLPattern& operator=(const URLPattern&);
  ~URLPattern();

  bool MatchesURL(const GURL& url) const;
  const std::string& text() const { return text_; }
  // "<all_urls>".
  bool match_all_urls() const { return all_urls_; }
  const std::string& scheme() const { return scheme_; }
  // Lower case; empty for "*" (every host) and for file patterns.
  const std::string& host() const { return host_; }
  // "*." in front of the host, or the host "*".
  bool match_subdomains() const { return match_subdomains_; }
  const std::string& path() const { return path_; }
  // Whether it matches every http and https host.
  bool MatchesAllHosts() const {
    return all_urls_ ||
           (host_.empty() && match_subdomains_ && scheme_ != "file");
  }
  // Whether every URL this one matches also matches `this`.
  bool Contains(const URLPattern& other) const;
  // Whether some URL matches both.
  bool OverlapsWith(const URLPattern& other) const;
  bool operator==(const URLPattern& other) const {
    return text_ == other.text_;
  }

 private:
  // Whether the two patterns share a scheme.
  bool SchemesOverlap(const URLPattern& other) const;
  // Whether every host `other` names is one this pattern names.
  bool ContainsHost(const URLPattern& other) const;
  bool MatchesHost(std::string_view host) const;

  std::string text_;
  bool all_urls_ = false;
  std::string scheme_;
  std::string host_;
  bool match_subdomains_ = false;
  std::string path_;
};

// Host permissions: matches a URL when any of its patterns does.
class URLPatternSet {
 public:
  URLPatternSet();
  URLPatternSet(const URLPatternSet&);
  URLPatternSet& operator=(const URLPatternSet&);
  ~URLPatternSet();

  // Keeps the first of equal patterns; the set's order is the order added.
  void Add(const URLPattern& pattern);
  void AddAll(const URLPatternSet& other);
  void clear() {
    patterns_.clear();
    texts_.clear();
  }
  bool is_empty() const { return patterns_.empty(); }
  size_t size() const { return patterns_.size(); }
  bool Contains(const URLPattern& pattern) const;
  const std::vector<URLPattern>& patterns() const { return patterns_; }
  bool MatchesURL(const GURL& url) const;
  // Whether a pattern of this set overlaps one of `other`.
  bool OverlapsWith(const URLPatternSet& other) const;
  bool operator==(const URLPatternSet& other) const {
    return patterns_ == other.patterns_;
  }

 private:
  std::vector<URLPattern> patterns_;
  // The patterns' texts, for finding one without a walk.
  std::set<std::string> texts_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_URL_PATTERN_H_
