// A pattern of sites that a content-settings rule applies to. Written
// forms: "*" for every site; "<scheme>://*" for every host of a scheme;
// "[<scheme>://][[*.]]<host>[:<port>]" for one host (with its subdomains
// after "[*.]"), where a missing or "*" scheme or port means any;
// "file:///*" or "file:///<path>" for local files.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_

#include <string>
#include <string_view>

class GURL;

class ContentSettingsPattern {
 public:
  // Puts a pattern together part by part; every part not given is a
  // wildcard. The built pattern is invalid when a part is malformed.
  class Builder {
   public:
    Builder();
    Builder(const Builder&);
    Builder& operator=(const Builder&);
    ~Builder();

    Builder& WithScheme(std::string_view scheme);
    Builder& WithSchemeWildcard();
    // The host is lower-cased; an empty host is a wildcard.
    Builder& WithHost(std::string_view host);
    Builder& WithDomainWildcard();
    Builder& WithPort(std::string_view port);
    Builder& WithPortWildcard();
    Builder& WithPathWildcard();
    ContentSettingsPattern Build() const;

   private:
    std::string scheme_;
    std::string host_;
    bool subdomains_ = false;
    std::string port_;
    bool malformed_ = false;
  };

  // An invalid pattern; it matches nothing.
  ContentSettingsPattern();

  // The pattern written as |text|; invalid when the text is not one of the
  // forms above.
  static ContentSettingsPattern FromString(std::string_view text);
  // The pattern that matches every address.
  static ContentSettingsPattern Wildcard();
  // The origin of |url| exactly: its scheme, host and port (the scheme's
  // default port when none is written). Invalid for an address without a
  // host, except file addresses, which give their path.
  static ContentSettingsPattern FromURLNoWildcard(const GURL& url);
  // Every address of the site of |url|: its scheme and its registrable
  // domain with its subdomains (an IP address, or a host without one,
  // itself), any port.
  static ContentSettingsPattern FromURLToSchemefulSitePattern(const GURL& url);

  bool IsValid() const { return valid_; }
  bool Matches(const GURL& url) const;
  // The pattern in its canonical written form; empty when invalid.
  const std::string& ToString() const { return text_; }

  // The host part without any "[*.]"; empty when the pattern names none.
  const std::string& GetHost() const { return host_; }
  // Whether the host part also covers subdomains ("[*.]"); a pattern with
  // no host at all covers every host and counts as one.
  bool HasDomainWildcard() const;
  // Whether the pattern covers every host (of some or every scheme).
  bool MatchesAllHosts() const;

  // Orders patterns by how narrowly they match: more specific patterns
  // sort first (an exact host before that host with subdomains, a longer
  // domain before a shorter one, a named scheme or port before any), ties
  // by written form.
  static bool MoreSpecific(const ContentSettingsPattern& a,
                           const ContentSettingsPattern& b);

  friend bool operator==(const ContentSettingsPattern&,
                         const ContentSettingsPattern&) = default;

 private:
  void UpdateText();

  bool valid_ = false;
  std::string text_;
  // Empty for any scheme.
  std::string scheme_;
  // Empty for any host.
  std::string host_;
  bool subdomains_ = false;
  // Empty for any port.
  std::string port_;
  // file: the path, or empty for any path.
  std::string path_;
};

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
