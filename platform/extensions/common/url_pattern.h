// A host permission's address pattern: "<all_urls>", or
// "<scheme>://<host><path>" where the scheme is "*" (http and https),
// http, https or file, the host is "*", "*.<domain>" or a host name
// (no host for file), and the path is a glob in which "*" matches any run
// of characters.
#ifndef EXTENSIONS_COMMON_URL_PATTERN_H_
#define EXTENSIONS_COMMON_URL_PATTERN_H_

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

 private:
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

  void Add(const URLPattern& pattern) { patterns_.push_back(pattern); }
  bool is_empty() const { return patterns_.empty(); }
  const std::vector<URLPattern>& patterns() const { return patterns_; }
  bool MatchesURL(const GURL& url) const;

 private:
  std::vector<URLPattern> patterns_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_URL_PATTERN_H_
